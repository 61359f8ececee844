/*
 * Builds printers from spec strings with make_printer and drives them through status, open, write
 * and close against real files, a pipe and device paths. A bad spec yields a null printer, while a
 * well-formed spec whose target is unusable still yields one that reports 0x37 from status. The
 * tests expect 223 once the target can take output.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_folder.h"

namespace velmar::platform {
namespace {

using testing::TempFolder;

TEST(MakePrinterTest, RejectsUnknownSpecs) {
  // A bare prefix with no path is refused, and the prefix is case-sensitive: FILE:/tmp/x fails.
  for (const char* spec : {"", "lpt1", "file:", "device:", "FILE:/tmp/x", "printer:/dev/lp0"}) {
    std::string error;
    EXPECT_EQ(make_printer(spec, &error), nullptr) << spec;
    EXPECT_NE(error.find("file:PATH"), std::string::npos) << spec;
  }
  EXPECT_EQ(make_printer("lpt1", nullptr), nullptr);
  EXPECT_EQ(make_printer("device:/dev/lp0", nullptr)->describe(), "device:/dev/lp0");
}

TEST(FilePrinterTest, AppendsEveryPrintoutWhileReady) {
  TempFolder tmp;
  auto out = tmp.path() / "printer.out";
  auto printer = make_printer("file:" + out.string(), nullptr);
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->describe(), "file:" + out.string());
  EXPECT_EQ(printer->status(), 223);
  EXPECT_FALSE(printer->write("not open").ok());
  // The second open must append: if it truncated, only SLIP 2 would remain. The exact comparison
  // also shows that the write refused before open left nothing behind.
  for (const char* text : {"SLIP 1\r\n", "SLIP 2\r\n"}) {
    ASSERT_TRUE(printer->open().ok());
    ASSERT_TRUE(printer->write(text).ok());
    printer->close();
  }
  EXPECT_EQ(TempFolder::read(out), "SLIP 1\r\nSLIP 2\r\n");
}

TEST(FilePrinterTest, NotReadyWhenThePathCannotBeWritten) {
  TempFolder tmp;
  auto printer = make_printer("file:" + (tmp.path() / "no/such/folder/out").string(), nullptr);
  EXPECT_EQ(printer->status(), 0x37);
  auto opened = printer->open();
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().code, ErrorCode::device_error);
}

// A pipe as printer: no reader means not ready (at once, not a hang), and a
// reader that goes away fails the write instead of killing the program.
TEST(FilePrinterTest, PipeWithoutReaderFailsCleanly) {
  TempFolder tmp;
  auto fifo = tmp.path() / "lp.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto printer = make_printer("file:" + fifo.string(), nullptr);
  EXPECT_EQ(printer->status(), 0x37);

  // O_NONBLOCK lets the read end open with no writer present; a blocking open would wait forever,
  // as this same thread opens the write end later.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(printer->status(), 223);
  ASSERT_TRUE(printer->open().ok());
  ::close(reader);
  // The last reader is gone, so this write raises SIGPIPE, which by default ends the process.
  auto written = printer->write("lost");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().code, ErrorCode::device_error);
  printer->close();
}

TEST(DevicePrinterTest, NotReadyWhenNoStatusCanBeRead) {
  // /dev/null opens but is no parallel port; a missing device does not open.
  for (const char* spec : {"device:/dev/null", "device:/dev/velmar-no-such-lp"}) {
    auto printer = make_printer(spec, nullptr);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->status(), 0x37) << spec;
  }
  auto missing = make_printer("device:/dev/velmar-no-such-lp", nullptr);
  EXPECT_EQ(missing->open().error().code, ErrorCode::device_error);
}

}  // namespace
}  // namespace velmar::platform
