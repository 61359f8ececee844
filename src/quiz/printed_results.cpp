/*
 * Prints a finished attempt, with the student deciding what happens when the printer fails.
 * print_results tests the printer first, then has the pages laid out and passes them to
 * print_printout. There the start, the lines, the page ends and the finish run as separate steps
 * through one PrintoutGuard, so that a repeat covers just the step that failed. Once the student
 * ends the printing, the guard's ended_ flag skips the remaining steps and sets the result.
 */
#include "quiz/printed_results.h"

#include <algorithm>

#include "platform/codepage/ascii.h"
#include "quiz/grading.h"
#include "state/error_recovery.h"
#include "state/failure_log.h"
#include "ui/error_dialogs.h"

namespace velmar::quiz {

namespace {

constexpr int kReady = 0;
constexpr int kEndPrinting = 2;

// The printing-failure handler and its hook, installed for one printout and
// removed when it is done (also when it is left by an exception).
class PrintoutGuard {
 public:
  PrintoutGuard(Program& program, ColourDisplay colour_display) : program_(program) {
    // The hook captures this, so the guard has to stay where it was built; that is why it can't be
    // copied.
    program.on_printing_failure = [this, colour_display](Program& p, const platform::Error& error) {
      log_failure(p, "printer failure", p.io.printer.describe(), error.message);
      return after_failure(p, colour_display);
    };
    install_handler(program, Handler::printer_error_dialog);
  }
  ~PrintoutGuard() {
    remove_handlers(program_);
    // The hook points into this guard and must not outlive it.
    program_.on_printing_failure = nullptr;
  }
  PrintoutGuard(const PrintoutGuard&) = delete;
  PrintoutGuard& operator=(const PrintoutGuard&) = delete;

  bool ended() const { return ended_; }

  // One output step; nothing once the student has ended the printing.
  void step(const std::function<platform::Status()>& op) {
    // Tested before every step, so the caller's loops can run to their end without checking for an
    // ended printout.
    if (!ended_) guarded(program_, op);
  }

 private:
  // The dialog after a failed step: fixed (also after the quick trap was
  // toggled) runs the step again; "end printing" drops the printout, and the
  // steps after it are skipped.
  Recovery after_failure(Program& program, ColourDisplay colour_display) {
    // The flag is up only around the readiness test; here the dialog is called for a step that has
    // already failed.
    program.modules.printer_precheck = false;
    int choice = 0;
    ui::printer_error_dialog(program, choice, colour_display, program.shell.win95_mode);
    if (choice != kEndPrinting) return Recovery::retry;
    // The printout is dropped before ended_ is set. From then on not even finish() is sent.
    program.io.printer.abandon();
    ended_ = true;
    return Recovery::continue_after;
  }

  Program& program_;
  bool ended_ = false;
};

}  // namespace

bool printer_ready_for_printing(Program& program, ColourDisplay colour_display) {
  // A choice other than ready or end printing goes round again, so a printer the student reports
  // as fixed is tested once more.
  for (;;) {
    int choice = 0;
    program.modules.printer_precheck = true;
    ui::printer_error_dialog(program, choice, colour_display, program.shell.win95_mode);
    program.modules.printer_precheck = false;
    if (choice == kReady) return true;
    if (choice == kEndPrinting) {
      log_failure(program, "printer failure", program.io.printer.describe(),
                  "the printer was not ready and the student ended the printing");
      return false;
    }
    // Fixed: test the printer again.
  }
}

// Sizes are counted without line ends. Pages of 66 and 60 lines whose widest line has 78
// characters give 66 by 78; no pages give 0 by 0.
platform::PageFormat page_format(const std::vector<PrintoutPage>& pages) {
  platform::PageFormat format{.lines = 0, .columns = 0};
  for (const PrintoutPage& page : pages) {
    format.lines = std::max(format.lines, static_cast<int>(page.size()));
    for (const std::string& line : page)
      format.columns = std::max(format.columns, static_cast<int>(line.size()));
  }
  return format;
}

PrintoutEnd print_printout(Program& program, ColourDisplay colour_display, std::string_view title,
                           const std::vector<PrintoutPage>& pages) {
  platform::Printer& printer = program.io.printer;
  // Built before the first step, so a failure in start() reaches the dialog too.
  PrintoutGuard guard(program, colour_display);
  const platform::PageFormat format = page_format(pages);
  guard.step([&] { return printer.start(title, format); });
  for (const PrintoutPage& page : pages) {
    for (const std::string& line : page) {
      // Kept in a variable that outlives the step, so a retry sends the same line again with its
      // line end.
      const std::string bytes = line + "\r\n";
      guard.step([&] { return printer.write(bytes); });
    }
    guard.step([&] { return printer.end_page(); });
  }
  guard.step([&] { return printer.finish(); });
  return guard.ended() ? PrintoutEnd::ended_by_student : PrintoutEnd::printed;
}

std::string printout_title(std::string_view student_name, std::string_view quiz_title) {
  std::string title = "Velmar Quiz: " + platform::trim_blanks(student_name);
  const std::string quiz = platform::trim_blanks(quiz_title);
  // A blank quiz title leaves off the dash as well, and the name ends with the student.
  if (!quiz.empty()) title += " - " + quiz;
  return title;
}

void print_results(Program& program, ColourDisplay colour_display, const QuizRun& run) {
  if (!printer_ready_for_printing(program, colour_display)) return;
  const auto& header = run.quiz->header();
  const PrintoutHeading heading{.student_name = run.student_name,
                                .course_title = header.course_title,
                                .quiz_title = header.title,
                                .date = program.io.clock.date_text()};
  const auto pages = printout_pages(run.attempt, order_rows_of(run.answer_order), heading, run.page_layout);
  print_printout(program, colour_display, printout_title(run.student_name, header.title), pages);
}

}  // namespace velmar::quiz
