// [F3] to the whole picture on the terminal and back to the question, in
// each picture form: the bytes sent and the CPU time of building the
// picture screen's bitmap, encoding it (libchafa) and the text updates.
//
// Counters: show_bytes ([F3] to the picture, text and image), back_bytes
// (the picture off and the question back), back_cells (the cells the way
// back writes again) and full_redraw_bytes (a whole question screen, for
// comparison).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/console.h"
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

platform::Page picture_text_page(PictureMode mode, const quiz::GraphicScheme& scheme) {
  platform::Console con;
  if (mode == PictureMode::pixels) {
    con.print_at(2, 35, "Press any key.");
    con.print_at(25, 9, " " + std::to_string(2 * scheme.scheme - 1) + " ");
    con.print_at(25, 27, "Press [TAB] to change colors.");
  } else {
    con.print_at(1, 35, "Press any key.");
  }
  return con.visible();
}

int changed_cells(const platform::Page& a, const platform::Page& b) {
  int n = 0;
  for (const auto& run : platform::changed_runs(a, b)) n += run.length;
  return n;
}

void picture_round_trip(benchmark::State& state, PictureProtocol protocol) {
  const PictureMode mode = protocol == PictureProtocol::symbols ? PictureMode::cells : PictureMode::pixels;
  const std::string image = cell_picture(mode == PictureMode::pixels ? 384 : 192);
  const quiz::GraphicScheme scheme;
  const platform::Page question = question_page();
  const platform::Page picture_page = picture_text_page(mode, scheme);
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
    layer.show(quiz::graphic_frame(mode, image, scheme));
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

void BM_PictureSixel(benchmark::State& state) { picture_round_trip(state, PictureProtocol::sixel); }
void BM_PictureKitty(benchmark::State& state) { picture_round_trip(state, PictureProtocol::kitty); }
void BM_PictureSymbols(benchmark::State& state) { picture_round_trip(state, PictureProtocol::symbols); }

BENCHMARK(BM_PictureSixel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PictureKitty)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PictureSymbols)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
