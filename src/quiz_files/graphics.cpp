// The graphics directory and reading the images after it.
#include "quiz_files/graphics.h"

#include "platform/codepage/ascii.h"
#include "quiz_files/quiz_bytes.h"
#include "quiz_files/quiz_file.h"

namespace velmar::quiz {

namespace {
// Converts the graphics directory record to names and back, and finds and joins the records that
// hold each picture. A caller gets the directory's record number elsewhere and passes the same
// number to read_image with a 1-based k. read_image does not consult the directory: it checks k
// only against 1 to 40 and leaves a slot past the end of the file to read_record's bounds check.
constexpr std::size_t kFieldSize = 8;
}  // namespace

Result<GraphicsDirectory> decode_graphics_directory(std::string_view r) {
  GraphicsDirectory g;
  // The count and 40 names end at byte 8 * 42 = 336, so this one check keeps every later field
  // access inside the record.
  if (r.size() < kGraphicsFields * kFieldSize) return bad_file("graphics directory record is too short");
  g.has_graphics = r.substr(0, kFieldSize).find("GRAPH") != std::string_view::npos;
  if (!g.has_graphics) return g;
  g.count = bytes::get16(r, kFieldSize);
  if (g.count < 0 || g.count > kMaxGraphics)
    return bad_file("graphics directory names " + std::to_string(g.count) + " graphics (at most 40)");
  for (int i = 0; i < g.count; ++i)
    g.names.emplace_back(
        platform::trim_blanks_view(r.substr(kFieldSize * static_cast<std::size_t>(2 + i), kFieldSize)));
  return g;
}

std::string encode_graphics_directory(const GraphicsDirectory& directory, const RecordFormat& f) {
  std::string r(static_cast<std::size_t>(f.record_length), ' ');
  if (!directory.has_graphics) {
    bytes::put16(r, kFieldSize, 0);
    return r;
  }
  bytes::put_text(r, 0, kFieldSize, "GRAPH");
  bytes::put16(r, kFieldSize, directory.count);
  for (std::size_t i = 0; i < directory.names.size(); ++i)
    bytes::put_text(r, kFieldSize * (2 + i), kFieldSize, directory.names[i]);
  return r;
}

Result<GraphicsDirectory> QuizFile::read_graphics_directory(int graphics_record) const {
  auto record = read_record(graphics_record);
  if (!record) return record.error();
  return decode_graphics_directory(*record);
}

// Slots have equal size, so no earlier picture is read: with G = 10 in the small format, graphic 2
// starts at 10 + 1 + 84 = 95.
int QuizFile::image_first_record(int graphics_record, int k) const {
  return graphics_record + 1 + (k - 1) * format_.slot_records();
}

Result<std::string> QuizFile::read_image(int graphics_record, int k, ImageSize size) const {
  if (k < 1 || k > kMaxGraphics) return bad_file("graphic " + std::to_string(k) + " is not in the quiz");
  const bool full = size == ImageSize::full;
  std::int64_t r = image_first_record(graphics_record, k) + (full ? 0 : format_.image_records);
  const std::size_t total = full ? kFullImageBytes : kHalfImageBytes;
  const std::size_t per_record = 4 * static_cast<std::size_t>(format_.image_words);
  std::string image;
  image.reserve(total);
  while (image.size() < total) {
    auto record = read_record(r++);
    if (!record) return record.error();
    // The last record is cut to what is missing: small full pictures take 55 * 412 = 22,660 bytes,
    // then 380.
    image.append(*record, 0, std::min(per_record, total - image.size()));
  }
  return image;
}

}  // namespace velmar::quiz
