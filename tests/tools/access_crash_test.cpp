// access --add and --restore killed at every step that writes (to the
// journal, the quiz file or their folder): after each kill the next command
// finds the quiz whole, as it was or as the change makes it, and no longer
// than the larger of the two.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Differs from the 0 with which the child ends when no kill came, so killed_at can tell the two
// apart.
constexpr int kKilled = 77;

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): the hook is a plain function
int g_steps = 0;
// Zero never matches, because the hook raises g_steps before comparing; the hook then just counts
// the steps.
int g_kill_at = 0;
int g_ready_fd = -1;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void kill_at_step() {
  // _exit runs no destructors and flushes no stream buffers, so nothing gets tidied up on the way
  // out, much as with a real kill.
  if (++g_steps == g_kill_at) ::_exit(kKilled);
}

// Holds the change (and the lock) a while at its first step.
void pause_at_first_step() {
  if (++g_steps != 1) return;
  const char c = 'y';
  if (::write(g_ready_fd, &c, 1) != 1) ::_exit(2);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// The same numbers give the same quiz, so whole files can be compared byte for byte. The documents
// and graphics are there to be moved when the access records grow.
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
    // The cast keeps the low byte. Starting from a letter of the name makes the two graphics
    // differ, so swapped or misplaced images would show.
    for (int i = 0; i < quiz::kFullImageBytes; ++i) g.full_image += static_cast<char>(i * 7 + name[0]);
    for (int i = 0; i < quiz::kHalfImageBytes; ++i) g.half_image += static_cast<char>(i * 3 + name[1]);
    m.graphics.push_back(g);
  }
  return m;
}

// Used numbers are negative and come first: span(1, 5, 2) gives -1, -2, 3, 4, 5.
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

// A refusal becomes part of the text, so a comparison of listings fails with its reason in view.
std::string listing(const std::filesystem::path& path) {
  Outcome r = run({"access", path.string(), "--list"});
  return r.code == kExitOk ? r.out : "refused: " + r.err;
}

// Throws when the writer refuses the model, so a test cannot go on with an empty file.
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
  // The command runs in a child because _exit ends the whole process, which would otherwise be the
  // test itself.
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    // The child inherits the parent's count, so it must start again from zero or the wanted step
    // would be missed.
    g_steps = 0;
    g_kill_at = kill;
    quiz::set_write_step_hook(kill_at_step);
    run(args);
    ::_exit(0);
  }
  int status = 0;
  // False as well when the command finished before reaching the step, since the child then ends
  // with 0.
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
      EXPECT_TRUE(checked.out.ends_with(path.string() + ": no problems found\n"))
          << where << ": " << checked.out;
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

// The lab's modes, with real accounts: a course folder 2750 that only the
// teacher may write, a quiz 0660 and students in the group. The teacher's
// `access --add` is killed at every step; each student's program that finds
// the cut-short change rolls it back and, as it may not remove the journal,
// empties it: the next students take the quiz as well, the first one's
// lock-out stays, and the teacher's next command removes the journal.
class LabAccounts {
 public:
  LabAccounts() {
    const std::string tag = std::to_string(::getpid());
    group_ = "vqlab" + tag;
    teacher_ = "vqteach" + tag;
    student_ = "vqstud" + tag;
    ok_ = sh("groupadd " + group_) && sh("useradd -M -N -g " + group_ + " " + teacher_) &&
          sh("useradd -M -N -g " + group_ + " " + student_);
  }
  LabAccounts(const LabAccounts&) = delete;
  LabAccounts& operator=(const LabAccounts&) = delete;
  ~LabAccounts() {
    sh("userdel " + teacher_);
    sh("userdel " + student_);
    sh("groupdel " + group_);
  }
  bool ok() const { return ok_; }
  gid_t group() const { return id("-g " + teacher_); }
  uid_t teacher() const { return id("-u " + teacher_); }
  uid_t student() const { return id("-u " + student_); }

  // Runs `work` in a child with the account's identity and the group only;
  // its exit code (0 = all went as expected).
  int as(uid_t user, const std::function<int()>& work) const {
    const pid_t child = ::fork();
    if (child == 0) {
      const gid_t g = group();
      if (::setgroups(1, &g) != 0 || ::setgid(g) != 0 || ::setuid(user) != 0) ::_exit(90);
      ::umask(022);
      ::_exit(work());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 91;
    return WEXITSTATUS(status);
  }

 private:
  static bool sh(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
  }
  static unsigned id(const std::string& args) {
    FILE* p = ::popen(("id " + args).c_str(), "r");
    unsigned v = 0;
    if (p != nullptr) {
      if (std::fscanf(p, "%u", &v) != 1) v = 0;
      ::pclose(p);
    }
    return v;
  }

  std::string group_, teacher_, student_;
  bool ok_ = false;
};

// A student's program: opens the quiz and uses the access number; 0 when it
// is taken as `expect_accepted` says, else the message on stderr.
int student_takes(const std::filesystem::path& data, const char* number, bool expect_accepted) {
  platform::FileSystem files({{'C', data}}, 'C');
  auto quiz = quiz::open_quiz_file(files, "C:\\BIOLOGY\\PLANTS.QIZ");
  if (!quiz) {
    std::fprintf(stderr, "student: %s\n", quiz.error().message.c_str());
    return 1;
  }
  auto accepted = quiz->use_access_number(number, quiz::LockOut::lock);
  if (!accepted) {
    std::fprintf(stderr, "student: %s\n", accepted.error().message.c_str());
    return 2;
  }
  return *accepted == expect_accepted ? 0 : 3;
}

// The lab's course folder in `data` (BIOLOGY, 2750, the teacher's and the
// group's) and in it PLANTS.QIZ (0660), which the teacher wrote and whose
// `change` the hook then killed at step `kill`. The quiz's path, or an
// empty one when the set-up failed or the kill did not come.
std::filesystem::path course_after_a_kill(const LabAccounts& lab, const TempFolder& data,
                                          const std::string& quiz, int kill,
                                          const std::vector<std::string>& change) {
  ::chmod(data.path().c_str(), 0755);
  const auto course = data / "BIOLOGY";
  const auto path = course / "PLANTS.QIZ";
  std::filesystem::create_directory(course);
  if (::chown(course.c_str(), lab.teacher(), lab.group()) != 0 || ::chmod(course.c_str(), 02750) != 0)
    return {};
  const int teacher = lab.as(lab.teacher(), [&] {
    {
      std::ofstream out(path, std::ios::binary);
      out << quiz;
    }
    ::chmod(path.c_str(), 0660);
    return killed_at(kill, command(path, change)) ? 0 : 1;
  });
  return teacher == 0 ? path : std::filesystem::path();
}

TEST(AccessCrash, StudentsInTheLabsModesTakeTheQuizAfterAKilledChange) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: makes a lab group and accounts (groupadd, useradd)";
  LabAccounts lab;
  ASSERT_TRUE(lab.ok()) << "groupadd/useradd failed";
  const std::vector<std::int32_t> start = span(1, 100, 3);
  const std::vector<std::string> change{"--add", "101", "102"};
  const std::string before = written(model(start));

  TempFolder counting;
  auto counting_path = counting.write("A.QIZ", before);
  g_steps = 0;
  g_kill_at = 0;
  quiz::set_write_step_hook(kill_at_step);
  ASSERT_EQ(run(command(counting_path, change)).code, kExitOk);
  quiz::set_write_step_hook(nullptr);
  const int steps = g_steps;

  int emptied = 0;
  for (int kill = 1; kill <= steps; ++kill) {
    const std::string where = "killed at step " + std::to_string(kill);
    TempFolder data;
    const auto path = course_after_a_kill(lab, data, before, kill, change);
    ASSERT_FALSE(path.empty()) << where;
    const std::string journal = quiz::journal_path(path.string());
    const bool journal_left = std::filesystem::exists(journal);

    EXPECT_EQ(lab.as(lab.student(), [&] { return student_takes(data.path(), "7", true); }), 0) << where;
    EXPECT_EQ(lab.as(lab.student(), [&] { return student_takes(data.path(), "7", false); }), 0)
        << where << ": the lock-out of 7 was undone";
    EXPECT_EQ(lab.as(lab.student(), [&] { return student_takes(data.path(), "8", true); }), 0) << where;
    if (journal_left && std::filesystem::exists(journal)) {
      emptied += std::filesystem::file_size(journal) == 0 ? 1 : 0;
    }

    EXPECT_EQ(lab.as(lab.teacher(), [&] { return run({"check", path.string()}).code; }), kExitOk) << where;
    EXPECT_FALSE(std::filesystem::exists(journal)) << where;
    std::vector<std::int32_t> old_locked = start;
    std::vector<std::int32_t> new_locked = span(1, 102, 3);
    for (auto* numbers : {&old_locked, &new_locked}) (*numbers)[6] = -7, (*numbers)[7] = -8;
    const std::string now = TempFolder::read(path);
    EXPECT_TRUE(now == written(model(old_locked)) || now == written(model(new_locked))) << where;
  }
  EXPECT_GT(emptied, 0);
}

// A journal the students may not write (made before journals had the
// quiz's mode, or with a mode changed since), or a quiz they may not write:
// the program refuses the quiz with a message that names the command which
// finishes the roll-back, and after that command the quiz is taken again.
TEST(AccessCrash, ARollBackStudentsCannotFinishNamesTheFix) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: makes a lab group and accounts (groupadd, useradd)";
  LabAccounts lab;
  ASSERT_TRUE(lab.ok()) << "groupadd/useradd failed";
  const struct {
    const char* name;
    mode_t quiz_mode;
    mode_t journal_mode;
  } cases[] = {{"a journal the group may only read", 0660, 0640},
               {"a quiz the group may only read", 0640, 0640}};
  const std::string before = written(model(span(1, 100, 3)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder data;
    // The journal is whole once its second step (its sync) is done.
    const auto path = course_after_a_kill(lab, data, before, 3, {"--add", "101"});
    ASSERT_FALSE(path.empty());
    const std::string journal = quiz::journal_path(path.string());
    ASSERT_EQ(::chmod(journal.c_str(), c.journal_mode), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.quiz_mode), 0);
    ASSERT_TRUE(std::filesystem::exists(journal));

    int message[2];
    ASSERT_EQ(::pipe(message), 0);
    EXPECT_NE(lab.as(lab.student(),
                     [&] {
                       ::dup2(message[1], 2);
                       return student_takes(data.path(), "7", true);
                     }),
              0);
    ::close(message[1]);
    std::array<char, 2048> text{};
    const ssize_t n = ::read(message[0], text.data(), text.size() - 1);
    ::close(message[0]);
    ASSERT_GT(n, 0);
    EXPECT_NE(std::string(text.data()).find("\"velmar-quizfile check " + path.string() + "\""),
              std::string::npos)
        << text.data();

    EXPECT_EQ(lab.as(lab.teacher(), [&] { return run({"check", path.string()}).code; }), kExitOk);
    EXPECT_FALSE(std::filesystem::exists(journal));
    ::chmod(path.c_str(), 0660);
    EXPECT_EQ(lab.as(lab.student(), [&] { return student_takes(data.path(), "7", true); }), 0);
    EXPECT_EQ(TempFolder::read(path).size(), before.size());
  }
}

}  // namespace
}  // namespace velmar::tools
