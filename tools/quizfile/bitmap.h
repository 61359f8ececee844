// One-bit pictures for quiz graphics: reading and writing PBM files (P1 and
// P4), and the two images a quiz file stores for each graphic.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace velmar::tools {

// Rows from top to bottom, (width + 7) / 8 bytes per row, the leftmost pixel
// in the most significant bit; a set bit is a black (foreground) pixel.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bits;

  int row_bytes() const { return (width + 7) / 8; }
  bool pixel(int x, int y) const {
    return (bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(row_bytes()) +
                 static_cast<std::size_t>(x / 8)] >>
            (7 - x % 8)) &
           1;
  }
  void set(int x, int y) {
    bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(row_bytes()) +
         static_cast<std::size_t>(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
  }
};

inline constexpr int kGraphicWidth = 480;
inline constexpr int kGraphicHeight = 384;
inline constexpr std::size_t kGraphicBytes = std::size_t{kGraphicWidth / 8} * kGraphicHeight;  // 23,040
inline constexpr std::size_t kHalfGraphicBytes = kGraphicWidth / 8 * kGraphicHeight / 2;       // 11,520

// A PBM file, plain (P1) or raw (P4). The error message says what is wrong.
platform::Result<Bitmap> read_pbm(std::string_view bytes);
// A raw (P4) PBM file.
std::string write_pbm(const Bitmap& bitmap);

// The full-size image bytes of a graphic: the picture must be at most
// 480 x 384; a smaller one is centred on a blank field.
platform::Result<std::string> graphic_image(const Bitmap& picture);
// The half-height version (480 x 192): each row is the OR of a pair of rows
// of the full image, so that thin lines survive.
std::string half_height_image(std::string_view full_image);

}  // namespace velmar::tools
