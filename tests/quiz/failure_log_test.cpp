// What the system log is told when an attempt goes wrong: the failures the
// student is shown, and an access number left used when the program is
// ended from outside.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "platform/system_log.h"
#include "platform/terminal/terminal.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_run_world.h"

namespace velmar::quiz {
namespace {

using testing::QuizWorld;

struct LoggedWorld : QuizWorld {
  LoggedWorld() {
    program.system_log = &log;
    program.log_origin = {"ann", "/dev/pts/7"};
  }
  platform::RecordingLog log;
};

TEST(FailureLog, AScoreNotRecordedIsLogged) {
  LoggedWorld w;
  w.write_quiz(testing::choice_quiz(1));
  w.make_dirs("TESTER/BIO/CELLS.SCR");  // a folder where the score file should be
  w.script.type("Curie, Marie").key("\r");
  w.answer_all("1");
  w.script.key(" ").type("3");  // past the notice; after-quiz menu: quit
  w.take();
  EXPECT_TRUE(w.seen("could not be recorded")) << "the student is told";
  ASSERT_EQ(w.log.lines.size(), 1u);
  EXPECT_TRUE(w.log.lines[0].starts_with("score not recorded: user=ann tty=/dev/pts/7 file=" +
                                         (w.course_path() / "CELLS.SCR").string() + " reason="))
      << w.log.lines[0];
}

TEST(FailureLog, AnUnreadableQuizFileIsLogged) {
  LoggedWorld w;
  std::string bytes = *write_quiz_file(testing::choice_quiz(3));
  bytes.resize(415 * 2 + 100);
  w.write("TESTER/BIO/CELLS.QIZ", bytes);
  w.script.key(" ");
  w.take("");
  ASSERT_EQ(w.log.lines.size(), 1u);
  EXPECT_TRUE(w.log.lines[0].starts_with(
      "quiz file unreadable: user=ann tty=/dev/pts/7 file=" + (w.course_path() / "CELLS.QIZ").string() +
      " reason=\"quiz file holds"))
      << w.log.lines[0];
}

// The connection drops (SIGHUP) after the access number was accepted: the
// number stays used, so that no one else can use it, and the log names the
// student, the quiz and the number for the instructor to give back.
TEST(FailureLog, AnAccessNumberLeftUsedByAHangUpIsLogged) {
  struct Case {
    const char* name;
    bool named;  // the student gave a name before the hang-up
    const char* student;
  };
  for (const Case& c :
       {Case{"before the name", false, "-"}, Case{"after the name", true, "\"CURIE, MARIE\""}}) {
    LoggedWorld w;
    QuizModel m = testing::choice_quiz(2);
    m.access_numbers = {555, 777};
    w.write_quiz(m);
    w.script.type("777").key("\r");
    if (c.named) w.script.type("Curie, Marie").key("\r");
    w.script.interrupt(SIGHUP);
    EXPECT_THROW(w.take(), platform::Interrupted) << c.name;
    EXPECT_EQ(w.log.lines, std::vector<std::string>{"access number left used: user=ann tty=/dev/pts/7 "
                                                    "signal=SIGHUP student=" +
                                                    std::string(c.student) + " quiz=" +
                                                    (w.course_path() / "CELLS.QIZ").string() + " number=777"})
        << c.name;
    auto file = open_quiz_file(w.files, "C:\\TESTER\\BIO\\CELLS.QIZ");
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file->read_access_numbers()->entries, (std::vector<std::int32_t>{555, -777})) << c.name;
  }
}

// Without an access number nothing is left used: a hang-up logs nothing.
TEST(FailureLog, AHangUpWithoutAnAccessNumberLogsNothing) {
  LoggedWorld w;
  w.write_quiz(testing::choice_quiz(2));
  w.script.type("Curie, Marie").key("\r").interrupt(SIGHUP);
  EXPECT_THROW(w.take(), platform::Interrupted);
  EXPECT_TRUE(w.log.lines.empty());
}

}  // namespace
}  // namespace velmar::quiz
