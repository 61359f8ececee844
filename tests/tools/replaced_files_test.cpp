// The files the tool replaces (a quiz file by build -o, the settings file by
// master-password): a run killed after naming its new copy leaves it under
// the fixed name .NAME.new (replace_file.h, which tests a kill at every
// step), and the next run removes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/replace_file.h"
#include "platform/temp_folder.h"
#include "quizfile/commands.h"
#include "settings/master_password.h"
#include "tools/source_fixture.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;

int run(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  CommandIo io{in, out, err, false, {}};
  const int code = run_quizfile(args, io);
  EXPECT_EQ(code, kExitOk) << ::testing::PrintToString(args) << ": " << err.str();
  return code;
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplacedFiles, TheNextRunRemovesTheCopyAKilledOneLeft) {
  TempFolder dir;
  const std::string source = testing::write_full_source(dir).string();
  const auto quiz = dir / "GEO.QIZ";
  run({"build", source, "-o", quiz.string()});
  const auto settings = dir.write("settings.toml", "# Lab 4\n\nprinter = \"lp\"\n");
  const std::vector<std::string> before = names_in(dir.path());

  for (const auto& file : {quiz, settings}) {
    dir.write(platform::replacement_name(file), "a whole copy a killed run left");
  }
  run({"build", source, "-o", quiz.string()});
  run({"master-password", "--config", settings.string()}, "falcon\n");
  EXPECT_EQ(names_in(dir.path()), before);
  EXPECT_TRUE(quiz::master_password_matches(settings, "FALCON"));
}

}  // namespace
}  // namespace velmar::tools
