// The calculator's arithmetic, key by key, and the text of its display.
#include "ui/calculator_engine.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/keyboard.h"

namespace velmar::ui {

namespace {

namespace scan = platform::scan;

// Exponents of this magnitude or more keep the exponent form.
constexpr int kPositionalLimit = 25;
constexpr int kSignificantDigits = 16;
constexpr std::size_t kEntryColumns = 12;

// The numeric value of the entry; an empty entry or a lone "." is 0.
double entry_value(std::string_view entry) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
  if (error != std::errc{} || end == entry.data()) return 0.0;
  return value;
}

void show_entry(CalculatorState& state) {
  std::string line(kCalculatorDisplayWidth - kEntryColumns, ' ');
  line.append(kEntryColumns - state.entry.size(), ' ');
  line += state.entry;
  state.display = std::move(line);
}

void clear_entry(CalculatorState& state) {
  state.entry.clear();
  state.point = false;
}

// Applies the pending operator to the accumulator and the entry and shows
// the accumulator; a division by zero changes nothing and shows the entry
// again.
void apply_pending(CalculatorState& state, CalculatorStep& step) {
  const double value = entry_value(state.entry);
  switch (state.pending) {
    case PendingOperator::none:
    case PendingOperator::add: state.accumulator += value; break;
    case PendingOperator::subtract: state.accumulator -= value; break;
    case PendingOperator::multiply: state.accumulator *= value; break;
    case PendingOperator::divide:
      if (value == 0.0) {
        show_entry(state);
        step.shown = DisplayShown::entry;
        return;
      }
      state.accumulator /= value;
      break;
  }
  show_accumulator(state);
  step.shown = DisplayShown::accumulator;
}

PendingOperator operator_of(std::string_view key) {
  if (key == "+") return PendingOperator::add;
  if (key == "-") return PendingOperator::subtract;
  if (key == "*") return PendingOperator::multiply;
  if (key == "/") return PendingOperator::divide;
  return PendingOperator::none;
}

void square_root(CalculatorState& state, CalculatorStep& step) {
  // The entry is used only while the accumulator is 0; otherwise the root
  // is taken of the accumulator and the entry is dropped.
  if (state.accumulator == 0.0) state.accumulator = entry_value(state.entry);
  if (state.accumulator < 0.0) {
    step.beep = true;
    return;
  }
  state.accumulator = std::sqrt(state.accumulator);
  state.pending = PendingOperator::none;
  show_accumulator(state);
  step.shown = DisplayShown::accumulator;
}

void extended_key(CalculatorState& state, CalculatorStep& step, int code) {
  switch (code) {
    case scan::right: square_root(state, step); break;
    case scan::page_up:  // "C": clear all
      state.accumulator = 0.0;
      state.pending = PendingOperator::none;
      show_accumulator(state);
      step.shown = DisplayShown::accumulator;
      break;
    case scan::page_down:  // "CE": clear the entry
      show_accumulator(state);
      step.shown = DisplayShown::accumulator;
      break;
    case scan::f9: step.action = CalculatorAction::key_picture; break;
    case scan::f5: step.action = CalculatorAction::switch_form; break;
    default: break;
  }
}

}  // namespace

std::string calculator_number_text(double value) {
  if (std::isnan(value)) return "ERROR";
  if (std::isinf(value)) return "OVERFLOW";
  if (value == 0.0) return "0";  // also -0

  // d.ddddddddddddddde+XX: 16 significant digits, then the shortest form of
  // them.
  std::array<char, 40> buffer{};
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                     std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view scientific(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
  const std::size_t e = scientific.find('e');
  std::string digits(1, scientific[0]);
  if (e > 2) digits += scientific.substr(2, e - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = 0;
  const std::string_view exponent_text = scientific.substr(e + (scientific[e + 1] == '+' ? 2 : 1));
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

  std::string text = value < 0.0 ? "-" : "";
  if (std::abs(exponent) >= kPositionalLimit) {
    text += digits[0];
    if (digits.size() > 1) text += "." + digits.substr(1);
    const std::string magnitude = std::to_string(std::abs(exponent));
    text += exponent < 0 ? "D-" : "D+";
    if (magnitude.size() < 2) text += '0';
    text += magnitude;
  } else if (exponent >= 0) {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      text += digits + std::string(whole - digits.size(), '0');
    } else {
      text += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  } else {
    text += "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return text;
}

std::string calculator_display_line(std::string_view text) {
  const auto width = static_cast<std::size_t>(kCalculatorDisplayWidth);
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

void show_accumulator(CalculatorState& state) {
  state.display = calculator_display_line(calculator_number_text(state.accumulator));
  clear_entry(state);
  // An overflow or an undefined result ends the calculation: the next digit
  // starts a new one instead of working on with it.
  if (!std::isfinite(state.accumulator)) state.result = true;
}

CalculatorStep press_calculator_key(CalculatorState& state, std::string_view key) {
  CalculatorStep step;
  // The steps are tested in this order, and one key can pass several.
  const bool digit = key.size() == 1 && key[0] >= '0' && key[0] <= '9';
  const bool point = key == ".";
  if ((digit || (point && !state.point)) && state.entry.size() < kCalculatorEntryLimit) {
    if (state.result) {
      state.accumulator = 0.0;
      state.pending = PendingOperator::none;
    }
    state.entry += key[0];
    if (point) state.point = true;
    show_entry(state);
    step.shown = DisplayShown::entry;
  }
  if (state.result) {
    state.result = false;
    state.pending = PendingOperator::none;
  }
  if (const PendingOperator op = operator_of(key); op != PendingOperator::none) {
    apply_pending(state, step);
    state.pending = op;
  }
  if (key == "\r") {
    apply_pending(state, step);
    state.result = true;
  }
  if (key == "\x1b") {
    step.action = CalculatorAction::close;
    return step;
  }
  if (key == "\b" && !state.entry.empty()) {
    if (state.entry.back() == '.') state.point = false;
    state.entry.pop_back();
    show_entry(state);
    step.shown = DisplayShown::entry;
  }
  if (key.size() == 2 && key[0] == '\0') extended_key(state, step, static_cast<unsigned char>(key[1]));
  return step;
}

}  // namespace velmar::ui
