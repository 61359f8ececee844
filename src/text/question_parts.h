// A question text taken apart as the formatter and the instructors' reports
// both need it: links removed, the fill-in part and the note cut out, the
// question and its answer list apart, and the answers as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmar::text {

struct QuestionParts {
  std::string question;      // before the answer list, trimmed, one blank after
  std::string list;          // from the first label ("A)" or "A}") on, trimmed right; "" when none
  char delimiter = ')';      // ')' or, when the text holds "A}", '}'
  std::string fill_in_part;  // "FITB" up to the note or the end; "" when none
  int fill_in_position = 0;  // position of "FITB" in the text without links, from 1; 0 when none
  std::string note;          // after "::", trimmed, at most 71 characters
};
QuestionParts split_question_parts(std::string_view question_text);

// One answer as written, its label and delimiter gone. In a matching list
// ("A) description \ answer") the description goes apart and the answer
// keeps one blank in front, as the matching table lays it out.
struct WrittenAnswer {
  std::string text;
  std::string description;  // matching only
};
// The answers of a list (split_answers), at most 20.
std::vector<WrittenAnswer> written_answers(std::string_view list, char delimiter);
bool is_matching_list(std::string_view list);

}  // namespace velmar::text
