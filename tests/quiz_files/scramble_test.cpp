// Scrambled passwords and answer codes.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "quiz_files/scramble.h"

namespace velmar::quiz {
namespace {

TEST(QuizPassword, BlankFieldsAskNoPassword) {
  EXPECT_TRUE(password_is_blank(std::string(16, ' ')));
  // A zero first byte is enough to make the field blank, whatever follows it.
  EXPECT_TRUE(password_is_blank(std::string("\0ABCDEFGHIJKLMNO", 16)));
  // All sixteen bytes count: one character in the last column makes the field a password.
  EXPECT_FALSE(password_is_blank(std::string(15, ' ') + "x"));
  EXPECT_FALSE(password_is_blank(*scramble_password("OWL", fixed_keys())));
}

TEST(QuizPassword, UnscramblesPairsAndComparesTrimmedUpperCase) {
  // "Owl" scrambled with keys 1..8 and padded with spaces.
  std::string field;
  std::string plain = "Owl     ";
  for (int i = 0; i < 8; ++i) {
    field += static_cast<char>(i + 1);
    // Each character is stored as a key byte followed by the character XORed with that key: 'O'
    // (0x4F) with key 1 gives 01 4E. Eight characters fill the 16 bytes.
    field += static_cast<char>((i + 1) ^ plain[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(unscramble_password(field), plain);
  int master_calls = 0;
  MasterPasswordCheck master = [&](std::string_view typed) {
    ++master_calls;
    return typed == "MASTER";
  };
  EXPECT_TRUE(password_accepted(field, "  OWL ", master));
  // A matching quiz password is accepted without asking the master check.
  EXPECT_EQ(master_calls, 0);
  EXPECT_FALSE(password_accepted(field, "Owl", master));  // the entry is upper-cased by its field, not here
  EXPECT_FALSE(password_accepted(field, "OWLS", master));
  // The master check receives the entry already trimmed, since it compares with the exact word.
  EXPECT_TRUE(password_accepted(field, " MASTER ", master));
  EXPECT_FALSE(password_accepted(field, "MASTER", nullptr));
}

TEST(QuizPassword, ScrambleRoundTripsAndNeverStartsWithZero) {
  auto zero = [] { return std::uint8_t{0}; };
  // The second source returns only zeros. The first key is also the first byte of the field, and a
  // zero there would mark the password as blank, so scrambling has to avoid it.
  for (const KeySource& keys : {fixed_keys(), KeySource(zero)}) {
    auto field = scramble_password("KEY8CHRS", keys);
    ASSERT_TRUE(field.ok());
    ASSERT_EQ(field->size(), 16u);
    EXPECT_NE((*field)[0], '\0');
    EXPECT_EQ(unscramble_password(*field), "KEY8CHRS");
  }
  // A password of spaces is stored as a blank field, not scrambled.
  EXPECT_EQ(*scramble_password("  ", fixed_keys()), std::string(16, ' '));
  // Eight characters are the limit, as each takes two of the 16 bytes.
  EXPECT_FALSE(scramble_password("NINECHARS", fixed_keys()).ok());
  // The fixed keys give the same file every time; random keys differ.
  EXPECT_EQ(*scramble_password("OWL", fixed_keys()), *scramble_password("OWL", fixed_keys()));
  platform::Random random(0.25);
  auto a = *scramble_password("OWL", random_keys(random));
  // Drawn from the same generator as the first, which has moved on, so the keys differ while both
  // fields still decode to the same password.
  auto b = *scramble_password("OWL", random_keys(random));
  EXPECT_NE(a, b);
  EXPECT_EQ(unscramble_password(a), unscramble_password(b));
}

TEST(QuizAnswerCode, DecodesXorOfTheTwoBytes) {
  EXPECT_EQ(decode_answer_code(std::string("\x10\x51", 2)), 'A');  // 0x51 ^ 0x10
  EXPECT_EQ(decode_answer_code(std::string("\x01\x5B", 2)), 'Z');
  // Two spaces cancel out: 0x20 ^ 0x20 is 0.
  EXPECT_EQ(decode_answer_code("  "), '\0');  // a blank field is an improper code
  for (char c : {'A', 'T', 'Z'}) EXPECT_EQ(decode_answer_code(scramble_answer_code(c, fixed_keys())), c);
}

}  // namespace
}  // namespace velmar::quiz
