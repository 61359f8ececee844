// UTF-8 on the WebSocket: where a stretch of program output may be cut so
// that no sequence is split between two frames, and whether a text message
// from the browser is UTF-8 at all.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmar::web {

// The length of the longest prefix of `bytes` (at most `limit` bytes) that
// does not end inside a UTF-8 sequence. Bytes that are not UTF-8 at all
// (a stray continuation byte, an invalid lead byte) are never held back, so
// the result is 0 only for an empty input or one that is nothing but the
// start of a single sequence.
std::size_t utf8_cut(std::string_view bytes, std::size_t limit);

// Whether `bytes` are whole, well-formed UTF-8: no overlong form, no
// surrogate, nothing past U+10FFFF, no sequence cut short.
bool utf8_valid(std::string_view bytes);

}  // namespace velmar::web
