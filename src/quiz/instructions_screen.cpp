/*
 * Chooses the text that introduces a section and paints it, or a plain stand-by box when there is
 * nothing to show. The text comes from the quiz header or is built in, passes through the question
 * formatter with its brackets masked, and is printed line by line into a framed window. A second,
 * smaller window below tells the user to press a key or to wait. Nothing here reads the keyboard,
 * so the caller has to do any waiting.
 */
#include "quiz/instructions_screen.h"

#include <algorithm>

#include "quiz/page_layout_box.h"
#include "state/program.h"
#include "text/format_question.h"
#include "ui/printer_setup.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::quiz {

namespace {

// The window takes rows 8-15 with its frame, which leaves rows 9-14 inside: six lines.
constexpr int kShownLines = 6;

// An empty string counts as blank too, since the search then finds nothing. Only spaces are
// skipped, so any other byte makes the text non-blank.
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Control bytes no instructions text holds stand in for the brackets.
constexpr char kOpenStandIn = '\x01';
constexpr char kCloseStandIn = '\x02';

// Works on its own copy and swaps byte for byte, so the text keeps its length and the formatter
// breaks lines as it would with the real brackets.
std::string protect_brackets(std::string text) {
  for (char& c : text) {
    if (c == '[') c = kOpenStandIn;
    if (c == ']') c = kCloseStandIn;
  }
  return text;
}

// The inverse of protect_brackets, applied to each line after formatting and just before printing.
std::string restore_brackets(std::string text) {
  for (char& c : text) {
    if (c == kOpenStandIn) c = '[';
    if (c == kCloseStandIn) c = ']';
  }
  return text;
}

void draw_instructions(Program& program, ColourDisplay colour_display, QuizRun& run,
                       const std::string& text) {
  auto& con = program.con();
  ui::clear_screen_in(con, colour_display, 8, 7);
  if (page_layout_box_shown(run)) ui::draw_page_layout_box(con, colour_display, run.page_layout);
  // The title above the window is drawn in colour only; a monochrome screen goes without it.
  if (is_colour(colour_display)) {
    con.set_colour(15, 4);
    con.print_at(7, 2, " INSTRUCTIONS  ");
  }
  ui::draw_framed_window(con, colour_display, {.row = 8, .col = 2, .width = 76, .height = 8}, 1);

  // Instructions use the question markup for their line breaks; nothing in
  // them is shuffled or kept, so the formatter gets a scratch order table.
  // The formatter drops "[...]" as links, but in instructions brackets name
  // keys ("press [ESC]"), so they are passed through as stand-in bytes.
  text::FormattedQuestion formatted;
  text::AnswerOrderTable scratch;
  bool reuse_order = false;
  const text::QuestionToFormat question{.question_text = protect_brackets(text),
                                        .answer_code = "  ",
                                        .shuffle_limit = ' ',
                                        .randomize = false,
                                        .question_number = 0,
                                        .fill_in_limit = run.fill_in_limit};
  text::format_question(question, reuse_order, scratch, formatted, program.random, program.io.clock);
  // The formatter only counts the beeps in the text; they are sounded here.
  for (int i = 0; i < formatted.beeps; ++i) con.beep();
  // Lines beyond the sixth are dropped without notice, as they would run over the window's lower
  // frame.
  const int lines = std::min(formatted.question_line_count, kShownLines);
  for (int i = 1; i <= lines; ++i) {
    const std::string line = restore_brackets(formatted.question_lines[static_cast<std::size_t>(i)]);
    if (i == 1) {
      con.print_at(9, 9, line);
    } else {
      con.print_at(8 + i, 4, line);
    }
  }
}

void show_standing_by(platform::Console& con, ColourDisplay colour_display) {
  ui::clear_plain_screen(con, colour_display);
  ui::draw_framed_window(con, colour_display, {.row = 11, .col = 25, .width = 30, .height = 4}, 4);
  con.print_at(12, 31, "Formating quiz.");
  con.print_at(13, 31, "Please stand by.");
}

}  // namespace

std::string section_instructions(const QuizRun& run, Section section) {
  const QuizHeader& header = run.quiz->header();
  // Cuts the trailing blanks of a header field: "AB  " gives "AB". For an all-blank field the
  // search returns npos, and npos + 1 wraps to 0, which gives "".
  auto stored = [](const std::string& field) { return field.substr(0, field.find_last_not_of(' ') + 1); };
  if (section == Section::graded) return stored(header.graded_instructions);
  if (header.large) return stored(header.survey_instructions);
  const int survey = run.attempt.survey_count;
  // With 20 questions of which 5 are survey, graded ones follow and the text says so; with 5 of 5
  // the survey-only text below is used.
  if (run.attempt.question_count > survey) {
    return "The following " + std::to_string(survey) +
           " questions are for informational purposes only. They are not part of the graded "
           "quiz.@When you have finished with these questions press [ESC] to begin the graded quiz.";
  }
  return "Please answer the following questions. When you have answered all the questions press "
         "[ESC] to end the survey.";
}

bool show_section_instructions(Program& program, ColourDisplay colour_display, QuizRun& run,
                               Section section) {
  auto& con = program.con();
  con.show_cursor(false);
  const std::string text = section_instructions(run, section);
  // The built-in survey texts are never blank, so for them option 5 alone decides.
  if (!run.option_yes(5) || blank(text)) {
    show_standing_by(con, colour_display);
    return false;
  }
  draw_instructions(program, colour_display, run, text);
  if (section == Section::survey) {
    show_press_any_key(con, colour_display);
  } else {
    // The same rectangle and text width as in show_press_any_key, so that window can later replace
    // this one without leaving remains.
    ui::draw_framed_window(con, colour_display, {.row = 20, .col = 23, .width = 34, .height = 3}, 4);
    con.print_at(21, 25, " Formatting quiz, please wait.");
  }
  return true;
}

void show_press_any_key(platform::Console& con, ColourDisplay colour_display) {
  ui::draw_framed_window(con, colour_display, {.row = 20, .col = 23, .width = 34, .height = 3}, 5);
  con.print_at(21, 25, "    Press any key to begin.   ");
  con.show_cursor(false);
  con.beep();
}

}  // namespace velmar::quiz
