// A quiz run on the headless console for the question-screen tests: a small
// quiz written in memory, the run over it with options the test sets, and a
// keyboard that notes the screen every time the program waits.
#pragma once

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/headless.h"
#include "platform/printing/printer.h"
#include "quiz/quiz_run.h"
#include "quiz/section_runner.h"
#include "quiz_files/question_records.h"
#include "quiz_files/quiz_file_fixture.h"
#include "quiz_files/quiz_file_writer.h"
#include "state/program.h"

namespace velmar::quiz::testing {

class NoPrinter : public platform::Printer {
 public:
  int status() override { return 223; }
  platform::Status start(std::string_view /*title*/, const platform::PageFormat& /*format*/) override {
    return platform::ok_status();
  }
  platform::Status write(std::string_view /*bytes*/) override { return platform::ok_status(); }
  platform::Status end_page() override { return platform::ok_status(); }
  platform::Status finish() override { return platform::ok_status(); }
  void abandon() override {}
  bool printing() const override { return false; }
  std::string describe() const override { return "no printer"; }
};

inline std::string page_text(const platform::Page& page, int row, int col, int length) {
  return platform::text_at(page, row, col, length);
}

// The column of a stored page's row where the ASCII `text` starts (0 = nowhere).
inline int page_col(const platform::Page& page, int row, std::string_view text) {
  for (int col = 1; col + static_cast<int>(text.size()) - 1 <= platform::kCols; ++col) {
    if (page_text(page, row, col, static_cast<int>(text.size())) == text) return col;
  }
  return 0;
}

// A number as the header shows it ("###").
inline std::string num3(int n) {
  std::string text = std::to_string(n);
  return std::string(3 - std::min<std::size_t>(3, text.size()), ' ') + text;
}

// A question record as the management program writes it.
using fixture::question;

struct SectionWorld {
  platform::Console con;
  platform::VirtualClock clock;
  platform::ScriptedKeyboard keyscript{clock};
  platform::WatchingKeyboard keys{con, keyscript};
  platform::FileSystem files{{}, 'C'};
  NoPrinter printer;
  Program program{Io{con, keys, clock, files, printer}, std::string()};
  QuizRun run;

  // questions: the whole quiz, the first `survey` of them the survey section.
  // The graded section presents the others in order.
  explicit SectionWorld(std::vector<QuestionRecord> questions, int survey = 0,
                        double time_of_day = 9 * 3600.0)
      : clock(time_of_day) {
    program.shell.colour_display = ColourDisplay::colour;
    QuizModel model = fixture::quiz(0);
    model.questions = std::move(questions);
    model.header.survey_count = static_cast<std::uint8_t>(survey);
    model.header.title = "BIOLOGY FINAL";
    model.header.course_title = "BIOLOGY 101";
    auto made = make_quiz_run(fixture::open_model(model));
    if (!made) throw std::runtime_error(made.error().message);
    run = std::move(*made);
    const int n = static_cast<int>(run.attempt.question_count);
    QuestionOrder order(static_cast<std::size_t>(n - survey));
    std::iota(order.begin(), order.end(), survey + 1);
    set_graded_order(run.attempt, order);
    run.student_name = "SMITH, JO";
    // Review, correct answers and the name keys off unless a test sets them.
    for (int k : {1, 2, 3, 4, 5, 6, 7}) option(k, false);
  }

  void option(int k, bool yes) { run.options[static_cast<std::size_t>(k - 1)].value = yes ? "YES" : " NO"; }
  void option_number(int k, int value) {
    std::string text = std::to_string(value);
    run.options[static_cast<std::size_t>(k - 1)].value = std::string(3 - text.size(), ' ') + text;
  }

  platform::ScriptedKeyboard& script() { return keyscript; }

  // Runs the section to its end; a script that runs dry ends it too.
  SectionResult section(Section which) {
    try {
      return run_section(program, run, which);
    } catch (const platform::ScriptExhausted&) {
      ADD_FAILURE() << "the key script ran out";
      return {};
    }
  }

  const PositionAnswer& answer(Section which, int position) const {
    return answer_at(run.attempt, which, position);
  }

  std::string text(int row, int col, int length) const { return platform::text_at(con, row, col, length); }
  std::uint8_t attr(int row, int col) const { return platform::attr_at(con, row, col); }
  // The column of row `row` where the ASCII `text` starts (0 = nowhere).
  int col_of(int row, std::string_view text) const { return page_col(con.visible(), row, text); }
  // The row of the screen where `text` appears (0 = nowhere).
  int row_of(std::string_view text) const {
    for (int row = 1; row <= platform::kRows; ++row) {
      if (platform::row_text(con, row).find(text) != std::string::npos) return row;
    }
    return 0;
  }
};

inline std::string esc() { return "\x1b"; }

}  // namespace velmar::quiz::testing
