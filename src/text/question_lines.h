// The question formatter's breaking of the question part into display lines.
#pragma once

#include <string>

#include "text/format_question.h"

namespace velmar::text::detail {

// Breaks the question part into question lines 1-20 of `f`, with the "@"
// line breaks and the too-many-lines message.
void break_question_lines(std::string rest, FormattedQuestion& f);

}  // namespace velmar::text::detail
