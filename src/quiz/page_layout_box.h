// Whether an attempt shows the page-layout box (drawn by
// ui::draw_page_layout_box in ui/printer_setup.h).
#pragma once

#include "quiz/quiz_run.h"

namespace velmar::quiz {

// Whether the page-layout box is shown on the options, name and instructions
// screens: the quiz fixes the page layout and a score slip is printed or may
// be chosen (option 2 YES or changeable).
bool page_layout_box_shown(const QuizRun& run);

}  // namespace velmar::quiz
