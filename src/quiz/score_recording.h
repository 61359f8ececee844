// Appending the attempt to the quiz's score file.
#pragma once

#include <string>

#include "quiz/quiz_run.h"
#include "quiz_files/score_file.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

// The record of a finished attempt (match letters already in the
// question's own order): the name, the stored percentage, points possible,
// score, "mm-dd", "hh:mm", the access number as typed and every question's
// mark and answer.
ScoreRecord make_score_record(const QuizRun& run, platform::Clock& clock);

// Which questions take a typed answer, for the width table of a new score
// file. Questions not shown in this attempt are read and formatted now.
Result<std::vector<bool>> typed_answer_questions(const QuizRun& run, platform::Random& random,
                                                 platform::Clock& clock);

// Appends the record to drive + course + "\" + name + ".SCR", creating the
// file when it is missing, under the handler that marks main_error_mark. The
// write is locked and short, and the header counts the new record only once
// it is on the disk, so records already in the file are never lost. Returns
// false when the score could not be recorded.
bool record_score(Program& program, const QuizRun& run, const std::string& drive, const std::string& course,
                  const std::string& quiz_name);

}  // namespace velmar::quiz
