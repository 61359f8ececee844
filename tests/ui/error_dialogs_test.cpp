/*
 * Runs the disk and printer error dialogs against scripted keys and checks what was on screen at
 * each wait for a key, what the dialog answered and what it left behind. A test queues its keys
 * first, because the dialog call returns when an accepted key is read; the snapshots in keys.seen
 * then show the windows after they are gone. The full forms are drawn on spare pages 2 and 3, so
 * page 0 has to come through unchanged. The short box is drawn on page 0 itself and has to put the
 * covered cells back.
 */
#include "ui/error_dialogs.h"

#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "platform/screen_golden.h"

namespace velmar::ui {
namespace {

using platform::Console;
using platform::make_attr;
using platform::Page;
using platform::text_at;
using platform::testing::fill_with_dots;
using testing::DialogFixture;

// Page 0 with something on every cell, in several colours, blink included.
void fill_screen(Console& con) {
  // Neighbouring cells get different letters and attributes, so an area put back one row or column
  // off, or with its colours lost, no longer compares equal. Cell (1, 1) gets 'A' + 8 = 'I' with
  // attribute 18, which is colour 2 on 1. The sum reaches 725 at (25, 80), so it wraps at 256, and
  // values from 128 up carry the blink bit.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      con.put_cell(r, c, static_cast<std::uint8_t>('A' + (r * 7 + c) % 26),
                   static_cast<std::uint8_t>((r * 13 + c * 5) % 256));
  // Leaves a known current colour and cursor position. Row 12, column 40 lies inside the area the
  // short box covers, so a test can tell whether the cell under the cursor survives the box.
  con.set_colour(14, 1);
  con.locate(12, 40);
}

// The dialogs' colours: '.' the dotted page, 'k' a shadow.
const platform::testing::Legend kColours{{'.', 7, 3},  {'k', 15, 0}, {'r', 15, 4}, {'R', 31, 4},
                                         {'b', 15, 1}, {'g', 15, 2}, {'m', 0, 7}};

// Page 0 is copied before the call, so the comparison at the end covers the characters and
// attributes of the whole page, not just the places where the windows stood.
TEST(DiskErrorDialog, FullFormOnPage2) {
  DialogFixture f;
  fill_with_dots(f.con);
  const Page before = f.con.page(0);
  // Letters, digits outside 1 to 4 and an extended key such as F1 must be passed over without
  // closing the dialog or changing its answer. The final 3 is the first key it may accept.
  f.script.type("x50").key(platform::extended_key(platform::scan::f1)).type("3");
  const int choice = disk_error_dialog(f.program, ColourDisplay::colour, false, "A:");
  EXPECT_EQ(choice, 3);

  // One snapshot is taken for each wait: 'x', '5', '0' and F1 are refused and lead to another
  // wait, and '3' ends the fifth. ASSERT is needed because the next line indexes the first entry,
  // which would be undefined behaviour on an empty container.
  ASSERT_EQ(f.keys.seen.size(), 5u);
  const auto& seen = f.keys.seen[0];
  EXPECT_EQ(seen.visible_page, 2);
  // The three beeps are already counted at the first wait, so they come before a key is read. The
  // short box beeps once instead.
  EXPECT_EQ(seen.beeps, 3u);
  // Two windows over page 0, each with a two-column shadow at the right and
  // one row at the bottom, two columns in.
  const Page& p = seen.page;
  // Drawn over a copy of the dotted page, not over an empty one: the dots around the windows must
  // show on page 2 as they do on page 0. The drive passed to the call appears in cause 1 as
  // "(A:)". The blank column on either side of each frame belongs to the window.
  EXPECT_SCREEN(p, R"(
················································································
························ ╔════════════════════════════╗ ························
························ ║         DISK ERROR         ║   ······················
························ ║      Possible causes       ║   ······················
························ ║  1. No such disk drive (A:)║   ······················
························ ║  2. No disk in drive       ║   ······················
························ ║  3. Wrong disk in drive    ║   ······················
························ ║  4. Disk not formatted     ║   ······················
························ ║  5. Disk write protected   ║   ······················
························ ║  6. Disk full              ║   ······················
························ ║  7. Disk inserted wrong    ║   ······················
························ ║  8. Disk door not closed   ║   ······················
························ ║  9. The file 'COMMAND.COM' ║   ······················
························ ║     not on the disk or bad ║   ······················
························ ║ 10. Something stupid       ║   ······················
························ ╚════════════════════════════╝   ······················
··························                                ······················
······· ╔══════════════════════════════════════════════════════════╗ ···········
······· ║  1. Problem is fixed, resume disk access.                ║   ·········
······· ║  2. Problem unknown or insurmountable, end disk access.  ║   ·········
······· ║  3. Problem unknown or insurmountable, restart program.  ║   ·········
······· ║  4. Problem unknown or insurmountable, quit program.     ║   ·········
······· ╚══════════════════════════════════════════════════════════╝   ·········
·········                                                              ·········
················································································)");
  // The red window takes columns 25 to 56 of rows 2 to 16. Its shadow is at columns 57 and 58 from
  // row 3 down, one row below the top, and then at columns 27 to 58 of row 17. The blue window
  // follows the same pattern from row 18, with its bottom shadow on row 24. Shadow cells are
  // blanks in 15 on 0, so the dots beneath them are gone.
  EXPECT_COLOURS(p, kColours, R"(
................................................................................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr........................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk......................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk......................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk......................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk......................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk......................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk......................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk......................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk......................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk......................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk......................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk......................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk......................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk......................
........................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk......................
..........................kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk......................
.......bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb...........
.......bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbkk.........
.......bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbkk.........
.......bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbkk.........
.......bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbkk.........
.......bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbkk.........
.........kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.........
................................................................................)");

  // The visible and the active page must both go back to 0. If just the visible one did, text
  // printed after the dialog would land on a page that is not on screen.
  EXPECT_EQ(f.con.visible_page(), 0);
  EXPECT_EQ(f.con.active_page(), 0);
  EXPECT_EQ(f.con.page(0), before);
  // The cursor has to be off once the dialog has returned.
  EXPECT_FALSE(f.con.cursor_visible());
}

// Each key string gets its own fixture, so no key, beep or snapshot carries over from the run
// before it.
TEST(DiskErrorDialog, AnswersOneToFour) {
  // "954" covers the upper edge: 9 and 5 are refused, and the 4 after them is the answer.
  for (const char* keys : {"1", "2", "3", "4", "954"}) {
    DialogFixture f;
    f.script.type(keys);
    // The accepted key is the last character of the string, so "954" gives '4' - '0' = 4 and a
    // one-character string gives its own digit.
    const int want = keys[std::string(keys).size() - 1] - '0';
    EXPECT_EQ(disk_error_dialog(f.program, ColourDisplay::colour, false, "C:"), want) << keys;
  }
}

// The windows keep the positions they have in colour; the difference is that the cells the shadows
// would take still show the page beneath.
TEST(DiskErrorDialog, MonochromeHasNoShadow) {
  DialogFixture f;
  fill_with_dots(f.con);
  f.script.type("1");
  disk_error_dialog(f.program, ColourDisplay::monochrome, false, "B:");
  // at(0) throws if the dialog returned without waiting for a key, so the test fails at this point
  // instead of reading a snapshot that is not there.
  const Page& p = f.keys.seen.at(0).page;
  // Row 17 and columns 57 and 58 are dotted here, where the colour form has its shadow. Cause 1
  // now names B:, which shows that the drive text comes from the argument.
  EXPECT_SCREEN(p, R"(
················································································
························ ╔════════════════════════════╗ ························
························ ║         DISK ERROR         ║ ························
························ ║      Possible causes       ║ ························
························ ║  1. No such disk drive (B:)║ ························
························ ║  2. No disk in drive       ║ ························
························ ║  3. Wrong disk in drive    ║ ························
························ ║  4. Disk not formatted     ║ ························
························ ║  5. Disk write protected   ║ ························
························ ║  6. Disk full              ║ ························
························ ║  7. Disk inserted wrong    ║ ························
························ ║  8. Disk door not closed   ║ ························
························ ║  9. The file 'COMMAND.COM' ║ ························
························ ║     not on the disk or bad ║ ························
························ ║ 10. Something stupid       ║ ························
························ ╚════════════════════════════╝ ························
················································································
······· ╔══════════════════════════════════════════════════════════╗ ···········
······· ║  1. Problem is fixed, resume disk access.                ║ ···········
······· ║  2. Problem unknown or insurmountable, end disk access.  ║ ···········
······· ║  3. Problem unknown or insurmountable, restart program.  ║ ···········
······· ║  4. Problem unknown or insurmountable, quit program.     ║ ···········
······· ╚══════════════════════════════════════════════════════════╝ ···········
················································································
················································································)");
  // Both windows use the one pair 0 on 7, where the colour form tells them apart by red and blue.
  // A 'k' or a blinking cell in either window would fail the comparison.
  EXPECT_COLOURS(p, kColours, R"(
................................................................................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
........................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm........................
................................................................................
.......mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm...........
.......mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm...........
.......mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm...........
.......mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm...........
.......mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm...........
.......mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm...........
................................................................................
................................................................................)");
}

// Covers the check made before the printer dialog opens. With printer_precheck set, the dialog is
// skipped when the trap is off or when the printer's status equals the ready code. With it clear,
// a matching status does not keep the dialog away.
TEST(PrinterErrorDialog, QuickStatusTest) {
  // dialog tells whether the windows are expected to appear. The other fields are the inputs: the
  // stored ready code, the status the printer returns and the two switches.
  struct Case {
    const char* name;
    int ready_code, status;
    bool trap_off, precheck;
    bool dialog;
  };
  // A stored code of 0 stands for 223, so status 223 passes and 200 does not. Once 144 is stored
  // it replaces that default, and 223 then counts as an error. In the trap case 17 matches neither
  // 223 nor the stored 0, so it is the switch that lets it pass. The last case has a matching
  // status and still expects the dialog, because the precheck is off.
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
    // The table holds plain ints, so the value is narrowed explicitly for the 16-bit field. The
    // codes used, 0 and 144, fit.
    f.program.shell.printer_ready_code = static_cast<std::int16_t>(c.ready_code);
    f.printer.status_value = c.status;
    f.program.modules.quick_trap_off = c.trap_off;
    f.program.modules.printer_precheck = c.precheck;
    // Queued in the cases without a dialog too. There the key must stay unread, which the count of
    // snapshots below confirms.
    f.script.type("2");
    // Starting from -1 shows that the function writes choice itself. A skipped dialog has to set
    // it to 0; if the function merely returned, -1 would still be there.
    int choice = -1;
    printer_error_dialog(f.program, choice, ColourDisplay::colour, false);
    EXPECT_EQ(choice, c.dialog ? 2 : 0) << c.name;
    // A choice of 0 alone would not prove that no window came up, so the number of waits is
    // compared as well: one with the dialog, since 2 is accepted at once, and none without it.
    EXPECT_EQ(f.keys.seen.size(), c.dialog ? 1u : 0u) << c.name;
  }
}

// The printer's counterpart of the page 2 test: page 3, its own two windows, and a status number
// in the upper one.
TEST(PrinterErrorDialog, FullFormOnPage3) {
  DialogFixture f;
  fill_with_dots(f.con);
  const Page before = f.con.page(0);
  // With the precheck on and no ready code stored in this test, 87 is compared with the default
  // 223 and fails, so the dialog opens. The same number must then appear as "#87" in the window.
  f.printer.status_value = 87;
  f.program.modules.printer_precheck = true;
  // 0, 4 and 'x' are refused and 2 is accepted. The printer dialog has three choices, so 4 is out
  // of range here although the disk dialog takes it.
  f.script.type("04x2");
  int choice = 0;
  printer_error_dialog(f.program, choice, ColourDisplay::colour, false);
  EXPECT_EQ(choice, 2);
  const auto& seen = f.keys.seen.at(0);
  EXPECT_EQ(seen.visible_page, 3);
  EXPECT_EQ(seen.beeps, 3u);
  // "PRINTER  ERROR!" blinks; the status read is shown beside it.
  const Page& p = seen.page;
  // The upper window covers columns 13 to 66 and the lower one columns 11 to 68, so each has its
  // own shadow position. Choice 3 reads "Turn off" because the quick trap is still on when the
  // dialog opens.
  EXPECT_SCREEN(p, R"(
················································································
················································································
············ ╔══════════════════════════════════════════════════╗ ··············
············ ║                  PRINTER  ERROR!            #87  ║   ············
············ ║                                                  ║   ············
············ ║                  Possible causes                 ║   ············
············ ║ 1. You don't have a printer. (Oh, are you sure?) ║   ············
············ ║ 2. Printer is turned off.                        ║   ············
············ ║ 3. Printer is off line (not selected).           ║   ············
············ ║ 4. Printer is unplugged.                         ║   ············
············ ║ 5. Printer is out of paper.                      ║   ············
············ ║ 6. Cable to printer not properly connected.      ║   ············
············ ║ 7. Print data being sent to wrong comm. port.    ║   ············
············ ║ 8. Quick printer error trap is bad.              ║   ············
············ ╚══════════════════════════════════════════════════╝   ············
··············                                                      ············
················································································
·········· ╔══════════════════════════════════════════════════════╗ ············
·········· ║                     Choose......                     ║   ··········
·········· ║  1. Problem is fixed, resume printing.               ║   ··········
·········· ║  2. Problem unknown or insurmountable, end printing. ║   ··········
·········· ║  3. Turn off quick printer error trap. (See page 59) ║   ··········
·········· ╚══════════════════════════════════════════════════════╝   ··········
············                                                          ··········
················································································)");
  // The 15 'R' cells are columns 33 to 47 of row 4, exactly the length of "PRINTER  ERROR!". Their
  // foreground 31 is 15 plus 16 for blinking. The "#87" further right on the same row is in the
  // steady 'r' colour, so the blink must end with the title.
  EXPECT_COLOURS(p, kColours, R"(
................................................................................
................................................................................
............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr..............
............rrrrrrrrrrrrrrrrrrrrRRRRRRRRRRRRRRRrrrrrrrrrrrrrrrrrrrkk............
............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk............
............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk............
............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk............
............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk............
............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk............
............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk............
............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk............
............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk............
............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk............
............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk............
............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrkk............
..............kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk............
................................................................................
..........bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb............
..........bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbkk..........
..........bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbkk..........
..........bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbkk..........
..........bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbkk..........
..........bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbkk..........
............kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..........
................................................................................)");
  // As with the disk dialog, both page numbers go back to 0 and page 0 is untouched, since the
  // windows were drawn on page 3.
  EXPECT_EQ(f.con.visible_page(), 0);
  EXPECT_EQ(f.con.active_page(), 0);
  EXPECT_EQ(f.con.page(0), before);
}

// Answer 3 is handled inside the dialog: it flips quick_trap_off and reports 1, the same value as
// "Problem is fixed, resume printing". A caller therefore sees no 3 from the printer dialog, while
// the disk dialog does return 3.
TEST(PrinterErrorDialog, AnswerThreeTogglesTheTrapAndResumes) {
  DialogFixture f;
  // Both answers are queued up front, one for each of the two calls below. The first call must
  // stop reading after its own 3, or the second would have no key left.
  f.script.type("3").type("3");
  int choice = 0;
  printer_error_dialog(f.program, choice, ColourDisplay::colour, false);
  EXPECT_EQ(choice, 1);
  EXPECT_TRUE(f.program.modules.quick_trap_off);

  // The dialog opens again although the trap is off by now. Its answer 3 flips the switch back, so
  // two rounds end where they began.
  printer_error_dialog(f.program, choice, ColourDisplay::colour, false);
  // The second call's snapshot is at index 1, because seen keeps growing over the life of the
  // fixture. The "Turn off" wording with its page reference is 51 characters long and "Turn on" is
  // 36, so 15 blanks follow. Reading the full 51 cells from column 15 proves that nothing of the
  // longer text is left behind.
  EXPECT_EQ(text_at(f.keys.seen.at(1).page, 22, 15, 51),
            "3. Turn on quick printer error trap.               ");
  EXPECT_EQ(choice, 1);
  EXPECT_FALSE(f.program.modules.quick_trap_off);
}

// The title on row 4 is the point of this test: in colour it has blinking cells, here it must have
// the same steady 0 on 7 as the rest of the window. The text is not compared, just the attributes.
TEST(PrinterErrorDialog, MonochromeDoesNotBlink) {
  DialogFixture f;
  fill_with_dots(f.con);
  f.script.type("1");
  int choice = 0;
  printer_error_dialog(f.program, choice, ColourDisplay::monochrome, false);
  // Black on white throughout, and no shadow beside the windows.
  EXPECT_COLOURS(f.keys.seen.at(0).page, kColours, R"(
................................................................................
................................................................................
............mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..............
............mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..............
............mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..............
............mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..............
............mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..............
............mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..............
............mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..............
............mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..............
............mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..............
............mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..............
............mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..............
............mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..............
............mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..............
................................................................................
................................................................................
..........mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm............
..........mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm............
..........mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm............
..........mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm............
..........mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm............
..........mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm............
................................................................................
................................................................................)");
}

// One run of the short box. kind selects the box, 0 for the printer and 1 for the disk; choice is
// the expected return value, and trap_after is what quick_trap_off must hold afterwards.
struct ShortCase {
  const char* name;
  int kind;
  const char* keys;
  int choice;
  bool trap_after;
};

// The short box has no page of its own, so besides the answer this checks that the page, the
// cursor position, the current colour and the visible page are as they should be after it closes.
TEST(ShortErrorBox, ChoicesAndTheAreaPutBack) {
  // The same digit means different things by kind. In the printer box 3 flips the trap and returns
  // 1, and 4 is refused; in the disk box 3 and 4 are returned as they are and the trap stays
  // untouched. The printer's first string runs through 4 to 9 before the 2 that is accepted.
  const ShortCase cases[] = {
      {"printer: 4 to 9 ignored", 0, "4567892", 2, false},
      {"printer: 3 toggles the trap", 0, "03", 1, true},
      {"disk: 4 accepted", 1, "54", 4, false},
      {"disk: 3", 1, "x3", 3, false},
  };
  for (const auto& c : cases) {
    DialogFixture f;
    fill_screen(f.con);
    // Foreground 27 is 11 plus 16 for blinking. The cell is at the cursor position fill_screen set
    // and under the box, so the box overwrites it and has to bring back its character, colours and
    // blink bit.
    f.con.put_cell(12, 40, 'Q', make_attr(27, 5));  // blinking under the cursor
    // Taken after the 'Q' is placed, so the comparison below includes that cell.
    const Page before = f.con.page(0);
    f.script.type(c.keys);
    EXPECT_EQ(short_error_box(f.program, ColourDisplay::colour, c.kind), c.choice) << c.name;
    EXPECT_EQ(f.program.modules.quick_trap_off, c.trap_after) << c.name;
    EXPECT_EQ(f.con.page(0), before) << c.name;
    EXPECT_EQ(f.con.cursor_row(), 12) << c.name;
    EXPECT_EQ(f.con.cursor_col(), 40) << c.name;
    // The current colour afterwards is that of the cell under the cursor, 27 on 5, and not the 14
    // on 1 that fill_screen set. The value has to be read before the box is drawn, because the box
    // covers that cell.
    EXPECT_EQ(f.con.attr(), make_attr(27, 5)) << c.name;
    EXPECT_EQ(f.con.visible_page(), 0) << c.name;
    EXPECT_EQ(f.keys.seen.at(0).beeps, 1u) << c.name;
  }
}

// The green box takes columns 30 to 48 of rows 9 to 14: a 17-cell frame with a blank column on
// either side. It has no shadow even in colour, so those 19 by 6 cells are the whole area that
// must be saved and put back.
TEST(ShortErrorBox, PrinterBoxCovers19By6) {
  DialogFixture f;
  fill_with_dots(f.con);
  f.script.type("1");
  short_error_box(f.program, ColourDisplay::colour, 0);
  const Page& p = f.keys.seen.at(0).page;
  EXPECT_SCREEN(p, R"(
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
····························· ╔═══════════════╗ ································
····························· ║ PRINTER ERROR ║ ································
····························· ║   1 = Fixed   ║ ································
····························· ║   2 = Quit    ║ ································
····························· ║   3 = Quick   ║ ································
····························· ╚═══════════════╝ ································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································)");
  // The dots directly right of and below the green area show that no cell outside it was touched.
  EXPECT_COLOURS(p, kColours, R"(
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
.............................ggggggggggggggggggg................................
.............................ggggggggggggggggggg................................
.............................ggggggggggggggggggg................................
.............................ggggggggggggggggggg................................
.............................ggggggggggggggggggg................................
.............................ggggggggggggggggggg................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................)");
}

// The disk box has the same top left corner and width as the printer box but is one row taller,
// rows 9 to 15, for its fourth choice. An area saved with the printer's height would leave the
// bottom border on screen.
TEST(ShortErrorBox, DiskBoxCovers19By7AndMonochromeIsBlackOnWhite) {
  DialogFixture f;
  fill_with_dots(f.con);
  f.script.type("1");
  short_error_box(f.program, ColourDisplay::monochrome, 1);
  const Page& p = f.keys.seen.at(0).page;
  EXPECT_SCREEN(p, R"(
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
····························· ╔═══════════════╗ ································
····························· ║  DISK  ERROR  ║ ································
····························· ║ 1. Fixed      ║ ································
····························· ║ 2. End access ║ ································
····························· ║ 3. Start prog ║ ································
····························· ║ 4. Quit prog  ║ ································
····························· ╚═══════════════╝ ································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································)");
  // Monochrome replaces the green pair with 0 on 7 and leaves the box's position and size alone.
  EXPECT_COLOURS(p, kColours, R"(
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
.............................mmmmmmmmmmmmmmmmmmm................................
.............................mmmmmmmmmmmmmmmmmmm................................
.............................mmmmmmmmmmmmmmmmmmm................................
.............................mmmmmmmmmmmmmmmmmmm................................
.............................mmmmmmmmmmmmmmmmmmm................................
.............................mmmmmmmmmmmmmmmmmmm................................
.............................mmmmmmmmmmmmmmmmmmm................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................)");
}

// With the last argument true, both dialogs hand over to the short box, and its answers come back
// through their own interfaces: a return value for the disk, the choice argument for the printer.
TEST(ErrorDialogs, SinglePageModeUsesTheShortBox) {
  DialogFixture f;
  f.script.type("4");
  EXPECT_EQ(disk_error_dialog(f.program, ColourDisplay::colour, true, "A:"), 4);
  // Page 0 is the visible page at the wait, so the box was drawn there and not on page 2 as in the
  // full form.
  EXPECT_EQ(f.keys.seen.at(0).visible_page, 0);
  // Row 10 is the title row of the box. The disk title starts at column 34, so reading from column
  // 33 gives a leading blank, while "PRINTER ERROR" below starts at column 33 itself.
  EXPECT_EQ(text_at(f.keys.seen.at(0).page, 10, 33, 12), " DISK  ERROR");

  f.script.type("3");
  int choice = 0;
  printer_error_dialog(f.program, choice, ColourDisplay::colour, true);
  // Answer 3 keeps its meaning in the short form: the trap is flipped and the caller is told 1,
  // resume.
  EXPECT_EQ(choice, 1);
  EXPECT_TRUE(f.program.modules.quick_trap_off);
  // Index 1, since the disk dialog above already added the first snapshot to the same fixture.
  EXPECT_EQ(text_at(f.keys.seen.at(1).page, 10, 33, 13), "PRINTER ERROR");
}

// The step the student answered for comes right after a dialog and may
// block (a disk access, a printout line tried again): leaving the dialog
// shows the screen under it at once, in every form of the dialog.
TEST(ErrorDialogs, LeavingShowsTheScreenUnderIt) {
  // The two flags cover both dialogs in both forms. The full forms must switch back to page 0, the
  // short boxes must put the covered cells back on it.
  struct Case {
    const char* name;
    bool single_page;
    bool disk;
  };
  const Case cases[] = {
      {"disk, full form", false, true},
      {"disk, short box", true, true},
      {"printer, full form", false, false},
      {"printer, short box", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogFixture f;
    // Gives the printer a status that stands for not ready, so the situation matches an error. The
    // disk cases run with it as well and have no use for it.
    f.printer.status_value = platform::kPrinterNotReady;
    fill_screen(f.con);
    // Copied before the dialog is drawn. In the short box cases page 0 itself is overwritten, so a
    // later copy would include the box.
    const Page under = f.con.page(0);
    f.script.type("1");
    int choice = 0;
    if (c.disk) {
      choice = disk_error_dialog(f.program, ColourDisplay::colour, c.single_page, "A:");
    } else {
      printer_error_dialog(f.program, choice, ColourDisplay::colour, c.single_page);
    }
    EXPECT_EQ(choice, 1);
    // A single wait means no further key was asked for after the answer, so the check of shown
    // below cannot owe its result to a later wait.
    ASSERT_EQ(f.keys.seen.size(), 1u);
    EXPECT_NE(f.keys.seen[0].page, under);  // the dialog was up
    EXPECT_EQ(f.keys.shown, under);
  }
}

// The fixture's true makes the console single-page, while the dialog is still called with false.
// The dialog therefore has to notice by itself that page 2 is not available, whatever the caller
// asked for.
TEST(ErrorDialogs, DisplayWithoutSparePagesFallsBackToTheShortBox) {
  DialogFixture f(true);
  // Row 1 is outside the box, which starts at row 9. The text would be lost if the fallback
  // cleared the one page there is.
  f.con.print_at(1, 1, "kept");
  f.script.type("2");
  EXPECT_EQ(disk_error_dialog(f.program, ColourDisplay::colour, false, "A:"), 2);
  EXPECT_EQ(text_at(f.keys.seen.at(0).page, 10, 33, 12), " DISK  ERROR");
  EXPECT_EQ(text_at(f.con, 1, 1, 4), "kept");
}

}  // namespace
}  // namespace velmar::ui
