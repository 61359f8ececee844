// One quiz run: from the quiz list of a course to the after-quiz menu.
#pragma once

#include <cstdint>
#include <string>

#include "state/program.h"

namespace velmar::quiz {

// quiz_name in/out: "" asks for the quiz list; on return "" (the student left
// the list with Esc), "KILL" (the course has no usable quiz) or the quiz
// taken. entry_mode in/out: 0 = access numbers are not locked out, 1 =
// normal, 5 = the same student takes the same quiz again.
void take_quiz(Program& program, ColourDisplay& colour_display, std::string& data_drive,
               std::string& course_name, std::string& quiz_name, std::int16_t& entry_mode,
               std::string& data_dir, std::int16_t& fill_in_limit);

}  // namespace velmar::quiz
