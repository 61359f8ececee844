// check: each kind of quiz-time problem is found on its own, and a sound
// quiz has none.
#include <gtest/gtest.h>

#include <functional>

#include "quiz_files/question_records.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/scramble.h"
#include "quizfile/check_quiz.h"
#include "quizfile/quiz_source.h"
#include "tools/source_fixture.h"

namespace velmar::tools {
namespace {

// Parses one small sound quiz, breaks the model in one way at a time and expects check_quiz to
// report that break and nothing else. base() parses this source afresh on each call, so no change
// leaks into the next case. The source has a survey question, a choice question with two links and
// a matching question, along with the document and the graphic that the links name. Five blanks
// before [PIC.BMP] leave room for the link's label, and single quotes keep TOML from reading the
// backslashes as escapes.
const std::string kBaseSource = R"(title = "Base"
course = "C"
access_numbers = [1, -2]
[[question]]
key = "Z"
text = "Survey? A) yes B) no"
[[question]]
key = "B"
text = "See [DOC.TXT] and [PIC.BMP]. A) one B) two"
[[question]]
text = 'Match. A) a \ b B) c \ d'
[[document]]
name = "DOC.TXT"
text = "Nothing linked here:     [PIC.BMP]"
[[graphic]]
name = "PIC"
image = ')" + std::string(std::size_t{2} * 23040, '0') +
                                R"('
)";

// A source that does not parse throws, and Google Test reports that as a failed test with the
// parser's message, so a broken fixture cannot pass for a finding of check_quiz.
quiz::QuizModel base() {
  auto m = parse_quiz_source(kBaseSource, "base.toml", ".", BuildOptions{});
  if (!m) throw std::runtime_error(m.error().message);
  return std::move(*m);
}

// The record holds the key twice, as a plain letter and in scrambled form. Both are set here, so a
// case that changes the key does not leave the two disagreeing.
void set_code(quiz::QuestionRecord& q, char code) {
  q.answer_code = code;
  q.code_field = quiz::scramble_answer_code(code, quiz::fixed_keys());
}

TEST(CheckQuiz, SoundQuizzesHaveNoProblems) {
  EXPECT_EQ(check_quiz(base()), std::vector<std::string>{});
  platform::testing::TempFolder dir;
  // The full source is read from files in the temporary folder, so dir has to be alive until this
  // call returns.
  auto full = read_quiz_source(testing::write_full_source(dir), BuildOptions{});
  ASSERT_TRUE(full.ok()) << full.error().message;
  EXPECT_EQ(check_quiz(*full), std::vector<std::string>{});
}

TEST(CheckQuiz, FindsEachProblemOnItsOwn) {
  // Counts from 1, as the messages do: q(m, 2) is m.questions[1], the one reported as "question
  // 2".
  auto q = [](quiz::QuizModel& m, int k) -> quiz::QuestionRecord& {
    return m.questions[static_cast<std::size_t>(k - 1)];
  };
  // Each "@" ends a line, so this makes 21 lines, one more than the 20 a question may take.
  std::string many_lines;
  for (int i = 0; i < 21; ++i) many_lines += "line@";
  // Eleven answers, A to K, of 80 letters each. The question itself stays short, so only the limit
  // on the answers is passed.
  std::string long_answers = "Q?";
  for (char c = 'A'; c < 'A' + 11; ++c) long_answers += std::string(" ") + c + ") " + std::string(80, c);
  // The change is made to a fresh model, and the message need only be a part of the problem
  // reported.
  struct Case {
    const char* what;
    std::function<void(quiz::QuizModel&)> change;
    const char* message;
  } cases[] = {
      {"improper code", [&](auto& m) { set_code(q(m, 2), '@'); }, "question 2: improper answer code '@'"},
      {"code U-Y", [&](auto& m) { set_code(q(m, 2), 'W'); },
       "question 2: answer code 'W' is not a letter from A to T or Z"},
      {"key beyond answers", [&](auto& m) { set_code(q(m, 2), 'C'); },
       "question 2: key 'C' names no answer; the text has 2 answers"},
      {"question lines", [&](auto& m) { q(m, 2).text = many_lines + " A) a B) b"; },
       "question 2: the question takes more than 20 lines"},
      {"answer lines", [&](auto& m) { q(m, 2).text = long_answers; },
       "question 2: the answers take more than 20 lines"},
      {"matching width",
       [&](auto& m) {
         // The widths are added: 40 for the description and 30 for the answer make 70, over the
         // limit of 68, though neither passes it alone. The second pair is short and does not
         // affect the sum.
         q(m, 3).text = "Match. A) " + std::string(40, 'd') + " \\ " + std::string(30, 'a') + " B) x \\ y";
       },
       "question 3: the longest description and the longest answer add up to more than 68 columns"},
      {"missing document", [&](auto& m) { q(m, 2).text = "See [NOPE.TXT] A) one B) two"; },
       "question 2: the link [NOPE.TXT] names no document of this quiz"},
      {"missing graphic", [&](auto& m) { q(m, 2).text = "See [NOPE.BMP] A) one B) two"; },
       "question 2: the link [NOPE.BMP] names no graphic of this quiz"},
      {"malformed link", [&](auto& m) { q(m, 2).text = "See [.TXT] A) one B) two"; },
       "question 2: a document link ending in .TXT] or .DOC] has no name"},
      {"document line link",
       [&](auto& m) { m.documents[0].lines.push_back("then      [PIC.BMP] and     [GONE.DOC]"); },
       "document DOC.TXT line 2: the link [GONE.DOC] names no document of this quiz"},
      {"survey count too high", [&](auto& m) { m.header.survey_count = 2; },
       "question 2 is in the survey section (the survey count is 2) but its key is 'B', not Z"},
      {"Z in graded section", [&](auto& m) { m.header.survey_count = 0; },
       "question 1 has the survey key Z but lies in the graded section"},
      {"survey beyond the quiz",
       [&](auto& m) {
         // All three questions get the key Z here. Otherwise questions 2 and 3 would also be
         // reported as survey questions without that key, and the case would find more than one
         // problem.
         m.header.survey_count = 4;
         set_code(q(m, 2), 'Z');
         set_code(q(m, 3), 'Z');
       },
       "the survey count is 4 but the quiz has only 3 questions"},
      {"matching count", [&](auto& m) { q(m, 3).matching_count = 3; },
       "question 3: the matching question has 2 items, but the record says 3"},
      {"matching mark on a choice question", [&](auto& m) { q(m, 2).matching_count = 2; },
       "question 2: the record says matching with 2 items, but the text is not a matching question"},
      {"missing X", [&](auto& m) { q(m, 1).matching_flag = ' '; },
       "question 3 is a matching question, but the first question record lacks the 'X' mark"},
      {"instructions", [&](auto& m) { m.header.graded_instructions = "1@2@3@4@5@6@7"; },
       "the instructions take 7 lines; the instructions screen shows 6"},
      {"an option's number over three digits", [&](auto& m) { m.header.time_limit = 1791; },
       "option 11 (the quiz time limit) is 1791; the options screen shows 0 to 999"},
      {"a negative option number", [&](auto& m) { m.header.settings.question_seconds = -5; },
       "option 10 (the time limit per question) is -5"},
      {"an access number no one can type",
       [&](auto& m) {
         // The 5 is unused, which keeps the finding about used-up numbers out of this case. The
         // message gives the position in the list, counted from 1.
         m.access_numbers = {5, 1577057294};
       },
       "access number 2 is 1577057294, which no student can type"},
      {"an access number listed twice",
       [&](auto& m) {
         // A used number is stored as a negative, so 5 and -5 are the same number, once unused and
         // once used. Duplicates have to be compared without the sign.
         m.access_numbers = {5, 6, -5};
       },
       "the access number 5 is listed twice, so two students can use it"},
      {"a link label over the text",
       [&](auto& m) { m.documents[0].lines.push_back("the cell is in [PIC.BMP]"); },
       "document DOC.TXT line 2: the viewer's label for the link [PIC.BMP] covers \"s in\" of the text"},
      {"HTML in a question", [&](auto& m) { q(m, 2).text = "Is <b>this</b> it? A) one B) two"; },
       "question 2: HTML or markdown left in the text, which students see as typed: <b>, </b>"},
      {"markdown in a document", [&](auto& m) { m.documents[0].lines.push_back("# Cells"); },
       "document DOC.TXT line 2: HTML or markdown left in the text, which students see as typed: # "},
      {"HTML in the instructions", [&](auto& m) { m.header.graded_instructions = "Read&nbsp;well"; },
       "the instructions: HTML or markdown left in the text, which students see as typed: &nbsp;"},
      {"a fill-in answer wider than the field",
       [&](auto& m) { q(m, 2).text = "Name it. A) cell B) wall FITB mitochondrial membrane*mito"; },
       "question 2: the accepted answer \"MITOCHONDRIAL MEMBRANE\" has 22 characters; the fill-in field "
       "holds 20"},
      {"access numbers used up",
       [&](auto& m) {
         // Both numbers are negative and thus used. The base quiz has 1 and -2, which leaves one
         // free and gives no finding.
         m.access_numbers = {-1, -2};
       },
       "every access number has been used"},
  };
  for (const auto& c : cases) {
    quiz::QuizModel m = base();
    c.change(m);
    auto problems = check_quiz(m);
    // The exact count shows that a change sets off no second finding. ASSERT also ends the test
    // when the list is empty, before problems[0] is read.
    ASSERT_EQ(problems.size(), 1u) << c.what << ":\n" << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find(c.message), std::string::npos) << c.what << ": " << problems[0];
  }
}

TEST(CheckQuiz, BlankSurveyCountMeansNoSurveyUnlessQuestionOneIsZ) {
  quiz::QuizModel m = base();
  m.header.survey_count = 32;  // a blank byte; question 1 is Z, so it counts as 32
  auto problems = check_quiz(m);
  ASSERT_FALSE(problems.empty());
  // Question 2 has the key B and would lie within a survey section of 32, so more than one problem
  // can come back. The number of problems is therefore not checked.
  EXPECT_NE(problems[0].find("the survey count is 32"), std::string::npos);
  set_code(m.questions[0], 'A');
  EXPECT_EQ(check_quiz(m), std::vector<std::string>{});  // read as 0
}

}  // namespace
}  // namespace velmar::tools
