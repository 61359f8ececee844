// The question formatter's layout of multiple-choice answers.
#pragma once

#include <string>
#include <vector>

#include "text/format_question.h"

namespace velmar::text::detail {

// Choice layout: wrapping of long answers, the too-many-lines message, the
// indent, ")" labels for "}" lists and the column layout.
void lay_out_choice_answers(std::vector<std::string> answers, char delimiter, FormattedQuestion& f);

}  // namespace velmar::text::detail
