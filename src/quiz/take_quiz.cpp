#include "quiz/take_quiz.h"

#include <vector>

#include "ui/quiz_lists.h"

namespace velmar::quiz {

// Until the quiz run is complete: the quiz list of the course, then back.
void take_quiz(Program& program, std::int16_t& colour_display, std::string& data_drive,
               std::string& course_name, std::string& quiz_name, std::int16_t& /*entry_mode*/,
               std::string& data_dir, std::int16_t& /*fill_in_limit*/) {
  if (!quiz_name.empty()) return;
  std::vector<std::string> names;
  int count = 0;
  ui::list_course_quizzes(program, names, colour_display, data_drive, data_dir, course_name,
                          quiz_name, count);
  if (count == 27) quiz_name.clear();
}

}  // namespace velmar::quiz
