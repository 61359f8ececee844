/*
 * Formats integers as padded text; in number3 a minus sign uses up a column, so -5 becomes " -5".
 */
#include "text/printed_numbers.h"

namespace velmar::text {

std::string spaced_number(int value) { return " " + std::to_string(value) + " "; }

std::string number3(int value) {
  std::string digits = std::to_string(value);
  if (digits.size() >= 3) return digits;
  return std::string(3 - digits.size(), ' ') + digits;
}

}  // namespace velmar::text
