// Suggestions for misspelt words: the known word nearest to a given one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::tools {

// The number of single-character insertions, deletions, changes and swaps
// of neighbours that turn a into b (letter case ignored).
int edit_distance(std::string_view a, std::string_view b);

// The candidate nearest to `word` when it is near enough to be what was
// meant: at most 2 edits, and fewer than half the word's length; the first
// of equally near ones.
std::optional<std::string> nearest_word(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace velmar::tools
