// The question formatter's splitting of the answer list and shuffling of the
// answers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "text/format_question.h"

namespace velmar::text::detail {

// Splits the answer list (starting at its first label) into at most 20
// answers, each still carrying its label and delimiter, trimmed, plus one
// trailing blank.
std::vector<std::string> split_answers(std::string_view list, char delimiter);

// Puts the first `count` answers in random or stored order. `order` receives,
// for each shown position, the written number of the answer there (answers
// beyond `count` keep their places); `row` is read when reuse_order is set
// and holds a valid order, and written otherwise. Returns the arranged
// answers. `descriptions` (matching only) stay in written order.
std::vector<std::string> shuffle_answers(const std::vector<std::string>& answers, int count, bool reuse_order,
                                         AnswerOrderRow& row, platform::Random& random,
                                         std::vector<int>& order);

}  // namespace velmar::text::detail
