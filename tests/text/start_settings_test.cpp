/*
 * Checks what the program reads at its start, the printer code and the current drive and
 * directory, along with the listing of files and the lookup of picked names. read_start_settings
 * keeps the code in program.shell and writes the drive and directory through its arguments. The
 * tests use a temporary folder as drive C:, so files have to be written there before the call that
 * reads them.
 */
#include "text/start_settings.h"

#include <gtest/gtest.h>

#include "../shell/shell_world.h"
#include "state/error_recovery.h"

namespace velmar::text {
namespace {

using test::ShellWorld;

// Leading blanks and tabs are skipped and reading stops at the first character after the digits,
// so "+5,7" gives 5. A negative number, one above 255 or one too long to hold gives 0, the same as
// no number at all.
TEST(PrinterCode, FirstNumberOfTheFileWhenItIsAStatusByte) {
  const std::pair<const char*, int> cases[] = {
      {" 223 \r\n", 223}, {"210", 210}, {"  210\r\n999", 210}, {"+5,7", 5}, {"\t17x", 17},
      {"", 0},           {"abc", 0},   {"-5", 0},           {"256", 0},  {"99999999999", 0},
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
  // The call must not leave a handler of its own installed, or later failures would be handled by
  // it.
  EXPECT_EQ(world.program.errors.installed, Handler::none);

  // A different value in the file shows whether it is read again: the code stays 210, while the
  // directory is taken afresh on each call.
  world.write("PRINTER.DAT", "100");
  world.make_dirs("TESTER/BIO");
  ASSERT_TRUE(world.files.change_directory("C:\\TESTER\\BIO").ok());
  read_start_settings(world.program, s.data_drive, s.data_dir);
  EXPECT_EQ(s.printer_ready_code, 210);  // not read again while set
  EXPECT_EQ(s.data_dir, "\\TESTER\\BIO");
}

TEST(StartSettings, MissingOrBadPrinterFileLeavesTheCodeUnset) {
  // The null entry stands for no file at all. The cast is needed because a bare nullptr has a type
  // of its own, and the list's element type could not be deduced.
  for (const char* contents : {static_cast<const char*>(nullptr), "", "garbage", "300"}) {
    ShellWorld world;
    if (contents) world.write("PRINTER.DAT", contents);
    auto& s = world.program.shell;
    read_start_settings(world.program, s.data_drive, s.data_dir);
    EXPECT_EQ(s.printer_ready_code, 0) << (contents ? contents : "(missing)");
    EXPECT_EQ(s.data_drive, "C:");
    EXPECT_EQ(world.program.errors.installed, Handler::none);
  }
}

TEST(ListedName, FullNameOfThePickOrThePickTrimmed) {
  // Shown names are cut to 8 characters; the full names behind them differ.
  const std::vector<std::string> shown = {"chemistr", "bio", "    "};
  const std::vector<std::string> full = {"chemistry2", "Bio", "blank"};
  const std::pair<const char*, const char*> cases[] = {
      {"chemistr", "CHEMISTRY2"}, {"bio     ", "BIO"}, {"  zoo   ", "zoo"}, {"        ", ""}, {"", ""},
  };
  // Blanks around the pick are ignored when it is looked up, so "bio     " finds "bio" and returns
  // the full name in capitals.
  for (const auto& [chosen, name] : cases) EXPECT_EQ(resolve_listed_name(shown, full, chosen), name) << chosen;
}

TEST(FileNames, ListsTheNamesWithOneExtension) {
  ShellWorld world;
  world.write("BIOLOGY.QIZ", "x");
  world.write("BIOLOGY.SCR", "x");
  world.write("PRINTER.DAT", "x");
  world.make_dirs("FOLDER.QIZ");
  // The size of the list is the most names it can take; entries after the last name found stay
  // empty.
  std::vector<std::string> names(131);
  std::vector<std::string> full;
  int count = -1;
  list_file_names(world.program, names, "QIZ", "C:", count, &full);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(names[0], "BIOLOGY");
  EXPECT_EQ(full[0], "BIOLOGY");
  EXPECT_EQ(names[1], "");

  world.write("chem.unit1.qiz", "x");
  // The search ignores the case of the extension, so the small-letter file is found as well.
  list_file_names(world.program, names, "QIZ", "C:", count, &full);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(names[1], "CHEM");        // up to the first "."
  EXPECT_EQ(full[1], "chem.unit1");  // up to the last

  std::vector<std::string> untouched = {"KEEP"};
  list_file_names(world.program, untouched, "DOC", "C:", count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(untouched[0], "KEEP");
}

TEST(FileNames, StopsWhenTheListIsFullAndReportsFailures) {
  ShellWorld world;
  for (int i = 0; i < 5; ++i) world.write("Q" + std::to_string(i) + ".QIZ", "x");
  std::vector<std::string> names(3);
  int count = 0;
  list_file_names(world.program, names, "QIZ", "C:", count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(names[2], "Q2");

  install_handler(world.program, Handler::soft_mark_dialogs);
  list_file_names(world.program, names, "QIZ", "X:", count);
  // An empty result also gives 0, so the mark is what tells a failure from a drive without such
  // files.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(world.program.errors.error_mark, "KILL");
}

}  // namespace
}  // namespace velmar::text
