// Restoring and adding access numbers changes the quiz file in place, under
// the lock the quiz program takes for its lock-outs.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "platform/temp_folder.h"
#include "quiz_files/graphics.h"
#include "quiz_files/question_records.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/quiz_layout.h"
#include "quiz_files/record_source.h"
#include "quiz_files/scramble.h"
#include "quizfile/access_edit.h"
#include "quizfile/commands.h"
#include "quizfile/quiz_model_io.h"
#include "tools/command_runner.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;

// Chooses what follows the access records, and so what has to move when they grow.
struct Shape {
  bool large = false;
  bool documents = true;
  bool graphic = true;
  int long_records = 0;  // further documents of this many text records in all
};

// Builds the same quiz for the same arguments, so a test can compare a changed file with the one
// the writer makes of the expected numbers.
quiz::QuizModel model(const std::vector<std::int32_t>& numbers, const Shape& shape = {}) {
  quiz::QuizModel m;
  m.large = shape.large;
  m.header.title = "Access";
  m.header.course_title = "Course";
  for (char code : {'A', 'B'}) {
    quiz::QuestionRecord q;
    q.code_field = quiz::scramble_answer_code(code, quiz::fixed_keys());
    q.text = std::string("Question ") + code + " A) one B) two";
    m.questions.push_back(q);
  }
  m.access_numbers = numbers;
  if (shape.documents) {
    std::vector<std::string> lines;
    for (int j = 1; j <= 10; ++j) lines.push_back("line " + std::to_string(j));
    // A small record holds 7 lines, so these 10 lines take two records; the empty document below
    // takes none.
    m.documents.push_back({"A.TXT", lines, '1', 0});
    m.documents.push_back({"EMPTY.TXT", {}, '0', 0});
    m.documents.push_back({"B.DOC", {"only line"}, '5', 7});
  }
  // A document has at most 32,767 lines: 4,681 small records.
  for (int left = shape.long_records, k = 1; left > 0; left -= 4681, ++k) {
    // For 20,000 records this makes four documents of 4,681 records and a fifth of the remaining
    // 1,276, which is 8,932 lines.
    const auto lines = static_cast<std::size_t>(7 * std::min(left, 4681));
    m.documents.push_back(
        {"LONG" + std::to_string(k) + ".TXT", std::vector<std::string>(lines, "x"), '1', 0});
  }
  if (shape.graphic) {
    quiz::Graphic g;
    g.name = "PIC";
    for (int i = 0; i < quiz::kFullImageBytes; ++i) g.full_image += static_cast<char>(i * 7 + 1);
    g.half_image.assign(static_cast<std::size_t>(quiz::kHalfImageBytes), '\x5A');
    m.graphics.push_back(g);
  }
  return m;
}

std::string written(const quiz::QuizModel& m) {
  auto bytes = quiz::write_quiz_file(m);
  if (!bytes) throw std::runtime_error(bytes.error().message);
  return *bytes;
}

// The first `used` numbers come out negative, which marks them as used: span(1, 4, 1) gives -1, 2,
// 3, 4.
std::vector<std::int32_t> span(int from, int to, int used = 0) {
  std::vector<std::int32_t> out;
  for (int n = from; n <= to; ++n) out.push_back(n < from + used ? -n : n);
  return out;
}

// Takes the first list by value, so the caller's start numbers stay as they were.
std::vector<std::int32_t> joined(std::vector<std::int32_t> a, const std::vector<std::int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The file's quiz as the writer would make it; "" when it cannot be read.
std::string as_written(const std::string& bytes) {
  auto m = read_quiz_model(bytes);
  if (!m) return "";
  // Writing the quiz again drops whatever the model does not hold, so two files with the same quiz
  // compare equal even if their unused bytes differ. A refusal by the writer gives a text that
  // matches no quiz, and is thus not mistaken for an unreadable file.
  auto again = quiz::write_quiz_file(*m);
  return again ? *again : "a quiz the writer refuses: " + again.error().message;
}

// Stops the change before write number `n` (from 0).
BeforeWrite stop_before(int n) {
  // The count lives in the returned function, so each new one starts from zero. With n = 0 nothing
  // is written at all, and an n beyond the last write never stops the change.
  return [n, done = 0]() mutable -> platform::Status {
    if (done++ == n) return platform::Error{platform::ErrorCode::io_error, "stopped"};
    return platform::ok_status();
  };
}

using Outcome = testing::CommandOutcome;
Outcome run(const std::vector<std::string>& args) { return testing::run_command(args); }

// The quiz file opened as the quiz program opens it.
quiz::QuizFile open_as_quiz_program(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path.string());
  auto file =
      quiz::QuizFile::open(std::make_unique<quiz::FileRecordSource>(platform::File(fd, path.string())));
  if (!file) throw std::runtime_error(file.error().message);
  return std::move(*file);
}

// The expected result is the quiz with `added` placed after `start`, in the same shape.
struct AddCase {
  const char* name;
  std::vector<std::int32_t> start, added;
  Shape shape;
};

// Two tests share these cases. At 100 numbers to a record, 3 + 2 stays at one record, 0 + 150 goes
// from none to two, 100 + 1 from one to two, and 50 + 200 from one to three.
const std::vector<AddCase> kAddCases = {
    {"room in the last access record", {1, -2, 3}, {4, 5}, {}},
    {"the first access records", {}, span(1, 150), {}},
    {"one more access record", span(1, 100, 5), {101}, {.large = true}},
    {"two more, graphics only", span(1, 50), span(51, 250), {.documents = false}},
    {"documents only", span(1, 100), {500}, {.graphic = false}},
    {"nothing after the directory", {}, {7}, {.documents = false, .graphic = false}},
};

TEST(AccessEdit, AddingGivesTheFileTheWriterMakesOfTheQuiz) {
  for (const auto& c : kAddCases) {
    TempFolder dir;
    auto path = dir.write("A.QIZ", written(model(c.start, c.shape)));
    auto notes = change_access_numbers(path.string(), AccessChange::add, c.added);
    ASSERT_TRUE(notes.ok()) << c.name << ": " << notes.error().message;
    // Compares complete files, so record numbers, moved records and the length at the end all have
    // to be right.
    EXPECT_EQ(TempFolder::read(path), written(model(joined(c.start, c.added), c.shape))) << c.name;
  }
}

TEST(AccessEdit, AnInterruptedAddLeavesTheOldQuizOrTheNewOne) {
  for (const auto& c : kAddCases) {
    const std::string before = written(model(c.start, c.shape));
    const std::string after = written(model(joined(c.start, c.added), c.shape));
    // Only growing a quiz that already has access records passes through a
    // step the quiz program refuses.
    const bool may_refuse =
        !c.start.empty() && (c.start.size() + c.added.size() + 99) / 100 > (c.start.size() + 99) / 100;
    // For 100 + 1 numbers, 200 / 100 = 2 is more than 199 / 100 = 1, so one unreadable state is
    // tolerated; for 3 + 2, 104 / 100 = 1 equals 102 / 100 = 1 and none is.
    int refused = 0;
    // Stops one write later each time, on a fresh file, until the change gets through; that last
    // pass checks the finished file and ends the loop.
    for (int stop = 0;; ++stop) {
      TempFolder dir;
      auto path = dir.write("A.QIZ", before);
      auto notes = change_access_numbers(path.string(), AccessChange::add, c.added, stop_before(stop));
      const std::string left = TempFolder::read(path);
      if (notes.ok()) {
        EXPECT_EQ(left, after) << c.name;
        break;
      }
      const std::string quiz = as_written(left);
      // Empty means that the file could not be read as a quiz.
      if (quiz.empty()) {
        ++refused;
      } else {
        EXPECT_TRUE(quiz == before || quiz == after) << c.name << ": stopped before write " << stop;
      }
      // Ends the test if the change never succeeds, as the loop has no other bound.
      ASSERT_LT(stop, 100) << c.name;
    }
    EXPECT_LE(refused, may_refuse ? 1 : 0) << c.name;
  }
}

TEST(AccessEdit, RestoringWritesOnlyTheChangedEntries) {
  // Bytes no field covers, as another program may have left them.
  std::string bytes = written(model({-1, 2, -3, -4}));
  // The header and the two questions come first, so the access record is the fourth and begins
  // three record lengths into the file.
  const std::size_t access_record = std::size_t{3} * quiz::kSmallRecordLength;
  // Entry n is at offset 4 * n in the record, so the hundredth ends at 403 and 404 is the first
  // byte after the entries.
  bytes.replace(access_record + 404, 11, "left there.");
  TempFolder dir;
  auto path = dir.write("A.QIZ", bytes);

  auto notes = change_access_numbers(path.string(), AccessChange::restore, {3, 2});
  ASSERT_TRUE(notes.ok()) << notes.error().message;
  // The notes follow the order in which the numbers were given, and a number that was not used is
  // reported without failing the command.
  EXPECT_EQ(*notes, (std::vector<std::string>{"3 made unused again", "2 was not used"}));
  std::string expected = bytes;
  // The third entry, at offset 12, turns from -3 to 3, stored low byte first. The length is passed
  // because the literal contains zero bytes.
  expected.replace(access_record + 12, 4, std::string("\x03\0\0\0", 4));
  EXPECT_EQ(TempFolder::read(path), expected);

  // An empty list restores every used number, here 1 and 4, and must still leave the filler alone.
  ASSERT_TRUE(change_access_numbers(path.string(), AccessChange::restore, {}).ok());
  expected = written(model({1, 2, 3, 4}));
  expected.replace(access_record + 404, 11, "left there.");
  EXPECT_EQ(TempFolder::read(path), expected);
}

TEST(AccessEdit, MovedRecordsKeepTheirBytes) {
  // Filler bytes in the document directory, a document record and the
  // graphics directory travel with their records; only the record numbers
  // change.
  const auto pokes = [](std::string b, int moved_by) {
    const std::size_t l = quiz::kSmallRecordLength;
    // Record numbers start at 1. Header, two questions and one access record are 1 to 4, so the
    // document directory is record 5, and 6 once the access records have grown.
    const auto d = static_cast<std::size_t>(5) +
                   static_cast<std::size_t>(moved_by);  // after the header, 2 questions, the access records
    b.replace((d - 1) * l + 402, 3, "dir");
    // Offset d * l is the record after the directory, the first of A.TXT; 7 * 59 = 413 lies past
    // its seven lines.
    b.replace(d * l + std::size_t{7} * 59, 2, "tx");
    const std::size_t g = d + 1 + 2 + 1;  // the documents take 2 + 0 + 1 records
    // Before the growth g is 5 + 1 + 2 + 1 = 9, the record right after the documents in 6 to 8.
    b.replace((g - 1) * l + std::size_t{42} * 8, 3, "gfx");
    return b;
  };
  TempFolder dir;
  auto path = dir.write("A.QIZ", pokes(written(model(span(1, 100))), 0));
  ASSERT_TRUE(change_access_numbers(path.string(), AccessChange::add, {101, 102}).ok());
  // The numbers 101 and 102 need a second access record, so the same filler is expected one record
  // further on.
  EXPECT_EQ(TempFolder::read(path), pokes(written(model(span(1, 102))), 1));
}

TEST(AccessEdit, AQuizProgramWithTheFileOpenSeesTheChangeAndKeepsItsLockOuts) {
  TempFolder dir;
  auto path = dir.write("A.QIZ", written(model(span(1, 100))));
  quiz::QuizFile open = open_as_quiz_program(path);

  Outcome added = run({"access", path.string(), "--add", "101", "102"});
  ASSERT_EQ(added.code, kExitOk) << added.err;
  auto seen = open.read_access_numbers();
  ASSERT_TRUE(seen.ok()) << seen.error().message;
  EXPECT_EQ(seen->entries, span(1, 102));

  // A number locked out through the open file is in the file at the path.
  for (const char* typed : {"101", "7"}) {
    auto accepted = open.use_access_number(typed, quiz::LockOut::lock);
    ASSERT_TRUE(accepted.ok()) << accepted.error().message;
    EXPECT_TRUE(*accepted) << typed;
  }
  std::vector<std::int32_t> used = span(1, 102);
  used[6] = -7;
  used[100] = -101;
  EXPECT_EQ(TempFolder::read(path), written(model(used)));

  Outcome restored = run({"access", path.string(), "--restore", "101"});
  ASSERT_EQ(restored.code, kExitOk) << restored.err;
  used[100] = 101;
  EXPECT_EQ(open.read_access_numbers()->entries, used);
}

TEST(AccessEdit, TheCommandWaitsForALockHeldByAnotherProcess) {
  TempFolder dir;
  auto path = dir.write("A.QIZ", written(model({1, 2, 3})));
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The quiz program locking out 3, slowly: it holds the lock a while
    // before it writes the entry.
    quiz::QuizFile quiz = open_as_quiz_program(path);
    bool ok = quiz.source().lock_exclusive().ok();
    const char c = ok ? 'y' : 'n';
    ok = ::write(ready[1], &c, 1) == 1 && ok;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ok = ok && quiz.use_access_number("3", quiz::LockOut::lock).ok();
    ::_exit(ok ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  // Had the command not waited, it would have found 3 unused and the
  // lock-out would have come after it.
  Outcome restored = run({"access", path.string(), "--restore", "3"});
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(restored.code, kExitOk) << restored.err;
  EXPECT_EQ(restored.out, path.string() + ": 3 made unused again\n");
  EXPECT_EQ(TempFolder::read(path), written(model({1, 2, 3})));
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(AccessEdit, TheCommandSaysOnceThatItWaitsForTheLock) {
  TempFolder dir;
  auto path = dir.write("CELLS.QIZ", written(model({1, 2, 3})));
  // The complete error output expected, so the comparison below fails if the line is missing or is
  // repeated during the wait.
  const std::string waiting =
      "velmar-quizfile: waiting for " + path.string() + ": a quiz program has it locked...\n";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A quiz program holding the lock for a moment.
    quiz::QuizFile quiz = open_as_quiz_program(path);
    // This child changes nothing in the quiz; it keeps the lock for 300 ms and gives it up when
    // the process ends.
    const bool ok = quiz.source().lock_exclusive().ok();
    const char c = ok ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) ::_exit(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::_exit(ok ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  Outcome added = run({"access", path.string(), "--add", "4"});
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(added.code, kExitOk) << added.err;
  EXPECT_EQ(added.err, waiting);
  // The add still has to succeed once the lock is free, with its result on the normal output and
  // the waiting line on the error output.
  EXPECT_EQ(added.out, path.string() + ": 1 access number added\n");
  ::close(ready[0]);
  ::close(ready[1]);

  // Nobody holding it: not a word.
  Outcome restored = run({"access", path.string(), "--restore", "4"});
  EXPECT_EQ(restored.code, kExitOk) << restored.err;
  EXPECT_EQ(restored.err, "");
}

TEST(AccessEdit, RefusedGrowthLeavesTheFileAlone) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const std::size_t l = quiz::kSmallRecordLength;
  // Records are counted from 1, so the document directory is record 1 + 2 + 1 + 1 = 5 and starts
  // at (d - 1) * l.
  const std::size_t d = 5;  // after the header, 2 questions, 1 access record
  std::string doc_before = written(model(span(1, 100)));
  // The header is record 1, which makes the first question record 2.
  doc_before[(d - 1) * l + 2 + 12] = 2;  // document A.TXT starts at question 1
  std::string g_before = written(model(span(1, 100)));
  // The last two bytes of the directory record hold the number low byte first, so 3 and 0 give
  // record 3.
  g_before[(d - 1) * l + l - 2] = 3;  // the graphics directory at question 2
  g_before[(d - 1) * l + l - 1] = 0;
  // The graphics directory at record 32,767: there is no record after it.
  const std::string full =
      written(model(span(1, 100), {.documents = false, .graphic = false, .long_records = 32767 - 6}));
  // In the last quiz the header, questions, access record and directory take 5 records and the
  // text 32,767 - 6 = 32,761, together 32,766. One more access record would push the graphics
  // directory from 32,767 to 32,768.
  const std::vector<Case> cases = {
      {"a document before the directory", doc_before, "document A.TXT starts before the document directory"},
      {"graphics before the directory", g_before,
       "the graphics directory lies before the document directory"},
      {"no record numbers left", full, "its records would go past number 32,767"},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    auto path = dir.write("A.QIZ", c.bytes);
    // The access record already holds 100 numbers, so adding 101 cannot be done without moving the
    // records behind it.
    auto notes = change_access_numbers(path.string(), AccessChange::add, {101});
    ASSERT_FALSE(notes.ok()) << c.name;
    EXPECT_NE(notes.error().message.find(path.string() + ": "), std::string::npos) << notes.error().message;
    EXPECT_NE(notes.error().message.find(c.message), std::string::npos) << notes.error().message;
    // A refused change must leave every byte as it was, including the wrong record numbers.
    EXPECT_EQ(TempFolder::read(path), c.bytes) << c.name;
  }
}

TEST(AccessEdit, AFileTooLargeForTheSpareCopyStillGrows) {
  // Record numbers of a spare copy after the end would pass 32,767.
  const Shape shape{.documents = false, .graphic = true, .long_records = 20000};
  TempFolder dir;
  // The long documents alone are 20,000 records, so a second copy behind them would reach beyond
  // 40,000.
  auto path = dir.write("A.QIZ", written(model(span(1, 100), shape)));
  ASSERT_TRUE(change_access_numbers(path.string(), AccessChange::add, {101}).ok());
  // The outcome has to be the same as for a small quiz: exactly the file the writer makes with 101
  // numbers.
  EXPECT_EQ(TempFolder::read(path), written(model(span(1, 101), shape)));
}

}  // namespace
}  // namespace velmar::tools
