/*
 * Supplies the typed reads that the table readers share. A Fields remembers each key asked for,
 * while Reader checks a value's type and range and converts texts to code page 437. Failures that
 * Reader finds itself go through fail, which adds the label and line; errors from the conversion
 * already hold their location and are thrown as they are. Since unknown keys are found by
 * comparing with the keys asked for, finish must be the last call on a Fields.
 */
#include "quizfile/source_reader.h"

#include <algorithm>

#include "quizfile/near_words.h"
#include "quizfile/source_text.h"

namespace velmar::tools::source_reading {

void Fields::finish() const {
  for (auto&& [key, value] : table_) {
    if (!seen_.contains(std::string(key.str()))) {
      reader_.fail(static_cast<int>(key.source().begin.line),
                   "unknown key " + std::string(key.str()) + " in " + what_ + did_you_mean(key.str()));
    }
  }
}

// Candidates are all keys asked for so far, including optional ones the table lacks, so a misspelt
// optional key can be matched to its proper name.
std::string Fields::did_you_mean(std::string_view key) const {
  auto near = nearest_word(key, std::vector<std::string>(seen_.begin(), seen_.end()));
  return near ? " (did you mean " + *near + "?)" : "";
}

const toml::node& Reader::required(Fields& f, std::string_view key) {
  const toml::node* n = f.get(key);
  if (n == nullptr) fail(f.line(), f.what() + " needs the key " + std::string(key));
  return *n;
}

std::string Reader::raw_string(const toml::node& n, std::string_view key) {
  const auto* s = n.as_string();
  if (s == nullptr) fail(n, std::string(key) + " must be a text in quotes");
  return s->get();
}

std::string Reader::code_page_text(const toml::node& n, std::string_view key) {
  return converted_text(n, raw_string(n, key));
}

std::string Reader::converted_text(const toml::node& n, const std::string& utf8) {
  // With a list in options_.replaced_characters, missing characters are replaced and noted; with a
  // null one the conversion fails.
  auto converted = to_code_page(utf8, label_, content_line(n), options_.replaced_characters);
  if (!converted) throw SourceError(converted.error().message);
  return *converted;
}

std::string Reader::line_text(Fields& f, std::string_view key, std::size_t width, bool is_required) {
  const toml::node* n = is_required ? &required(f, key) : f.get(key);
  if (n == nullptr) return {};
  const std::string utf8 = raw_string(*n, key);
  if (utf8.find_first_of("\r\n\t") != std::string::npos) fail(*n, std::string(key) + " must be one line");
  std::string text = converted_text(*n, utf8);
  // Counted in converted bytes: a character written as two letters, such as œ as oe, takes two
  // places.
  if (text.size() > width) {
    fail(*n, std::string(key) + " has " + std::to_string(text.size()) + " characters; at most " +
                 std::to_string(width) + " fit");
  }
  return text;
}

std::string Reader::markup_text(const toml::node& n, std::string_view key) {
  const std::string utf8 = raw_string(n, key);
  // Run for its errors and notes only; the result is dropped. The second conversion gets a
  // throwaway list, so that the same replacements are not noted twice.
  converted_text(n, utf8);
  std::vector<std::string> noted_already;
  auto joined = to_code_page(join_source_lines(utf8), label_, 0, &noted_already);
  if (!joined) throw SourceError(joined.error().message);
  std::string text = std::move(*joined);
  // Trailing blanks are the record's padding anyway.
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::int64_t Reader::integer(const toml::node& n, std::string_view key, std::int64_t lo, std::int64_t hi) {
  const auto* i = n.as_integer();
  if (i == nullptr) fail(n, std::string(key) + " must be a whole number");
  std::int64_t v = i->get();
  // Both bounds are allowed. Callers narrow the result to smaller types, which relies on this
  // check.
  if (v < lo || v > hi) {
    fail(n, std::string(key) + " must be from " + std::to_string(lo) + " to " + std::to_string(hi) +
                ", not " + std::to_string(v));
  }
  return v;
}

std::optional<std::int64_t> Reader::optional_integer(Fields& f, std::string_view key, std::int64_t lo,
                                                     std::int64_t hi) {
  const toml::node* n = f.get(key);
  if (n == nullptr) return std::nullopt;
  return integer(*n, key, lo, hi);
}

bool Reader::boolean(const toml::node& n, std::string_view key) {
  const auto* b = n.as_boolean();
  if (b == nullptr) fail(n, std::string(key) + " must be true or false");
  return b->get();
}

bool Reader::optional_boolean(Fields& f, std::string_view key, bool fallback) {
  const toml::node* n = f.get(key);
  return n == nullptr ? fallback : boolean(*n, key);
}

const toml::table& Reader::table(const toml::node& n, std::string_view key) {
  const auto* t = n.as_table();
  if (t == nullptr) fail(n, std::string(key) + " must be a table");
  return *t;
}

std::vector<const toml::table*> Reader::tables(const toml::table& root, std::string_view key) {
  // The pointers refer into root, which must outlive the list. An absent key gives an empty list,
  // so each caller decides whether that is an error.
  std::vector<const toml::table*> out;
  const toml::node* n = root.get(key);
  if (n == nullptr) return out;
  const auto* arr = n->as_array();
  if (arr == nullptr) fail(*n, std::string(key) + " must be written as [[" + std::string(key) + "]] tables");
  for (const auto& item : *arr) {
    const auto* t = item.as_table();
    if (t == nullptr) fail(item, "every " + std::string(key) + " must be a table");
    out.push_back(t);
  }
  return out;
}

std::filesystem::path Reader::side_file(const toml::node& n, std::string_view key) {
  std::filesystem::path p(raw_string(n, key));
  return p.is_absolute() ? p : base_dir_ / p;
}

int Reader::content_line(const toml::node& n) const {
  const int line = static_cast<int>(n.source().begin.line);
  if (line < 1 || static_cast<std::size_t>(line) > line_starts_.size()) return line;
  const std::size_t col = n.source().begin.column;
  const std::size_t at = line_starts_[static_cast<std::size_t>(line - 1)] + (col > 0 ? col - 1 : 0);
  // substr throws when its start is past the end, so the offset is clamped.
  std::string_view rest = source_.substr(std::min(at, source_.size()));
  if ((rest.starts_with("\"\"\"") || rest.starts_with("'''")) &&
      (rest.substr(3).starts_with("\n") || rest.substr(3).starts_with("\r\n"))) {
    return line + 1;
  }
  return line;
}

}  // namespace velmar::tools::source_reading
