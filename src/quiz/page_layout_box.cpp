/*
 * Decides on the page-layout box; a run without an opened quiz gives false before any header is
 * read.
 */
#include "quiz/page_layout_box.h"

namespace velmar::quiz {

bool page_layout_box_shown(const QuizRun& run) {
  if (!run.quiz || !run.quiz->header().settings.page_layout_fixed) return false;
  const QuizOption& slip = run.options[1];
  return slip.value == "YES" || slip.fixed_mark == '-';
}

}  // namespace velmar::quiz
