/*
 * Turns PNG bytes into grey levels, scales them by area averaging onto a white field, and reduces
 * them to one-bit images whose set bits are black; it also writes such bitmaps out as PNG. The
 * usual path is read_png, then fit_picture, which calls resample, then dither, then bytes_of for
 * the stored string. derived_half_image enters midway, turning stored bits back into grey levels
 * with from_bits. Grey rows are stored without padding, one byte per pixel.
 */
#include "quizfile/png_picture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace velmar::tools {

namespace {

using platform::Error;
using platform::ErrorCode;

constexpr int kMaxSide = 8192;

Error bad(const std::string& what) {
  return Error{ErrorCode::bad_record, "not a usable PNG picture: " + what};
}

// The weights of the source pixels that make up each target pixel when n
// source pixels are resampled to m: target i covers [i * n / m, (i + 1) * n / m).
struct Span {
  int first = 0;
  std::vector<double> weights;
};

// With n = 3 and m = 2 the step is 1.5: target 0 takes pixel 0 with weight 1 / 1.5 = 0.67 and
// pixel 1 with 0.5 / 1.5 = 0.33; target 1 starts at pixel 1 with the weights reversed. The weights
// of a target add up to 1, so a flat area keeps its level.
std::vector<Span> spans(int n, int m) {
  std::vector<Span> out(static_cast<std::size_t>(m));
  const double step = static_cast<double>(n) / m;
  for (int i = 0; i < m; ++i) {
    const double lo = i * step;
    const double hi = (i + 1) * step;
    Span& s = out[static_cast<std::size_t>(i)];
    s.first = static_cast<int>(std::floor(lo));
    // Rounding in the products can push hi slightly past n, so the loop is also held to real
    // pixels.
    for (int k = s.first; k < n && k < hi; ++k) {
      const double cover = std::min<double>(hi, k + 1) - std::max<double>(lo, k);
      s.weights.push_back(cover / step);
    }
  }
  return out;
}

// The pass across: each row resampled to `width`, as exact sums. The same
// width (the half-height picture) needs no work: every weight would be 1.
std::vector<double> resample_across(const GreyPicture& p, int width) {
  if (p.width == width) return {p.grey.begin(), p.grey.end()};
  const auto across = spans(p.width, width);
  // Kept as doubles so that rounding happens once, after the pass down, and not twice.
  std::vector<double> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(p.height));
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Span& s = across[static_cast<std::size_t>(x)];
      double sum = 0;
      for (std::size_t k = 0; k < s.weights.size(); ++k)
        sum += s.weights[k] * p.at(s.first + static_cast<int>(k), y);
      rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = sum;
    }
  }
  return rows;
}

// Resamples to exactly width x height by area averaging.
GreyPicture resample(const GreyPicture& p, int width, int height) {
  if (p.width == width && p.height == height) return p;
  const auto down = spans(p.height, height);
  const std::vector<double> rows = resample_across(p, width);
  GreyPicture out{
      width, height,
      std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
  for (int y = 0; y < height; ++y) {
    const Span& s = down[static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x) {
      double sum = 0;
      for (std::size_t k = 0; k < s.weights.size(); ++k)
        sum +=
            s.weights[k] *
            rows[static_cast<std::size_t>(s.first + static_cast<int>(k)) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)];
      out.grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
    }
  }
  return out;
}

// Width must divide by 8 and image must hold height rows of width / 8 bytes. The leftmost pixel is
// the highest bit: x = 10 is in byte 1, shifted right by 5.
GreyPicture from_bits(std::string_view image, int width, int height) {
  GreyPicture p{
      width, height,
      std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255)};
  const std::size_t row = static_cast<std::size_t>(width) / 8;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((static_cast<unsigned char>(
               image[static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x / 8)]) >>
           (7 - x % 8)) &
          1)
        p.grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
            0;
  return p;
}

std::string bytes_of(const Bitmap& b) { return {b.bits.begin(), b.bits.end()}; }

// The I/O pointer is the string that encode_png gave to png_set_write_fn.
void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void flush_png(png_structp /*png*/) {}

// libpng reports errors by longjmp; this part holds no C++ objects that
// need destroying, so the jump is safe.
bool encode_png(const Bitmap& bitmap, const std::vector<std::uint8_t>& inverted, std::string* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // A later libpng error jumps back to this test with a nonzero value, so both structures are
  // freed here and false is returned. png and info are not changed after this point, so their
  // values still hold after the jump.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {  // NOLINT(cert-err52-cpp)
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, append_png_bytes, flush_png);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < bitmap.height; ++y) {
    png_write_row(
        png, inverted.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.row_bytes()));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

platform::Result<GreyPicture> read_png(std::string_view bytes) {
  png_image image;
  // libpng's simplified API wants the structure zeroed and the version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    std::string why = image.message;
    png_image_free(&image);
    return bad(why);
  }
  // Checked before the pixel buffer is allocated; the largest accepted picture needs 8192 * 8192 =
  // 67108864 bytes.
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return bad("the picture is larger than 8192 x 8192");
  }
  // Asks for one byte per pixel without alpha, whatever the PNG holds. It must be set before
  // PNG_IMAGE_SIZE, which works from the format.
  image.format = PNG_FORMAT_GRAY;
  GreyPicture p{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  p.grey.resize(PNG_IMAGE_SIZE(image));
  const png_color white{255, 255, 255};
  // Row stride 0 means rows packed without gaps, as GreyPicture::at expects. On success libpng
  // frees the image's own memory, so only the failing path does it here.
  if (png_image_finish_read(&image, &white, p.grey.data(), 0, nullptr) == 0) {
    std::string why = image.message;
    png_image_free(&image);
    return bad(why);
  }
  return p;
}

platform::Result<std::string> write_png(const Bitmap& bitmap) {
  // PNG grey: 0 is black, so the drawn bits are written as zeros.
  std::vector<std::uint8_t> inverted(bitmap.bits.size());
  for (std::size_t i = 0; i < inverted.size(); ++i) inverted[i] = static_cast<std::uint8_t>(~bitmap.bits[i]);
  std::string out;
  if (!encode_png(bitmap, inverted, &out))
    return Error{ErrorCode::io_error, "cannot encode the picture as PNG"};
  return out;
}

GreyPicture fit_picture(const GreyPicture& picture, int width, int height) {
  if (picture.width == width && picture.height == height) return picture;
  // 1000 x 500 into 480 x 384: the scale is min(0.48, 0.768) = 0.48, giving 480 x 240 with 72
  // white rows above and below. Both sides of the picture must be at least 1, since they divide
  // here.
  const double scale =
      std::min(static_cast<double>(width) / picture.width, static_cast<double>(height) / picture.height);
  // The lower bound keeps a very thin picture from vanishing: 5000 x 2 at scale 0.096 would round
  // to 0 rows.
  const int w = std::clamp(static_cast<int>(std::lround(picture.width * scale)), 1, width);
  const int h = std::clamp(static_cast<int>(std::lround(picture.height * scale)), 1, height);
  GreyPicture scaled = resample(picture, w, h);
  GreyPicture field{
      width, height,
      std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255)};
  const int left = (width - w) / 2;
  const int top = (height - h) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      field.grey[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(left + x)] = scaled.at(x, y);
  return field;
}

Bitmap dither(const GreyPicture& picture) {
  const int w = picture.width;
  Bitmap out{w, picture.height, {}};
  out.bits.assign(static_cast<std::size_t>(out.row_bytes()) * static_cast<std::size_t>(picture.height), 0);
  // The errors carried into this row and the next, with a spare cell at each end.
  std::vector<double> here(static_cast<std::size_t>(w) + 2, 0.0);
  std::vector<double> next(static_cast<std::size_t>(w) + 2, 0.0);
  for (int y = 0; y < picture.height; ++y) {
    // After the swap below, next holds errors that were already used; left in place they would be
    // added again.
    std::fill(next.begin(), next.end(), 0.0);
    for (int x = 0; x < w; ++x) {
      const auto i = static_cast<std::size_t>(x) + 1;
      const double level = picture.at(x, y) + here[i];
      const bool black = level < 128.0;
      if (black) out.set(x, y);
      // A level of 100 turns black with error 100, sending 43.75 right, 18.75 down left, 31.25
      // down and 6.25 down right. A level of 200 turns white with error -55, which darkens the
      // neighbours.
      const double error = level - (black ? 0.0 : 255.0);
      here[i + 1] += error * 7 / 16;
      next[i - 1] += error * 3 / 16;
      next[i] += error * 5 / 16;
      next[i + 1] += error * 1 / 16;
    }
    std::swap(here, next);
  }
  return out;
}

GraphicImages png_graphic_images(const GreyPicture& picture) {
  GreyPicture field = fit_picture(picture, kGraphicWidth, kGraphicHeight);
  GraphicImages images;
  images.full = bytes_of(dither(field));
  images.half = bytes_of(dither(resample(field, kGraphicWidth, kGraphicHeight / 2)));
  return images;
}

std::string png_half_image(const GreyPicture& picture) {
  return bytes_of(dither(fit_picture(picture, kGraphicWidth, kGraphicHeight / 2)));
}

// What png_graphic_images makes of the full picture as its half image,
// without dithering the full picture again.
std::string derived_half_image(std::string_view full_image) {
  // Each half row averages two full rows: black over white gives 127.5, rounded to 128, which
  // dither leaves white unless carried errors bring it below 128.
  return bytes_of(dither(
      resample(from_bits(full_image, kGraphicWidth, kGraphicHeight), kGraphicWidth, kGraphicHeight / 2)));
}

}  // namespace velmar::tools
