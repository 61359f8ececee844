// Arbitrary bytes as a PNG picture for a quiz graphic: reading it succeeds
// or reports an error, and a picture read always gives the two images of
// exactly the sizes a quiz stores. The chunks' checksums are made right
// first, so that changed sizes, depths and colour types reach the reader
// instead of failing the check.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "quiz_files/graphics.h"
#include "quizfile/png_picture.h"

using velmar::fuzz::check;
using namespace velmar;

namespace {

std::uint32_t crc32(std::string_view bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFU;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFU;
}

// Each whole chunk after the signature gets the checksum of its type and data.
void mend_checksums(std::string& png) {
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const auto byte = [&](std::size_t i) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(png[i]));
    };
    const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    if (length > png.size() - at - 12) return;
    const std::uint32_t crc = crc32(std::string_view(png).substr(at + 4, length + 4));
    for (int k = 0; k < 4; ++k) png[at + 8 + length + k] = static_cast<char>(crc >> (24 - 8 * k));
    at += 12 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string png(reinterpret_cast<const char*>(data), size);
  mend_checksums(png);
  auto picture = tools::read_png(png);
  if (!picture) return 0;
  check(picture->width > 0 && picture->height > 0 &&
        picture->grey.size() ==
            static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height));
  const tools::GraphicImages images = tools::png_graphic_images(*picture);
  check(images.full.size() == static_cast<std::size_t>(quiz::kFullImageBytes));
  check(images.half.size() == static_cast<std::size_t>(quiz::kHalfImageBytes));
  check(tools::png_half_image(*picture).size() == images.half.size());
  return 0;
}
