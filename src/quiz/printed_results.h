// Printing the results of an attempt: the printer's readiness check, then
// the printout line by line under the printing-failure handler, whose
// printer dialog lets the student fix the printer and go on with the line
// that failed, or end the printing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/printing/printer.h"
#include "quiz/printout_layout.h"
#include "quiz/quiz_run.h"
#include "state/program.h"

namespace velmar::quiz {

// The quick status test before printing: true when the printer is ready (or
// the quick trap is off), or the student fixed it from the printer dialog;
// false when the student chose to end printing.
bool printer_ready_for_printing(Program& program, ColourDisplay colour_display);

// How a printout ended.
enum class PrintoutEnd { printed, ended_by_student };

// The page format of the pages: as many lines as the longest page (every
// page of a printout has the layout's top + printed + bottom lines) and as
// many columns as the widest line.
platform::PageFormat page_format(const std::vector<PrintoutPage>& pages);

// Sends the pages to the printer as one printout named `title` in their
// page format, each line one output step with CR LF and the end of each
// page one more (a form feed for the spooler, nothing for a file or a
// device). A failing step shows the printer dialog:
// "fixed" repeats the step, "end printing" abandons the printout and skips
// every step after it. The handler is installed only while this runs.
PrintoutEnd print_printout(Program& program, ColourDisplay colour_display, std::string_view title,
                           const std::vector<PrintoutPage>& pages);

// The printout's name: "Velmar Quiz: CURIE, MARIE - CELLS".
std::string printout_title(std::string_view student_name, std::string_view quiz_title);

// The printed results of a finished attempt (the score slip and the list of
// answers), when the printer is ready or made ready. The match letters are
// expected in the question's own order already.
void print_results(Program& program, ColourDisplay colour_display, const QuizRun& run);

}  // namespace velmar::quiz
