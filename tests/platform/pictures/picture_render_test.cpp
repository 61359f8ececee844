// The picture forms decoded back: the sixel and kitty images hold the
// frame's pixels in its two colours, the symbol cells its quarters.
#include "platform/pictures/picture_render.h"

#include "platform/pictures/block_symbols.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace velmar::platform {
namespace {

const Rgb kDark{20, 40, 140}, kLight{250, 230, 60};

// A checkerboard of 2 x 2 pixel squares with one odd pixel, w x h.
PictureFrame pattern(int w, int h) {
  PictureFrame f;
  f.width = w;
  f.height = h;
  f.colours[0] = kDark;
  f.colours[1] = kLight;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f.bits.push_back(static_cast<std::uint8_t>(((x / 2 + y / 2) % 2)));
  }
  f.bits[static_cast<std::size_t>(h - 1) * w] ^= 1;
  return f;
}

int nearer(const Rgb& c) {
  auto d = [&](const Rgb& o) {
    return (c.r - o.r) * (c.r - o.r) + (c.g - o.g) * (c.g - o.g) + (c.b - o.b) * (c.b - o.b);
  };
  return d(kLight) < d(kDark) ? 1 : 0;
}

struct Image {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A sixel decoder for what the terminal would draw: raster attributes,
// RGB colour registers (percent), repeats, carriage returns and new bands.
Image decode_sixel(const std::string& bytes) {
  Image image;
  std::size_t i = bytes.find('q');
  EXPECT_EQ(bytes.substr(0, 2), "\033P");
  EXPECT_NE(i, std::string::npos);
  ++i;
  auto number = [&] {
    int n = 0;
    while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i])))
      n = n * 10 + (bytes[i++] - '0');
    return n;
  };
  std::map<int, Rgb> registers;
  Rgb colour;
  int x = 0, band = 0;
  while (i < bytes.size() && bytes[i] != '\033') {
    const char c = bytes[i];
    if (c == '"') {
      ++i;
      number(), ++i, number(), ++i;
      image.width = number();
      ++i;
      image.height = number();
      image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, Rgb{1, 2, 3});
    } else if (c == '#') {
      ++i;
      const int reg = number();
      if (i < bytes.size() && bytes[i] == ';') {
        ++i;
        EXPECT_EQ(number(), 2);
        int parts[3];
        for (int& p : parts) {
          ++i;
          p = number();
        }
        registers[reg] = Rgb{static_cast<std::uint8_t>(parts[0] * 255 / 100),
                             static_cast<std::uint8_t>(parts[1] * 255 / 100),
                             static_cast<std::uint8_t>(parts[2] * 255 / 100)};
      }
      colour = registers[reg];
    } else if (c == '$') {
      x = 0, ++i;
    } else if (c == '-') {
      x = 0, ++band, ++i;
    } else {
      int repeat = 1;
      if (c == '!') {
        ++i;
        repeat = number();
      }
      const int bits = bytes[i++] - '?';
      for (int k = 0; k < repeat; ++k, ++x) {
        for (int b = 0; b < 6; ++b) {
          const int y = band * 6 + b;
          if ((bits >> b & 1) && x < image.width && y < image.height)
            image.pixels[static_cast<std::size_t>(y) * image.width + x] = colour;
        }
      }
    }
  }
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\033\\");
  return image;
}

// A PNG decoded by libpng, as RGB.
Image decode_png(const std::string& bytes) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  Image image;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    ADD_FAILURE() << png.message;
    return image;
  }
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  EXPECT_TRUE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) << png.message;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  for (std::size_t p = 0; p + 2 < rgb.size(); p += 3)
    image.pixels.push_back(Rgb{rgb[p], rgb[p + 1], rgb[p + 2]});
  return image;
}

// The kitty commands put together again: the keys of the first, the
// payloads of all, base64 undone: a PNG (f=100).
Image decode_kitty(const std::string& bytes, std::map<std::string, std::string>& keys) {
  std::string payload;
  for (std::size_t at = bytes.find("\033_G"); at != std::string::npos; at = bytes.find("\033_G", at)) {
    const std::size_t end = bytes.find("\033\\", at);
    const std::string command = bytes.substr(at + 3, end - at - 3);
    const std::size_t semi = command.find(';');
    const std::string control = command.substr(0, semi);
    for (std::size_t k = 0; k < control.size();) {
      const std::size_t comma = std::min(control.find(',', k), control.size());
      const std::string pair = control.substr(k, comma - k);
      const std::size_t eq = pair.find('=');
      if (!keys.contains(pair.substr(0, eq))) keys[pair.substr(0, eq)] = pair.substr(eq + 1);
      k = comma + 1;
    }
    if (semi != std::string::npos) payload += command.substr(semi + 1);
    at = end;
  }
  EXPECT_EQ(keys["f"], "100");
  gsize png_size = 0;
  guchar* png = g_base64_decode(payload.c_str(), &png_size);
  Image image = decode_png(std::string(reinterpret_cast<const char*>(png), png_size));
  g_free(png);
  return image;
}

// Every pixel of the image is the frame's pixel under it, in its colour.
void expect_frame(const Image& image, const PictureFrame& frame) {
  int wrong = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int bit = frame.at(x * frame.width / image.width, y * frame.height / image.height);
      if (nearer(image.at(x, y)) != bit) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(PictureRender, SixelDecodesToTheFramesPixels) {
  const PictureFrame frame = pattern(16, 12);
  // 8 x 2 cells of 8 x 13 pixels: 64 x 26, cut to whole sixel bands (24).
  const Image image = decode_sixel(render_sixel(frame, 8, 2, 8, 13));
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 24);
  expect_frame(image, frame);
}

// The picture screen's border: three nested one-pixel rectangles, 3 pixels
// apart, on the 640 x 422 canvas of the pixel form.
PictureFrame nested_border() {
  PictureFrame f;
  f.width = 640;
  f.height = 422;
  f.colours[0] = kDark;
  f.colours[1] = kLight;
  f.bits.assign(static_cast<std::size_t>(f.width) * f.height, 0);
  for (int gap = 0; gap <= 6; gap += 3) {
    const int x0 = 70 + gap, y0 = 2 + gap, x1 = 567 - gap, y1 = 419 - gap;
    for (int x = x0; x <= x1; ++x) f.bits[y0 * 640 + x] = f.bits[y1 * 640 + x] = 1;
    for (int y = y0; y <= y1; ++y) f.bits[y * 640 + x0] = f.bits[y * 640 + x1] = 1;
  }
  return f;
}

TEST(PictureRender, SixelScaledDownKeepsEveryLineOfTheBorder) {
  // xterm -ti vt340 with its 6 x 13 font: 80 x 22 cells are 480 x 286.
  const PictureFrame frame = nested_border();
  const Image image = decode_sixel(render_sixel(frame, 80, 22, 6, 13));
  ASSERT_EQ(image.width, 480);
  ASSERT_EQ(image.height, 282);
  // Along the middle row and the middle column: three lines on each side,
  // each with a gap after it.
  auto lines = [&](bool across) {
    int count = 0;
    bool before = false;
    const int n = across ? image.width : image.height;
    for (int i = 0; i < n; ++i) {
      const bool lit = nearer(across ? image.at(i, image.height / 2) : image.at(image.width / 2, i)) == 1;
      count += lit && !before;
      before = lit;
    }
    return count;
  };
  EXPECT_EQ(lines(true), 6);
  // Down: the whole canvas on the 282 rows of 47 whole bands.
  EXPECT_EQ(lines(false), 6);
}

TEST(PictureRender, KittyDecodesToTheFramesPixelsPlacedOverTheText) {
  const PictureFrame frame = pattern(16, 12);
  std::map<std::string, std::string> keys;
  const std::string bytes = render_kitty(frame, 8, 2, 8, 12, 77);
  const Image image = decode_kitty(bytes, keys);
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 24);
  expect_frame(image, frame);
  EXPECT_EQ(keys["a"], "T");
  EXPECT_EQ(keys["i"], "77");
  EXPECT_EQ(keys["c"], "8");
  EXPECT_EQ(keys["r"], "2");
  EXPECT_EQ(keys.count("z"), 0u);  // z 0: over the text
  EXPECT_EQ(delete_kitty(77), "\033_Ga=d,d=I,i=77,q=2\033\\");
}

TEST(PictureRender, KittyChunksStayWithinTheProtocolsLimit) {
  PictureFrame frame = pattern(400, 200);
  // Noise, so the compressed payload needs several chunks.
  std::minstd_rand noise(7);
  for (auto& bit : frame.bits) bit = static_cast<std::uint8_t>(noise() & 1);
  const std::string bytes = render_kitty(frame, 40, 10, 10, 20, 1);
  int chunks = 0;
  for (std::size_t at = bytes.find("\033_G"); at != std::string::npos; at = bytes.find("\033_G", at + 1)) {
    const std::size_t semi = bytes.find(';', at), end = bytes.find("\033\\", at);
    EXPECT_LE(end - semi - 1, 4096u);
    ++chunks;
  }
  EXPECT_GT(chunks, 1);
  EXPECT_NE(bytes.find("m=0;"), std::string::npos);
  std::map<std::string, std::string> keys;
  expect_frame(decode_kitty(bytes, keys), frame);
}

// The quarters a symbol covers: bit 0 top left, 1 top right, 2 bottom
// left, 3 bottom right.
int quarters(char32_t glyph) {
  static const std::map<char32_t, int> kQuarters = {
      {U' ', 0},       {U'\u2588', 15}, {U'\u2580', 3}, {U'\u2584', 12}, {U'\u258C', 5}, {U'\u2590', 10},
      {U'\u2596', 4},  {U'\u2597', 8},  {U'\u2598', 1}, {U'\u2599', 13}, {U'\u259A', 9}, {U'\u259B', 7},
      {U'\u259C', 11}, {U'\u259D', 2},  {U'\u259E', 6}, {U'\u259F', 14}};
  auto found = kQuarters.find(glyph);
  return found == kQuarters.end() ? -1 : found->second;
}

// A frame of 2 x 2 pixels per cell with the given quarters, in two rows.
PictureFrame quarter_frame(const std::vector<int>& masks, int cols) {
  PictureFrame f;
  f.width = cols * 2;
  f.height = static_cast<int>(masks.size()) / cols * 2;
  f.bits.assign(static_cast<std::size_t>(f.width) * f.height, 0);
  f.colours[0] = Rgb{0, 0, 10};      // nearest: black (0)
  f.colours[1] = Rgb{250, 250, 90};  // nearest: yellow (14)
  for (std::size_t i = 0; i < masks.size(); ++i) {
    const int cx = static_cast<int>(i) % cols * 2, cy = static_cast<int>(i) / cols * 2;
    for (int q = 0; q < 4; ++q) {
      if (masks[i] >> q & 1) f.bits[static_cast<std::size_t>(cy + q / 2) * f.width + cx + q % 2] = 1;
    }
  }
  return f;
}

// Every cell draws the set quarters in the foreground (yellow) on black,
// the very quarters of `masks` or, with halves only, a half or whole block.
void expect_cells(const std::vector<int>& masks, int cols, SymbolSet symbols, const std::vector<int>& shown) {
  const PictureFrame frame = quarter_frame(masks, cols);
  const int rows = static_cast<int>(masks.size()) / cols;
  const auto cells = render_symbols(frame, cols, rows, symbols);
  ASSERT_EQ(cells.size(), masks.size());
  for (std::size_t i = 0; i < masks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(quarters(cells[i].glyph), shown[i]) << static_cast<unsigned>(cells[i].glyph);
    EXPECT_EQ(cells[i].fg, 14);
    EXPECT_EQ(cells[i].bg, 0);
  }
}

TEST(PictureRender, SymbolsGiveTheQuartersOfEachCell) {
  const std::vector<int> all = {0, 1, 2, 4, 8, 3, 12, 5, 10, 6, 9, 7, 11, 13, 14, 15};
  for (SymbolSet symbols : {SymbolSet::blocks, SymbolSet::quadrants}) expect_cells(all, 8, symbols, all);
}

TEST(PictureRender, WithoutQuadrantsTheHalfBlocksOfCodePage437Do) {
  expect_cells({0, 15, 3, 12, 5, 10, 12, 3}, 4, SymbolSet::halves, {0, 15, 3, 12, 5, 10, 12, 3});
  // Three quarters set: the whole block or a half that has them (never a
  // quadrant symbol).
  const PictureFrame frame = quarter_frame({7, 14, 1, 8}, 4);
  for (const SymbolCell& cell : render_symbols(frame, 4, 1, SymbolSet::halves)) {
    const int q = quarters(cell.glyph);
    EXPECT_TRUE(q == 0 || q == 15 || q == 3 || q == 12 || q == 5 || q == 10) << q;
  }
}

TEST(PictureRender, SymbolsKeepOnePixelLinesOfABiggerPicture) {
  // 480 x 384 with a one-pixel frame and a one-pixel cross, shown on 20 x 8
  // cells: 40 x 16 dots, every sixth column and 24th row of the picture.
  PictureFrame f;
  f.width = 480;
  f.height = 384;
  f.colours[0] = Rgb{0, 0, 0};
  f.colours[1] = Rgb{255, 255, 255};
  f.bits.assign(static_cast<std::size_t>(f.width) * f.height, 0);
  for (int x = 0; x < 480; ++x) f.bits[x] = f.bits[383 * 480 + x] = f.bits[201 * 480 + x] = 1;
  for (std::size_t y = 0; y < 384; ++y) f.bits[y * 480] = f.bits[y * 480 + 479] = f.bits[y * 480 + 250] = 1;
  const auto cells = render_symbols(f, 20, 8, SymbolSet::blocks);
  // Whether quarter x, y of the 40 x 16 shows some of the lines.
  auto dot = [&](int x, int y) {
    const SymbolCell& cell = cells[static_cast<std::size_t>(y / 2) * 20 + x / 2];
    const auto shape = ink(cell.glyph);
    EXPECT_TRUE(shape) << static_cast<unsigned>(cell.glyph);
    const int lit = (cell.fg == 15 ? quarters_touched(*shape) : 0) |
                    (cell.bg == 15 ? quarters_touched(inverse(*shape)) : 0);
    return (lit >> ((y % 2) * 2 + x % 2)) & 1;
  };
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(dot(x, 0), 1) << x;
    EXPECT_EQ(dot(x, 15), 1) << x;
    EXPECT_EQ(dot(x, 201 * 16 / 384), 1) << x;
  }
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(dot(0, y), 1) << y;
    EXPECT_EQ(dot(39, y), 1) << y;
    EXPECT_EQ(dot(250 * 40 / 480, y), 1) << y;
  }
  EXPECT_EQ(dot(5, 5), 0);
}

// The smallest and the largest frames the picture screen makes, in every
// form: a one-pixel picture enlarged over 42 x 21 cells, a whole 480 x 384
// one, a frame of one cell.
TEST(PictureRender, OnePixelAndWholePicturesInEveryForm) {
  PictureFrame one;
  one.width = one.height = 1;
  one.bits = {1};
  one.colours[1] = kLight;
  const PictureFrame whole = nested_border();
  const struct {
    const PictureFrame* frame;
    int cols, rows;
  } cases[] = {{&one, 42, 21}, {&one, 1, 1}, {&whole, 80, 22}, {&whole, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frame->width) + " on " + std::to_string(c.cols) + "x" +
                 std::to_string(c.rows));
    const auto cells = render_symbols(*c.frame, c.cols, c.rows, SymbolSet::blocks);
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.cols) * c.rows);
    if (c.frame == &one) {
      for (const SymbolCell& cell : cells) EXPECT_EQ(cell.glyph == U'\u2588' ? cell.fg : cell.bg, 14);
    }
    const Image sixel = decode_sixel(render_sixel(*c.frame, c.cols, c.rows, 6, 13));
    EXPECT_EQ(sixel.width, c.cols * 6);
    std::map<std::string, std::string> keys;
    const Image kitty = decode_kitty(render_kitty(*c.frame, c.cols, c.rows, 6, 13, 9), keys);
    EXPECT_EQ(kitty.width, c.cols * 6);
    EXPECT_EQ(kitty.height, c.rows * 13);
  }
}

}  // namespace
}  // namespace velmar::platform
