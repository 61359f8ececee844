// The graphics directory (record G: 42 fields of 8 bytes, "GRAPH" in field
// 1, the count C in field 2, the names from field 3) and the images after it.
//
// Every graphic name in the graphics directory owns one image slot of
// 1.5 R records (R = 56 small / 26 large), in the order of the names: the
// slot of graphic k (k = 1 for the name in field 3, the first name) starts at
// record G + 1 + (k - 1) * 1.5 R. A slot holds the full 480 x 384 picture
// (23,040 bytes = 5,760 four-byte words) in its first R records and then the
// 480 x 192 half-height picture (11,520 bytes = 2,880 words) in R/2 records.
// Each record holds W = 103 (small) / 222 (large) words at offsets 0, 4, ...;
// the picture bytes are the word bytes in file order (60 bytes per pixel row,
// rows top to bottom, leftmost pixel in the most significant bit). The reader
// (QuizFile's read_graphics_directory and read_image in quiz_file.h, defined
// in graphics.cpp) and the writer both use this rule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "quiz_files/quiz_layout.h"

namespace velmar::quiz {

inline constexpr int kGraphicsFields = 42;
inline constexpr int kMaxGraphics = 40;
inline constexpr int kImageWidth = 480;
inline constexpr int kFullImageHeight = 384;
inline constexpr int kHalfImageHeight = 192;
inline constexpr int kFullImageBytes = 23040;  // 5,760 words
inline constexpr int kHalfImageBytes = 11520;  // 2,880 words

struct GraphicsDirectory {
  bool has_graphics = false;       // "GRAPH" somewhere in field 1
  std::int16_t count = 0;          // C
  std::vector<std::string> names;  // C names, trimmed (at most 40)
};
// An Error when "GRAPH" is present and C is negative or above 40.
Result<GraphicsDirectory> decode_graphics_directory(std::string_view record);
// The whole record of the format's length.
std::string encode_graphics_directory(const GraphicsDirectory& directory, const RecordFormat& format);

enum class ImageSize { full, half };

}  // namespace velmar::quiz
