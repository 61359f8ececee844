// The please-wait box and the quiz list of a course.
#pragma once

#include <string>
#include <vector>

#include "state/program.h"

namespace velmar::ui {

void show_please_wait(platform::Console& con, ColourDisplay colour_display);

// names is resized to 131 places. quiz_name: the chosen quiz, or "KILL".
// count: 1 (the only quiz taken), 13 (chosen) or 27 (Esc).
void list_course_quizzes(Program& program, std::vector<std::string>& names, ColourDisplay colour_display,
                         const std::string& data_drive, const std::string& data_dir,
                         const std::string& course_name, std::string& quiz_name, int& count);

}  // namespace velmar::ui
