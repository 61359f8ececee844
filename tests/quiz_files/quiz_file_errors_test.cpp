// Damaged quiz files: every value that would send a read outside the file
// comes back as an error.
#include <gtest/gtest.h>

#include <functional>

#include "quiz_file_fixture.h"
#include "quiz_files/access_numbers.h"
#include "quiz_files/graphics.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"

namespace velmar::quiz {
namespace {

using namespace fixture;

// 2 questions, 150 access numbers (records 4-5), D = 6, one document of 3
// lines at record 7, G = 8, one graphic.
std::string sound_file() {
  QuizModel m = quiz(2);
  // One access record holds 100 numbers, so 150 of them need two records and push the document
  // directory from record 4 to record 6.
  for (int i = 1; i <= 150; ++i) m.access_numbers.push_back(i);
  m.documents = {Document{"DOC.TXT", {"a", "b", "c"}, '1', 0}};
  m.graphics = {Graphic{"PIC", "", ""}};
  return bytes_of(m);
}

// Opens the file and reads every table the loading reads.
Status load(const std::string& bytes) {
  // The first failure wins: when opening fails, the tables are never read, so a message can come
  // from either step.
  auto f = open_bytes(bytes);
  if (!f) return f.error();
  auto t = read_quiz_tables(*f);
  if (!t) return t.error();
  return platform::ok_status();
}

// Baseline for the damage cases: if the undamaged file did not load, their errors would prove
// nothing about the damage.
TEST(QuizFileErrors, SoundFileLoads) { ASSERT_TRUE(load(sound_file()).ok()); }

TEST(QuizFileErrors, EachDamageIsReportedAsAnError) {
  struct Case {
    const char* what;
    // Edits a private copy of the sound file. Offset 0 is the first value and 393 the survey
    // count. In the document directory, +14 is the first record of document 1, +18 its line count
    // and +413 the record of the graphics directory, whose own +8 is the graphic count. A first
    // value of 1600 selects the large format and gives 1600 - 2000 = -400 questions.
    std::function<void(std::string&)> damage;
    // A fragment of the expected message. It ties the case to the check that should catch it,
    // because a damaged file could also fail for some other reason.
    const char* says;
  } cases[] = {
      {"empty file", [](std::string& b) { b.clear(); }, "shorter"},
      {"cut inside the questions", [](std::string& b) { b.resize(at_record(3) + 10); }, "whole records"},
      {"cut before the access records", [](std::string& b) { b.resize(at_record(4)); }, "outside"},
      {"cut before the directory", [](std::string& b) { b.resize(at_record(6)); }, "outside"},
      {"negative question count", [](std::string& b) { set16(b, 0, -3); }, "question count"},
      {"351 questions", [](std::string& b) { set16(b, 0, 351); }, "question count"},
      {"large flag with a negative count", [](std::string& b) { set16(b, 0, 1600); }, "question count"},
      {"more questions than records", [](std::string& b) { set16(b, 0, 300); }, "whole records"},
      {"survey count above N", [](std::string& b) { b[393] = 3; }, "survey count"},
      {"access count not a number", [](std::string& b) { b.replace(at_record(4), 3, "1X0"); },
       "not a number"},
      {"negative access count", [](std::string& b) { b.replace(at_record(4), 3, "-10"); }, "not a number"},
      {"access count past the file",
       [](std::string& b) {
         b.replace(at_record(4), 3, "999");  // D = 14
         // 999 numbers fill records 4 to 13, and the cut leaves ten records, so record 14 is
         // missing. Without the cut, record 14 would exist inside the picture slot that starts at
         // record 9, and picture bytes would be read as a directory.
         b.resize(at_record(11));
       },
       "outside"},
      {"document before record 1", [](std::string& b) { set16(b, at_record(6) + 14, 0); }, "document 1"},
      {"document past the file", [](std::string& b) { set16(b, at_record(6) + 14, 200); }, "document 1"},
      {"document lines past the file", [](std::string& b) { set16(b, at_record(6) + 18, 30000); },
       "document 1"},
      {"negative line count", [](std::string& b) { set16(b, at_record(6) + 18, -1); }, "negative line count"},
      {"graphics directory past the file", [](std::string& b) { set16(b, at_record(6) + 413, 500); },
       "graphics directory"},
      {"graphics directory at 0", [](std::string& b) { set16(b, at_record(6) + 413, 0); },
       "graphics directory"},
      {"41 graphics", [](std::string& b) { set16(b, at_record(8) + 8, 41); }, "at most 40"},
      {"negative graphic count", [](std::string& b) { set16(b, at_record(8) + 8, -1); }, "at most 40"},
  };
  for (const Case& c : cases) {
    std::string b = sound_file();
    c.damage(b);
    Status s = load(b);
    // This has to stop the test on success, because the next check reads the error, which only a
    // failed status carries.
    ASSERT_FALSE(s.ok()) << c.what;
    EXPECT_NE(s.error().message.find(c.says), std::string::npos) << c.what << ": " << s.error().message;
  }
}

TEST(QuizFileErrors, RecordReadsStayInsideTheFile) {
  QuizFile f = open_or_throw(sound_file());
  EXPECT_FALSE(f.read_record(0).ok());
  EXPECT_FALSE(f.read_record(-1).ok());
  // Record numbers start at 1, so record_count() is itself the last readable record and one more
  // is already outside.
  EXPECT_FALSE(f.read_record(static_cast<std::int64_t>(f.record_count()) + 1).ok());
  EXPECT_TRUE(f.read_record(static_cast<std::int64_t>(f.record_count())).ok());
  // A graphic whose name is there but whose slot was never written.
  auto g = f.read_graphics_directory(8);
  ASSERT_TRUE(g.ok());
  EXPECT_TRUE(f.read_image(8, 1, ImageSize::half).ok());
  // Slot 2 would start at record 8 + 1 + 84 = 93, past the end of a file that holds one graphic.
  EXPECT_FALSE(f.read_image(8, 2, ImageSize::full).ok());
  EXPECT_FALSE(f.read_image(8, 0, ImageSize::full).ok());
}

TEST(QuizFileErrors, ANonDigitFirstByteIsADirectoryNotAnAccessCount) {
  // Without access numbers record N+2 is the document directory; its first
  // byte, the document count, is a control character or 0.
  struct Case {
    // Only the first three bytes matter. Rows with zero bytes give their length, since a plain
    // literal would end at the first zero.
    std::string text;
    int count;
  } cases[] = {{"  5", 5},
               {"100", 100},
               {"7  ", 7},
               {"   ", 0},
               {std::string("\x03\x00R", 3), 0},
               {std::string("\0\0\0", 3), 0},
               {"\xFF\xFF\xFF", 0}};
  for (const Case& c : cases) {
    // Pads the three bytes to a whole 415-byte record.
    auto got = decode_access_count(c.text + std::string(412, ' '));
    ASSERT_TRUE(got.ok()) << c.text;
    EXPECT_EQ(*got, c.count) << c.text;
  }
  // Spaces may surround the digits but not split them, and signs are refused even behind a leading
  // space.
  for (std::string bad : {"1 2", "5X ", " -5", "+5 "}) EXPECT_FALSE(decode_access_count(bad).ok()) << bad;
}

}  // namespace
}  // namespace velmar::quiz
