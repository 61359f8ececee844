// What the quiz run will make of a question text: the formatter's layout
// without shuffling, and the facts the tool checks and derives from it.
#pragma once

#include <string>
#include <string_view>

#include "text/format_question.h"

namespace velmar::tools {

struct QuestionFacts {
  text::FormattedQuestion formatted;
  int answer_count = 0;   // answers written in the text
  bool matching = false;  // the answer list pairs descriptions and answers with "\"
  bool fill_in = false;   // "FITB" part present
};

// The length of the quiz's fill-in field: a typed answer and an accepted
// answer are cut to it.
inline constexpr int kFillInLimit = 20;

// Formats the text (code page 437) as the quiz run would show it with
// answers in written order; code is the decoded answer letter. A larger
// fill_in_limit keeps accepted answers whole, to find those the field cuts.
QuestionFacts question_facts(std::string_view question_text, char code, std::uint8_t shuffle_limit,
                             int fill_in_limit = kFillInLimit);

// The matching item count a question record should carry: the number of
// answers of a matching question, 0 for any other.
int derived_matching_count(const QuestionFacts& facts);

}  // namespace velmar::tools
