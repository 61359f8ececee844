/*
 * Builds one quiz::Graphic per [[graphic]] table, holding a full image and a half-height one. The
 * full image comes from a picture file or from hex digits. The half image is taken from half_image
 * or half_file when given, else from the PNG that gave the full image, else it is computed from
 * the full image, which must therefore be set first. Problems are reported through fail, which
 * throws, so a bad table ends the reading before its graphic reaches the model.
 */
#include "quizfile/source_reader.h"

#include <set>

#include "platform/codepage/ascii.h"
#include "quiz_files/graphics.h"
#include "quiz_files/quiz_layout.h"
#include "quizfile/bitmap.h"
#include "quizfile/png_picture.h"
#include "quizfile/quiz_model_io.h"

// The [[graphic]] tables: pictures from PNG or PBM files, or as hex digits.

namespace velmar::tools::source_reading {

using platform::upper_case;

namespace {

// Looks at the eight signature bytes that open a PNG, so the file's extension plays no part.
bool is_png(std::string_view bytes) { return bytes.starts_with("\x89PNG\r\n\x1A\n"); }

}  // namespace

// The picture named by `file`: a PNG is fitted, dithered and gives the
// half-height image too (true); a PBM gives only the full image (false).
bool Reader::picture_file(const toml::node& n, quiz::Graphic& g) {
  auto path = side_file(n, "file");
  auto bytes = read_host_file(path);
  if (!bytes) fail(n, "cannot read the picture " + path.string());
  if (is_png(*bytes)) {
    auto picture = read_png(*bytes);
    if (!picture) fail(n, path.string() + ": " + picture.error().message);
    GraphicImages images = png_graphic_images(*picture);
    g.full_image = std::move(images.full);
    // The caller may still replace this half image with one the table names.
    g.half_image = std::move(images.half);
    return true;
  }
  // Whatever lacks the PNG signature is handed to the PBM reader; there is no third format.
  auto bitmap = read_pbm(*bytes);
  if (!bitmap) fail(n, path.string() + ": " + bitmap.error().message);
  auto image = graphic_image(*bitmap);
  if (!image) fail(n, path.string() + ": " + image.error().message);
  g.full_image = std::move(*image);
  return false;
}

// The PNG named by `half_file`: the picture for low-resolution screens.
void Reader::half_picture_file(const toml::node& n, quiz::Graphic& g) {
  auto path = side_file(n, "half_file");
  auto bytes = read_host_file(path);
  if (!bytes) fail(n, "cannot read the picture " + path.string());
  if (!is_png(*bytes)) fail(n, path.string() + ": half_file must be a PNG picture");
  auto picture = read_png(*bytes);
  if (!picture) fail(n, path.string() + ": " + picture.error().message);
  g.half_image = png_half_image(*picture);
}

// Decodes hex digits of either case into exactly `bytes` bytes. pending holds the first digit of a
// pair, or -1 between pairs: for 4F it becomes 4, then 4 * 16 + 15 gives 79. Blanks, tabs and line
// breaks are skipped wherever they fall, even between the two digits of a byte.
std::string Reader::hex_image(const toml::node& n, std::string_view key, std::size_t bytes) {
  std::string text = raw_string(n, key);
  std::string out;
  out.reserve(bytes);
  int pending = -1;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
      continue;
    else
      fail(n, std::string(key) + " holds a character that is not a hex digit");
    if (pending < 0) {
      pending = v;
    } else {
      out += static_cast<char>(pending * 16 + v);
      pending = -1;
    }
  }
  // A digit still pending means an odd count, which the size alone would miss.
  if (pending >= 0 || out.size() != bytes) {
    fail(n, std::string(key) + " must hold " + std::to_string(bytes) + " bytes as hex digits");
  }
  return out;
}

void Reader::read_graphics(const toml::table& root, quiz::QuizModel& model) {
  auto list = tables(root, "graphic");
  if (list.size() > quiz::kMaxGraphics) fail(*list[quiz::kMaxGraphics], "a quiz holds at most 40 graphics");
  std::set<std::string> names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Fields f(*this, *list[i], "graphic " + std::to_string(i + 1));
    quiz::Graphic g;
    const toml::node& name_node = required(f, "name");
    std::string name = upper_case(line_text(f, "name", 12, true));
    // MAP and map.bmp name the same graphic, so the extension goes before the duplicate check. A
    // bare .BMP is left whole here and then refused for its point.
    if (name.size() > 4 && name.ends_with(".BMP")) name.resize(name.size() - 4);
    if (name.empty() || name.size() > 8 || name.find_first_of(" .") != std::string::npos) {
      fail(name_node,
           "a graphic name is 1 to 8 characters without blanks or extension (linked as [NAME.BMP])");
    }
    if (!names.insert(name).second) fail(name_node, "the graphic " + name + " is listed twice");
    g.name = name;

    const toml::node* file_node = f.get("file");
    const toml::node* image_node = f.get("image");
    if ((file_node == nullptr) == (image_node == nullptr)) {
      fail(f.line(), "graphic " + name + " needs either file (a PNG or PBM picture) or image, not both");
    }
    bool half_made = false;
    if (file_node != nullptr) {
      half_made = picture_file(*file_node, g);
    } else {
      g.full_image = hex_image(*image_node, "image", kGraphicBytes);
    }
    const toml::node* half = f.get("half_image");
    const toml::node* half_file = f.get("half_file");
    if (half != nullptr && half_file != nullptr)
      fail(*half_file, "graphic " + name + " takes half_file or half_image, not both");
    if (half != nullptr) {
      g.half_image = hex_image(*half, "half_image", kHalfGraphicBytes);
    } else if (half_file != nullptr) {
      half_picture_file(*half_file, g);
    } else if (!half_made) {
      // Reached for PBM and hex images when the table gives no half key.
      g.half_image = half_height_image(g.full_image);
    }
    f.finish();
    model.graphics.push_back(std::move(g));
  }
}

}  // namespace velmar::tools::source_reading
