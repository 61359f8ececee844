// Everything one quiz attempt holds between the loading and the after-quiz
// menu: the quiz as the attempt found it and its tables, the options as the
// student left them, the attempt tables, the answer orders, the student
// name, the clocks and the hooks of the in-quiz viewers. take_quiz owns one QuizRun per
// attempt and hands it by reference to the set-up screens, the section
// runner, the results and the review.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/attempt.h"
#include "quiz/quiz_clock.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_header.h"
#include "text/format_question.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

struct QuizRun;

// The viewers of documents, graphics and the calculator. Each is optional:
// while one is unset its key beeps (and no document is shown automatically).
// After any of them returns the section runner redraws the frame and the
// question.
struct QuizRunHooks {
  // Shows the document of a question (automatic: before the question is
  // shown; otherwise on [F4]). question_text: the raw text of the record.
  // Returns whether [F4] may show the document again for this question.
  std::function<bool(Program&, QuizRun&, std::string_view question_text, bool automatic)> show_document;
  // Shows a graphic; name as linked ("MAP.BMP"). page_links: the numbers
  // (1-12) of the graphic links on the document page it was opened from;
  // empty on [F3] from a question. Returns the key that ended the display,
  // which a document page takes as its own next key; "" when nothing was
  // shown (no graphics mode, or a name the quiz does not hold: a beep).
  std::function<std::string(Program&, QuizRun&, std::string_view name, const std::vector<int>& page_links)>
      show_graphic;
  // The calculator on [F5]; size in/out as run_calculator takes it.
  std::function<void(Program&, QuizRun&, int& size)> run_calculator;
};

struct QuizRun {
  // The quiz as the attempt found it (a copy in memory when loaded from a
  // file: quiz_files/quiz_snapshot.h), read for the whole attempt.
  std::optional<QuizFile> quiz;
  // The quiz file's DOS path, where access numbers are looked up and locked
  // out; "" for a run over a quiz in memory.
  std::string quiz_path;
  QuizTables tables;  // S, access count, documents, graphics
  // The twelve options as they stand after the options screen (changes last
  // for the attempt only); option k at [k - 1].
  std::array<QuizOption, 12> options{};
  Attempt attempt;
  text::AnswerOrderTable answer_order;  // row q - 1 for question q; N rows
  std::string student_name;             // upper case, at most 18 characters
  std::string access_number;            // as typed; "" when none was asked
  PageLayout page_layout;               // from the header, changed in the page layout dialog
  int fill_in_limit = 20;
  bool graphics_available = false;  // the graphics probe found a mode

  // The quiz clock runs from the time-limit screen to the end of the graded
  // section (quiz_timed); the per-question countdown only in the graded
  // section with a per-question limit and review off.
  bool quiz_timed = false;
  QuizClock quiz_clock;
  QuestionClock question_clock;

  QuizRunHooks hooks;

  // Option k (1-based) reads "YES".
  bool option_yes(int k) const { return options.at(static_cast<std::size_t>(k - 1)).value == "YES"; }
  // The number of option k (10-12); 0 for a value that is not a number.
  int option_number(int k) const;
  // Review on (option 6), correct answers shown (option 7).
  bool review_on() const { return option_yes(6); }
  bool show_correct() const { return option_yes(7); }
  // The student's name is asked and recorded (option 1 or 2).
  bool name_used() const { return option_yes(1) || option_yes(2); }
  bool calculator_offered() const { return quiz && !quiz->header().settings.calculator_off; }
  bool has_documents() const { return !tables.documents.entries.empty(); }
  bool has_graphics() const { return tables.graphics.has_graphics && !tables.graphics.names.empty(); }
  // Per-question seconds when that countdown applies (option 10 above 0 and
  // review off), else 0.
  int question_time_limit() const { return review_on() ? 0 : option_number(10); }
};

// A run over an open quiz: options from its header, tables from the file,
// an attempt of N questions with S survey questions, an empty answer order
// table of N rows. The caller still sets the graded order.
Result<QuizRun> make_quiz_run(QuizFile quiz);

}  // namespace velmar::quiz
