/*
 * Checks how the text of PRINTER.DAT becomes the printer ready code, and how reading the start
 * settings records that code with the current drive and directory. A code of 0 means unset, and a
 * code already set is kept without reading the file again.
 */
#include "ui/start_settings.h"

#include <gtest/gtest.h>

#include "state/error_recovery.h"
#include "state/shell_world.h"

namespace velmar::ui {
namespace {

using test::ShellWorld;

TEST(PrinterCode, FirstNumberOfTheFileWhenItIsAStatusByte) {
  // Leading blanks and a plus sign are accepted, and reading stops at the first character that is
  // not a digit, so "+5,7" gives 5. A negative number or one above 255 gives 0 and is not wrapped
  // into a byte.
  const std::pair<const char*, int> cases[] = {
      {" 223 \r\n", 223}, {"210", 210},  {"  210\r\n999", 210},
      {"+5,7", 5},        {"\t17x", 17}, {"", 0},
      {"abc", 0},         {"-5", 0},     {"256", 0},
      {"99999999999", 0},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(parse_printer_code(text), code) << text;
}

TEST(StartSettings, LoadsThePrinterCodeOnceAndRecordsDriveAndDirectory) {
  ShellWorld world;
  auto& s = world.program.shell;
  world.write("PRINTER.DAT", "  210 \r\n");
  read_start_settings(world.program, s.data_drive, s.data_dir);
  EXPECT_EQ(s.printer_ready_code, 210);
  EXPECT_EQ(s.data_drive, "C:");
  EXPECT_EQ(s.data_dir, "\\");
  EXPECT_EQ(world.program.errors.installed, Handler::none);

  world.write("PRINTER.DAT", "100");
  world.make_dirs("TESTER/BIO");
  ASSERT_TRUE(world.files.change_directory("C:\\TESTER\\BIO").ok());
  read_start_settings(world.program, s.data_drive, s.data_dir);
  EXPECT_EQ(s.printer_ready_code, 210);  // not read again while set
  EXPECT_EQ(s.data_dir, "\\TESTER\\BIO");
}

TEST(StartSettings, MissingOrBadPrinterFileLeavesTheCodeUnset) {
  // The cast gives the list one element type, which could not be deduced from a bare nullptr
  // beside string literals.
  for (const char* contents : {static_cast<const char*>(nullptr), "", "garbage", "300"}) {
    ShellWorld world;
    if (contents) world.write("PRINTER.DAT", contents);
    auto& s = world.program.shell;
    read_start_settings(world.program, s.data_drive, s.data_dir);
    EXPECT_EQ(s.printer_ready_code, 0) << (contents ? contents : "(missing)");
    // The drive is recorded even when no code could be read.
    EXPECT_EQ(s.data_drive, "C:");
    EXPECT_EQ(world.program.errors.installed, Handler::none);
  }
}

}  // namespace
}  // namespace velmar::ui
