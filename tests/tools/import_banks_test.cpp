// Banks written the way teachers write them (import_banks/), imported and
// built: the built quiz asks and grades what the bank meant.
#include <gtest/gtest.h>

#include <regex>

#include "platform/temp_folder.h"
#include "quiz/grading.h"
#include "quizfile/question_facts.h"
#include "quizfile/quiz_model_io.h"
#include "tools/command_runner.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;

struct BuiltBank {
  testing::CommandOutcome imported, built;
  std::vector<int> warning_lines;  // the bank's lines the import warned about
  quiz::QuizModel model;
};

BuiltBank import_and_build(const std::string& bank) {
  TempFolder dir;
  BuiltBank b;
  const std::string path = std::string(VELMAR_IMPORT_BANKS) + "/" + bank;
  const std::string source = (dir.path() / "bank.toml").string();
  const std::string qiz = (dir.path() / "BANK.QIZ").string();
  b.imported = testing::run_command({"import", path, "-o", source});
  const std::regex line(std::regex_replace(bank, std::regex("\\."), "\\.") + ":([0-9]+):");
  for (std::sregex_iterator m(b.imported.err.begin(), b.imported.err.end(), line), end; m != end; ++m)
    b.warning_lines.push_back(std::stoi((*m)[1]));
  b.built = testing::run_command({"build", source, "-o", qiz});
  if (auto bytes = read_host_file(qiz)) {
    if (auto model = read_quiz_model(*bytes)) b.model = *model;
  }
  return b;
}

QuestionFacts facts_of(const quiz::QuestionRecord& q) {
  return question_facts(q.text, q.answer_code, q.shuffle_limit);
}

bool accepts(const quiz::QuestionRecord& q, std::string_view typed) {
  const QuestionFacts f = facts_of(q);
  return f.fill_in && quiz::fill_in_matches(typed, quiz::accepted_answers(f.formatted));
}

TEST(ImportedBanks, GiftBankMeansWhatTheTeacherWrote) {
  const BuiltBank b = import_and_build("biology.gift");
  ASSERT_EQ(b.imported.code, kExitOk) << b.imported.err;
  EXPECT_NE(b.imported.out.find(": 14 questions imported"), std::string::npos) << b.imported.out;
  // Answer feedback (5, 19, 43), the tolerance (23), the answers too long
  // for the field (33, 49), the essay (35), the partial weights (37, 39),
  // the letter the code page lacks (41) and the general feedback too long
  // for the note (45).
  EXPECT_EQ(b.warning_lines, (std::vector<int>{5, 19, 23, 33, 35, 37, 39, 41, 43, 45, 49}));
  ASSERT_EQ(b.built.code, kExitOk) << b.built.err;
  const auto& qs = b.model.questions;
  ASSERT_EQ(qs.size(), 14u);

  // Score recorded (so the name is asked), answers shuffled, verdicts at
  // once because the bank has feedback to show; all fixed.
  const auto& options = b.model.header.options;
  for (int k : {0, 3, 5, 6, 7, 8}) EXPECT_EQ(options[static_cast<std::size_t>(k)].value, "YES") << k + 1;
  for (int k : {1, 2, 4}) EXPECT_EQ(options[static_cast<std::size_t>(k)].value, " NO") << k + 1;
  for (const auto& o : options) EXPECT_EQ(o.fixed_mark, '*');

  const QuestionFacts powerhouse = facts_of(qs[0]);
  EXPECT_FALSE(powerhouse.fill_in);
  EXPECT_EQ(powerhouse.answer_count, 4);
  EXPECT_EQ(powerhouse.formatted.note_text, "Mitochondria are the power plants of the cell.");

  // A short answer is a fill-in compared exactly, case aside.
  EXPECT_TRUE(accepts(qs[1], "bit"));
  EXPECT_TRUE(accepts(qs[1], " BIT "));
  EXPECT_FALSE(accepts(qs[1], "BAT"));
  EXPECT_FALSE(accepts(qs[1], "bits"));

  const QuestionFacts water = facts_of(qs[2]);
  EXPECT_EQ(water.formatted.question_lines[1], "What is H2O commonly called?");
  EXPECT_TRUE(accepts(qs[2], "h2o"));
  EXPECT_TRUE(accepts(qs[2], "Water"));
  EXPECT_EQ(facts_of(qs[3]).formatted.question_lines[1], "Which of these is not a mammal?");

  const QuestionFacts cell_wall = facts_of(qs[4]);
  EXPECT_EQ(cell_wall.formatted.note_text, "Plant cell walls are made of cellulose.");
  EXPECT_LT(qs[4].shuffle_limit - 64, 2);  // True stays first

  EXPECT_TRUE(accepts(qs[5], "46"));
  EXPECT_FALSE(accepts(qs[5], "4.6"));
  EXPECT_FALSE(accepts(qs[5], "64"));
  EXPECT_TRUE(qs[6].is_matching());
  EXPECT_TRUE(accepts(qs[7], "Deoxyribonucleic"));

  const QuestionFacts origin = facts_of(qs[8]);
  EXPECT_EQ(origin.formatted.question_lines[1], "Who wrote On the Origin of Species?");
  EXPECT_EQ(origin.formatted.question_lines[2], "     Pick one.");
  EXPECT_NE(qs[9].text.find("Sklodowska"), std::string::npos);
  EXPECT_TRUE(accepts(qs[10], "light green"));
  EXPECT_EQ(facts_of(qs[11]).formatted.note_text, "");
  EXPECT_EQ(facts_of(qs[12]).formatted.note_text, "Three bases make one codon.");
  EXPECT_TRUE(accepts(qs[12], "three"));
  EXPECT_FALSE(accepts(qs[12], "thr"));
}

TEST(ImportedBanks, AikenBankKeepsEveryKeyThatNamesAnAnswer) {
  const BuiltBank b = import_and_build("history.txt");
  ASSERT_EQ(b.imported.code, kExitOk) << b.imported.err;
  EXPECT_EQ(b.warning_lines, (std::vector<int>{41, 54}));  // ł, then ANSWER: E
  ASSERT_EQ(b.built.code, kExitOk) << b.built.err;
  const auto& qs = b.model.questions;
  ASSERT_EQ(qs.size(), 9u);
  std::string keys;
  for (const auto& q : qs) keys += q.answer_code;
  EXPECT_EQ(keys, "BCDBCBABA");                       // "ANSWER: d", "ANSWER: b" and "Answer: C" among them
  EXPECT_EQ(b.model.header.options[6].value, " NO");  // no feedback: verdicts at the end
}

// A bank as Moodle exports it, with a picture pasted into a question.
TEST(ImportedBanks, MoodleBankShowsItsPictureAndMeansWhatTheTeacherWrote) {
  const BuiltBank b = import_and_build("cells.xml");
  ASSERT_EQ(b.imported.code, kExitOk) << b.imported.err;
  EXPECT_NE(b.imported.out.find(": 5 questions imported"), std::string::npos) << b.imported.out;
  // The penalty (15), the part marks (105), the extra match (163), the
  // essay (199) and the cloze question (219).
  EXPECT_EQ(b.warning_lines, (std::vector<int>{15, 105, 163, 199, 219}));
  ASSERT_EQ(b.built.code, kExitOk) << b.built.err;
  const auto& qs = b.model.questions;
  ASSERT_EQ(qs.size(), 5u);

  // The picture is the question's graphic, drawn from the PNG in the bank.
  ASSERT_EQ(b.model.graphics.size(), 1u);
  const quiz::Graphic& g = b.model.graphics[0];
  EXPECT_EQ(g.name, "CELLDIAG");
  const QuestionFacts diagram = facts_of(qs[0]);
  EXPECT_EQ(diagram.formatted.question_lines[1].find("[CELLDIAG"), std::string::npos);  // links are not shown
  EXPECT_NE(qs[0].text.find("[CELLDIAG.BMP]"), std::string::npos);
  // 96 x 64 fitted to 480 x 320: white bands of 32 rows above and below,
  // the cell's outline across the middle row.
  const auto row = [&](int y) {
    return std::string_view(g.full_image).substr(static_cast<std::size_t>(y) * 60, 60);
  };
  EXPECT_EQ(row(10), std::string(60, '\0'));
  EXPECT_EQ(row(380), std::string(60, '\0'));
  EXPECT_NE(row(192).find_first_not_of('\0'), std::string_view::npos);
  EXPECT_EQ(qs[0].answer_code, 'B');
  EXPECT_EQ(diagram.answer_count, 3);
  EXPECT_EQ(diagram.formatted.note_text, "The nucleus holds the DNA.");

  EXPECT_EQ(qs[1].answer_code, 'B');  // false
  EXPECT_TRUE(accepts(qs[2], "dna"));
  EXPECT_FALSE(accepts(qs[2], "DMA"));
  EXPECT_FALSE(accepts(qs[2], "RNA"));  // part marks in Moodle, wrong here
  EXPECT_TRUE(accepts(qs[3], "46"));
  EXPECT_FALSE(accepts(qs[3], "4 6"));
  EXPECT_TRUE(qs[4].is_matching());
}

}  // namespace
}  // namespace velmar::tools
