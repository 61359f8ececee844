// The calculator's arithmetic and display text, key by key, without a
// screen.
#include "ui/calculator_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "platform/keyboard.h"

namespace velmar::ui {
namespace {

namespace scan = platform::scan;

// Presses the keys of a script of words: ENTER, SQRT ([RIGHT]), PGUP, PGDN,
// BS, F9, or any other word typed one key per character.
struct Pressed {
  CalculatorState state;
  unsigned beeps = 0;
};

Pressed press(std::string_view script) {
  Pressed p;
  std::istringstream words{std::string(script)};
  std::string word;
  while (words >> word) {
    std::string keys;
    if (word == "ENTER") {
      keys = "\r";
    } else if (word == "BS") {
      keys = "\b";
    } else if (word == "SQRT") {
      keys = platform::extended_key(scan::right);
    } else if (word == "PGUP") {
      keys = platform::extended_key(scan::page_up);
    } else if (word == "PGDN") {
      keys = platform::extended_key(scan::page_down);
    }
    if (!keys.empty()) {
      if (press_calculator_key(p.state, keys).beep) ++p.beeps;
      continue;
    }
    for (const char c : word) {
      if (press_calculator_key(p.state, std::string(1, c)).beep) ++p.beeps;
    }
  }
  return p;
}

std::string trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : line.substr(first);
}

std::string overflow_keys() {
  std::string keys;
  for (int i = 0; i < 25; ++i) keys += "999999999999 * ";
  return keys + "999999999999 ENTER";
}

TEST(CalculatorEngine, KeySequencesShowTheirResults) {
  struct Case {
    std::string keys;
    std::string shown;
    double accumulator;
  };
  const std::string zeros20(20, '0');
  const Case cases[] = {
      {"12 + 3 ENTER", "15", 15},
      // After ENTER a digit starts anew: the accumulator is 0, nothing pending.
      {"12 + 3 ENTER 2", "2", 0},
      {"12 + 3 ENTER 2 ENTER", "2", 2},
      // An operator after ENTER goes on with the result.
      {"12 + 3 ENTER * 2 ENTER", "30", 30},
      {"- 5 ENTER", "-5", -5},
      {"7 - 2 * 3 ENTER", "15", 15},  // strictly left to right
      {"16 SQRT", "4", 4},
      // The root of the accumulator 9; the entry 16 is dropped.
      {"9 + 16 SQRT", "3", 3},
      // Division by zero changes nothing and shows the zero entry again.
      {"8 / 0 ENTER", "0", 8},
      {"1 / 100000 ENTER", ".00001", 1e-5},
      {"- 1 / 100000 ENTER", "-.00001", -1e-5},
      {"1 / 3 ENTER", ".3333333333333333", 1.0 / 3},
      {"10000000000 * 10000000000 ENTER", "1" + zeros20, 1e20},
      {"10000000000 * 10000000000 * 10000000000 ENTER", "1D+30", 1e30},
      {"1 / 100000 / 100000 / 100000 / 100000 / 100000 ENTER", "1D-25", 1e-25},
      // A 13th character and a second "." are ignored.
      {"1234567890123", "123456789012", 0},
      {"1.2.3", "1.23", 0},
      // Backspace over the "." lets a "." be typed again.
      {"1.5 BS BS .7", "1.7", 0},
      {"BS BS 4", "4", 0},
      // PG UP clears all, PG DN only the entry.
      {"12 + 3 PGUP", "0", 0},
      {"12 + 3 PGUP 4 ENTER", "4", 4},
      {"12 + 3 PGDN", "12", 12},
      {"12 + 3 PGDN 4 ENTER", "16", 16},
      // An overflow shows a word, and the next digit starts anew.
      {overflow_keys(), "OVERFLOW", std::numeric_limits<double>::infinity()},
      {overflow_keys() + " *", "OVERFLOW", std::numeric_limits<double>::infinity()},
      {overflow_keys() + " + 1 ENTER", "1", 1},
      {overflow_keys() + " 2 ENTER", "2", 2},
  };
  for (const Case& c : cases) {
    const Pressed p = press(c.keys);
    EXPECT_EQ(trimmed(p.state.display), c.shown) << c.keys;
    EXPECT_DOUBLE_EQ(p.state.accumulator, c.accumulator) << c.keys;
    EXPECT_EQ(p.state.display.size(), 30u) << c.keys;
    EXPECT_EQ(p.beeps, 0u) << c.keys;
  }
}

TEST(CalculatorEngine, EntryAndAccumulatorFillTheDisplayLine) {
  // The entry right-aligned at the end of the 30 characters; likewise the
  // accumulator, after which the entry is empty.
  Pressed p = press("1.5");
  EXPECT_EQ(p.state.display, std::string(27, ' ') + "1.5");
  EXPECT_TRUE(p.state.point);
  p = press("1.5 +");
  EXPECT_EQ(p.state.display, std::string(27, ' ') + "1.5");
  EXPECT_EQ(p.state.entry, "");
  EXPECT_FALSE(p.state.point);
  EXPECT_EQ(p.state.pending, PendingOperator::add);
}

TEST(CalculatorEngine, RootOfANegativeAccumulatorBeepsAndChangesNothing) {
  const Pressed p = press("- 4 ENTER + 9 SQRT");
  EXPECT_EQ(p.beeps, 1u);
  EXPECT_EQ(p.state.accumulator, -4);
  EXPECT_EQ(p.state.entry, "9");
  EXPECT_EQ(trimmed(p.state.display), "9");
}

TEST(CalculatorEngine, ScreenKeys) {
  CalculatorState state;
  EXPECT_EQ(press_calculator_key(state, "\x1b").action, CalculatorAction::close);
  EXPECT_EQ(press_calculator_key(state, platform::extended_key(scan::f5)).action,
            CalculatorAction::switch_form);
  EXPECT_EQ(press_calculator_key(state, platform::extended_key(scan::f9)).action,
            CalculatorAction::key_picture);
  const CalculatorStep other = press_calculator_key(state, "x");
  EXPECT_EQ(other.action, CalculatorAction::none);
  EXPECT_EQ(other.shown, DisplayShown::unchanged);
}

TEST(CalculatorEngine, NumberTexts) {
  struct Case {
    double value;
    std::string text;
  };
  const Case cases[] = {
      {0.5, ".5"},
      {-0.5, "-.5"},
      {-0.0, "0"},
      {123.456, "123.456"},
      {0.1 + 0.2, ".3"},               // 16 significant digits
      {2.0 / 3, ".6666666666666666"},  // 0.66666666666666663
      {1.5e20, "15" + std::string(19, '0')},
      {1.5e-5, ".000015"},
      {1e24, "1" + std::string(24, '0')},
      {1e25, "1D+25"},
      {-1.5e30, "-1.5D+30"},
      {1e300, "1D+300"},
      {1.5e-24, "." + std::string(23, '0') + "15"},
      {1e-24, "9.999999999999999D-25"},  // 1e-24 is a little less
      {std::numeric_limits<double>::infinity(), "OVERFLOW"},
      {-std::numeric_limits<double>::infinity(), "OVERFLOW"},
      {std::nan(""), "ERROR"},
  };
  for (const Case& c : cases) EXPECT_EQ(calculator_number_text(c.value), c.text) << c.value;
}

TEST(CalculatorEngine, LongTextsLoseTheirRightmostCharacters) {
  const std::string digits = "-.00000000000000000000001234567890123456";
  EXPECT_EQ(calculator_display_line(digits), digits.substr(0, 30));
  EXPECT_EQ(calculator_display_line("7"), std::string(29, ' ') + "7");
}

}  // namespace
}  // namespace velmar::ui
