// The attempts recorded in a score file, as a readable table, CSV or JSON.
#pragma once

#include <ostream>
#include <string>

#include "quiz_files/score_file.h"

namespace velmar::tools {

enum class ScoreFormat { table, csv, json };

// One row per recorded attempt: name, percent, points, score, date, time,
// access number, then each question's mark ("+", "-", or "" for a survey
// question) and answer; a question that was not presented has neither (an
// empty CSV pair, null in JSON). Texts are converted to UTF-8. The records
// are read in place and the output made in one string.
void write_score_report(const quiz::ScoreFileView& scores, ScoreFormat format, std::ostream& stream);
std::string score_report(const quiz::ScoreFileView& scores, ScoreFormat format);

}  // namespace velmar::tools
