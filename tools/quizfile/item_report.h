// The item analysis (item_analysis.h) as a readable text, CSV or JSON, or as
// one self-contained HTML page.
#pragma once

#include <string>

#include "quizfile/item_analysis.h"
#include "quizfile/score_report.h"

namespace velmar::tools {

std::string item_report(const ItemAnalysis& analysis, ScoreFormat format);

// The page: inline CSS and SVG, no script, nothing loaded from elsewhere,
// every text from the quiz or the score file escaped. `title` names the
// quiz (UTF-8).
std::string item_report_html(const ItemAnalysis& analysis, const std::string& title);

}  // namespace velmar::tools
