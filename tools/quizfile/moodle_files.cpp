/*
 * Finds the files that a Moodle text refers to, decodes them and gives the resulting pictures
 * names. A caller takes the paths from the HTML, looks each up among the file elements beside the
 * text, decodes its base64 and registers the bytes under a short unique name. The lookup compares
 * whole strings, so it relies on the paths being already percent-decoded and starting with a
 * slash.
 */
#include "quizfile/moodle_files.h"

#include <sodium.h>

#include <algorithm>

#include "platform/codepage/ascii.h"

namespace velmar::tools {

namespace {

constexpr std::string_view kPluginFile = "@@PLUGINFILE@@";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decoded(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // An escape needs two hex digits after the sign: "%20" gives 2 * 16 + 0 = 32, a blank.
    // Anything else, such as "%zz" or a "%2" at the end, is kept as written.
    const int hi = s[i] == '%' && i + 2 < s.size() ? hex_value(s[i + 1]) : -1;
    const int lo = hi >= 0 ? hex_value(s[i + 2]) : -1;
    if (lo >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> plugin_file_paths(std::string_view html) {
  std::vector<std::string> paths;
  for (std::size_t at = html.find(kPluginFile); at != std::string_view::npos;
       at = html.find(kPluginFile, at)) {
    at += kPluginFile.size();
    // With no closing character the search gives npos, and the minimum turns that into the end of
    // the text.
    const std::size_t end = std::min(html.find_first_of("\"'?# >", at), html.size());
    std::string path = percent_decoded(html.substr(at, end - at));
    if (!path.starts_with('/')) path.insert(0, "/");
    // Drops a reference without a file name, which is just "/", and repeats of a path.
    if (path.size() > 1 && std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  }
  return paths;
}

const XmlElement* embedded_file(const XmlElement& holder, std::string_view path) {
  for (const auto& c : holder.children) {
    if (c.name != "file") continue;
    std::string folder = c.attribute("path");
    if (folder.empty()) folder = "/";
    if (!folder.ends_with('/')) folder += '/';
    // The pointer leads into holder's children, so it is valid only as long as they are.
    if (folder + c.attribute("name") == path) return &c;
  }
  return nullptr;
}

platform::Result<std::string> embedded_file_bytes(const XmlElement& file, std::string_view label) {
  const std::string& digits = file.text;
  // Four digits make three bytes, and the extra 3 cover an incomplete last group; blanks among the
  // digits only make the buffer larger than needed.
  std::string bytes(digits.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  const int decoded =
      sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), digits.data(),
                        digits.size(), " \t\r\n", &length, &end, sodium_base64_VARIANT_ORIGINAL);
  if (decoded != 0 || end != digits.data() + digits.size()) {
    // sodium stops at the first character it cannot take, or leaves `end`
    // unset when the digits end too early.
    const char* stop = end != nullptr ? end : digits.data() + digits.size();
    const auto breaks = std::count(digits.data(), stop, '\n');
    return platform::Error{platform::ErrorCode::bad_record,
                           std::string(label) + ":" + std::to_string(file.line + breaks) + ": the file " +
                               file.attribute("name") + " is not valid base64"};
  }
  bytes.resize(length);
  return bytes;
}

std::string picture_name(std::vector<ImportedPicture>& pictures, std::string_view file_name, std::string png,
                         int line) {
  // Identical bytes share one graphic, whatever their file names.
  for (const auto& p : pictures)
    if (p.png == png) return p.name;
  std::string stem(file_name.substr(0, file_name.rfind('.')));
  std::string base;
  for (char c : platform::upper_case(stem)) {
    if (base.size() == 8) break;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') base += c;
  }
  if (base.empty()) base = "PICTURE";
  auto taken = [&](const std::string& name) {
    return std::any_of(pictures.begin(), pictures.end(),
                       [&](const ImportedPicture& p) { return p.name == name; });
  };
  std::string name = base;
  for (int n = 2; taken(name); ++n) {
    const std::string number = std::to_string(n);
    // The number replaces the last characters, so the name never exceeds 8: after DIAGRAMS comes
    // DIAGRAM2, and with 10 it is DIAGRA10, while CELL becomes CELL2.
    name = base.substr(0, 8 - number.size()) + number;
  }
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  pictures.push_back({line, name, lower + ".png", std::move(png)});
  return name;
}

}  // namespace velmar::tools
