// The question formatter's accepted answers of a fill-in question.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/format_question.h"

namespace velmar::text::detail {

// Accepted answers of a fill-in question. `split` are the answers as split
// from the list (labels included), `fill_in_part` begins with "FITB".
void build_fill_in_answers(const std::vector<std::string>& split, std::string_view fill_in_part,
                           int fill_in_limit, FormattedQuestion& f);

}  // namespace velmar::text::detail
