// The document viewer of a quiz attempt: the reading a question links
// ("[NAME.TXT]" / "[NAME.DOC]"), shown before the question the first time
// and again on [F4] when its return flag is "1", with links on its pages to
// further documents (up to 20 levels down) and to graphics.
#pragma once

#include <string_view>
#include <vector>

#include "quiz/quiz_run.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

inline constexpr int kDocumentShown = 999;    // shown; may be shown again on request
inline constexpr int kDocumentClosed = 1000;  // shown once and closed for good
inline constexpr int kMaxDocumentLevel = 20;

// What the attempt remembers of a document: the line at the top of its page
// and whether it was shown.
struct DocumentMemory {
  int top = 0;
  int state = 0;  // 0, kDocumentShown or kDocumentClosed
};

// One per entry of the run's document table, for the whole attempt.
struct DocumentViewerState {
  std::vector<DocumentMemory> documents;
};

// Shows the document the question text links, when there is one in the
// quiz that may be shown now (automatic: before the question, only the
// first time; otherwise on [F4]), and returns once it is closed. Returns
// whether [F4] shows it again for this question (its return flag is "1").
// On a paged display the viewer draws on pages 1 and 2 and page 0 is left
// as it was; in single-page mode (win95_mode) it draws over the question,
// which the caller draws again.
bool show_question_document(Program& program, QuizRun& run, DocumentViewerState& state,
                            std::string_view question_text, bool automatic);

}  // namespace velmar::quiz
