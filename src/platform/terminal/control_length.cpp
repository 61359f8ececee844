/*
 * Expands a control string at a few sample values on construction, then gets lengths by arithmetic
 * from one measured base and digit counts. Each parameter is calibrated by itself first. A failed
 * check leaves the base at -1, which makes both length() overloads answer -1.
 */
#include "platform/terminal/control_length.h"

#include <cstring>

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace velmar::platform {

namespace {

int expanded_length(const std::string& control, int a, int b) {
  const char* s = tiparm(control.c_str(), a, b);
  return s ? static_cast<int>(std::strlen(s)) : -1;
}

int digits(int value) {
  int n = 1;
  for (; value >= 10; value /= 10) ++n;
  return n;
}

}  // namespace

// Lengths at 1, 9, 10, 99 and 100 tell decimal values apart from others,
// and whether one is added before they are written.
ControlLength::Digits ControlLength::calibrate(const std::string& control, int parameter, int parameters) {
  // The other parameter stays at 1, so only the tested one can change the length.
  auto at = [&](int value) {
    if (parameters == 1) return expanded_length(control, value, 0);
    return parameter == 0 ? expanded_length(control, value, 1) : expanded_length(control, 1, value);
  };
  const int l1 = at(1), l9 = at(9), l10 = at(10), l99 = at(99), l100 = at(100);
  Digits d;
  if (l1 < 0) return d;
  if (l9 == l1 && l10 == l1 + 1 && l99 == l10 && l100 == l10 + 1) {
    d.known = true;
  } else if (l9 == l1 + 1 && l10 == l9 && l99 == l9 + 1 && l100 == l99) {
    // With one added, 9 is written as 10 and 99 as 100, so the length grows there instead of at 10
    // and 100.
    d.known = true;
    d.offset = 1;
  }
  return d;
}

ControlLength::ControlLength(const std::string& control, int parameters) {
  if (control.empty() || parameters < 1 || parameters > 2) return;
  for (int p = 0; p < parameters; ++p) {
    digits_[p] = calibrate(control, p, parameters);
    if (!digits_[p].known) return;
  }
  base_ = expanded_length(control, 1, 1);
  // One more check where every value has two digits.
  const int predicted = parameters == 1 ? length(42) : length(42, 42);
  if (predicted != expanded_length(control, 42, 42)) base_ = -1;
}

int ControlLength::length(int a) const {
  if (base_ < 0) return -1;
  return base_ + digits(a + digits_[0].offset) - digits(1 + digits_[0].offset);
}

int ControlLength::length(int a, int b) const {
  if (base_ < 0) return -1;
  // The base already counts the digits written for 1, so they are subtracted. With a base of 6 and
  // both offsets 1, length(9, 42) is 6 + 2 - 1 + 2 - 1 = 8.
  return base_ + digits(a + digits_[0].offset) - digits(1 + digits_[0].offset) +
         digits(b + digits_[1].offset) - digits(1 + digits_[1].offset);
}

}  // namespace velmar::platform
