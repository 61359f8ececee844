#include "quizfile/check_texts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

#include "quizfile/question_facts.h"
#include "text/document_page.h"

namespace velmar::tools {

namespace {

struct TakenLink {
  std::size_t first = 0;  // 0-based: the "["
  std::size_t last = 0;   // the "]"
  std::size_t label = 0;  // where the label starts
  std::size_t width = 0;  // the label's width
};

// The links of the line as the viewer takes them (text::mark_page_line),
// with the extents of their text and of their labels.
std::vector<TakenLink> taken_links(std::string_view line) {
  std::vector<TakenLink> links;
  for (const text::PageLink& link : text::mark_page_line(line, 1, 1, 0).links) {
    const auto dot = static_cast<std::size_t>(link.dot - 1);
    const std::size_t open = line.rfind('[', dot);
    links.push_back({.first = open == std::string_view::npos ? dot : open,
                     .last = dot + 4,
                     .label = static_cast<std::size_t>(link.col - 1),
                     .width = text::page_link_label(link).size()});
  }
  return links;
}

void add_once(std::vector<std::string>& found, std::string marker) {
  if (std::ranges::find(found, marker) == found.end()) found.push_back(std::move(marker));
}

bool is_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Tags of HTML a teacher's editor leaves behind.
constexpr std::array<std::string_view, 33> kTagNames = {
    "a",   "b",   "i",   "u",  "s",  "em",   "strong", "br",   "p",  "div", "span",
    "sub", "sup", "img", "ul", "ol", "li",   "table",  "tr",   "td", "th",  "h1",
    "h2",  "h3",  "h4",  "h5", "h6", "font", "pre",    "code", "tt", "hr",  "blockquote"};

// The length of the HTML tag at `at` ("<b>", "</p>", "<br />",
// '<a href="x">'), else 0. Attributes count only in the name=value form, so
// that "x<b and c>d" stays text.
std::size_t tag_length(std::string_view t, std::size_t at) {
  std::size_t j = at + 1;
  if (j < t.size() && t[j] == '/') ++j;
  const std::size_t name = j;
  while (j < t.size() && is_alnum(t[j])) ++j;
  std::string tag(t.substr(name, j - name));
  for (char& ch : tag) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (std::ranges::find(kTagNames, tag) == kTagNames.end()) return 0;
  for (;;) {
    const std::size_t blanks = j;
    while (j < t.size() && is_blank(t[j])) ++j;
    if (j < t.size() && t[j] == '>') return j + 1 - at;
    if (j + 1 < t.size() && t[j] == '/' && t[j + 1] == '>') return j + 2 - at;
    if (j == blanks) return 0;  // an attribute needs a blank before it
    const std::size_t attribute = j;
    while (j < t.size() && (std::isalpha(static_cast<unsigned char>(t[j])) != 0 || t[j] == '-')) ++j;
    if (j == attribute) return 0;
    while (j < t.size() && is_blank(t[j])) ++j;
    if (j >= t.size() || t[j] != '=') return 0;
    ++j;
    while (j < t.size() && is_blank(t[j])) ++j;
    if (j >= t.size()) return 0;
    if (t[j] == '"' || t[j] == '\'') {
      const std::size_t end = t.find(t[j], j + 1);
      if (end == std::string_view::npos) return 0;
      j = end + 1;
    } else {
      const std::size_t value = j;
      while (j < t.size() && !is_blank(t[j]) && t[j] != '>') ++j;
      if (j == value) return 0;
    }
  }
}

// The length of the character reference at `at` ("&amp;", "&#233;",
// "&#xE9;"), else 0.
std::size_t entity_length(std::string_view t, std::size_t at) {
  std::size_t j = at + 1;
  const bool numeric = j < t.size() && t[j] == '#';
  bool hex = false;
  if (numeric) {
    ++j;
    hex = j < t.size() && (t[j] == 'x' || t[j] == 'X');
    if (hex) ++j;
  } else if (j >= t.size() || std::isalpha(static_cast<unsigned char>(t[j])) == 0) {
    return 0;
  }
  auto fits = [&](char ch) {
    const auto u = static_cast<unsigned char>(ch);
    return (hex ? std::isxdigit(u) : numeric ? std::isdigit(u) : std::isalnum(u)) != 0;
  };
  const std::size_t first = j;
  while (j < t.size() && fits(t[j])) ++j;
  const std::size_t length = j - first, least = numeric ? 1 : 2, most = hex ? 6 : numeric ? 7 : 8;
  if (length < least || length > most || j >= t.size() || t[j] != ';') return 0;
  return j + 1 - at;
}

// For an opening "**", "__" or "`" at `at`, the position of its closing
// marker, else npos. The opening marker stands not after a letter or digit
// and before a non-blank, the closing one after a non-blank and not before a
// letter or digit; the words between hold no marker character. So "2**3",
// "2*3*4" and a blank to fill ("____") are not pairs.
std::size_t pair_close(std::string_view t, std::size_t at) {
  constexpr std::size_t npos = std::string_view::npos;
  const char c = t[at];
  if (c == '`') {
    if ((at > 0 && t[at - 1] == '`') || at + 1 >= t.size() || is_blank(t[at + 1]) || t[at + 1] == '`')
      return npos;
    const std::size_t close = t.find('`', at + 1);
    if (close == npos || is_blank(t[close - 1]) || (close + 1 < t.size() && t[close + 1] == '`')) return npos;
    return close;
  }
  if ((c != '*' && c != '_') || at + 2 >= t.size() || t[at + 1] != c) return npos;
  auto marker_char = [](char x) { return x == '*' || x == '_'; };
  if (at > 0 && (is_alnum(t[at - 1]) || marker_char(t[at - 1]))) return npos;
  if (is_blank(t[at + 2]) || marker_char(t[at + 2])) return npos;
  std::size_t close = at + 2;
  while (close < t.size() && !marker_char(t[close])) ++close;
  if (close + 1 >= t.size() || t[close] != c || t[close + 1] != c || is_blank(t[close - 1])) return npos;
  if (close + 2 < t.size() && (is_alnum(t[close + 2]) || marker_char(t[close + 2]))) return npos;
  return close;
}

// The length of a leading markdown heading marker ("# ", "## " before a
// word, after blanks), else 0.
std::size_t heading_marker(std::string_view t) {
  std::size_t j = 0;
  while (j < t.size() && is_blank(t[j])) ++j;
  const std::size_t hashes = j;
  while (j < t.size() && t[j] == '#' && j - hashes < 7) ++j;
  const std::size_t count = j - hashes;
  if (count < 1 || count > 6 || j + 1 >= t.size() || t[j] != ' ' || is_blank(t[j + 1])) return 0;
  return count + 1;
}

}  // namespace

std::vector<CoveredText> covered_by_labels(std::string_view line) {
  const std::string shown(line.substr(0, std::min<std::size_t>(line.size(), kDocumentLineWidth)));
  const std::vector<TakenLink> links = taken_links(shown);
  auto in_a_link = [&](std::size_t i) {
    return std::ranges::any_of(links, [i](const TakenLink& l) { return i >= l.first && i <= l.last; });
  };
  std::vector<CoveredText> result;
  for (const TakenLink& l : links) {
    // The covered characters outside links, a blank between separate runs.
    std::string covered;
    bool gap = false;
    for (std::size_t i = l.label; i < l.label + l.width && i < shown.size(); ++i) {
      if (shown[i] == ' ' || in_a_link(i)) {
        gap = true;
        continue;
      }
      if (gap && !covered.empty()) covered += ' ';
      covered += shown[i];
      gap = false;
    }
    if (covered.empty()) continue;
    result.push_back({.link = shown.substr(l.first, l.last - l.first + 1), .covered = std::move(covered)});
  }
  return result;
}

std::vector<std::string> markup_in(std::string_view text) {
  std::vector<std::string> found;
  std::set<std::size_t> closing;  // where a found pair's second marker stands
  const std::size_t n = text.size();
  if (const std::size_t h = heading_marker(text); h > 0)
    add_once(found, std::string(text.substr(text.find('#'), h)));
  for (std::size_t i = 0; i < n; ++i) {
    if (closing.contains(i)) {
      i += text[i] == '`' ? 0 : 1;
      continue;
    }
    std::size_t length = 0;
    if (text[i] == '<') {
      length = tag_length(text, i);
    } else if (text[i] == '&') {
      length = entity_length(text, i);
    } else if (const std::size_t close = pair_close(text, i); close != std::string_view::npos) {
      closing.insert(close);
      length = text[i] == '`' ? 1 : 2;
    }
    if (length > 0) add_once(found, std::string(text.substr(i, length)));
  }
  return found;
}

std::vector<std::string> long_fill_in_answers(std::string_view question_text, char code) {
  if (code < 'A' || code > 'T') return {};
  // The formatter cuts accepted answers to the limit it is given: a limit
  // no text reaches keeps them whole.
  constexpr int kUncut = 1 << 16;
  const QuestionFacts facts = question_facts(question_text, code, '@', kUncut);
  if (!facts.fill_in || facts.formatted.typed_answer == 0) return {};
  std::vector<std::string> result;
  for (int i = 1; i <= facts.formatted.answer_line_count; ++i) {
    const std::string& a = facts.formatted.answer_lines[static_cast<std::size_t>(i)];
    if (static_cast<int>(a.size()) > kFillInLimit) result.push_back(a);
  }
  return result;
}

}  // namespace velmar::tools
