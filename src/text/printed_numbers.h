// Numbers as the screens print them.
#pragma once

#include <string>

namespace velmar::text {

// A number the way the screens print it inside a sentence: one blank before
// and one after (" 7 ", " -3 ").
std::string spaced_number(int value);
// A number right-justified in three columns ("###"); wider numbers in full.
std::string number3(int value);

}  // namespace velmar::text
