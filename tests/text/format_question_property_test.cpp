// Seeded random texts full of markup: whatever the text, key and limit, the
// formatter returns, stays within its 20 lines of each kind, keeps the line
// widths the screen can show, and writes only valid orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "format_fixture.h"

namespace velmar::text::testing {
namespace {

// Pieces that the formatter reacts to, mixed with words and odd bytes.
const char* const kPieces[] = {"A)",      "B)", "C)",   "A}",   "D}",         ")",     "}",   "@",
                               "@@",      "\\", "FITB", "fitb", "*",          "::",    "[",   "]",
                               "[X.TXT]", " ",  "   ",  "word", "longerword", "EXACT", "x(y)"};

std::string random_text(std::mt19937& gen) {
  // Both ends of the range count, so piece can go four past the last index: the first of these
  // gives a long word, the other three a random byte.
  std::uniform_int_distribution<int> length(0, 880), piece(0, std::size(kPieces) + 3), byte(0, 255);
  const std::size_t target = length(gen);
  std::string text;
  while (text.size() < target) {
    const int p = piece(gen);
    if (p < static_cast<int>(std::size(kPieces))) {
      text += kPieces[p];
    } else if (p == static_cast<int>(std::size(kPieces))) {
      // Up to 120 characters, well over the 71 of a question line, so that words without a blank
      // to break at occur too.
      text += std::string(std::uniform_int_distribution<int>(1, 120)(gen), 'w');  // a very long word
    } else {
      text += static_cast<char>(byte(gen));
    }
  }
  // The last piece may overshoot the target; cutting it can leave half a marker, such as "FIT", at
  // the end.
  text.resize(target);
  return text;
}

// A failed ASSERT returns only from this function, so the caller has to check for a fatal failure
// itself.
void expect_sound(const Formatter& fm, const std::string& text) {
  const FormattedQuestion& f = fm.f;
  ASSERT_GE(f.question_line_count, 0) << text;
  ASSERT_LE(f.question_line_count, 20) << text;
  ASSERT_GE(f.answer_line_count, 0) << text;
  ASSERT_LE(f.answer_line_count, 20) << text;
  ASSERT_GE(f.answer_count, 0);
  ASSERT_LE(f.answer_count, 20);
  ASSERT_GE(f.answer_columns, 1);
  ASSERT_LE(f.answer_columns, 4);
  ASSERT_GE(f.answer_indent, 0) << text;
  ASSERT_LE(f.answer_indent, 36) << text;
  ASSERT_LE(f.note_text.size(), 71u);
  // Lines are numbered from 1; entry 0 is not part of the result.
  for (int k = 1; k <= f.question_line_count; ++k) {
    ASSERT_LE(f.question_lines[k].size(), 71u) << text << "\nline " << k;
  }
  // Lines past the count must be empty, so that no leftover can be taken for an answer.
  for (int k = f.answer_line_count + 1; k <= 20; ++k) ASSERT_TRUE(f.answer_lines[k].empty());
  // A survey fill-in shows its first answer as written, not cut to the limit, so the width check
  // below does not apply to it.
  const bool survey_fill_in = f.typed_answer > 1 && (f.correct_letter == 'Z' || f.correct_letter == ' ');
  if (!survey_fill_in) {
    for (int k = 1; k <= f.answer_line_count; ++k) {
      ASSERT_LE(f.answer_lines[k].size() + f.answer_indent, 72u) << text << "\nanswer " << k;
    }
  }
}

// Entries the formatter writes name an answer (1-20); others are left alone.
void expect_rows_written_in_range(const AnswerOrderTable& before, const AnswerOrderTable& after) {
  // Only changed entries are checked, because a stored row may have held values outside 1 to 20
  // before the run.
  for (std::size_t q = 0; q < before.size(); ++q) {
    for (std::size_t k = 0; k < before[q].size(); ++k) {
      if (after[q][k] != before[q][k]) {
        ASSERT_TRUE(after[q][k] >= 1 && after[q][k] <= 20);
      }
    }
  }
}

TEST(FormatQuestionPropertyTest, AnyTextStaysWithinTheLimits) {
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 gen(20240611);
  for (int i = 0; i < 3000; ++i) {
    Formatter fm;
    const std::string text = random_text(gen);
    // Any byte value may come up, so keys and limits that are no letters are covered as well.
    const char key = static_cast<char>(gen() % 256);
    const char limit = static_cast<char>(gen() % 256);
    fm.reuse = gen() % 2 == 1;
    fm.clock.set(static_cast<double>(gen() % 86400));
    if (gen() % 3 == 0) {  // a stored row, valid or not
      // Gives 0 to 21, one value beyond each end of the valid 1 to 20. Row 0 belongs to question
      // 1, the number that run uses by default.
      for (int& v : fm.table[0]) v = static_cast<int>(gen() % 22);
    }
    // Copied after the row is filled and before the run, so that a difference can only come from
    // the formatter.
    const AnswerOrderTable before = fm.table;
    fm.run(text, {.key = key,
                  .shuffle_limit = limit,
                  .randomize = gen() % 2 == 1,
                  .fill_in_limit = static_cast<int>(gen() % 3 == 0 ? gen() % 30 : 20)});
    expect_sound(fm, text);
    expect_rows_written_in_range(before, fm.table);
    // Stops at the first bad text instead of repeating the failure for the rest.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(FormatQuestionPropertyTest, SameTimeSameResult) {
  std::mt19937 gen(77);
  for (int i = 0; i < 300; ++i) {
    const std::string text = random_text(gen);
    const char key = static_cast<char>('A' + gen() % 20);
    // Two separate formatters share no table or random state, so equal results have to come from
    // the equal clock and input.
    Formatter a, b;
    a.clock.set(1234.5);
    b.clock.set(1234.5);
    a.run(text, {.key = key, .shuffle_limit = 'T', .randomize = true});
    b.run(text, {.key = key, .shuffle_limit = 'T', .randomize = true});
    ASSERT_EQ(a.answer_lines(), b.answer_lines()) << text;
    ASSERT_EQ(a.question_lines(), b.question_lines()) << text;
    // Comparing the table too makes sure that the stored answer order agrees, not just the lines
    // on display.
    ASSERT_EQ(a.table, b.table);
    ASSERT_EQ(a.f.correct_letter, b.f.correct_letter);
  }
}

}  // namespace
}  // namespace velmar::text::testing
