/*
 * Drawing and keyboard helpers for the quiz screens; they keep no state of their own and work on
 * the console, keyboard or run passed in.
 */
#include "quiz/screen_parts.h"

#include "ui/printer_setup.h"
#include "ui/windows.h"

namespace velmar::quiz {

void clear_screen_in(platform::Console& con, int colour_display, int fg, int bg) {
  set_colours(con, colour_display, fg, bg, 7, 0);
  con.reset_print_region();
  con.clear();
}

std::string spaced_number(int value) { return " " + std::to_string(value) + " "; }

// 7 gives "  7" and 1234 stays "1234". The early return also keeps the unsigned subtraction below
// from wrapping.
std::string number3(int value) {
  std::string digits = std::to_string(value);
  if (digits.size() >= 3) return digits;
  return std::string(3 - digits.size(), ' ') + digits;
}

bool page_layout_box_shown(const QuizRun& run) {
  if (!run.quiz || !run.quiz->header().settings.page_layout_fixed) return false;
  const QuizOption& slip = run.options[1];
  return slip.value == "YES" || slip.fixed_mark == '-';
}

void draw_page_layout_box(platform::Console& con, int colour_display, int page_layout) {
  int top = 0, lines = 0, bottom = 0;
  ui::unpack_page_layout(page_layout, top, lines, bottom);
  ui::draw_framed_window(con, colour_display, 66, 2, 14, 5, 1);
  // Three numbers as a sentence prints them: " 3  60  3 " fills the box.
  con.print_at(3, 68, spaced_number(top) + spaced_number(lines) + spaced_number(bottom));
  con.print_at(4, 69, "printer");
  con.print_at(5, 70, "setup.");
}

// An empty key text means nothing is waiting and ends the loop early; the limit ends it even if
// keys keep arriving.
void discard_pending_keys(platform::Keyboard& keys, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (keys.read_key().empty()) return;
  }
}

}  // namespace velmar::quiz
