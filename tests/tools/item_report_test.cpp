// report: item analysis over a score file with known answers; the figures
// are worked out by hand below.
#include <gtest/gtest.h>

#include "platform/temp_folder.h"
#include "quiz_files/record_source.h"
#include "quiz_files/score_file.h"
#include "quizfile/item_report.h"
#include "quizfile/quiz_source.h"
#include "tools/command_runner.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;

// The questions are of three kinds: key Z makes a survey question with no right answer, key B
// marks a choice, and a blank with a single answer is a typed one.
const char* const kGeo = R"(title = 'Geo'
course = 'C'
[[question]]
key = 'Z'
text = 'Did you study? A) yes B) no'
[[question]]
key = 'B'
text = 'Capital of Italy? A) Milan B) Rome C) Turin'
[[question]]
key = 'A'
text = 'Capital of France: ____ A) Paris'
)";

// Makes an answer to a question that was presented; a default ScoreAnswer stands for one that was
// not. The marks are '+' for right, '-' for wrong and a space for a survey question.
quiz::ScoreAnswer given(char mark, std::string text) { return {true, mark, std::move(text)}; }

// Percentages 100, 50, 50, 0, 0: mean 40, median 50, standard deviation
// sqrt((60² + 10² + 10² + 40² + 40²) / 5) = sqrt(1400) = 37.4. The upper and
// lower 27 % are one attempt each (5 x 0.27 = 1.35): Ann and Ed.
std::string geo_scores() {
  quiz::MemoryRecordSource file("");
  auto header = []() -> platform::Result<quiz::ScoreFileHeader> {
    return quiz::make_score_header({false, false, true});
  };
  // The two counts after the percentage are the scored questions and the right ones. The survey
  // question is in neither, so one right answer of 2 gives 50. The last attempt was not shown the
  // survey question and left the typed one empty, two cases the analysis has to tell apart.
  const quiz::ScoreRecord records[] = {
      {"Ann", 100, 2, 2, "05-01", "09:00", "", {given(' ', "A"), given('+', "B"), given('+', "PARIS")}},
      {"Bob", 50, 2, 1, "05-01", "09:10", "", {given(' ', "B"), given('-', "A"), given('+', "PARIS")}},
      {"Cy", 50, 2, 1, "05-01", "09:20", "", {given(' ', "A"), given('+', "B"), given('-', "LYON")}},
      {"Di", 0, 2, 0, "05-01", "09:30", "", {given(' ', "A"), given('-', "C"), given('-', "LYON")}},
      {"Ed", 0, 2, 0, "05-01", "09:40", "", {{}, given('-', "A"), given('-', "")}},
  };
  for (const auto& r : records) EXPECT_TRUE(quiz::append_score_record(file, header, r).ok());
  return file.bytes();
}

ItemAnalysis geo_analysis() {
  auto model = parse_quiz_source(kGeo, "geo.toml", ".", BuildOptions{});
  // Fatal gtest assertions work only in functions that return void, so this helper throws; gtest
  // reports the exception as a failure of the calling test.
  if (!model) throw std::runtime_error(model.error().message);
  quiz::MemoryRecordSource source(geo_scores());
  auto scores = quiz::read_score_file(source);
  if (!scores) throw std::runtime_error(scores.error().message);
  return analyse_items(*model, *scores);
}

TEST(ItemReport, FiguresOfAKnownScoreFile) {
  const ItemAnalysis a = geo_analysis();
  EXPECT_EQ(a.spread.attempts, 5);
  EXPECT_DOUBLE_EQ(a.spread.mean, 40.0);
  EXPECT_DOUBLE_EQ(a.spread.median, 50.0);
  EXPECT_NEAR(a.spread.deviation, 37.4166, 1e-4);
  // Bins are ten points wide and the last one takes 100 as well: 0 and 0 fall into bin 0, 50 and
  // 50 into bin 5, 100 into bin 9.
  EXPECT_EQ(a.spread.bins, (std::array<int, 10>{2, 0, 0, 0, 0, 2, 0, 0, 0, 1}));

  ASSERT_EQ(a.questions.size(), 3u);
  const auto& survey = a.questions[0];
  EXPECT_EQ(survey.kind, ItemKind::survey);
  EXPECT_EQ(survey.presented, 4);
  // The entry with the empty answer counts blanks. It is 0 here because the last attempt was never
  // shown the question: it is missing from presented and does not count as a blank.
  EXPECT_EQ(survey.picks, (std::vector<std::pair<std::string, int>>{{"A", 3}, {"B", 1}, {"", 0}}));
  EXPECT_FALSE(survey.discrimination);

  const auto& choice = a.questions[1];
  EXPECT_EQ(choice.kind, ItemKind::choice);
  EXPECT_EQ(choice.key, "B");
  EXPECT_EQ(choice.right, 2);
  EXPECT_EQ(choice.presented, 5);
  EXPECT_EQ(choice.picks, (std::vector<std::pair<std::string, int>>{{"A", 2}, {"B", 2}, {"C", 1}, {"", 0}}));
  ASSERT_TRUE(choice.discrimination);
  EXPECT_DOUBLE_EQ(*choice.discrimination, 1.0);  // Ann right, Ed wrong

  const auto& typed = a.questions[2];
  EXPECT_EQ(typed.kind, ItemKind::typed);
  EXPECT_EQ(typed.right, 2);
  // An empty typed answer counts as wrong and is listed under the empty text; PARIS, being right,
  // is not listed.
  EXPECT_EQ(typed.wrong_texts, (std::vector<std::pair<std::string, int>>{{"LYON", 2}, {"", 1}}));
}

TEST(ItemReport, DiscriminationComparesTheUpperAndLowerGroups) {
  // Eight attempts: groups of round(8 x 0.27) = 2. Question 1 is right for
  // the two best and one of the two lowest: 1 - 0.5 = 0.5. Question 2 is
  // right only for the lowest two: 0 - 1 = -1. Question 3 was never shown to
  // the lowest two: no index.
  quiz::MemoryRecordSource file("");
  auto header = []() -> platform::Result<quiz::ScoreFileHeader> {
    return quiz::make_score_header({false, false, false});
  };
  const int percents[] = {90, 80, 70, 60, 50, 40, 20, 10};
  const char* q1[] = {"+", "+", "-", "-", "-", "-", "+", "-"};
  const char* q2[] = {"-", "-", "-", "-", "-", "-", "+", "+"};
  for (int i = 0; i < 8; ++i) {
    // The counts 3 and 1 are equal in the eight records, and the percentages do not follow from
    // the answers. The groups come from the percentages: S0 and S1 are the upper one, S6 and S7
    // the lower.
    quiz::ScoreRecord r{"S" + std::to_string(i), percents[i], 3, 1, "05-01", "09:00", "", {}};
    // The key is A in the three questions, so a '+' goes with the text A and a '-' with B.
    r.answers = {given(q1[i][0], q1[i][0] == '+' ? "A" : "B"), given(q2[i][0], q2[i][0] == '+' ? "A" : "B"),
                 i < 6 ? given('+', "A") : quiz::ScoreAnswer{}};
    ASSERT_TRUE(quiz::append_score_record(file, header, r).ok());
  }
  auto scores = quiz::read_score_file(file);
  ASSERT_TRUE(scores.ok());
  auto model = parse_quiz_source(
      "title = 'T'\ncourse = 'C'\n[[question]]\nkey = 'A'\ntext = 'Q A) a B) b'\n[[question]]\nkey = 'A'\n"
      "text = 'Q A) a B) b'\n[[question]]\nkey = 'A'\ntext = 'Q A) a B) b'\n",
      "t.toml", ".", BuildOptions{});
  ASSERT_TRUE(model.ok());
  auto a = analyse_items(*model, *scores);
  ASSERT_TRUE(a.questions[0].discrimination);
  EXPECT_DOUBLE_EQ(*a.questions[0].discrimination, 0.5);
  ASSERT_TRUE(a.questions[1].discrimination);
  EXPECT_DOUBLE_EQ(*a.questions[1].discrimination, -1.0);
  EXPECT_FALSE(a.questions[2].discrimination);
  EXPECT_DOUBLE_EQ(a.spread.median, 55.0);  // between 60 and 50
}

TEST(ItemReport, TableCsvAndJson) {
  const ItemAnalysis a = geo_analysis();
  // Bars are scaled to the fullest bin, so 1 attempt gets half the length of 2. An asterisk marks
  // the key. The table leaves out the row for blanks when there are none, while the CSV below
  // writes (none)=0.
  EXPECT_EQ(item_report(a, ScoreFormat::table),
            "5 attempts: mean 40.0 %, median 50.0 %, standard deviation 37.4\n"
            "\n"
            "    0-9 % |######################################## 2\n"
            "  10-19 % |\n"
            "  20-29 % |\n"
            "  30-39 % |\n"
            "  40-49 % |\n"
            "  50-59 % |######################################## 2\n"
            "  60-69 % |\n"
            "  70-79 % |\n"
            "  80-89 % |\n"
            " 90-100 % |#################### 1\n"
            "\n"
            "Question 1 (survey): 4 answered\n"
            "    A       3\n"
            "    B       1\n"
            "\n"
            "Question 2 (choice, key B): 2 of 5 right (40.0 %), discrimination 1.00\n"
            "    A       2\n"
            "    B *     2\n"
            "    C       1\n"
            "\n"
            "Question 3 (typed): 2 of 5 right (40.0 %), discrimination 1.00\n"
            "    most common wrong answers: \"LYON\" 2 (none) 1\n");
  // Fields that do not apply stay empty, such as key and right for the survey question, so that
  // rows keep the nine columns of the header.
  EXPECT_EQ(item_report(a, ScoreFormat::csv),
            "question,kind,key,presented,right,percent_right,discrimination,picks,wrong_answers\r\n"
            "1,survey,,4,,,,A=3 B=1 (none)=0,\r\n"
            "2,choice,B,5,2,40.0,1.00,A=2 B=2 C=1 (none)=0,\r\n"
            "3,typed,,5,2,40.0,1.00,,LYON=2 | (none)=1\r\n");
  // Parts of the output are compared here. The deviation has two decimals, 37.42 against 37.4 in
  // the table, and an empty answer stays an empty string and is not written as (none).
  const std::string json = item_report(a, ScoreFormat::json);
  for (const char* part :
       {"{\"attempts\": 5, \"mean\": 40.00, \"median\": 50.00, \"standard_deviation\": 37.42,",
        "{\"from\": 90, \"to\": 100, \"count\": 1}]",
        "{\"question\": 2, \"kind\": \"choice\", \"key\": \"B\", \"presented\": 5, \"right\": 2, "
        "\"percent_right\": 40.0, \"discrimination\": 1.00, \"picks\": [{\"answer\": \"A\", \"count\": 2, "
        "\"key\": false}, {\"answer\": \"B\", \"count\": 2, \"key\": true},",
        "\"wrong_answers\": [{\"answer\": \"LYON\", \"count\": 2}, {\"answer\": \"\", \"count\": 1}]}"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  }
}

TEST(ItemReport, CommandFindsTheScoreFileBesideTheQuiz) {
  TempFolder dir;
  const std::string source = dir.write("geo.toml", kGeo).string();
  const std::string qiz = (dir / "GEO.QIZ").string();
  ASSERT_EQ(testing::run_command({"build", source, "-o", qiz}).code, kExitOk);
  // The score file is not written yet; the message shows the path derived from the quiz: same
  // folder and name, extension .SCR.
  auto none = testing::run_command({"report", qiz});
  EXPECT_EQ(none.code, kExitFailure);
  EXPECT_NE(none.err.find("no score file " + (dir / "GEO.SCR").string()), std::string::npos) << none.err;

  dir.write("GEO.SCR", geo_scores());
  auto r = testing::run_command({"report", qiz});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_TRUE(r.out.starts_with("5 attempts: mean 40.0 %")) << r.out;
  // Here the score file is named on the command line. The result has to equal the analysis made
  // from the source text, so reading the questions from the built quiz file must lose nothing the
  // report uses.
  EXPECT_EQ(testing::run_command({"report", qiz, (dir / "GEO.SCR").string(), std::string("--json")}).out,
            item_report(geo_analysis(), ScoreFormat::json));

  // A score file of another quiz (two questions, not three) is refused.
  quiz::MemoryRecordSource other("");
  auto header = []() -> platform::Result<quiz::ScoreFileHeader> {
    return quiz::make_score_header({false, true});
  };
  // The record holds no answers, so the 2 questions in the message come from the flags in the
  // header.
  ASSERT_TRUE(quiz::append_score_record(other, header, {"X", 0, 1, 0, "", "", "", {}}).ok());
  const std::string wrong = dir.write("OTHER.SCR", other.bytes()).string();
  auto mismatch = testing::run_command({"report", qiz, wrong});
  EXPECT_EQ(mismatch.code, kExitFailure);
  EXPECT_NE(mismatch.err.find(wrong + " records 2 questions but " + qiz + " has 3"), std::string::npos)
      << mismatch.err;
}

}  // namespace
}  // namespace velmar::tools
