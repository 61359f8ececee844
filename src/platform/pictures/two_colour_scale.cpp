#include "platform/pictures/two_colour_scale.h"

#include <algorithm>

namespace velmar::platform {

namespace {

// The frame pixels [first, last) that output pixel i of n covers along an
// axis of `size` frame pixels: at least one, the nearest when growing.
struct Span {
  int first, last;
};
std::vector<Span> spans(int size, int n) {
  std::vector<Span> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int first = std::min(size - 1, static_cast<int>(static_cast<long>(i) * size / n));
    const int last = std::max(first + 1, static_cast<int>(static_cast<long>(i + 1) * size / n));
    out[static_cast<std::size_t>(i)] = {first, std::min(last, size)};
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> two_colour_scale(const PictureFrame& frame, int width, int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0);
  if (width <= 0 || height <= 0 || frame.width <= 0 || frame.height <= 0) return out;
  const std::vector<Span> columns = spans(frame.width, width), rows = spans(frame.height, height);
  // Across first (each frame row folded to `width` pixels), then down.
  std::vector<std::uint8_t> across(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    std::fill(across.begin(), across.end(), 0);
    const Span& r = rows[static_cast<std::size_t>(y)];
    for (int sy = r.first; sy < r.last; ++sy) {
      const std::uint8_t* line = frame.bits.data() + static_cast<std::size_t>(sy) * frame.width;
      for (int x = 0; x < width; ++x) {
        const Span& c = columns[static_cast<std::size_t>(x)];
        std::uint8_t any = 0;
        for (int sx = c.first; sx < c.last && !any; ++sx) any = line[sx] & 1;
        across[static_cast<std::size_t>(x)] |= any;
      }
    }
    std::copy(across.begin(), across.end(), out.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  return out;
}

}  // namespace velmar::platform
