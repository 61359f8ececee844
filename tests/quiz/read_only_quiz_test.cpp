// A quiz file the student's account may read but not write: an access
// number cannot be used up, and the student is told why, whole, and what to
// tell the instructor.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system_log.h"
#include "quiz/loading.h"
#include "quiz_run_world.h"

namespace velmar::quiz {
namespace {

using testing::QuizWorld;

// The text of rows 8 to 17, columns 12 to 67 (the window), of the screen
// that showed the heading, then the system log's lines ("log: ..."), from an
// attempt made in a child process as the unprivileged user "nobody" when
// this test runs as root (root may write any file).
std::string problem_window_of_a_read_only_quiz() {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    std::string text;
    {
      QuizWorld w;
      platform::RecordingLog log;
      w.program.system_log = &log;
      w.program.log_origin = {"ann", "-"};
      QuizModel m = testing::choice_quiz(1);
      m.access_numbers = {555};
      w.write_quiz(m);
      ::chmod((w.course_path() / "CELLS.QIZ").c_str(), 0444);
      w.script.type("555").key("\r");
      w.script.key(" ");  // the key after the message
      w.take();
      const auto shown = w.screens_with(std::string(kQuizUnwritable));
      if (!shown.empty()) {
        for (int row = 8; row <= 17; ++row) text += test::page_text(*shown[0], row, 12, 56) + "\n";
      }
      for (const auto& line : log.lines) text += "log: " + line + "\n";
    }
    (void)!::write(out[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return text;
}

TEST(ReadOnlyQuiz, TheStudentIsToldTheFileCannotBeWrittenAndWhatToDo) {
  std::string window = problem_window_of_a_read_only_quiz();
  const std::size_t logged = window.find("log: ");
  ASSERT_NE(logged, std::string::npos) << window;
  EXPECT_TRUE(window.substr(logged).starts_with("log: access number not written: user=ann tty=- file=/"))
      << window.substr(logged);
  window.resize(logged);
  auto row = [](const std::string& text) { return "║ " + text + std::string(53 - text.size(), ' ') + "║\n"; };
  std::string top = "╔", bottom = "╚";
  for (int i = 0; i < 54; ++i) top += "═", bottom += "═";
  EXPECT_EQ(window, top + "╗\n" + row("This quiz cannot be taken: its file is read-only.") + row("") +
                        row("An access number is used up by writing it into the") +
                        row("quiz file CELLS.QIZ, but this account may only read") +
                        row("that file. Please tell your instructor that students") +
                        row("need permission to write it.") + row("") + row("Press any key.") + bottom +
                        "╝\n");
}

}  // namespace
}  // namespace velmar::quiz
