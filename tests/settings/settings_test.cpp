/*
 * Checks how a printer name is settled from the option text and a settings file. Each test writes
 * small files into its own temporary folder and passes their paths to chosen_printer, with empty
 * text standing for no option.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include "platform/temp_folder.h"

namespace velmar::quiz {
namespace {

using platform::testing::TempFolder;

TEST(ChosenPrinter, OptionThenSettingsKeyThenLp) {
  TempFolder tmp;
  const auto with_key = tmp.write("with.toml", "master_password_hash = \"x\"\nprinter = \"lp:office\"\n");
  const auto without_key = tmp.write("without.toml", "master_password_hash = \"x\"\n");
  const auto missing = tmp.path() / "missing.toml";
  EXPECT_EQ(*chosen_printer("file:/tmp/out", with_key), "file:/tmp/out");
  EXPECT_EQ(*chosen_printer("", with_key), "lp:office");
  EXPECT_EQ(*chosen_printer("", without_key), "lp");
  // A path with no file gives the default, while the folder passed in the next test is an error.
  EXPECT_EQ(*chosen_printer("", missing), "lp");
}

TEST(ChosenPrinter, BrokenSettingsFileCountsOnlyWithoutTheOption) {
  TempFolder tmp;
  const auto broken = tmp.write("broken.toml", "printer = \n");
  const auto not_text = tmp.write("number.toml", "printer = 3\n");
  for (const auto& file : {broken, not_text}) {
    auto chosen = chosen_printer("", file);
    ASSERT_FALSE(chosen.ok()) << file;
    EXPECT_NE(chosen.error().message.find(file.string()), std::string::npos);
    // The parser's complaint has to fit on one line.
    EXPECT_EQ(chosen.error().message.find('\n'), std::string::npos);
    EXPECT_EQ(*chosen_printer("lp", file), "lp");
  }
  EXPECT_FALSE(chosen_printer("", tmp.path()).ok());  // a folder, not a file
}

}  // namespace
}  // namespace velmar::quiz
