/*
 * Drives the field editor with scripted keys on a headless console and checks the text, cursor,
 * key codes and colours it leaves. A Field holds the console, the keyboard and the FieldParams,
 * which carry the cursor position, saved colours and key assignments from one edit_field call to
 * the next. Tests queue their keys first, then call step(), which runs until a key ends it, and
 * end() where the closing work matters. Number formats and the tick callback reach the editor
 * through FieldOptions.
 */
#include "text/field_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/headless.h"

namespace velmar::text {
namespace {

using platform::attr_at;
using platform::Console;
using platform::extended_key;
using platform::make_attr;
using platform::ScriptedKeyboard;
using platform::text_at;
using platform::VirtualClock;
namespace scan = platform::scan;

// One field at row 5, column 10 on a blue screen with white text.
struct Field {
  Console con;
  VirtualClock clock;
  ScriptedKeyboard script{clock};
  // Wraps the script and records the state of the cursor at each wait. Members are initialised in
  // the order they are declared, so con, clock and script have to stay above this one.
  platform::WatchingKeyboard keys{con, script};
  FieldParams p;
  std::string text;
  std::string format;
  std::string last_key;
  platform::ColourDisplay colour = platform::ColourDisplay::colour;

  Field(std::string initial, int capacity, int row_width = 0, int rows = 1, bool editable = true)
      : text(std::move(initial)) {
    // The colour is set before clear() so that the cells around the field carry 15 on 1, which
    // later checks compare against.
    con.set_colour(15, 1);
    con.clear();
    p.editable = editable;
    p.rows = rows;
    p.capacity = capacity;
    // 0 stands for a row as wide as the whole field, which suits a one-row field; the two-row test
    // passes 5 for a capacity of 10.
    p.row_width = row_width ? row_width : capacity;
    p.edit_foreground = 0;
    p.edit_background = 3;
  }
  // Built anew for each call, so a test can change the colour display or the number format after
  // the field is made.
  FieldOptions options() const {
    return {.place = {.row = 5, .col = 10}, .colour_display = colour, .number_format = format};
  }
  void keys_mode(FieldAction action) { edit_field(con, keys, action, options(), text, p); }
  // Keeps the key that ended the step as the editor returned it; p.key_code holds the same key as
  // a number.
  void step() { last_key = edit_field(con, keys, FieldAction::edit, options(), text, p); }
  void end() { edit_field(con, keys, FieldAction::end, options(), text, p); }
};

std::vector<std::string> ext(std::initializer_list<int> codes) {
  std::vector<std::string> out;
  for (int c : codes) out.push_back(extended_key(c));
  return out;
}

struct StepCase {  // NOLINT(clang-analyzer-optin.performance.Padding): fields in the order a case reads
  const char* name;
  std::string initial;
  int capacity;
  std::vector<std::string> keys;  // the last one ends the step
  std::string text;               // after the step
  // Counts from 1 and stays within the capacity: typing into the last place leaves the cursor on
  // it.
  int position;
  // Plain keys give their character code, extended keys 255 plus the scan code: F1 has scan code
  // 59, hence 314.
  int code;
  // With the default keys Enter and Page Down give 1 and Page Up gives -1; Tab, Escape and
  // Backspace leave 0.
  int vertical = 0;
};

// Each case runs one step in a fresh field. With Ctrl+Right on "one two three  " the cursor goes
// from 1 to 5 to 9, the star replaces the t there and the cursor ends at 10; a third Ctrl+Right
// finds no further word and stays at 9. End goes just past the last non-blank, so on "ab  " it
// lands on 3.
TEST(FieldEditorStep, TextFieldKeys) {
  const std::string ins = extended_key(scan::insert), del = extended_key(scan::del);
  const std::string home = extended_key(scan::home), end = extended_key(scan::end);
  const std::string left = extended_key(scan::left), right = extended_key(scan::right);
  const std::string cr = extended_key(scan::ctrl_right), cl = extended_key(scan::ctrl_left);
  const StepCase cases[] = {
      {"typing overwrites from the start", "hello", 8, {"a", "b", "\t"}, "abllo   ", 3, 9},
      {"padded to capacity", "", 4, {"\t"}, "    ", 1, 9},
      {"last place keeps being overwritten", "", 3, {"x", "y", "z", "w", "\t"}, "xyw", 3, 9},
      {"insert at a full field pushes the last out", "abc", 3, {ins, "X", "\t"}, "Xab", 2, 9},
      {"insert mode ends with a move", "abcd", 4, {ins, right, "X", "\t"}, "aXcd", 3, 9},
      {"backspace removes the character before", "abc", 5, {end, "\b", "\t"}, "ab   ", 3, 9},
      {"backspace at position 1 ends the step", "abc", 3, {"\b"}, "abc", 1, 8},
      {"delete at the cursor", "abc", 4, {right, del, "\r"}, "ac  ", 2, 13, 1},
      {"left at the start does nothing", "abc", 3, {left, "z", "\x1b"}, "zbc", 2, 27},
      {"right stops at capacity", "abc", 3, {right, right, right, "z", "\t"}, "abz", 3, 9},
      {"home after typing", "abc", 3, {"x", "y", home, "q", "\t"}, "qyc", 2, 9},
      {"end after the last non-blank", "ab  ", 4, {end, "c", "\t"}, "abc ", 4, 9},
      {"end on a full text stays at capacity", "abcd", 4, {end, "z", "\t"}, "abcz", 4, 9},
      {"end on blanks goes to position 1", "    ", 4, {end, "z", "\t"}, "z   ", 2, 9},
      {"ctrl+right to the next words", "one two three  ", 15, {cr, cr, "*", "\t"}, "one two *hree  ", 10, 9},
      {"ctrl+right stays at the last word",
       "one two three  ",
       15,
       {cr, cr, cr, "*", "\t"},
       "one two *hree  ",
       10,
       9},
      {"ctrl+left to the word start", "one two three", 13, {end, cl, "*", "\t"}, "one two *hree", 10, 9},
      {"ctrl+left over blanks", "one   two", 9, {cr, cl, "*", "\t"}, "*ne   two", 2, 9},
      {"enter", "ab", 2, {"\r"}, "ab", 1, 13, 1},
      {"function key", "ab", 2, ext({scan::f1}), "ab", 1, 314},
      {"page up ends with the previous result", "ab", 2, ext({scan::page_up}), "ab", 1, 328, -1},
      {"page down ends with the next result", "ab", 2, ext({scan::page_down}), "ab", 1, 336, 1},
  };
  for (const auto& c : cases) {
    Field f(c.initial, c.capacity);
    for (const auto& k : c.keys) f.script.key(k);
    f.step();
    EXPECT_EQ(f.text, c.text) << c.name;
    EXPECT_EQ(f.p.cursor_position, c.position) << c.name;
    EXPECT_EQ(f.p.key_code, c.code) << c.name;
    EXPECT_EQ(f.p.vertical_result, c.vertical) << c.name;
    EXPECT_EQ(f.last_key, c.keys.back()) << c.name;
    // A key left over would mean that the step ended before the key that was meant to end it.
    EXPECT_TRUE(f.script.exhausted()) << c.name;
    EXPECT_FALSE(f.con.cursor_visible()) << c.name;
  }
}

TEST(FieldEditorStep, ScreenShowsTheTextInEditColoursAndRestoresOnEnd) {
  Field f("abc", 6);
  // Differs from the constructor's 15 on 1, so the checks below can tell that the step saved the
  // colours in use when editing began.
  f.con.set_colour(14, 1);
  f.con.print_at(5, 10, "abc");  // the caller shows the value first
  f.script.type("XY").key("\t");
  f.step();
  EXPECT_EQ(text_at(f.con, 5, 9, 8), " XYc    ");
  EXPECT_EQ(attr_at(f.con, 5, 10), make_attr(0, 3));
  EXPECT_EQ(attr_at(f.con, 5, 15), make_attr(0, 3));
  // Six places from column 10 end at column 15, so 16 is the first cell the edit colours must
  // leave alone.
  EXPECT_EQ(attr_at(f.con, 5, 16), make_attr(15, 1));
  EXPECT_EQ(f.p.saved_foreground, 14);
  EXPECT_EQ(f.p.saved_background, 1);
  EXPECT_TRUE(f.p.active);

  // end() has to clear this option without applying it: the text stays "XYc" with its small c.
  f.p.upper_case = true;
  f.end();
  EXPECT_FALSE(f.p.active);
  EXPECT_FALSE(f.p.upper_case);
  EXPECT_EQ(text_at(f.con, 5, 10, 6), "XYc   ");
  EXPECT_EQ(attr_at(f.con, 5, 10), make_attr(14, 1));
  EXPECT_EQ(attr_at(f.con, 5, 15), make_attr(14, 1));
}

TEST(FieldEditorStep, NextStepContinuesWhereTheLastStopped) {
  Field f("", 5);
  f.script.type("ab").key("\t").type("c").key("\r");
  f.step();
  EXPECT_EQ(f.p.cursor_position, 3);
  // The position is kept in p between the calls: this step starts at 3, puts the c there and moves
  // to 4, which is screen column 10 + 4 - 1 = 13.
  f.step();
  EXPECT_EQ(f.text, "abc  ");
  EXPECT_EQ(f.p.cursor_position, 4);
  EXPECT_EQ(f.con.cursor_col(), 13);  // the cursor was shown at the field position
}

TEST(FieldEditorStep, MonochromeUsesBlackOnWhite) {
  Field f("ab", 2);
  f.colour = platform::ColourDisplay::monochrome;
  f.script.key("\t");
  f.step();
  // The editor writes the monochrome colours into p, replacing the 0 on 3 that the constructor
  // asked for.
  EXPECT_EQ(f.p.edit_foreground, 0);
  EXPECT_EQ(f.p.edit_background, 7);
  EXPECT_EQ(attr_at(f.con, 5, 10), make_attr(0, 7));
}

TEST(FieldEditorStep, UpperCaseOption) {
  // As names are recorded: é has its capital É in the code page, á only the
  // plain A, and ß none.
  Field f("", 6);
  f.p.upper_case = true;
  f.script.type("aZ1\x82\xA0\xE1").key("\t");
  f.step();
  // The literal is split because a hex escape takes in every hex digit that follows, so an A
  // straight after \x90 would become part of it.
  EXPECT_EQ(f.text,
            "AZ1\x90"
            "A\xE1");
}

TEST(FieldEditorStep, CursorShapeAndVisibility) {
  Field f("abc", 3);
  f.script.ext(scan::insert).type("x").ext(scan::insert).type("y").ext(scan::insert).ext(scan::del).key("\t");
  f.step();
  // Waits: underline, block after Insert, underline after Insert again,
  // block, underline again after Delete.
  const std::vector<int> starts{7, 0, 0, 7, 7, 0, 7};
  std::vector<int> seen_starts;
  // A wait is recorded before its key arrives, so each entry shows the effect of the key before
  // it, and seven keys give seven entries.
  for (const auto& w : f.keys.seen) seen_starts.push_back(w.cursor_start);
  EXPECT_EQ(seen_starts, starts);
  for (const auto& w : f.keys.seen) EXPECT_TRUE(w.cursor_visible);
  EXPECT_EQ(f.text, "xy ");  // x inserted (c fell off), y overwrote a, Delete took b
}

TEST(FieldEditorStep, EachStepStartsInOverwriteMode) {
  Field f("abc", 3);
  f.script.ext(scan::insert).key("\t").type("x").key("\t");
  f.step();
  // The first step ended with insert mode on. Had it carried over, x would have pushed the text
  // along to "xab" instead of replacing the a.
  f.step();
  EXPECT_EQ(f.text, "xbc");
  EXPECT_EQ(f.keys.seen.back().cursor_start, 7);
}

TEST(FieldEditorStep, ReadOnlyFieldIsAHighlightBar) {
  Field f("name", 8, 0, 1, false);
  f.script.type("ab").key("\b");
  f.step();
  EXPECT_EQ(f.text, "name    ");  // printable keys do nothing
  EXPECT_EQ(f.p.key_code, 8);
  for (const auto& w : f.keys.seen) EXPECT_FALSE(w.cursor_visible);

  // With nothing to insert into or delete from, these keys end the step and go to the caller as
  // key codes.
  for (int sc : {scan::insert, scan::del}) {
    f.script.ext(sc);
    f.step();
    EXPECT_EQ(f.p.key_code, 255 + sc);
    EXPECT_EQ(f.text, "name    ");
  }
  EXPECT_EQ(f.con.beep_count(), 0u);
}

TEST(FieldEditorStep, MultiRowFieldMovesByRows) {
  Field f("", 10, 5, 2);
  // Right moves to 2, Up has no row above and changes nothing, and Down adds the row width to
  // reach 7. X goes there, the second Down has no row below, and Y goes to 8. The cursor ends at
  // 9, the fourth place of the second row: row 6, column 13.
  f.script.ext(scan::right).ext(scan::up).ext(scan::down).type("X").ext(scan::down).type("Y").key("\t");
  f.step();
  EXPECT_EQ(f.text, "      XY  ");
  EXPECT_EQ(text_at(f.con, 5, 10, 5), "     ");
  EXPECT_EQ(text_at(f.con, 6, 10, 5), " XY  ");
  EXPECT_EQ(f.p.cursor.row, 6);
  EXPECT_EQ(f.p.cursor.col, 13);
}

// The assignment decides which keys report a direction. Page Up ends the step under both the form
// and the inside keys, but only the inside keys turn it into a vertical result of -1.
TEST(FieldEditorKeys, AssignmentsAndTheirResults) {
  struct Case {
    const char* name;
    std::optional<FieldAction> keys;  // none: the field's default
    int scan_code;
    int code, vertical, horizontal;
  };
  constexpr auto form = FieldAction::form_keys, bar = FieldAction::bar_keys,
                 inside = FieldAction::inside_keys;
  const Case cases[] = {
      {"form", form, scan::up, 327, -1, 0},
      {"form", form, scan::down, 335, 1, 0},
      {"form", form, scan::page_up, 328, 0, 0},
      {"form", form, scan::page_down, 336, 0, 0},
      {"bar", bar, scan::up, 327, -1, 0},
      {"bar", bar, scan::down, 335, 1, 0},
      {"bar", bar, scan::left, 330, 0, -1},
      {"bar", bar, scan::right, 332, 0, 1},
      {"inside", inside, scan::shift_f11, 390, 0, -1},
      {"inside", inside, scan::shift_f12, 391, 0, 1},
      {"inside", inside, scan::page_up, 328, -1, 0},
      {"default", std::nullopt, scan::page_down, 336, 1, 0},  // the inside keys
  };
  for (const auto& c : cases) {
    Field f("ab", 2);
    // A call of its own before the step; it stores the assignment in p, where the step finds it.
    if (c.keys) f.keys_mode(*c.keys);
    f.script.ext(c.scan_code);
    f.step();
    EXPECT_EQ(f.p.key_code, c.code) << c.name << " " << c.scan_code;
    EXPECT_EQ(f.p.vertical_result, c.vertical) << c.name << " " << c.scan_code;
    EXPECT_EQ(f.p.horizontal_result, c.horizontal) << c.name << " " << c.scan_code;
  }
}

TEST(FieldEditorKeys, KeyActionsOnlySetKeys) {
  Field f("ab", 2);
  f.keys_mode(FieldAction::form_keys);
  // Assignments are held as scan codes: 75 is Left and 80 is Down, the key codes 330 and 335 less
  // 255.
  EXPECT_EQ(f.p.keys.left, 75);
  EXPECT_EQ(f.p.keys.up, 999);
  EXPECT_EQ(f.p.keys.back, 999);
  EXPECT_EQ(f.p.keys.next, 80);
  // Setting the keys neither opens the field nor waits for a key.
  EXPECT_FALSE(f.p.active);
  EXPECT_EQ(f.keys.seen.size(), 0u);
}

TEST(FieldEditorNumeric, TypedNumberReplacesTheOldAndEndRightAligns) {
  Field f("12", 2);
  f.format = "##";
  f.script.type("7").key("\t");
  f.step();
  EXPECT_EQ(f.text, "7 ");  // the old value was blanked, then 7 typed
  // Alignment waits for end(), so the digit stands at the left for as long as the user is typing.
  f.end();
  EXPECT_EQ(f.text, " 7");
  EXPECT_EQ(text_at(f.con, 5, 10, 2), " 7");
  EXPECT_EQ(attr_at(f.con, 5, 11), make_attr(15, 1));
}

TEST(FieldEditorNumeric, RefusedKeysBeep) {
  Field f("", 3);
  f.format = "###";
  // The 4 is taken and the a refused; after Left the minus overwrites the 4, and the x is refused.
  // A lone minus has no digits, so end() makes it 0.
  f.script.type("4a").ext(scan::left).type("-x").key("\t");
  f.step();
  EXPECT_EQ(f.text, "-  ");
  EXPECT_EQ(f.con.beep_count(), 2u);
  f.end();
  EXPECT_EQ(f.text, "  0");
}

TEST(FieldEditorNumeric, EndFormatsTheValue) {
  struct Case {
    std::string text, format, shown;
  };
  const Case cases[] = {
      {" 5", "##", " 5"}, {"5 ", "##", " 5"},    {"-3", "##", "-3"},
      {"  ", "##", " 0"}, {"2.5", "###", "  3"}, {"1 2", "###", " 12"},
      {"+4", "##", " 4"}, {".", "##", " 0"},     {"123456789", "#########", "123456789"},
  };
  for (const auto& c : cases) {
    Field f(c.text, static_cast<int>(c.format.size()));
    f.format = c.format;
    f.script.key("\t");
    // Tab alone keeps the old text, since only a typed number blanks it; end() then reads that
    // text and writes it through the picture. Blanks between digits are skipped, so "1 2" gives
    // 12, and 2.5 is rounded up to 3.
    f.step();
    f.end();
    EXPECT_EQ(f.text, c.shown) << c.text;
  }
}

TEST(FieldEditorNumeric, NumberWiderThanThePictureKeepsEveryDigit) {
  EXPECT_EQ(format_picture(123, "##"), "123");
  EXPECT_EQ(format_picture(-7, "###"), " -7");
  // Reading stops at the first character that cannot belong to the number, so the 9 after the x is
  // ignored.
  EXPECT_DOUBLE_EQ(numeric_value(" -1.25x9"), -1.25);
  EXPECT_DOUBLE_EQ(numeric_value("abc"), 0);
}

TEST(FieldEditorTick, ClockRunsWhileWaitingAndTheFieldIsKept) {
  Field f("ab", 4);
  int ticks = 0;
  // Disturbs the colour, the print position and the cursor on purpose; the editor has to put back
  // its own before the next wait.
  auto tick = [&] {
    ++ticks;
    f.con.set_colour(14, 4);
    f.con.print_at(1, 70, "00:59");
    f.con.show_cursor(false);
  };
  f.script.after(1.1).type("x").key("\t");
  FieldOptions options = f.options();
  options.tick = tick;
  edit_field(f.con, f.keys, FieldAction::edit, options, f.text, f.p);
  // Waits run out at 0.25, 0.5, 0.75 and 1.0 seconds, each followed by a tick; the fifth gets the
  // x at 1.1.
  EXPECT_EQ(ticks, 4);  // one second in quarter-second waits
  for (const auto& w : f.keys.seen) EXPECT_DOUBLE_EQ(w.seconds, 0.25);
  for (const auto& w : f.keys.seen) EXPECT_TRUE(w.cursor_visible);
  EXPECT_EQ(f.text, "xb  ");
  EXPECT_EQ(attr_at(f.con, 5, 10), make_attr(0, 3));
}

TEST(FieldEditorTick, WithoutTickTheEditorWaitsWithoutLimit) {
  Field f("ab", 4);
  f.script.after(30).key("\t");
  f.step();
  ASSERT_EQ(f.keys.seen.size(), 1u);
  // A negative time stands for no limit, so the thirty virtual seconds pass in a single wait.
  EXPECT_LT(f.keys.seen[0].seconds, 0);
}

}  // namespace
}  // namespace velmar::text
