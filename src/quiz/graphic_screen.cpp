#include "quiz/graphic_screen.h"

#include <algorithm>

#include "platform/codepage/ascii.h"
#include "platform/keyboard.h"
#include "state/program.h"
#include "text/printed_numbers.h"

namespace velmar::quiz {

namespace {

using platform::PictureFrame;
using platform::PictureMode;

// The palette values of the schemes, red + 256 * green + 65536 * blue with
// each part 0-63; scheme s takes values s and s + 1.
constexpr std::array<long, 12> kPalette = {0,       4144959, 657930, 2960685, 4128768, 4144916,
                                           1310740, 3289650, 3875,   10280,   2560,    3289650};
constexpr int kColourSchemes = 11;
constexpr int kMonochromeSchemes = 3;

// How many pending keys are dropped once the picture is read.
constexpr int kDiscardedKeys = 17;

platform::Rgb palette_rgb(long value) {
  auto part = [&](int shift) { return static_cast<std::uint8_t>((((value >> shift) & 63) * 255 + 31) / 63); };
  return platform::Rgb{part(0), part(8), part(16)};
}

// Where the picture screen's pieces go on the 25 text rows. The pixel form
// stands for the 30-row screen: its rows 1 and 2 stay rows 1 and 2, its
// row 29 (the scheme line) is row 25, the picture takes rows 3-24.
struct Layout {
  int canvas_width, canvas_height;
  int picture_x, picture_y;
  int first_row, last_row;  // text rows the bitmap covers
  int key_row;              // the "[Fn]" / "Press any key." row
  bool border;
};

constexpr Layout kPixelLayout{640, 480, 79, 49, 3, 24, 2, true};
constexpr Layout kCellLayout{640, 200, 79, 8, 2, 25, 1, false};
constexpr int kSchemeRow = 25;

const Layout& layout_of(PictureMode mode) { return mode == PictureMode::pixels ? kPixelLayout : kCellLayout; }

void draw_rectangle(std::vector<std::uint8_t>& bits, int width, int x0, int y0, int x1, int y1) {
  for (int x = x0; x <= x1; ++x) {
    bits[static_cast<std::size_t>(y0) * width + x] = 1;
    bits[static_cast<std::size_t>(y1) * width + x] = 1;
  }
  for (int y = y0; y <= y1; ++y) {
    bits[static_cast<std::size_t>(y) * width + x0] = 1;
    bits[static_cast<std::size_t>(y) * width + x1] = 1;
  }
}

int match_graphic(const GraphicsDirectory& graphics, std::string_view name) {
  const std::string_view stem = name.substr(0, std::min(name.find('.'), name.size()));
  const std::string wanted = platform::upper_case(platform::trim_blanks(stem));
  if (wanted.empty()) return 0;
  for (std::size_t i = 0; i < graphics.names.size(); ++i) {
    if (platform::upper_case(platform::trim_blanks(graphics.names[i])) == wanted)
      return static_cast<int>(i) + 1;
  }
  return 0;
}

// The pixel form prints the scheme and how to change it.
void print_scheme_line(platform::Console& con, const GraphicScheme& scheme) {
  con.print_at(kSchemeRow, 9, text::spaced_number(2 * scheme.scheme - 1 + (scheme.swapped ? 1 : 0)));
  con.print_at(kSchemeRow, 27, "Press [TAB] to change colors.");
}

void print_key_line(platform::Console& con, PictureMode mode, const std::vector<int>& page_links) {
  const Layout& layout = layout_of(mode);
  if (page_links.size() >= 2) {
    if (mode == PictureMode::pixels) con.print_at(1, 26, "For another graphic press...");
    con.locate(layout.key_row, 41 - 3 * static_cast<int>(page_links.size()));
    for (int link : page_links) con.print("[F" + std::to_string(link) + "]  ");
  } else {
    con.print_at(layout.key_row, 35, "Press any key.");
  }
}

struct ConsoleLook {
  int fg, bg;
  bool cursor_visible;
  int region_top, region_bottom;
};

}  // namespace

std::array<platform::Rgb, 2> scheme_colours(const GraphicScheme& scheme) {
  const int s = std::clamp(scheme.scheme, 1, kColourSchemes);
  std::array<platform::Rgb, 2> colours = {palette_rgb(kPalette[static_cast<std::size_t>(s - 1)]),
                                          palette_rgb(kPalette[static_cast<std::size_t>(s)])};
  if (scheme.swapped) std::swap(colours[0], colours[1]);
  return colours;
}

void next_scheme(GraphicScheme& scheme, bool colour_display) {
  if (!scheme.swapped) {
    scheme.swapped = true;
    return;
  }
  scheme.swapped = false;
  const int last = colour_display ? kColourSchemes : kMonochromeSchemes;
  scheme.scheme = scheme.scheme >= last ? 1 : scheme.scheme + 1;
}

PictureFrame graphic_frame(PictureMode mode, std::string_view image, const GraphicScheme& scheme) {
  const Layout& layout = layout_of(mode);
  const int picture_height = mode == PictureMode::pixels ? kFullImageHeight : kHalfImageHeight;
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(layout.canvas_width) * layout.canvas_height, 0);
  if (layout.border) {
    // Three rectangles, 3, 6 and 9 pixels outside the picture.
    for (int gap = 3; gap <= 9; gap += 3) {
      draw_rectangle(canvas, layout.canvas_width, layout.picture_x - gap, layout.picture_y - gap,
                     layout.picture_x + kImageWidth - 1 + gap, layout.picture_y + picture_height - 1 + gap);
    }
  }
  constexpr int kRowBytes = kImageWidth / 8;
  for (int y = 0; y < picture_height; ++y) {
    for (int x = 0; x < kImageWidth; ++x) {
      const std::size_t byte = static_cast<std::size_t>(y) * kRowBytes + static_cast<std::size_t>(x / 8);
      if (byte >= image.size()) break;
      const int bit = (static_cast<unsigned char>(image[byte]) >> (7 - x % 8)) & 1;
      canvas[static_cast<std::size_t>(layout.picture_y + y) * layout.canvas_width + layout.picture_x + x] =
          static_cast<std::uint8_t>(bit);
    }
  }

  // Only the canvas lines under the covered text rows are kept.
  const int rows = layout.last_row - layout.first_row + 1;
  const int y0 = (layout.first_row - 1) * layout.canvas_height / 25;
  const int y1 = layout.last_row * layout.canvas_height / 25;
  PictureFrame frame;
  frame.mode = mode;
  frame.width = layout.canvas_width;
  frame.height = y1 - y0;
  frame.bits.assign(canvas.begin() + static_cast<std::ptrdiff_t>(y0) * layout.canvas_width,
                    canvas.begin() + static_cast<std::ptrdiff_t>(y1) * layout.canvas_width);
  const auto colours = scheme_colours(scheme);
  frame.colours[0] = colours[0];
  frame.colours[1] = colours[1];
  frame.top_row = layout.first_row;
  frame.rows = rows;
  return frame;
}

std::string show_graphic(Program& program, QuizRun& run, GraphicScheme& scheme, std::string_view name,
                         const std::vector<int>& page_links) {
  platform::Console& con = program.con();
  const PictureMode mode = con.pictures().mode();
  if (!run.graphics_available || mode == PictureMode::none || !run.quiz) {
    con.beep();
    return {};
  }
  const int k = match_graphic(run.tables.graphics, name);
  if (k == 0) {
    con.beep();
    return {};
  }

  const ConsoleLook look{con.foreground(), con.background(), con.cursor_visible(), con.region_top(),
                         con.region_bottom()};
  con.reset_print_region();
  con.set_colour(7, 0);
  con.print_at(1, 1, std::string(platform::kCols, ' '));
  con.print_at(1, 1, "Loading graphic.");
  const bool full = mode == PictureMode::pixels;
  const int graphics_record = run.tables.documents.graphics_record;
  auto image = run.quiz->read_image(graphics_record, k, full ? ImageSize::full : ImageSize::half);
  const int records = run.quiz->format().image_records / (full ? 1 : 2);
  if (image) con.print(std::string(static_cast<std::size_t>(records), '.'));

  std::string key;
  if (!image) {
    // A picture the file does not hold whole: nothing to show.
    con.beep();
  } else {
    con.clear();
    platform::discard_pending_keys(program.keys(), kDiscardedKeys);
    con.show_cursor(false);
    con.pictures().show(graphic_frame(mode, *image, scheme));
    if (mode == PictureMode::pixels) print_scheme_line(con, scheme);
    print_key_line(con, mode, page_links);
    con.locate(layout_of(mode).key_row, 1);
    for (;;) {
      key = program.keys().wait_any_key();
      if (key != "\t") break;
      next_scheme(scheme, is_colour(program.shell.colour_display));
      con.pictures().show(graphic_frame(mode, *image, scheme));
      if (mode == PictureMode::pixels) {
        print_scheme_line(con, scheme);
        con.locate(layout_of(mode).key_row, 1);
      }
    }
    con.pictures().hide();
  }
  // Back to the text screen: cleared; the caller draws its own screen again.
  con.set_colour(7, 0);
  con.clear();
  con.set_print_region(look.region_top, look.region_bottom);
  con.set_colour(look.fg, look.bg);
  con.show_cursor(look.cursor_visible);
  return key;
}

}  // namespace velmar::quiz
