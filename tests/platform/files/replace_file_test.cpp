#include "platform/files/replace_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/temp_folder.h"

namespace velmar::platform {
namespace {

using testing::TempFolder;

std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  return names;
}

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

mode_t mode_of(const std::filesystem::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(ReplaceFile, ReplacesKeepingTheModeAndLeavesNothingBeside) {
  TempFolder folder;
  const auto old_file = folder.write("GEO.QIZ", "old");
  ::chmod(old_file.c_str(), 0640);
  ASSERT_TRUE(replace_file_atomically(old_file, "new bytes").ok());
  EXPECT_EQ(contents(old_file), "new bytes");
  EXPECT_EQ(mode_of(old_file), 0640u);

  // A new file gets the mode asked for, in folders made on the way.
  const auto fresh = folder / "etc" / "settings.toml";
  ASSERT_TRUE(replace_file_atomically(fresh, "x = 1\n", 0600, true).ok());
  EXPECT_EQ(contents(fresh), "x = 1\n");
  EXPECT_EQ(mode_of(fresh), 0600u);
  EXPECT_EQ(names_in(folder.path()).size(), 2u);
  EXPECT_EQ(names_in(folder / "etc"), std::vector<std::string>{"settings.toml"});
}

// A writer that fails on the way, and one killed on the way (the size
// limit's signal ends it in the middle of the write), both leave the old
// file as it was and no temporary file beside it.
TEST(ReplaceFile, AWriterThatFailsOrIsKilledLeavesTheOldFileAlone) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "failed");
    TempFolder folder;
    const auto old_file = folder.write("GEO.QIZ", "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit limit{16, 16};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
      const bool ok = replace_file_atomically(old_file, std::string(4096, 'n')).ok();
      ::_exit(ok ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (killed) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 3);
    }
    EXPECT_EQ(contents(old_file), "old");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"GEO.QIZ"});
  }
}

// A writer killed at each step leaves the old file or the new one, never a
// part of either, and at most its copy under the fixed temporary name (only
// once that is named, before the rename): the next replacement of the file
// removes it, so nothing stays for good.
TEST(ReplaceFile, AWriterKilledAtEveryStepLeavesNothingTheNextOneKeeps) {
  const std::vector<ReplaceStep> steps{ReplaceStep::locked, ReplaceStep::written, ReplaceStep::named,
                                       ReplaceStep::renamed};
  for (const ReplaceStep at : steps) {
    SCOPED_TRACE(static_cast<int>(at));
    TempFolder folder;
    const auto old_file = folder.write("GEO.QIZ", "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      replace_file_atomically(old_file, "new bytes", 0644, false, [at](ReplaceStep s) {
        if (s == at) ::_exit(77);
      });
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 77);
    EXPECT_EQ(contents(old_file), at == ReplaceStep::renamed ? "new bytes" : "old");
    std::vector<std::string> left{"GEO.QIZ"};
    if (at == ReplaceStep::named) left.push_back(replacement_name(old_file));
    auto names = names_in(folder.path());
    std::sort(names.begin(), names.end());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(names, left);
    if (at == ReplaceStep::named) {
      EXPECT_EQ(contents(folder / replacement_name(old_file)), "new bytes");
    }

    ASSERT_TRUE(replace_file_atomically(old_file, "third").ok());
    EXPECT_EQ(contents(old_file), "third");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"GEO.QIZ"});
  }
}

// Two writers of one file at once take turns on the folder's lock: each
// ends with its own bytes whole in place and no copy beside.
TEST(ReplaceFile, ConcurrentWritersOfOneFileTakeTurns) {
  TempFolder folder;
  const auto file = folder.write("GEO.QIZ", "old");
  std::vector<pid_t> children;
  for (const char c : {'a', 'b', 'c', 'd'}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      bool ok = true;
      for (int k = 0; k < 50 && ok; ++k) ok = replace_file_atomically(file, std::string(5000, c)).ok();
      ::_exit(ok ? 0 : 3);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string now = contents(file);
  ASSERT_EQ(now.size(), 5000u);
  EXPECT_EQ(now, std::string(5000, now[0]));
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"GEO.QIZ"});
}

}  // namespace
}  // namespace velmar::platform
