// The frame of the question screen.
#include "quiz/legend.h"

#include <algorithm>

#include "platform/codepage/ascii.h"
#include "platform/codepage/cp437.h"
#include "text/printed_numbers.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::quiz {

namespace {

// 19 columns, one more than the longest name printed, so the slot covers an 18-character name
// centred from base 21 (columns 21-38) or 22 (columns 22-39).
constexpr int kNameSlotFirst = 21, kNameSlotLast = 39;

struct Colours {
  int fg, bg;
};

Colours header_colours(platform::ColourDisplay colour_display) {
  return is_colour(colour_display) ? Colours{0, 3} : Colours{0, 7};
}
Colours legend_colours(platform::ColourDisplay colour_display) {
  return is_colour(colour_display) ? Colours{15, 5} : Colours{7, 0};
}
Colours panel_colours(platform::ColourDisplay colour_display) {
  return is_colour(colour_display) ? Colours{0, 3} : Colours{7, 0};
}

void use(platform::Console& con, Colours c) { con.set_colour(c.fg, c.bg); }

// n / 2 rounded to a whole number, halves to the even neighbour.
int half_to_even(int n) {
  // Rounds down for negative n as well, where plain integer division would round towards zero: -3
  // gives -2. For odd n the exact half lies between down and down + 1, and the even one of the two
  // is returned: 5 gives 2, 7 gives 4, -1 gives 0.
  const int down = n >= 0 ? n / 2 : -((-n + 1) / 2);
  if (n % 2 == 0) return down;
  return down % 2 == 0 ? down : down + 1;
}

// Cuts the trimmed text to the 18 columns of its slot, so the length passed on is 0-18 and the
// column never falls left of base. Prints in the current colours; the caller sets them.
void print_centred(platform::Console& con, std::string_view text, int base) {
  const std::string shown = platform::trim_blanks(text).substr(0, 18);
  con.print_at(1, centred_column(static_cast<int>(shown.size()), base), shown);
}

// Blanks first_col to last_col, both included, in the colours set before the call.
void fill(platform::Console& con, int row, int first_col, int last_col) {
  con.print_at(row, first_col, std::string(static_cast<std::size_t>(last_col - first_col + 1), ' '));
}

void draw_score_panel(platform::Console& con, platform::ColourDisplay colour_display, int score) {
  use(con, panel_colours(colour_display));
  // The panel is cleared before its labels, and draw_score then puts the number on row 23 between
  // them.
  for (int row = 22; row <= 24; ++row) fill(con, row, 1, 10);
  con.print_at(22, 3, "Score");
  con.print_at(24, 2, "Correct");
  draw_score(con, colour_display, score);
}

void draw_right_panel(platform::Console& con, platform::ColourDisplay colour_display,
                      const FrameContent& frame) {
  // With neither in use, the blank area that draw_frame left stays as it is.
  if (!frame.countdown && !frame.calculator) return;
  use(con, panel_colours(colour_display));
  for (int row = 22; row <= 24; ++row) fill(con, row, 71, 80);
  // The countdown wins when both are set; draw_legend then shows the [F5] hint among its entries
  // instead. Row 23 is left blank here between the two labels.
  if (frame.countdown) {
    con.print_at(22, 74, "Time");
    con.print_at(24, 73, "seconds");
  } else {
    con.print_at(22, 71, "Press [F5]");
    con.print_at(23, 71, "   for");
    con.print_at(24, 71, "calculator");
  }
}

}  // namespace

LegendFlags section_legend_flags(const QuizRun& run, Section section) {
  // All flags start as false, so [F3] and [F4] stay off until a question turns them on.
  LegendFlags flags{};
  flags[kF1Name] = run.name_used();
  flags[kPageDown] = true;
  flags[kEsc] = true;
  // A graded section without review can only go forward, so jumping and paging back are switched
  // off together.
  const bool moves = section == Section::survey || run.review_on();
  flags[kF2Jump] = flags[kPageUp] = flags[kHome] = flags[kEnd] = moves;
  return flags;
}

bool score_panel_shown(const QuizRun& run, Section section) {
  return section == Section::survey || !run.review_on() || run.show_correct();
}

bool countdown_runs(const QuizRun& run, Section section) {
  // A limit of 0 means no countdown, and a survey has none whatever the limit.
  return section == Section::graded && run.question_time_limit() > 0;
}

// A 5-character name at base 22: 13 / 2 is 6.5, rounded to 6, so it starts at column 28. One of 18
// characters starts at the base itself.
int centred_column(int length, int base) { return half_to_even(18 - length) + base; }

int note_column(int length) { return half_to_even(80 - length); }

void draw_position_number(platform::Console& con, platform::ColourDisplay colour_display, int position) {
  use(con, header_colours(colour_display));
  // Column 9 is where the number stands in draw_frame's header, after "QUEST. " from column 2; the
  // two must move together.
  con.print_at(1, 9, text::number3(position));
}

void draw_header_name(platform::Console& con, platform::ColourDisplay colour_display, std::string_view name,
                      int base) {
  use(con, header_colours(colour_display));
  // The whole slot is blanked first, because a shorter name would leave the ends of the earlier
  // one standing.
  fill(con, 1, kNameSlotFirst, kNameSlotLast);
  print_centred(con, name, base);
}

void set_question_colours(platform::Console& con, platform::ColourDisplay colour_display) {
  // The first pair is for a colour display, white on blue, the second for monochrome.
  ui::set_colours(con, colour_display, 15, 1, 7, 0);
}

void clear_question_area(platform::Console& con, platform::ColourDisplay colour_display) {
  set_question_colours(con, colour_display);
  for (int row = 2; row <= 20; ++row) fill(con, row, 1, 80);
}

void clear_note_row(platform::Console& con, platform::ColourDisplay colour_display) {
  set_question_colours(con, colour_display);
  if (is_colour(colour_display)) {
    fill(con, 21, 1, 80);
    return;
  }
  std::string line;
  // The joints at columns 11 and 70 meet the vertical lines that draw_legend puts on rows 22-24 in
  // monochrome.
  for (int col = 1; col <= 80; ++col) line += (col == 11 || col == 70) ? "╦"_cp : "═"_cp;
  con.print_at(21, 1, line);
}

// Overwrites only the number, so the score can be refreshed without redrawing the panel; the
// labels must already be there.
void draw_score(platform::Console& con, platform::ColourDisplay colour_display, int score) {
  use(con, panel_colours(colour_display));
  con.print_at(23, 4, text::number3(score));
}

void draw_legend(platform::Console& con, platform::ColourDisplay colour_display, const FrameContent& frame) {
  use(con, legend_colours(colour_display));
  // Also wipes a quit prompt, which covers exactly these columns, so calling this again brings the
  // legend back.
  for (int row = 22; row <= 24; ++row) fill(con, row, 11, 69);
  if (!is_colour(colour_display)) {
    for (int row = 22; row <= 24; ++row) {
      con.print_at(row, 11, "║"_cp);
      con.print_at(row, 70, "║"_cp);
    }
  }
  struct Entry {
    LegendEntry flag;
    int row, col;
    std::string_view text;
  };
  // [ESC] ends the survey but grades the graded section, so its label depends on the section.
  const std::string_view esc =
      frame.section == Section::survey ? " [ESC] = Begin quiz" : " [ESC] = Quit & Grade";
  const Entry entries[] = {
      {kF1Name, 22, 12, "[F1] = Type name"},
      {kF2Jump, 23, 12, "[F2] = Jump to"},
      {kF3Graphic, 24, 12, "[F3] = Graphic"},
      {kF4Document, 22, 30, "[F4] = View text"},
      {kPageUp, 23, 30, "[PG UP] = Before"},
      {kPageDown, 24, 30, "[PG DN] = Next"},
      {kHome, 22, 48, "[HOME] = First"},
      {kEnd, 23, 48, " [END] = Last"},
      {kEsc, 24, 48, esc},
  };
  for (const Entry& e : entries) {
    con.print_at(e.row, e.col, frame.flags[e.flag] ? std::string(e.text) : std::string(17, ' '));
  }
  // The countdown holds the right panel, so the calculator hint moves here. It has to follow the
  // loop: the [HOME] slot covers columns 48-64, and its blanks would wipe most of the hint.
  if (frame.countdown && frame.calculator) con.print_at(22, 50, "[F5] = Calculator");
}

void draw_frame(platform::Console& con, platform::ColourDisplay colour_display, const FrameContent& frame) {
  con.reset_print_region();
  use(con, header_colours(colour_display));
  fill(con, 1, 1, 80);
  con.print_at(1, 2, "QUEST. " + text::number3(frame.position) + " OF " + text::number3(frame.count));
  // The three slots are 18 columns wide and start at 22, 42 and 63, so a full quiz title ends
  // exactly at column 80.
  print_centred(con, frame.student_name, 22);
  print_centred(con, frame.course_title, 42);
  print_centred(con, frame.quiz_title, 63);

  clear_question_area(con, colour_display);
  clear_note_row(con, colour_display);

  use(con, legend_colours(colour_display));
  // Clears the full width, including the side areas that stay empty when their panels are not
  // shown. It must come before the legend and panels, which draw on top of it.
  for (int row = 22; row <= 24; ++row) fill(con, row, 1, 80);
  draw_legend(con, colour_display, frame);
  if (frame.score_shown) draw_score_panel(con, colour_display, frame.score);
  draw_right_panel(con, colour_display, frame);
}

void draw_quit_prompt(platform::Console& con, platform::ColourDisplay colour_display,
                      std::string_view prompt) {
  use(con, legend_colours(colour_display));
  for (int row = 22; row <= 24; ++row) fill(con, row, 11, 69);
  // The box spans columns 11-69, so the score and right panels stay visible beside it.
  ui::draw_double_box(con, {.row = 22, .col = 11, .width = 59, .height = 3});
  con.print_at(23, 15, prompt);
  con.beep();
}

}  // namespace velmar::quiz
