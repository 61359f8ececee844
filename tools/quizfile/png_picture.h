// PNG pictures for quiz graphics: reading any PNG as grey levels, fitting it
// to the graphic field, dithering it to one bit, and writing one-bit PNGs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "quizfile/bitmap.h"

namespace velmar::tools {

// Grey levels row by row from the top, 0 = black to 255 = white.
struct GreyPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> grey;

  std::uint8_t at(int x, int y) const {
    return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// Any PNG (every colour type and depth); transparent parts are laid on
// white. Pictures over 8192 pixels a side are refused.
platform::Result<GreyPicture> read_png(std::string_view bytes);

// A one-bit greyscale PNG of the bitmap: a set bit (a drawn pixel) is black.
platform::Result<std::string> write_png(const Bitmap& bitmap);

// The picture scaled to the largest size that fits width x height with its
// aspect ratio kept (each new pixel the average of the area it covers),
// centred on a white field of exactly width x height. A picture of that
// size already is returned as it is.
GreyPicture fit_picture(const GreyPicture& picture, int width, int height);

// One bit per pixel by Floyd-Steinberg error diffusion: levels below 128
// become drawn (black) pixels. Pure black and white come through unchanged.
Bitmap dither(const GreyPicture& picture);

// The two images a quiz stores for a PNG picture: the full 480 x 384 one,
// and the 480 x 192 one made from the same grey field scaled to half height
// and then dithered (so no rows are simply dropped).
struct GraphicImages {
  std::string full;
  std::string half;
};
GraphicImages png_graphic_images(const GreyPicture& picture);
// The half-height image of a picture given for it on its own.
std::string png_half_image(const GreyPicture& picture);
// The half-height image build derives from a full image when no half-height
// picture is given (the full image read back as a one-bit picture).
std::string derived_half_image(std::string_view full_image);

}  // namespace velmar::tools
