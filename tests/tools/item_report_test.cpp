// report: item analysis over a score file with known answers; the figures
// are worked out by hand below.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>

#include "platform/temp_folder.h"
#include "quiz_files/record_source.h"
#include "quiz_files/score_file.h"
#include "quizfile/item_report.h"
#include "quizfile/quiz_source.h"
#include "tools/command_runner.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;

// One question of each kind the report tells apart: key 'Z' gives a survey, a lettered key a
// choice question, FITB a typed one, and the pairs joined by backslashes a matching one. The
// header flags and the answers in geo_scores follow this order, so a question added or moved here
// must be added or moved there too.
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
text = 'Capital of France: ____ A) Paris FITB'
[[question]]
text = 'Match the sounds. A) cat \ meow B) dog \ woof C) cow \ moo'
)";

// The leading true marks the question as presented to the student; a default ScoreAnswer ({})
// stands for one that was not. The mark is '+' for right, '-' for wrong and a blank for an
// ungraded survey answer.
quiz::ScoreAnswer given(char mark, std::string text) { return {true, mark, std::move(text)}; }

// Percentages 100, 50, 50, 0, 0: mean 40, median 50, sample standard
// deviation sqrt((60² + 10² + 10² + 40² + 40²) / 4) = sqrt(1750) = 41.83.
// The upper and lower 27 % are one attempt each (5 x 0.27 = 1.35): Ann and
// Ed. The matching answers are in the question's own letters, where pair k
// is right with letter k: ABC 3 pairs, ACB 1 (A), BAC 1 (C), CAB none.
std::string geo_scores() {
  quiz::MemoryRecordSource file("");
  auto header = []() -> platform::Result<quiz::ScoreFileHeader> {
    // One flag per question in quiz order: false where the answer is a single letter (survey,
    // choice), true where it is a longer text (typed, matching).
    return quiz::make_score_header({false, false, true, true});
  };
  // The number after the name is the percentage from which the spread and the groups are figured.
  // Ed has {} for the survey and the matching question, so these count 4 presented, while his
  // empty typed answer was presented and counts as wrong.
  const quiz::ScoreRecord records[] = {
      {"Ann",
       100,
       5,
       5,
       "05-01",
       "09:00",
       "",
       {given(' ', "A"), given('+', "B"), given('+', "PARIS"), given('+', "ABC")}},
      {"Bob",
       50,
       5,
       2,
       "05-01",
       "09:10",
       "",
       {given(' ', "B"), given('-', "A"), given('+', "PARIS"), given('-', "ACB")}},
      {"Cy",
       50,
       5,
       2,
       "05-01",
       "09:20",
       "",
       {given(' ', "A"), given('+', "B"), given('-', "LYON"), given('-', "BAC")}},
      {"Di",
       0,
       5,
       0,
       "05-01",
       "09:30",
       "",
       {given(' ', "A"), given('-', "C"), given('-', "LYON"), given('-', "CAB")}},
      {"Ed", 0, 5, 0, "05-01", "09:40", "", {{}, given('-', "A"), given('-', ""), {}}},
  };
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so only
  // compile in functions returning void.
  for (const auto& r : records) EXPECT_TRUE(quiz::append_score_record(file, header, r).ok());
  return file.bytes();
}

// Runs the same path for each test: quiz source to model, score bytes to view, both to the
// analysis. It returns a value, so it can't use ASSERT; a parse error is thrown instead, and gtest
// reports the exception as a failure of the calling test.
ItemAnalysis analyse(const std::string& source, const std::string& score_bytes) {
  auto model = parse_quiz_source(source, "quiz.toml", ".", BuildOptions{});
  if (!model) throw std::runtime_error(model.error().message);
  // The bytes belong to the caller and live until this function returns, so the view can be read
  // by analyse_items below.
  auto scores = quiz::view_score_file(score_bytes);
  if (!scores) throw std::runtime_error(scores.error().message);
  return analyse_items(*model, *scores);
}

// Parses and analyses afresh on each call, so the tests share no state and can run in any order.
ItemAnalysis geo_analysis() { return analyse(kGeo, geo_scores()); }

// Reduces the picks to letter and count in their given order, so that one comparison checks the
// letters, their order and the numbers together. The text and the key flag are left out and need
// checks of their own.
std::vector<std::pair<std::string, int>> counts(const std::vector<ChoicePick>& picks) {
  std::vector<std::pair<std::string, int>> out;
  out.reserve(picks.size());
  for (const auto& p : picks) out.emplace_back(p.answer, p.count);
  return out;
}

TEST(ItemReport, FiguresOfAKnownScoreFile) {
  const ItemAnalysis a = geo_analysis();
  EXPECT_EQ(a.spread.attempts, 5);
  EXPECT_DOUBLE_EQ(a.spread.mean, 40.0);
  EXPECT_DOUBLE_EQ(a.spread.median, 50.0);
  ASSERT_TRUE(a.spread.deviation);
  EXPECT_NEAR(*a.spread.deviation, 41.8330, 1e-4);
  // Ten bins of ten per cent, where the last one also takes 100: the two zeros fall in bin 0, the
  // two 50s in bin 5, and Ann's 100 in bin 9.
  EXPECT_EQ(a.spread.bins, (std::array<int, 10>{2, 0, 0, 0, 0, 2, 0, 0, 0, 1}));

  // The checks below index into questions, so a wrong size has to end the test here.
  ASSERT_EQ(a.questions.size(), 4u);
  const auto& survey = a.questions[0];
  EXPECT_EQ(survey.kind, ItemKind::survey);
  EXPECT_EQ(survey.text, "Did you study?");
  EXPECT_EQ(survey.presented, 4);
  // A was picked by Ann, Cy and Di, B by Bob. The last entry, with the empty letter, counts
  // students who were shown the question and left it blank; Ed was not shown it, so it stays 0.
  EXPECT_EQ(counts(survey.picks), (std::vector<std::pair<std::string, int>>{{"A", 3}, {"B", 1}, {"", 0}}));
  // A survey has no right answer, so there is nothing to compare between the groups.
  EXPECT_FALSE(survey.discrimination);

  const auto& choice = a.questions[1];
  EXPECT_EQ(choice.kind, ItemKind::choice);
  EXPECT_EQ(choice.key, "B");
  EXPECT_EQ(choice.right, 2);
  EXPECT_EQ(choice.presented, 5);
  // A comes from Bob and Ed, B from Ann and Cy, C from Di: 2 + 2 + 1 makes the 5 presented.
  EXPECT_EQ(counts(choice.picks),
            (std::vector<std::pair<std::string, int>>{{"A", 2}, {"B", 2}, {"C", 1}, {"", 0}}));
  EXPECT_EQ(choice.picks[1].text, "Rome");
  EXPECT_TRUE(choice.picks[1].key);
  EXPECT_FALSE(choice.picks[0].key);
  ASSERT_TRUE(choice.discrimination);
  EXPECT_DOUBLE_EQ(*choice.discrimination, 1.0);  // Ann right, Ed wrong

  const auto& typed = a.questions[2];
  EXPECT_EQ(typed.kind, ItemKind::typed);
  EXPECT_EQ(typed.right, 2);
  // The accepted answer appears in capitals although the quiz source spells it "Paris".
  EXPECT_EQ(typed.accepted, std::vector<std::string>{"PARIS"});
  // Wrong answers are grouped by text with the most frequent first: LYON from Cy and Di, then Ed's
  // blank as an empty text with a count of 1.
  ASSERT_EQ(typed.common_texts.size(), 2u);
  EXPECT_EQ(typed.common_texts[0].text, "LYON");
  EXPECT_EQ(typed.common_texts[0].count, 2);
  EXPECT_EQ(typed.common_texts[1].text, "");

  const auto& matching = a.questions[3];
  EXPECT_EQ(matching.kind, ItemKind::matching);
  EXPECT_EQ(matching.presented, 4);
  // right counts only the attempts with all pairs matched, which is Ann alone. pairs_right adds up
  // the single pairs over the four attempts: 3 + 1 + 1 + 0 = 5.
  EXPECT_EQ(matching.right, 1);
  EXPECT_EQ(matching.pairs_right, 5);
  ASSERT_EQ(matching.pairs.size(), 3u);
  EXPECT_EQ(matching.pairs[0].description, "cat");
  EXPECT_EQ(matching.pairs[0].answer, "meow");
  // Pair k is right where the k-th letter is the k-th of the alphabet. An A in front: ABC and ACB,
  // so 2. A B in the middle: ABC only, so 1. A C at the end: ABC and BAC, so 2. Together they make
  // the 5 above.
  EXPECT_EQ(matching.pairs[0].right, 2);
  EXPECT_EQ(matching.pairs[1].right, 1);
  EXPECT_EQ(matching.pairs[2].right, 2);
  EXPECT_FALSE(matching.discrimination);  // Ed, the lower group, never saw it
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
  // Column i of both arrays belongs to the attempt with percents[i], so the first two columns are
  // the upper group and the last two the lower one.
  const char* q1[] = {"+", "+", "-", "-", "-", "-", "+", "-"};
  const char* q2[] = {"-", "-", "-", "-", "-", "-", "+", "+"};
  for (int i = 0; i < 8; ++i) {
    // The percentage is set directly and not worked out from the answers. This lets question 2 be
    // right only for the weakest students, which gives the negative index.
    quiz::ScoreRecord r{"S" + std::to_string(i), percents[i], 3, 1, "05-01", "09:00", "", {}};
    // All three questions have key A, so the letter is chosen to agree with the mark: A for '+', B
    // for '-'. From the seventh attempt on, the third answer is a default one, meaning not
    // presented.
    r.answers = {given(q1[i][0], q1[i][0] == '+' ? "A" : "B"), given(q2[i][0], q2[i][0] == '+' ? "A" : "B"),
                 i < 6 ? given('+', "A") : quiz::ScoreAnswer{}};
    ASSERT_TRUE(quiz::append_score_record(file, header, r).ok());
  }
  auto a = analyse(
      "title = 'T'\ncourse = 'C'\n[[question]]\nkey = 'A'\ntext = 'Q A) a B) b'\n[[question]]\nkey = 'A'\n"
      "text = 'Q A) a B) b'\n[[question]]\nkey = 'A'\ntext = 'Q A) a B) b'\n",
      file.bytes());
  ASSERT_TRUE(a.questions[0].discrimination);
  EXPECT_DOUBLE_EQ(*a.questions[0].discrimination, 0.5);
  ASSERT_TRUE(a.questions[1].discrimination);
  EXPECT_DOUBLE_EQ(*a.questions[1].discrimination, -1.0);
  EXPECT_FALSE(a.questions[2].discrimination);
  EXPECT_DOUBLE_EQ(a.spread.median, 55.0);  // between 60 and 50
}

// A choice answer's row of the table: label, text and count in columns.
std::string answer_row(const std::string& label, const std::string& text, int count) {
  // The label column is 8 wide and the text column 56. The widths are unsigned, so a longer label
  // or text would wrap round to a huge padding and make std::string throw; callers pass texts
  // already cut to fit.
  std::string row =
      "    " + label + std::string(8 - label.size(), ' ') + text + std::string(56 - text.size(), ' ');
  // The count is aligned right in 6 columns, so 3 gets five blanks before it.
  const std::string n = std::to_string(count);
  return row + std::string(6 - n.size(), ' ') + n + "\n";
}

// The pair is padded to 64 columns and the share aligned right in 10: "cat -> meow" has 11
// characters and gets 53 blanks, "2 of 4" has 6 and gets 4 before it. As in answer_row, longer
// texts would wrap the unsigned padding.
std::string pair_row(const std::string& pair, const std::string& right) {
  return "    " + pair + std::string(64 - pair.size(), ' ') + std::string(10 - right.size(), ' ') + right +
         "\n";
}

TEST(ItemReport, Table) {
  // Bars are scaled to the fullest bin, so a count of 1 gets half the length of a count of 2, and
  // empty bins show no number. The matching question's percentage is of pairs, 5 of 4 x 3 = 12 or
  // 41.7 %, and a missing discrimination prints as "-". Every "+" needs a std::string on one side,
  // since adjacent literals are joined first.
  EXPECT_EQ(item_report(geo_analysis(), ScoreFormat::table),
            "5 attempts: mean 40.0 %, median 50.0 %, standard deviation 41.8 (sample, n - 1)\n"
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
            "    Did you study?\n" +
                answer_row("A", "yes", 3) + answer_row("B", "no", 1) +
                "\n"
                "Question 2 (choice, key B): 2 of 5 right (40.0 %), discrimination 1.00\n"
                "    Capital of Italy?\n" +
                answer_row("A", "Milan", 2) + answer_row("B *", "Rome", 2) + answer_row("C", "Turin", 1) +
                "\n"
                "Question 3 (typed): 2 of 5 right (40.0 %), discrimination 1.00\n"
                "    Capital of France: ____\n"
                "    accepted: \"PARIS\"\n"
                "    most common wrong answers: \"LYON\" 2 (none) 1\n"
                "\n"
                "Question 4 (matching, 3 pairs): 5 of 12 pairs right (41.7 %), 1 of 4 all right, "
                "discrimination -\n"
                "    Match the sounds.\n" +
                pair_row("cat -> meow", "2 of 4") + pair_row("dog -> woof", "1 of 4") +
                pair_row("cow -> moo", "2 of 4") +
                "    most common wrong matchings (letters of the answers as written): \"ACB\" 1 \"BAC\" 1 "
                "\"CAB\" 1\n");
}

TEST(ItemReport, TextsAreCutToTheirColumns) {
  // 70 characters are more than the 56 of the text column, so the report has to shorten this
  // answer.
  const std::string long_answer(70, 'x');
  quiz::MemoryRecordSource file("");
  auto header = []() -> platform::Result<quiz::ScoreFileHeader> { return quiz::make_score_header({false}); };
  ASSERT_TRUE(quiz::append_score_record(file, header, {"A", 100, 1, 1, "", "", "", {given('+', "A")}}).ok());
  const std::string table =
      item_report(analyse("title = 'T'\ncourse = 'C'\n[[question]]\nkey = 'A'\ntext = 'Pick. A) " +
                              long_answer + " B) b'\n",
                          file.bytes()),
                  ScoreFormat::table);
  // 53 letters and the three dots fill the 56 columns exactly, so the padding is empty and the
  // count still stands in its own column. The star in the label marks the key.
  EXPECT_NE(table.find(answer_row("A *", std::string(53, 'x') + "...", 1)), std::string::npos) << table;
}

// The CSV's rows as cells by the header's column names (the fixture's
// texts hold no separators).
std::vector<std::map<std::string, std::string>> csv_rows(const std::string& csv) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    // Rows end in CRLF; getline removes the line feed only, so the carriage return is checked and
    // taken off here. Otherwise it would stick to the last cell and to the last column's name.
    EXPECT_TRUE(line.ends_with('\r'));
    line.pop_back();
    // Starting with one empty cell means that n commas give n + 1 cells: "a,,b" becomes "a", ""
    // and "b", and a trailing comma leaves an empty last cell.
    std::vector<std::string> cells(1);
    for (char c : line) {
      if (c == ',')
        cells.emplace_back();
      else
        cells.back().push_back(c);
    }
    lines.push_back(cells);
  }
  std::vector<std::map<std::string, std::string>> rows;
  for (std::size_t r = 1; r < lines.size(); ++r) {
    EXPECT_EQ(lines[r].size(), lines[0].size()) << r;
    std::map<std::string, std::string> row;
    // The size check above doesn't stop the test, so the second bound keeps a short row from being
    // read past its end. The cells it lacks are then missing from the map.
    for (std::size_t c = 0; c < lines[0].size() && c < lines[r].size(); ++c) row[lines[0][c]] = lines[r][c];
    rows.push_back(row);
  }
  return rows;
}

TEST(ItemReport, CsvHasAColumnPerAnswer) {
  const auto rows = csv_rows(item_report(geo_analysis(), ScoreFormat::csv));
  ASSERT_EQ(rows.size(), 4u);
  using Cells = std::map<std::string, std::string>;
  // at() throws for a name that isn't in the header, so a renamed or dropped column fails the test
  // and is not mistaken for an empty cell.
  auto pick = [](const Cells& row, std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* n : names) out.push_back(row.at(n));
    return out;
  };
  const std::initializer_list<const char*> summary = {
      "question", "kind", "key", "presented", "right", "percent_right", "discrimination"};
  // Key, right, percentage and discrimination are empty for a survey, not 0: they don't apply.
  EXPECT_EQ(pick(rows[0], summary), (std::vector<std::string>{"1", "survey", "", "4", "", "", ""}));
  // An empty cell means that the column doesn't apply to this question, as C does not with two
  // choices, while the 0 under "none" is a real count of blank answers.
  EXPECT_EQ(pick(rows[0], {"A", "B", "C", "T", "other", "none"}),
            (std::vector<std::string>{"3", "1", "", "", "", "0"}));
  EXPECT_EQ(pick(rows[1], summary), (std::vector<std::string>{"2", "choice", "B", "5", "2", "40.0", "1.00"}));
  EXPECT_EQ(pick(rows[1], {"A", "B", "C", "D", "none"}), (std::vector<std::string>{"2", "2", "1", "", "0"}));
  // Ed's blank answer is an empty typed_2, and only its count of 1 sets it apart from an unused
  // column such as typed_3.
  EXPECT_EQ(
      pick(rows[2], {"kind", "right", "typed_1", "typed_1_count", "typed_2", "typed_2_count", "typed_3"}),
      (std::vector<std::string>{"typed", "2", "LYON", "2", "", "1", ""}));
  // A matching question: pairs right, and per pair the attempts that
  // matched it right.
  EXPECT_EQ(pick(rows[3], {"kind", "presented", "right", "percent_right", "A", "B", "C", "D", "typed_1"}),
            (std::vector<std::string>{"matching", "4", "5", "41.7", "2", "1", "2", "", "ACB"}));
}

TEST(ItemReport, Json) {
  const std::string json = item_report(geo_analysis(), ScoreFormat::json);
  // Only fragments are compared, but each fixes the order and spacing of its fields. Mean, median,
  // deviation and discrimination have two decimals, percentages one.
  for (const char* part :
       {"{\"attempts\": 5, \"mean\": 40.00, \"median\": 50.00, \"sample_standard_deviation\": 41.83,",
        "{\"from\": 90, \"to\": 100, \"count\": 1}]",
        "{\"question\": 2, \"kind\": \"choice\", \"text\": \"Capital of Italy?\", \"key\": \"B\", "
        "\"presented\": 5, "
        "\"right\": 2, \"percent_right\": 40.0, \"discrimination\": 1.00, \"picks\": [{\"answer\": \"A\", "
        "\"text\": \"Milan\", \"count\": 2, \"key\": false}, {\"answer\": \"B\", \"text\": \"Rome\", "
        "\"count\": 2, "
        "\"key\": true},",
        "\"accepted\": [\"PARIS\"]",
        "\"wrong_answers\": [{\"answer\": \"LYON\", \"count\": 2}, {\"answer\": \"\", \"count\": 1}]}",
        "\"kind\": \"matching\"",
        "\"pairs\": [{\"description\": \"cat\", \"answer\": \"meow\", \"right\": 2}, ",
        "\"pairs_right\": 5, \"percent_pairs_right\": 41.7"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  }
}

std::string lower(std::string s) {
  // tolower is undefined for negative values other than EOF, and the bytes of UTF-8 characters are
  // negative where char is signed, hence the cast to unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  // The search goes on one character after each hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ItemReport, HtmlPageStandsAloneAndHoldsTheFigures) {
  const std::string page = item_report_html(geo_analysis(), "GEO");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  // Nothing runs and nothing is fetched: no script, no address elsewhere
  // (links only within the page).
  const std::string l = lower(page);
  for (const char* banned : {"<script", "http:", "https:", "src=", "url(", "@import", "<link", "<iframe",
                             "<object", "<img", "onload", "javascript:"})
    EXPECT_EQ(l.find(banned), std::string::npos) << banned;
  // Every match of the longer text is also one of the shorter, so equal numbers mean that each
  // quoted link starts with "#q" and stays within the page.
  EXPECT_EQ(occurrences(l, "href=\""), occurrences(l, "href=\"#q"));
  for (const char* figure :
       {"5 attempts: mean 40.0 %, median 50.0 %, standard deviation 41.8 (sample, n \u2212 1)",
        "Capital of Italy?", "Rome \u2714 right", "2 of 5 right (40.0 %), discrimination 1.00", "LYON",
        "Accepted: <b>PARIS</b>", "5 of 12 pairs right (41.7 %), 1 of 4 attempts with every pair right",
        "<td>cat</td><td>meow</td><td class=\"n\">2 of 4</td>", "4 answered (survey, not graded)"})
    EXPECT_NE(page.find(figure), std::string::npos) << figure;
  // Ten histogram bars, heights by count (2 of 2 is the full 160).
  EXPECT_EQ(occurrences(page, "<rect class=\"h\""), 10);
  // SVG's y axis runs downwards, so the full bar goes from 18 to the base line at 178. A bar for a
  // count of 1 would start lower down.
  EXPECT_NE(page.find("y=\"18\" width=\"56\" height=\"160\""), std::string::npos);
  // One bar of the share right and one of the discrimination per graded
  // question in the overview.
  EXPECT_NE(page.find("<td class=\"n\">40.0 %</td><td><svg"), std::string::npos);
}

TEST(ItemReport, HtmlEscapesQuestionTextsAndStudentAnswers) {
  // Markup characters are put in each place a text can come from: both question texts, a choice,
  // the student's typed answer below and the title given to the page.
  const char* const source = R"(title = 'T'
course = 'C'
[[question]]
key = 'A'
text = 'Is 1 < 2 & "b" > a? ____ A) yes'
[[question]]
key = 'A'
text = 'Pick <i>one</i> A) <b>bold</b> B) plain'
)";
  quiz::MemoryRecordSource file("");
  auto header = []() -> platform::Result<quiz::ScoreFileHeader> {
    return quiz::make_score_header({true, false});
  };
  ASSERT_TRUE(
      quiz::append_score_record(
          file, header, {"A", 0, 2, 0, "", "", "", {given('-', "<script>x</script>"), given('-', "B")}})
          .ok());
  const std::string page = item_report_html(analyse(source, file.bytes()), "<T&T>");
  // Typed answers are reported in capitals, so the page is lowered before the search; "<SCRIPT"
  // would slip past a case-sensitive one.
  EXPECT_EQ(lower(page).find("<script"), std::string::npos);
  // The expected texts also show that escaping happens once: "<" gives "&lt;" and not "&amp;lt;".
  for (const char* escaped :
       {"&lt;SCRIPT&gt;X&lt;/SCRIPT", "Is 1 &lt; 2 &amp; &quot;b&quot; &gt; a?",
        "Pick &lt;i&gt;one&lt;/i&gt;", "&lt;b&gt;bold&lt;/b&gt;", "Item analysis: &lt;T&amp;T&gt;"})
    EXPECT_NE(page.find(escaped), std::string::npos) << escaped;
  // The page's own markup does use <b>, around accepted answers, so the check after this one has
  // to look for "<b>bold", while a bare <i> may not appear at all.
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  EXPECT_EQ(page.find("<b>bold"), std::string::npos);
}

TEST(ItemReport, CommandFindsTheScoreFileBesideTheQuiz) {
  TempFolder dir;
  const std::string source = dir.write("geo.toml", kGeo).string();
  const std::string qiz = (dir / "GEO.QIZ").string();
  ASSERT_EQ(testing::run_command({"build", source, "-o", qiz}).code, kExitOk);
  // With no score file named, the command looks in the quiz's folder for the same name ending in
  // .SCR. It is not there yet, so the error has to give the full path that was tried.
  auto none = testing::run_command({"report", qiz});
  EXPECT_EQ(none.code, kExitFailure);
  EXPECT_NE(none.err.find("no score file " + (dir / "GEO.SCR").string()), std::string::npos) << none.err;

  dir.write("GEO.SCR", geo_scores());
  auto r = testing::run_command({"report", qiz});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_TRUE(r.out.starts_with("5 attempts: mean 40.0 %")) << r.out;
  // The command works from the built quiz and geo_analysis from the source text, so equal output
  // shows that building loses nothing the report needs. This call also names the score file
  // explicitly.
  EXPECT_EQ(testing::run_command({"report", qiz, (dir / "GEO.SCR").string(), std::string("--json")}).out,
            item_report(geo_analysis(), ScoreFormat::json));
  const std::string page = (dir / "report.html").string();
  auto html = testing::run_command({"report", qiz, "--html", "-o", page});
  ASSERT_EQ(html.code, kExitOk) << html.err;
  EXPECT_EQ(html.out, "");
  // The heading "Geo" is the title inside the quiz, not the file name GEO. With -o the page goes
  // to the file and standard output stays empty.
  EXPECT_EQ(TempFolder::read(page), item_report_html(geo_analysis(), "Geo"));
  // Two output formats at once are a usage error, with an exit code different from that of a
  // missing score file.
  EXPECT_EQ(testing::run_command({"report", qiz, "--html", "--csv"}).code, kExitUsage);

  // A score file of another quiz (two questions, not three) is refused.
  quiz::MemoryRecordSource other("");
  auto header = []() -> platform::Result<quiz::ScoreFileHeader> {
    // Two flags make a score file of two questions, against the four in kGeo.
    return quiz::make_score_header({false, true});
  };
  ASSERT_TRUE(quiz::append_score_record(other, header, {"X", 0, 1, 0, "", "", "", {}}).ok());
  const std::string wrong = dir.write("OTHER.SCR", other.bytes()).string();
  auto mismatch = testing::run_command({"report", qiz, wrong});
  EXPECT_EQ(mismatch.code, kExitFailure);
  // The message has to name both files with their question counts, so the user can see which one
  // doesn't belong.
  EXPECT_NE(mismatch.err.find(wrong + " records 2 questions but " + qiz + " has 4"), std::string::npos)
      << mismatch.err;
}

}  // namespace
}  // namespace velmar::tools
