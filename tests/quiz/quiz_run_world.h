// A world for the quiz run tests: the program's test world (a temporary
// drive C:, the headless console, a key script, the screens seen at each
// wait) with a course BIO in C:\TESTER, quizzes written into it, and
// take_quiz called the way the main loop calls it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "quiz/loading.h"
#include "quiz/quiz_run.h"
#include "quiz/take_quiz.h"
#include "quiz_files/question_records.h"
#include "quiz_files/quiz_file_fixture.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/record_source.h"
#include "quiz_files/score_file.h"
#include "state/shell_world.h"

namespace velmar::quiz::testing {

using fixture::question;

// A choice question with three answers; `key` is the correct one.
inline QuestionRecord choice(int n, char key = 'A') {
  const std::string t = std::to_string(n);
  return question(key, "Question " + t + "? A) first " + t + " B) second " + t + " C) third " + t);
}

// Sets option k (1..12): yes/no for 1-9; `fixed` is the instructor's mark.
inline void set_option(QuizModel& m, int k, bool yes, bool fixed = true) {
  auto& s = m.header.settings;
  if (k <= 9) s.yes[static_cast<std::size_t>(k - 1)] = yes;
  s.fixed[static_cast<std::size_t>(k - 1)] = fixed;
}

// A quiz whose options are all fixed: the score is recorded (option 1), no
// instructions, review and correct answers off (answers are committed when
// the student moves on), questions in their order.
inline QuizModel quiz_of(std::vector<QuestionRecord> questions, int survey = 0) {
  QuizModel m;
  m.header.title = "CELLS";
  m.header.course_title = "BIOLOGY 101";
  m.header.graded_instructions = "Answer every question.";
  m.header.password_field = std::string(16, ' ');
  m.header.survey_count = static_cast<std::uint8_t>(survey);
  m.header.settings.fixed.fill(true);
  m.header.settings.yes[0] = true;
  m.questions = std::move(questions);
  return m;
}

inline QuizModel choice_quiz(int n) {
  std::vector<QuestionRecord> qs;
  for (int k = 1; k <= n; ++k) qs.push_back(choice(k));
  return quiz_of(std::move(qs));
}

// The quiz run of the course BIO in C:\\TESTER: the quiz (blank for the
// quiz list) and the way in, as the main loop sets them.
inline void place_quiz(Program& program, std::string quiz, EntryMode mode = EntryMode::normal) {
  ShellState& s = program.shell;
  s.data_drive = "C:";
  s.data_dir = "\\TESTER";
  s.course_name = "BIO";
  s.quiz_name = std::move(quiz);
  s.entry_mode = mode;
  s.fill_in_limit = 20;
}

struct QuizWorld : test::ShellWorld {
  QuizWorld() {
    make_dirs("TESTER/BIO");
    EXPECT_TRUE(files.change_directory("C:\\TESTER").ok());
    program.shell.colour_display = ColourDisplay::colour;
  }

  std::filesystem::path course_path() const { return folder.path() / "TESTER" / "BIO"; }

  void write_quiz(const QuizModel& m, const std::string& name = "CELLS") {
    auto bytes = write_quiz_file(m);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    write("TESTER/BIO/" + name + ".QIZ", *bytes);
  }
  std::string read_course_file(const std::string& name) const {
    std::ifstream in(course_path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // take_quiz as the main loop calls it; a script that runs out ends it.
  // Returns whether take_quiz returned by itself (end is then how it
  // ended); quiz_name is the shell's quiz name afterwards.
  bool take(std::string quiz = "CELLS", EntryMode mode = EntryMode::normal) {
    place_quiz(program, std::move(quiz), mode);
    bool returned = true;
    try {
      end = take_quiz(program);
    } catch (const platform::ScriptExhausted&) {
      returned = false;
    }
    quiz_name = program.shell.quiz_name;
    return returned;
  }

  // The quiz written as C:\TESTER\BIO\<name>.QIZ and loaded for an attempt,
  // as take_quiz loads it, for the screens that take a QuizRun.
  QuizRun load_run(const QuizModel& m, const std::string& name = "CELLS") {
    write_quiz(m, name);
    auto run = load_quiz_run(program, "C:", "BIO", name, 20);
    if (!run) throw std::runtime_error(run.error().message);
    return std::move(*run);
  }

  // The access-number entries of the quiz file as it is on the disk.
  std::vector<std::int32_t> access_entries(const std::string& name = "CELLS") const {
    auto file = QuizFile::open(std::make_unique<MemoryRecordSource>(read_course_file(name + ".QIZ")));
    EXPECT_TRUE(file.ok()) << (file.ok() ? "" : file.error().message);
    if (!file) return {};
    auto numbers = file->read_access_numbers();
    EXPECT_TRUE(numbers.ok());
    return numbers.ok() ? numbers->entries : std::vector<std::int32_t>{};
  }

  // The score file's records (fields cut by its width table).
  ScoreFile scores() const {
    MemoryRecordSource source(read_course_file("CELLS.SCR"));
    auto file = read_score_file(source);
    EXPECT_TRUE(file.ok()) << (file.ok() ? "" : file.error().message);
    return file.ok() ? *file : ScoreFile{};
  }

  bool seen(std::string_view text) const { return !screens_with(text).empty(); }

  // Answers positions 1..n of a section in commit mode with the given
  // digits and quits with [ESC] "Y".
  void answer_all(const std::string& digits) {
    for (std::size_t i = 0; i < digits.size(); ++i) {
      script.type(std::string(1, digits[i]));
      if (i + 1 < digits.size()) script.ext(platform::scan::page_down);
    }
    script.key("\x1b").type("Y");
  }

  std::string quiz_name;
  QuizEnd end = QuizEnd::attempt_ended;
};

// A run over a quiz in memory, for the screens that take a QuizRun.
inline QuizRun run_of(const QuizModel& m) {
  auto run = make_quiz_run(fixture::open_model(m));
  if (!run) throw std::runtime_error(run.error().message);
  return std::move(*run);
}

}  // namespace velmar::quiz::testing
