// Question order of the survey and graded sections.
#include "quiz/question_order.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmar::quiz {
namespace {

// Questions from this count on are drawn only for nine tenths of the
// positions; the rest fill the gaps in order.
constexpr int kPartialDrawFrom = 300;

// A position 0..count-1 drawn as floor(RND * count). The clamp keeps a value
// of RND just below 1 from rounding up to count.
int draw_index(platform::Random& random, int count) {
  const int k = static_cast<int>(std::floor(random.next() * count));
  return std::clamp(k, 0, count - 1);
}

// The stored matching item count: 0 or a blank means no matching question.
int matching_items(std::uint8_t stored_count) { return stored_count == ' ' ? 0 : stored_count; }

}  // namespace

QuestionOrder build_survey_order(int survey_count) {
  QuestionOrder order(static_cast<std::size_t>(std::max(survey_count, 0)));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i) + 1;
  return order;
}

QuestionOrder build_graded_order(int question_count, int survey_count, bool random_order, int selected_count,
                                 platform::Random& random) {
  const int graded = question_count - survey_count;
  if (graded <= 0) return {};
  constexpr int kEmpty = 0;
  QuestionOrder order(static_cast<std::size_t>(graded), kEmpty);

  if (!random_order) {
    for (int i = 0; i < graded; ++i) order[i] = survey_count + 1 + i;
  } else {
    // round(0.9 * G) in integers, halves upward.
    const int drawn = question_count < kPartialDrawFrom ? graded : (9 * graded + 5) / 10;
    for (int i = 1; i <= drawn; ++i) {
      int k = draw_index(random, graded);
      while (order[k] != kEmpty) k = draw_index(random, graded);
      order[k] = survey_count + i;
    }
    int next = survey_count + drawn + 1;
    for (int& slot : order) {
      if (slot == kEmpty) slot = next++;
    }
  }

  if (selected_count > 0 && graded > selected_count) {
    for (int removed = 0; removed < graded - selected_count; ++removed) {
      int k = draw_index(random, graded);
      while (order[k] == kEmpty) k = draw_index(random, graded);
      order[k] = kEmpty;
    }
    std::erase(order, kEmpty);
  }
  return order;
}

void group_by_document(QuestionOrder& order, std::vector<std::string>& documents) {
  const std::size_t count = std::min(order.size(), documents.size());
  std::size_t p = 0;
  while (p < count) {
    if (documents[p].empty()) {
      ++p;
      continue;
    }
    std::size_t next = p + 1;  // where the next question of this document goes
    for (std::size_t later = p + 1; later < count; ++later) {
      if (documents[later] != documents[p]) continue;
      std::swap(order[next], order[later]);
      std::swap(documents[next], documents[later]);
      ++next;
    }
    p = next;
  }
}

int matching_bonus(bool quiz_marked_matching, std::span<const std::uint8_t> stored_counts) {
  if (!quiz_marked_matching) return 0;
  int bonus = 0;
  for (std::uint8_t stored : stored_counts) {
    const int m = matching_items(stored);
    if (m > 0) bonus += m - 1;
  }
  return bonus;
}

}  // namespace velmar::quiz
