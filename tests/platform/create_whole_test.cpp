// A new file appears with all its bytes or not at all.
#include "platform/create_whole.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace velmar::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The names in the folder, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order; without the sort, comparing with a literal list could
  // fail by chance.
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

  // An existing file is not an error: the call succeeds with the value false. Callers have to
  // check ok() for failures first and then the value to learn whether the file is new.
  auto again = create_file_whole(files, "C:\\NEW.SCR", "OTHER");
  ASSERT_TRUE(again.ok()) << again.error().message;
  EXPECT_FALSE(*again);
  EXPECT_EQ(TempFolder::read(dir / "NEW.SCR"), "HEADER");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"NEW.SCR"});
}

// A failure at any point leaves neither the file nor the temporary copy.
TEST(CreateWhole, AFailureBetweenTheStepsLeavesNothingBehind) {
  for (WholeFileStep failing : {WholeFileStep::created, WholeFileStep::written, WholeFileStep::synced}) {
    // Each step gets a fresh folder, so something left by one step cannot be blamed on the next.
    TempFolder dir;
    FileSystem files({{'C', dir.path()}}, 'C');
    // The hook is called with each step as it is reached, and an error it returns stands for a
    // failure at that point.
    auto made = create_file_whole(files, "C:\\NEW.SCR", "HEADER", [&](WholeFileStep at) -> Status {
      if (at == failing) return Error{ErrorCode::disk_full, "C:\\NEW.SCR: disk full"};
      return ok_status();
    });
    ASSERT_FALSE(made.ok()) << static_cast<int>(failing);
    // The code must be the hook's own, which shows that the call stopped where intended and not
    // for some other reason.
    EXPECT_EQ(made.error().code, ErrorCode::disk_full);
    EXPECT_TRUE(names_in(dir.path()).empty()) << static_cast<int>(failing);
  }
}

TEST(CreateWhole, AMissingFolderIsAnError) {
  TempFolder dir;
  FileSystem files({{'C', dir.path()}}, 'C');
  // The missing parent is not made on the way: the folder has to stay empty.
  auto made = create_file_whole(files, "C:\\NONE\\NEW.SCR", "HEADER");
  ASSERT_FALSE(made.ok());
  EXPECT_TRUE(names_in(dir.path()).empty());
}

}  // namespace
}  // namespace velmar::platform
