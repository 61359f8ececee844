// access --add and --restore killed at every step that writes (to the
// journal, the quiz file or their folder): after each kill the next command
// finds the quiz whole, as it was or as the change makes it, and no longer
// than the larger of the two.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/files/file_system.h"
#include "platform/temp_folder.h"
#include "quiz_files/edit_journal.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/scramble.h"
#include "quizfile/commands.h"
#include "tools/command_runner.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;

constexpr int kKilled = 77;

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): the hook is a plain function
int g_steps = 0;
int g_kill_at = 0;
int g_ready_fd = -1;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void kill_at_step() {
  if (++g_steps == g_kill_at) ::_exit(kKilled);
}

// Holds the change (and the lock) a while at its first step.
void pause_at_first_step() {
  if (++g_steps != 1) return;
  const char c = 'y';
  if (::write(g_ready_fd, &c, 1) != 1) ::_exit(2);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

quiz::QuizModel model(const std::vector<std::int32_t>& numbers) {
  quiz::QuizModel m;
  m.header.title = "Crash";
  m.header.course_title = "Course";
  for (char code : {'A', 'B', 'C'}) {
    quiz::QuestionRecord q;
    q.code_field = quiz::scramble_answer_code(code, quiz::fixed_keys());
    q.text = std::string("Question ") + code + " A) one B) two C) three";
    m.questions.push_back(q);
  }
  m.access_numbers = numbers;
  std::vector<std::string> lines;
  for (int j = 1; j <= 20; ++j) lines.push_back("line " + std::to_string(j));
  m.documents.push_back({"A.TXT", lines, '1', 0});
  m.documents.push_back({"B.DOC", {"only line"}, '5', 7});
  for (const char* name : {"PIC", "MAP"}) {
    quiz::Graphic g;
    g.name = name;
    for (int i = 0; i < quiz::kFullImageBytes; ++i) g.full_image += static_cast<char>(i * 7 + name[0]);
    for (int i = 0; i < quiz::kHalfImageBytes; ++i) g.half_image += static_cast<char>(i * 3 + name[1]);
    m.graphics.push_back(g);
  }
  return m;
}

std::vector<std::int32_t> span(int from, int to, int used = 0) {
  std::vector<std::int32_t> out;
  for (int n = from; n <= to; ++n) out.push_back(n < from + used ? -n : n);
  return out;
}

using Outcome = testing::CommandOutcome;
Outcome run(const std::vector<std::string>& args) { return testing::run_command(args); }

std::vector<std::string> command(const std::filesystem::path& path, const std::vector<std::string>& change) {
  std::vector<std::string> args{"access", path.string()};
  args.insert(args.end(), change.begin(), change.end());
  return args;
}

std::string listing(const std::filesystem::path& path) {
  Outcome r = run({"access", path.string(), "--list"});
  return r.code == kExitOk ? r.out : "refused: " + r.err;
}

std::string written(const quiz::QuizModel& m) {
  auto bytes = quiz::write_quiz_file(m);
  if (!bytes) throw std::runtime_error(bytes.error().message);
  return *bytes;
}

struct CrashCase {
  const char* name;
  std::vector<std::int32_t> start;
  std::vector<std::string> change;
};

// Runs the tool's command in a child that the write-step hook kills at
// step `kill`; true when it ended there.
bool killed_at(int kill, const std::vector<std::string>& args) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    g_steps = 0;
    g_kill_at = kill;
    quiz::set_write_step_hook(kill_at_step);
    run(args);
    ::_exit(0);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == kKilled;
}

TEST(AccessCrash, AKillAtAnyWriteLeavesTheOldQuizOrTheNew) {
  const CrashCase cases[] = {
      {"--add growing the access records", span(1, 100, 3), {"--add", "101", "102"}},
      {"--add into the last record's room", {1, -2, 3}, {"--add", "4", "5"}},
      {"--add the first access numbers", {}, {"--add", "7"}},
      {"--restore all", span(1, 150, 120), {"--restore"}},
      {"--restore some", span(1, 150, 120), {"--restore", "3", "110", "119"}},
  };
  int kill_points = 0;
  for (const auto& c : cases) {
    const std::string before = written(model(c.start));
    TempFolder clean;
    auto clean_path = clean.write("A.QIZ", before);
    const std::string old_listing = listing(clean_path);
    g_steps = 0;
    g_kill_at = 0;
    quiz::set_write_step_hook(kill_at_step);
    Outcome done = run(command(clean_path, c.change));
    quiz::set_write_step_hook(nullptr);
    ASSERT_EQ(done.code, kExitOk) << c.name << ": " << done.err;
    const int steps = g_steps;
    const std::string new_listing = listing(clean_path);
    ASSERT_NE(new_listing, old_listing) << c.name;
    const std::uintmax_t largest = std::max(before.size(), TempFolder::read(clean_path).size());

    for (int kill = 1; kill <= steps; ++kill) {
      TempFolder dir;
      auto path = dir.write("A.QIZ", before);
      ASSERT_TRUE(killed_at(kill, command(path, c.change))) << c.name << ": kill " << kill;
      ++kill_points;

      const std::string where = std::string(c.name) + ", killed at step " + std::to_string(kill);
      Outcome checked = run({"check", path.string()});
      EXPECT_EQ(checked.code, kExitOk) << where << ": " << checked.out << checked.err;
      EXPECT_EQ(checked.out, path.string() + ": no problems found\n") << where;
      const std::string now = listing(path);
      EXPECT_TRUE(now == old_listing || now == new_listing) << where << ":\n" << now;
      EXPECT_LE(std::filesystem::file_size(path), largest) << where;
      EXPECT_FALSE(std::filesystem::exists(quiz::journal_path(path.string()))) << where;
    }
  }
  RecordProperty("kill_points", kill_points);
  EXPECT_GT(kill_points, 5 * 8);
}

// The quiz program opened the quiz before the change was killed; its
// lock-out then rolls the cut-short change back first, so the lock-out lands
// in the whole quiz and no later roll-back takes it out again.
TEST(AccessCrash, ALockOutAfterAKilledChangeLandsInTheRolledBackQuiz) {
  const std::vector<std::int32_t> start = span(1, 100, 3);
  const std::vector<std::string> change{"--add", "101", "102"};
  const std::string before = written(model(start));
  std::vector<std::int32_t> old_locked = start;
  old_locked[6] = -7;
  std::vector<std::int32_t> new_locked = span(1, 102, 3);
  new_locked[6] = -7;

  TempFolder counting;
  auto counting_path = counting.write("A.QIZ", before);
  g_steps = 0;
  g_kill_at = 0;
  quiz::set_write_step_hook(kill_at_step);
  const Outcome done = run(command(counting_path, change));
  quiz::set_write_step_hook(nullptr);
  ASSERT_EQ(done.code, kExitOk) << done.err;
  const int steps = g_steps;

  int journals_left = 0;
  for (int kill = 1; kill <= steps; ++kill) {
    const std::string where = "killed at step " + std::to_string(kill);
    TempFolder dir;
    auto path = dir.write("A.QIZ", before);
    platform::FileSystem files({{'C', dir.path()}}, 'C');
    auto quiz = quiz::open_quiz_file(files, "C:\\A.QIZ");
    ASSERT_TRUE(quiz.ok()) << quiz.error().message;
    ASSERT_TRUE(killed_at(kill, command(path, change))) << where;
    const std::string journal = quiz::journal_path(path.string());
    const bool journal_left = std::filesystem::exists(journal);
    journals_left += journal_left ? 1 : 0;
    const bool changed = !journal_left && TempFolder::read(path) != before;

    auto accepted = quiz->use_access_number("7", quiz::LockOut::lock);
    ASSERT_TRUE(accepted.ok()) << where << ": " << accepted.error().message;
    EXPECT_TRUE(*accepted) << where;
    EXPECT_FALSE(std::filesystem::exists(journal)) << where;
    EXPECT_EQ(TempFolder::read(path), written(model(changed ? new_locked : old_locked))) << where;
  }
  EXPECT_GT(journals_left, 0);
}

TEST(AccessCrash, ALockOutMadeWhileAnAddRunsIsKept) {
  TempFolder dir;
  auto path = dir.write("A.QIZ", written(model(span(1, 100))));
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    g_steps = 0;
    g_ready_fd = ready[1];
    quiz::set_write_step_hook(pause_at_first_step);
    ::_exit(run(command(path, {"--add", "101"})).code);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  // The quiz program opens the quiz and locks out 7 while the change holds
  // the lock: it waits, and its lock-out lands in the grown quiz.
  platform::FileSystem files({{'C', dir.path()}}, 'C');
  auto quiz = quiz::open_quiz_file(files, "C:\\A.QIZ");
  ASSERT_TRUE(quiz.ok()) << quiz.error().message;
  auto accepted = quiz->use_access_number("7", quiz::LockOut::lock);
  ASSERT_TRUE(accepted.ok()) << accepted.error().message;
  EXPECT_TRUE(*accepted);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitOk);
  std::vector<std::int32_t> expected = span(1, 101);
  expected[6] = -7;
  EXPECT_EQ(TempFolder::read(path), written(model(expected)));
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace velmar::tools
