// Turning a PNG into a quiz graphic: decoding, fitting to 480 x 384 and
// dithering both images, for a photo-sized picture and for an exact one.
#include <benchmark/benchmark.h>

#include "quizfile/png_picture.h"

namespace {

using velmar::tools::Bitmap;
using velmar::tools::GreyPicture;

// A grey gradient with a pattern, so that the dither has work everywhere.
GreyPicture gradient(int width, int height) {
  GreyPicture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.grey[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint8_t>((x * 255 / width + (x ^ y) % 7) % 256);
  return p;
}

void BM_PhotoToGraphic(benchmark::State& state) {
  const GreyPicture photo = gradient(1920, 1080);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    benchmark::DoNotOptimize(velmar::tools::png_graphic_images(photo));
  }
}
BENCHMARK(BM_PhotoToGraphic)->Unit(benchmark::kMillisecond);

void BM_ExactOneBitPngToGraphic(benchmark::State& state) {
  Bitmap b{480, 384, std::vector<std::uint8_t>(std::size_t{480 / 8} * 384, 0x5A)};
  const std::string png = *velmar::tools::write_png(b);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    auto picture = velmar::tools::read_png(png);
    benchmark::DoNotOptimize(velmar::tools::png_graphic_images(*picture));
  }
}
BENCHMARK(BM_ExactOneBitPngToGraphic)->Unit(benchmark::kMillisecond);

}  // namespace
