// What would go wrong when students take a quiz: improper answer codes,
// texts the formatter cannot lay out, links to documents or graphics the
// file does not hold, a survey count that disagrees with the Z codes, option
// numbers the options screen cannot show, access numbers that admit two
// students or none.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quiz_files/quiz_file_writer.h"

namespace velmar::tools {

// One sentence per problem, e.g. "question 4: key F names no answer ...";
// empty when the quiz is sound.
std::vector<std::string> check_quiz(const quiz::QuizModel& model);

// What a teacher may not have meant but students do not trip on, one
// sentence each: a quiz that records no score.
std::vector<std::string> check_notes(const quiz::QuizModel& model);

// A quiz file longer than its records need (the header, questions, access
// records, document directory and texts, graphics directory and images):
// the sentence that says so, else nothing. The bytes must read as a quiz.
std::optional<std::string> check_file_length(const std::string& bytes);

}  // namespace velmar::tools
