// The readable source of a quiz file: the inverse of building, so that
// building the shown source gives the same quiz.
#pragma once

#include <string>

#include "quiz_files/quiz_file_writer.h"

namespace velmar::tools {

// The model as source text (UTF-8 TOML). Documents are shown inline as
// text, graphics as rows of hex digits.
std::string show_quiz_source(const quiz::QuizModel& model);

}  // namespace velmar::tools
