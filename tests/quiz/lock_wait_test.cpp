// Waiting for a quiz or score file that another process has locked: the
// message on row 25 after a second, ESC on the access-number step, and the
// step completed once the lock is let go.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "quiz_files/quiz_file.h"
#include "quiz_files/record_source.h"
#include "quiz_run_world.h"

namespace velmar::quiz {
namespace {

using testing::QuizWorld;

const std::string kQuizBusy = "The quiz file is busy. Waiting... [ESC] = give up";
const std::string kScoresBusy = "The score file is busy. Waiting...";

// A child process holding the exclusive lock of a file (created if missing)
// until release() or the end of the holder. The child gives up by itself
// after a while, so that a failing test never hangs.
class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& path) {
    if (::pipe(ready_) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::alarm(30);
      ::close(release_[1]);
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      const bool ok = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0;
      const char c = ok ? 'y' : 'n';
      if (::write(ready_[1], &c, 1) != 1) ::_exit(1);
      char x = 0;
      [[maybe_unused]] const auto n = ::read(release_[0], &x, 1);  // a byte or the end
      ::_exit(0);
    }
    ::close(release_[0]);
    release_[0] = -1;
    char c = 0;
    locked_ = pid_ > 0 && ::read(ready_[0], &c, 1) == 1 && c == 'y';
  }
  ~LockHolder() {
    release();
    ::close(ready_[0]);
    ::close(ready_[1]);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool locked() const { return locked_; }
  // Lets the lock go: returns once the child has ended.
  void release() {
    if (release_[1] >= 0) ::close(release_[1]);
    release_[1] = -1;
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  int ready_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool locked_ = false;
};

// The world's keyboard, noting when the access number's ENTER was taken and
// when the busy message first showed on row 25; with a holder it lets the
// lock go a second after the message appeared.
class TimedKeyboard : public platform::Keyboard {
 public:
  TimedKeyboard(QuizWorld& w, std::string message, LockHolder* holder)
      : w_(w), message_(std::move(message)), holder_(holder) {}
  std::string read_key() override { return noted(w_.keys.read_key()); }
  std::string wait_key(double seconds) override {
    const double now = w_.clock.now();
    const bool showing = platform::text_at(w_.console, 25, 1, 80).starts_with(message_);
    if (showing && !message_at) message_at = now;
    if (!showing && message_at && !cleared_at) cleared_at = now;
    if (!showing && enter_at && !message_at) ++quiet_waits;
    if (holder_ != nullptr && message_at && now >= *message_at + 1.0) {
      holder_->release();
      holder_ = nullptr;
    }
    return noted(w_.keys.wait_key(seconds));
  }
  void pause(double seconds) override { w_.keys.pause(seconds); }

  std::optional<double> enter_at;    // the first ENTER taken
  std::optional<double> message_at;  // the first wait with the message showing
  std::optional<double> cleared_at;  // the first wait after it, with it gone
  int quiet_waits = 0;               // waits after that ENTER before the message

 private:
  std::string noted(std::string key) {
    if (key == "\r" && !enter_at) enter_at = w_.clock.now();
    return key;
  }
  QuizWorld& w_;
  std::string message_;
  LockHolder* holder_;
};

// take_quiz as QuizWorld::take calls it, with `keys` for the keyboard.
bool take_with(QuizWorld& w, platform::Keyboard& keys) {
  Program program{Io{w.console, keys, w.clock, w.files, *w.printer}};
  program.shell.colour_display = ColourDisplay::colour;
  testing::place_quiz(program, "CELLS");
  try {
    take_quiz(program);
  } catch (const platform::ScriptExhausted&) {
    return false;
  }
  return true;
}

QuizWorld& quiz_with_access_number(QuizWorld& w) {
  QuizModel m = testing::choice_quiz(1);
  m.access_numbers = {555, 777};
  w.write_quiz(m);
  return w;
}

TEST(LockWait, EscWhileTheQuizFileIsBusyEndsTheAttemptWithNothingWritten) {
  QuizWorld w;
  quiz_with_access_number(w);
  const std::string before = w.read_course_file("CELLS.QIZ");
  LockHolder holder(w.course_path() / "CELLS.QIZ");
  ASSERT_TRUE(holder.locked());
  w.script.type("555").key("\r").after(3.0).key("\x1b");
  TimedKeyboard keys(w, kQuizBusy, nullptr);
  ASSERT_TRUE(take_with(w, keys));

  ASSERT_TRUE(keys.enter_at && keys.message_at);
  // Quiet for the first second, retried meanwhile, then the message.
  EXPECT_GE(*keys.message_at - *keys.enter_at, 1.0);
  EXPECT_LE(*keys.message_at - *keys.enter_at, 1.3);
  EXPECT_GE(keys.quiet_waits, 4);
  EXPECT_EQ(w.script.pending(), 0u);
  holder.release();
  EXPECT_EQ(w.read_course_file("CELLS.QIZ"), before);
  EXPECT_FALSE(std::filesystem::exists(w.course_path() / "CELLS.SCR"));
}

TEST(LockWait, TheAccessNumberIsLockedOutOnceTheQuizFileIsLetGo) {
  QuizWorld w;
  quiz_with_access_number(w);
  LockHolder holder(w.course_path() / "CELLS.QIZ");
  ASSERT_TRUE(holder.locked());
  // ESC on the name screen, long after the lock went: the number stays used.
  w.script.type("555").key("\r").after(10.0).key("\x1b");
  TimedKeyboard keys(w, kQuizBusy, &holder);
  ASSERT_TRUE(take_with(w, keys));

  ASSERT_TRUE(keys.enter_at && keys.message_at && keys.cleared_at);
  EXPECT_GE(*keys.message_at - *keys.enter_at, 1.0);
  // The message goes with the lock, and the screen shown is the next one.
  EXPECT_LT(*keys.cleared_at - *keys.message_at, 1.5);
  EXPECT_TRUE(w.seen("Lastname, Firstname"));
  EXPECT_EQ(w.access_entries(), (std::vector<std::int32_t>{-555, 777}));
}

TEST(LockWait, TheScoreRecordIsWrittenOnceTheScoreFileIsLetGo) {
  QuizWorld w;
  w.write_quiz(testing::choice_quiz(2));
  LockHolder holder(w.course_path() / "CELLS.SCR");  // an empty score file, held
  ASSERT_TRUE(holder.locked());
  w.script.type("Curie, Marie").key("\r");
  w.answer_all("12");
  // ESC does not give up the record: it is taken and ignored.
  w.script.after(0.5).key("\x1b").after(10.0).type("3");
  TimedKeyboard keys(w, kScoresBusy, &holder);
  ASSERT_TRUE(take_with(w, keys));

  ASSERT_TRUE(keys.message_at && keys.cleared_at);
  EXPECT_GT(*keys.cleared_at - *keys.message_at, 0.9);
  EXPECT_EQ(platform::text_at(w.console, 25, 1, 80).find("busy"), std::string::npos);
  const ScoreFile scores = w.scores();
  ASSERT_EQ(scores.records.size(), 1u);
  EXPECT_EQ(scores.records[0][0], "CURIE, MARIE        ");
  EXPECT_EQ(scores.records[0][1], " 50");
}

}  // namespace
}  // namespace velmar::quiz
