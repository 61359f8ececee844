// The quiz list of a course.
#include "ui/quiz_lists.h"

#include <gtest/gtest.h>

#include "platform/screen_golden.h"
#include "state/error_recovery.h"
#include "state/shell_world.h"

namespace velmar::ui {
namespace {

using test::page_text;
using test::ShellWorld;

struct QuizList : ShellWorld {
  // Runs the list for a course of the data directory "\TESTER".
  void run(const std::string& course, const std::string& data_dir = "\\TESTER") {
    const QuizListResult listed = list_course_quizzes(program, ColourDisplay::colour, "C:", data_dir, course);
    end = listed.end;
    quiz_name = listed.quiz_name;
  }
  QuizListEnd end = QuizListEnd::none_usable;
  std::string quiz_name;
};

TEST(QuizList, TheOnlyQuizIsTakenWithoutAsking) {
  QuizList w;
  w.write("TESTER/BIO/CELLS.QIZ", "x");
  w.write("TESTER/BIO/CELLS.SCR", "x");
  ASSERT_TRUE(w.files.change_directory("C:\\TESTER").ok());
  w.run("BIO");
  EXPECT_EQ(w.quiz_name, "CELLS");
  EXPECT_EQ(w.end, QuizListEnd::only_quiz);
  EXPECT_TRUE(w.keys.seen.empty());
  EXPECT_EQ(*w.files.current_directory('C'), "\\TESTER");
  EXPECT_EQ(w.program.errors.installed, Handler::none);
}

TEST(QuizList, SeveralQuizzesAreChosenOrLeftWithEscape) {
  for (const char* last_key : {"\r", "\x1b"}) {
    QuizList w;
    w.write("TESTER/BIO/ZOO.QIZ", "x");
    w.write("TESTER/BIO/cells.qiz", "x");
    w.write("TESTER/BIO/Photosynthesis.QIZ", "x");
    ASSERT_TRUE(w.files.change_directory("C:\\TESTER").ok());
    w.script.ext(platform::scan::down).key(last_key);
    w.run("BIO");
    ASSERT_FALSE(w.keys.seen.empty());
    const auto& chooser = w.keys.seen[0];
    EXPECT_EQ(page_text(chooser, 2, 15, 50), "Use arrow keys to choose file, then press [ENTER].");
    EXPECT_EQ(page_text(chooser, 4, 30, 23), "Press [ESC] to go back.");
    EXPECT_EQ(page_text(chooser, 8, 3, 8), "CELLS   ");
    EXPECT_EQ(page_text(chooser, 9, 3, 8), "PHOTOSYN");
    EXPECT_EQ(page_text(chooser, 10, 3, 8), "ZOO     ");
    if (last_key[0] == '\r') {
      EXPECT_EQ(w.end, QuizListEnd::chosen);
      EXPECT_EQ(w.quiz_name, "PHOTOSYNTHESIS");  // the whole name: it opens the file
      EXPECT_TRUE(w.files.read_text("C:BIO\\" + w.quiz_name + ".QIZ").ok());
    } else {
      EXPECT_EQ(w.end, QuizListEnd::escaped);
      EXPECT_EQ(w.quiz_name, "");
    }
    EXPECT_EQ(*w.files.current_directory('C'), "\\TESTER");
  }
}

TEST(QuizList, NoQuizzesOrNoCourseShowTheBox) {
  struct Case {
    const char* course;
    const char* data_dir;
  };
  const Case cases[] = {{"EMPTY", "\\TESTER"}, {"MISSING", "\\TESTER"}, {"TESTER", "\\"}};
  for (const auto& c : cases) {
    QuizList w;
    w.make_dirs("TESTER/EMPTY");
    w.write("TESTER/EMPTY/NOTES.TXT", "x");
    w.make_dirs("TESTER/EMPTY/DIR.QIZ");  // a folder, not a quiz
    w.script.key("x");
    w.run(c.course, c.data_dir);
    EXPECT_EQ(w.end, QuizListEnd::none_usable) << c.course;
    EXPECT_EQ(w.quiz_name, "") << c.course;
    EXPECT_FALSE(w.program.errors.list_error_flag);
    EXPECT_EQ(w.program.errors.installed, Handler::none);
    ASSERT_EQ(w.keys.seen.size(), 1u) << c.course;
    const auto& box = w.keys.seen[0];
    EXPECT_SCREEN(box, R"(









                      ╔══════════════════════════════════╗ ▄
                      ║ There are no quizzes on file for ║ █
                      ║           this course.           ║ █
                      ║                                  ║ █
                      ║          Press any key.          ║ █
                      ╚══════════════════════════════════╝ █
                      ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
    EXPECT_EQ(test::page_attr(box, 11, 25), platform::make_attr(15, 5));
  }
}

// The list holds 131 names and the screen shows 128: the bottom line of the
// list's frame tells how many quizzes there are, and stays a plain frame
// line when all are shown.
TEST(QuizList, SaysWhenMoreQuizzesThanTheScreenShows) {
  struct Case {
    int quizzes;
    std::string line;
  };
  const Case cases[] = {
      {128, ""},
      {129, "Only the first 128 of 129 quizzes are listed."},
      {150, "Only the first 128 of 150 quizzes are listed."},
  };
  for (const auto& c : cases) {
    QuizList w;
    for (int i = 0; i < c.quizzes; ++i) w.write("TESTER/BIO/Q" + std::to_string(1000 + i) + ".QIZ", "x");
    ASSERT_TRUE(w.files.change_directory("C:\\TESTER").ok());
    w.script.key("\x1b");
    w.run("BIO");
    ASSERT_FALSE(w.keys.seen.empty());
    const auto& chooser = w.keys.seen[0];
    // The frame's bottom line runs from column 2 to 78.
    std::string frame = "╚";
    for (int i = 0; i < 75; ++i) frame += "═";
    frame += "╝";
    if (!c.line.empty()) {
      std::string middle = " " + c.line + " ";
      std::string with_line = frame.substr(0, 3 + 14 * 3);
      with_line += middle;
      with_line += frame.substr(3 + (14 + middle.size()) * 3);
      frame = with_line;
    }
    EXPECT_EQ(page_text(chooser, 24, 2, 77), frame) << c.quizzes;
    EXPECT_EQ(page_text(chooser, 23, 66, 8), "Q1127   ") << c.quizzes;  // the 128th, last cell
  }
}

// Names are read as DOS reads them, without the blanks at their end: the
// course "BIOLOGY " that "F:BIOLOGY /T:X" gives is BIOLOGY, and a host folder
// "CHEM " is the course CHEM.
TEST(QuizList, TrailingBlanksInTheCourseNameAreIgnored) {
  struct Case {
    const char* folder;  // on the host
    const char* course;  // as asked for
  };
  for (const Case& c :
       {Case{"TESTER/BIOLOGY", "BIOLOGY "}, Case{"TESTER/CHEM ", "CHEM"}, Case{"TESTER/CHEM ", "chem   "}}) {
    QuizList w;
    w.write(std::string(c.folder) + "/ONE.QIZ", "x");
    w.write(std::string(c.folder) + "/TWO.QIZ", "x");
    ASSERT_TRUE(w.files.change_directory("C:\\TESTER").ok());
    w.script.key("\r");
    w.run(c.course);
    EXPECT_EQ(w.end, QuizListEnd::chosen) << c.course;
    EXPECT_EQ(w.quiz_name, "ONE") << c.course;
    EXPECT_TRUE(w.screens_with("There are no quizzes on file for").empty()) << c.course;
    EXPECT_EQ(*w.files.current_directory('C'), "\\TESTER") << c.course;
  }
}

TEST(QuizList, RootDataDirectoryReachesTheCourseBelowTheRoot) {
  QuizList w;
  w.write("BIO/ONLY.QIZ", "x");
  w.run("BIO", "\\");
  EXPECT_EQ(w.quiz_name, "ONLY");
  EXPECT_EQ(*w.files.current_directory('C'), "\\");
}

}  // namespace
}  // namespace velmar::ui
