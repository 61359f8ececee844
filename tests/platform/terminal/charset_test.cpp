// Terminals without UTF-8: what the screen writer sends for boxes, shadows
// and accented letters in each character set, the locale's verdict, and the
// terminal's cursor position report.
#include "platform/terminal/charset.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/codepage/cp437.h"
#include "platform/terminal/screen_writer.h"

namespace velmar::platform {
namespace {

TerminalControls xterm_like() {
  TerminalControls t;
  t.cursor_address = "\x1b[%i%p1%d;%p2%dH";
  t.attributes_off = "\x1b(B\x1b[m";
  t.foreground = "\x1b[3%p1%dm";
  t.background = "\x1b[4%p1%dm";
  t.acs_chars = "``aaffggjjkkllmmnnooqqsstuvvwwxx~~";  // no 'u'
  t.acs_on = "\x1b(0";
  t.acs_off = "\x1b(B";
  return t;
}

// What a VT100-like terminal shows for the writer's bytes on the top row:
// control sequences left out, the line-drawing set shown as box lines.
std::string shown_text(const std::string& bytes, bool* only_ascii) {
  std::string text;
  bool line_drawing = false;
  *only_ascii = true;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0x80) *only_ascii = false;
    if (bytes.compare(i, 3, "\x1b(0") == 0 || bytes.compare(i, 3, "\x1b(B") == 0) {
      line_drawing = bytes[i + 2] == '0';
      i += 2;
    } else if (b == 0x1b) {
      while (i + 1 < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[i + 1]))) ++i;
      ++i;
    } else if (line_drawing) {
      const std::string_view from = "qxlkmjtuwvn",
                             to[] = {"─", "│", "┌", "┐", "└", "┘", "├", "┤", "┬", "┴", "┼"};
      const auto at = from.find(static_cast<char>(b));
      text += at == std::string_view::npos ? std::string(1, static_cast<char>(b)) : std::string(to[at]);
    } else {
      text += static_cast<char>(b);
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(Charset, BoxShadowAndAccentedNameInEachCharacterSet) {
  Page page{};
  const std::string top = "╔═╤╗▒░ José Müller ╣½"_cp;
  for (std::size_t c = 0; c < top.size(); ++c) page[0][c] = Cell{static_cast<std::uint8_t>(top[c]), 0x07};
  struct Case {
    Charset charset;
    bool with_switch;  // the terminal has smacs / rmacs
    const char* shown;
    bool only_ascii;
  };
  const Case cases[] = {
      {Charset::utf8, true, "╔═╤╗▒░ José Müller ╣½", false},
      {Charset::acs, true, "┌─┬┐:. Jose Muller +/", true},  // no 'u' in acsc: ╣ as +
      {Charset::acs, false, "+-++:. Jose Muller +/", true},
      {Charset::ascii, true, "+-++:. Jose Muller +/", true},
  };
  for (const Case& c : cases) {
    TerminalControls controls = xterm_like();
    if (!c.with_switch) controls.acs_on = controls.acs_off = "";
    ScreenWriter writer(controls, ColourModel::sixteen);
    writer.set_charset(c.charset);
    bool only_ascii = false;
    const std::string bytes = writer.update(nullptr, page);
    const std::string shown = shown_text(bytes, &only_ascii);
    EXPECT_EQ(shown.substr(0, shown.find('\n')), c.shown) << charset_name(c.charset);
    EXPECT_EQ(only_ascii, c.only_ascii) << charset_name(c.charset);
    // Handed back with the normal character set.
    const std::string off = writer.attributes_off();
    if (c.charset == Charset::acs && c.with_switch) {
      EXPECT_EQ(shown_text(bytes + off + "x", &only_ascii).back(), 'x');
    }
  }
}

// After sgr0, which switches the set off itself, the writer switches it on
// again for the next line; a step over cells is never taken by rewriting
// them in the wrong set.
TEST(Charset, LineDrawingSetFollowsAttributeChangesAndRewrites) {
  Page page{};
  const std::string row = "─x─"_cp;
  for (std::size_t c = 0; c < row.size(); ++c) page[0][c] = Cell{static_cast<std::uint8_t>(row[c]), 0x07};
  page[0][1].attr = 0x70;  // the letter in inverse: sgr0 before the last line
  ScreenWriter writer(xterm_like(), ColourModel::none);
  writer.set_charset(Charset::acs);
  Page before{};
  bool only_ascii = false;
  EXPECT_EQ(shown_text(writer.update(&before, page), &only_ascii), "─x─");
  // Only the first and last cells change: the step over the middle one is
  // a move, not the letter written in the line-drawing set.
  Page changed = page;
  changed[0][0].ch = changed[0][2].ch = 0xC5;  // ┼
  const std::string bytes = writer.update(&page, changed);
  EXPECT_EQ(bytes.find('x'), std::string::npos) << ::testing::PrintToString(bytes);
}

TEST(Charset, LocaleSaysUtf8OtherOrNothing) {
  struct Case {
    const char* name;
    const char* codeset;
    LocaleCharset want;
  };
  const Case cases[] = {
      {"", "ANSI_X3.4-1968", LocaleCharset::unknown},
      {"C", "ANSI_X3.4-1968", LocaleCharset::unknown},
      {"POSIX", "ANSI_X3.4-1968", LocaleCharset::unknown},
      {"C.UTF-8", "UTF-8", LocaleCharset::utf8},
      {"en_US.utf8", "UTF-8", LocaleCharset::utf8},
      {"de_DE.ISO-8859-1", "ISO-8859-1", LocaleCharset::other},
      {"de_DE.UTF-8", "", LocaleCharset::utf8},  // not installed here
      {"de_DE", "", LocaleCharset::other},
  };
  for (const Case& c : cases) EXPECT_EQ(locale_charset(c.name, c.codeset), c.want) << c.name;
}

TEST(Charset, CursorReportIsTakenOutOfTheInput) {
  struct Case {
    std::string in;
    std::optional<int> col;
    std::string left;
  };
  const Case cases[] = {
      {"\x1b[1;2R", 2, ""},
      {"ab\x1b[12;3Rc", 3, "abc"},             // keys typed around it stay
      {"\x1b[A\x1b[5;80R", 80, "\x1b[A"},      // an arrow key before it
      {"\x1b[1;2", std::nullopt, "\x1b[1;2"},  // not complete yet
      {"\x1b[2~", std::nullopt, "\x1b[2~"},
  };
  for (const Case& c : cases) {
    std::string bytes = c.in;
    EXPECT_EQ(take_cursor_report(bytes), c.col) << ::testing::PrintToString(c.in);
    EXPECT_EQ(bytes, c.left) << ::testing::PrintToString(c.in);
  }
}

TEST(Charset, NamesAndStandIns) {
  EXPECT_EQ(parse_charset("UTF-8"), Charset::utf8);
  EXPECT_EQ(parse_charset("utf8"), Charset::utf8);
  EXPECT_EQ(parse_charset("acs"), Charset::acs);
  EXPECT_EQ(parse_charset("ASCII"), Charset::ascii);
  EXPECT_EQ(parse_charset("latin1"), std::nullopt);
  // Every code page byte has a printable ASCII stand-in.
  for (int ch = 0; ch < 256; ++ch) {
    const char s = ascii_stand_in(static_cast<std::uint8_t>(ch));
    EXPECT_TRUE(s >= 0x20 && s < 0x7F) << ch;
  }
  EXPECT_EQ(ascii_stand_in(0x82), 'e');  // é
  EXPECT_EQ(ascii_stand_in(0x9A), 'U');  // Ü
  EXPECT_EQ(ascii_stand_in(0xA4), 'n');  // ñ
}

}  // namespace
}  // namespace velmar::platform
