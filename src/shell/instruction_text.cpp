#include "shell/instruction_text.h"

#include <algorithm>

#include "platform/codepage/cp437.h"
#include "shell/command_line.h"

namespace velmar::shell {

namespace {

constexpr std::size_t kLineWidth = 70;

std::size_t find_no_case(std::string_view text, std::string_view marker) {
  return upper_case(text).find(marker);
}

bool holds_page_marker(std::string_view line) { return find_no_case(line, "[PAGE]") != std::string::npos; }

// Instruction files written on this system are UTF-8; old ones are code page
// 437. A text is taken as UTF-8 when it holds at least one character beyond
// ASCII and nothing malformed, except a character cut short by the end (the
// file is read only to a fixed length). Stray code page 437 bytes (0x80 and
// above) rarely form valid UTF-8, so old files keep their bytes.
bool is_utf8_text(std::string_view bytes, std::size_t& usable) {
  bool beyond_ascii = false;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    if (!platform::cp437::decode_utf8(bytes, i, length)) {
      if (i + length != bytes.size()) return false;
      break;
    }
    beyond_ascii = true;
    i += length;
  }
  usable = i;
  return beyond_ascii;
}

}  // namespace

WelcomeText built_in_welcome_text() {
  static const char* const kLines[] = {
      "",
      "                     YOU ARE ABOUT TO TAKE A QUIZ",
      "",
      "         To take a quiz you may need the following information.",
      "",
      "      1. The course name if more than one course is on the disk.",
      "",
      "      2. The quiz name if more than one quiz is on the disk.",
      "",
      "      3. A password if your instructor entered one.",
      "",
      "      4. An access number if your instructor requested them.",
      "",
      "   If you are missing any of these or are unsure that they will be",
      "        required, please see your instructor before beginning.",
  };
  WelcomeText text;
  int slot = 1;
  for (const char* line : kLines) text.slots[slot++] = line;
  return text;
}

std::optional<std::string> instruction_text_between_markers(std::string_view file_bytes) {
  std::string bytes(file_bytes.substr(0, kInstructionBytes));
  if (std::size_t usable = 0; is_utf8_text(bytes, usable)) {
    bytes = platform::cp437::from_utf8(std::string_view(bytes).substr(0, usable));
  }
  const auto start = find_no_case(bytes, "[START]");
  if (start == std::string::npos) return std::nullopt;
  std::string text = bytes.substr(std::min(bytes.size(), start + 8));
  if (!text.empty() && text.front() == '\n') text.erase(0, 1);
  if (const auto end = find_no_case(text, "[END]"); end != std::string::npos) text.erase(end);
  // Control bytes would move the cursor or show as odd glyphs: blanks instead.
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 && byte != '\r' && byte != '\n') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  if (text.find_first_not_of(" \r\n") == std::string::npos) return std::nullopt;
  return text;
}

std::vector<std::string> split_instruction_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::string_view rest = text;
  while (lines.size() < kMaxInstructionLines) {
    const auto line_end = rest.find_first_of("\r\n");
    if (line_end < kLineWidth) {  // npos (no line end) is past it too
      lines.emplace_back(rest.substr(0, line_end));
      std::size_t skip = 1;
      if (rest[line_end] == '\r' && line_end + 1 < rest.size() && rest[line_end + 1] == '\n') {
        skip = 2;
      }
      rest.remove_prefix(line_end + skip);
      continue;
    }
    // The end of the text (one place past its last character) within the
    // first 70 places: the rest is the last line.
    if (rest.size() + 1 <= kLineWidth) {
      lines.emplace_back(rest);
      break;
    }
    std::size_t cut = 1;  // no blank: the first character alone
    for (std::size_t i = std::min<std::size_t>(kLineWidth, rest.size() - 1); i >= 1; --i) {
      if (rest[i] == ' ') {
        cut = i + 1;  // the line keeps the blank at its end
        break;
      }
    }
    lines.emplace_back(rest.substr(0, cut));
    rest.remove_prefix(cut);
  }
  return lines;
}

WelcomeText page_instruction_lines(const std::vector<std::string>& lines) {
  WelcomeText text;
  const int count = static_cast<int>(lines.size());
  auto line = [&](int number) -> const std::string& { return lines[number - 1]; };
  int page_start = 1;
  int index = 0;
  for (;;) {
    bool page_marker = false;
    while (index < count && !page_marker && index - page_start < kPageRows) {
      ++index;
      page_marker = holds_page_marker(line(index));
    }
    int first = page_start;
    int last = 0;
    bool last_page = false;
    if (page_marker) {
      last = index - 1;
      page_start = index + 1;
    } else if (index - page_start == kPageRows) {
      last = index - 1;
      page_start = index;
    } else {
      last = count;
      last_page = true;
    }
    const int rows = std::max(0, last - first + 1);
    int slot = kPageRows * text.page_count + (kPageRows - rows) / 2 + 1;
    for (int n = first; n <= last; ++n) text.slots[slot++] = line(n);
    ++text.page_count;
    if (last_page || text.page_count == kMaxWelcomePages) break;
  }
  return text;
}

WelcomeText welcome_text_from_file(std::string_view file_bytes) {
  const auto text = instruction_text_between_markers(file_bytes);
  if (!text) return built_in_welcome_text();
  return page_instruction_lines(split_instruction_lines(*text));
}

}  // namespace velmar::shell
