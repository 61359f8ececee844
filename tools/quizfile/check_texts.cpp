#include "quizfile/check_texts.h"

#include <algorithm>
#include <regex>

#include "platform/codepage/ascii.h"
#include "quizfile/question_facts.h"
#include "text/document_link.h"

namespace velmar::tools {

namespace {

constexpr int kLabelWidth = 14;  // "[F" + 2-character number + "=DOCUMENT]"

// What the viewer writes over a taken link, so that the next search finds
// the next one.
constexpr std::string_view kOverwrite = "F. = GRAPHIC";

struct TakenLink {
  std::size_t first = 0;  // 0-based: the "[" (or the "." of a link without one)
  std::size_t last = 0;   // the "]"
  std::size_t label = 0;  // where the label starts
};

// The links of the line in the viewer's order (the one further left of a
// document and a graphic link first), with the extents of their text.
std::vector<TakenLink> taken_links(std::string upper) {
  std::vector<TakenLink> links;
  for (;;) {
    const text::DocumentLinks found = text::scan_links(upper);
    const bool has_document = !found.document.empty(), has_graphic = !found.graphic.empty();
    if (!has_document && !has_graphic) break;
    const bool graphic = has_graphic && (!has_document || found.graphic_position < found.document_position);
    const auto dot =
        static_cast<std::size_t>((graphic ? found.graphic_position : found.document_position) - 1);
    const std::size_t name = (graphic ? found.graphic : found.document).size() - 4;
    links.push_back({.first = dot - name - 1, .last = dot + 4, .label = dot >= 9 ? dot - 9 : 0});
    for (std::size_t i = 0; i < kOverwrite.size(); ++i) {
      if (dot + i >= 8 && dot + i - 8 < upper.size()) upper[dot + i - 8] = kOverwrite[i];
    }
  }
  return links;
}

void add_once(std::vector<std::string>& found, std::string marker) {
  if (std::ranges::find(found, marker) == found.end()) found.push_back(std::move(marker));
}

}  // namespace

std::vector<CoveredText> covered_by_labels(std::string_view line) {
  const std::string shown(line.substr(0, std::min<std::size_t>(line.size(), kDocumentLineWidth)));
  const std::vector<TakenLink> links = taken_links(platform::upper_case(shown));
  auto in_a_link = [&](std::size_t i) {
    return std::ranges::any_of(links, [i](const TakenLink& l) { return i >= l.first && i <= l.last; });
  };
  std::vector<CoveredText> result;
  for (const TakenLink& l : links) {
    // The covered characters outside links, a blank between separate runs.
    std::string covered;
    bool gap = false;
    for (std::size_t i = l.label; i < l.label + kLabelWidth && i < shown.size(); ++i) {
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
  // Tags of HTML a teacher's editor leaves behind, with attributes only in
  // the name="value" form, so that "x<b and c>d" stays text.
  static const std::regex tag(
      R"(</?(a|b|i|u|s|em|strong|br|p|div|span|sub|sup|img|ul|ol|li|table|tr|td|th|h[1-6]|font|pre|code|tt|hr|small|big|blockquote|center|strike)(\s+[a-z-]+\s*=\s*("[^"]*"|'[^']*'|[^\s>]+))*\s*/?>)",
      std::regex::icase | std::regex::optimize);
  static const std::regex entity(R"(&([a-z][a-z0-9]{1,7}|#[0-9]{1,7}|#x[0-9a-f]{1,6});)",
                                 std::regex::icase | std::regex::optimize);
  // A pair of markers around words: the opening one not after a letter or
  // digit and followed by a non-blank, the closing one after a non-blank and
  // not followed by a letter or digit. Group 2 is the marker.
  static const std::regex emphasis(
      R"((^|[^A-Za-z0-9*_])(\*\*|__)[^\s*_](?:[^*_]*?[^\s*_])?\2(?=$|[^A-Za-z0-9*_]))", std::regex::optimize);
  static const std::regex code(R"((^|[^`])(`)[^\s`](?:[^`]*?[^\s`])?`(?=$|[^`]))", std::regex::optimize);
  static const std::regex heading(R"((^\s*)(#{1,6}) \S)", std::regex::optimize);

  std::vector<std::pair<std::ptrdiff_t, std::string>> at;
  const std::string s(text);
  for (const std::regex* r : {&tag, &entity}) {
    for (auto m = std::sregex_iterator(s.begin(), s.end(), *r); m != std::sregex_iterator(); ++m)
      at.emplace_back(m->position(0), m->str(0));
  }
  for (const std::regex* r : {&emphasis, &code}) {
    for (auto m = std::sregex_iterator(s.begin(), s.end(), *r); m != std::sregex_iterator(); ++m)
      at.emplace_back(m->position(2), m->str(2));
  }
  if (std::smatch m; std::regex_search(s, m, heading, std::regex_constants::match_continuous))
    at.emplace_back(m.position(2), m.str(2) + " ");
  std::ranges::sort(at);
  std::vector<std::string> found;
  for (auto& [position, marker] : at) add_once(found, std::move(marker));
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
