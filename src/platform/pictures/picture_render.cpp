#include "platform/pictures/picture_render.h"

#include <chafa.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace velmar::platform {

namespace {

// The 16 colours of the PC's text mode, by PC colour number.
constexpr std::array<Rgb, 16> kPcColours = {{{0, 0, 0},
                                             {0, 0, 170},
                                             {0, 170, 0},
                                             {0, 170, 170},
                                             {170, 0, 0},
                                             {170, 0, 170},
                                             {170, 85, 0},
                                             {170, 170, 170},
                                             {85, 85, 85},
                                             {85, 85, 255},
                                             {85, 255, 85},
                                             {85, 255, 255},
                                             {255, 85, 85},
                                             {255, 85, 255},
                                             {255, 255, 85},
                                             {255, 255, 255}}};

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

// The frame scaled to width x height pixels, nearest pixel. The scaling is
// done here so that libchafa gets the picture at its output size and has no
// in-between shades to blend.
RgbaImage scaled_rgba(const PictureFrame& frame, int width, int height, const std::array<Rgb, 2>& colours) {
  RgbaImage image{.pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4),
                  .width = width,
                  .height = height};
  std::vector<std::uint8_t>& out = image.pixels;
  std::size_t i = 0;
  for (int y = 0; y < height; ++y) {
    const int sy = std::min(frame.height - 1, y * frame.height / height);
    for (int x = 0; x < width; ++x) {
      const int sx = std::min(frame.width - 1, x * frame.width / width);
      const Rgb& c = colours[frame.at(sx, sy) & 1];
      out[i++] = c.r;
      out[i++] = c.g;
      out[i++] = c.b;
      out[i++] = 255;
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

// The control sequences libchafa writes images with. The kitty image is
// numbered (so it can be deleted), quiet (no replies) and under the text.
TermInfoPtr image_sequences(unsigned kitty_id) {
  TermInfoPtr info(chafa_term_info_new());
  const std::string kitty_begin =
      "\033_Ga=T,i=" + std::to_string(kitty_id) + ",q=2,z=-1,f=%1,s=%2,v=%3,c=%4,r=%5,m=1\033\\";
  const std::pair<ChafaTermSeq, std::string> seqs[] = {
      {CHAFA_TERM_SEQ_BEGIN_SIXELS, "\033P%1;%2;%3q"},
      {CHAFA_TERM_SEQ_END_SIXELS, "\033\\"},
      {CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1, kitty_begin},
      {CHAFA_TERM_SEQ_END_KITTY_IMAGE, "\033_Gm=0\033\\"},
      {CHAFA_TERM_SEQ_BEGIN_KITTY_IMAGE_CHUNK, "\033_Gm=1;"},
      {CHAFA_TERM_SEQ_END_KITTY_IMAGE_CHUNK, "\033\\"},
  };
  for (const auto& [seq, text] : seqs) chafa_term_info_set_seq(info.get(), seq, text.c_str(), nullptr);
  return info;
}

std::string print_canvas(ChafaCanvas* canvas, unsigned kitty_id) {
  TermInfoPtr info = image_sequences(kitty_id);
  GStringPtr printed(chafa_canvas_print(canvas, info.get()));
  return std::string(printed->str, printed->len);
}

std::array<Rgb, 2> frame_colours(const PictureFrame& frame) { return {frame.colours[0], frame.colours[1]}; }

// libchafa sends the kitty image as raw RGBA in base64; a picture of two
// colours compresses to a small part of that, so the chunks are taken
// apart, the pixels compressed with zlib and sent again with o=z.
std::string compress_kitty(const std::string& printed) {
  const std::string chunk_start = "\033_Gm=1;";
  const std::size_t header_end = printed.find("\033\\");
  if (header_end == std::string::npos) return printed;
  std::string header = printed.substr(0, header_end);
  std::string encoded;
  for (std::size_t at = printed.find(chunk_start); at != std::string::npos;
       at = printed.find(chunk_start, at)) {
    at += chunk_start.size();
    const std::size_t end = printed.find("\033\\", at);
    if (end == std::string::npos) return printed;
    encoded.append(printed, at, end - at);
    at = end;
  }
  gsize raw_size = 0;
  std::unique_ptr<guchar, Deleter<void, g_free>> raw(g_base64_decode(encoded.c_str(), &raw_size));
  uLongf packed_size = compressBound(static_cast<uLong>(raw_size));
  std::vector<Bytef> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.get(), static_cast<uLong>(raw_size), 9) != Z_OK)
    return printed;
  std::unique_ptr<gchar, Deleter<void, g_free>> base64(g_base64_encode(packed.data(), packed_size));
  const std::string payload(base64.get());

  // The keys go with the first chunk; every chunk holds at most 4096 bytes.
  constexpr std::size_t kChunk = 4096;
  header.insert(header.find("f="), "o=z,");
  const std::size_t m = header.rfind(",m=1");
  header.erase(m);
  std::string out;
  for (std::size_t at = 0; at < payload.size() || at == 0; at += kChunk) {
    const bool last = at + kChunk >= payload.size();
    out += at == 0 ? header + "," : std::string("\033_G");
    out += last ? "m=0;" : "m=1;";
    out.append(payload, at, std::min(kChunk, payload.size() - at));
    out += "\033\\";
    if (last) break;
  }
  return out;
}

// A true-colour canvas that draws with pixels (sixels or a kitty image), as
// render_sixel and render_kitty take its size.
CanvasSetup pixel_canvas(ChafaPixelMode pixel_mode, int cols, int rows, int cell_width, int cell_height) {
  return {.pixel_mode = pixel_mode,
          .canvas_mode = CHAFA_CANVAS_MODE_TRUECOLOR,
          .cols = cols,
          .rows = rows,
          .cell_width = cell_width,
          .cell_height = cell_height};
}

}  // namespace

int nearest_pc_colour(Rgb colour) {
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = kPcColours[static_cast<std::size_t>(i)];
    const long dr = c.r - colour.r, dg = c.g - colour.g, db = c.b - colour.b;
    const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

std::vector<SymbolCell> render_symbols(const PictureFrame& frame, int cols, int rows, bool quadrants) {
  constexpr int kCell = 8;
  const int width = cols * kCell, height = rows * kCell;
  // Drawn in black and white: libchafa picks the shape and whether each
  // cell's foreground or background stands for the picture's 1 bits.
  const RgbaImage image = scaled_rgba(frame, width, height, {Rgb{0, 0, 0}, Rgb{255, 255, 255}});
  SymbolMapPtr map(chafa_symbol_map_new());
  auto tags = static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                           CHAFA_SYMBOL_TAG_HALF | (quadrants ? CHAFA_SYMBOL_TAG_QUAD : 0));
  chafa_symbol_map_add_by_tags(map.get(), tags);
  CanvasPtr canvas = draw_canvas({.pixel_mode = CHAFA_PIXEL_MODE_SYMBOLS,
                                  .canvas_mode = CHAFA_CANVAS_MODE_INDEXED_8,
                                  .symbols = map.get(),
                                  .cols = cols,
                                  .rows = rows,
                                  .cell_width = kCell,
                                  .cell_height = kCell},
                                 image);
  const std::uint8_t colour[2] = {static_cast<std::uint8_t>(nearest_pc_colour(frame.colours[0])),
                                  static_cast<std::uint8_t>(nearest_pc_colour(frame.colours[1]))};
  auto bit_of = [](gint index, int otherwise) { return index < 0 ? otherwise : (index == 0 ? 0 : 1); };
  std::vector<SymbolCell> cells;
  cells.reserve(static_cast<std::size_t>(cols) * rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      gint fg = -1, bg = -1;
      chafa_canvas_get_raw_colors_at(canvas.get(), x, y, &fg, &bg);
      const int bg_bit = bit_of(bg, 1 - bit_of(fg, 1));
      const int fg_bit = bit_of(fg, 1 - bg_bit);
      cells.push_back(SymbolCell{static_cast<char32_t>(chafa_canvas_get_char_at(canvas.get(), x, y)),
                                 colour[fg_bit], colour[bg_bit]});
    }
  }
  return cells;
}

std::string render_sixel(const PictureFrame& frame, int cols, int rows, int cell_width, int cell_height) {
  const int width = cols * cell_width;
  const int height = rows * cell_height / 6 * 6;
  CanvasPtr canvas = draw_canvas(pixel_canvas(CHAFA_PIXEL_MODE_SIXELS, cols, rows, cell_width, cell_height),
                                 scaled_rgba(frame, width, height, frame_colours(frame)));
  return print_canvas(canvas.get(), 0);
}

std::string render_kitty(const PictureFrame& frame, int cols, int rows, int cell_width, int cell_height,
                         unsigned id) {
  const int width = cols * cell_width, height = rows * cell_height;
  CanvasPtr canvas = draw_canvas(pixel_canvas(CHAFA_PIXEL_MODE_KITTY, cols, rows, cell_width, cell_height),
                                 scaled_rgba(frame, width, height, frame_colours(frame)));
  return compress_kitty(print_canvas(canvas.get(), id));
}

std::string delete_kitty(unsigned id) { return "\033_Ga=d,d=I,i=" + std::to_string(id) + ",q=2\033\\"; }

}  // namespace velmar::platform
