// How many bytes a parameterised terminfo string (cursor moves: cup, hpa,
// cuf...) takes for given values, without expanding it each time. Nearly
// every terminal writes the values in decimal, so the length is a fixed
// part plus the digits; that shape is checked once against a few
// expansions. Strings of another shape (%c, offsets) report "unknown" and
// are expanded to be measured.
#pragma once

#include <string>

namespace velmar::platform {

class ControlLength {
 public:
  ControlLength() = default;
  // `parameters` is 1 or 2 (row and column).
  ControlLength(const std::string& control, int parameters);

  // The length for the values, -1 when not known this way.
  int length(int a) const;
  int length(int a, int b) const;

 private:
  // Per parameter: the length's change with the digits of value + offset.
  struct Digits {
    bool known = false;
    int offset = 0;  // 1 where the string adds one (%i)
  };
  static Digits calibrate(const std::string& control, int parameter, int parameters);
  int base_ = -1;  // the length with every value 1
  Digits digits_[2];
};

}  // namespace velmar::platform
