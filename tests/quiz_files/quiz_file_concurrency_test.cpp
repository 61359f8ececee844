// Several processes at once on one score file and one quiz file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "quiz_file_fixture.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/record_source.h"
#include "quiz_files/score_file.h"

namespace velmar::quiz {
namespace {

namespace fs = std::filesystem;

// Checks that appends to a score file and the lock-out of an access number hold up when separate
// processes do them at the same moment, and when the write fails. The tests work on real files in
// a temporary directory which the file system object presents as drive C. Those that race fork
// children through one helper, let them go at a common gate and judge them by exit code, since a
// failed expectation inside a child would not reach the parent's test result. The parent then
// reads the file back to see what the children left.
class QuizFileConcurrency : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so this must be a writable array, and the
    // path is good only after the call.
    char name[] = "/tmp/velmar-quizfile-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }

  platform::FileSystem files() const { return platform::FileSystem({{'C', dir_}}, 'C'); }

  // Runs body in `count` child processes; each calls the gate it is given
  // when ready, and all pass it together. Returns their exit codes.
  using Gate = std::function<void()>;
  // The gate is a pipe nobody writes to: read returns at end of file, once every copy of the write
  // end is closed. That is why each child closes its own copy first; one left open would keep all
  // of them waiting for ever.
  static std::vector<int> race(int count, const std::function<int(int, const Gate&)>& body) {
    int gate[2];
    EXPECT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
      pid_t pid = ::fork();
      // A child never leaves this branch. Ending in _exit keeps it from returning into the test
      // and running TearDown, which would delete the directory its siblings are using.
      if (pid == 0) {
        ::close(gate[1]);
        Gate wait = [&] {
          char c;
          (void)!::read(gate[0], &c, 1);  // returns when the parent closes the gate
        };
        ::_exit(body(i, wait));
      }
      children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    std::vector<int> codes;
    // Waiting in fork order makes codes[i] the result of child i. A child killed by a signal gives
    // -1, which no exit status (0 to 255) can equal.
    for (pid_t pid : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return codes;
  }

  fs::path dir_;
};

TEST_F(QuizFileConcurrency, TwentyProcessesAppendingFiftyEachLoseNothing) {
  auto make = []() -> Result<ScoreFileHeader> { return make_score_header({false, true}); };
  std::vector<int> codes = race(20, [&](int p, const Gate& gate) {
    platform::FileSystem fsys = files();
    gate();
    for (int j = 0; j < 50; ++j) {
      ScoreRecord r;
      r.student_name = "P" + std::to_string(p) + " R" + std::to_string(j);
      r.answers = {{true, '+', "A"}, {true, '-', "TEXT"}};
      if (!append_score_record(fsys, "C:\\FINAL.SCR", make, r).ok()) return 1;
    }
    return 0;
  });
  EXPECT_EQ(codes, std::vector<int>(20, 0));

  auto file = files().open("C:\\FINAL.SCR", platform::OpenMode::read);
  ASSERT_TRUE(file.ok());
  FileRecordSource source(std::move(*file));
  auto read = read_score_file(source);
  ASSERT_TRUE(read.ok()) << read.error().message;
  // The header counts as record 1, so 20 × 50 = 1000 appended records end at 1001.
  EXPECT_EQ(read->header.last_record, 1001);
  ASSERT_EQ(read->records.size(), 1000u);
  EXPECT_EQ(*source.size(), 1001u * static_cast<std::uint64_t>(read->header.record_length));
  // Each process and round has its own name, so two appends landing in the same slot would leave
  // fewer than 1000 distinct names.
  std::set<std::string> names;
  for (const auto& fields : read->records) names.insert(fields[0]);
  EXPECT_EQ(names.size(), 1000u);
}

// Every writer finds the score file missing and makes one; one of them is
// linked into place, the others append to it.
TEST_F(QuizFileConcurrency, ProcessesRacingToMakeANewScoreFileAllGetTheirRecord) {
  auto make = []() -> Result<ScoreFileHeader> { return make_score_header({false}); };
  std::vector<int> codes = race(12, [&](int p, const Gate& gate) {
    platform::FileSystem fsys = files();
    ScoreRecord r;
    r.student_name = "P" + std::to_string(p);
    r.answers = {{true, '+', "A"}};
    gate();
    return append_score_record(fsys, "C:\\NEW.SCR", make, r).ok() ? 0 : 1;
  });
  EXPECT_EQ(codes, std::vector<int>(12, 0));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"NEW.SCR"});  // no temporary file left
  auto file = files().open("C:\\NEW.SCR", platform::OpenMode::read);
  ASSERT_TRUE(file.ok());
  FileRecordSource source(std::move(*file));
  auto read = read_score_file(source);
  ASSERT_TRUE(read.ok()) << read.error().message;
  EXPECT_EQ(read->records.size(), 12u);
}

// A disk that fills while the score file is made (a file size limit stands
// in for it) leaves no empty score file; the next student's record makes it.
TEST_F(QuizFileConcurrency, AFullDiskWhileMakingTheScoreFileLeavesNoEmptyFile) {
  auto make = []() -> Result<ScoreFileHeader> { return make_score_header({false, true}); };
  ScoreRecord r;
  r.student_name = "ANN";
  // The limit is set in a child because it would otherwise stay with the test process and spoil
  // the later append. With SIGXFSZ ignored, a write beyond 16 bytes fails with an error instead of
  // killing the child, so code 1 means the append itself reported failure.
  std::vector<int> codes = race(1, [&](int, const Gate&) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    return append_score_record(files(), "C:\\NEW.SCR", make, r).ok() ? 0 : 1;
  });
  EXPECT_EQ(codes, std::vector<int>{1});
  EXPECT_TRUE(fs::is_empty(dir_));
  ASSERT_TRUE(append_score_record(files(), "C:\\NEW.SCR", make, r).ok());
  auto file = files().open("C:\\NEW.SCR", platform::OpenMode::read);
  ASSERT_TRUE(file.ok());
  FileRecordSource source(std::move(*file));
  EXPECT_EQ(read_score_file(source)->records.size(), 1u);
}

TEST_F(QuizFileConcurrency, TwentyProcessesRacingForOneAccessNumberLetOneIn) {
  QuizModel m = fixture::quiz(2);
  m.access_numbers = {111, 777, 999};
  // Through a quiz file kept open (the tool), and through the quiz's name as
  // an attempt locks numbers out.
  const std::vector<std::pair<const char*, std::function<Result<bool>()>>> ways = {
      {"open file",
       [&]() -> Result<bool> {
         auto quiz = open_quiz_file(files(), "C:\\FINAL.QIZ");
         if (!quiz) return quiz.error();
         return quiz->use_access_number("777", LockOut::lock);
       }},
      {"name", [&] { return use_access_number(files(), "C:\\FINAL.QIZ", "777", LockOut::lock); }},
  };
  for (const auto& way : ways) {
    // Plain references: the race's lambda cannot capture a structured binding.
    const char* const name = way.first;
    const auto& use = way.second;
    ASSERT_TRUE(files().write_text("C:\\FINAL.QIZ", fixture::bytes_of(m)).ok());
    std::vector<int> codes = race(20, [&](int, const Gate& gate) {
      gate();
      auto used = use();
      if (!used) return 3;
      return *used ? 0 : 1;
    });
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 1) << name;
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), 19) << name;

    auto quiz = open_quiz_file(files(), "C:\\FINAL.QIZ");
    ASSERT_TRUE(quiz.ok());
    EXPECT_EQ(quiz->read_access_numbers()->entries, (std::vector<std::int32_t>{111, -777, 999})) << name;
  }
}

// The access entries of the quiz in `bytes`.
std::vector<std::int32_t> entries_of(const std::string& bytes) {
  auto quiz = fixture::open_bytes(bytes);
  if (!quiz) return {};
  auto numbers = quiz->read_access_numbers();
  return numbers ? numbers->entries : std::vector<std::int32_t>{};
}

// A quiz replaced after an attempt opened it, with another layout (more
// questions: its access records lie elsewhere) and partly other numbers.
struct Replacement {
  std::string old_bytes;
  std::string new_bytes;
  Replacement() {
    QuizModel old_quiz = fixture::quiz(2);
    old_quiz.access_numbers = {555, 777};
    QuizModel new_quiz = fixture::quiz(5);
    new_quiz.access_numbers = {777, 888};
    old_bytes = fixture::bytes_of(old_quiz);
    new_bytes = fixture::bytes_of(new_quiz);
  }
  // new_bytes with entry `i` (1-based, in the first access record) negated.
  std::string new_with_used(int i) const {
    std::string bytes = new_bytes;
    const std::size_t at = fixture::at_record(5 + 2) + 4 * static_cast<std::size_t>(i);
    const std::int32_t used = -fixture::le32(bytes, at);
    for (int b = 0; b < 4; ++b)
      bytes[at + static_cast<std::size_t>(b)] = static_cast<char>((used >> (8 * b)) & 0xff);
    return bytes;
  }
};

void replace_by_rename(const fs::path& path, const std::string& bytes) {
  const fs::path temporary = path.parent_path() / ".new";
  std::ofstream(temporary, std::ios::binary) << bytes;
  fs::rename(temporary, path);
}

TEST_F(QuizFileConcurrency, TheLockOutLandsInTheFileThatNowHasTheQuizName) {
  const Replacement quiz;
  const fs::path path = dir_ / "FINAL.QIZ";
  const std::vector<std::pair<const char*, std::function<void()>>> replacements = {
      {"copied over in place",
       [&] { std::ofstream(path, std::ios::binary | std::ios::trunc) << quiz.new_bytes; }},
      {"renamed over", [&] { replace_by_rename(path, quiz.new_bytes); }},
  };
  for (const auto& [name, replace] : replacements) {
    ASSERT_TRUE(files().write_text("C:\\FINAL.QIZ", quiz.old_bytes).ok());
    fs::remove(dir_ / "OLD.QIZ");
    fs::create_hard_link(path, dir_ / "OLD.QIZ");  // the file the attempt opened, under a second name
    replace();
    EXPECT_FALSE(*use_access_number(files(), "C:\\FINAL.QIZ", "555", LockOut::lock)) << name;
    EXPECT_TRUE(*use_access_number(files(), "C:\\FINAL.QIZ", "777", LockOut::lock)) << name;
    // In the new quiz's own access record, and nowhere else.
    auto now = files().read_text("C:\\FINAL.QIZ");
    EXPECT_EQ(*now, quiz.new_with_used(1)) << name;
    EXPECT_EQ(entries_of(*now), (std::vector<std::int32_t>{-777, 888})) << name;
    if (std::string(name) == "renamed over") {
      EXPECT_EQ(*files().read_text("C:\\OLD.QIZ"), quiz.old_bytes);
    }
  }
}

// A child process holding the quiz file's lock until the parent closes
// release[1]; it tells on ready[1] whether it has the lock.
pid_t hold_lock(const fs::path& path, const int ready[2], const int release[2]) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(30);
    ::close(release[1]);
    ::close(ready[0]);
    const int fd = ::open(path.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const char c = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    char x = 0;
    (void)!::read(release[0], &x, 1);  // returns when the parent closes its end
    ::_exit(0);
  }
  return pid;
}

TEST_F(QuizFileConcurrency, AQuizRenamedOverWhileItsLockIsAwaitedGetsTheLockOut) {
  const Replacement quiz;
  const fs::path path = dir_ / "FINAL.QIZ";
  ASSERT_TRUE(files().write_text("C:\\FINAL.QIZ", quiz.old_bytes).ok());
  fs::create_hard_link(path, dir_ / "OLD.QIZ");
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = hold_lock(path, ready, release);
  ::close(release[0]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');

  // While the old file's lock is held, the quiz is renamed over and the
  // lock let go: the lock then granted is the old file's.
  int waits = 0;
  auto wait = [&] {
    if (waits++ == 0) {
      replace_by_rename(path, quiz.new_bytes);
      ::close(release[1]);
      int status = 0;
      ::waitpid(holder, &status, 0);
    }
    return waits < 100;
  };
  auto used = use_access_number(files(), "C:\\FINAL.QIZ", "777", LockOut::lock, wait);
  ASSERT_TRUE(used.ok()) << used.error().message;
  EXPECT_TRUE(*used);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(*files().read_text("C:\\FINAL.QIZ"), quiz.new_with_used(1));
  EXPECT_EQ(*files().read_text("C:\\OLD.QIZ"), quiz.old_bytes);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(QuizFileConcurrency, LockOutOnAFileThatCannotBeWrittenIsAnErrorNotAnEntry) {
  QuizModel m = fixture::quiz(1);
  m.access_numbers = {777};
  ASSERT_TRUE(files().write_text("C:\\FINAL.QIZ", fixture::bytes_of(m)).ok());
  auto file = files().open("C:\\FINAL.QIZ", platform::OpenMode::read);
  ASSERT_TRUE(file.ok());
  auto quiz = QuizFile::open(std::make_unique<FileRecordSource>(std::move(*file)));
  ASSERT_TRUE(quiz.ok());
  EXPECT_FALSE(quiz->use_access_number("777", LockOut::lock).ok());
  EXPECT_TRUE(*quiz->use_access_number("777", LockOut::leave));  // nothing to write: reading is enough
}

}  // namespace
}  // namespace velmar::quiz
