/*
 * Packs a two-colour bitmap into a PNG held in a string. Pixels are first packed into bits, then
 * compressed, and the chunks are appended last in the order PNG needs: header, palette, image
 * data, end. If compression fails the result is an empty string.
 */
#include "platform/pictures/palette_png.h"

#include <zlib.h>

namespace velmar::platform {

namespace {

void put_u32(std::string& out, std::uint32_t value) {
  // Highest byte first, as PNG stores integers: 800 (0x320) becomes 00 00 03 20.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// One PNG chunk: length, type, data and the CRC of type and data.
void put_chunk(std::string& out, const char (&type)[5], const std::string& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  out.append(type, 4);
  out += data;
  // The second call continues from the first one's result, as if type and data were joined; the
  // length stays out.
  const uLong crc = crc32(crc32(0L, reinterpret_cast<const Bytef*>(type), 4),
                          reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  put_u32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::string palette_png(const std::vector<std::uint8_t>& bits, int width, int height, const Rgb (&colours)[2],
                        int zlib_level) {
  // Each row: filter type 0 (none), then the pixels eight a byte, the
  // leftmost in the top bit.
  const std::size_t row_bytes = (static_cast<std::size_t>(width) + 7) / 8;
  // The zero fill already supplies each row's filter byte and the padding bits at its end, so the
  // loop only sets bits.
  std::string rows((row_bytes + 1) * static_cast<std::size_t>(height), '\0');
  for (int y = 0; y < height; ++y) {
    char* row = rows.data() + static_cast<std::size_t>(y) * (row_bytes + 1) + 1;
    const std::uint8_t* line = bits.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      // Pixel 10 sets 0x80 >> 2 = 0x20 in byte 1.
      if (line[x] & 1)
        row[x / 8] = static_cast<char>(static_cast<unsigned char>(row[x / 8]) | (0x80U >> (x % 8)));
    }
  }
  // Room for the worst case; compress2 then overwrites packed_size with the bytes really used.
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                zlib_level) != Z_OK) {
    return {};
  }
  packed.resize(packed_size);

  std::string header;
  put_u32(header, static_cast<std::uint32_t>(width));
  put_u32(header, static_cast<std::uint32_t>(height));
  header += std::string("\x01\x03\x00\x00\x00", 5);  // 1 bit, palette, deflate, no filter, no interlace
  std::string palette;
  for (const Rgb& c : colours) {
    palette += static_cast<char>(c.r);
    palette += static_cast<char>(c.g);
    palette += static_cast<char>(c.b);
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  put_chunk(png, "IHDR", header);
  put_chunk(png, "PLTE", palette);
  put_chunk(png, "IDAT", packed);
  put_chunk(png, "IEND", {});
  return png;
}

}  // namespace velmar::platform
