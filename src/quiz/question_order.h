// The order in which the questions of a section are presented: the survey
// section in question order, the graded section in question order or drawn
// at random, cut to the number of questions the quiz selects, with the
// questions that share a reading document brought together. Also the bonus
// points that matching questions add to the points possible.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace velmar::quiz {

// An order table: element p - 1 holds the question number shown at position
// p (question numbers count from 1 over the whole quiz, survey first).
using QuestionOrder = std::vector<int>;

// Positions 1..S hold questions 1..S.
QuestionOrder build_survey_order(int survey_count);

// The graded order of a quiz with question_count questions of which the first
// survey_count are the survey section (G = question_count - survey_count).
//  - random_order false: questions S+1..N in order.
//  - random_order true: questions S+1, S+2, ... are each put at a position
//    drawn as floor(RND * G) + 1 until an empty one comes up. From 300
//    questions on only round(0.9 * G) are drawn and the rest fill the empty
//    positions in ascending order, so that the last draws do not take long.
//  - selected_count n > 0 with G > n: G - n drawn filled positions are
//    emptied and the kept ones close up in their order (P = n).
// The size of the result is P. Every draw uses `random`.
QuestionOrder build_graded_order(int question_count, int survey_count, bool random_order, int selected_count,
                                 platform::Random& random);

// Brings the questions that share a document together. documents[p - 1] is
// the document name of the question at position p ("" = none). Scanning from
// position 1, each position with a document pulls every later position with
// the same document, in their order, to the positions right after it, one
// swap at a time; the scan goes on after the group. Positions 2, 7 and 9 of
// one document end up at 2, 3 and 4. Both tables are permuted alike.
void group_by_document(QuestionOrder& order, std::vector<std::string>& documents);

// Extra points possible for matching questions: each match scores one point,
// so a presented matching question of m items adds m - 1. Counted only when
// the first question record of the quiz carries the "X" mark.
// stored_counts: the matching item count byte as stored in the record of
// each presented graded question (0 or a blank: not a matching question).
int matching_bonus(bool quiz_marked_matching, std::span<const std::uint8_t> stored_counts);

}  // namespace velmar::quiz
