/*
 * Runs time, keys and screen without real waiting or typing. The keyboard works on the clock it is
 * given: a wait moves that clock on to the next key's due time or by the whole timeout, so the
 * tests can check exact times. Console pages are read back as UTF-8 text.
 */
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/codepage/cp437.h"

namespace velmar::platform {
namespace {

TEST(VirtualClockTest, TimeAndDateAcrossMidnights) {
  struct Case {
    double t;
    double seconds;
    const char* time;
    const char* date;
  };
  // Time 0 is midnight of 12-22-2026. Ten days and 61.5 s later it is 00:01:01 on 01-01-2027, with
  // the fraction cut from the text but kept in the seconds. A negative time counts back into the
  // day before.
  const Case cases[] = {
      {9 * 3600.0, 32400.0, "09:00:00", "12-22-2026"}, {86399.75, 86399.75, "23:59:59", "12-22-2026"},
      {86400.0, 0.0, "00:00:00", "12-23-2026"},        {86400.0 * 10 + 61.5, 61.5, "00:01:01", "01-01-2027"},
      {-1.0, 86399.0, "23:59:59", "12-21-2026"},
  };
  for (const auto& c : cases) {
    VirtualClock clock;
    clock.set(c.t);
    EXPECT_DOUBLE_EQ(clock.seconds_since_midnight(), c.seconds) << c.t;
    EXPECT_EQ(clock.time_text(), c.time) << c.t;
    EXPECT_EQ(clock.date_text(), c.date) << c.t;
  }
}

class ScriptedKeyboardTest : public ::testing::Test {
 protected:
  // Must stay declared before keys, which is built from it: members are initialised in the order
  // of their declaration.
  VirtualClock clock{100.0};
  ScriptedKeyboard keys{clock};
};

TEST_F(ScriptedKeyboardTest, WaitingJumpsTheClockToEachKey) {
  // Keys come 0.05 s apart unless after() sets the gap: a at 100.05, b at 100.10, F1 at 100.15,
  // then the return key 2 s later at 102.15.
  keys.type("ab").ext(scan::f1).after(2.0).key("\r");
  EXPECT_EQ(keys.wait_key(-1), "a");
  EXPECT_DOUBLE_EQ(clock.now(), 100.05);
  EXPECT_EQ(keys.wait_key(-1), "b");
  EXPECT_EQ(keys.wait_key(10), extended_key(scan::f1));
  EXPECT_EQ(keys.wait_key(-1), "\r");
  EXPECT_DOUBLE_EQ(clock.now(), 102.15);
  EXPECT_TRUE(keys.exhausted());
  EXPECT_EQ(keys.waits(), 4u);
}

TEST_F(ScriptedKeyboardTest, TimeoutBeforeTheKeyArrivesAdvancesTheWholeTimeout) {
  keys.after(1.0).key("x");
  EXPECT_EQ(keys.wait_key(0.25), "");
  EXPECT_DOUBLE_EQ(clock.now(), 100.25);
  EXPECT_EQ(keys.wait_key(0.25), "");
  EXPECT_EQ(keys.wait_key(0.25), "");
  EXPECT_EQ(keys.wait_key(0.25), "x");  // due at 101.0, inside this wait
  EXPECT_DOUBLE_EQ(clock.now(), 101.0);
}

TEST_F(ScriptedKeyboardTest, ReadKeyNeverWaits) {
  keys.key("a").after(0).key("b").after(3).key("c");
  EXPECT_EQ(keys.read_key(), "");  // "a" arrives 0.05 s from now
  EXPECT_DOUBLE_EQ(clock.now(), 100.0);
  keys.pause(0.05);
  EXPECT_EQ(keys.read_key(), "a");
  EXPECT_EQ(keys.read_key(), "b");  // scripted with no delay: due at once
  EXPECT_EQ(keys.read_key(), "");
  // "b" was taken at 100.05, so "c" is due at 103.05, and the pause runs past that to 105.05.
  keys.pause(5);  // keys are not consumed while pausing
  EXPECT_EQ(keys.pending(), 1u);
  EXPECT_EQ(keys.read_key(), "c");
}

TEST_F(ScriptedKeyboardTest, TheGapCountsFromWhenThePreviousKeyWasTaken) {
  keys.type("ab");
  EXPECT_EQ(keys.wait_key(-1), "a");
  keys.pause(10);
  EXPECT_EQ(keys.read_key(), "b");
}

TEST_F(ScriptedKeyboardTest, AnEndlessWaitOnAnEmptyScriptEndsTheTest) {
  EXPECT_THROW(keys.wait_key(-1), ScriptExhausted);
  EXPECT_EQ(keys.wait_key(0.5), "");  // a timed wait just runs the clock
  EXPECT_DOUBLE_EQ(clock.now(), 100.5);
}

TEST_F(ScriptedKeyboardTest, ALoopOfTimedWaitsCannotSpinForEver) {
  // A wait of zero leaves the clock where it is, so only the exception can end this loop.
  EXPECT_THROW(
      {
        for (;;) keys.wait_key(0.0);
      },
      ScriptExhausted);
  ScriptedKeyboard reader(clock);
  EXPECT_THROW(
      {
        for (;;) (void)reader.read_key();
      },
      ScriptExhausted);
}

TEST(ScreenDumps, GiveUtf8OfTheVisibleOrAGivenPage) {
  Console con;
  con.print_at(2, 3, "╔═╗"_cp);
  con.put_cell(2, 7, 0x00, 0x07);
  con.put_cell(2, 8, 0x10, 0x1F);
  EXPECT_EQ(text_at(con, 2, 3, 6), "╔═╗  ►");
  EXPECT_EQ(attr_at(con, 2, 8), 0x1F);
  // The size counts bytes: 80 columns plus two extra for each of the four box and arrow glyphs, 88
  // in all.
  EXPECT_EQ(row_text(con, 2).size(), 80u + 3 * 2 + 2);  // 3-byte UTF-8 glyphs
  // Output now goes to page 1 while page 0 stays visible, so the two dumps below must differ.
  ASSERT_TRUE(con.set_pages(1, 0));
  con.print_at(1, 1, "page one");
  const std::string visible = screen_text(con);
  EXPECT_EQ(visible.substr(0, 18), "\n  ╔═╗  ►\n");  // trailing blanks removed
  EXPECT_EQ(std::count(visible.begin(), visible.end(), '\n'), 24);
  EXPECT_EQ(screen_text(con, 1).substr(0, 9), "page one\n");
}

}  // namespace
}  // namespace velmar::platform
