// The tables of one quiz attempt that the question screens fill and the
// grading reads: the order of each section, the answer of every presented
// position, the kind of every question shown, the running score and the
// bonus points of matching questions. Plain records; the quiz run owns one
// per attempt and hands it to the routines by reference.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "quiz/question_order.h"

namespace velmar::quiz {

enum class Section { survey, graded };

// What a question turned out to be when it was formatted for the screen; the
// score file needs it for its field widths.
enum class QuestionKind : std::int16_t { not_shown = 0, choice = 1, typed = 2 };

// The answer given at one position of a section.
struct PositionAnswer {
  int chosen = 0;  // displayed answer number 1..20 of a choice question, 0 = none
  // 0 = not correct, 1 = correct; a matching question holds +c when all c
  // matches are right and -c (c right) otherwise.
  int correctness = 0;
  std::string typed;       // fill-in or match text as stored ("" = none, "." = entered blank)
  int matching_count = 0;  // items of a matching question, set when its text is evaluated
  // A matching answer's letters as typed (displayed order), kept for the
  // review once `typed` has been rewritten into the question's own order.
  std::string displayed_letters;
};

struct Attempt {
  int question_count = 0;                      // N
  int survey_count = 0;                        // S: questions 1..S are the survey section
  QuestionOrder survey_order;                  // positions 1..S
  QuestionOrder graded_order;                  // positions 1..P
  std::vector<PositionAnswer> survey_answers;  // position p at [p - 1]
  std::vector<PositionAnswer> graded_answers;  // position p at [p - 1]
  std::vector<QuestionKind> question_kinds;    // question q at [q - 1]
  int running_score = 0;                       // points earned in the graded section so far
  int matching_bonus = 0;                      // E, from matching_bonus() once the graded order is known
  bool letters_in_own_order = false;           // match letters already rewritten
};

// An attempt of N questions with S survey questions: the survey order is
// 1..S, the graded order empty until set_graded_order.
Attempt make_attempt(int question_count, int survey_count);

// Installs the graded order (P positions) with unanswered positions.
void set_graded_order(Attempt& attempt, QuestionOrder order);

// P: the number of graded positions.
int graded_positions(const Attempt& attempt);

// The question shown at `position` (1-based) of a section.
int question_at(const Attempt& attempt, Section section, int position);

// The answer record of `position` (1-based) of a section.
PositionAnswer& answer_at(Attempt& attempt, Section section, int position);
const PositionAnswer& answer_at(const Attempt& attempt, Section section, int position);

// The answer order row of a question, as kept by the quiz run for the
// formatter: entry k - 1 is the question's own (written) number of the
// answer shown at displayed position k; 0 means the answer there was not
// moved. An empty span means no answer moved.
using AnswerOrderLookup = std::function<std::span<const int>(int question_number)>;

}  // namespace velmar::quiz
