// scores: the recorded attempts of a small score file as CSV, JSON and a table.
#include <gtest/gtest.h>

#include "quiz_files/record_source.h"
#include "quiz_files/score_file.h"
#include "quizfile/score_report.h"

namespace velmar::tools {
namespace {

// The leading true marks the question as presented. A value-initialised {} in an answer list
// leaves it false, which is how the records below say that a question was never shown.
quiz::ScoreAnswer answer(char mark, std::string text) { return {true, mark, std::move(text)}; }

std::string two_attempts_bytes() {
  // Questions: 1 survey choice, 2 choice, 3 typed, 4 choice.
  const std::vector<bool> typed = {false, false, true, false};
  quiz::MemoryRecordSource file("");
  auto header = [&]() -> platform::Result<quiz::ScoreFileHeader> { return quiz::make_score_header(typed); };
  // The name tests three things at once: \x82 is é in code page 437, and the comma and the quotes
  // force quoting in CSV. Lower-case letters come out as capitals, so =sum(a1) is reported as
  // =SUM(A1).
  quiz::ScoreRecord first{"Caf\x82, \"Al\"",
                          67,
                          3,
                          2,
                          "03-14-2026",
                          "09:30:15",
                          "1001",
                          {answer(' ', "B"), answer('+', "A"), answer('-', "=sum(a1)"), {}}};
  // Question 2 was presented but left empty, unlike the {} entries around it; the reports must
  // keep the two apart. The empty access number is the other special case.
  quiz::ScoreRecord second{"=HYPERLINK(X)", 0,          1,  0,
                           "03-15-2026",    "10:00:00", "", {{}, answer('-', ""), {}, {}}};
  EXPECT_TRUE(quiz::append_score_record(file, header, first).ok());
  EXPECT_TRUE(quiz::append_score_record(file, header, second).ok());
  return file.bytes();
}

std::string report_of(ScoreFormat format) {
  const std::string bytes = two_attempts_bytes();
  auto scores = quiz::view_score_file(bytes);
  // Throws because gtest's ASSERT macros return without a value and so cannot be used in a
  // function that returns a string.
  if (!scores) throw std::runtime_error(scores.error().message);
  return score_report(*scores, format);
}

TEST(ScoreReport, CsvHasAHeaderRowAndEscapesTexts) {
  // A name or answer that starts with = gets an apostrophe in front, so a spreadsheet takes it as
  // text, not as a formula. The mark - stays bare. A question not presented still fills its two
  // cells with nothing, which keeps the columns aligned.
  EXPECT_EQ(report_of(ScoreFormat::csv),
            "name,percent,points,score,date,time,access_number,q1_mark,q1_answer,q2_mark,q2_answer,"
            "q3_mark,q3_answer,q4_mark,q4_answer\r\n"
            "\"CAF\xC3\x89, \"\"AL\"\"\",67,3,2,03-14,09:30,1001,,B,+,A,-,'=SUM(A1),,\r\n"
            "'=HYPERLINK(X),0,1,0,03-15,10:00,,,,-,,,,,\r\n");
}

TEST(ScoreReport, JsonGivesNumbersAndNullForQuestionsNotPresented) {
  EXPECT_EQ(
      report_of(ScoreFormat::json),
      "[\n"
      " {\"name\": \"CAF\xC3\x89, \\\"AL\\\"\", \"percent\": 67, \"points\": 3, \"score\": 2, \"date\": "
      "\"03-14\", "
      "\"time\": \"09:30\", \"access_number\": \"1001\", \"answers\": [{\"question\": 1, \"mark\": \"\", "
      "\"answer\": \"B\"}, {\"question\": 2, \"mark\": \"+\", \"answer\": \"A\"}, {\"question\": 3, "
      "\"mark\": "
      "\"-\", \"answer\": \"=SUM(A1)\"}, null]},\n"
      " {\"name\": \"=HYPERLINK(X)\", \"percent\": 0, \"points\": 1, \"score\": 0, \"date\": \"03-15\", "
      "\"time\": \"10:00\", \"access_number\": null, \"answers\": [null, {\"question\": 2, \"mark\": \"-\", "
      "\"answer\": \"\"}, null, null]}\n"
      "]\n");
  // A view without attempts must still give a valid JSON document.
  EXPECT_EQ(score_report(quiz::ScoreFileView{}, ScoreFormat::json), "[]\n");
}

TEST(ScoreReport, TableShowsOneRowPerAttemptAndThePresentedAnswers) {
  std::string table = report_of(ScoreFormat::table);
  // Columns count characters, not bytes: CAFÉ, "AL" is 10 characters in 11 bytes, yet 67 still
  // ends under PCT. A survey answer stands in brackets without a mark, and questions not presented
  // are left out.
  EXPECT_EQ(table,
            "NAME                  PCT  PTS  SCORE  MM-DD  TIME   ACCESS\n"
            "CAF\xC3\x89, \"AL\"             67    3      2  03-14  09:30  1001\n"
            "    1 (B)  2 +A  3 -=SUM(A1)\n"
            "=HYPERLINK(X)           0    1      0  03-15  10:00\n"
            "    2 -\n"
            "2 attempts\n");
}

TEST(ScoreReport, TableAnswerLinesStopAt78Characters) {
  // 30 questions, 12 typed: the letters of other lines fill up to the
  // 78th column and the next answer starts a new line; É is one character.
  std::vector<bool> typed(30, false);
  typed[11] = true;
  quiz::ScoreRecord record{"ANN", 90, 29, 26, "05-01", "09:00", "", {}};
  for (int q = 1; q <= 30; ++q)
    record.answers.push_back(q == 12   ? answer('-', "CAF\x90 AU LAIT")
                             : q == 20 ? answer(' ', "B")
                                       : answer('+', "A"));
  quiz::MemoryRecordSource file("");
  auto header = [&]() -> platform::Result<quiz::ScoreFileHeader> { return quiz::make_score_header(typed); };
  ASSERT_TRUE(quiz::append_score_record(file, header, record).ok());
  auto scores = quiz::view_score_file(file.bytes());
  ASSERT_TRUE(scores.ok());
  // The first answer line has 70 characters, and question 12 would make it 88. The second has 77,
  // and question 21 would make it 84.
  EXPECT_EQ(score_report(*scores, ScoreFormat::table),
            "NAME                  PCT  PTS  SCORE  MM-DD  TIME   ACCESS\n"
            "ANN                    90   29     26  05-01  09:00\n"
            "    1 +A  2 +A  3 +A  4 +A  5 +A  6 +A  7 +A  8 +A  9 +A  10 +A  11 +A\n"
            "    12 -CAF\xC3\x89 AU LAIT  13 +A  14 +A  15 +A  16 +A  17 +A  18 +A  19 +A  20 (B)\n"
            "    21 +A  22 +A  23 +A  24 +A  25 +A  26 +A  27 +A  28 +A  29 +A  30 +A\n"
            "1 attempt\n");
}

}  // namespace
}  // namespace velmar::tools
