// The paths of a quiz's files.
#include <gtest/gtest.h>

#include "quiz_files/quiz_paths.h"

namespace velmar::quiz {
namespace {

// The separator is added only when the directory does not already end with one.
TEST(QuizPaths, PathsAreTheCourseDirectoryAndTheTrimmedName) {
  EXPECT_EQ(*score_file_path("C:", "\\TESTER\\BIO", " FINAL "), "C:\\TESTER\\BIO\\FINAL.SCR");
  EXPECT_EQ(*quiz_file_path("C:", "\\TESTER\\BIO\\", "FINAL"), "C:\\TESTER\\BIO\\FINAL.QIZ");
  // A name has to stay a single plain file name: blanks, separators, drive colons, wildcards, a
  // leading dot and control characters are refused.
  for (const char* bad : {"", "   ", "..\\X", "A\\B", "A/B", "C:X", "*", "Q?", ".HIDDEN", "A\tB"}) {
    EXPECT_FALSE(quiz_file_path("C:", "\\TESTER\\BIO", bad).ok()) << bad;
    EXPECT_FALSE(score_file_path("C:", "\\TESTER\\BIO", bad).ok()) << bad;
  }
}

}  // namespace
}  // namespace velmar::quiz
