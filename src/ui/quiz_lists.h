// The please-wait box and the quiz list of a course.
#pragma once

#include <string>
#include <vector>

#include "state/program.h"

namespace velmar::ui {

void show_please_wait(platform::Console& con, ColourDisplay colour_display);

// What the quiz list of a course came to.
enum class QuizListEnd {
  chosen,       // the student chose a quiz from the list
  only_quiz,    // the course has one quiz, taken without asking
  escaped,      // the student left the list with [ESC]
  none_usable,  // no quiz, or the course folder cannot be listed: the box said so
};
struct QuizListResult {
  QuizListEnd end = QuizListEnd::none_usable;
  std::string quiz_name;  // chosen, only_quiz: the quiz's full name in capitals; else ""
};

// The quiz files of course_name in the data directory data_dir of
// data_drive (at most 131 are listed, 128 shown): the only one is taken
// without asking, several are offered in the chooser, none shows the
// no-quizzes box and waits for a key. The drive's current directory is the
// data directory again afterwards.
QuizListResult list_course_quizzes(Program& program, ColourDisplay colour_display,
                                   const std::string& data_drive, const std::string& data_dir,
                                   const std::string& course_name);

}  // namespace velmar::ui
