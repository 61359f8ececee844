// The score file: header, record layout, appending and reading back.
#include <gtest/gtest.h>

#include "platform/temp_folder.h"
#include "quiz_file_fixture.h"
#include "quiz_files/record_source.h"
#include "quiz_files/score_file.h"

namespace velmar::quiz {
namespace {

using fixture::le16;
using platform::testing::TempFolder;

// Questions: 1 choice, 2 typed, 3 choice.
ScoreFileHeader three_questions() { return make_score_header({false, true, false}); }

// Three answers cover the three cases the packing tells apart: a right choice, a wrong typed word,
// and a question not presented, which still takes up its field as blanks. The mixed-case name, the
// year in the date and the seconds in the time are there to be changed or dropped by the
// formatter.
ScoreRecord sample() {
  ScoreRecord r;
  r.student_name = "Smith, Ann";
  r.percent = 67;
  r.points = 3;
  r.score = 2;
  r.date_text = "12-22-2026";
  r.time_text = "09:05:33";
  r.access_number = "4711";
  r.answers = {{true, '+', "B"}, {true, '-', "colour"}, {false, ' ', ""}};
  return r;
}

// What sample() must pack to, written by hand so that the formatter is not checked against itself.
// The name is put in capitals and padded to 20, numbers are right-aligned, the date and time keep
// their first 5 characters, and the typed answer fills 21 places counting its mark. The parts add
// up to 73 bytes, so a change to sample() needs the same change here.
const std::string kSampleRecord = std::string("SMITH, ANN") + std::string(10, ' ') + " 67" + "  3" + "  2" +
                                  "12-22" + "09:05" + "     4711" + "+B" + "-COLOUR" + std::string(14, ' ') +
                                  "  ";

// The seven fixed fields take 20+3+3+3+5+5+9 = 48 bytes. A choice question adds 2 (mark and
// letter) and a typed one 21 (mark and 20 characters), so 48 + 2 + 21 + 2 = 73.
TEST(ScoreFile, HeaderHoldsLengthFieldCountLastAndWidths) {
  ScoreFileHeader h = three_questions();
  EXPECT_EQ(h.record_length, 2 * 3 + 19 * 1 + 48);
  EXPECT_EQ(h.field_count, 10);
  EXPECT_EQ(h.widths, (std::vector<std::uint8_t>{20, 3, 3, 3, 5, 5, 9, 2, 21, 2}));
  std::string b = encode_score_header(h);
  // The encoded header fills exactly one record length, so it counts as record 1 and the first
  // student's record starts at byte 73.
  ASSERT_EQ(b.size(), 73u);
  EXPECT_EQ(le16(b, 0), 73);
  EXPECT_EQ(le16(b, 2), 10);
  EXPECT_EQ(le16(b, 4), 1);
  EXPECT_EQ(b.substr(6, 10), std::string("\x14\x03\x03\x03\x05\x05\x09\x02\x15\x02", 10));
  auto back = decode_score_header(b);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->widths, h.widths);
}

TEST(ScoreFile, RecordIsPackedInTableOrder) {
  std::string r = format_score_record(three_questions(), sample());
  ASSERT_EQ(r.size(), 73u);
  EXPECT_EQ(r, kSampleRecord);
}

// Text that is too long loses its end, while a number that is too long becomes stars across its
// whole field. Offsets follow from the widths: points at 23, access number at 39, answers from 48.
TEST(ScoreFile, FieldsThatDoNotFitAreCutOrStarred) {
  ScoreRecord r = sample();
  r.student_name = "Abcdefghijklmnopqrstuvwxyz";
  r.points = 1234;  // a number is never cut into another number
  r.access_number = "1234567890";
  r.answers = {{true, ' ', "C"}, {true, '-', std::string(30, 'x')}, {true, '-', ""}};
  std::string f = format_score_record(three_questions(), r);
  EXPECT_EQ(f.substr(0, 20), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(f.substr(23, 3), "***");
  EXPECT_EQ(f.substr(39, 9), "*********");
  EXPECT_EQ(f.substr(48, 2), " C");  // survey mark
  EXPECT_EQ(f.substr(50, 21), "-" + std::string(20, 'X'));
  EXPECT_EQ(f.substr(71, 2), "- ");  // presented, unanswered
}

// The result is the whole part of 100 * score / points + 0.4. So 2/3 gives 66.67 + 0.4 = 67.07,
// shown as 67, but 5/9 gives 55.56 + 0.4 = 55.96, shown as 55. With 0 points the answer is 0
// whatever the score, which avoids a division by zero.
TEST(ScoreFile, PercentRoundsDownAfterAddingFourTenths) {
  struct Case {
    int score, points, percent;
  } cases[] = {{2, 3, 67},  {5, 9, 55}, {1, 8, 12},    {0, 0, 0}, {3, 0, 0},
               {3, 3, 100}, {0, 5, 0},  {59, 100, 59}, {1, 6, 17}};
  for (const Case& c : cases)
    EXPECT_EQ(score_percent(c.score, c.points), c.percent) << c.score << "/" << c.points;
}

TEST(ScoreFile, FirstAppendCreatesTheFileAndLaterOnesAddRecords) {
  MemoryRecordSource file("");
  int made = 0;
  // Counts its calls, to show that an append to a file with a header takes the layout from the
  // file.
  auto make = [&]() -> Result<ScoreFileHeader> {
    ++made;
    return three_questions();
  };
  ASSERT_TRUE(append_score_record(file, make, sample()).ok());
  EXPECT_EQ(made, 1);
  ASSERT_EQ(file.bytes().size(), 2u * 73);
  // The word at offset 4 is the number of the last record, header included: 1 in a bare header, 2
  // after one student, 3 after two.
  EXPECT_EQ(le16(file.bytes(), 4), 2);
  EXPECT_EQ(file.bytes().substr(73), kSampleRecord);

  ScoreRecord second = sample();
  second.student_name = "Jones, Bo";
  ASSERT_TRUE(append_score_record(file, make, second).ok());
  EXPECT_EQ(made, 1);  // the header is made only for a new file
  EXPECT_EQ(le16(file.bytes(), 4), 3);

  auto read = read_score_file(file);
  ASSERT_TRUE(read.ok()) << read.error().message;
  EXPECT_EQ(read->header.last_record, 3);
  ASSERT_EQ(read->records.size(), 2u);
  // Fields come back at full width with their padding. Fields 0 to 6 are the fixed ones, so the
  // answer to question n is field 6 + n.
  EXPECT_EQ(read->records[1][0], "JONES, BO           ");
  EXPECT_EQ(read->records[0][8], "-COLOUR              ");
  EXPECT_EQ(read->records[0][9], "  ");

  // Read in place, the fields are the same.
  auto view = view_score_file(file.bytes());
  ASSERT_TRUE(view.ok()) << view.error().message;
  ASSERT_EQ(view->record_count(), 2u);
  ASSERT_EQ(view->field_count(), read->records[0].size());
  for (std::size_t r = 0; r < 2; ++r)
    for (std::size_t f = 0; f < view->field_count(); ++f)
      EXPECT_EQ(view->field(view->record(r), f), read->records[r][f]) << r << " " << f;
}

// The header's count, not the file size, decides where the next record goes. With a count of 2 the
// append writes at byte 146, covering the 30 leftover bytes, and the file ends at 219.
TEST(ScoreFile, AppendAfterACutOffAppendOverwritesTheLeftover) {
  MemoryRecordSource file("");
  auto make = []() -> Result<ScoreFileHeader> { return three_questions(); };
  ASSERT_TRUE(append_score_record(file, make, sample()).ok());
  // A record half written past the last one the header counts.
  ASSERT_TRUE(file.write_at(std::uint64_t{2} * 73, std::string(30, '#')).ok());
  ASSERT_TRUE(read_score_file(file).ok());
  ASSERT_TRUE(append_score_record(file, make, sample()).ok());
  EXPECT_EQ(file.bytes().size(), 3u * 73);
  EXPECT_EQ(file.bytes().substr(std::size_t{2} * 73), kSampleRecord);
}

// A fault at each step of making a new score file: the append fails and
// leaves neither an empty score file nor the temporary copy.
TEST(ScoreFile, AFaultWhileMakingTheFileLeavesNoFileBehind) {
  for (auto failing : {platform::WholeFileStep::created, platform::WholeFileStep::written,
                       platform::WholeFileStep::synced}) {
    // A new folder for each step, so that the emptiness check below sees only what this round
    // left.
    platform::testing::TempFolder dir;
    platform::FileSystem files({{'C', dir.path()}}, 'C');
    auto make = []() -> Result<ScoreFileHeader> { return three_questions(); };
    Status s = append_score_record(files, "C:\\CELLS.SCR", make, sample(), {},
                                   [&](platform::WholeFileStep at) -> Status {
                                     if (at == failing)
                                       return Error{platform::ErrorCode::disk_full, "disk full"};
                                     return platform::ok_status();
                                   });
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << static_cast<int>(failing);
    // The same append without the fault must then succeed, so a failed attempt does not block the
    // next one.
    ASSERT_TRUE(append_score_record(files, "C:\\CELLS.SCR", make, sample()).ok());
    EXPECT_EQ(TempFolder::read(dir / "CELLS.SCR").size(), 2u * 73);
  }
}

// A score file cut off between its creation and its header.
TEST(ScoreFile, AnEmptyFileHasNoRecordsAndTheNextAppendWritesItsHeader) {
  // Zero bytes count as a file not yet begun, unlike 1 to 5 bytes, which are an error in the next
  // test.
  MemoryRecordSource file{std::string()};
  auto read = read_score_file(file);
  ASSERT_TRUE(read.ok()) << read.error().message;
  EXPECT_TRUE(read->records.empty());
  EXPECT_EQ(view_score_file("")->record_count(), 0u);
  auto make = []() -> Result<ScoreFileHeader> { return three_questions(); };
  ASSERT_TRUE(append_score_record(file, make, sample()).ok());
  auto again = read_score_file(file);
  ASSERT_TRUE(again.ok()) << again.error().message;
  EXPECT_EQ(again->records.size(), 1u);
}

TEST(ScoreFile, HeaderDisagreeingWithTheFileIsAnErrorAndNothingIsWritten) {
  std::string good = encode_score_header(three_questions()) + kSampleRecord;
  // A fresh header counts only itself; raise the count to 2 to match the one record that follows.
  fixture::set16(good, 4, 2);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"shorter than 6 bytes", [](std::string& b) { b.resize(5); }},
      {"last record missing", [](std::string& b) { b.resize(73 + 40); }},
      {"two records more than counted", [](std::string& b) { b += std::string(std::size_t{2} * 73, ' '); }},
      {"last record 0", [](std::string& b) { fixture::set16(b, 4, 0); }},
      {"length not the widths' sum", [](std::string& b) { fixture::set16(b, 0, 72); }},
      {"length below the header", [](std::string& b) { fixture::set16(b, 0, 3); }},
      {"negative length", [](std::string& b) { fixture::set16(b, 0, -73); }},
      {"field count below 7", [](std::string& b) { fixture::set16(b, 2, 6); }},
      {"field count above the record", [](std::string& b) { fixture::set16(b, 2, 300); }},
      {"width 0", [](std::string& b) { b[6] = 0; }},
  };
  auto make = []() -> Result<ScoreFileHeader> { return three_questions(); };
  // The undamaged bytes must read well, otherwise the failures below would prove nothing about the
  // damage.
  ASSERT_TRUE(read_score_file(MemoryRecordSource(good)).ok());
  for (const Case& c : cases) {
    std::string b = good;
    c.damage(b);
    EXPECT_FALSE(read_score_file(MemoryRecordSource(b)).ok()) << c.what;
    EXPECT_FALSE(view_score_file(b).ok()) << c.what;
    MemoryRecordSource file(b);
    EXPECT_FALSE(append_score_record(file, make, sample()).ok()) << c.what;
    // Equal bytes show that the append checks the header before it writes any part of the record
    // or the count.
    EXPECT_EQ(file.bytes(), b) << c.what;
  }
}

}  // namespace
}  // namespace velmar::quiz
