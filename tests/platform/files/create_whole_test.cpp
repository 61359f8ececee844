// A new file appears with all its bytes or not at all.
#include "platform/files/create_whole.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/temp_folder.h"

namespace velmar::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The names in the folder, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CreateWhole, MakesANewFileOrLeavesTheOneThereAlone) {
  TempFolder dir;
  FileSystem files({{'C', dir.path()}}, 'C');
  auto made = create_file_whole(files, "C:\\new.scr", "HEADER");
  ASSERT_TRUE(made.ok()) << made.error().message;
  EXPECT_TRUE(*made);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"NEW.SCR"});  // new names in capitals
  EXPECT_EQ(TempFolder::read(dir / "NEW.SCR"), "HEADER");

  auto again = create_file_whole(files, "C:\\NEW.SCR", "OTHER");
  ASSERT_TRUE(again.ok()) << again.error().message;
  EXPECT_FALSE(*again);
  EXPECT_EQ(TempFolder::read(dir / "NEW.SCR"), "HEADER");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"NEW.SCR"});
}

// A fault hook that fails the step `failing` and, with `named`, refuses the
// unnamed file, as a file system without them does.
WholeFileFault failing_at(WholeFileStep failing, bool named) {
  return [=](WholeFileStep at) -> Status {
    if (named && at == WholeFileStep::opening_unnamed)
      return Error{ErrorCode::io_error, "no unnamed files here"};
    if (at == failing) return Error{ErrorCode::disk_full, "C:\\NEW.SCR: disk full"};
    return ok_status();
  };
}

// A failure at any point leaves neither the file nor a temporary copy, with
// the unnamed file and with the named temporary that stands in for it.
TEST(CreateWhole, AFailureBetweenTheStepsLeavesNothingBehind) {
  for (bool named : {false, true}) {
    for (WholeFileStep failing : {WholeFileStep::created, WholeFileStep::written, WholeFileStep::synced}) {
      const std::string where =
          std::string(named ? "named" : "unnamed") + ", step " + std::to_string(static_cast<int>(failing));
      TempFolder dir;
      FileSystem files({{'C', dir.path()}}, 'C');
      auto made = create_file_whole(files, "C:\\NEW.SCR", "HEADER", failing_at(failing, named));
      ASSERT_FALSE(made.ok()) << where;
      EXPECT_EQ(made.error().code, ErrorCode::disk_full) << where;
      EXPECT_TRUE(names_in(dir.path()).empty()) << where;
    }
  }
}

// The named temporary still makes the file whole, never over one that is
// there, and goes again after.
TEST(CreateWhole, WithoutUnnamedFilesANamedTemporaryMakesTheFile) {
  TempFolder dir;
  FileSystem files({{'C', dir.path()}}, 'C');
  const WholeFileFault named = failing_at(WholeFileStep::opening_unnamed, true);
  auto made = create_file_whole(files, "C:\\NEW.SCR", "HEADER", named);
  ASSERT_TRUE(made.ok()) << made.error().message;
  EXPECT_TRUE(*made);
  auto again = create_file_whole(files, "C:\\NEW.SCR", "OTHER", named);
  ASSERT_TRUE(again.ok()) << again.error().message;
  EXPECT_FALSE(*again);
  EXPECT_EQ(TempFolder::read(dir / "NEW.SCR"), "HEADER");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"NEW.SCR"});
}

// Killed at any point before its name is given, the file leaves nothing in
// the folder: it has no name until it is whole.
TEST(CreateWhole, AKillBeforeTheFileIsNamedLeavesNothing) {
  constexpr int kKilled = 77;
  for (WholeFileStep killed_at : {WholeFileStep::created, WholeFileStep::written, WholeFileStep::synced}) {
    TempFolder dir;
    if (!dir.takes_unnamed_files()) GTEST_SKIP() << dir.path() << " has no unnamed files";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FileSystem files({{'C', dir.path()}}, 'C');
      static_cast<void>(create_file_whole(files, "C:\\NEW.SCR", "HEADER", [&](WholeFileStep at) -> Status {
        if (at == killed_at) ::_exit(kKilled);
        return ok_status();
      }));
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kKilled) << static_cast<int>(killed_at);
    EXPECT_TRUE(names_in(dir.path()).empty()) << static_cast<int>(killed_at);
  }
}

TEST(CreateWhole, AMissingFolderIsAnError) {
  TempFolder dir;
  FileSystem files({{'C', dir.path()}}, 'C');
  auto made = create_file_whole(files, "C:\\NONE\\NEW.SCR", "HEADER");
  ASSERT_FALSE(made.ok());
  EXPECT_TRUE(names_in(dir.path()).empty());
}

}  // namespace
}  // namespace velmar::platform
