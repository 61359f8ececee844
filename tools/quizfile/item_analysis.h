// Item analysis of a quiz over its recorded attempts: how each question
// fared, which answers were picked, and how the attempts' percentages
// spread. The score file is read in place (ScoreFileView) in one pass over
// its records; texts become UTF-8 only for what the report shows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/score_file.h"

namespace velmar::tools {

enum class ItemKind { survey, choice, typed, matching };

// One answer of a choice (or survey choice) question and how often it was
// picked.
struct ChoicePick {
  std::string answer;  // its letter "A".."T", another recorded letter, or "" for no answer
  std::string text;    // the answer as written in the question (UTF-8); "" when the text has none
  int count = 0;
  bool key = false;  // the right answer
};

struct TextCount {
  std::string text;  // UTF-8, as recorded (upper case)
  int count = 0;
};

// One pair of a matching question: a description and its own answer.
struct MatchPair {
  std::string description;  // UTF-8
  std::string answer;       // UTF-8
  int right = 0;            // attempts that matched this pair right
};

struct QuestionAnalysis {
  int question = 0;  // from 1
  ItemKind kind = ItemKind::choice;
  std::string text;  // the question without its answers (UTF-8)
  std::string key;   // the right letter of a choice question; "" otherwise
  int presented = 0;
  int right = 0;  // marked "+" (a matching question: every pair right)
  // Choice and survey choice questions: each answer written in the text and
  // any other letter recorded, with how often it was picked, then "" for no
  // answer.
  std::vector<ChoicePick> picks;
  // Typed answers: the five most common wrong texts, most common first (""
  // for none typed); a survey question's five most common answers.
  std::vector<TextCount> common_texts;
  std::vector<std::string> accepted;  // a fill-in question's accepted answers (UTF-8)
  // Matching questions: the pairs in written order.
  std::vector<MatchPair> pairs;
  int pairs_right = 0;  // pairs matched right over all attempts that saw the question
  // The share right in the upper 27 % of the attempts by percentage less
  // the share right in the lower 27 %; none for survey questions, with fewer
  // than two attempts, or when a group never saw the question.
  std::optional<double> discrimination;
};

struct AttemptSpread {
  int attempts = 0;
  double mean = 0;
  double median = 0;
  // The sample standard deviation of the percentages (divided by n - 1, as
  // Moodle's quiz statistics give it); none below two attempts.
  std::optional<double> deviation;
  std::array<int, 10> bins{};  // 0-9, 10-19, ..., 90-100 percent
};

struct ItemAnalysis {
  AttemptSpread spread;
  std::vector<QuestionAnalysis> questions;
};

// The score file must have one answer field per question of the quiz.
ItemAnalysis analyse_items(const quiz::QuizModel& quiz, const quiz::ScoreFileView& scores);

// "5 attempts: mean 40.0 %, median 50.0 %, standard deviation 41.8 (sample,
// n - 1)", with `minus` between n and 1.
std::string spread_summary(const AttemptSpread& s, const char* minus);

const char* kind_name(ItemKind kind);
bool is_graded(const QuestionAnalysis& q);  // not a survey question

// What the common texts of a question are, as a heading: "most common wrong
// answers", "most common wrong matchings" (the letters typed, in the
// question's own order) or "most common answers" (a survey question).
const char* common_texts_heading(const QuestionAnalysis& q);

// Right answers and what they are counted of: pairs for a matching
// question, attempts for the others.
int right_count(const QuestionAnalysis& q);
int right_whole(const QuestionAnalysis& q);

// Share of part in whole in percent; 0 when whole is 0.
double percent_of(int part, int whole);

}  // namespace velmar::tools
