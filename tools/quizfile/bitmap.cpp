/*
 * Turns PBM files into one-bit bitmaps and back, and bitmaps into the image bytes of a quiz
 * graphic. read_pbm checks the header and size before it allocates, then fills the rows from
 * digits (P1) or packed bytes (P4). Its result can go to graphic_image, which centres it on the
 * full field, and those bytes are what half_height_image expects as input.
 */
#include "quizfile/bitmap.h"

#include <cctype>

namespace velmar::tools {

namespace {

using platform::Error;
using platform::ErrorCode;

Error bad(const std::string& what) {
  return Error{ErrorCode::bad_record, "not a usable PBM picture: " + what};
}

// Reads the header fields of a PBM file: blanks and "#" comments between them.
struct Reader {
  std::string_view s;
  std::size_t at = 0;

  void skip_blanks_and_comments() {
    while (at < s.size()) {
      if (s[at] == '#') {
        while (at < s.size() && s[at] != '\n' && s[at] != '\r') ++at;
      } else if (std::isspace(static_cast<unsigned char>(s[at]))) {
        ++at;
      } else {
        break;
      }
    }
  }
  // Reads one decimal number and returns false when no digit is found. Reading stops once the
  // value reaches 100000, so it cannot pass 999999 and fits an int; for 1234567 it gives 123456
  // and leaves the 7 unread. read_pbm refuses such a size anyway, as it is above 4096.
  bool number(int& out) {
    skip_blanks_and_comments();
    long value = 0;
    std::size_t start = at;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) && value < 100000) {
      value = value * 10 + (s[at] - '0');
      ++at;
    }
    out = static_cast<int>(value);
    return at > start;
  }
};

}  // namespace

platform::Result<Bitmap> read_pbm(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '1' && bytes[1] != '4')) {
    return bad("it does not start with P1 or P4");
  }
  const bool plain = bytes[1] == '1';
  Reader r{bytes, 2};
  Bitmap b;
  if (!r.number(b.width) || !r.number(b.height) || b.width <= 0 || b.height <= 0) {
    return bad("no width and height");
  }
  // This must come before the allocation: it holds the bitmap to 512 x 4096 bytes, or 2 MB,
  // whatever the header says.
  if (b.width > 4096 || b.height > 4096) return bad("the picture is larger than 4096 x 4096");
  b.bits.assign(static_cast<std::size_t>(b.row_bytes()) * static_cast<std::size_t>(b.height), 0);
  if (plain) {
    for (int y = 0; y < b.height; ++y) {
      for (int x = 0; x < b.width; ++x) {
        // Plain pixels may stand with or without blanks between them, so "101" is three pixels.
        r.skip_blanks_and_comments();
        if (r.at >= bytes.size()) return bad("the pixel data ends early");
        char c = bytes[r.at++];
        if (c == '1')
          b.set(x, y);
        else if (c != '0')
          return bad(std::string("unexpected character '") + c + "' in the pixels");
      }
    }
  } else {
    // Exactly one blank separates the height from the packed rows.
    if (r.at >= bytes.size() || !std::isspace(static_cast<unsigned char>(bytes[r.at]))) {
      return bad("no pixel data");
    }
    // Only one byte is skipped here. skip_blanks_and_comments would also eat packed pixel bytes
    // that happen to equal a blank or '#'.
    ++r.at;
    if (bytes.size() - r.at < b.bits.size()) return bad("the pixel data ends early");
    for (std::size_t i = 0; i < b.bits.size(); ++i) b.bits[i] = static_cast<std::uint8_t>(bytes[r.at + i]);
    // Bits beyond the width in the last byte of a row are padding.
    if (int extra = b.width % 8; extra != 0) {
      // With a width of 11, extra is 3 and the mask is 0xE0, which keeps the three leftmost bits.
      // Without it stray padding would be copied into what write_pbm writes.
      auto keep = static_cast<std::uint8_t>(0xFF << (8 - extra));
      for (int y = 0; y < b.height; ++y)
        b.bits[static_cast<std::size_t>((y + 1) * b.row_bytes() - 1)] &= keep;
    }
  }
  return b;
}

std::string write_pbm(const Bitmap& bitmap) {
  std::string out = "P4\n" + std::to_string(bitmap.width) + " " + std::to_string(bitmap.height) + "\n";
  out.append(bitmap.bits.begin(), bitmap.bits.end());
  return out;
}

platform::Result<std::string> graphic_image(const Bitmap& picture) {
  if (picture.width > kGraphicWidth || picture.height > kGraphicHeight) {
    return Error{ErrorCode::bad_record, "the picture is " + std::to_string(picture.width) + " x " +
                                            std::to_string(picture.height) + ", larger than 480 x 384"};
  }
  Bitmap full{kGraphicWidth, kGraphicHeight, std::vector<std::uint8_t>(kGraphicBytes, 0)};
  // Halves are rounded down: a picture 101 wide gets 189 blank columns on the left and 190 on the
  // right.
  const int left = (kGraphicWidth - picture.width) / 2;
  const int top = (kGraphicHeight - picture.height) / 2;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.pixel(x, y)) full.set(left + x, top + y);
    }
  }
  return std::string(full.bits.begin(), full.bits.end());
}

// The input must hold all 23,040 bytes of a full image, since the indexing does not check its
// length. Row y joins full rows 2y and 2y + 1, so the last one, 191, joins rows 382 and 383.
std::string half_height_image(std::string_view full_image) {
  constexpr std::size_t row = kGraphicWidth / 8;
  std::string half(kHalfGraphicBytes, '\0');
  for (std::size_t y = 0; y < kGraphicHeight / 2; ++y) {
    for (std::size_t i = 0; i < row; ++i) {
      half[y * row + i] = static_cast<char>(full_image[2 * y * row + i] | full_image[(2 * y + 1) * row + i]);
    }
  }
  return half;
}

}  // namespace velmar::tools
