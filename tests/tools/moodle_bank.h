// Moodle XML banks written for the tests and the benchmark: the parts of
// the format Moodle exports, with pictures made by the tool's own PNG
// writer.
#pragma once

#include <sodium.h>

#include <string>
#include <string_view>

#include "quizfile/png_picture.h"

namespace velmar::testing {

inline std::string base64(std::string_view bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating NUL
  return out;
}

// A one-bit PNG of width x height with a pattern that `seed` varies, so
// that pictures of different seeds differ.
inline std::string png_picture(int width, int height, int seed = 0) {
  tools::Bitmap b{width, height, {}};
  b.bits.assign(static_cast<std::size_t>(b.row_bytes()) * static_cast<std::size_t>(height), 0);
  // The top row holds the seed's bits, which keeps pictures of different
  // seeds apart; the rows below a pattern.
  for (int x = 0; x < width && x < 31; ++x)
    if ((seed >> x) & 1) b.set(x, 0);
  for (int y = 1; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((x + y + seed) % (seed % 5 + 2) == 0) b.set(x, y);
  auto png = tools::write_png(b);
  return png ? *png : std::string();
}

// A whole bank around `questions`.
inline std::string moodle_bank(std::string_view questions) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" + std::string(questions) + "</quiz>\n";
}

// A multiple choice question in HTML as Moodle's editor writes it; with a
// picture file name, its text shows that picture, given as `png`.
inline std::string moodle_choice(std::string_view name, std::string_view stem, std::string_view picture = {},
                                 std::string_view png = {}) {
  std::string q = "  <question type=\"multichoice\">\n    <name><text>" + std::string(name) +
                  "</text></name>\n    <questiontext format=\"html\">\n      <text><![CDATA[<p>" +
                  std::string(stem) + "</p>";
  std::string src;  // as Moodle writes it, blanks escaped
  for (char c : picture) src += c == ' ' ? std::string("%20") : std::string(1, c);
  if (!picture.empty()) q += "<p><img src=\"@@PLUGINFILE@@/" + src + "\" alt=\"\"></p>";
  q += "]]></text>\n";
  if (!picture.empty())
    q += "      <file name=\"" + std::string(picture) + "\" path=\"/\" encoding=\"base64\">" + base64(png) +
         "</file>\n";
  q += "    </questiontext>\n"
       "    <generalfeedback format=\"html\"><text></text></generalfeedback>\n"
       "    <single>true</single>\n    <shuffleanswers>true</shuffleanswers>\n"
       "    <answer fraction=\"100\" format=\"html\"><text><![CDATA[<p>right</p>]]></text>"
       "<feedback format=\"html\"><text>Yes.</text></feedback></answer>\n"
       "    <answer fraction=\"0\" format=\"html\"><text><![CDATA[<p>wrong</p>]]></text>"
       "<feedback format=\"html\"><text>No.</text></feedback></answer>\n"
       "  </question>\n";
  return q;
}

}  // namespace velmar::testing
