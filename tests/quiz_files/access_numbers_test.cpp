// Looking up an access number and locking it out.
#include <gtest/gtest.h>

#include "quiz_file_fixture.h"
#include "quiz_files/access_numbers.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/record_source.h"

namespace velmar::quiz {
namespace {

using namespace fixture;

// 1 question; 103 access numbers over two records (3 and 4): 1001.. and a
// used one, -2002, in the second record.
QuizModel numbered_quiz() {
  QuizModel m = quiz(1);
  for (int i = 1; i <= 103; ++i) m.access_numbers.push_back(1000 + i);
  m.access_numbers[101] = -2002;
  return m;
}

const std::string& file_bytes(QuizFile& f) { return static_cast<MemoryRecordSource&>(f.source()).bytes(); }

TEST(AccessNumbers, TypedTextBecomesAPositiveFourByteNumber) {
  struct Case {
    const char* typed;
    std::optional<std::int32_t> number;
  } cases[] = {{"1001", 1001},     {"  1001 ", 1001}, {"0001001", 1001}, {"2147483647", 2147483647},
               {"2147483648", {}}, {"0", {}},         {"000", {}},       {"-1001", {}},
               {"", {}},           {"12 34", {}},     {"1,001", {}},     {"99999999999", {}}};
  for (const Case& c : cases) EXPECT_EQ(parse_access_number(c.typed), c.number) << c.typed;
}

TEST(AccessNumbers, FirstUseLocksTheNumberOutWritingOnlyItsFourBytes) {
  QuizFile f = open_model(numbered_quiz());
  const std::string before = file_bytes(f);
  auto used = f.use_access_number("1103", LockOut::lock);  // entry 103: record 4, offset 12
  ASSERT_TRUE(used.ok());
  EXPECT_TRUE(*used);
  const std::string& after = file_bytes(f);
  ASSERT_EQ(after.size(), before.size());
  const std::size_t at = at_record(4) + 12;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (i < at || i >= at + 4) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(le32(after, at), -1103);
  EXPECT_FALSE(*f.use_access_number("1103", LockOut::lock));  // refused in the next attempt
  EXPECT_TRUE(*f.use_access_number("1001", LockOut::lock));   // others still work
}

TEST(AccessNumbers, EntryModeZeroAcceptsWithoutLockingOut) {
  QuizFile f = open_model(numbered_quiz());
  const std::string before = file_bytes(f);
  EXPECT_TRUE(*f.use_access_number("1050", LockOut::leave));
  EXPECT_TRUE(*f.use_access_number("1050", LockOut::leave));
  EXPECT_EQ(file_bytes(f), before);
}

TEST(AccessNumbers, ZeroNegativeAndUncountedEntriesNeverMatch) {
  QuizFile f = open_model(numbered_quiz());
  // Slots 4..100 of record 4 are unused and hold 0.
  EXPECT_FALSE(*f.use_access_number("0", LockOut::lock));
  // -2002 is stored (a used number); typing it must not match, and typing
  // 2002 does not match either: it was used.
  EXPECT_FALSE(*f.use_access_number("-2002", LockOut::lock));
  EXPECT_FALSE(*f.use_access_number("2002", LockOut::lock));
  EXPECT_FALSE(*f.use_access_number("abc", LockOut::lock));
  EXPECT_EQ(le32(file_bytes(f), at_record(4) + 8), -2002);

  // An entry beyond the count M is not searched, even with a value in it.
  QuizModel m = quiz(1);
  m.access_numbers = {5, 6};
  std::string b = bytes_of(m);
  b[at_record(3) + 12] = 7;  // slot 3 holds 7, but M = 2
  QuizFile g = open_or_throw(b);
  EXPECT_FALSE(*g.use_access_number("7", LockOut::lock));
  EXPECT_TRUE(*g.use_access_number("6", LockOut::lock));
}

TEST(AccessNumbers, QuizWithoutAccessNumbersAcceptsNone) {
  QuizModel m = quiz(2);
  m.documents = {Document{"A.TXT", {"x"}, '1', 0}};
  QuizFile f = open_model(m);
  EXPECT_EQ(*f.access_count(), 0);
  EXPECT_FALSE(*f.use_access_number("1", LockOut::lock));
}

}  // namespace
}  // namespace velmar::quiz
