/*
 * Checks how file names are listed for a pick list and how a pick is turned back into a full name.
 * list_file_names fills two lists in step, one with the names to show and one with the full names,
 * and resolve_listed_name uses the position in the first to find the name in the second.
 */
#include "text/file_names.h"

#include <gtest/gtest.h>

#include "../shell/shell_world.h"
#include "state/error_recovery.h"

namespace velmar::text {
namespace {

using test::ShellWorld;

TEST(ListedName, FullNameOfThePickOrThePickTrimmed) {
  // Shown names are cut to 8 characters; the full names behind them differ.
  const std::vector<std::string> shown = {"chemistr", "bio", "    "};
  const std::vector<std::string> full = {"chemistry2", "Bio", "blank"};
  const std::pair<const char*, const char*> cases[] = {
      {"chemistr", "CHEMISTRY2"}, {"bio     ", "BIO"}, {"  zoo   ", "zoo"}, {"        ", ""}, {"", ""},
  };
  // A match comes back in capitals, an unlisted pick keeps its case, and a blank pick gives
  // nothing even though a blank entry is listed.
  for (const auto& [chosen, name] : cases)
    EXPECT_EQ(resolve_listed_name(shown, full, chosen), name) << chosen;
}

TEST(FileNames, ListsTheNamesWithOneExtension) {
  ShellWorld world;
  world.write("BIOLOGY.QIZ", "x");
  world.write("BIOLOGY.SCR", "x");
  world.write("PRINTER.DAT", "x");
  // A folder with the right extension must not be counted.
  world.make_dirs("FOLDER.QIZ");
  std::vector<std::string> names(131);
  std::vector<std::string> full;
  int count = -1;
  list_file_names(world.program, names, "QIZ", "C:", count, &full);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(names[0], "BIOLOGY");
  EXPECT_EQ(full[0], "BIOLOGY");
  EXPECT_EQ(names[1], "");

  world.write("chem.unit1.qiz", "x");
  list_file_names(world.program, names, "QIZ", "C:", count, &full);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(names[1], "CHEM");       // up to the first "."
  EXPECT_EQ(full[1], "chem.unit1");  // up to the last

  // With no match the caller's entries are not cleared, so only count tells how many are valid.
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

  install_handler(world.program, Handler::flag_list_error);
  // The world has only drive C:, so listing X: fails and resets the count from 3 to 0.
  list_file_names(world.program, names, "QIZ", "X:", count);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(world.program.errors.list_error_flag);
}

}  // namespace
}  // namespace velmar::text
