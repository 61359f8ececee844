// Item analysis of a quiz over its recorded attempts: how each question
// fared, which answers were picked, and how the attempts' percentages
// spread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/score_file.h"
#include "quizfile/score_report.h"

namespace velmar::tools {

enum class ItemKind { survey, choice, typed };

struct QuestionAnalysis {
  int question = 0;  // from 1
  ItemKind kind = ItemKind::choice;
  std::string key;  // the right letter of a choice question; "" otherwise
  int presented = 0;
  int right = 0;  // marked "+"
  // Choice and survey questions: each answer letter written in the text and
  // any other letter recorded, with how often it was picked, then "" for no
  // answer.
  std::vector<std::pair<std::string, int>> picks;
  // Typed answers: the five most common wrong texts, most common first (""
  // for none typed).
  std::vector<std::pair<std::string, int>> wrong_texts;
  // The share right in the upper 27 % of the attempts by percentage less
  // the share right in the lower 27 %; none for survey questions, with fewer
  // than two attempts, or when a group never saw the question.
  std::optional<double> discrimination;
};

struct AttemptSpread {
  int attempts = 0;
  double mean = 0;
  double median = 0;
  double deviation = 0;        // standard deviation over the attempts (divided by their count)
  std::array<int, 10> bins{};  // 0-9, 10-19, ..., 90-100 percent
};

struct ItemAnalysis {
  AttemptSpread spread;
  std::vector<QuestionAnalysis> questions;
};

// The score file must have one answer field per question of the quiz.
ItemAnalysis analyse_items(const quiz::QuizModel& quiz, const quiz::ScoreFile& scores);

std::string item_report(const ItemAnalysis& analysis, ScoreFormat format);

}  // namespace velmar::tools
