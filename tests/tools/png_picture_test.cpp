// PNG pictures: reading, fitting, dithering, and show writing them as files.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "platform/clock.h"
#include "quiz_files/quiz_file_writer.h"
#include "quizfile/png_picture.h"
#include "quizfile/quiz_model_io.h"
#include "quizfile/quiz_source.h"
#include "tools/command_runner.h"
#include "tools/source_fixture.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;

// An 8-bit PNG by libpng's simplified writer: 1 (grey) or 4 (RGBA) channels.
std::string encode(int width, int height, const std::vector<std::uint8_t>& pixels, bool rgba) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_GRAY;
  png_alloc_size_t size = 0;
  EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr), 0);
  std::string out(size, '\0');
  EXPECT_NE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr), 0);
  out.resize(size);
  return out;
}

std::string grey_png(int width, int height, std::uint8_t level) {
  return encode(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), level),
                false);
}

GreyPicture read(const std::string& png) {
  auto p = read_png(png);
  if (!p) throw std::runtime_error(p.error().message);
  return std::move(*p);
}

int set_bits(std::string_view image) {
  int n = 0;
  for (unsigned char c : image) n += __builtin_popcount(c);
  return n;
}

bool pixel(std::string_view image, int x, int y) {
  return (static_cast<unsigned char>(
              image[(static_cast<std::size_t>(y) * 60) + static_cast<std::size_t>(x / 8)]) >>
          (7 - x % 8)) &
         1;
}

TEST(PngPicture, AnExactOneBitPictureComesThroughUnchanged) {
  platform::Random random(0.5);
  Bitmap b{kGraphicWidth, kGraphicHeight, std::vector<std::uint8_t>(kGraphicBytes)};
  for (auto& byte : b.bits) byte = static_cast<std::uint8_t>(random.next() * 256);
  auto png = write_png(b);
  ASSERT_TRUE(png.ok());
  GreyPicture p = read(*png);
  ASSERT_EQ(p.width, 480);
  ASSERT_EQ(p.height, 384);
  EXPECT_EQ(png_graphic_images(p).full, std::string(b.bits.begin(), b.bits.end()));
  EXPECT_EQ(p.at(0, 0), (b.bits[0] & 0x80) != 0 ? 0 : 255);  // a drawn pixel is black
}

TEST(PngPicture, ScalesToFitKeepingTheAspectRatio) {
  struct Case {
    int width, height;
    int left, top, right, bottom;  // the black area in the 480 x 384 field, inclusive
  } cases[] = {
      {960, 768, 0, 0, 479, 383},  // halved
      {100, 50, 0, 72, 479, 311},  // 2:1 grows to 480 x 240, centred
      {10, 40, 192, 0, 287, 383},  // 1:4 grows to 96 x 384
      {1, 1, 48, 0, 431, 383},     // one pixel fills a 384 x 384 square
  };
  for (const auto& c : cases) {
    std::string full = png_graphic_images(read(grey_png(c.width, c.height, 0))).full;
    int outside = 0;
    int inside = 0;
    for (int y = 0; y < kGraphicHeight; ++y)
      for (int x = 0; x < kGraphicWidth; ++x) {
        bool in = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        (in ? inside : outside) += pixel(full, x, y) == in ? 0 : 1;
      }
    EXPECT_EQ(inside + outside, 0) << c.width << " x " << c.height;
  }
}

TEST(PngPicture, GreyIsDitheredAndTheHalfImageIsNotEveryOtherRow) {
  // Mid grey: about half the pixels drawn, spread out rather than in bands.
  std::string mid = png_graphic_images(read(grey_png(480, 384, 128))).full;
  EXPECT_NEAR(set_bits(mid), 480.0 * 384 / 2, 480.0 * 384 / 50);
  EXPECT_GT(set_bits(mid.substr(0, 60)), 0);

  // Black and white rows in turn: the half-height image averages each pair
  // to grey, where keeping every other row would be all black or all white.
  std::vector<std::uint8_t> rows(std::size_t{480} * 384, 255);
  for (std::ptrdiff_t y = 0; y < 384; y += 2) std::fill_n(rows.begin() + (y * 480), 480, 0);
  GraphicImages images = png_graphic_images(read(encode(480, 384, rows, false)));
  EXPECT_EQ(set_bits(images.full), 480 * 192);
  ASSERT_EQ(images.half.size(), kHalfGraphicBytes);
  EXPECT_NEAR(set_bits(images.half), 480.0 * 192 / 2, 480.0 * 192 / 50);
  // show works out from a full image alone the half image build makes of
  // a one-bit picture of that full size: for the stripes and for the
  // dithered grey, taken as pictures of their own.
  EXPECT_EQ(derived_half_image(images.full), images.half);
  GreyPicture dithered{480, 384, std::vector<std::uint8_t>(std::size_t{480} * 384, 255)};
  for (std::size_t i = 0; i < dithered.grey.size(); ++i)
    if ((static_cast<unsigned char>(mid[i / 8]) >> (7 - (i % 8))) & 1) dithered.grey[i] = 0;
  EXPECT_EQ(derived_half_image(mid), png_graphic_images(dithered).half);
}

TEST(PngPicture, ColourAndTransparencyTurnGreyOnWhite) {
  // Pure red (dark grey: drawn), a transparent black pixel (white) and
  // opaque white, in a 480 x 384 field so nothing is scaled.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(480 * 384 * 4), 255);
  auto put = [&](std::ptrdiff_t x, std::ptrdiff_t y, std::array<std::uint8_t, 4> v) {
    std::copy(v.begin(), v.end(), px.begin() + ((y * 480) + x) * 4);
  };
  put(0, 0, {255, 0, 0, 255});
  put(1, 0, {0, 0, 0, 0});
  GreyPicture p = read(encode(480, 384, px, true));
  EXPECT_LT(p.at(0, 0), 128);
  EXPECT_EQ(p.at(1, 0), 255);
  EXPECT_EQ(p.at(2, 0), 255);
}

TEST(PngPicture, BrokenFilesAreRefused) {
  std::string good = grey_png(4, 4, 0);
  for (const std::string& bad :
       {good.substr(0, 8), good.substr(0, good.size() - 20), std::string("\x89PNG\r\n\x1A\nxxxx")}) {
    auto p = read_png(bad);
    ASSERT_FALSE(p.ok());
    EXPECT_NE(p.error().message.find("not a usable PNG picture"), std::string::npos);
  }
}

using Outcome = testing::CommandOutcome;
using testing::run_command;

// A quiz whose pictures have awkward names and a half image of their own;
// `dots` adds one build would not take.
std::string odd_quiz(bool dots) {
  quiz::QuizModel m;
  m.header.title = "Pictures";
  m.header.course_title = "Art";
  quiz::QuestionRecord q;
  q.answer_code = 'A';
  q.code_field = quiz::scramble_answer_code('A', quiz::fixed_keys());
  q.text = "Which? [MAP.BMP] A) one B) two";
  m.questions.push_back(q);
  m.header.password_field = std::string(16, ' ');
  for (std::string name : {"../../A", "/ETC/X", "MAP"}) {
    if (!dots && name.starts_with(".")) continue;
    quiz::Graphic g;
    g.name = name;
    g.full_image.assign(kGraphicBytes, static_cast<char>(name[1]));
    g.half_image = name == "MAP" ? std::string(kHalfGraphicBytes, '\x0F') : derived_half_image(g.full_image);
    m.graphics.push_back(g);
  }
  auto bytes = quiz::write_quiz_file(m);
  if (!bytes) throw std::runtime_error(bytes.error().message);
  return *bytes;
}

TEST(PngPicture, ShowWritesPicturesInsideTheFolderAndBuildReadsThemBack) {
  TempFolder dir;
  TempFolder other;
  const std::string dotted = other.write("DOTS.QIZ", odd_quiz(true)).string();
  ASSERT_EQ(run_command({"show", dotted, "-o", (other / "a" / "b.toml").string()}).code, kExitOk);
  EXPECT_TRUE(std::filesystem::exists(other / "a" / "______a.png"));

  const std::string qiz = dir.write("ODD.QIZ", odd_quiz(false)).string();
  const std::string source = (dir / "src" / "odd.toml").string();
  std::filesystem::create_directories(dir / "src");
  Outcome shown = run_command({"show", qiz, "-o", source});
  ASSERT_EQ(shown.code, kExitOk) << shown.err;
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
    files.push_back(e.path().lexically_relative(dir.path()).string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"ODD.QIZ", "src", "src/_etc_x.png", "src/map-half.png",
                                             "src/map.png", "src/odd.toml"}));
  EXPECT_NE(TempFolder::read(source).find("file = 'map.png'\nhalf_file = 'map-half.png'\n"),
            std::string::npos);

  Outcome built = run_command({"build", source, "-o", (dir / "AGAIN.QIZ").string()});
  ASSERT_EQ(built.code, kExitOk) << built.err;
  EXPECT_EQ(TempFolder::read(dir / "AGAIN.QIZ"), TempFolder::read(qiz));

  // A second show refuses to replace the pictures, and writes nothing.
  dir.write("src/map.png", "mine");
  std::filesystem::remove(source);
  Outcome again = run_command({"show", qiz, "-o", source});
  EXPECT_EQ(again.code, kExitFailure);
  EXPECT_NE(again.err.find(".png exists; give --force to replace it"), std::string::npos) << again.err;
  EXPECT_EQ(TempFolder::read(dir / "src/map.png"), "mine");
  EXPECT_FALSE(std::filesystem::exists(source));
  ASSERT_EQ(run_command({"show", qiz, "-o", source, "--force"}).code, kExitOk);
  EXPECT_NE(TempFolder::read(dir / "src/map.png"), "mine");

  // --pictures puts them elsewhere; the source then names them there.
  ASSERT_EQ(run_command({"show", qiz, "--pictures", (dir / "pics").string()}).code, kExitOk);
  EXPECT_TRUE(std::filesystem::exists(dir / "pics" / "map-half.png"));
}

TEST(PngPicture, BuildTakesAPngAndAHalfHeightPng) {
  TempFolder dir;
  dir.write("sky.png", grey_png(200, 100, 0));
  dir.write("sky-low.png", grey_png(480, 192, 255));
  std::string source = testing::kFullSource;
  source.replace(source.find("file = \"heart.pbm\""), 18, "file = \"sky.png\"\nhalf_file = \"sky-low.png\"");
  auto model = read_quiz_source(testing::write_full_source(dir, source), BuildOptions{});
  ASSERT_TRUE(model.ok()) << model.error().message;
  const auto& g = model->graphics.at(0);
  EXPECT_EQ(set_bits(g.full_image), 480 * 240);
  EXPECT_EQ(g.half_image, std::string(kHalfGraphicBytes, '\0'));

  source.replace(source.find("half_file = \"sky-low.png\""), 25, "half_file = \"heart.pbm\"");
  auto pbm_half = read_quiz_source(testing::write_full_source(dir, source), BuildOptions{});
  ASSERT_FALSE(pbm_half.ok());
  EXPECT_NE(pbm_half.error().message.find("half_file must be a PNG picture"), std::string::npos);
}

}  // namespace
}  // namespace velmar::tools
