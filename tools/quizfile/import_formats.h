// Readers of two plain-text quiz formats other programs write: GIFT and
// Aiken. What has no counterpart in a quiz is skipped with a warning that
// names its line.
#pragma once

#include <string_view>

#include "quizfile/import_questions.h"

namespace velmar::tools {

// GIFT: multiple choice, true/false, short answer (to fill-in), matching,
// "::title::", "//" comments and the escapes \~ \= \# \{ \} \: \\. Numeric
// ranges, essays and partial weights other than 100 and 0 are skipped.
ImportResult read_gift(std::string_view text, std::string_view label);

// Aiken: a question, its answers "A." or "A)" one a line, "ANSWER: X".
ImportResult read_aiken(std::string_view text, std::string_view label);

// Both formats are UTF-8 text: the line of the first byte that is not
// UTF-8 (a file saved as Windows-1252, say), or 0 when there is none.
int first_line_not_utf8(std::string_view text);

}  // namespace velmar::tools
