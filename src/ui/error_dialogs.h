// The disk and printer error dialogs: the full form on a spare page, the
// short box in single-page mode.
#pragma once

#include <string>

#include "state/program.h"

namespace velmar::ui {

// Returns 1-4: fixed / end disk access / restart / quit.
int disk_error_dialog(Program& program, ColourDisplay colour_display, bool win95_mode,
                      const std::string& drive);

// The quick printer status test and the printer error dialog. choice out:
// 0 = printer ready (no dialog; only with modules.printer_precheck set),
// 1 = fixed, resume printing (also after answer 3, which toggles
// modules.quick_trap_off), 2 = end printing. The printer's status comes
// from Printer::status().
void printer_error_dialog(Program& program, int& choice, ColourDisplay colour_display, bool win95_mode);

// kind 1 = disk error (answers 1-4), 0 = printer error (1-3; 3 toggles
// quick_trap_off and comes back as 1). Restores the cells it covers.
int short_error_box(Program& program, ColourDisplay colour_display, int kind);

}  // namespace velmar::ui
