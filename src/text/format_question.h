// The question formatter: turns the marked-up text of a question record into
// the question lines, answer lines, correct letter, accepted fill-in answers,
// matching key and note that the quiz run shows and grades. It draws nothing
// and waits for nothing; the only effects outside the record are the limit
// beeps (counted in `beeps`, sounded by the caller) and the reseeding of the
// shared random generator before answers are shuffled.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace velmar::text {

// Lines of each kind a formatted question can hold.
inline constexpr int kMaxFormattedLines = 20;
// Answers a question can have, and positions per AnswerOrderTable row.
inline constexpr int kMaxAnswers = 20;

// The record the formatter fills. The line arrays are numbered from 1 like the
// screen texts: [1]..[20] are the lines, [0] is never used.
struct FormattedQuestion {
  // The question part, one display line each (line 1 is shown four columns
  // further right by the quiz run). Positions above the count keep what they
  // held before the call.
  std::array<std::string, kMaxFormattedLines + 1> question_lines;
  int question_line_count = 0;
  // Multiple choice: the answer lines as shown. Fill-in: the accepted answers.
  // Matching: the key (line 1) and "EXACT" (line 2). Every call empties all of
  // them before filling; positions above the count are empty.
  std::array<std::string, kMaxFormattedLines + 1> answer_lines;
  int answer_line_count = 0;
  int answer_count = 0;    // answers written in the text; 0 = no answer list
  int answer_indent = 0;   // blanks before each answer line
  int answer_columns = 1;  // 1-4
  // The correct answer as a position letter after shuffling ("A" = the first
  // answer shown); "Z" (survey) and any letter that names no answer pass
  // through unchanged.
  char correct_letter = ' ';
  std::string note_text;  // the text after "::", at most 71 characters
  // 0 = choice question; a fill-in question holds the position of "FITB" in
  // the text, a matching question 1.
  int typed_answer = 0;
  // Beeps the limit messages asked for in this call; the caller sounds them.
  int beeps = 0;
};

// Per question, for each shown position (0-based) the number (from 1, in the
// order written) of the answer shown there. A row whose first entry is 0 has
// never been shuffled. Row question_number - 1 belongs to question
// question_number; the caller sizes the table to the question count.
using AnswerOrderRow = std::array<int, kMaxAnswers>;
using AnswerOrderTable = std::vector<AnswerOrderRow>;

// The question to format and how its answers may be arranged.
struct QuestionToFormat {
  // The raw text field of the question record (CP437, blank padded).
  std::string question_text{};
  // The 2-byte scrambled key: the correct letter is the exclusive-or of its
  // bytes (missing bytes count as 0).
  std::string answer_code{};
  // How many leading answers may move: code - 64 ("D" = 4); "@", a blank or
  // anything below "B" means none.
  char shuffle_limit = ' ';
  // Shows choice answers in random order.
  bool randomize = false;
  // The question's number (from 1): selects the order table row. A number
  // outside the table shuffles without storing.
  int question_number = 0;
  // Greatest length of an accepted fill-in answer.
  int fill_in_limit = 0;
};

// Formats one question into `formatted`.
//   reuse_order     in/out: true reuses the order stored in the table row;
//                   cleared after a multiple-choice layout.
//   order_table     in/out: the stored answer orders, one row per question.
//   random, clock   the shared generator, reseeded from clock's time of day
//                   before the answers of a choice or matching question are
//                   shuffled.
void format_question(const QuestionToFormat& input, bool& reuse_order, AnswerOrderTable& order_table,
                     FormattedQuestion& formatted, platform::Random& random, platform::Clock& clock);

// The limit messages the formatter puts into the lines.
inline constexpr std::string_view kTooManyQuestionLines =
    "TOO MANY LINES IN QUESTION (NOT COUNTING ANSWERS), MAXIMUM = 20!";
inline constexpr std::string_view kTooManyAnswerLines = "---TOO MANY ANSWER LINES, MAXIMUM = 20!!!!---";
inline constexpr std::string_view kMatchingTooWide1 = "ERROR! The longest description and longest answer";
inline constexpr std::string_view kMatchingTooWide2 = "add up to more than 68 characters!!!!";

}  // namespace velmar::text
