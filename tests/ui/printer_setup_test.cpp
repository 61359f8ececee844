/*
 * Checks two printer dialogs by feeding them scripted keys and then reading back the screen, the
 * files and the program state. The first deals with the ready code, which is kept both in
 * PRINTER.DAT and in the shell state; storing or resetting it changes both, while Escape changes
 * neither. The second edits top margin, printed lines and bottom margin, packed into one layout
 * byte, and ends on Tab with the edit kept or on Escape with it dropped. Keys are queued before a
 * dialog runs, since the call returns only after a key that closes it.
 */
#include "ui/printer_setup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dialog_fixture.h"
#include "platform/screen_golden.h"
#include "state/error_recovery.h"

namespace velmar::ui {
namespace {

using platform::attr_at;
using platform::make_attr;
using platform::text_at;
using platform::testing::Legend;
using testing::DialogFixture;
namespace fs = std::filesystem;
namespace scan = platform::scan;

// The number has a blank on either side and CR LF behind it, whatever its width, so 223 takes 7
// bytes and 0 takes 5.
TEST(PrinterDatText, Bytes) {
  EXPECT_EQ(printer_dat_text(223), std::string("\x20\x32\x32\x33\x20\x0D\x0A", 7));
  EXPECT_EQ(printer_dat_text(0), " 0 \r\n");
  EXPECT_EQ(printer_dat_text(87), " 87 \r\n");
}

TEST(PrinterReadySetup, ScreenShowsStatusStoredAndDefault) {
  DialogFixture f;
  // The file, the printer and the default give three different codes, so a value shown on the
  // wrong row is noticed.
  f.folder.write("PRINTER.DAT", " 144 \r\n");
  f.printer.status_value = 87;
  f.con.set_colour(15, 1);
  // x and 9 are not choices and must be swallowed without closing the dialog or changing what it
  // shows.
  f.script.type("x9").key("\x1b");
  printer_ready_setup(f.program);
  // The window in the caller's colours, the area inside it cleared.
  EXPECT_SCREEN(f.con, R"(


         ╔══════════════════════════════════════════════════════════╗
         ║                                                          ║
         ║               PROGRAM 'PRINTER READY' CODE               ║
         ║                                                          ║
         ║  87    Your printer is returning this code at this time. ║
         ║        Is your printer ready to print? If not, get it    ║
         ║        ready and press [1].                              ║
         ║                                                          ║
         ║ 144    Velmar Test's printer ready code.                 ║
         ║                                                          ║
         ║ 223    Default printer ready code.                       ║
         ║                                                          ║
         ║ ════════════════════════ CHOOSE ════════════════════════ ║
         ║                                                          ║
         ║   1. Reread printer's status code.                       ║
         ║   2. Set actual printer code as new printer ready code.  ║
         ║   3. Set default as printer ready code.                  ║
         ║ ESC. Cancel.                                             ║
         ║                                                          ║
         ║                                                          ║
         ╚══════════════════════════════════════════════════════════╝)");
  // The coloured block is one column wider than the frame on either side: it begins at column 9,
  // the frame at column 10.
  const Legend colours{{'.', 7, 0}, {'w', 15, 1}};
  EXPECT_COLOURS(f.con, colours, R"(
................................................................................
................................................................................
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........
................................................................................
................................................................................)");
  // Had the dialog closed on x or 9, the Escape would still be queued here.
  EXPECT_TRUE(f.script.exhausted());
  EXPECT_EQ(f.folder.read(f.folder.path() / "PRINTER.DAT"), " 144 \r\n");
  // Showing the stored code must not load it: the file says 144, yet the shell state keeps its 0.
  EXPECT_EQ(f.program.shell.printer_ready_code, 0);
  EXPECT_EQ(f.program.errors.installed, Handler::none);
}

TEST(PrinterReadySetup, StoredCodeWhenThereIsNoUsableFile) {
  struct Case {
    const char* name;
    const char* contents;  // nullptr: no file
  };
  // Without a number to read, the row of the stored code shows the default 223 instead. None of
  // the three cases may leave an error handler installed.
  for (const Case& c : {Case{"missing", nullptr}, Case{"empty", ""}, Case{"no number", "abc\r\n"}}) {
    DialogFixture f;
    if (c.contents) f.folder.write("PRINTER.DAT", c.contents);
    f.script.key("\x1b");
    printer_ready_setup(f.program);
    EXPECT_EQ(text_at(f.con, 11, 12, 7), "223    ") << c.name;
    EXPECT_EQ(f.program.errors.installed, Handler::none) << c.name;
  }
}

TEST(PrinterReadySetup, ChoiceTwoStoresTheStatusShown) {
  DialogFixture f;
  // Opening the dialog takes the 100, and choice 1 takes the 223.
  f.printer.coming = {100, 223};
  f.printer.status_value = 5;
  f.script.type("1").type("2");  // read again, then store
  printer_ready_setup(f.program);
  EXPECT_EQ(f.folder.read(f.folder.path() / "PRINTER.DAT"), " 223 \r\n");
  EXPECT_EQ(f.program.shell.printer_ready_code, 223);
  EXPECT_EQ(text_at(f.con, 7, 12, 3), "223");
  // One read on opening and one for choice 1. Choice 2 must store the number on the screen and not
  // ask the printer again, whose answer could have changed since the user saw it.
  EXPECT_EQ(f.printer.reads, 2);
}

TEST(PrinterReadySetup, ChoiceThreeDeletesTheFile) {
  // Resetting must work just as well when there is no file to delete.
  for (bool exists : {true, false}) {
    DialogFixture f;
    if (exists) f.folder.write("PRINTER.DAT", " 99 \r\n");
    // Starts away from the default, so that the 223 found afterwards can only come from the
    // choice.
    f.program.shell.printer_ready_code = 99;
    f.script.type("3");
    printer_ready_setup(f.program);
    EXPECT_FALSE(fs::exists(f.folder.path() / "PRINTER.DAT")) << exists;
    EXPECT_EQ(f.program.shell.printer_ready_code, 223) << exists;
    EXPECT_EQ(f.program.errors.installed, Handler::none) << exists;
  }
}

TEST(PrinterReadySetup, AFileThatCannotBeWrittenEndsTheProgram) {
  DialogFixture f;
  fs::create_directories(f.folder.path() / "PRINTER.DAT");  // in the way of the file
  f.script.type("2");
  EXPECT_THROW(printer_ready_setup(f.program), EndProgram);
  // A failed write must not leave a new code in the shell state, so the file has to be written
  // before the code is set.
  EXPECT_EQ(f.program.shell.printer_ready_code, 0);
}

// The dialog at the quiz run's F2 position.
struct PageSetup : DialogFixture {
  // In the tables below a layout byte is the printed lines less 51, plus 16 times the top margin,
  // plus 64 times the bottom margin. So 9 is 60 lines without margins, and 249 = 9 + 48 + 192 is
  // 60 lines with margins of 3 and 3.
  int layout = 9;
  // The dialog changes this flag itself: it is false after a Tab, even if it went in as true.
  bool esc_allowed = true;
  static constexpr int kRow = 17, kCol = 22;
  // layout as its byte, which the tables give.
  void run(ColourDisplay colour = ColourDisplay::colour) {
    // The dialog edits an unpacked layout. Packing it again after the call lets a test compare one
    // number instead of three fields.
    quiz::PageLayout edited = quiz::PageLayout::from_byte(static_cast<std::uint8_t>(layout));
    printer_page_setup(con, keys, colour, {.row = kRow, .col = kCol}, edited, esc_allowed);
    layout = edited.to_byte();
  }
  // The fields lie on the rows below the top border: 1 is the top margin, 2 the printed lines, 3
  // the bottom margin. Field 1 is thus read at row 18, columns 26 and 27.
  std::string value(int i) const { return text_at(con, kRow + i, kCol + 4, 2); }
};

TEST(PrinterPageSetup, ScreenAndValuesShown) {
  struct Case {
    int layout;
    const char *top, *lines, *bottom;
  };
  // Byte 0 shows 51 lines and not 0, because the line count is stored from its lowest allowed
  // value upwards.
  for (const Case& c : {Case{249, " 3", "60", " 3"}, Case{9, " 0", "60", " 0"}, Case{0, " 0", "51", " 0"}}) {
    PageSetup s;
    s.layout = c.layout;
    s.script.key("\x1b");
    s.run();
    EXPECT_EQ(s.value(1), c.top) << c.layout;
    EXPECT_EQ(s.value(2), c.lines) << c.layout;
    EXPECT_EQ(s.value(3), c.bottom) << c.layout;
    EXPECT_EQ(s.layout, c.layout);
  }

  PageSetup s;
  s.con.set_colour(7, 1);
  s.script.key("\x1b");
  s.run();
  EXPECT_SCREEN(s.con, R"(
















                     ╔═════════╡ Printer setup. ╞════════╗
                     ║    0 Top margin lines       0-3   ║
                     ║   60 Printed lines         51-66  ║
                     ║    0 Bottom margin lines    0-3   ║
                     ║        Press [ESC] to quit        ║
                     ║       Press TAB to continue.      ║
                     ╚╡Line = 3-60-3  Laser/Jet = 0-60-0╞╝)");
  // The window takes the caller's 7 on 1, but the three values keep their own 15 on 0 once editing
  // is over.
  const Legend colours{{'.', 7, 0}, {'w', 15, 0}, {'b', 7, 1}};
  EXPECT_COLOURS(s.con, colours, R"(
















.....................bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb......................
.....................bbbbwwbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb......................
.....................bbbbwwbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb......................
.....................bbbbwwbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb......................
.....................bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb......................
.....................bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb......................
.....................bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb......................)");
  // While editing, the field is black on cyan.
  EXPECT_EQ(s.keys.seen.at(0).page[17][25].attr, make_attr(0, 3));
}

TEST(PrinterPageSetup, MonochromeColours) {
  PageSetup s;
  s.script.key("\x1b");
  s.run(ColourDisplay::monochrome);
  EXPECT_EQ(attr_at(s.con, 19, 26), make_attr(7, 0));
  // The page is indexed from 0 while attr_at counts from 1, so [17][25] is row 18, column 26: the
  // top margin, where editing begins.
  EXPECT_EQ(s.keys.seen.at(0).page[17][25].attr, make_attr(0, 7));
}

struct EditCase {
  const char* name;
  int layout;
  bool esc_allowed;
  std::vector<std::string> keys;  // extended keys, or characters typed one by one
  int result;                     // layout afterwards
  // Whether the message still stands on the top border after the return. It is not removed when
  // the amount is corrected.
  bool invalid_shown;
};

TEST(PrinterPageSetup, Editing) {
  const std::string up = platform::extended_key(scan::up);
  const std::string down = platform::extended_key(scan::down);
  const std::string esc = "\x1b", tab = "\t", enter = "\r";
  // Typing replaces the number shown: from 9, Up goes to the bottom margin and "1" makes it 1, so
  // Tab gives 9 + 64 = 73. Ranges are checked on Tab and not on leaving a field. With 9, 99 and 9
  // entered, three Tabs are refused in turn, for the bottom margin, the lines and the top margin;
  // the corrected 1, 61 and 2 then pack to 64 + 10 + 32 = 106.
  const EditCase cases[] = {
      {"66 lines and margins 3 and 3", 0, true, {"3", enter, "66", enter, "3", tab}, 255, false},
      {"tab keeps what is shown", 249, true, {tab}, 249, false},
      {"escape leaves the layout alone", 249, true, {"0", enter, "51", esc}, 249, false},
      {"enter on the bottom field wraps to the top", 9, true, {enter, enter, enter, "2", tab}, 41, false},
      {"up on the top field goes to the bottom", 9, true, {up, "1", tab}, 73, false},
      {"down moves on", 9, true, {down, "55", tab}, 4, false},
      {"escape not allowed does nothing", 9, false, {esc, "3", tab}, 57, false},
      {"67 lines: invalid, focus on lines", 9, true, {down, "67", tab, "66", tab}, 15, true},
      {"margin 4: invalid, focus on it", 9, true, {up, "4", tab, "2", tab}, 137, true},
      // Fixed from the bottom up: bottom 1, lines 61, top 2.
      {"highest invalid field first",
       9,
       true,
       {"9", down, "99", down, "9", tab, "1", tab, "61", tab, "2", tab},
       106,
       true},
      {"after an invalid tab escape no longer leaves", 9, true, {down, "70", tab, esc, "52", tab}, 1, true},
      {"50 lines is below the range", 9, true, {down, "50", tab, "51", tab}, 0, true},
      {"letters are refused", 9, true, {"x", "2", tab}, 41, false},
  };
  for (const auto& c : cases) {
    PageSetup s;
    s.layout = c.layout;
    s.esc_allowed = c.esc_allowed;
    for (const auto& k : c.keys) {
      // An extended key starts with a zero byte and is one key press, so it must be queued whole.
      // Other entries are one press per character, as in "66".
      if (k[0] == '\0') {
        s.script.key(k);  // an extended key
      } else {
        s.script.type(k);
      }
    }
    // A dialog that still waits when the keys run out ends in an exception. Catching it here names
    // the case and lets the rest of the table run.
    try {
      s.run();
    } catch (const platform::ScriptExhausted&) {
      ADD_FAILURE() << c.name << ": the dialog did not return";
      continue;
    }
    EXPECT_EQ(s.layout, c.result) << c.name;
    EXPECT_TRUE(s.script.exhausted()) << c.name;
    // Compares two truth values, so a missing message and one shown without cause both fail.
    EXPECT_EQ(text_at(s.con, 17, 33, 16) == " INVALID AMOUNT ", c.invalid_shown) << c.name;
    // The last key tells how the dialog was left. Only the cases that end with Tab promise a
    // cleared flag.
    if (c.keys.back() == tab) {
      EXPECT_FALSE(s.esc_allowed) << c.name;
    }
  }
}

TEST(PrinterPageSetup, WithoutEscapeNoEscapeLine) {
  PageSetup s;
  s.esc_allowed = false;
  // Puts text where the Escape line would stand. Leaving that line out is not enough: the row must
  // be blanked between the borders, or the old text would show through.
  s.con.print_at(21, 31, "underneath         ");
  s.script.key("\t");
  s.run();
  EXPECT_EQ(text_at(s.con, 21, 22, 37), "║" + std::string(35, ' ') + "║");
}

TEST(PrinterPageSetup, InvalidAmountBeepsAndFocusGoesToTheField) {
  PageSetup s;
  s.script.ext(scan::down).type("67").key("\t").type("66").key("\t");
  s.run();
  // Only the refused Tab beeps; typing 67 and the accepted Tab stay silent.
  EXPECT_EQ(s.con.beep_count(), 1u);
  EXPECT_EQ(s.layout, 15);
  // Waits: Down, 6, 7, Tab on the lines field, then the lines field again.
  const auto& after = s.keys.seen.at(4).page;
  EXPECT_EQ(after[18][25].attr, make_attr(0, 3));
  EXPECT_EQ(after[17][25].attr, make_attr(15, 0));
  EXPECT_EQ(after[16][33].ch, 'I');
}

}  // namespace
}  // namespace velmar::ui
