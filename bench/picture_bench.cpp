// [F3] to the whole picture on the terminal and back to the question, in
// each picture form: the bytes sent and the CPU time of building the
// picture screen's bitmap, encoding it and the text updates.
//
// Counters: show_bytes ([F3] to the picture, text and image), back_bytes
// (the picture off and the question back), back_cells (the cells the way
// back writes again) and full_redraw_bytes (a whole question screen, for
// comparison).
//
// Beside the kitty form, in the same run: libchafa's own kitty image of
// the same frame at the same size (what `chafa --format kitty` sends: raw
// RGBA in base64), the same recompressed with zlib at level 9 (the kitty
// form before the palette PNG), and the palette PNG at zlib levels 1, 6
// and 9.
#include <benchmark/benchmark.h>
#include <chafa.h>
#include <glib.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "platform/console.h"
#include "platform/pictures/palette_png.h"
#include "platform/pictures/two_colour_scale.h"
#include "platform/terminal/known_terminals.h"
#include "platform/terminal/screen_diff.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_pictures.h"
#include "quiz/graphic_screen.h"

namespace {

using namespace velmar;
using platform::PictureMode;
using platform::PictureProtocol;

// A question screen like the demo's: a title line, the question, four
// answers and the key list, in the question screen's colours.
platform::Page question_page() {
  platform::Console con;
  con.set_colour(15, 1);
  con.print_at(1, 1, " QUEST.   3 OF   5       SMITH, JO           Biology 101           The Cell       ");
  con.set_colour(15, 0);
  con.print_at(2, 8, "Look at the picture . Which of these do plant cells have and");
  con.print_at(3, 4, "animal cells lack?");
  con.print_at(4, 20, std::string(40, '\xC4'));
  for (int i = 0; i < 4; ++i) con.print_at(6 + 2 * i, 32, std::to_string(i + 1) + ") A cell wall");
  con.set_colour(15, 5);
  for (int r = 22; r <= 24; ++r) con.print_at(r, 1, std::string(80, ' '));
  con.print_at(22, 12, "[F1] = Type name  [F4] = View text  [HOME] = First");
  con.print_at(23, 12, "[F2] = Jump to    [PG UP] = Before   [END] = Last");
  con.print_at(24, 12, "[F3] = Graphic    [PG DN] = Next     [ESC] = Quit & Grade");
  return con.visible();
}

// A picture like the demo's cell: an ellipse with a nucleus in the middle
// of the 480 x 384 picture (rows halved for the half-height one).
std::string cell_picture(int height) {
  std::string image(static_cast<std::size_t>(height) * 60, '\0');
  auto set = [&](int x, int y) {
    if (x >= 0 && x < 480 && y >= 0 && y < height)
      image[static_cast<std::size_t>(y) * 60 + x / 8] = static_cast<char>(
          static_cast<unsigned char>(image[static_cast<std::size_t>(y) * 60 + x / 8]) | (0x80U >> (x % 8)));
  };
  const double scale = height / 384.0;
  for (int a = 0; a < 2000; ++a) {
    const double t = a * 2 * M_PI / 2000;
    for (int w = 0; w < 2; ++w) {
      set(240 + static_cast<int>((60 + w) * std::cos(t)),
          static_cast<int>(192 * scale + (38 + w) * scale * std::sin(t)));
    }
    set(255 + static_cast<int>(10 * std::cos(t)), static_cast<int>(190 * scale + 8 * scale * std::sin(t)));
  }
  return image;
}

// The worst the symbol form meets: noise over the largest box, 78 x 21
// cells (480 x 258 drawn pixels on cells of 10 x 20).
std::string full_area_noise() {
  std::string image(static_cast<std::size_t>(384) * 60, '\0');
  std::minstd_rand noise(11);
  for (std::size_t i = std::size_t{63} * 60; i < static_cast<std::size_t>(63 + 258) * 60; ++i)
    image[i] = static_cast<char>(noise() & 0xFF);
  return image;
}

// The picture screen's text: the key line, the scheme line and, in the
// cell form, the box around the picture.
platform::Page picture_text_page(PictureMode mode, const quiz::GraphicScheme& scheme,
                                 const platform::PictureFrame& frame) {
  platform::Console con;
  con.print_at(mode == PictureMode::pixels ? 2 : 1, 35, "Press any key.");
  con.print_at(25, 9, " " + std::to_string(2 * scheme.scheme - 1) + " ");
  con.print_at(25, 27, "Press [TAB] to change colors.");
  if (mode == PictureMode::cells) {
    const int top = frame.top_row - 1, bottom = frame.top_row + frame.rows;
    const int left = frame.left_col - 1, right = frame.left_col + frame.cols;
    for (int c = left; c <= right; ++c) {
      con.print_at(top, c, "\xCD");
      con.print_at(bottom, c, "\xCD");
    }
    for (int r = top; r <= bottom; ++r) {
      con.print_at(r, left, "\xBA");
      con.print_at(r, right, "\xBA");
    }
  }
  return con.visible();
}

int changed_cells(const platform::Page& a, const platform::Page& b) {
  int n = 0;
  for (const auto& run : platform::changed_runs(a, b)) n += run.length;
  return n;
}

void picture_round_trip(benchmark::State& state, PictureProtocol protocol, const std::string& image) {
  const PictureMode mode = protocol == PictureProtocol::symbols ? PictureMode::cells : PictureMode::pixels;
  const quiz::GraphicScheme scheme;
  const platform::Page question = question_page();
  const platform::Page picture_page =
      picture_text_page(mode, scheme, quiz::graphic_frame(mode, image, scheme, {10, 20}));
  platform::ScreenWriter writer(platform::testing::xterm_256color(), platform::ColourModel::sixteen);
  std::size_t show_bytes = 0, back_bytes = 0;
  int back_cells = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    platform::TerminalPictures pictures;
    pictures.set_protocol(protocol, 10, 20);
    platform::PictureLayer layer;
    platform::Page shown = question;
    // [F3]: the picture screen's text, then the picture over it.
    std::string show = writer.update(&shown, picture_page);
    shown = picture_page;
    layer.show(quiz::graphic_frame(mode, image, scheme, {10, 20}));
    show += pictures.update(layer, platform::ColourModel::sixteen);
    writer.forget();
    // Any key: the picture off, the question back.
    layer.hide();
    pictures.uncover(layer, shown, question);
    back_cells = changed_cells(shown, question);
    std::string back = pictures.update(layer, platform::ColourModel::sixteen);
    back += writer.update(&shown, question);
    show_bytes = show.size();
    back_bytes = back.size();
    benchmark::DoNotOptimize(show);
    benchmark::DoNotOptimize(back);
  }
  state.counters["show_bytes"] = static_cast<double>(show_bytes);
  state.counters["back_bytes"] = static_cast<double>(back_bytes);
  state.counters["back_cells"] = back_cells;
  platform::ScreenWriter fresh(platform::testing::xterm_256color(), platform::ColourModel::sixteen);
  state.counters["full_redraw_bytes"] = static_cast<double>(fresh.update(nullptr, question).size());
}

void BM_PictureSixel(benchmark::State& state) {
  picture_round_trip(state, PictureProtocol::sixel, cell_picture(384));
}
void BM_PictureKitty(benchmark::State& state) {
  picture_round_trip(state, PictureProtocol::kitty, cell_picture(384));
}
void BM_PictureSymbols(benchmark::State& state) {
  picture_round_trip(state, PictureProtocol::symbols, cell_picture(384));
}
void BM_PictureSymbolsFullArea(benchmark::State& state) {
  picture_round_trip(state, PictureProtocol::symbols, full_area_noise());
}

BENCHMARK(BM_PictureSixel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PictureKitty)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PictureSymbols)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PictureSymbolsFullArea)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// ---- the kitty image alone, side by side ----

// The pixel form's frame of the demo-like picture, as the kitty form
// encodes it: 80 x 22 cells of 10 x 20 pixels.
constexpr int kKittyCols = 80, kKittyRows = 22, kCellW = 10, kCellH = 20;

platform::PictureFrame kitty_frame() {
  return quiz::graphic_frame(PictureMode::pixels, cell_picture(384), quiz::GraphicScheme{});
}

// libchafa's kitty image of the frame at the kitty form's size.
std::string chafa_kitty(const platform::PictureFrame& frame) {
  const int width = kKittyCols * kCellW, height = kKittyRows * kCellH;
  const std::vector<std::uint8_t> bits = platform::two_colour_scale(frame, width, height);
  std::vector<std::uint8_t> rgba(bits.size() * 4);
  for (std::size_t i = 0; i < bits.size(); ++i) {
    const platform::Rgb& c = frame.colours[bits[i] & 1];
    rgba[4 * i] = c.r, rgba[4 * i + 1] = c.g, rgba[4 * i + 2] = c.b, rgba[4 * i + 3] = 255;
  }
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, kKittyCols, kKittyRows);
  chafa_canvas_config_set_cell_geometry(config, kCellW, kCellH);
  chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_KITTY);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height, width * 4);
  // The sequences chafa takes for kitty itself.
  gchar term[] = "TERM=xterm-kitty";
  gchar* environment[] = {term, nullptr};
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
  GString* printed = chafa_canvas_print(canvas, info);
  std::string out(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  return out;
}

void BM_KittyLibchafa(benchmark::State& state) {
  const platform::PictureFrame frame = kitty_frame();
  std::size_t bytes = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    const std::string out = chafa_kitty(frame);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// libchafa's image with its RGBA taken out of the base64 and compressed
// with zlib at level 9, as the kitty form did before.
void BM_KittyLibchafaZlib9(benchmark::State& state) {
  const platform::PictureFrame frame = kitty_frame();
  std::size_t bytes = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    const std::string printed = chafa_kitty(frame);
    std::string encoded;
    for (std::size_t at = printed.find(';'); at != std::string::npos; at = printed.find(';', at + 1)) {
      const std::size_t end = printed.find('\033', at);
      if (end == std::string::npos) break;
      encoded.append(printed, at + 1, end - at - 1);
      at = end;
    }
    gsize raw_size = 0;
    guchar* raw = g_base64_decode(encoded.c_str(), &raw_size);
    uLongf packed_size = compressBound(static_cast<uLong>(raw_size));
    std::vector<Bytef> packed(packed_size);
    compress2(packed.data(), &packed_size, raw, static_cast<uLong>(raw_size), 9);
    g_free(raw);
    gchar* base64 = g_base64_encode(packed.data(), packed_size);
    bytes = std::strlen(base64);
    g_free(base64);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The kitty form: the frame scaled, as a one-bit palette PNG (zlib level
// from the argument), in base64.
void BM_KittyPalettePng(benchmark::State& state) {
  const platform::PictureFrame frame = kitty_frame();
  const int width = kKittyCols * kCellW, height = kKittyRows * kCellH;
  std::size_t bytes = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    const std::string png = platform::palette_png(platform::two_colour_scale(frame, width, height), width,
                                                  height, frame.colours, static_cast<int>(state.range(0)));
    gchar* base64 = g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size());
    bytes = std::strlen(base64);
    g_free(base64);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_KittyLibchafa)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_KittyLibchafaZlib9)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_KittyPalettePng)->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
