/*
 * Computes how many edits part two words and picks the closest candidate. edit_distance fills a
 * table row by row, each cell built from shorter prefixes; nearest_word runs it on each candidate
 * and keeps the best.
 */
#include "quizfile/near_words.h"

#include <algorithm>
#include <cctype>

namespace velmar::tools {

int edit_distance(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  // d[i][j]: the distance of a's first i and b's first j characters.
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const int change = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // Swapped neighbours count as one edit: "lien" to "line" costs 1 here, not 2.
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[n][m];
}

std::optional<std::string> nearest_word(std::string_view word, const std::vector<std::string>& candidates) {
  std::optional<std::string> best;
  int best_distance = 3;
  for (const auto& c : candidates) {
    const int d = edit_distance(word, c);
    // For a 4-letter word one edit passes (2 < 4) and two do not (4 < 4); from 5 letters on, two
    // pass.
    if (d < best_distance && 2 * d < static_cast<int>(word.size())) {
      best = c;
      best_distance = d;
    }
  }
  return best;
}

}  // namespace velmar::tools
