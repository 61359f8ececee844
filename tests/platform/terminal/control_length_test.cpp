// Lengths of cursor moves by arithmetic: equal to the expanded string's
// wherever the shape is known, "unknown" where it is not.
#include "platform/terminal/control_length.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace velmar::platform {
namespace {

TEST(ControlLength, MatchesTheExpansionOrSaysUnknown) {
  struct Case {
    const char* control;
    int parameters;
    bool known;
  };
  const Case cases[] = {
      {"\x1b[%i%p1%d;%p2%dH", 2, true},           // xterm cup
      {"\x1b[%p1%d;%p2%dH", 2, true},             // without %i
      {"\x1b[%i%p1%dG", 1, true},                 // hpa
      {"\x1b[%p1%dC", 1, true},                   // cuf
      {"\x1b&a%p1%dy%p2%dC", 2, true},            // hp terminals
      {"\x1b=%p1%' '%+%c%p2%' '%+%c", 2, false},  // vt52 style: one byte each
      {"\x1b[%i%p1%02d;%p2%02dH", 2, false},      // zero-padded
      {"\x1b[%p1%{10}%+%dX", 1, false},           // an offset of ten
  };
  for (const Case& c : cases) {
    const ControlLength length(c.control, c.parameters);
    for (int a = 0; a <= 130; a += 3) {
      for (int b : {0, 8, 9, 79, 99, 100}) {
        const char* expanded = tiparm(c.control, a, b);
        ASSERT_NE(expanded, nullptr);
        const int got = c.parameters == 1 ? length.length(a) : length.length(a, b);
        if (c.known) {
          ASSERT_EQ(got, static_cast<int>(std::strlen(expanded))) << c.control << " " << a << "," << b;
        } else {
          ASSERT_EQ(got, -1) << c.control;
        }
      }
    }
  }
  EXPECT_EQ(ControlLength("", 1).length(5), -1);
}

}  // namespace
}  // namespace velmar::platform
