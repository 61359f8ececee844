// What would go wrong when students take a quiz: improper answer codes,
// texts the formatter cannot lay out, links to documents or graphics the
// file does not hold, a survey count that disagrees with the Z codes.
#pragma once

#include <string>
#include <vector>

#include "quiz_files/quiz_file_writer.h"

namespace velmar::tools {

// One sentence per problem, e.g. "question 4: key F names no answer ...";
// empty when the quiz is sound.
std::vector<std::string> check_quiz(const quiz::QuizModel& model);

}  // namespace velmar::tools
