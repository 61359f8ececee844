#include "settings/key_line.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace velmar::quiz {

namespace {

// The text's lines, each with its line break (the last may have none).
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t n = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, n));
    text.remove_prefix(n);
  }
  return lines;
}

std::string joined(const std::vector<std::string_view>& lines, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < lines.size(); ++i) out += lines[i];
  return out;
}

// The lines (0-based, end exclusive) that the key's value takes.
struct LineSpan {
  std::size_t first = 0;
  std::size_t end = 0;
};

std::optional<LineSpan> key_lines(const toml::table& table, std::string_view key) {
  const toml::node* node = table.get(key);
  if (node == nullptr || node->source().begin.line == 0) return std::nullopt;
  const auto& source = node->source();
  return LineSpan{source.begin.line - 1, std::max(source.end.line, source.begin.line)};
}

// The first line of the first table header ([name] or [[name]]): top-level
// keys must come before it.
std::size_t first_table_line(const toml::table& table, std::size_t line_count) {
  std::size_t first = line_count;
  for (const auto& [name, node] : table) {
    const bool header_table = node.is_table() && !node.as_table()->is_inline();
    if (!header_table && !node.is_array_of_tables()) continue;
    const auto line = node.source().begin.line;
    if (line > 0) first = std::min<std::size_t>(first, line - 1);
  }
  return first;
}

bool is_commented_example(std::string_view line, std::string_view key) {
  auto skip_blanks = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skip_blanks();
  if (line.empty() || line.front() != '#') return false;
  line.remove_prefix(1);
  skip_blanks();
  if (line.substr(0, key.size()) != key) return false;
  line.remove_prefix(key.size());
  skip_blanks();
  return !line.empty() && line.front() == '=';
}

// The line break the text uses ("\r\n" when its first line has one).
std::string_view line_break(const std::vector<std::string_view>& lines) {
  if (!lines.empty() && lines[0].size() >= 2 && lines[0].substr(lines[0].size() - 2) == "\r\n") return "\r\n";
  return "\n";
}

}  // namespace

std::string with_key_line(std::string_view text, const toml::table& table, std::string_view key,
                          std::string_view value_toml) {
  const auto lines = split_lines(text);
  const std::string_view eol = line_break(lines);
  std::string line = std::string(key) + " = " + std::string(value_toml) + std::string(eol);
  if (auto span = key_lines(table, key)) {
    // The last replaced line keeps having a break after it only if it had one.
    const bool last_had_break =
        span->end > 0 && span->end <= lines.size() && lines[span->end - 1].ends_with('\n');
    if (!last_had_break) line.resize(line.size() - eol.size());
    return joined(lines, 0, span->first) + line + joined(lines, span->end, lines.size());
  }
  const std::size_t tables = first_table_line(table, lines.size());
  std::size_t at = tables;
  for (std::size_t i = 0; i < tables; ++i) {
    if (is_commented_example(lines[i], key)) at = i + 1;
  }
  std::string before = joined(lines, 0, at);
  if (!before.empty() && before.back() != '\n') before += eol;
  return before + line + joined(lines, at, lines.size());
}

std::string without_key_line(std::string_view text, const toml::table& table, std::string_view key) {
  const auto span = key_lines(table, key);
  if (!span) return std::string(text);
  const auto lines = split_lines(text);
  return joined(lines, 0, span->first) + joined(lines, span->end, lines.size());
}

}  // namespace velmar::quiz
