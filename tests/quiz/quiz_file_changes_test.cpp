// An attempt works on the quiz as it was when it began: a quiz file copied
// over in place, cut short, replaced by a rename or removed while a student
// is at a question changes nothing of what the student reads, how the
// answers are graded or what is recorded. Access numbers are looked up and
// used up in the file that has the quiz's name when the number is typed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "quiz/loading.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_run_world.h"

namespace velmar::quiz {
namespace {

using testing::QuizWorld;
namespace fs = std::filesystem;
namespace scan = platform::scan;

Document reading(const std::string& line) {
  Document d;
  d.name = "CELL.TXT";
  d.lines = {line};
  return d;
}

// Three questions answered A, B, C; question 2 has a reading.
QuizModel old_quiz() {
  QuizModel m = testing::quiz_of({testing::choice(1, 'A'),
                                  fixture::question('B', "[CELL.TXT] Question 2? A) one B) two C) three"),
                                  testing::choice(3, 'C')});
  m.documents = {reading("THE OLD READING")};
  m.access_numbers = {555, 777};
  return m;
}

// Another quiz under the same name: other texts, other keys (the old
// answers are wrong in it), more questions, another reading and partly
// other access numbers.
QuizModel new_quiz() {
  std::vector<QuestionRecord> qs;
  for (int k = 1; k <= 4; ++k)
    qs.push_back(fixture::question(k == 3 ? 'A' : 'C',
                                   "[CELL.TXT] Changed " + std::to_string(k) + "? A) one B) two C) three"));
  QuizModel m = testing::quiz_of(std::move(qs));
  m.header.title = "CHANGED";
  m.documents = {reading("THE NEW READING")};
  m.access_numbers = {777, 888};
  return m;
}

std::string bytes_of(const QuizModel& m) { return *write_quiz_file(m); }

struct Change {
  const char* name;
  std::function<void(const fs::path&)> make;
};

void replace_by_rename(const fs::path& path, const std::string& bytes) {
  const fs::path temporary = path.parent_path() / ".CELLS.QIZ.new";
  std::ofstream(temporary, std::ios::binary) << bytes;
  fs::rename(temporary, path);
}

ino_t inode_of(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

const std::vector<Change>& changes() {
  static const std::vector<Change> all = {
      {"copied over in place",
       [](const fs::path& p) {
         const ino_t before = inode_of(p);
         std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes_of(new_quiz());
         EXPECT_EQ(inode_of(p), before);
       }},
      {"cut short", [](const fs::path& p) { fs::resize_file(p, 500); }},
      {"emptied", [](const fs::path& p) { fs::resize_file(p, 0); }},
      {"replaced by a rename", [](const fs::path& p) { replace_by_rename(p, bytes_of(new_quiz())); }},
      {"removed", [](const fs::path& p) { fs::remove(p); }},
  };
  return all;
}

// Answers 1, 2, 3 (A, B, C) after the access number and the name; `change`
// happens while question 1 is on the screen. The reading of question 2
// comes up before it and is closed with [ESC].
void answer_the_old_quiz(QuizWorld& w, const std::function<void()>& change) {
  w.script.type("777").key("\r");
  w.script.type("Curie, Marie").key("\r");
  w.script.type("1").when_taken(change).ext(scan::page_down);
  w.script.key("\x1b").type("2").ext(scan::page_down);
  w.script.type("3").key("\x1b").type("Y");
  w.script.type("3");  // after-quiz menu: quit
}

TEST(QuizFileChanges, TheAttemptGoesOnWithTheQuizAsItBegan) {
  for (const Change& change : changes()) {
    QuizWorld w;
    w.write_quiz(old_quiz());
    const fs::path path = w.course_path() / "CELLS.QIZ";
    answer_the_old_quiz(w, [&] { change.make(path); });
    ASSERT_TRUE(w.take()) << change.name;

    EXPECT_TRUE(w.seen("Question 2?")) << change.name;
    EXPECT_TRUE(w.seen("THE OLD READING")) << change.name;
    EXPECT_FALSE(w.seen("Changed")) << change.name;
    EXPECT_FALSE(w.seen("THE NEW READING")) << change.name;
    EXPECT_FALSE(w.seen(kQuizUnreadable)) << change.name;
    EXPECT_TRUE(w.seen("You have correctly answered 3 out of 3 questions.")) << change.name;
    EXPECT_TRUE(w.seen("Your grade is 100%")) << change.name;

    const ScoreFile scores = w.scores();
    ASSERT_EQ(scores.records.size(), 1u) << change.name;
    const std::vector<std::string>& r = scores.records[0];
    ASSERT_EQ(r.size(), 10u) << change.name;
    EXPECT_EQ(r[0], "CURIE, MARIE        ");
    EXPECT_EQ(std::vector<std::string>(r.begin() + 1, r.begin() + 4),
              (std::vector<std::string>{"100", "  3", "  3"}))
        << change.name;
    EXPECT_EQ(std::vector<std::string>(r.begin() + 6, r.end()),
              (std::vector<std::string>{"      777", "+A", "+B", "+C"}))
        << change.name;
  }
}

// The quiz is replaced while the student is at the access-number screen:
// the number typed is looked up, and used up, in the quiz now under the
// name, where the next student's attempt looks; the attempt itself goes on
// with the quiz it began with.
TEST(QuizFileChanges, TheAccessNumberIsUsedUpInTheFileUnderTheQuizName) {
  for (const char* name : {"copied over in place", "replaced by a rename"}) {
    QuizWorld w;
    w.write_quiz(old_quiz());
    const fs::path path = w.course_path() / "CELLS.QIZ";
    fs::create_hard_link(path, w.course_path() / "BEFORE.QIZ");  // the file the attempt opened
    const Change& change = *std::find_if(changes().begin(), changes().end(),
                                         [&](const Change& c) { return std::string(c.name) == name; });
    w.script.type("5").when_taken([&] { change.make(path); }).type("55").key("\r");  // only in the old quiz
    w.script.type("777").key("\r");
    w.script.type("Curie, Marie").key("\r");
    w.script.type("1").ext(scan::page_down).key("\x1b").type("2").ext(scan::page_down);
    w.script.type("3").key("\x1b").type("Y").type("3");
    ASSERT_TRUE(w.take()) << name;

    EXPECT_TRUE(w.seen("Invalid number. Try again or press [ESC] to quit.")) << name;
    EXPECT_EQ(w.access_entries(), (std::vector<std::int32_t>{-777, 888})) << name;
    if (std::string(name) == "replaced by a rename") {
      EXPECT_EQ(w.access_entries("BEFORE"), (std::vector<std::int32_t>{555, 777}));
    }
    EXPECT_TRUE(w.seen("THE OLD READING")) << name;
    const ScoreFile scores = w.scores();
    ASSERT_EQ(scores.records.size(), 1u) << name;
    EXPECT_EQ(scores.records[0][1], "100") << name;
    EXPECT_EQ(scores.records[0].size(), 10u) << name;
  }
}

// Cut short or removed before the number is typed: nothing can be locked
// out, so the attempt ends with the message and nothing is written.
TEST(QuizFileChanges, AQuizGoneBeforeTheAccessNumberEndsTheAttemptWithAMessage) {
  for (const char* name : {"cut short", "emptied", "removed"}) {
    QuizWorld w;
    w.write_quiz(old_quiz());
    const fs::path path = w.course_path() / "CELLS.QIZ";
    const Change& change = *std::find_if(changes().begin(), changes().end(),
                                         [&](const Change& c) { return std::string(c.name) == name; });
    w.script.type("777").when_taken([&] { change.make(path); }).key("\r");
    w.script.key(" ");  // the message
    w.take();           // then back to the quiz list, where the script ends

    EXPECT_TRUE(w.seen(kQuizUnreadable)) << name;
    EXPECT_FALSE(w.seen("Lastname, Firstname")) << name;
    EXPECT_FALSE(fs::exists(w.course_path() / "CELLS.SCR")) << name;
    if (fs::exists(path)) {
      EXPECT_LE(fs::file_size(path), 500u) << name;  // not written
    }
  }
}

}  // namespace
}  // namespace velmar::quiz
