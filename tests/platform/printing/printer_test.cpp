#include "platform/printing/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/signals.h"
#include "platform/temp_folder.h"

namespace velmar::platform {
namespace {

using testing::TempFolder;

TEST(MakePrinterTest, RejectsUnknownSpecs) {
  for (const char* spec : {"", "lpt1", "file:", "device:", "FILE:/tmp/x", "printer:/dev/lp0"}) {
    std::string error;
    EXPECT_EQ(make_printer(spec, &error), nullptr) << spec;
    EXPECT_NE(error.find("file:PATH"), std::string::npos) << spec;
  }
  EXPECT_EQ(make_printer("lpt1", nullptr), nullptr);
  EXPECT_EQ(make_printer("device:/dev/lp0", nullptr)->describe(), "device:/dev/lp0");
}

TEST(MakePrinterTest, SpoolerDestinations) {
  EXPECT_EQ(make_printer("lp", nullptr)->describe(), "lp");
  EXPECT_EQ(make_printer("lp:Office_2nd-floor", nullptr)->describe(), "lp:Office_2nd-floor");
  for (const char* spec : {"lp:", "lp:two words", "lp:a/b", "lp:a#b", "lp:a\\b", "LP", "lp "}) {
    std::string error;
    EXPECT_EQ(make_printer(spec, &error), nullptr) << spec;
    EXPECT_NE(error.find("lp:DEST"), std::string::npos) << spec;
  }
  EXPECT_EQ(make_printer("lp:" + std::string(128, 'q'), nullptr), nullptr);
}

TEST(FilePrinterTest, AppendsEveryPrintoutWhileReady) {
  TempFolder tmp;
  auto out = tmp.path() / "printer.out";
  auto printer = make_printer("file:" + out.string(), nullptr);
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->describe(), "file:" + out.string());
  EXPECT_EQ(printer->status(), 223);
  EXPECT_FALSE(printer->write("not open").ok());
  for (const char* text : {"SLIP 1\r\n", "SLIP 2\r\n"}) {
    ASSERT_TRUE(printer->start("slip", {}).ok());
    EXPECT_TRUE(printer->printing());
    ASSERT_TRUE(printer->write(text).ok());
    ASSERT_TRUE(printer->finish().ok());
    EXPECT_FALSE(printer->printing());
  }
  EXPECT_EQ(TempFolder::read(out), "SLIP 1\nSLIP 2\n");
}

// Code page 437 with CR LF in, UTF-8 with LF out; tabs and form feeds stay,
// printer control bytes (ESC codes, BEL, NUL) go, and a CR LF split across
// two pieces still makes one LF.
TEST(FilePrinterTest, WritesUtf8WithLfLineEnds) {
  TempFolder tmp;
  auto out = tmp.path() / "printer.out";
  auto printer = make_printer("file:" + out.string(), nullptr);
  ASSERT_TRUE(printer->start("t", {}).ok());
  for (std::string_view piece : {std::string_view("M\x84"
                                                  "DCHEN \x9c 5\r\n"),
                                 std::string_view("\x1b"
                                                  "E\x07\tx\r"),
                                 std::string_view("\n\xc9\xcd\xbb\x00\r\n\f", 8)}) {
    ASSERT_TRUE(printer->write(piece).ok());
  }
  ASSERT_TRUE(printer->end_page().ok());  // adds nothing: the file's pages are counted in lines
  ASSERT_TRUE(printer->finish().ok());
  EXPECT_EQ(TempFolder::read(out), "MäDCHEN £ 5\nE\tx\n╔═╗\n\f");
  EXPECT_FALSE(printer->end_page().ok());  // no printout started
  EXPECT_EQ(printer_text_to_utf8("\x7f\xff\xe1"), "⌂\u00a0ß");
}

TEST(FilePrinterTest, AbandoningDropsThePrintout) {
  TempFolder tmp;
  auto out = tmp.path() / "printer.out";
  auto printer = make_printer("file:" + out.string(), nullptr);
  ASSERT_TRUE(printer->start("kept", {}).ok());
  ASSERT_TRUE(printer->write("KEPT\r\n").ok());
  ASSERT_TRUE(printer->finish().ok());
  ASSERT_TRUE(printer->start("dropped", {}).ok());
  ASSERT_TRUE(printer->write("HALF A SLIP\r\n").ok());
  printer->abandon();
  EXPECT_FALSE(printer->printing());
  EXPECT_EQ(TempFolder::read(out), "KEPT\n");
  // close() finishes a printout left open.
  ASSERT_TRUE(printer->start("left open", {}).ok());
  ASSERT_TRUE(printer->write("OPEN\r\n").ok());
  printer->close();
  EXPECT_EQ(TempFolder::read(out), "KEPT\nOPEN\n");
}

// Two programs print at the same moment, each in many small pieces: the
// lock keeps every printout in one piece in the file.
TEST(FilePrinterTest, PrintoutsFromTwoProcessesNeverInterleave) {
  TempFolder tmp;
  auto out = tmp.path() / "printer.out";
  constexpr int kLines = 40;
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  for (char who : {'A', 'B'}) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(go[1]);
      char c;
      if (::read(go[0], &c, 1) < 0) ::_exit(2);
      auto printer = make_printer("file:" + out.string(), nullptr);
      bool ok = printer->start(std::string(1, who), {}).ok();
      for (int i = 0; ok && i < kLines; ++i) {
        ok = printer->write(std::string(1, who) + std::to_string(i) + "\r\n").ok();
        ::usleep(500);
      }
      ok = ok && printer->finish().ok();
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  ::close(go[0]);
  ::close(go[1]);  // both children start now
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::istringstream lines(TempFolder::read(out));
  std::string line, order;
  int count = 0;
  for (; std::getline(lines, line); ++count) {
    ASSERT_FALSE(line.empty());
    if (order.empty() || order.back() != line[0]) order += line[0];
  }
  EXPECT_EQ(count, 2 * kLines);
  EXPECT_TRUE(order == "AB" || order == "BA") << order;
}

TEST(FilePrinterTest, NotReadyWhenThePathCannotBeWritten) {
  TempFolder tmp;
  auto printer = make_printer("file:" + (tmp.path() / "no/such/folder/out").string(), nullptr);
  EXPECT_EQ(printer->status(), 0x37);
  auto opened = printer->start("slip", {});
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().code, ErrorCode::device_error);
}

// A pipe as printer: no reader means not ready (at once, not a hang), and a
// reader that goes away fails the write instead of killing the program.
TEST(FilePrinterTest, PipeWithoutReaderFailsCleanly) {
  signals::ignore_write_signals();  // as the program does at its start
  TempFolder tmp;
  auto fifo = tmp.path() / "lp.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto printer = make_printer("file:" + fifo.string(), nullptr);
  EXPECT_EQ(printer->status(), 0x37);

  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(printer->status(), 223);
  ASSERT_TRUE(printer->start("slip", {}).ok());
  ::close(reader);
  auto written = printer->write("lost");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().code, ErrorCode::device_error);
  printer->abandon();
}

TEST(DevicePrinterTest, NotReadyWhenNoStatusCanBeRead) {
  // /dev/null opens but is no parallel port; a missing device does not open.
  for (const char* spec : {"device:/dev/null", "device:/dev/velmar-no-such-lp"}) {
    auto printer = make_printer(spec, nullptr);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->status(), 0x37) << spec;
  }
  auto missing = make_printer("device:/dev/velmar-no-such-lp", nullptr);
  EXPECT_EQ(missing->start("slip", {}).error().code, ErrorCode::device_error);
}

// The device fails (/dev/full: no space left), the student fixes it and
// chooses to go on: the same piece is written again, once, and the bytes go
// out as they are (code page 437, CR LF, no form feed at a page's end).
TEST(DevicePrinterTest, ARetriedPieceIsWrittenOnce) {
  TempFolder tmp;
  auto port = tmp.path() / "lp0";
  auto paper = tmp.path() / "paper";
  std::filesystem::create_symlink("/dev/full", port);
  auto printer = make_printer("device:" + port.string(), nullptr);
  EXPECT_FALSE(printer->write("not started").ok());
  ASSERT_TRUE(printer->start("slip", {}).ok());
  auto failed = printer->write("SCORE \x9c\r\n");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().code, ErrorCode::device_error);
  EXPECT_FALSE(printer->write("SCORE \x9c\r\n").ok());  // still failing

  std::filesystem::remove(port);
  tmp.write("paper", "");
  std::filesystem::create_symlink(paper, port);
  ASSERT_TRUE(printer->write("SCORE \x9c\r\n").ok());
  ASSERT_TRUE(printer->end_page().ok());  // the old bytes: no form feed
  ASSERT_TRUE(printer->write("END\r\n").ok());
  ASSERT_TRUE(printer->finish().ok());
  EXPECT_EQ(TempFolder::read(paper), "SCORE \x9c\r\nEND\r\n");
}

}  // namespace
}  // namespace velmar::platform
