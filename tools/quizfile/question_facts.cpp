#include "quizfile/question_facts.h"

#include "platform/clock.h"
#include "platform/codepage/ascii.h"

namespace velmar::tools {

QuestionFacts question_facts(std::string_view question_text, char code, std::uint8_t shuffle_limit,
                             int fill_in_limit) {
  QuestionFacts facts;
  // The formatter reseeds the generator from the clock; a fixed clock keeps
  // the result the same on every run.
  platform::FixedClock clock(0);
  platform::Random random(0);
  text::AnswerOrderTable order(1);
  bool reuse = false;
  const text::QuestionToFormat question{.question_text = std::string(question_text),
                                        .answer_code = {static_cast<char>(code), '\0'},  // code XOR 0 = code
                                        .shuffle_limit = static_cast<char>(shuffle_limit),
                                        .randomize = false,
                                        .question_number = 1,
                                        .fill_in_limit = fill_in_limit};
  text::format_question(question, reuse, order, facts.formatted, random, clock);
  const auto& f = facts.formatted;
  facts.answer_count = f.answer_count;

  facts.fill_in = platform::upper_case(question_text).find("FITB") != std::string::npos;
  // The formatter reports a matching question by its key line and "EXACT",
  // or by the too-wide message when the table does not fit.
  facts.matching =
      !facts.fill_in && f.answer_count > 0 &&
      ((f.typed_answer == 1 && f.answer_lines[2] == "EXACT") || f.answer_lines[1] == text::kMatchingTooWide1);
  return facts;
}

int derived_matching_count(const QuestionFacts& facts) { return facts.matching ? facts.answer_count : 0; }

}  // namespace velmar::tools
