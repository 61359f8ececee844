/*
 * Turns a finished attempt into one score record and appends it to the quiz's score file.
 * record_score settles the path, builds the record, and hands append_score_record a header
 * callback and a lock-wait callback, all under the program's error handling. The header callback
 * classifies questions as typed or not, relying on what the attempt already knows and reading the
 * quiz file only for questions it did not show. A failure ends as a log entry and a false return,
 * so the caller has no error to unpack.
 */
#include "quiz/score_recording.h"

#include "quiz/grading.h"
#include "quiz/lock_wait.h"
#include "quiz_files/quiz_paths.h"
#include "state/error_recovery.h"
#include "state/failure_log.h"
#include "state/program.h"
#include "text/format_question.h"

namespace velmar::quiz {

ScoreRecord make_score_record(const QuizRun& run, platform::Clock& clock) {
  const AttemptTotals totals = attempt_totals(run.attempt);
  ScoreRecord record;
  record.student_name = run.student_name;
  record.percent = record_percent(totals.score, totals.points);
  record.points = totals.points;
  record.score = totals.score;
  // Only the first five characters are kept, so a clock text of "14:05:59" is stored as "14:05". A
  // shorter text is kept whole.
  record.date_text = clock.date_text().substr(0, 5);
  record.time_text = clock.time_text().substr(0, 5);
  record.access_number = run.access_number;
  record.answers = score_record_answers(run.attempt, order_rows_of(run.answer_order));
  return record;
}

Result<std::vector<bool>> typed_answer_questions(const QuizRun& run, platform::Random& random,
                                                 platform::Clock& clock) {
  const int n = run.attempt.question_count;
  std::vector<bool> typed(static_cast<std::size_t>(n), false);
  for (int q = 1; q <= n; ++q) {
    const QuestionKind kind = run.attempt.question_kinds[static_cast<std::size_t>(q - 1)];
    // A kind already settled in the attempt is reused, which saves reading the record. Question
    // numbers start at 1 and the vector at 0, so question 3 fills typed[2].
    if (kind != QuestionKind::not_shown) {
      typed[static_cast<std::size_t>(q - 1)] = kind == QuestionKind::typed;
      continue;
    }
    // One unreadable record fails the whole classification; no partly filled table is returned.
    auto record = run.quiz->read_question(q);
    if (!record) return record.error();
    // Only the kind is wanted: no shuffling, nothing kept in the attempt's
    // answer orders.
    text::FormattedQuestion formatted;
    text::AnswerOrderTable scratch;
    bool reuse_order = false;
    const text::QuestionToFormat question{.question_text = record->text,
                                          .answer_code = record->code_field,
                                          .shuffle_limit = static_cast<char>(record->shuffle_limit),
                                          .randomize = false,
                                          .question_number = q,
                                          .fill_in_limit = run.fill_in_limit};
    text::format_question(question, reuse_order, scratch, formatted, random, clock);
    typed[static_cast<std::size_t>(q - 1)] = formatted.typed_answer != 0;
  }
  return typed;
}

bool record_score(Program& program, const QuizRun& run, const std::string& drive, const std::string& course,
                  const std::string& quiz_name) {
  auto& errors = program.errors;
  auto path = score_file_path(drive, course, quiz_name);
  // Without a path there is no file to name, so the log entry carries the quiz name instead.
  if (!path) {
    log_failure(program, "score not recorded", text_for_log(quiz_name), path.error().message);
    return false;
  }
  // Built before any waiting for the lock, so the recorded time does not include that wait.
  const ScoreRecord record = make_score_record(run, program.io.clock);
  auto make_header = [&]() -> Result<ScoreFileHeader> {
    // A generator of its own, so that classifying questions leaves the
    // program's sequence alone.
    platform::Random scratch_random;
    auto typed = typed_answer_questions(run, scratch_random, program.io.clock);
    if (!typed) return typed.error();
    return make_score_header(*typed);
  };
  install_handler(program, Handler::mark_main_error);
  errors.main_error_mark.clear();
  // The handler stays installed after the record, as after every score file
  // test.
  // The record must be written: while another program holds the score
  // file's lock the student is told, with no way to give up.
  LockWaiter waiter(program, "The score file is busy. Waiting...", false);
  // Declared outside the lambda because guarded hands back only a bool; the append's error message
  // reaches the log through this variable.
  platform::Error failure;
  const bool recorded = guarded(program, [&] {
    platform::Status s = append_score_record(program.io.files, *path, make_header, record, waiter.callback());
    if (!s) failure = s.error();
    return s;
  });
  if (!recorded) log_failure(program, "score not recorded", file_for_log(program, *path), failure.message);
  return recorded;
}

}  // namespace velmar::quiz
