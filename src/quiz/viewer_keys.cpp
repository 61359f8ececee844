// [F3], [F4], [F5] on a question: the picture, the reading and the
// calculator, through the run's hooks; a beep while a hook is not there.
#include "quiz/section_run.h"

namespace velmar::quiz {

namespace {

namespace scan = platform::scan;

}  // namespace

// [F3], [F4], [F5]: the viewers, when they are there; the screen is drawn
// again afterwards.
void SectionRun::run_hook(int which) {
  auto& hooks = run_.hooks;
  if (which == scan::f3) {
    if (!hooks.show_graphic) return con_.beep();
    hooks.show_graphic(program_, run_, view_.graphic, {});
  } else if (which == scan::f4) {
    if (!hooks.show_document) return con_.beep();
    flags_[kF4Document] = hooks.show_document(program_, run_, view_.record.text, false);
  } else {
    if (!hooks.run_calculator) return con_.beep();
    // On a paged display the calculator never touched page 0; in single-page
    // mode it returns for redrawing whenever it changes size.
    int size = 0;
    for (;;) {
      hooks.run_calculator(program_, run_, size);
      if (!program_.shell.win95_mode) return;
      frame_dirty_ = true;
      draw_screen();
      if (size == 0) return;
      // The clocks ran on while the calculator was open: row 25 is brought
      // up to date before it opens again. When the time is up, the next key
      // wait ends the section.
      if (!tick_clocks(program_, run_, clocks_)) return;
    }
  }
  frame_dirty_ = true;
  draw_screen();
}

}  // namespace velmar::quiz
