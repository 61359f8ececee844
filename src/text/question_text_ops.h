// Small text operations shared by the pieces of the question formatter.
// Positions in comments count characters from 1.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/codepage/ascii.h"

namespace velmar::text::detail {

// Blanks only (code 32); other control bytes are text.
using platform::trim_blanks;
std::string trim_left(std::string_view s);
std::string trim_right(std::string_view s);
bool all_blank(std::string_view s);
// a-z to A-Z; every other byte unchanged.
using platform::upper_case;

// The last blank at or before `width`, searching down to position 3; 0 when
// there is none. Counts from 1.
std::size_t last_blank_before(std::string_view s, std::size_t width);

// round((72 - widest) / 2), halves to the even neighbour.
int centred_indent(int widest);

}  // namespace velmar::text::detail
