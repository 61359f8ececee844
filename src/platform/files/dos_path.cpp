/*
 * Handles DOS path text in stages: parse checks the characters and splits a path into drive and
 * components, combine resolves those against a directory, and format joins a component list back
 * into one string. "." and ".." survive parse and are applied in combine, so a parsed path is not
 * yet a location. Names cross between host UTF-8 and code page 437 through dos_name and host_name,
 * while same_name and wildcard_match compare them. The functions share no state.
 */
#include "platform/files/dos_path.h"

#include "platform/codepage/ascii.h"
#include "platform/codepage/cp437.h"
#include "platform/files/file_system.h"

namespace velmar::platform::dos_path {

namespace {

// Takes unsigned char because a plain char may be signed: bytes from 0x80 up would then be
// negative and pass as control codes.
bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Glob match with "*" (any run) and "?" (any one character), letters without
// case. Backtracks only to the last "*", so it is linear in practice.
bool glob(std::string_view p, std::string_view n) {
  std::size_t pi = 0, ni = 0;
  // star is the last "*" seen and resume the name position where its run currently ends. On a
  // mismatch the run grows by one character and matching restarts after the star. "A*C" against
  // "ABCC": the first C matches but leaves a character over, so the run grows to "BC" and the last
  // C fits.
  std::size_t star = std::string_view::npos, resume = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || upper_case(p[pi]) == upper_case(n[ni]))) {
      ++pi, ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      resume = ni;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      ni = ++resume;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

Result<Parsed> parse(std::string_view path, char current_drive, bool allow_wildcards) {
  Parsed out;
  out.drive = current_drive;
  std::string_view rest = path;
  if (rest.size() >= 2 && rest[1] == ':') {
    char letter = upper_case(rest[0]);
    if (letter < 'A' || letter > 'Z') {
      return Error{ErrorCode::bad_name, std::string(path) + ": invalid drive"};
    }
    out.drive = letter;
    rest.remove_prefix(2);
  }
  // The drive prefix is already gone, so a colon found here is a second or misplaced one, as in
  // "C:A:B".
  for (char c : rest) {
    auto u = static_cast<unsigned char>(c);
    if (is_control(u) || c == ':' || (!allow_wildcards && (c == '*' || c == '?'))) {
      return Error{ErrorCode::bad_name, std::string(path) + ": invalid file name"};
    }
  }
  out.absolute = !rest.empty() && is_separator(rest[0]);
  std::size_t start = 0;
  // Runs one past the end so that the last component, which no separator follows, is also stored.
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || is_separator(rest[i])) {
      // DOS ignores the blanks at the end of each name: "BIOLOGY \X" is
      // BIOLOGY\X.
      std::string_view part = rest.substr(start, i - start);
      // For an all-blank part find_last_not_of gives npos, and npos + 1 wraps to 0, so the part
      // becomes empty and is dropped.
      part = part.substr(0, part.find_last_not_of(' ') + 1);
      if (!part.empty()) out.components.emplace_back(part);
      start = i + 1;
    }
  }
  return out;
}

std::vector<std::string> combine(const std::vector<std::string>& directory, const Parsed& path) {
  std::vector<std::string> out;
  if (!path.absolute) out = directory;
  for (const auto& c : path.components) {
    if (c == ".") continue;
    if (c == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(c);
  }
  return out;
}

std::string format(char drive, const std::vector<std::string>& components) {
  std::string out{drive, ':'};
  // The loop below would give a bare "C:" for the root, which parse reads as a relative path.
  if (components.empty()) return out + "\\";
  for (const auto& c : components) out += "\\" + upper_case(c);
  return out;
}

bool same_name(std::string_view a, std::string_view b) {
  a = a.substr(0, a.find_last_not_of(' ') + 1);
  b = b.substr(0, b.find_last_not_of(' ') + 1);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper_case(a[i]) != upper_case(b[i])) return false;
  }
  return true;
}

std::string dos_name(std::string_view host) {
  std::string out;
  out.reserve(host.size());
  for (std::size_t i = 0, length = 0; i < host.size(); i += length) {
    auto cp = cp437::decode_utf8(host, i, length);
    // Gives up on the whole name, discarding what is already converted, so the result is never a
    // mix of both encodings.
    if (!cp) return std::string(host);
    if (*cp < 0x80) {
      out += static_cast<char>(*cp);
      continue;
    }
    auto byte = cp437::from_unicode(*cp);
    // Characters that only have a place among the control codes (the PC's
    // glyphs for 0x01-0x1F) would make the name unaddressable.
    if (!byte || *byte < 0x80) return std::string(host);
    out += static_cast<char>(*byte);
  }
  return out;
}

std::string host_name(std::string_view dos) {
  std::string out;
  out.reserve(dos.size());
  for (char c : dos) {
    auto u = static_cast<unsigned char>(c);
    // ASCII bypasses to_unicode, which would turn control bytes into glyphs: 0x10 would become
    // U+25BA.
    if (u < 0x80) {
      out += c;
    } else {
      cp437::append_utf8(out, cp437::to_unicode(u));
    }
  }
  return out;
}

bool addressable(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (is_control(static_cast<unsigned char>(c)) || is_separator(c) || c == ':') return false;
  }
  return true;
}

}  // namespace velmar::platform::dos_path

namespace velmar::platform {

bool wildcard_match(std::string_view pattern, std::string_view name) {
  using dos_path::glob;
  if (glob(pattern, name)) return true;
  // DOS reads a name without a dot as having an empty extension: "FOO.*"
  // and "*.*" match "FOO", and "*." matches only such names.
  if (name.find('.') == std::string_view::npos) {
    // For "FOO" the pattern "*.*" is retried as "*", and "FOO.*" as "FOO".
    if (pattern.ends_with(".*")) return glob(pattern.substr(0, pattern.size() - 2), name);
    if (pattern.ends_with('.')) return glob(pattern.substr(0, pattern.size() - 1), name);
  }
  return false;
}

}  // namespace velmar::platform
