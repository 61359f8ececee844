#include "shell/instruction_text.h"

#include <gtest/gtest.h>

#include <random>

namespace velmar::shell {
namespace {

std::string numbered_lines(int count, const char* end = "\r\n") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + (i < count ? end : "");
  return text;
}

// The slots of a page, from 1, as rows 4 to 19 would show them.
std::vector<std::string> page_rows(const WelcomeText& text, int page) {
  return {text.slots.begin() + std::ptrdiff_t{16} * (page - 1) + 1,
          text.slots.begin() + std::ptrdiff_t{16} * page + 1};
}

TEST(InstructionMarkers, FindTheTextOrReportNone) {
  struct Case {
    std::string file;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"junk\r\n[START]\r\nHello\r\n[END]\r\nmore", "Hello"},
      {"[start]\nHello\n[end]", "Hello"},                  // any case, line feeds alone
      {"[START]XHello[END]", "Hello"},                     // the character after the marker is lost
      {"[START]\r\n\r\nHi   \r\n\r\n[END]", "\r\nHi   "},  // blanks first, then the line ends
      {"[START]\r\nNo end marker\r\n", "No end marker"},   // everything after [START]
      {"no markers at all", std::nullopt},
      {"", std::nullopt},
      {"[START]\r\n  \r\n\r\n[END]", std::nullopt},  // nothing to show
      {std::string("[START]\r\nA\tB\x01"
                   "C\x1d\xac\x82[END]"),
       std::string("A B C \xac\x82")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(instruction_text_between_markers(c.file), c.text) << c.file;
  }
  // Only the first 8000 bytes are read: an [END] beyond them is not seen.
  std::string long_file = "[START]\r\n" + std::string(8100, 'x') + "[END]";
  EXPECT_EQ(instruction_text_between_markers(long_file)->size(), 8000u - 9u);
}

TEST(InstructionMarkers, Utf8FilesAreShownInCodePage437) {
  struct Case {
    std::string file;
    std::string text;
  };
  // The read limit falls inside the last character.
  const std::string cut_file = "[START]\r\n\xC3\xA9" + std::string(7988, 'x') + "\xC3\xA9";
  const Case cases[] = {
      // U+2013 (en dash) and ã are not in the code page: the closest ones;
      // the euro sign has none: '?'.
      {"[START]\r\nCaf\xC3\xA9 \xE2\x80\x93 na\xC3\xAFve \xE2\x95\x94\r\n[END]", "Caf\x82 - na\x8Bve \xC9"},
      {"[START]\r\nS\xC3\xA3o \xE2\x82\xAC[END]", "Sao ?"},
      {"[START]\r\nCaf\x82 \xC9\xCD[END]", "Caf\x82 \xC9\xCD"},  // code page 437 as it is
      {"[START]\r\n\xC3\xA9 \x82[END]", "\xC3\xA9 \x82"},        // not all UTF-8: bytes as they are
      {cut_file, "\x82" + std::string(7988, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(instruction_text_between_markers(c.file), c.text) << c.file;
}

TEST(InstructionLines, SplitAtLineEndsOrBreakLongLines) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string seventy(70, 'a');
  const Case cases[] = {
      {"one\r\ntwo\rthree\nfour", {"one", "two", "three", "four"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      // 69 characters fit; a 70th means a break (the end lies at place 71).
      {std::string(69, 'a'), {std::string(69, 'a')}},
      {seventy + " tail", {seventy + " ", "tail"}},  // the blank at place 71 stays on the line
      {"word " + std::string(70, 'b'), {"word ", "b", std::string(69, 'b')}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_instruction_lines(c.text), c.lines) << c.text;

  // A 100-character line without blanks: one-character lines until 69 remain.
  const auto lines = split_instruction_lines(std::string(100, 'z'));
  ASSERT_EQ(lines.size(), 32u);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(lines[i], "z");
  EXPECT_EQ(lines[31], std::string(69, 'z'));

  // Room for 100 lines: the rest is dropped.
  EXPECT_EQ(split_instruction_lines(numbered_lines(150)).size(), 100u);
}

TEST(InstructionPages, CentreEachPageAndEndPagesAtPageLines) {
  // Five lines: rows 9 to 13.
  auto five = page_instruction_lines({"1", "2", "3", "4", "5"});
  EXPECT_EQ(five.page_count, 1);
  auto rows = page_rows(five, 1);
  EXPECT_EQ(rows[4], "");
  EXPECT_EQ(rows[5], "1");  // row 9
  EXPECT_EQ(rows[9], "5");  // row 13
  EXPECT_EQ(rows[10], "");

  // Seventeen lines: 16, then the 17th alone on row 11.
  auto seventeen = page_instruction_lines(split_instruction_lines(numbered_lines(17)));
  EXPECT_EQ(seventeen.page_count, 2);
  EXPECT_EQ(page_rows(seventeen, 1)[0], "Line 1");
  EXPECT_EQ(page_rows(seventeen, 1)[15], "Line 16");
  EXPECT_EQ(page_rows(seventeen, 2)[7], "Line 17");

  // A "[PAGE]" line ends the page and is not shown; as the last line it
  // leaves a last, empty page.
  auto paged = page_instruction_lines({"a", "x [page] y", "b", "[PAGE]"});
  EXPECT_EQ(paged.page_count, 3);
  EXPECT_EQ(page_rows(paged, 1)[7], "a");
  EXPECT_EQ(page_rows(paged, 2)[7], "b");
  for (const auto& row : page_rows(paged, 3)) EXPECT_EQ(row, "");

  // A [PAGE] right after 16 lines: one full page, no empty one between.
  std::vector<std::string> sixteen_then_page;
  for (int i = 1; i <= 16; ++i) sixteen_then_page.push_back("L" + std::to_string(i));
  sixteen_then_page.emplace_back("[PAGE]");
  sixteen_then_page.emplace_back("next");
  auto full = page_instruction_lines(sixteen_then_page);
  EXPECT_EQ(full.page_count, 2);
  EXPECT_EQ(page_rows(full, 2)[7], "next");
}

TEST(InstructionPages, StopAtNinePages) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 12; ++i) {
    lines.push_back("page " + std::to_string(i));
    lines.emplace_back("[PAGE]");
  }
  auto text = page_instruction_lines(lines);
  EXPECT_EQ(text.page_count, 9);
  EXPECT_EQ(page_rows(text, 9)[7], "page 9");
  for (int slot = 16 * 9 + 1; slot < kWelcomeSlots; ++slot) EXPECT_EQ(text.slots[slot], "");

  // 100 lines without [PAGE]: seven pages, the last holding lines 97 to 100.
  auto hundred = welcome_text_from_file("[START]\r\n" + numbered_lines(130) + "[END]");
  EXPECT_EQ(hundred.page_count, 7);
  EXPECT_EQ(page_rows(hundred, 7)[6], "Line 97");
  EXPECT_EQ(page_rows(hundred, 7)[9], "Line 100");
}

TEST(WelcomeText, BinaryFilesGiveRowsThatFitTheWindow) {
  // Random bytes between the markers, with line ends, blanks and page
  // markers among them: whatever the bytes, every row holds at most 71
  // characters (the window has 72 columns) and no control byte.
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    std::string file = "[START]";
    const int length = static_cast<int>(random() % 9000);
    for (int i = 0; i < length; ++i) {
      const unsigned pick = random() % 100;
      if (pick < 8) {
        file += "\r\n";
      } else if (pick < 16) {
        file += ' ';
      } else if (pick < 17) {
        file += "[PAGE]";
      } else {
        file += static_cast<char>(random() % 256);
      }
    }
    if (round % 2 == 0) file += "[END]";
    const WelcomeText text = welcome_text_from_file(file);
    EXPECT_LE(text.page_count, kMaxWelcomePages);
    for (const std::string& row : text.slots) {
      EXPECT_LE(row.size(), 71u) << "round " << round;
      for (const char c : row) EXPECT_GE(static_cast<unsigned char>(c), 32) << "round " << round;
    }
  }
}

TEST(WelcomeText, FallsBackToTheBuiltInText) {
  const auto built_in = built_in_welcome_text();
  EXPECT_EQ(built_in.page_count, 0);
  EXPECT_EQ(built_in.slots[2], "                     YOU ARE ABOUT TO TAKE A QUIZ");
  EXPECT_EQ(built_in.slots[15], "        required, please see your instructor before beginning.");
  EXPECT_EQ(built_in.slots[16], "");
  for (const char* file : {"", "plain text", "[START]\r\n[END]", "[START]\r\n\x01\x02\t[END]"}) {
    EXPECT_EQ(welcome_text_from_file(file).slots, built_in.slots) << file;
  }
  auto own = welcome_text_from_file("[START]\r\nOwn text\r\n[END]");
  EXPECT_EQ(own.page_count, 1);
  EXPECT_EQ(own.slots[8], "Own text");
}

}  // namespace
}  // namespace velmar::shell
