// The pieces of the question formatter, one file each: the question-line
// breaking, the answer list, the choice layout, the fill-in answers and the
// matching table. Positions in comments count characters from 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii.h"
#include "platform/clock.h"
#include "text/format_question.h"

namespace velmar::text::detail {

// Blanks only (code 32); other control bytes are text.
using platform::trim_blanks;
std::string trim_left(std::string_view s);
std::string trim_right(std::string_view s);
bool all_blank(std::string_view s);
// a-z to A-Z; every other byte unchanged.
using platform::upper_case;

// The last blank at or before `width`, searching down to position 3; 0 when
// there is none. Counts from 1.
std::size_t last_blank_before(std::string_view s, std::size_t width);

// round((72 - widest) / 2), halves to the even neighbour.
int centred_indent(int widest);

// Breaks the question part into question lines 1-20 of `f`, with the "@"
// line breaks and the too-many-lines message.
void break_question_lines(std::string rest, formatted_question& f);

// Splits the answer list (starting at its first label) into at most 20
// answers, each still carrying its label and delimiter, trimmed, plus one
// trailing blank.
std::vector<std::string> split_answers(std::string_view list, char delimiter);

// Puts the first `count` answers in random or stored order. `order` receives,
// for each shown position, the written number of the answer there (answers
// beyond `count` keep their places); `row` is read when reuse_order is set
// and holds a valid order, and written otherwise. Returns the arranged
// answers. `descriptions` (matching only) stay in written order.
std::vector<std::string> shuffle_answers(const std::vector<std::string>& answers, int count,
                                         bool reuse_order, answer_order_row& row,
                                         platform::Random& random, std::vector<int>& order);

// Choice layout: wrapping of long answers, the too-many-lines message, the
// indent, ")" labels for "}" lists and the column layout.
void lay_out_choice_answers(std::vector<std::string> answers, char delimiter,
                            formatted_question& f);

// Accepted answers of a fill-in question. `split` are the answers as split
// from the list (labels included), `fill_in_part` begins with "FITB".
void build_fill_in_answers(const std::vector<std::string>& split, std::string_view fill_in_part,
                           int fill_in_limit, formatted_question& f);

// The matching table appended to (or replacing) the question lines and the
// key. `answers` are labelled and arranged; `descriptions` are in written
// order; `order` gives the written number at each shown position.
void build_matching_table(std::vector<std::string> answers,
                          const std::vector<std::string>& descriptions,
                          const std::vector<int>& order, formatted_question& f);

}  // namespace velmar::text::detail
