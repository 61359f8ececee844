// Printing a printout: the quick status test before it, and the printer
// dialog when an output step fails (fixed and go on with that step, end the
// printing, toggle the quick trap), on a test printer and on a device.
#include "quiz/printed_results.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/headless.h"
#include "platform/printing/printer.h"
#include "platform/temp_folder.h"
#include "state/program.h"

namespace velmar::quiz {
namespace {

using platform::testing::TempFolder;

// Takes what it is given unless told to fail: from the output step (a
// write or a page end) numbered `fail_from` (1-based) on, `failures` steps
// in a row fail without printing anything; after them it prints again. A
// page end prints a form feed, as the spooler's does.
class JammingPrinter : public platform::Printer {
 public:
  int status_value = platform::kPrinterReady;
  int fail_from = 0;  // 0: never
  int failures = 0;
  std::string paper;  // finished printouts
  std::string title;
  platform::PageFormat format;
  int write_calls = 0;
  int writes_after_end = 0;  // writes or finishes after an abandon()
  bool abandoned = false;

  int status() override { return status_value; }
  platform::Status start(std::string_view name, const platform::PageFormat& page_format) override {
    title = name;
    format = page_format;
    started_ = true;
    return platform::ok_status();
  }
  platform::Status write(std::string_view bytes) override {
    if (abandoned) ++writes_after_end;
    if (!started_) return platform::Error{platform::ErrorCode::device_error, "not started"};
    ++write_calls;
    if (fail_from != 0 && write_calls >= fail_from && failures > 0) {
      --failures;
      return platform::Error{platform::ErrorCode::device_error, "printer out of paper"};
    }
    job_ += bytes;
    return platform::ok_status();
  }
  platform::Status end_page() override { return write("\f"); }
  platform::Status finish() override {
    if (abandoned) ++writes_after_end;
    paper += std::exchange(job_, {});
    started_ = false;
    return platform::ok_status();
  }
  void abandon() override {
    job_.clear();
    started_ = false;
    abandoned = true;
  }
  bool printing() const override { return started_; }
  std::string describe() const override { return "jamming printer"; }

 private:
  bool started_ = false;
  std::string job_;
};

// Runs `before_wait` (once) when the program first waits for a key: the
// student fixing the printer while the dialog is up.
class FixingKeyboard : public platform::Keyboard {
 public:
  explicit FixingKeyboard(platform::Keyboard& keys) : keys_(keys) {}
  std::function<void()> before_wait;
  std::string read_key() override { return keys_.read_key(); }
  std::string wait_key(double seconds) override {
    if (before_wait) std::exchange(before_wait, {})();
    return keys_.wait_key(seconds);
  }
  void pause(double seconds) override { keys_.pause(seconds); }
  void present() override { keys_.present(); }

 private:
  platform::Keyboard& keys_;
};

struct PrintWorld {
  explicit PrintWorld(platform::Printer& printer_, bool single_page = false)
      : con(single_page), printer(printer_) {}

  platform::Console con;
  platform::VirtualClock clock;
  platform::ScriptedKeyboard script{clock};
  platform::WatchingKeyboard watching{con, script};
  FixingKeyboard keys{watching};
  platform::FileSystem files{{}, 'C'};
  platform::Printer& printer;
  Program program{Io{con, keys, clock, files, printer}, std::string()};

  PrintoutEnd print(const std::vector<PrintoutPage>& pages) {
    return print_printout(program, ColourDisplay::colour, "Velmar Quiz: CURIE, MARIE - CELLS", pages);
  }
  // The printer dialogs shown (the full form, or the short box).
  std::vector<const platform::Page*> dialogs() const {
    std::vector<const platform::Page*> out;
    for (const auto& wait : watching.seen) {
      if (platform::text_at(wait.page, 4, 33, 15) == "PRINTER  ERROR!" ||
          platform::text_at(wait.page, 10, 33, 13) == "PRINTER ERROR")
        out.push_back(&wait.page);
    }
    return out;
  }
  void expect_handler_removed() const {
    EXPECT_EQ(program.errors.installed, Handler::none);
    EXPECT_FALSE(program.on_printing_failure);
  }
};

// Two pages of numbered lines, and the bytes they print as on a printer
// whose pages end with `page_end`.
std::vector<PrintoutPage> numbered_pages() {
  std::vector<PrintoutPage> pages(2);
  for (int i = 1; i <= 10; ++i)
    pages[static_cast<std::size_t>((i - 1) / 5)].push_back("line " + std::to_string(i));
  return pages;
}
std::string printed_bytes(const std::vector<PrintoutPage>& pages, std::string_view page_end = "\f") {
  std::string out;
  for (const auto& page : pages) {
    for (const auto& line : page) out += line + "\r\n";
    out += page_end;
  }
  return out;
}

TEST(PrintPrintout, PrintsEveryLineWithCrLfUnderItsTitle) {
  JammingPrinter printer;
  PrintWorld w(printer);
  EXPECT_EQ(w.print(numbered_pages()), PrintoutEnd::printed);
  EXPECT_EQ(printer.paper, printed_bytes(numbered_pages()));
  EXPECT_EQ(printer.title, "Velmar Quiz: CURIE, MARIE - CELLS");
  EXPECT_TRUE(w.dialogs().empty());
  w.expect_handler_removed();
}

// The page format the printer is told: the longest page's lines and the
// widest line's characters.
TEST(PrintPrintout, PageFormatIsTheLongestPageAndTheWidestLine) {
  std::vector<PrintoutPage> pages = numbered_pages();
  pages[1].push_back(std::string(90, '-'));
  EXPECT_EQ(page_format(pages).lines, 6);
  EXPECT_EQ(page_format(pages).columns, 90);
  JammingPrinter printer;
  PrintWorld w(printer);
  EXPECT_EQ(w.print(numbered_pages()), PrintoutEnd::printed);
  EXPECT_EQ(printer.format.lines, 5);
  EXPECT_EQ(printer.format.columns, 7);
}

// The 4th line fails twice: the dialog comes up each time, and "fixed"
// goes on with that line; nothing is lost or doubled. The same in the short
// box of single-page mode, and for the end of the first page (step 6).
TEST(PrintPrintout, FixedResumesWithTheFailedLine) {
  for (auto [single_page, fail_from] : {std::pair{false, 4}, std::pair{true, 4}, std::pair{false, 6}}) {
    SCOPED_TRACE(testing::Message() << single_page << " " << fail_from);
    JammingPrinter printer;
    printer.fail_from = fail_from;
    printer.failures = 2;
    PrintWorld w(printer, single_page);
    w.program.shell.win95_mode = single_page;
    w.script.type("11");
    EXPECT_EQ(w.print(numbered_pages()), PrintoutEnd::printed);
    EXPECT_EQ(w.dialogs().size(), 2u);
    EXPECT_EQ(printer.paper, printed_bytes(numbered_pages()));
    EXPECT_FALSE(w.program.modules.printer_precheck);
    w.expect_handler_removed();
  }
}

// "End printing": the printout is abandoned, no further dialog and no
// further output step.
TEST(PrintPrintout, EndPrintingAbandonsAndSkipsTheRest) {
  JammingPrinter printer;
  printer.fail_from = 3;
  printer.failures = 100;
  PrintWorld w(printer);
  w.script.type("2");
  EXPECT_EQ(w.print(numbered_pages()), PrintoutEnd::ended_by_student);
  EXPECT_EQ(w.dialogs().size(), 1u);
  EXPECT_TRUE(printer.abandoned);
  EXPECT_EQ(printer.writes_after_end, 0);
  EXPECT_EQ(printer.paper, "");
  EXPECT_TRUE(w.script.exhausted());
  w.expect_handler_removed();
  EXPECT_FALSE(std::filesystem::exists("NULL"));
}

// Each failure the dialog reports is noted in the system log, naming the
// printer and the reason.
TEST(PrintPrintout, PrinterFailuresAreLogged) {
  JammingPrinter printer;
  printer.fail_from = 3;
  printer.failures = 100;
  PrintWorld w(printer);
  platform::RecordingLog log;
  w.program.system_log = &log;
  w.program.log_origin = {"ann", "/dev/pts/7"};
  w.script.type("2");
  EXPECT_EQ(w.print(numbered_pages()), PrintoutEnd::ended_by_student);
  EXPECT_EQ(log.lines, std::vector<std::string>{"printer failure: user=ann tty=/dev/pts/7 file=\"jamming "
                                                "printer\" reason=\"printer out of paper\""});
}

// Answer 3 turns the quick trap off and resumes like "fixed"; the next
// dialog offers to turn it on again.
TEST(PrintPrintout, AnswerThreeTogglesTheQuickTrapAndResumes) {
  JammingPrinter printer;
  printer.fail_from = 2;
  printer.failures = 2;
  PrintWorld w(printer);
  w.script.type("31");
  EXPECT_EQ(w.print(numbered_pages()), PrintoutEnd::printed);
  const auto shown = w.dialogs();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(platform::text_at(*shown[0], 22, 15, 51), "3. Turn off quick printer error trap. (See page 59)");
  EXPECT_EQ(platform::text_at(*shown[1], 22, 15, 36), "3. Turn on quick printer error trap.");
  EXPECT_TRUE(w.program.modules.quick_trap_off);
  EXPECT_EQ(printer.paper, printed_bytes(numbered_pages()));
}

// A real device that fails (the port's name leads to /dev/full, a device
// with no room); the student puts paper in while the dialog is up (the name
// now leads to a file) and chooses "fixed": the printout is complete, the
// failed line once, and no form feed: a device gets the bytes the PC sent.
TEST(PrintPrintout, FailingDeviceResumesOnceFixed) {
  TempFolder tmp;
  const auto port = tmp / "lp0";
  const auto paper = tmp.write("paper", "");
  std::filesystem::create_symlink("/dev/full", port);
  auto printer = platform::make_printer("device:" + port.string(), nullptr);
  ASSERT_TRUE(printer);
  PrintWorld w(*printer);
  w.keys.before_wait = [&] {
    std::filesystem::remove(port);
    std::filesystem::create_symlink(paper, port);
  };
  w.script.type("1");
  EXPECT_EQ(w.print(numbered_pages()), PrintoutEnd::printed);
  EXPECT_EQ(w.dialogs().size(), 1u);
  EXPECT_EQ(TempFolder::read(paper), printed_bytes(numbered_pages(), ""));
}

// A printer may block on any step (a spooler slow to answer, a full device
// queue, a locked printer file): each step, the status test included, finds
// the screen already shown, the results under it and no dialog, also the
// steps right after the student answered a printer dialog.
TEST(PrintPrintout, EveryStepFindsTheScreenShown) {
  for (bool single_page : {false, true}) {
    SCOPED_TRACE(single_page);
    struct Watched : JammingPrinter {
      std::function<void(const char*)> on_step;
      int status() override {
        on_step("status");
        return std::exchange(status_value, platform::kPrinterReady);
      }
      platform::Status start(std::string_view name, const platform::PageFormat& page_format) override {
        on_step("start");
        return JammingPrinter::start(name, page_format);
      }
      platform::Status end_page() override {
        on_step("end_page");
        return JammingPrinter::end_page();
      }
      platform::Status write(std::string_view bytes) override {
        on_step("write");
        return JammingPrinter::write(bytes);
      }
      platform::Status finish() override {
        on_step("finish");
        return JammingPrinter::finish();
      }
    } printer;
    printer.status_value = platform::kPrinterNotReady;  // the first test shows the dialog
    printer.fail_from = 3;
    printer.failures = 1;
    PrintWorld w(printer, single_page);
    w.program.shell.win95_mode = single_page;
    w.con.print_at(9, 30, "Your grade is  67%");
    int steps = 0;
    printer.on_step = [&](const char* step) {
      SCOPED_TRACE(step);
      ++steps;
      EXPECT_EQ(w.watching.shown, w.con.visible());
      EXPECT_EQ(platform::text_at(w.watching.shown, 9, 30, 18), "Your grade is  67%");
    };
    w.script.type("11");
    ASSERT_TRUE(printer_ready_for_printing(w.program, ColourDisplay::colour));
    EXPECT_EQ(w.print(numbered_pages()), PrintoutEnd::printed);
    EXPECT_EQ(w.dialogs().size(), 2u);
    // Two status tests (the full dialog reads the status for its number
    // too), start, 10 lines and the failed one again, the end of each of
    // the two pages (and the form feed it writes), finish.
    EXPECT_EQ(steps, single_page ? 19 : 20 + 1);
    EXPECT_EQ(printer.paper, printed_bytes(numbered_pages()));
  }
}

// The quick status test before printing: the dialog only when the printer
// is not ready and the quick trap is on; "fixed" tests again, "end
// printing" prints nothing.
TEST(PrinterReadyForPrinting, DialogOnlyWhenNotReady) {
  struct Case {
    const char* name;
    std::vector<int> statuses;  // what the printer reports, one per reading, then the last
    bool trap_off;
    std::string keys;
    bool ready;
    std::size_t dialogs;
  };
  const Case cases[] = {
      {"ready", {223}, false, "", true, 0},
      {"not ready, trap off", {0x37}, true, "", true, 0},
      {"fixed", {0x37, 0x37, 223}, false, "1", true, 1},
      {"end printing", {0x37}, false, "2", false, 1},
      {"trap turned off", {0x37}, false, "3", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct Reporting : JammingPrinter {
      std::vector<int> coming;
      int status() override {
        const int value = coming.front();
        if (coming.size() > 1) coming.erase(coming.begin());
        return value;
      }
    } printer;
    printer.coming = c.statuses;
    PrintWorld w(printer);
    platform::RecordingLog log;
    w.program.system_log = &log;
    w.program.log_origin = {"ann", "-"};
    w.program.modules.quick_trap_off = c.trap_off;
    w.script.type(c.keys);
    EXPECT_EQ(printer_ready_for_printing(w.program, ColourDisplay::colour), c.ready);
    EXPECT_EQ(w.dialogs().size(), c.dialogs);
    EXPECT_FALSE(w.program.modules.printer_precheck);
    EXPECT_TRUE(w.script.exhausted());
    // A printout given up is a failure the instructor learns of.
    const std::vector<std::string> logged = {
        "printer failure: user=ann tty=- file=\"jamming printer\" reason=\"the printer was not ready and the "
        "student ended the printing\""};
    EXPECT_EQ(log.lines, c.ready ? std::vector<std::string>{} : logged);
  }
}

}  // namespace
}  // namespace velmar::quiz
