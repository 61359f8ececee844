/*
 * Feeds raw terminal bytes to a KeyDecoder and compares the keys that come out with tables of
 * expected ones. Time is passed in as plain numbers of seconds, so no test sleeps. The table tests
 * go through one helper that feeds, expires and drains a new decoder; the timeout test keeps one
 * decoder and checks its deadline between reads.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"

namespace velmar::platform {
namespace {

std::string x(int scan_code) { return extended_key(scan_code); }

// Takes the keys in the order they were decoded and leaves none queued, so later checks on the
// same decoder see just their own keys.
std::vector<std::string> drain(KeyDecoder& d) {
  std::vector<std::string> keys;
  while (d.has_key()) keys.push_back(d.pop_key());
  return keys;
}

// Feeds the bytes at once, lets the Esc timeout run out, returns the keys.
std::vector<std::string> decode_all(std::string_view bytes) {
  KeyDecoder d;
  d.feed(bytes, 1.0);
  // The one-second gap has to reach the decoder's default timeout, or a lone Esc would still be
  // pending when the keys are drained.
  d.expire(2.0);
  return drain(d);
}

struct Case {
  const char* name;
  // A std::string rather than a C string, because the Ctrl+Space case is a single zero byte, which
  // would end a C string at length 0.
  std::string bytes;
  std::vector<std::string> keys;
};

TEST(KeyDecoder, KeySequencesOfTheCommonTerminals) {
  using namespace scan;
  // The modifier is a parameter: 2 for Shift, 3 for Alt, 5 for Ctrl, so "1;5D" is Ctrl+Left.
  // Shift+Up has no key of its own and comes out as plain Up.
  const Case cases[] = {
      // F1-F4: xterm/tmux (SS3), VT100 CSI form with modifiers, Linux console, rxvt.
      {"F1 ss3", "\x1bOP", {x(f1)}},
      {"F4 ss3", "\x1bOS", {x(f4)}},
      {"F1 linux", "\x1b[[A", {x(f1)}},
      {"F5 linux", "\x1b[[E", {x(f5)}},
      {"F1 rxvt", "\x1b[11~", {x(f1)}},
      {"F5 xterm", "\x1b[15~", {x(f5)}},
      {"F6", "\x1b[17~", {x(f6)}},
      {"F9", "\x1b[20~", {x(f9)}},
      {"F10", "\x1b[21~", {x(f10)}},
      {"F11", "\x1b[23~", {x(f11)}},
      {"F12", "\x1b[24~", {x(f12)}},
      {"Shift+F11 xterm", "\x1b[23;2~", {x(shift_f11)}},
      {"Shift+F12 xterm", "\x1b[24;2~", {x(shift_f12)}},
      {"Shift+F11 rxvt", "\x1b[23$", {x(shift_f11)}},
      {"Shift+F1 xterm", "\x1b[1;2P", {x(84)}},
      {"Shift+F3 linux (F13)", "\x1b[25~", {x(86)}},
      {"Ctrl+F2 old xterm", "\x1bO5Q", {x(95)}},
      // Cursor keys in normal and application mode.
      {"up csi", "\x1b[A", {x(up)}},
      {"down ss3", "\x1bOB", {x(down)}},
      {"right", "\x1b[C", {x(right)}},
      {"left ss3", "\x1bOD", {x(left)}},
      {"Ctrl+Left xterm", "\x1b[1;5D", {x(ctrl_left)}},
      {"Ctrl+Right xterm", "\x1b[1;5C", {x(ctrl_right)}},
      {"Ctrl+Left rxvt", "\x1bOd", {x(ctrl_left)}},
      {"Ctrl+Right screen", "\x1bO5C", {x(ctrl_right)}},
      {"Shift+Up is Up", "\x1b[1;2A", {x(up)}},
      {"Alt+Left", "\x1b[1;3D", {x(155)}},
      // Home and End in all their forms.
      {"Home csi", "\x1b[H", {x(home)}},
      {"Home ss3", "\x1bOH", {x(home)}},
      {"Home vt220/tmux", "\x1b[1~", {x(home)}},
      {"Home rxvt", "\x1b[7~", {x(home)}},
      {"End csi", "\x1b[F", {x(end)}},
      {"End ss3", "\x1bOF", {x(end)}},
      {"End vt220/tmux", "\x1b[4~", {x(end)}},
      {"End rxvt", "\x1b[8~", {x(end)}},
      {"Ctrl+End", "\x1b[1;5F", {x(117)}},
      {"PgUp", "\x1b[5~", {x(page_up)}},
      {"PgDn", "\x1b[6~", {x(page_down)}},
      {"Ctrl+PgDn", "\x1b[6;5~", {x(118)}},
      {"Ins", "\x1b[2~", {x(insert)}},
      {"Del", "\x1b[3~", {x(del)}},
      {"Shift+Tab", "\x1b[Z", {x(15)}},
      // Keypad in application mode.
      {"keypad enter", "\x1bOM", {"\r"}},
      {"keypad 7", "\x1bOw", {"7"}},
      // Sequences that are no key are dropped whole.
      {"focus in", "\x1b[I", {}},
      {"mouse report", "\x1b[<0;10;5M", {}},
      {"cursor report", "\x1b[?1;2c", {}},
      {"unknown tilde", "\x1b[99~", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_all(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, OrdinaryAndControlKeys) {
  // An LF straight after a CR is swallowed, but a CR after an LF is a second Enter. One character
  // can give two keys, as œ gives "o" and "e". A broken UTF-8 lead byte is dropped without taking
  // the "z" after it.
  const Case cases[] = {
      {"letters", "aZ9 ", {"a", "Z", "9", " "}},
      {"tab", "\t", {"\t"}},
      {"enter CR", "\r", {"\r"}},
      {"enter LF", "\n", {"\r"}},
      {"CR LF together is one enter", "\r\n", {"\r"}},
      {"two enters", "\r\r", {"\r", "\r"}},
      {"LF CR is two", "\n\r", {"\r", "\r"}},
      {"backspace DEL", "\x7f", {"\b"}},
      {"backspace BS", "\x08", {"\b"}},
      {"ctrl letters pass", "\x01\x11", {"\x01", "\x11"}},
      {"ctrl space dropped", std::string(1, '\0'), {}},
      {"e acute", "é", {"\x82"}},
      {"box and pound", "║£", {"\xBA", "\x9C"}},
      {"no letter for it in the code page", "€x", {"?", "x"}},
      {"closest letters", "ãłœ", {"a", "l", "o", "e"}},
      {"C1 control", "\xC2\x9Bx", {"x"}},
      {"glyph of a control code", "►", {}},
      {"latin-1 byte", "\xE9z", {"z"}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_all(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, EscIsDecidedByTheNextByteOrTheTimeout) {
  // A sequence cut off by the timeout comes out as the keys typed, Esc first, while one
  // interrupted by a new Esc is discarded: "\x1b[1" vanishes and F1 remains.
  const Case cases[] = {
      {"lone esc", "\x1b", {"\x1b"}},
      {"esc esc", "\x1b\x1b", {"\x1b", "\x1b"}},
      {"esc then letter", "\x1by", {"\x1b", "y"}},
      {"esc then enter", "\x1b\r", {"\x1b", "\r"}},
      {"esc before a sequence", "\x1b\x1b[A", {"\x1b", x(scan::up)}},
      {"cut-off sequence", "\x1b[1;", {"\x1b", "[", "1", ";"}},
      {"esc inside a sequence", "\x1b[1\x1bOP", {x(scan::f1)}},
      {"keys around", "a\x1b[Bb", {"a", x(scan::down), "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_all(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, PendingBytesWaitForTheirTimeout) {
  KeyDecoder d(0.03);
  d.feed("\x1b", 10.0);
  EXPECT_FALSE(d.has_key());
  // Stops the test if there is no deadline, since the next line dereferences it.
  ASSERT_TRUE(d.deadline());
  EXPECT_DOUBLE_EQ(*d.deadline(), 10.03);
  d.expire(10.02);
  EXPECT_FALSE(d.has_key());
  // The rest of the sequence arrives in a second read, before the timeout.
  d.feed("[2", 10.025);
  // At 10.05 the first deadline of 10.03 has passed, but expire was not called in between, so the
  // bytes still join into "\x1b[24~", F12.
  d.feed("4~", 10.05);
  EXPECT_EQ(drain(d), std::vector<std::string>{x(scan::f12)});
  EXPECT_FALSE(d.deadline());

  d.feed("\x1b", 20.0);
  // Expiring exactly at the deadline is enough to release the Esc.
  d.expire(20.03);
  EXPECT_EQ(drain(d), std::vector<std::string>{"\x1b"});

  // A UTF-8 character split over two reads.
  d.feed("\xC3", 30.0);
  EXPECT_FALSE(d.has_key());
  d.feed("\xA9", 30.001);
  EXPECT_EQ(drain(d), std::vector<std::string>{"\x82"});
  // ... or cut off for good.
  d.feed("\xE2\x95", 40.0);
  // Unlike a cut-off escape sequence, an incomplete character yields no keys, and its deadline
  // goes with it.
  d.expire(41.0);
  EXPECT_FALSE(d.has_key());
  EXPECT_FALSE(d.deadline());
}

TEST(KeyDecoder, RunawaySequenceIsDropped) {
  const std::string junk = "\x1b[" + std::string(100, '1') + "~q";
  const auto keys = decode_all(junk);
  // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
  // decoded.
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.back(), "q");
  // Some of the digits may come out as keys; what must not appear is an Esc, which nobody pressed.
  for (const auto& k : keys) EXPECT_NE(k, "\x1b");
}

}  // namespace
}  // namespace velmar::platform
