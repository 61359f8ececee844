/*
 * Runs failing steps under different installed handlers and checks how the program goes on. The
 * tests hand guarded() a step and look at what comes back: true or false when the program
 * continues, or a thrown EndProgram or RestartProgram. The installed handler and the marks live in
 * program.errors, so a handler has to be installed before the step runs.
 */
#include "state/error_recovery.h"

#include <gtest/gtest.h>

#include "state/shell_world.h"

namespace velmar {
namespace {

using platform::Error;
using platform::ErrorCode;
using test::ShellWorld;

platform::Status failing() { return Error{ErrorCode::not_found, "C:\\X: file not found"}; }

TEST(ErrorRecovery, RecordingHandlersSetTheirMarkAndContinue) {
  struct Case {
    Handler handler;
    std::function<bool(const ErrorState&)> marked;
  };
  const Case cases[] = {
      {Handler::mark_main_error, [](const ErrorState& e) { return e.main_error_mark == "ERROR"; }},
      {Handler::flag_main_error, [](const ErrorState& e) { return e.main_error_flag; }},
      {Handler::flag_start_error, [](const ErrorState& e) { return e.start_error_flag == 1; }},
      {Handler::flag_soft_error, [](const ErrorState& e) { return e.soft_error_flag; }},
      {Handler::flag_list_error, [](const ErrorState& e) { return e.list_error_flag; }},
      {Handler::flag_text_error, [](const ErrorState& e) { return e.text_error_flag; }},
  };
  // A new world for each case, so a mark left by one handler cannot satisfy the check of the next.
  for (const auto& c : cases) {
    ShellWorld world;
    auto& program = world.program;
    install_handler(program, c.handler);
    int runs = 0;
    EXPECT_FALSE(guarded(program, [&] {
      ++runs;
      return failing();
    }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(c.marked(program.errors)) << static_cast<int>(c.handler);
    EXPECT_EQ(program.errors.installed, c.handler);  // stays installed until replaced
    EXPECT_TRUE(world.keys.seen.empty());            // recording handlers show nothing
  }
}

TEST(ErrorRecovery, WithoutAHandlerAFailureEndsTheProgramNamingIt) {
  ShellWorld world;
  install_handler(world.program, Handler::mark_main_error);
  // Installing first makes the removal count: with the mark handler still in place guarded() would
  // return false and FAIL() would be reached.
  remove_handlers(world.program);
  try {
    guarded(world.program, failing);
    FAIL() << "no end";
  } catch (const EndProgram& end) {
    EXPECT_NE(end.status, 0);
    EXPECT_NE(end.message.find("C:\\X: file not found"), std::string::npos) << end.message;
  }
  EXPECT_TRUE(guarded(world.program, [] { return platform::ok_status(); }));
}

TEST(ErrorRecovery, PrintingFailureGoesToThePrintingCode) {
  ShellWorld world;
  auto& program = world.program;
  install_handler(program, Handler::printer_error_dialog);
  // Not set up by the printing code: like no handler.
  EXPECT_THROW(guarded(program, failing), EndProgram);

  std::vector<Recovery> answers = {Recovery::retry, Recovery::retry, Recovery::continue_after};
  int asked = 0;
  // The answers are used up in order, so the step must fail exactly three times; a fourth question
  // would read past the end of the vector.
  program.on_printing_failure = [&](Program&, const Error&) { return answers[asked++]; };
  int runs = 0;
  EXPECT_FALSE(guarded(program, [&] {
    ++runs;
    return failing();
  }));
  EXPECT_EQ(runs, 3);  // two retries, then on with the next step
  program.on_printing_failure = [](Program&, const Error&) { return Recovery::restart; };
  EXPECT_THROW(guarded(program, failing), RestartProgram);
}

}  // namespace
}  // namespace velmar
