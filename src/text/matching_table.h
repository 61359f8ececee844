// The question formatter's table and key of a matching question.
#pragma once

#include <string>
#include <vector>

#include "text/format_question.h"

namespace velmar::text::detail {

// The matching table appended to (or replacing) the question lines and the
// key. `answers` are labelled and arranged; `descriptions` are in written
// order; `order` gives the written number at each shown position.
void build_matching_table(std::vector<std::string> answers, const std::vector<std::string>& descriptions,
                          const std::vector<int>& order, FormattedQuestion& f);

}  // namespace velmar::text::detail
