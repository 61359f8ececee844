/*
 * Checks how the files with one extension become a list of names, and how a pick from such a list
 * is turned back into a name. A listing keeps a short shown name and a full one at the same index,
 * and resolving a pick relies on that pairing. The listing tests first write the files they expect
 * to find.
 */
#include "ui/file_names.h"

#include <gtest/gtest.h>

#include "state/error_recovery.h"
#include "state/shell_world.h"

namespace velmar::ui {
namespace {

using test::ShellWorld;

TEST(ListedName, FullNameOfThePickOrThePickTrimmed) {
  // Shown names are cut to 8 characters; the full names behind them differ.
  const std::vector<std::string> shown = {"chemistr", "bio", "    "};
  const std::vector<std::string> full = {"chemistry2", "Bio", "blank"};
  // A match ignores trailing padding and yields the full name in capitals, so "bio     " gives
  // "BIO" from "Bio". Without a match the pick is only trimmed and "zoo" keeps its case. A blank
  // pick gives an empty name although a blank entry is listed.
  const std::pair<const char*, const char*> cases[] = {
      {"chemistr", "CHEMISTRY2"}, {"bio     ", "BIO"}, {"  zoo   ", "zoo"}, {"        ", ""}, {"", ""},
  };
  for (const auto& [chosen, name] : cases)
    EXPECT_EQ(resolve_listed_name(shown, full, chosen), name) << chosen;
}

TEST(FileNames, ListsTheNamesWithOneExtension) {
  ShellWorld world;
  world.write("BIOLOGY.QIZ", "x");
  world.write("BIOLOGY.SCR", "x");
  world.write("PRINTER.DAT", "x");
  // A folder with the right extension must be neither listed nor counted.
  world.make_dirs("FOLDER.QIZ");
  ListedFiles listed = list_file_names(world.program, "QIZ", "C:", 131);
  EXPECT_EQ(listed.shown, std::vector<std::string>{"BIOLOGY"});
  EXPECT_EQ(listed.full, std::vector<std::string>{"BIOLOGY"});
  EXPECT_EQ(listed.total, 1);

  // The extension has to match whatever its case.
  world.write("chem.unit1.qiz", "x");
  listed = list_file_names(world.program, "QIZ", "C:", 131);
  ASSERT_EQ(listed.shown.size(), 2U);
  ASSERT_EQ(listed.full.size(), 2U);
  EXPECT_EQ(listed.shown[1], "CHEM");       // up to the first "."
  EXPECT_EQ(listed.full[1], "chem.unit1");  // up to the last

  listed = list_file_names(world.program, "DOC", "C:", 131);
  EXPECT_TRUE(listed.shown.empty());
  EXPECT_TRUE(listed.full.empty());
  EXPECT_EQ(listed.total, 0);
}

TEST(FileNames, StopsWhenTheListIsFullAndReportsFailures) {
  ShellWorld world;
  for (int i = 0; i < 5; ++i) world.write("Q" + std::to_string(i) + ".QIZ", "x");
  ListedFiles listed = list_file_names(world.program, "QIZ", "C:", 3);
  ASSERT_EQ(listed.shown.size(), 3U);
  EXPECT_EQ(listed.full.size(), 3U);
  EXPECT_EQ(listed.shown[2], "Q2");
  EXPECT_EQ(listed.total, 5);  // also the files past the list's places

  install_handler(world.program, Handler::flag_list_error);
  // With this handler installed, the failure ends up in the flag and the caller gets an empty
  // list.
  listed = list_file_names(world.program, "QIZ", "X:", 3);
  EXPECT_TRUE(listed.shown.empty());
  EXPECT_EQ(listed.total, 0);
  EXPECT_TRUE(world.program.errors.list_error_flag);
}

}  // namespace
}  // namespace velmar::ui
