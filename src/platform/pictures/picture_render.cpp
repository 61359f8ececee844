#include "platform/pictures/picture_render.h"

#include <chafa.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/pictures/block_symbols.h"
#include "platform/pictures/palette_png.h"
#include "platform/pictures/pc_colours.h"
#include "platform/pictures/two_colour_scale.h"

namespace velmar::platform {

namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using ConfigPtr = std::unique_ptr<ChafaCanvasConfig, Deleter<ChafaCanvasConfig, chafa_canvas_config_unref>>;
using CanvasPtr = std::unique_ptr<ChafaCanvas, Deleter<ChafaCanvas, chafa_canvas_unref>>;
using SymbolMapPtr = std::unique_ptr<ChafaSymbolMap, Deleter<ChafaSymbolMap, chafa_symbol_map_unref>>;
using TermInfoPtr = std::unique_ptr<ChafaTermInfo, Deleter<ChafaTermInfo, chafa_term_info_unref>>;

void free_gstring(GString* s) { g_string_free(s, TRUE); }
using GStringPtr = std::unique_ptr<GString, Deleter<GString, free_gstring>>;

// Pixels as libchafa takes them: four bytes (RGBA) a pixel, row by row.
struct RgbaImage {
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
};

// Bits of width x height (0 or 1) in colours[bit], each bit spread over
// a block of block_w x block_h pixels.
RgbaImage rgba_of(const std::vector<std::uint8_t>& bits, int width, int height,
                  const std::array<Rgb, 2>& colours, int block_w = 1, int block_h = 1) {
  RgbaImage image{
      .pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(width) * block_w * height * block_h * 4),
      .width = width * block_w,
      .height = height * block_h};
  std::size_t i = 0;
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* line = bits.data() + static_cast<std::size_t>(y / block_h) * width;
    for (int x = 0; x < image.width; ++x) {
      const Rgb& c = colours[line[x / block_w] & 1];
      image.pixels[i++] = c.r;
      image.pixels[i++] = c.g;
      image.pixels[i++] = c.b;
      image.pixels[i++] = 255;
    }
  }
  return image;
}

// What a canvas draws: how it shows the picture, its size in cells and the
// size of a cell in pixels.
struct CanvasSetup {
  ChafaPixelMode pixel_mode = CHAFA_PIXEL_MODE_SYMBOLS;
  ChafaCanvasMode canvas_mode = CHAFA_CANVAS_MODE_TRUECOLOR;
  const ChafaSymbolMap* symbols = nullptr;  // the symbols to draw with; symbol mode only
  int cols = 0;
  int rows = 0;
  int cell_width = 0;
  int cell_height = 0;
};

CanvasPtr draw_canvas(const CanvasSetup& setup, const RgbaImage& image) {
  ConfigPtr config(chafa_canvas_config_new());
  chafa_canvas_config_set_geometry(config.get(), setup.cols, setup.rows);
  chafa_canvas_config_set_cell_geometry(config.get(), setup.cell_width, setup.cell_height);
  chafa_canvas_config_set_pixel_mode(config.get(), setup.pixel_mode);
  chafa_canvas_config_set_canvas_mode(config.get(), setup.canvas_mode);
  chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
  if (setup.symbols) chafa_canvas_config_set_symbol_map(config.get(), setup.symbols);
  CanvasPtr canvas(chafa_canvas_new(config.get()));
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, image.pixels.data(), image.width,
                               image.height, image.width * 4);
  return canvas;
}

// The control sequences libchafa writes sixel images with.
TermInfoPtr sixel_sequences() {
  TermInfoPtr info(chafa_term_info_new());
  chafa_term_info_set_seq(info.get(), CHAFA_TERM_SEQ_BEGIN_SIXELS, "\033P%1;%2;%3q", nullptr);
  chafa_term_info_set_seq(info.get(), CHAFA_TERM_SEQ_END_SIXELS, "\033\\", nullptr);
  return info;
}

std::array<Rgb, 2> frame_colours(const PictureFrame& frame) { return {frame.colours[0], frame.colours[1]}; }

// libchafa's 8 x 8 pixels a cell, whatever the terminal's cell: its symbols
// are drawn on that grid.
constexpr int kChafaCell = 8;

// The block elements a picture is drawn with besides the quadrants: the
// halves and the blocks of a quarter to three quarters of the cell. The
// ones of one and seven eighths are left out: on a picture enlarged from
// fewer pixels they mostly stand for a pixel's edge falling just inside a
// cell, and show as slivers that are not in the picture.
constexpr gunichar kSlivers[] = {0x2581, 0x2587, 0x2589, 0x258F, 0x2594, 0x2595};

SymbolMapPtr symbol_map(SymbolSet symbols) {
  SymbolMapPtr map(chafa_symbol_map_new());
  auto tags = CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_HALF;
  if (symbols != SymbolSet::halves) tags = tags | CHAFA_SYMBOL_TAG_QUAD;
  if (symbols == SymbolSet::blocks) tags = tags | CHAFA_SYMBOL_TAG_BLOCK;
  chafa_symbol_map_add_by_tags(map.get(), static_cast<ChafaSymbolTags>(tags));
  if (symbols == SymbolSet::blocks) {
    for (gunichar c : kSlivers) chafa_symbol_map_remove_by_range(map.get(), c, c);
  }
  return map;
}

// One cell as libchafa drew it: the symbol and whether its foreground and
// its background stand for set pixels.
struct DrawnCell {
  char32_t glyph;
  int fg_bit, bg_bit;
};

// A canvas of cols x rows cells drawn from `bits` (width x height, each
// bit over block_w x block_h pixels of libchafa's 8 x 8 a cell) in black
// and white: libchafa picks the shape and which of the two each colour is.
std::vector<DrawnCell> draw_cells(const std::vector<std::uint8_t>& bits, int width, int height, int cols,
                                  int rows, const ChafaSymbolMap* map) {
  const RgbaImage image = rgba_of(bits, width, height, {Rgb{0, 0, 0}, Rgb{255, 255, 255}},
                                  cols * kChafaCell / width, rows * kChafaCell / height);
  CanvasPtr canvas = draw_canvas({.pixel_mode = CHAFA_PIXEL_MODE_SYMBOLS,
                                  .canvas_mode = CHAFA_CANVAS_MODE_INDEXED_8,
                                  .symbols = map,
                                  .cols = cols,
                                  .rows = rows,
                                  .cell_width = kChafaCell,
                                  .cell_height = kChafaCell},
                                 image);
  // libchafa's colour index: 0 black (not set), other: white (set); -1 (a
  // colour the cell does not use): the other one's opposite.
  auto bit_of = [](gint index, int otherwise) { return index < 0 ? otherwise : (index == 0 ? 0 : 1); };
  std::vector<DrawnCell> cells;
  cells.reserve(static_cast<std::size_t>(cols) * rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      gint fg = -1, bg = -1;
      chafa_canvas_get_raw_colors_at(canvas.get(), x, y, &fg, &bg);
      const int bg_bit = bit_of(bg, 1 - bit_of(fg, 1));
      cells.push_back(DrawnCell{static_cast<char32_t>(chafa_canvas_get_char_at(canvas.get(), x, y)),
                                bit_of(fg, 1 - bg_bit), bg_bit});
    }
  }
  return cells;
}

}  // namespace

std::vector<SymbolCell> render_symbols(const PictureFrame& frame, int cols, int rows, SymbolSet symbols) {
  if (cols <= 0 || rows <= 0) return {};
  const auto off = static_cast<std::uint8_t>(nearest_pc_colour(frame.colours[0]));
  const auto on = static_cast<std::uint8_t>(nearest_pc_colour(frame.colours[1]));
  const SymbolMapPtr map = symbol_map(symbols);
  // Which quarters of each cell hold a set pixel: what no cell may lose,
  // so that one-pixel lines stay when the picture is shrunk.
  const std::vector<std::uint8_t> dots = two_colour_scale(frame, cols * 2, rows * 2);
  auto quarters_set = [&](int x, int y) {
    int mask = 0;
    for (int q = 0; q < 4; ++q) {
      const std::size_t dot_row = static_cast<std::size_t>(y) * 2 + q / 2;
      mask |= dots[dot_row * cols * 2 + static_cast<std::size_t>(x) * 2 + q % 2] << q;
    }
    return mask;
  };
  // With the halves or the quadrants, libchafa picks from the quarters; with
  // all the blocks, from the picture at libchafa's 8 x 8 pixels a cell.
  const std::vector<DrawnCell> drawn =
      symbols != SymbolSet::blocks ? draw_cells(dots, cols * 2, rows * 2, cols, rows, map.get())
                                   : draw_cells(two_colour_scale(frame, cols * kChafaCell, rows * kChafaCell),
                                                cols * kChafaCell, rows * kChafaCell, cols, rows, map.get());
  std::vector<SymbolCell> cells;
  cells.reserve(drawn.size());
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const DrawnCell& d = drawn[static_cast<std::size_t>(y) * cols + x];
      const int wanted = quarters_set(x, y);
      const std::optional<CellInk> shape = ink(d.glyph);
      // The quarters in which the cell shows some set pixels.
      const int shown = !shape ? 0
                               : (d.fg_bit ? quarters_touched(*shape) : 0) |
                                     (d.bg_bit ? quarters_touched(inverse(*shape)) : 0);
      const std::optional<int> covered = quarters_of(d.glyph);
      if (symbols == SymbolSet::blocks && (!shape || (wanted & ~shown) != 0)) {
        // A quarter with a line in it would be blank: its quadrant symbol.
        cells.push_back(SymbolCell{quarter_block(wanted), on, off});
      } else if (covered) {
        // The quarters that show set pixels, whichever colour libchafa put
        // them in: drawn in the foreground, so that these cells all have
        // the same two colours.
        int set = 0;
        for (int q = 0; q < 4; ++q) set |= ((*covered >> q & 1) ? d.fg_bit : d.bg_bit) << q;
        cells.push_back(SymbolCell{quarter_block(set), on, off});
      } else {
        cells.push_back(SymbolCell{d.glyph, static_cast<std::uint8_t>(d.fg_bit ? on : off),
                                   static_cast<std::uint8_t>(d.bg_bit ? on : off)});
      }
    }
  }
  return cells;
}

std::string render_sixel(const PictureFrame& frame, int cols, int rows, int cell_width, int cell_height) {
  const int width = cols * cell_width;
  const int height = rows * cell_height / 6 * 6;
  CanvasPtr canvas =
      draw_canvas({.pixel_mode = CHAFA_PIXEL_MODE_SIXELS,
                   .canvas_mode = CHAFA_CANVAS_MODE_TRUECOLOR,
                   .cols = cols,
                   .rows = rows,
                   .cell_width = cell_width,
                   .cell_height = cell_height},
                  rgba_of(two_colour_scale(frame, width, height), width, height, frame_colours(frame)));
  TermInfoPtr info = sixel_sequences();
  GStringPtr printed(chafa_canvas_print(canvas.get(), info.get()));
  return std::string(printed->str, printed->len);
}

std::string render_kitty(const PictureFrame& frame, int cols, int rows, int cell_width, int cell_height,
                         unsigned id) {
  const int width = cols * cell_width, height = rows * cell_height;
  // zlib's level 6 packs the one-bit rows within a few per cent of level 9
  // at a fraction of its time (bench/README.md).
  constexpr int kZlibLevel = 6;
  const std::string png =
      palette_png(two_colour_scale(frame, width, height), width, height, frame.colours, kZlibLevel);
  std::unique_ptr<gchar, Deleter<void, g_free>> base64(
      g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size()));
  const std::string payload(base64.get());

  // The keys go with the first chunk; every chunk holds at most 4096 bytes.
  // Numbered (so it can be deleted), quiet (no replies), over the text
  // like a sixel image (z 0). Not under it (a negative z): while such an
  // image is up, kitty 0.26 (Debian 12's, seen on Mesa's OpenGL) draws
  // the text onto its last frame without clearing it first, so the
  // question's top line showed through the picture screen's blank rows
  // and the scheme number after [TAB] stood over the one before.
  constexpr std::size_t kChunk = 4096;
  const std::string keys = "a=T,i=" + std::to_string(id) + ",q=2,f=100,c=" + std::to_string(cols) +
                           ",r=" + std::to_string(rows) + ",";
  std::string out;
  for (std::size_t at = 0; at < payload.size() || at == 0; at += kChunk) {
    const bool last = at + kChunk >= payload.size();
    out += "\033_G";
    if (at == 0) out += keys;
    out += last ? "m=0;" : "m=1;";
    out.append(payload, at, std::min(kChunk, payload.size() - at));
    out += "\033\\";
    if (last) break;
  }
  return out;
}

std::string delete_kitty(unsigned id) { return "\033_Ga=d,d=I,i=" + std::to_string(id) + ",q=2\033\\"; }

}  // namespace velmar::platform
