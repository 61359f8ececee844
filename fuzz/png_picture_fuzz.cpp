// Arbitrary bytes as a PNG picture for a quiz graphic: reading it succeeds
// or reports an error, and a picture read always gives the two images of
// exactly the sizes a quiz stores.
#include <cstdint>
#include <string_view>

#include "fuzz_checks.h"
#include "quiz_files/graphics.h"
#include "quizfile/png_picture.h"

using velmar::fuzz::check;
using namespace velmar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto picture = tools::read_png(std::string_view(reinterpret_cast<const char*>(data), size));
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
