#include "quiz/graphic_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/codepage/ascii.h"
#include "platform/keyboard.h"
#include "platform/pictures/pc_colours.h"
#include "state/program.h"
#include "text/printed_numbers.h"
#include "ui/windows.h"

namespace velmar::quiz {

namespace {

using platform::PictureFrame;
using platform::PictureMode;

// The palette values of the schemes, red + 256 * green + 65536 * blue with
// each part 0-63; scheme s takes values s and s + 1.
constexpr std::array<long, 12> kPalette = {0,       4144959, 657930, 2960685, 4128768, 4144916,
                                           1310740, 3289650, 3875,   10280,   2560,    3289650};
// Scheme s reads entries s - 1 and s of kPalette, so 12 values give 11 schemes; one more scheme
// needs one more value.
constexpr int kColourSchemes = 11;
constexpr int kMonochromeSchemes = 3;

// How many pending keys are dropped once the picture is read.
constexpr int kDiscardedKeys = 17;

// Each 6-bit part is scaled from 0-63 to 0-255, and the + 31 rounds to the nearest value: 63 gives
// 255, 10 gives 2581 / 63 = 40.
platform::Rgb palette_rgb(long value) {
  auto part = [&](int shift) { return static_cast<std::uint8_t>((((value >> shift) & 63) * 255 + 31) / 63); };
  return platform::Rgb{part(0), part(8), part(16)};
}

// Where the pixel form's pieces go on the 25 text rows. It stands for the
// 30-row screen: its rows 1 and 2 stay rows 1 and 2, its row 29 (the
// scheme line) is row 25, the 640 x 480 canvas takes rows 3-24: a border of
// nested rectangles around the full picture at (79, 49).
constexpr int kCanvasWidth = 640, kCanvasHeight = 480;
constexpr int kPictureX = 79, kPictureY = 49;
constexpr int kCanvasFirstRow = 3, kCanvasLastRow = 24;
constexpr int kSchemeRow = 25;

// The cell form: the picture in a double box on rows 2-24, the key line on
// row 1 (as the 640 x 200 mode had it), the scheme line on row 25.
constexpr int kCellAreaTop = 2, kCellAreaRows = 23;

int key_row(PictureMode mode) { return mode == PictureMode::pixels ? 2 : 1; }

// The smallest rectangle around the picture's drawn pixels (the whole
// picture when none is drawn): a picture smaller than 480 x 384 sits in
// the middle of the image, and the cell form enlarges that part.
struct Extent {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // inclusive
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

constexpr int kRowBytes = kImageWidth / 8;

int image_bit(std::string_view image, int x, int y) {
  const std::size_t byte = static_cast<std::size_t>(y) * kRowBytes + static_cast<std::size_t>(x / 8);
  return byte < image.size() ? (static_cast<unsigned char>(image[byte]) >> (7 - x % 8)) & 1 : 0;
}

Extent drawn_extent(std::string_view image, int height) {
  Extent e{kImageWidth, height, -1, -1};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < kImageWidth; ++x) {
      if (!image_bit(image, x, y)) continue;
      e.x0 = std::min(e.x0, x);
      e.x1 = std::max(e.x1, x);
      e.y0 = std::min(e.y0, y);
      e.y1 = std::max(e.y1, y);
    }
  }
  if (e.x1 < 0) return Extent{0, 0, kImageWidth - 1, height - 1};
  return e;
}

// The cells a w x h pixel picture takes inside the box: the largest size
// that fits rows 3-23 and columns 2-79 with its aspect kept on cells of
// the display's shape, at least one cell.
platform::Box cell_box(int w, int h, platform::CellShape cell) {
  const int max_cols = platform::kCols - 2, max_rows = kCellAreaRows - 2;
  const double scale = std::min(static_cast<double>(max_cols) * cell.width / w,
                                static_cast<double>(max_rows) * cell.height / h);
  const int cols = std::clamp(static_cast<int>(std::lround(w * scale / cell.width)), 1, max_cols);
  const int rows = std::clamp(static_cast<int>(std::lround(h * scale / cell.height)), 1, max_rows);
  // The box with the picture in it, in the middle of the area.
  const int box_col = 1 + (platform::kCols - (cols + 2)) / 2;
  const int box_row = kCellAreaTop + (kCellAreaRows - (rows + 2)) / 2;
  return platform::Box{.row = box_row + 1, .col = box_col + 1, .width = cols, .height = rows};
}

// Draws the outline only, both corners included, into a canvas of one byte per pixel. Nothing is
// clipped: the corners must lie inside the canvas.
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

// Returns the graphic's number counted from 1, the form read_image is given, or 0 for no match. Of
// equal names the first wins. Only the wanted name loses its extension; directory names are
// compared whole apart from outer blanks.
int match_graphic(const GraphicsDirectory& graphics, std::string_view name) {
  const std::string_view stem = name.substr(0, std::min(name.find('.'), name.size()));
  const std::string wanted = platform::upper_case(platform::trim_blanks(stem));
  // Without this a name such as ".PIC" would match the first blank directory entry.
  if (wanted.empty()) return 0;
  for (std::size_t i = 0; i < graphics.names.size(); ++i) {
    if (platform::upper_case(platform::trim_blanks(graphics.names[i])) == wanted)
      return static_cast<int>(i) + 1;
  }
  return 0;
}

// The scheme's number and how to change it, under the picture.
void print_scheme_line(platform::Console& con, const GraphicScheme& scheme) {
  // Numbers the looks in [TAB] order: scheme 1 is 1, swapped 2, and scheme 11 swapped is 22.
  con.print_at(kSchemeRow, 9, text::spaced_number(2 * scheme.scheme - 1 + (scheme.swapped ? 1 : 0)));
  con.print_at(kSchemeRow, 27, "Press [TAB] to change colors.");
}

void print_key_line(platform::Console& con, PictureMode mode, const std::vector<int>& page_links) {
  if (page_links.size() >= 2) {
    if (mode == PictureMode::pixels) con.print_at(1, 26, "For another graphic press...");
    con.locate(key_row(mode), 41 - 3 * static_cast<int>(page_links.size()));
    for (int link : page_links) con.print("[F" + std::to_string(link) + "]  ");
  } else {
    con.print_at(key_row(mode), 35, "Press any key.");
  }
}

// The console settings show_graphic changes and must put back on leaving.
struct ConsoleLook {
  int fg, bg;
  bool cursor_visible;
  int region_top, region_bottom;
};

// The PC colours the symbol form draws the twelve palette values in. Each
// takes the nearest PC colour that the two values before it did not take:
// the two colours of a scheme (values s and s + 1) then differ, and every
// [TAB] changes what is seen. The one that steps on from scheme s swapped
// (values s + 1 and s) to scheme s + 1 (values s + 1 and s + 2) keeps the
// first colour and changes the second; taken by nearness alone, scheme 1
// swapped and scheme 2 are both white and black, and scheme 9 is brown on
// brown.
std::array<int, kPalette.size()> text_palette() {
  std::array<int, kPalette.size()> pc{};
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    const int before = i >= 1 ? pc[i - 1] : -1, two_before = i >= 2 ? pc[i - 2] : -1;
    pc[i] = platform::nearest_pc_colour(palette_rgb(kPalette[i]), {before, two_before});
  }
  return pc;
}

// The picture's drawn part for the cell form, in the box it takes.
PictureFrame cell_frame(std::string_view image, platform::CellShape cell) {
  const Extent e = drawn_extent(image, kFullImageHeight);
  const platform::Box box = cell_box(e.width(), e.height(), cell);
  PictureFrame frame;
  frame.mode = PictureMode::cells;
  frame.width = e.width();
  frame.height = e.height();
  frame.bits.reserve(static_cast<std::size_t>(frame.width) * frame.height);
  for (int y = e.y0; y <= e.y1; ++y) {
    for (int x = e.x0; x <= e.x1; ++x)
      frame.bits.push_back(static_cast<std::uint8_t>(image_bit(image, x, y)));
  }
  frame.top_row = box.row;
  frame.rows = box.height;
  frame.left_col = box.col;
  frame.cols = box.width;
  return frame;
}

// The pixel form's canvas cut to the text rows it covers.
PictureFrame pixel_frame(std::string_view image) {
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight, 0);
  // Three rectangles, 3, 6 and 9 pixels outside the picture.
  for (int gap = 3; gap <= 9; gap += 3) {
    draw_rectangle(canvas, kCanvasWidth, kPictureX - gap, kPictureY - gap, kPictureX + kImageWidth - 1 + gap,
                   kPictureY + kFullImageHeight - 1 + gap);
  }
  for (int y = 0; y < kFullImageHeight; ++y) {
    for (int x = 0; x < kImageWidth; ++x) {
      canvas[static_cast<std::size_t>(kPictureY + y) * kCanvasWidth + kPictureX + x] =
          static_cast<std::uint8_t>(image_bit(image, x, y));
    }
  }
  // Only the canvas lines under the covered text rows are kept.
  const int y0 = (kCanvasFirstRow - 1) * kCanvasHeight / platform::kRows;
  const int y1 = kCanvasLastRow * kCanvasHeight / platform::kRows;
  PictureFrame frame;
  frame.mode = PictureMode::pixels;
  frame.width = kCanvasWidth;
  frame.height = y1 - y0;
  frame.bits.assign(canvas.begin() + static_cast<std::ptrdiff_t>(y0) * kCanvasWidth,
                    canvas.begin() + static_cast<std::ptrdiff_t>(y1) * kCanvasWidth);
  frame.top_row = kCanvasFirstRow;
  frame.rows = kCanvasLastRow - kCanvasFirstRow + 1;
  return frame;
}

}  // namespace

std::array<platform::Rgb, 2> scheme_colours(const GraphicScheme& scheme) {
  // Keeps both palette reads inside the table whatever number the caller holds.
  const int s = std::clamp(scheme.scheme, 1, kColourSchemes);
  std::array<platform::Rgb, 2> colours = {palette_rgb(kPalette[static_cast<std::size_t>(s - 1)]),
                                          palette_rgb(kPalette[static_cast<std::size_t>(s)])};
  if (scheme.swapped) std::swap(colours[0], colours[1]);
  return colours;
}

std::array<int, 2> scheme_text_colours(const GraphicScheme& scheme) {
  static const std::array<int, kPalette.size()> pc = text_palette();
  const int s = std::clamp(scheme.scheme, 1, kColourSchemes);
  std::array<int, 2> colours = {pc[static_cast<std::size_t>(s - 1)], pc[static_cast<std::size_t>(s)]};
  if (scheme.swapped) std::swap(colours[0], colours[1]);
  return colours;
}

// Each scheme is seen plain, then swapped, before the number moves on, so a full round takes 22
// presses in colour and 6 on a black-and-white display.
void next_scheme(GraphicScheme& scheme, bool colour_display) {
  if (!scheme.swapped) {
    scheme.swapped = true;
    return;
  }
  scheme.swapped = false;
  const int last = colour_display ? kColourSchemes : kMonochromeSchemes;
  // The >= also brings a number above the display's last scheme back to 1, such as 7 on a
  // black-and-white display.
  scheme.scheme = scheme.scheme >= last ? 1 : scheme.scheme + 1;
}

PictureFrame graphic_frame(PictureMode mode, std::string_view image, const GraphicScheme& scheme,
                           platform::CellShape cell) {
  PictureFrame frame = mode == PictureMode::pixels ? pixel_frame(image) : cell_frame(image, cell);
  if (mode == PictureMode::pixels) {
    const auto colours = scheme_colours(scheme);
    frame.colours[0] = colours[0];
    frame.colours[1] = colours[1];
  } else {
    const auto colours = scheme_text_colours(scheme);
    frame.colours[0] = platform::pc_colour_rgb(colours[0]);
    frame.colours[1] = platform::pc_colour_rgb(colours[1]);
  }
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
  // Both forms show the full picture: the symbols draw two dots a row of
  // cells, more than the half-height picture's rows give them.
  const int graphics_record = run.tables.documents.graphics_record;
  auto image = run.quiz->read_image(graphics_record, k, ImageSize::full);
  if (image) con.print(std::string(static_cast<std::size_t>(run.quiz->format().image_records), '.'));

  std::string key;
  if (!image) {
    // A picture the file does not hold whole: nothing to show.
    con.beep();
  } else {
    con.clear();
    platform::discard_pending_keys(program.keys(), kDiscardedKeys);
    con.show_cursor(false);
    auto show = [&] {
      const PictureFrame frame = graphic_frame(mode, *image, scheme, con.pictures().cell_shape());
      if (mode == PictureMode::cells) {
        ui::draw_double_box(con, platform::Box{.row = frame.top_row - 1,
                                               .col = frame.left_col - 1,
                                               .width = frame.cols + 2,
                                               .height = frame.rows + 2});
      }
      con.pictures().show(frame);
      print_scheme_line(con, scheme);
      con.locate(key_row(mode), 1);
    };
    show();
    print_key_line(con, mode, page_links);
    con.locate(key_row(mode), 1);
    for (;;) {
      key = program.keys().wait_any_key();
      if (key != "\t") break;
      next_scheme(scheme, is_colour(program.shell.colour_display));
      show();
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
