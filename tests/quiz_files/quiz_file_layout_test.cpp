// The record map of a written quiz file and reading it back record by record.
#include <gtest/gtest.h>

#include "quiz_file_fixture.h"
#include "quiz_files/documents.h"
#include "quiz_files/graphics.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/scramble.h"

namespace velmar::quiz {
namespace {

using namespace fixture;

// Fills a picture with a pattern that depends on position and seed. Seeds 1 to 4 start with bytes
// 31, 62, 93 and 124, so pictures swapped between slots or sizes do not compare equal.
std::string picture(std::size_t size, int seed) {
  std::string p(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    p[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed) * 31) & 0xFF);
  return p;
}

// 3 questions, 5 access numbers, two documents (9 lines and 1 line), two
// graphics: every region of the record map.
QuizModel full_quiz(bool large) {
  QuizModel m = quiz(3, large);
  m.questions[1] = question('C', "Match them", 4);
  m.questions[0].matching_flag = 'X';
  m.questions[0].shuffle_limit = 3;
  // A negative access number is valid. Only 0 is refused by the writer, because it marks an unused
  // slot.
  m.access_numbers = {11, 22, 33, -44, 55};
  Document d1{"READ1.TXT", {}, '1', 0};
  // Sixteen lines span records in both formats: 7 + 7 + 2 lines in the small one and 15 + 1 in the
  // large one.
  for (int j = 1; j <= 16; ++j) d1.lines.push_back("LINE " + std::to_string(j));
  m.documents = {d1, Document{"SHORT.DOC", {"ONLY LINE"}, '0', 7}};
  // Pictures have exactly the full and half sizes. The writer also takes an empty picture, but not
  // one of another length such as 100 bytes.
  m.graphics = {Graphic{"CELL", picture(kFullImageBytes, 1), picture(kHalfImageBytes, 2)},
                Graphic{"LEAF", picture(kFullImageBytes, 3), picture(kHalfImageBytes, 4)}};
  return m;
}

TEST(QuizFileLayout, WriterPutsEveryRecordWhereTheMapSays) {
  const QuizModel m = full_quiz(false);
  const std::string b = bytes_of(m);
  // header + 3 questions + 1 access + directory + 3 + 1 document records
  // (16 lines = 3 records of 7) + graphics directory + 2 x 84 image records.
  ASSERT_EQ(b.size(), 415u * (1 + 3 + 1 + 1 + 3 + 1 + 1 + 168));
  // Below the large-format range the first value is the question count itself.
  EXPECT_EQ(le16(b, 0), 3);
  // The title field here is 14 bytes wide, so the 13 letters are followed by one space. The
  // title's last four columns are stored apart, at offset 389.
  EXPECT_EQ(b.substr(368, 14), "BIOLOGY FINAL ");
  // Question 2 at record 3: code, matching count, text at offset 7.
  EXPECT_EQ(decode_answer_code(b.substr(at_record(3) + 1, 2)), 'C');
  EXPECT_EQ(static_cast<int>(b[at_record(3) + 5]), 4);
  EXPECT_EQ(b.substr(at_record(3) + 7, 11), "Match them ");
  EXPECT_EQ(b[at_record(2) + 6], 'X');
  // Access record N+2 = 5: count text, entries from offset 4, unused slots 0.
  EXPECT_EQ(b.substr(at_record(5), 3), "  5");
  EXPECT_EQ(le32(b, at_record(5) + 4), 11);
  // Entry k lies at offset 4 * k, so the fourth is at 16. Offset 24 is the sixth slot, the first
  // unused one, and 400 is the hundredth and last.
  EXPECT_EQ(le32(b, at_record(5) + 16), -44);
  EXPECT_EQ(le32(b, at_record(5) + 24), 0);
  EXPECT_EQ(le32(b, at_record(5) + 400), 0);
  // Document directory D = 6.
  const std::size_t d = at_record(6);
  EXPECT_EQ(b[d], 2);
  EXPECT_EQ(b.substr(d + 2, 12), "READ1.TXT   ");
  // The first document follows the directory directly. Its 16 lines use records 7 to 9, which puts
  // the second document at record 10 and the graphics directory at 11.
  EXPECT_EQ(le16(b, d + 14), 7);   // first record
  EXPECT_EQ(le16(b, d + 18), 16);  // line count
  EXPECT_EQ(b[d + 20], '1');
  // Directory entries are 19 bytes long, so the second starts at 2 + 19 = 21 and its fields lie 19
  // bytes after those of the first.
  EXPECT_EQ(b.substr(d + 21, 12), "SHORT.DOC   ");
  EXPECT_EQ(le16(b, d + 33), 10);
  EXPECT_EQ(le16(b, d + 35), 7);    // reserved, as given
  EXPECT_EQ(le16(b, d + 413), 11);  // G at record length - 2
  // Document lines: line 8 is slot 0 of the second record.
  EXPECT_EQ(b.substr(at_record(8), 7), "LINE 8 ");
  EXPECT_EQ(b.substr(at_record(8) + 59, 6), "LINE 9");
  // Graphics directory at 11: "GRAPH", C, names in fields 3.. .
  EXPECT_EQ(b.substr(at_record(11), 8), "GRAPH   ");
  EXPECT_EQ(le16(b, at_record(11) + 8), 2);
  // Names take eight bytes each, padded with spaces.
  EXPECT_EQ(b.substr(at_record(11) + 16, 16), "CELL    LEAF    ");
  // Graphic 2's slot starts at G + 1 + 84; its first word is its picture's first 4 bytes.
  EXPECT_EQ(b.substr(at_record(11 + 1 + 84), 4), picture(kFullImageBytes, 3).substr(0, 4));
  // Record 2 of a picture continues at byte 412 of the picture (103 words a record).
  EXPECT_EQ(b.substr(at_record(13), 4), picture(kFullImageBytes, 1).substr(412, 4));
}

TEST(QuizFileLayout, ReadsBackWhatWasWrittenInBothFormats) {
  for (bool large : {false, true}) {
    SCOPED_TRACE(large ? "large" : "small");
    const QuizModel m = full_quiz(large);
    QuizFile f = open_model(m);
    EXPECT_EQ(f.format().large, large);
    EXPECT_EQ(f.question_count(), 3);
    // The reader joins both title parts into 18 columns and keeps the padding.
    EXPECT_EQ(f.header().title, "BIOLOGY FINAL     ");

    auto q2 = f.read_question(2);
    ASSERT_TRUE(q2.ok());
    EXPECT_EQ(q2->answer_code, 'C');
    EXPECT_TRUE(q2->is_matching());
    EXPECT_EQ(q2->matching_items(), 4);
    EXPECT_EQ(q2->text.size(), large ? 880u : 408u);
    EXPECT_EQ(q2->text.substr(0, 10), "Match them");
    EXPECT_EQ(f.read_question(1)->shuffle_limit, 3);
    EXPECT_FALSE(f.read_question(0).ok());
    EXPECT_FALSE(f.read_question(4).ok());

    auto t = read_quiz_tables(f);
    ASSERT_TRUE(t.ok()) << t.error().message;
    EXPECT_EQ(t->access_count, 5);
    // Three questions end at record 4 and the five access numbers take record 5 in either format.
    EXPECT_EQ(t->document_directory_record, 6);
    ASSERT_EQ(t->documents.entries.size(), 2u);
    const DocumentEntry& d1 = t->documents.entries[0];
    EXPECT_EQ(d1.line_count, 16);
    EXPECT_EQ(t->documents.entries[1].return_flag, '0');
    EXPECT_EQ(t->documents.entries[1].reserved, 7);
    // Document lines held by one record.
    const int p = large ? 15 : 7;
    for (int j : {1, p, p + 1, 16}) {
      auto line = f.read_document_line(d1, j);
      ASSERT_TRUE(line.ok()) << j;
      EXPECT_EQ(line->size(), 59u);
      EXPECT_EQ(std::string(line->substr(0, 8)), ("LINE " + std::to_string(j) + "    ").substr(0, 8)) << j;
    }
    EXPECT_FALSE(f.read_document_line(d1, 17).ok());
    EXPECT_FALSE(f.read_document_line(d1, 0).ok());

    ASSERT_TRUE(t->graphics.has_graphics);
    EXPECT_EQ(t->graphics.names, (std::vector<std::string>{"CELL", "LEAF"}));
    const int g = t->documents.graphics_record;
    // A graphic's slot takes 84 records in the small format and 39 in the large one.
    EXPECT_EQ(f.image_first_record(g, 2), g + 1 + (large ? 39 : 84));
    for (int k : {1, 2}) {
      EXPECT_EQ(*f.read_image(g, k, ImageSize::full), m.graphics[static_cast<std::size_t>(k - 1)].full_image)
          << k;
      EXPECT_EQ(*f.read_image(g, k, ImageSize::half), m.graphics[static_cast<std::size_t>(k - 1)].half_image)
          << k;
    }
    EXPECT_FALSE(f.read_image(g, 3, ImageSize::full).ok());  // past the end of the file
  }
}

TEST(QuizFileLayout, HundredAccessNumbersTakeOneRecordAndTheDirectoryFollows) {
  struct Case {
    int m;
    // The directory is at N + 2 plus one record for each started hundred: 101 numbers give 4 + 2 =
    // 6 and 999 give 4 + 10 = 14. With none, the directory takes the place of the first access
    // record.
    int d;  // document directory record for N = 2
  } cases[] = {{0, 4}, {1, 5}, {100, 5}, {101, 6}, {999, 14}};
  for (const Case& c : cases) {
    QuizModel m = quiz(2);
    for (int i = 1; i <= c.m; ++i) m.access_numbers.push_back(1000 + i);
    m.documents = {Document{"D.TXT", {"X"}, '1', 0}};
    QuizFile f = open_model(m);
    auto t = read_quiz_tables(f);
    ASSERT_TRUE(t.ok()) << c.m << ": " << t.error().message;
    EXPECT_EQ(t->access_count, c.m);
    EXPECT_EQ(t->document_directory_record, c.d) << c.m;
    EXPECT_EQ(t->documents.entries.size(), 1u) << c.m;
    auto all = f.read_access_numbers();
    ASSERT_TRUE(all.ok());
    ASSERT_EQ(all->entries.size(), static_cast<std::size_t>(c.m));
    // back() on an empty vector is undefined, and the first case has no numbers.
    if (c.m > 0) {
      EXPECT_EQ(all->entries.back(), 1000 + c.m);
    }
  }
}

TEST(QuizFileLayout, BlankSurveyCountCountsOnlyWhenQuestionOneIsSurvey) {
  struct Case {
    // 32 is the code of a space, so a blank field looks like a count of 32. It reads as 32 when
    // question 1 has code 'Z' and as 0 otherwise. The row with 5 questions also shows that the
    // writer accepts a blank field although 32 exceeds N.
    int stored;
    char first_code;
    int n;
    int survey;
  } cases[] = {{2, 'Z', 5, 2}, {32, 'A', 5, 0}, {32, 'Z', 40, 32}, {0, 'Z', 3, 0}, {5, 'A', 5, 5}};
  for (const Case& c : cases) {
    QuizModel m = quiz(c.n);
    m.header.survey_count = static_cast<std::uint8_t>(c.stored);
    m.questions[0] = question(c.first_code, "first");
    QuizFile f = open_model(m);
    auto s = f.survey_count();
    ASSERT_TRUE(s.ok()) << s.error().message;
    EXPECT_EQ(*s, c.survey) << c.stored << c.first_code;
  }
}

TEST(QuizFileLayout, DocumentAndGraphicCountsOutsideTheirRangeMeanNone) {
  QuizModel m = quiz(1);
  m.documents = {Document{"A.TXT", {"A"}, '1', 0}};
  std::string b = bytes_of(m);
  const std::size_t d = at_record(3);
  for (int k : {0, 20, 21, 255}) {
    // Only the count byte changes and the entry behind it stays valid, so an empty result must
    // come from the count. The usable range is 1 to 19.
    b[d] = static_cast<char>(k);
    QuizFile f = open_or_throw(b);
    auto dir = f.read_document_directory(0);
    ASSERT_TRUE(dir.ok()) << k;
    EXPECT_TRUE(dir->entries.empty()) << k;
  }
  // "GRAPH" may stand anywhere in field 1; without it there are no graphics
  // whatever the count says.
  GraphicsDirectory g;
  std::string r(415, ' ');
  set16(r, 8, 1);
  // Spaces on both sides of the name show that it is trimmed at both ends.
  r.replace(16, 8, "  PIC1  ");
  EXPECT_FALSE(decode_graphics_directory(r)->has_graphics);
  r.replace(0, 8, "   GRAPH");
  auto with = decode_graphics_directory(r);
  ASSERT_TRUE(with.ok());
  EXPECT_TRUE(with->has_graphics);
  EXPECT_EQ(with->names, std::vector<std::string>{"PIC1"});
}

TEST(QuizFileLayout, WriterRefusesWhatTheFormatCannotHold) {
  auto refused = [](const QuizModel& m) { return !write_quiz_file(m).ok(); };
  QuizModel m = quiz(1);
  // The plain quiz must be accepted, or the refusals below would show nothing.
  EXPECT_FALSE(refused(m));
  EXPECT_TRUE(refused(quiz(351)));
  QuizModel t = quiz(1);
  // One character more than the 408 that a small question record holds. The same text fits the 880
  // of the large format.
  t.questions[0].text = std::string(409, 'x');
  EXPECT_TRUE(refused(t));
  t.large = true;
  EXPECT_FALSE(refused(t));
  QuizModel a = quiz(1);
  a.access_numbers = {5, 0};
  EXPECT_TRUE(refused(a));
  // The count field has three digits, so 999 numbers are the limit.
  a.access_numbers.assign(1000, 7);
  EXPECT_TRUE(refused(a));
  QuizModel d = quiz(1);
  // One document above the limit of 19.
  d.documents.assign(20, Document{"D", {}, '1', 0});
  EXPECT_TRUE(refused(d));
  // One column above the line width of 59.
  d.documents = {Document{"D", {std::string(60, 'x')}, '1', 0}};
  EXPECT_TRUE(refused(d));
  QuizModel g = quiz(1);
  g.graphics.assign(41, Graphic{"G", "", ""});
  EXPECT_TRUE(refused(g));
  g.graphics = {Graphic{"G", std::string(100, 'x'), ""}};
  EXPECT_TRUE(refused(g));
  QuizModel s = quiz(3);
  s.header.survey_count = 4;
  EXPECT_TRUE(refused(s));
}

}  // namespace
}  // namespace velmar::quiz
