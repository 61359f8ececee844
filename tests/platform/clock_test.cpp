#include "platform/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::platform {
namespace {

TEST(RandomTest, SameSeedSameSequenceAcrossInstances) {
  Random a(1234.5), b(0.0);
  // b has to drop its first seed completely to match a from the first draw.
  b.reseed(1234.5);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next());
  // The two zeros compare equal but differ in their sign bit, so a seed taken from raw bits must
  // treat them alike.
  Random zero(0.0), minus_zero(-0.0);
  EXPECT_EQ(zero.next(), minus_zero.next());
}

TEST(RandomTest, NearbySeedsGiveDifferentSequences) {
  // Seeds taken from the time of day differ only in their last bits.
  Random a(36000.25), b(36000.26);
  std::vector<double> sa, sb;
  for (int i = 0; i < 5; ++i) sa.push_back(a.next()), sb.push_back(b.next());
  EXPECT_NE(sa, sb);
}

TEST(RandomTest, ValuesFillTheUnitIntervalEvenly) {
  Random r(7.0);
  int buckets[10] = {};
  for (int i = 0; i < 100000; ++i) {
    const double v = r.next();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    ++buckets[static_cast<int>(v * 10)];
  }
  // The spread expected of a bucket is about 95, so 600 leaves ample room.
  for (int n : buckets) EXPECT_NEAR(n, 10000, 600);
}

// Whether text has the shape of `pattern`, where '9' stands for any digit.
bool shaped(const std::string& text, const std::string& pattern) {
  // Equal sizes keep pattern[i] in range below.
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (pattern[i] == '9' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != pattern[i]) return false;
  }
  return true;
}

TEST(SystemClockTest, TextsHaveTheirFixedShapes) {
  SystemClock clock;
  const std::string date = clock.date_text();
  const std::string time = clock.time_text();
  EXPECT_TRUE(shaped(date, "99-99-9999")) << date;
  EXPECT_TRUE(shaped(time, "99:99:99")) << time;
  EXPECT_LE(std::stoi(date.substr(0, 2)), 12);
  EXPECT_LE(std::stoi(time.substr(0, 2)), 23);
  const double t = clock.seconds_since_midnight();
  EXPECT_GE(t, 0.0);
  EXPECT_LT(t, 86400.0);
}

TEST(FixedClockTest, StandsAtItsMomentOnEveryRead) {
  // The instructors' tool formats on it: the texts and the seconds the
  // formatter reseeds from must not move between reads.
  FixedClock clock(3723.5);
  for (int read = 0; read < 2; ++read) {
    EXPECT_DOUBLE_EQ(clock.seconds_since_midnight(), 3723.5);
    EXPECT_EQ(clock.time_text(), "01:02:03");
    EXPECT_EQ(clock.date_text(), "12-22-2026");
  }
}

}  // namespace
}  // namespace velmar::platform
