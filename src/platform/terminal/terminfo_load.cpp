// setupterm and del_curterm live in term.h, whose capability macros
// (clear_screen, cursor_normal...) would rewrite ordinary names: it is
// included here alone, after every header of ours.
#include "platform/terminal/screen_controls.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace velmar::platform {

bool load_description(const char* term, int fd) {
  int status = 0;
  return setupterm(term, fd, &status) == OK;
}

void unload_description() {
  if (cur_term) del_curterm(cur_term);
}

}  // namespace velmar::platform
