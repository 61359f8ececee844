// The files the tool replaces (a quiz file by build -o, the settings file by
// master-password): a run killed after naming its new copy leaves it under
// the fixed name .NAME.new (replace_file.h, which tests a kill at every
// step), and the next run removes it. A rebuilt quiz file replaces the old
// one under the old one's lock, never inheriting its journal.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/file.h"
#include "platform/files/replace_file.h"
#include "platform/temp_folder.h"
#include "quiz_files/edit_journal.h"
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

// A change of the old file cut short leaves its journal; were it left for
// the new file, the next opener would roll the old bytes into it.
TEST(ReplacedFiles, ARebuiltQuizNeverTakesTheOldOnesJournal) {
  TempFolder dir;
  const std::string source = testing::write_full_source(dir).string();
  const auto quiz = dir / "GEO.QIZ";
  run({"build", source, "-o", quiz.string()});
  {
    platform::File old(::open(quiz.c_str(), O_RDWR | O_CLOEXEC), quiz.string());
    ASSERT_TRUE(old.lock_exclusive().ok());
    auto edit = quiz::JournaledEdit::begin(old, quiz::journal_path(quiz.string()), {{0, 16}});
    ASSERT_TRUE(edit.ok()) << edit.error().message;
    ASSERT_TRUE(edit->write_at(0, std::string(16, 'X')).ok());
  }  // killed before the commit: the journal stays
  run({"build", source, "-o", quiz.string()});
  EXPECT_FALSE(std::filesystem::exists(quiz::journal_path(quiz.string())));
  const std::string built = TempFolder::read(quiz);
  EXPECT_NE(built.substr(0, 16), std::string(16, 'X'));
  run({"check", quiz.string()});
}

// A quiz program holding the lock (locking out an access number) keeps the
// old file under its name until it lets go.
TEST(ReplacedFiles, ARebuildWaitsForTheOldQuizFilesLock) {
  TempFolder dir;
  const std::string source = testing::write_full_source(dir).string();
  const auto quiz = dir / "GEO.QIZ";
  run({"build", source, "-o", quiz.string()});
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    platform::File held(::open(quiz.c_str(), O_RDWR | O_CLOEXEC), quiz.string());
    if (!held.lock_exclusive().ok()) ::_exit(2);
    if (::write(ready[1], "y", 1) != 1) ::_exit(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    struct stat named {
    }, locked{};
    if (::stat(quiz.c_str(), &named) != 0 || ::fstat(held.fd(), &locked) != 0) ::_exit(2);
    ::_exit(named.st_ino == locked.st_ino ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  run({"build", source, "-o", quiz.string()});
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "replaced while its lock was held";
}

}  // namespace
}  // namespace velmar::tools
