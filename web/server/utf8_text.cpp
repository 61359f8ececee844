#include "utf8_text.h"

#include <algorithm>

namespace velmar::web {

namespace {

// The length of the sequence a lead byte starts; 0 for a continuation byte
// or a byte that starts none.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::size_t utf8_cut(std::string_view bytes, std::size_t limit) {
  const std::size_t end = std::min(limit, bytes.size());
  // Look back over at most three continuation bytes for the lead byte of the
  // last sequence that starts before `end`.
  std::size_t back = 0;
  while (back < 3 && back < end) {
    const auto byte = static_cast<unsigned char>(bytes[end - 1 - back]);
    if ((byte & 0xC0) != 0x80) break;
    ++back;
  }
  if (back == end) return end;  // only continuation bytes: nothing to keep whole
  const std::size_t lead_at = end - 1 - back;
  const std::size_t length = sequence_length(static_cast<unsigned char>(bytes[lead_at]));
  if (length > back + 1) return lead_at;  // the sequence goes on past `end`
  return end;
}

bool utf8_valid(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = sequence_length(lead);
    if (length == 0 || i + length > bytes.size()) return false;
    // The second byte's range is what rules out overlong forms (after E0,
    // F0), surrogates (after ED) and code points past U+10FFFF (after F4).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    for (std::size_t k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(bytes[i + k]);
      if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace velmar::web
