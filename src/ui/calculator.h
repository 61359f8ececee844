// The on-screen calculator: a large form (the whole keypad, rows 3 to 23)
// and a small form (a display strip on rows 22 to 24), [F5] switching
// between them, [ESC] closing it.
//
// On a paged display the calculator draws on page 1 over a copy of page 0,
// which it never touches, so the screen below needs no redrawing. In
// single-page mode (win95_mode) it draws over the screen itself and returns
// on [F5] too; the caller then redraws its screen and calls again with the
// new size.
#pragma once

#include "platform/console.h"
#include "platform/keyboard.h"
#include "ui/calculator_engine.h"

namespace velmar::ui {

// The size of the calculator, which is also the screen row of its display.
inline constexpr int kCalculatorClosed = 0;
inline constexpr int kCalculatorLarge = 5;
inline constexpr int kCalculatorSmall = 23;

// size in: kCalculatorClosed (opens the large form) or, in win95_mode after
// an [F5], the form to show. size out: kCalculatorClosed after [ESC]; in
// win95_mode the new form after [F5].
//
// state: the calculation. A call with size kCalculatorClosed starts a new
// one (accumulator 0); a call with another size goes on with the one the
// last call left, so that the single-page [F5] keeps the accumulator as the
// paged one does.
void run_calculator(platform::Console& con, platform::Keyboard& keys, platform::ColourDisplay colour_display,
                    bool win95_mode, int& size, CalculatorState& state);

}  // namespace velmar::ui
