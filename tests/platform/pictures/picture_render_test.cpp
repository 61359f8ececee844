// The picture forms decoded back: the sixel and kitty images hold the
// frame's pixels in its two colours, the symbol cells its quarters.
#include "platform/pictures/picture_render.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <zlib.h>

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

// The kitty commands put together again: the keys of the first, the
// payloads of all, base64 and then zlib undone.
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
  Image image;
  image.width = std::stoi(keys["s"]);
  image.height = std::stoi(keys["v"]);
  gsize packed_size = 0;
  guchar* packed = g_base64_decode(payload.c_str(), &packed_size);
  std::vector<Bytef> raw(static_cast<std::size_t>(image.width) * image.height * 4);
  uLongf raw_size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &raw_size, packed, packed_size), Z_OK);
  g_free(packed);
  EXPECT_EQ(raw_size, raw.size());
  for (std::size_t p = 0; p + 3 < raw.size(); p += 4)
    image.pixels.push_back(Rgb{raw[p], raw[p + 1], raw[p + 2]});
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

TEST(PictureRender, KittyDecodesToTheFramesPixelsPlacedUnderTheText) {
  const PictureFrame frame = pattern(16, 12);
  std::map<std::string, std::string> keys;
  const std::string bytes = render_kitty(frame, 8, 2, 8, 12, 77);
  const Image image = decode_kitty(bytes, keys);
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 24);
  expect_frame(image, frame);
  EXPECT_EQ(keys["a"], "T");
  EXPECT_EQ(keys["i"], "77");
  EXPECT_EQ(keys["o"], "z");
  EXPECT_EQ(keys["c"], "8");
  EXPECT_EQ(keys["r"], "2");
  EXPECT_EQ(keys["z"], "-1");
  EXPECT_EQ(delete_kitty(77), "\033_Ga=d,d=I,i=77,q=2\033\\");
}

TEST(PictureRender, KittyChunksStayWithinTheProtocolsLimit) {
  PictureFrame frame = pattern(64, 48);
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

void expect_cells(const std::vector<int>& masks, int cols, bool quadrants) {
  const PictureFrame frame = quarter_frame(masks, cols);
  const int rows = static_cast<int>(masks.size()) / cols;
  const auto cells = render_symbols(frame, cols, rows, quadrants);
  ASSERT_EQ(cells.size(), masks.size());
  for (std::size_t i = 0; i < masks.size(); ++i) {
    SCOPED_TRACE(i);
    const int covered = quarters(cells[i].glyph);
    ASSERT_GE(covered, 0) << static_cast<unsigned>(cells[i].glyph);
    for (int q = 0; q < 4; ++q) {
      const int colour = (covered >> q & 1) ? cells[i].fg : cells[i].bg;
      EXPECT_EQ(colour, (masks[i] >> q & 1) ? 14 : 0) << "quarter " << q;
    }
    if (!quadrants) {
      EXPECT_TRUE(covered == 0 || covered == 15 || covered == 3 || covered == 12 || covered == 5 ||
                  covered == 10);
    }
  }
}

TEST(PictureRender, SymbolsGiveTheQuartersOfEachCell) {
  expect_cells({0, 1, 2, 4, 8, 3, 12, 5, 10, 6, 9, 7, 11, 13, 14, 15}, 8, true);
}

TEST(PictureRender, WithoutQuadrantsTheHalfBlocksOfCodePage437Do) {
  expect_cells({0, 15, 3, 12, 5, 10, 12, 3}, 4, false);
}

TEST(PictureRender, NearestPcColours) {
  const struct {
    Rgb rgb;
    int pc;
  } cases[] = {{{0, 0, 0}, 0},     {{255, 255, 255}, 15}, {{0, 0, 255}, 1},
               {{90, 90, 255}, 9}, {{170, 170, 170}, 7},  {{160, 170, 40}, 6},
               {{40, 40, 40}, 0},  {{0, 40, 0}, 0},       {{200, 200, 200}, 7}};
  for (const auto& c : cases)
    EXPECT_EQ(nearest_pc_colour(c.rgb), c.pc) << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b);
}

}  // namespace
}  // namespace velmar::platform
