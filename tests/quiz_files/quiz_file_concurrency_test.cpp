// Several processes at once on one score file and one quiz file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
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

class QuizFileConcurrency : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/velmar-quizfile-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }

  platform::FileSystem files() const { return platform::FileSystem({{'C', dir_}}, 'C'); }

  // Runs body in `count` child processes; each calls the gate it is given
  // when ready, and all pass it together. Returns their exit codes.
  using Gate = std::function<void()>;
  static std::vector<int> race(int count, const std::function<int(int, const Gate&)>& body) {
    int gate[2];
    EXPECT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
      pid_t pid = ::fork();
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
  EXPECT_EQ(read->header.last_record, 1001);
  ASSERT_EQ(read->records.size(), 1000u);
  EXPECT_EQ(*source.size(), 1001u * static_cast<std::uint64_t>(read->header.record_length));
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
  ASSERT_TRUE(files().write_text("C:\\FINAL.QIZ", fixture::bytes_of(m)).ok());
  std::vector<int> codes = race(20, [&](int, const Gate& gate) {
    auto quiz = open_quiz_file(files(), "C:\\FINAL.QIZ");
    if (!quiz) return 2;
    gate();
    auto used = quiz->use_access_number("777", LockOut::lock);
    if (!used) return 3;
    return *used ? 0 : 1;
  });
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), 19);

  auto quiz = open_quiz_file(files(), "C:\\FINAL.QIZ");
  ASSERT_TRUE(quiz.ok());
  EXPECT_EQ(quiz->read_access_numbers()->entries, (std::vector<std::int32_t>{111, -777, 999}));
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
