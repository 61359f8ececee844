// The instructions of the welcome screen: the built-in text, or the text of
// an instruction file between its "[START]" and "[END]" markers, split into
// lines of at most 70 characters and laid out in pages of 16 rows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::shell {

inline constexpr std::size_t kInstructionBytes = 8000;  // only this much of the file is read
inline constexpr int kWelcomeSlots = 151;               // slot 0 is never shown
inline constexpr int kPageRows = 16;
inline constexpr std::size_t kMaxInstructionLines = 100;
inline constexpr int kMaxWelcomePages = 9;  // the pages that fit in slots 1 to 150

struct WelcomeText {
  // Page p (from 1) shows slots 16 * (p - 1) + 1 to 16 * p.
  std::array<std::string, kWelcomeSlots> slots;
  int page_count = 0;  // 0 for the built-in text (one page)
};

WelcomeText built_in_welcome_text();

// The text between the markers (found in any letter case), with the
// character after "[START]" skipped, a line feed after it dropped, and
// trailing blanks and line ends removed. Control bytes other than line ends
// become blanks. A file without "[START]" gives no text; one without "[END]"
// gives everything after "[START]"; a text of nothing but blanks and line
// ends counts as no text. A file in UTF-8 is converted to code page 437
// ('?' for a character the code page lacks); other bytes are code page 437.
std::optional<std::string> instruction_text_between_markers(std::string_view file_bytes);

// Splits the text into at most 100 lines: at each carriage return or line
// feed within the first 70 characters (a line feed after a carriage return
// belongs to it), else after the last blank in the first 71 characters, else
// after the first character.
std::vector<std::string> split_instruction_lines(std::string_view text);

// Lays the lines out in pages: a line holding "[PAGE]" (any case) ends a page
// and is not shown, a page holds at most 16 lines, and each page is centred
// in its 16 rows. At most 9 pages are made; lines beyond them are dropped.
WelcomeText page_instruction_lines(const std::vector<std::string>& lines);

// The welcome text of an instruction file's bytes: its pages, or the
// built-in text when the file holds no usable text.
WelcomeText welcome_text_from_file(std::string_view file_bytes);

}  // namespace velmar::shell
