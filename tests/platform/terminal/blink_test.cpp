// Blinking cells over virtual time: the phase at each instant, the page the
// terminal is to show, and the bytes the screen writer sends at each change.
#include "platform/terminal/blink.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/screen_writer.h"

namespace velmar::platform {
namespace {

TEST(Blink, PhaseFollowsThePcRate) {
  struct Case {
    double now;
    bool shown;
    double next;
  };
  const Case cases[] = {
      {0.0, true, 0.267},    {0.1, true, 0.267}, {0.266, true, 0.267},      {0.3, false, 0.534},
      {0.533, false, 0.534}, {0.6, true, 0.801}, {3600.1, false, 3600.228},  // 13483 half periods end at
                                                                             // 3599.961
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blink::text_shown(c.now), c.shown) << c.now;
    EXPECT_NEAR(blink::next_change(c.now), c.next, 1e-6) << c.now;
    EXPECT_GT(blink::next_change(c.now), c.now) << c.now;
  }
  // Exactly on a change the next one is a half period on, never `now`.
  const double on_change = 7 * blink::kHalfPeriod;
  EXPECT_GT(blink::next_change(on_change), on_change);
}

Page page_with_label() {
  Page page{};
  for (int c = 10; c < 15; ++c) page[4][c] = Cell{static_cast<std::uint8_t>("LABEL"[c - 10]), 0x8F};
  page[4][20] = Cell{'x', 0x07};
  page[6][3] = Cell{'!', 0xF0};  // blinking black on white
  return page;
}

TEST(Blink, ShownPageHidesOnlyBlinkingTextAndNeverBlinks) {
  const Page page = page_with_label();
  EXPECT_TRUE(blink::has_blinking(page));
  EXPECT_FALSE(blink::has_blinking(Page{}));
  for (const bool on : {true, false}) {
    const Page shown = blink::shown_page(page, on);
    EXPECT_FALSE(blink::has_blinking(shown));
    EXPECT_EQ(shown[4][10], (Cell{static_cast<std::uint8_t>(on ? 'L' : ' '), 0x0F}));
    EXPECT_EQ(shown[6][3], (Cell{static_cast<std::uint8_t>(on ? '!' : ' '), 0x70}));  // background kept
    EXPECT_EQ(shown[4][20], page[4][20]);
    EXPECT_EQ(shown[0][0], page[0][0]);
  }
}

TerminalControls ansi() {
  TerminalControls t;
  t.cursor_address = "\x1b[%i%p1%d;%p2%dH";
  t.attributes_off = "\x1b[m";
  t.bold = "\x1b[1m";
  t.blink = "\x1b[5m";
  t.reverse = "\x1b[7m";
  t.foreground = "\x1b[3%p1%dm";
  t.background = "\x1b[4%p1%dm";
  return t;
}

// A black-and-white screen: what is sent at each instant of a second.
TEST(Blink, EachPhaseChangeSendsOnlyTheBlinkingCells) {
  ScreenWriter writer(ansi(), ColourModel::none);
  const Page page = page_with_label();
  Page sent = blink::shown_page(page, blink::text_shown(0.0));
  const std::string first = writer.update(nullptr, sent);
  EXPECT_NE(first.find("LABEL"), std::string::npos);
  EXPECT_EQ(first.find("\x1b[5m"), std::string::npos);

  struct Step {
    double now;
    std::string sent;  // the bytes, cursor moves and attributes left out
  };
  const Step steps[] = {{0.1, ""}, {0.3, "      "}, {0.5, ""}, {0.6, "LABEL!"}, {0.9, "      "}};
  for (const Step& step : steps) {
    const Page next = blink::shown_page(page, blink::text_shown(step.now));
    const std::string bytes = writer.update(&sent, next);
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\x1b') {
        while (i < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[i + 1]))) ++i;
        ++i;
      } else {
        text += bytes[i];
      }
    }
    EXPECT_EQ(text, step.sent) << step.now;
    EXPECT_EQ(bytes.find("\x1b[5m"), std::string::npos) << step.now;
    sent = next;
  }
}

}  // namespace
}  // namespace velmar::platform
