// PBM pictures and reading-document lines from instructors' files.
#include <gtest/gtest.h>

#include "quizfile/bitmap.h"
#include "quizfile/source_text.h"

namespace velmar::tools {
namespace {

// Checks the conversions from an instructor's picture or text file to the stored forms, calling
// each converter on small in-memory inputs. Pictures go from PBM data to packed bits in a Bitmap,
// then to a full image of 384 rows of 60 bytes, and from that to a half-height image. Text goes
// through document_lines to lines of at most 59 characters. Refused input comes back as a result
// that is not ok.
TEST(Pbm, PlainAndRawFilesGiveTheSameBits) {
  // The same 10 x 2 picture; the raw rows carry padding bits that must not count.
  auto plain = read_pbm("P1\n# a comment\n10 2\n1 0 1 1 0 0 0 0 0 1\n0000000001\n");
  // The explicit length 4 keeps the NUL byte in the raw data. Ten pixels take two bytes a row, so
  // only the top two bits of 0x7F count, and 01 followed by cleared padding gives 0x40.
  auto raw = read_pbm(std::string("P4 10 2\n") + std::string("\xB0\x7F\x00\x7F", 4));
  ASSERT_TRUE(plain.ok()) << plain.error().message;
  ASSERT_TRUE(raw.ok()) << raw.error().message;
  EXPECT_EQ(plain->bits, (std::vector<std::uint8_t>{0xB0, 0x40, 0x00, 0x40}));
  EXPECT_EQ(raw->bits, plain->bits);
  auto back = read_pbm(write_pbm(*plain));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->bits, plain->bits);
}

TEST(Pbm, BrokenOrOversizedPicturesAreRefused) {
  // In turn: another picture type, a missing height, three pixels for four, a digit other than 0
  // and 1, and one raw byte where two rows need two.
  for (const char* bad : {"P2\n1 1\n0\n", "P1\n2\n", "P1\n2 2\n1 0 1\n", "P1\n1 1\n2\n", "P4\n8 2\n\x01"}) {
    EXPECT_FALSE(read_pbm(bad).ok()) << bad;
  }
  // A row of 481 pixels needs 61 bytes, one more than the 60 a field row has.
  Bitmap wide{481, 1, std::vector<std::uint8_t>(61, 0)};
  EXPECT_FALSE(graphic_image(wide).ok());
  Bitmap exact{480, 384, std::vector<std::uint8_t>(kGraphicBytes, 0xFF)};
  auto image = graphic_image(exact);
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(*image, std::string(kGraphicBytes, '\xFF'));
}

TEST(Pbm, HalfHeightImageOrsRowPairs) {
  std::string full(kGraphicBytes, '\0');
  full[0] = '\x80';           // row 0
  full[60 + 1] = '\x01';      // row 1
  full[383 * 60 + 59] = 'A';  // last row
  // Rows 0 and 1 both land in half row 0, and row 383 in half row 191.
  std::string half = half_height_image(full);
  ASSERT_EQ(half.size(), kHalfGraphicBytes);
  EXPECT_EQ(half[0], '\x80');
  EXPECT_EQ(half[1], '\x01');
  EXPECT_EQ(half[191 * 60 + 59], 'A');
  EXPECT_EQ(std::count(half.begin(), half.end(), '\0'), static_cast<long>(half.size()) - 3);
}

TEST(DocumentLines, WrapsAtTheLastBlankThatFitsAndCutsLongWords) {
  const std::string words59 = std::string(50, 'a') + " " + std::string(8, 'b');  // exactly 59
  struct Case {
    std::string in;
    std::vector<std::string> out;
  } cases[] = {
      {words59 + "\n", {words59}},
      {words59 + " c\n", {words59, "c"}},
      {std::string(70, 'x'), {std::string(59, 'x'), std::string(11, 'x')}},
      {"a\r\nb  \n\n", {"a", "b", ""}},  // CRLF, trailing blanks; the final break ends the last line
      {"\tx", {"        x"}},
      {"caf\xC3\xA9", {"caf\x82"}},
  };
  for (const auto& c : cases) {
    auto lines = document_lines(c.in, true, "d.txt");
    ASSERT_TRUE(lines.ok()) << lines.error().message;
    EXPECT_EQ(*lines, c.out) << c.in;
  }
  auto unmapped = document_lines("ok\nfine\nno \xE2\x82\xAC here\n", true, "d.txt");
  ASSERT_FALSE(unmapped.ok());
  EXPECT_NE(unmapped.error().message.find("d.txt:3: the character"), std::string::npos)
      << unmapped.error().message;
  // With wrapping off, 60 characters are an error instead of two lines.
  auto too_long = document_lines("ok\n" + words59 + "x\n", false, "d.txt");
  ASSERT_FALSE(too_long.ok());
  EXPECT_NE(too_long.error().message.find("d.txt:2: the line has 60 characters"), std::string::npos);
}

}  // namespace
}  // namespace velmar::tools
