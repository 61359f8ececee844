// access --list: who used each access number and when, from the score file.
#include <gtest/gtest.h>

#include "platform/temp_folder.h"
#include "quiz_files/record_source.h"
#include "quiz_files/score_file.h"
#include "tools/command_runner.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;

// Builds a quiz from this source and checks how the score file beside it changes what access
// --list prints. Two of the four numbers are negative, which marks them used; the listing shows
// them without the sign. GEO.QIZ is built once, then GEO.SCR in the same folder is replaced
// between runs, so the order of the steps decides which scores each listing reads.
const char* const kSource = R"(title = 'Geo'
course = 'C'
access_numbers = [1001, -1002, -1003, 1004]
[[question]]
key = 'A'
text = 'Q? A) a B) b'
)";

// The first pair is dated 09:10 and each later one a minute more, with or without an access
// number, so the times expected in the listing follow from a pair's place in the list.
std::string scores(const std::vector<std::pair<std::string, std::string>>& name_and_access) {
  quiz::MemoryRecordSource file("");
  auto header = []() -> platform::Result<quiz::ScoreFileHeader> { return quiz::make_score_header({false}); };
  int minute = 0;
  for (const auto& [name, access] : name_and_access) {
    quiz::ScoreRecord r{
        name, 100, 1, 1, "03-14", "09:" + std::to_string(10 + minute++), access, {{true, '+', "A"}}};
    EXPECT_TRUE(quiz::append_score_record(file, header, r).ok());
  }
  return file.bytes();
}

TEST(AccessUsage, ListShowsWhoUsedEachNumberAndWhen) {
  TempFolder dir;
  const std::string qiz = (dir / "GEO.QIZ").string();
  ASSERT_EQ(testing::run_command({"build", dir.write("geo.toml", kSource).string(), "-o", qiz}).code,
            kExitOk);
  const std::string plain =
      "1001  unused\n1002  used\n1003  used\n1004  unused\n4 access numbers: 2 unused, 2 used\n";
  EXPECT_EQ(testing::run_command({"access", qiz, "--list"}).out, plain);  // no score file yet

  // Records without an access number, or with one the quiz lacks, add nothing.
  dir.write("GEO.SCR", scores({{"Bob", ""}, {"Eve", "77"}}));
  EXPECT_EQ(testing::run_command({"access", qiz, "--list"}).out,
            "1001  unused\n1002  used (no attempt with it in the score file)\n"
            "1003  used (no attempt with it in the score file)\n1004  unused\n4 access numbers: 2 unused, 2 "
            "used\n");

  // Di's 01002 counts as 1002, so the two attempts share one line. Bob takes 09:11 without being
  // listed, which puts Cy at 09:12. 1004 is unused in the quiz yet has an attempt, hence "given
  // back".
  dir.write("GEO.SCR", scores({{"Ann", "1002"}, {"Bob", ""}, {"Cy", "1004"}, {"Di", "01002"}}));
  EXPECT_EQ(testing::run_command({"access", qiz, "--list"}).out,
            "1001  unused\n"
            "1002  used by ANN on 03-14 at 09:10, DI on 03-14 at 09:13\n"
            "1003  used (no attempt with it in the score file)\n"
            "1004  unused (given back; used before by CY on 03-14 at 09:12)\n"
            "4 access numbers: 2 unused, 2 used\n");

  dir.write("GEO.SCR", "not a score file");  // unreadable: listed as without one
  EXPECT_EQ(testing::run_command({"access", qiz, "--list"}).out, plain);
}

}  // namespace
}  // namespace velmar::tools
