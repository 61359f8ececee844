// Little-endian integers and fixed-width texts inside quiz and score records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmar::quiz::bytes {

inline std::int16_t get16(std::string_view s, std::size_t at) {
  auto lo = static_cast<std::uint8_t>(s[at]);
  auto hi = static_cast<std::uint8_t>(s[at + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

inline std::int32_t get32(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}

inline void put16(std::string& s, std::size_t at, std::int16_t value) {
  auto v = static_cast<std::uint16_t>(value);
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

inline std::string le32(std::int32_t value) {
  auto v = static_cast<std::uint32_t>(value);
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

inline void put32(std::string& s, std::size_t at, std::int32_t value) { s.replace(at, 4, le32(value)); }

// Copies text into s at `at`, padded with spaces to width. The caller has
// checked that it fits.
inline void put_text(std::string& s, std::size_t at, std::size_t width, std::string_view text) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  s.replace(at, width, field);
}

}  // namespace velmar::quiz::bytes

#include "platform/result.h"

namespace velmar::quiz {

// A quiz or score file whose contents do not fit their layout.
inline platform::Error bad_file(std::string message) {
  return platform::Error{platform::ErrorCode::bad_record, std::move(message)};
}

}  // namespace velmar::quiz
