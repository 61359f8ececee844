// The main loop's transitions, driven through a stand-in for the quiz run.
#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include "state/error_recovery.h"
#include "state/shell_world.h"

namespace velmar::shell {
namespace {

using test::ShellWorld;

using quiz::QuizEnd;

// What the quiz run saw when it was called, and what it then did.
struct QuizCall {
  std::string course;
  std::string quiz;
  EntryMode entry_mode;
  std::int16_t fill_in_limit;
  ShellState shell;
  ErrorState errors;
  ModuleState modules;
};

struct QuizStandIn {
  // Each call applies the next step to the program and returns how it ended
  // (or leaves the quiz list when the steps are used up) after recording
  // what it was given.
  std::vector<std::function<QuizEnd(Program&)>> steps;
  std::vector<QuizCall> calls;

  TakeQuizFn fn() {
    return [this](Program& p) {
      const ShellState& s = p.shell;
      calls.push_back(
          {s.course_name, s.quiz_name, s.entry_mode, s.fill_in_limit, p.shell, p.errors, p.modules});
      if (calls.size() > steps.size()) {
        p.shell.quiz_name.clear();
        return QuizEnd::left_quiz_list;
      }
      return steps[calls.size() - 1](p);
    };
  }
};

auto takes(const std::string& quiz, QuizEnd end = QuizEnd::attempt_ended) {
  return [quiz, end](Program& p) {
    p.shell.quiz_name = quiz;
    return end;
  };
}

// Drive C: with one course, so the course selection needs no chooser:
// title (any key), welcome ([ENTER]), then the course is taken.
struct OneCourse : ShellWorld {
  explicit OneCourse(std::string command_line = {}) : ShellWorld(false, std::move(command_line)) {
    write("TESTER/BIO/Q1.QIZ", "x");
    write("PRINTER.DAT", " 210 \r\n");
  }
  void start() { script.key(" ").key("\r"); }
  ProgramEnd run(QuizStandIn& quiz) { return run_program(program, quiz.fn()); }
};

TEST(MainLoop, QuizzesFollowTheMenuAndTakeAgain) {
  OneCourse world;
  world.start();
  QuizStandIn quiz;
  quiz.steps = {takes("Q1"), takes("Q1", QuizEnd::take_again), takes("Q1"), takes("Q2")};
  // After quiz 1: "1" (same quiz, another student). Quiz 2 asks for a
  // repeat: no menu. After quiz 3: "2" (another quiz). After quiz 4: "4".
  world.script.key("1").key("2").key("4");
  const ProgramEnd end = world.run(quiz);
  EXPECT_EQ(end.status, 0);
  ASSERT_EQ(quiz.calls.size(), 4u);
  const std::pair<const char*, EntryMode> seen[] = {{"", EntryMode::normal},
                                                    {"Q1", EntryMode::normal},
                                                    {"Q1", EntryMode::same_student_again},
                                                    {"", EntryMode::normal}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(quiz.calls[i].course, "BIO") << i;
    EXPECT_EQ(quiz.calls[i].quiz, seen[i].first) << i;
    EXPECT_EQ(quiz.calls[i].entry_mode, seen[i].second) << i;
    EXPECT_EQ(quiz.calls[i].fill_in_limit, 20) << i;
  }
  EXPECT_EQ(world.screens_with("Choose......").size(), 3u);
  EXPECT_EQ(world.screens_with("Goodbye.").size(), 1u);
  EXPECT_DOUBLE_EQ(world.keys.paused, 2.0);
}

TEST(MainLoop, ResetKeepsEightValuesAndZeroesTheRest) {
  OneCourse world;
  world.start();
  QuizStandIn quiz;
  quiz.steps = {[](Program& p) {
    p.shell.quiz_name = "  Q1  ";
    p.shell.course_name = " BIO ";
    p.shell.data_dir = "\\TESTER ";
    p.shell.win95_mode = true;
    p.shell.colour_display = ColourDisplay::monochrome;
    p.shell.printer_ready_code = 99;
    p.shell.menu_choice = NextQuiz::another_course;
    p.shell.pages_unavailable = true;
    p.modules.quick_trap_off = true;
    p.modules.printer_precheck = true;
    p.errors.main_error_mark = "ERROR";
    p.errors.start_error_flag = 2;
    p.errors.list_error_flag = true;
    install_handler(p, Handler::mark_main_error);
    return QuizEnd::attempt_ended;
  }};
  world.script.key("1").key("\x1b");  // the menu, then the welcome screen after the stand-in backs out
  world.run(quiz);
  ASSERT_EQ(quiz.calls.size(), 2u);
  const QuizCall& after = quiz.calls[1];
  EXPECT_EQ(after.quiz, "Q1");
  EXPECT_EQ(after.course, "BIO");
  EXPECT_EQ(after.shell.data_dir, "\\TESTER");
  EXPECT_EQ(after.shell.data_drive, "C:");
  EXPECT_TRUE(after.shell.win95_mode);
  EXPECT_EQ(after.shell.colour_display, ColourDisplay::monochrome);
  EXPECT_EQ(after.shell.printer_ready_code, 99);
  EXPECT_FALSE(after.shell.pages_unavailable);
  EXPECT_EQ(after.shell.menu_choice, NextQuiz::another_student);  // the menu's answer after the reset
  EXPECT_FALSE(after.modules.quick_trap_off);
  EXPECT_FALSE(after.modules.printer_precheck);
  EXPECT_EQ(after.errors.main_error_mark, "");
  EXPECT_EQ(after.errors.start_error_flag, 0);
  EXPECT_FALSE(after.errors.list_error_flag);
  EXPECT_EQ(after.errors.installed, Handler::none);
  // The menu after the reset is drawn in the kept (monochrome) colours.
  const auto menus = world.screens_with("Choose......");
  ASSERT_FALSE(menus.empty());
  EXPECT_EQ(test::page_attr(*menus[0], 12, 16), platform::make_attr(7, 0));
}

TEST(MainLoop, LeftOrUnusableQuizListGoesBackToTheWelcomeScreenWithoutTitle) {
  for (const QuizEnd returned : {QuizEnd::left_quiz_list, QuizEnd::no_usable_quiz}) {
    OneCourse world("F:BIO");
    world.start();
    QuizStandIn quiz;
    quiz.steps = {[returned](Program& p) {
      p.shell.quiz_name.clear();
      p.shell.printer_ready_code = 0;  // a title screen would read PRINTER.DAT again
      return returned;
    }};
    // Only the welcome screen comes back: [ENTER], then [ESC] on the next one.
    world.script.key("\r").key("\x1b");
    const ProgramEnd end = world.run(quiz);
    EXPECT_EQ(end.status, 0) << static_cast<int>(returned);
    ASSERT_EQ(quiz.calls.size(), 2u) << static_cast<int>(returned);
    EXPECT_EQ(quiz.calls[1].course, "BIO");  // the command line is honoured again
    EXPECT_EQ(quiz.calls[1].quiz, "");
    EXPECT_EQ(quiz.calls[1].shell.printer_ready_code, 0);
    EXPECT_EQ(world.screens_with("If not there, insert system disk").size(), 1u);
  }
}

TEST(MainLoop, BackingOutOfTheCourseChooserShowsTheWelcomeScreenAgain) {
  ShellWorld world;
  world.write("TESTER/BIO/Q1.QIZ", "x");
  world.write("TESTER/HIST/Q1.QIZ", "x");
  // Title, welcome [ENTER], chooser [ESC], welcome again [ESC]: goodbye.
  world.script.key(" ").key("\r").key("\x1b").key("\x1b");
  QuizStandIn quiz;
  const ProgramEnd end = run_program(world.program, quiz.fn());
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(quiz.calls.empty());
  EXPECT_EQ(world.screens_with("If not there, insert system disk").size(), 1u);
  EXPECT_EQ(world.screens_with("Welcome to 'Velmar Quiz'").size(), 2u);
  EXPECT_EQ(world.screens_with("Goodbye.").size(), 1u);
}

TEST(MainLoop, RestartBeginsAgainAtProgramEntry) {
  OneCourse world;
  world.start();
  QuizStandIn quiz;
  quiz.steps = {[](Program& p) {
    p.shell.quiz_name = "Q1";
    p.shell.printer_ready_code = 0;
    p.shell.win95_mode = true;
    p.io.files.change_directory("C:\\TESTER\\BIO");
    return QuizEnd::attempt_ended;
  }};
  // Menu "3": restart. Title and welcome again, then the quiz list backs out
  // (the stand-in has no more steps) and [ESC] on the welcome screen ends.
  world.script.key("3");
  world.start();
  world.script.key("\x1b");
  const ProgramEnd end = world.run(quiz);
  EXPECT_EQ(end.status, 0);
  ASSERT_EQ(quiz.calls.size(), 2u);
  const QuizCall& again = quiz.calls[1];
  EXPECT_EQ(again.quiz, "");
  EXPECT_EQ(again.shell.printer_ready_code, 210);  // PRINTER.DAT read again
  EXPECT_FALSE(again.shell.win95_mode);
  EXPECT_EQ(again.shell.data_dir, "\\TESTER");
  EXPECT_EQ(world.screens_with("If not there, insert system disk").size(), 2u);
}

TEST(MainLoop, EscapeOnTheWelcomeScreenSaysGoodbye) {
  ShellWorld world;
  world.script.key(" ").key("\x1b");
  QuizStandIn quiz;
  const ProgramEnd end = run_program(world.program, quiz.fn());
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(end.message.empty());
  EXPECT_TRUE(quiz.calls.empty());
  EXPECT_EQ(world.screens_with("Goodbye.").size(), 1u);
}

}  // namespace
}  // namespace velmar::shell
