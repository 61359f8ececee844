/*
 * Builds the graded question order from the run's options, regroups it by linked document when the
 * quiz has documents, and installs it in the attempt together with the matching bonus. The
 * question records are read between those steps, and a failed read returns its error before the
 * attempt is changed. The bonus is worked out from the questions in the final order, so it has to
 * follow the selection.
 */
#include "quiz/graded_order.h"

#include <cstdint>
#include <string>
#include <vector>

#include "quiz/question_order.h"
#include "text/document_link.h"

namespace velmar::quiz {

namespace {

// The document each position's question links to ("" = none).
Result<std::vector<std::string>> documents_of(const QuizFile& quiz, const QuestionOrder& order) {
  std::vector<std::string> documents;
  documents.reserve(order.size());
  for (int question : order) {
    auto record = quiz.read_question(question);
    if (!record) return record.error();
    std::string text = record->text;
    std::string graphic;
    int graphic_position = 0, document_position = 0;
    text::find_document_link(text, graphic, graphic_position, document_position);
    // The link search works in place: text went in as the question's text and now holds the
    // document name.
    documents.push_back(text);
  }
  return documents;
}

}  // namespace

platform::Status prepare_graded_order(QuizRun& run, platform::Random& random) {
  const QuizFile& quiz = *run.quiz;
  Attempt& attempt = run.attempt;
  QuestionOrder order = build_graded_order(attempt.question_count, attempt.survey_count, run.option_yes(3),
                                           run.option_number(12), random);
  if (run.has_documents()) {
    auto documents = documents_of(quiz, order);
    if (!documents) return documents.error();
    group_by_document(order, *documents);
  }

  std::vector<std::uint8_t> stored_counts;
  stored_counts.reserve(order.size());
  for (int question : order) {
    auto record = quiz.read_question(question);
    if (!record) return record.error();
    stored_counts.push_back(record->matching_count);
  }
  // Question 1 alone carries the matching mark for the whole quiz; an empty quiz has no such
  // record and stays unmarked.
  bool marked_matching = false;
  if (quiz.question_count() > 0) {
    auto first = quiz.read_question(1);
    if (!first) return first.error();
    marked_matching = first->matching_flag == 'X';
  }
  set_graded_order(attempt, std::move(order));
  attempt.matching_bonus = matching_bonus(marked_matching, stored_counts);
  return platform::ok_status();
}

}  // namespace velmar::quiz
