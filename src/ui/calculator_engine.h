// The arithmetic and the display text of the on-screen calculator, without
// a screen: a pocket calculator that works strictly from left to right on
// a double-precision accumulator. Each key changes the state and says what
// the screen has to do; the display line itself is part of the state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmar::ui {

inline constexpr int kCalculatorDisplayWidth = 30;
inline constexpr std::size_t kCalculatorEntryLimit = 12;

// The operator that is applied when the next operator key or [ENTER] comes.
// "none" adds, so the first number typed is added to the accumulator's 0.
enum class PendingOperator : std::uint8_t { none, add, subtract, multiply, divide };

struct CalculatorState {
  double accumulator = 0.0;
  std::string entry;   // the number being typed: digits and at most one "."
  bool point = false;  // the entry holds a "."
  PendingOperator pending = PendingOperator::none;
  // The last key finished a calculation ([ENTER], or a result that is not a
  // number): the next digit starts a new one.
  bool result = false;
  // The display line as last shown, kCalculatorDisplayWidth characters.
  std::string display = std::string(kCalculatorDisplayWidth, ' ');
};

// What the display shows after a key.
enum class DisplayShown : std::uint8_t {
  unchanged,
  entry,        // the entry, right-aligned in the last 12 characters
  accumulator,  // the accumulator; a blank follows the line on the screen
};

// What the screen does after a key, besides the display.
enum class CalculatorAction : std::uint8_t {
  none,
  close,        // [ESC]
  switch_form,  // [F5]: large <-> small
  key_picture,  // [F9]: which keys operate the face (large form only)
};

struct CalculatorStep {
  DisplayShown shown = DisplayShown::unchanged;
  CalculatorAction action = CalculatorAction::none;
  bool beep = false;  // the square root of a negative accumulator
};

// One key as the keyboard gives it (see platform/keyboard.h): digits and
// ".", "+", "-", "*", "/", [ENTER], [BACKSPACE], [ESC], and the extended keys
// [RIGHT] (square root), [PG UP] (clear all), [PG DN] (clear the entry),
// [F5] and [F9]. Other keys change nothing but end a finished calculation.
CalculatorStep press_calculator_key(CalculatorState& state, std::string_view key);

// Shows the accumulator on the display; the entry is emptied.
void show_accumulator(CalculatorState& state);

// The text of a number as the display shows it: the shortest decimal text
// of at most 16 significant digits, ".5" without a leading zero, positional
// for a decimal exponent of magnitude below 25 and "1.5D+30" beyond it.
// Infinity (an overflow) reads "OVERFLOW", a value that is not a number
// "ERROR".
std::string calculator_number_text(double value);

// The display line (kCalculatorDisplayWidth characters) with `text`
// right-aligned in it; a longer text loses its rightmost characters.
std::string calculator_display_line(std::string_view text);

}  // namespace velmar::ui
