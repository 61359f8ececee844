// Grading of the answers as they are given, the totals and percentages of an
// attempt, and the preparation of the answers for printing and recording.
// Screen-free: the question screens call these and draw the verdicts.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/attempt.h"
#include "quiz_files/score_file.h"
#include "text/format_question.h"

namespace velmar::quiz {

// ---------------------------------------------------------------------------
// The formatter's records as the grading reads them

// The accepted answers of a formatted question: answer lines 1..count.
std::span<const std::string> accepted_answers(const text::FormattedQuestion& formatted);

// Rows of the quiz run's answer order table (row q - 1 for question q); a
// question outside the table gets an empty row (no answer moved). The table
// must outlive the lookup.
AnswerOrderLookup order_rows_of(const text::AnswerOrderTable& table);

// ---------------------------------------------------------------------------
// Evaluating one answer

// A choice question: stores the displayed answer number `chosen` (0 = none)
// and grades it against `correct_letter` ("A" = displayed answer 1; "Z", the
// survey code, is never correct). A correct answer earns a point once; a
// change to a wrong answer takes it back. Returns whether it is correct.
bool evaluate_choice(PositionAnswer& answer, int& running_score, int chosen, char correct_letter);

// A typed question: stores `text` and, in the graded section, grades it.
// accepted: the formatter's answer lines up to their count (for a matching
// question line 1 is the key in displayed letters). matching_count: the
// question record's matching item count (0 = a fill-in question).
//  - fill-in: see fill_in_matches; a point is earned or taken back as for a
//    choice question.
//  - matching: the previous matches are taken off the score and the number c
//    of letters equal to the key at positions 1..m is added; correctness is
//    +c when all m are right, else -c.
// Returns whether the answer is correct (always false in the survey).
bool evaluate_typed(PositionAnswer& answer, int& running_score, Section section, std::string_view text,
                    std::span<const std::string> accepted, int matching_count);

// The characters that count in a non-exact comparison: after upper-casing
// only "+-0123456789BCDFGHJKLMNPQRSTVWXZ" are kept (no vowels, no Y, no
// punctuation or blanks): "Colour" and "color" both give "CLR".
std::string normalise_answer(std::string_view text);

// Whether one of the accepted answers is the word EXACT (any case): typed
// answers are then compared as they are, trimmed and upper-cased.
bool is_exact_mode(std::span<const std::string> accepted);

// Whether a fill-in text matches one of the accepted answers. The EXACT line
// itself never matches. An accepted answer that is blank never matches, and
// one that has no counting characters at all ("I", "A") is compared exactly,
// so that a blank or vowel-only answer cannot match it by chance.
bool fill_in_matches(std::string_view text, std::span<const std::string> accepted);

// Positions 1..matching_count at which `typed` and `key` hold the same letter.
int count_matching_letters(std::string_view typed, std::string_view key, int matching_count);

// ---------------------------------------------------------------------------
// Totals and percentages

struct AttemptTotals {
  int score = 0;   // points earned
  int points = 0;  // points possible: P + the matching bonus
};

// The score and points possible of an attempt. A quiz without graded
// questions has score 0 and its survey count as points possible.
AttemptTotals attempt_totals(const Attempt& attempt);

// 100 * score / points rounded to a whole number, halves upward (1 of 8 ->
// 13); 0 when points is 0. Computed in integers.
int screen_percent(int score, int points);

// floor(100 * score / points + 0.4), as stored in the score file (1 of 8 ->
// 12, 2 of 3 -> 67, 5 of 9 -> 55); 0 when points is 0. Computed in integers.
int record_percent(int score, int points);

// Graded positions whose correctness is below 1 (unanswered ones included).
int wrong_answer_count(const Attempt& attempt);

// ---------------------------------------------------------------------------
// Answers in the question's own order

// The question's own letter of displayed answer `chosen` (1..20) through its
// answer order row; 0 (or a position beyond the row) means not moved.
char own_order_letter(int chosen, std::span<const int> order_row);

// Typed match letters (displayed order) rewritten into the question's own
// order: each letter of one of the `choice_count` displayed choices becomes
// the own letter of that choice, any other character ".".
std::string own_order_match_letters(std::string_view typed, std::span<const int> order_row, int choice_count);

// At the end of an attempt: every answered matching position keeps its
// displayed letters in displayed_letters (for the review) and its typed text
// is rewritten into the question's own order (for printing and recording).
// Done once; a second call changes nothing.
void rewrite_match_letters(Attempt& attempt, const AnswerOrderLookup& order_row);

// The answer fields of the score record, question q at [q - 1]: survey
// questions with the mark " ", graded questions presented in this attempt
// with "+" (correctness above 0) or "-", the others not presented. The
// answer is the typed text in upper case, else the own letter of the chosen
// answer, else nothing.
std::vector<ScoreAnswer> score_record_answers(const Attempt& attempt, const AnswerOrderLookup& order_row);

}  // namespace velmar::quiz
