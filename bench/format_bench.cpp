// Formatting every question of a 350-question large-format quiz, the way the
// quiz run does it once per question before the graded section starts, and
// finding the links of the same texts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "text/document_link.h"
#include "text/format_question.h"

// The benchmark loops name their unused loop variable "_", as the library
// shows; the analyzer takes it for a dead store.
namespace {

constexpr int kQuestions = 350;
constexpr std::size_t kTextWidth = 880;  // the large record format's text field

std::string words(int n, int seed) {
  static const char* const kWords[] = {"planet",  "ocean",   "river",  "the",    "of",   "which",
                                       "largest", "closest", "number", "answer", "first"};
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(kWords[(seed + i * 7) % 11]) + " ";
  return s;
}

// A mix of the question kinds a quiz holds, blank padded like the record.
std::string question_text(int q) {
  std::string text;
  switch (q % 5) {
    case 0:  // five answers, a question of several lines
      text = words(40, q) + "? A) " + words(3, q + 1) + "B) " + words(2, q + 2) + "C) " + words(4, q + 3) +
             "D) " + words(3, q + 4) + "E) None of these";
      break;
    case 1:  // twelve short answers in columns, with a document link
      text = "[READ" + std::to_string(q % 9) + ".TXT] " + words(12, q) + "?";
      for (int k = 0; k < 12; ++k)
        text += std::string(" ") + static_cast<char>('A' + k) + ") " + words(1, q + k);
      break;
    case 2:  // fill-in with alternatives and a note
      text = words(20, q) + "____. A) Pacific FITB Pacific Ocean*The Pacific*Pacific sea :: " + words(8, q);
      break;
    case 3:  // matching
      text =
          "Match each author with a work. A) Homer \\ The Odyssey B) Virgil \\ The Aeneid "
          "C) Dante \\ The Divine Comedy D) Milton \\ Paradise Lost E) Goethe \\ Faust";
      break;
    default:  // a long question with forced breaks and long answers
      text = words(30, q) + "@" + words(25, q + 1) + "@" + words(20, q + 2) + " A) " + words(18, q) + "B) " +
             words(16, q + 5) + "C) " + words(5, q + 6);
      break;
  }
  text.resize(kTextWidth, ' ');
  return text;
}

std::vector<std::string> quiz_texts() {
  std::vector<std::string> texts;
  for (int q = 1; q <= kQuestions; ++q) texts.push_back(question_text(q));
  return texts;
}

void BM_FormatLargeQuiz(benchmark::State& state) {
  const std::vector<std::string> texts = quiz_texts();
  const std::string code{static_cast<char>('B' ^ 0x5A), static_cast<char>(0x5A)};
  velmar::platform::VirtualClock clock;
  velmar::platform::Random random;
  velmar::text::AnswerOrderTable table(kQuestions);
  velmar::text::FormattedQuestion f;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    for (int q = 0; q < kQuestions; ++q) {
      bool reuse = true;
      const velmar::text::QuestionToFormat question{.question_text = texts[q],
                                                    .answer_code = code,
                                                    .shuffle_limit = 'E',
                                                    .randomize = true,
                                                    .question_number = q + 1,
                                                    .fill_in_limit = 20};
      velmar::text::format_question(question, reuse, table, f, random, clock);
      benchmark::DoNotOptimize(f.answer_line_count);
    }
  }
  state.SetItemsProcessed(state.iterations() * kQuestions);
}
BENCHMARK(BM_FormatLargeQuiz)->Unit(benchmark::kMicrosecond);

void BM_FindLinksLargeQuiz(benchmark::State& state) {
  const std::vector<std::string> texts = quiz_texts();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    for (const std::string& t : texts) {
      velmar::text::DocumentLinks l = velmar::text::scan_links(t);
      benchmark::DoNotOptimize(l.document_position);
    }
  }
  state.SetItemsProcessed(state.iterations() * kQuestions);
}
BENCHMARK(BM_FindLinksLargeQuiz)->Unit(benchmark::kMicrosecond);

}  // namespace
