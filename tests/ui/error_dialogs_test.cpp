#include "ui/error_dialogs.h"

#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace velmar::ui {
namespace {

using platform::attr_at;
using platform::Console;
using platform::make_attr;
using platform::Page;
using platform::text_at;
using testing::DialogFixture;

// Page 0 with something on every cell, in several colours, blink included.
void fill_screen(Console& con) {
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      con.put_cell(r, c, static_cast<std::uint8_t>('A' + (r * 7 + c) % 26),
                   static_cast<std::uint8_t>((r * 13 + c * 5) % 256));
  con.set_colour(14, 1);
  con.locate(12, 40);
}

TEST(DiskErrorDialog, FullFormOnPage2) {
  DialogFixture f;
  fill_screen(f.con);
  const Page before = f.con.page(0);
  f.script.type("x50").key(platform::extended_key(platform::scan::f1)).type("3");
  const int choice = disk_error_dialog(f.program, ColourDisplay::colour, false, "A:");
  EXPECT_EQ(choice, 3);

  ASSERT_EQ(f.keys.seen.size(), 5u);
  const auto& seen = f.keys.seen[0];
  EXPECT_EQ(seen.visible_page, 2);
  EXPECT_EQ(seen.beeps, 3u);
  const Page& p = seen.page;
  EXPECT_EQ(text_at(p, 3, 28, 18), "        DISK ERROR");
  EXPECT_EQ(text_at(p, 4, 28, 20), "     Possible causes");
  EXPECT_EQ(text_at(p, 5, 28, 28), " 1. No such disk drive (A:)║");
  EXPECT_EQ(text_at(p, 13, 28, 26), " 9. The file 'COMMAND.COM'");
  EXPECT_EQ(text_at(p, 15, 28, 20), "10. Something stupid");
  EXPECT_EQ(text_at(p, 2, 25, 32), " ╔════════════════════════════╗ ");
  EXPECT_EQ(text_at(p, 16, 26, 1), "╚");
  EXPECT_EQ(attr_at(p, 3, 28), make_attr(15, 4));
  // Two-column black shadow at the right, one row at the bottom two columns in.
  EXPECT_EQ(attr_at(p, 3, 57) >> 4, 0);
  EXPECT_EQ(attr_at(p, 3, 58) >> 4, 0);
  EXPECT_EQ(text_at(p, 3, 57, 2), "  ");
  EXPECT_EQ(attr_at(p, 2, 57), before[1][56].attr);  // top row has no shadow
  EXPECT_EQ(text_at(p, 17, 27, 32), std::string(32, ' '));
  EXPECT_EQ(attr_at(p, 17, 26), before[16][25].attr);
  EXPECT_EQ(text_at(p, 19, 12, 40), "1. Problem is fixed, resume disk access.");
  EXPECT_EQ(text_at(p, 22, 12, 51), "4. Problem unknown or insurmountable, quit program.");
  EXPECT_EQ(attr_at(p, 19, 12), make_attr(15, 1));
  EXPECT_EQ(text_at(p, 1, 1, 3), text_at(f.con, 1, 1, 3, 0));  // the rest is page 0's

  EXPECT_EQ(f.con.visible_page(), 0);
  EXPECT_EQ(f.con.active_page(), 0);
  EXPECT_EQ(f.con.page(0), before);
  EXPECT_FALSE(f.con.cursor_visible());
}

TEST(DiskErrorDialog, AnswersOneToFour) {
  for (const char* keys : {"1", "2", "3", "4", "954"}) {
    DialogFixture f;
    f.script.type(keys);
    const int want = keys[std::string(keys).size() - 1] - '0';
    EXPECT_EQ(disk_error_dialog(f.program, ColourDisplay::colour, false, "C:"), want) << keys;
  }
}

TEST(DiskErrorDialog, MonochromeHasNoShadow) {
  DialogFixture f;
  fill_screen(f.con);
  const Page before = f.con.page(0);
  f.script.type("1");
  disk_error_dialog(f.program, ColourDisplay::monochrome, false, "B:");
  const Page& p = f.keys.seen.at(0).page;
  EXPECT_EQ(attr_at(p, 3, 28), make_attr(0, 7));
  EXPECT_EQ(attr_at(p, 19, 12), make_attr(0, 7));
  EXPECT_EQ(p[2][56], before[2][56]);
  EXPECT_EQ(p[16][30], before[16][30]);
  EXPECT_EQ(text_at(p, 5, 29, 25), "1. No such disk drive (B:");
}

TEST(PrinterErrorDialog, QuickStatusTest) {
  struct Case {
    const char* name;
    int ready_code, status;
    bool trap_off, precheck;
    bool dialog;
  };
  const Case cases[] = {
      {"ready code unset means 223", 0, 223, false, true, false},
      {"unset code and another status", 0, 200, false, true, true},
      {"stored code matches", 144, 144, false, true, false},
      {"stored code does not match 223", 144, 223, false, true, true},
      {"trap off passes anything", 0, 17, true, true, false},
      {"after a real failure the dialog always shows", 0, 223, true, false, true},
  };
  for (const auto& c : cases) {
    DialogFixture f;
    f.program.shell.printer_ready_code = static_cast<std::int16_t>(c.ready_code);
    f.printer.status_value = c.status;
    f.program.modules.quick_trap_off = c.trap_off;
    f.program.modules.printer_precheck = c.precheck;
    f.script.type("2");
    int choice = -1;
    printer_error_dialog(f.program, choice, ColourDisplay::colour, false);
    EXPECT_EQ(choice, c.dialog ? 2 : 0) << c.name;
    EXPECT_EQ(f.keys.seen.size(), c.dialog ? 1u : 0u) << c.name;
  }
}

TEST(PrinterErrorDialog, FullFormOnPage3) {
  DialogFixture f;
  fill_screen(f.con);
  const Page before = f.con.page(0);
  f.printer.status_value = 87;
  f.program.modules.printer_precheck = true;
  f.script.type("04x2");
  int choice = 0;
  printer_error_dialog(f.program, choice, ColourDisplay::colour, false);
  EXPECT_EQ(choice, 2);
  const auto& seen = f.keys.seen.at(0);
  EXPECT_EQ(seen.visible_page, 3);
  EXPECT_EQ(seen.beeps, 3u);
  const Page& p = seen.page;
  EXPECT_EQ(text_at(p, 4, 33, 15), "PRINTER  ERROR!");
  EXPECT_EQ(attr_at(p, 4, 33), make_attr(31, 4));
  EXPECT_EQ(text_at(p, 4, 60, 4), "#87 ");
  EXPECT_EQ(attr_at(p, 4, 60), make_attr(15, 4));
  EXPECT_EQ(text_at(p, 6, 33, 15), "Possible causes");
  EXPECT_EQ(text_at(p, 7, 16, 48), "1. You don't have a printer. (Oh, are you sure?)");
  EXPECT_EQ(text_at(p, 14, 16, 35), "8. Quick printer error trap is bad.");
  EXPECT_EQ(text_at(p, 3, 14, 1), "╔");
  EXPECT_EQ(text_at(p, 15, 65, 1), "╝");
  EXPECT_EQ(attr_at(p, 16, 15) >> 4, 0);  // bottom shadow
  EXPECT_EQ(text_at(p, 19, 15, 31), "                   Choose......");
  EXPECT_EQ(text_at(p, 21, 15, 51), "2. Problem unknown or insurmountable, end printing.");
  EXPECT_EQ(text_at(p, 22, 15, 51), "3. Turn off quick printer error trap. (See page 59)");
  EXPECT_EQ(attr_at(p, 20, 15), make_attr(15, 1));
  EXPECT_EQ(f.con.visible_page(), 0);
  EXPECT_EQ(f.con.active_page(), 0);
  EXPECT_EQ(f.con.page(0), before);
}

TEST(PrinterErrorDialog, AnswerThreeTogglesTheTrapAndResumes) {
  DialogFixture f;
  f.script.type("3").type("3");
  int choice = 0;
  printer_error_dialog(f.program, choice, ColourDisplay::colour, false);
  EXPECT_EQ(choice, 1);
  EXPECT_TRUE(f.program.modules.quick_trap_off);

  printer_error_dialog(f.program, choice, ColourDisplay::colour, false);
  EXPECT_EQ(text_at(f.keys.seen.at(1).page, 22, 15, 51),
            "3. Turn on quick printer error trap.               ");
  EXPECT_EQ(choice, 1);
  EXPECT_FALSE(f.program.modules.quick_trap_off);
}

TEST(PrinterErrorDialog, MonochromeDoesNotBlink) {
  DialogFixture f;
  f.script.type("1");
  int choice = 0;
  printer_error_dialog(f.program, choice, ColourDisplay::monochrome, false);
  const Page& p = f.keys.seen.at(0).page;
  EXPECT_EQ(attr_at(p, 4, 33), make_attr(0, 7));
  EXPECT_EQ(attr_at(p, 4, 67), make_attr(7, 0));  // no shadow beside the window
}

struct ShortCase {
  const char* name;
  int kind;
  const char* keys;
  int choice;
  bool trap_after;
};

TEST(ShortErrorBox, ChoicesAndTheAreaPutBack) {
  const ShortCase cases[] = {
      {"printer: 4 to 9 ignored", 0, "4567892", 2, false},
      {"printer: 3 toggles the trap", 0, "03", 1, true},
      {"disk: 4 accepted", 1, "54", 4, false},
      {"disk: 3", 1, "x3", 3, false},
  };
  for (const auto& c : cases) {
    DialogFixture f;
    fill_screen(f.con);
    f.con.put_cell(12, 40, 'Q', make_attr(27, 5));  // blinking under the cursor
    const Page before = f.con.page(0);
    f.script.type(c.keys);
    EXPECT_EQ(short_error_box(f.program, ColourDisplay::colour, c.kind), c.choice) << c.name;
    EXPECT_EQ(f.program.modules.quick_trap_off, c.trap_after) << c.name;
    EXPECT_EQ(f.con.page(0), before) << c.name;
    EXPECT_EQ(f.con.cursor_row(), 12) << c.name;
    EXPECT_EQ(f.con.cursor_col(), 40) << c.name;
    EXPECT_EQ(f.con.attr(), make_attr(27, 5)) << c.name;
    EXPECT_EQ(f.con.visible_page(), 0) << c.name;
    EXPECT_EQ(f.keys.seen.at(0).beeps, 1u) << c.name;
  }
}

TEST(ShortErrorBox, PrinterBoxCovers19By6) {
  DialogFixture f;
  fill_screen(f.con);
  const Page before = f.con.page(0);
  f.script.type("1");
  short_error_box(f.program, ColourDisplay::colour, 0);
  const Page& p = f.keys.seen.at(0).page;
  EXPECT_EQ(text_at(p, 9, 30, 19), " ╔═══════════════╗ ");
  EXPECT_EQ(p[8][28], before[8][28]);  // column 29 untouched
  EXPECT_EQ(text_at(p, 10, 31, 17), "║ PRINTER ERROR ║");
  EXPECT_EQ(text_at(p, 13, 31, 17), "║   3 = Quick   ║");
  EXPECT_EQ(text_at(p, 14, 31, 17), "╚═══════════════╝");
  EXPECT_EQ(attr_at(p, 14, 30), make_attr(15, 2));
  EXPECT_EQ(attr_at(p, 14, 48), make_attr(15, 2));
  EXPECT_EQ(p[14][29], before[14][29]);  // row 15 untouched
  EXPECT_EQ(p[8][49], before[8][49]);    // column 50 untouched
}

TEST(ShortErrorBox, DiskBoxCovers19By7AndMonochromeIsBlackOnWhite) {
  DialogFixture f;
  fill_screen(f.con);
  const Page before = f.con.page(0);
  f.script.type("1");
  short_error_box(f.program, ColourDisplay::monochrome, 1);
  const Page& p = f.keys.seen.at(0).page;
  EXPECT_EQ(text_at(p, 10, 31, 17), "║  DISK  ERROR  ║");
  EXPECT_EQ(text_at(p, 14, 31, 17), "║ 4. Quit prog  ║");
  EXPECT_EQ(text_at(p, 15, 31, 17), "╚═══════════════╝");
  EXPECT_EQ(attr_at(p, 15, 30), make_attr(0, 7));
  EXPECT_EQ(p[15][29], before[15][29]);
}

TEST(ErrorDialogs, SinglePageModeUsesTheShortBox) {
  DialogFixture f;
  f.script.type("4");
  EXPECT_EQ(disk_error_dialog(f.program, ColourDisplay::colour, true, "A:"), 4);
  EXPECT_EQ(f.keys.seen.at(0).visible_page, 0);
  EXPECT_EQ(text_at(f.keys.seen.at(0).page, 10, 33, 12), " DISK  ERROR");

  f.script.type("3");
  int choice = 0;
  printer_error_dialog(f.program, choice, ColourDisplay::colour, true);
  EXPECT_EQ(choice, 1);
  EXPECT_TRUE(f.program.modules.quick_trap_off);
  EXPECT_EQ(text_at(f.keys.seen.at(1).page, 10, 33, 13), "PRINTER ERROR");
}

TEST(ErrorDialogs, DisplayWithoutSparePagesFallsBackToTheShortBox) {
  DialogFixture f(true);
  f.con.print_at(1, 1, "kept");
  f.script.type("2");
  EXPECT_EQ(disk_error_dialog(f.program, ColourDisplay::colour, false, "A:"), 2);
  EXPECT_EQ(text_at(f.keys.seen.at(0).page, 10, 33, 12), " DISK  ERROR");
  EXPECT_EQ(text_at(f.con, 1, 1, 4), "kept");
}

}  // namespace
}  // namespace velmar::ui
