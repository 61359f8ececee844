// The item analysis as one HTML page. Bars are inline SVG rather than CSS
// backgrounds: browsers leave backgrounds out when printing, SVG fills
// stay. Every text from the quiz or from a student goes through
// append_html_text.
#include <algorithm>
#include <initializer_list>

#include "quizfile/item_report.h"
#include "quizfile/report_text.h"

namespace velmar::tools {

namespace {

// The class names are shared with the functions below, and the SVG shapes carry no colour of their
// own: tr is the track of a bar, r right, w other answers, p and neg the two signs of the
// discrimination, h the histogram. Renaming one here without the code leaves its shapes black. In
// print both the bars and their column get narrower, so the two widths belong together.
constexpr const char* kStyle = R"(
body{font:15px/1.4 system-ui,sans-serif;color:#1a1a1a;margin:24px auto;max-width:960px;padding:0 16px;
 -webkit-print-color-adjust:exact;print-color-adjust:exact}
h1{font-size:24px;margin:0 0 4px}h2{font-size:18px;margin:28px 0 8px}h3{font-size:15px;margin:0 0 4px}
p.sum{margin:0 0 12px;color:#333}
table{border-collapse:collapse;width:100%}
table.d{table-layout:fixed}col.l{width:5em}col.c{width:8em}col.b{width:120px}
table.d{table-layout:fixed}table.d col.l{width:5em}table.d col.c{width:7em}table.d col.b{width:120px}
th,td{text-align:left;padding:3px 8px;border-bottom:1px solid #ddd;vertical-align:middle}
th{font-weight:600;border-bottom:2px solid #999}
td.n,th.n{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}
td.t{max-width:420px}
section{border:1px solid #ccc;border-radius:6px;padding:10px 12px;margin:10px 0;break-inside:avoid}
section p{margin:2px 0 8px}
.k{color:#555;font-weight:normal}
.ok{font-weight:600}
svg{vertical-align:middle}
svg .tr{fill:#e6e6e6}svg .r{fill:#2f7d4f}svg .w{fill:#b8b8b8}svg .p{fill:#2f6fb0}svg .neg{fill:#c0392b}
svg .h{fill:#2f6fb0}svg .ax{stroke:#333;stroke-width:1}svg .z{stroke:#333;stroke-width:1}
svg text{font:12px system-ui,sans-serif;fill:#333}
.legend{color:#555;font-size:13px}
@media print{body{margin:0;max-width:none;font-size:12px}section{border-color:#999}svg.bar{width:60px}
 col.b{width:70px}td.t{min-width:220px}}
)";

void text(std::string& out, std::string_view utf8) { append_html_text(out, utf8); }

std::string num(double v, int decimals) { return fixed(v, decimals); }

// A bar of width 100 filled to `share` (0..1) in `cls`.
void share_bar(std::string& out, double share, const char* cls) {
  // Keeps the fill inside its track whatever the caller computed. Callers must still avoid
  // dividing by zero themselves, as a NaN would pass through.
  share = std::clamp(share, 0.0, 1.0);
  // With preserveAspectRatio off, the print style can narrow the bar to 60px and the fill keeps
  // its share of the width. Screen readers skip the bar, since the same figure stands in a cell
  // beside it.
  out +=
      R"(<svg class="bar" width="100" height="12" viewBox="0 0 100 12" preserveAspectRatio="none" aria-hidden="true"><rect class="tr" width="100" height="12"/><rect class=")";
  out += cls;
  out += R"(" width=")" + num(100 * share, 1) + R"(" height="12"/></svg>)";
}

// The discrimination index from -1 to 1 about a line at 0.
void discrimination_bar(std::string& out, const std::optional<double>& d) {
  out +=
      R"(<svg class="bar" width="100" height="12" viewBox="0 0 100 12" preserveAspectRatio="none" aria-hidden="true"><rect class="tr" width="100" height="12"/>)";
  // Without a value only the track and the line at 0 are drawn. A value of 0 looks the same, and
  // the cell beside it tells them apart with "-" or "0.00".
  if (d) {
    const double v = std::clamp(*d, -1.0, 1.0);
    // An SVG rectangle cannot have a negative width, so a negative value starts left of the middle
    // and runs up to it: -0.4 starts at 30 and is 20 wide, 0.4 starts at 50 and is 20 wide.
    const double from = v < 0 ? 50 + 50 * v : 50;
    out += R"(<rect class=")" + std::string(v < 0 ? "neg" : "p") + R"(" x=")" + num(from, 1) +
           R"(" width=")" + num(50 * std::abs(v), 1) + R"(" height="12"/>)";
  }
  // Drawn last so that it stays visible on top of the bar.
  out += R"(<line class="z" x1="50" y1="0" x2="50" y2="12"/></svg>)";
}

std::string percent_text(int part, int whole) {
  return whole == 0 ? "-" : num(percent_of(part, whole), 1) + " %";
}

// Ten bars of 56 with gaps of 8 take 64 each and fill the width of 640 exactly; the offset of 4
// puts half a gap at either end. Another number of bins would need other constants.
void histogram(std::string& out, const AttemptSpread& s) {
  // At least 1, so that an analysis without attempts draws empty bins instead of dividing by zero.
  const int most = std::max(1, *std::max_element(s.bins.begin(), s.bins.end()));
  constexpr int kWidth = 640;
  constexpr int kBar = 56;
  constexpr int kGap = 8;
  // Room above the tallest bar for its count, which is written 4 above the bar's top, at y 14.
  constexpr int kTop = 18;
  constexpr int kHeight = 160;
  out += R"(<svg width=")" + std::to_string(kWidth) + R"(" height=")" + std::to_string(kHeight + kTop + 22) +
         R"(" viewBox="0 0 )" + std::to_string(kWidth) + " " + std::to_string(kHeight + kTop + 22) +
         R"(" role="img" aria-label="Histogram of the attempts' percentages">)";
  for (std::size_t b = 0; b < s.bins.size(); ++b) {
    const int x = static_cast<int>(b) * (kBar + kGap) + 4;
    // Multiplies before dividing, as integer division would otherwise give 0 for all but the
    // fullest bins. It rounds down, so 1 attempt against 200 has height 0, but its count is still
    // written.
    const int h = s.bins[b] * kHeight / most;
    // SVG counts y downward, so the top of a bar is the base line at 178 less its height.
    const int y = kTop + kHeight - h;
    out += R"(<rect class="h" x=")" + std::to_string(x) + R"(" y=")" + std::to_string(y) + R"(" width=")" +
           std::to_string(kBar) + R"(" height=")" + std::to_string(h) + R"("/>)";
    if (s.bins[b] > 0) {
      out += R"(<text x=")" + std::to_string(x + kBar / 2) + R"(" y=")" + std::to_string(y - 4) +
             R"(" text-anchor="middle">)" + std::to_string(s.bins[b]) + "</text>";
    }
    const std::string label =
        std::to_string(b * 10) + "\u2013" + std::to_string(b == 9 ? 100 : static_cast<int>(b) * 10 + 9);
    out += R"(<text x=")" + std::to_string(x + kBar / 2) + R"(" y=")" + std::to_string(kTop + kHeight + 16) +
           R"(" text-anchor="middle">)" + label + "</text>";
  }
  out += R"(<line class="ax" x1="0" y1=")" + std::to_string(kTop + kHeight) + R"(" x2=")" +
         std::to_string(kWidth) + R"(" y2=")" + std::to_string(kTop + kHeight) + R"("/></svg>)";
}

// Gives each question one row of seven cells. The number links to the section that
// question_section writes with the id "q" and the same number, so the two must change together.
void overview(std::string& out, const ItemAnalysis& a) {
  out +=
      "<h2>Questions</h2>\n<table><thead><tr><th class=\"n\">#</th><th>Kind</th><th>Question</th>"
      "<th class=\"n\">Right</th><th></th><th class=\"n\">Discrimination</th><th></th></tr></thead><tbody>\n";
  for (const auto& q : a.questions) {
    out += "<tr><td class=\"n\"><a href=\"#q" + std::to_string(q.question) + "\">" +
           std::to_string(q.question) + "</a></td><td>" + kind_name(q.kind) + "</td><td class=\"t\">";
    // Cut first and escaped afterwards; the other way round the cut could fall inside an escape
    // such as &amp; and break it.
    text(out, fit(q.text, 70));
    out += "</td>";
    if (is_graded(q)) {
      out += "<td class=\"n\">" + percent_text(right_count(q), right_whole(q)) + "</td><td>";
      // Uses the same count and whole as the percentage beside it, so for a matching question both
      // speak of pairs. With a whole of 0 the bar stays empty.
      share_bar(out, right_whole(q) ? static_cast<double>(right_count(q)) / right_whole(q) : 0.0, "r");
      out += "</td><td class=\"n\">" + (q.discrimination ? num(*q.discrimination, 2) : std::string("-")) +
             "</td><td>";
      discrimination_bar(out, q.discrimination);
      out += "</td>";
    } else {
      // Four cells, as many as the graded branch writes, so that the rows keep the same columns.
      out += "<td class=\"n\">" + std::to_string(q.presented) + " answered</td><td></td><td></td><td></td>";
    }
    out += "</tr>\n";
  }
  out +=
      "</tbody></table>\n<p class=\"legend\">Right: the share of attempts that answered right (for a "
      "matching "
      "question, of the pairs matched right). Discrimination: the share right among the best 27 % of the "
      "attempts less the share among the lowest 27 %, from \u22121 to 1, drawn from a line at 0; near 0 or "
      "below, the question does not tell strong from weak students.</p>\n";
}

// A table of the answers of one question, its columns of fixed widths so
// that the questions' tables line up: each column's class ("l" a letter,
// "c" a count, "b" a bar, "" the rest) and heading.
void open_table(std::string& out, std::initializer_list<std::pair<const char*, const char*>> columns) {
  // Leaves the table body open: the caller adds the rows and closes both tbody and table. Headings
  // are written without escaping, so no text from the quiz may be passed as one.
  out += "<table class=\"d\">";
  for (const auto& [cls, heading] : columns)
    out += *cls ? "<col class=\"" + std::string(cls) + "\">" : "<col>";
  out += "<thead><tr>";
  for (const auto& [cls, heading] : columns) {
    // The cells under a count are right-aligned by the class n, and the heading has to match them.
    out += std::string(cls) == "c" ? "<th class=\"n\">" : "<th>";
    out += heading;
    out += "</th>";
  }
  out += "</tr></thead><tbody>\n";
}

void choice_table(std::string& out, const QuestionAnalysis& q) {
  open_table(out, {{"l", "Answer"}, {"", ""}, {"c", "Picked"}, {"b", ""}});
  for (const auto& p : q.picks) {
    // Hides the row for no answer when nobody left the question blank, as the text table does.
    if (p.answer.empty() && p.count == 0) continue;
    out += "<tr><td";
    out += p.key ? " class=\"ok\">" : ">";
    text(out, p.answer.empty() ? "(none)" : p.answer);
    out += "</td><td";
    out += p.key ? " class=\"ok\">" : ">";
    text(out, p.text);
    if (p.key) out += " \u2714 right";
    out += "</td><td class=\"n\">" + std::to_string(p.count) + "</td><td>";
    // The bar is a share of q.presented, not of the most picked answer, so bars compare across
    // questions: 6 picks of 24 fill a quarter.
    share_bar(out, q.presented ? static_cast<double>(p.count) / q.presented : 0.0, p.key ? "r" : "w");
    out += "</td></tr>\n";
  }
  out += "</tbody></table>\n";
}

// Called for every question, and writes nothing when there are neither accepted answers nor common
// texts.
void texts_table(std::string& out, const QuestionAnalysis& q) {
  if (!q.accepted.empty()) {
    out += "<p>Accepted: ";
    for (std::size_t k = 0; k < q.accepted.size(); ++k) {
      out += k ? ", <b>" : "<b>";
      text(out, q.accepted[k]);
      out += "</b>";
    }
    out += "</p>\n";
  }
  if (q.common_texts.empty()) return;
  std::string heading = common_texts_heading(q);
  // Capitalises the first letter by its distance from 'a', so the heading must not be empty and
  // must start with a small ASCII letter.
  heading[0] = static_cast<char>(heading[0] - 'a' + 'A');
  // The table columns hold plain pointers, so heading has to be a named string that outlives the
  // call.
  open_table(out, {{"", heading.c_str()}, {"c", "Typed"}, {"b", ""}});
  for (const auto& [answer, count] : q.common_texts) {
    out += "<tr><td>";
    text(out, answer.empty() ? "(none)" : answer);
    out += "</td><td class=\"n\">" + std::to_string(count) + "</td><td>";
    // Grey for survey answers too, as this table has no right answers to set apart.
    share_bar(out, q.presented ? static_cast<double>(count) / q.presented : 0.0, "w");
    out += "</td></tr>\n";
  }
  out += "</tbody></table>\n";
}

void pairs_table(std::string& out, const QuestionAnalysis& q) {
  open_table(out, {{"", "Description"}, {"", "Its answer"}, {"c", "Matched right"}, {"b", ""}});
  for (const auto& p : q.pairs) {
    out += "<tr><td>";
    text(out, p.description);
    out += "</td><td>";
    text(out, p.answer);
    out += "</td><td class=\"n\">" + std::to_string(p.right) + " of " + std::to_string(q.presented) +
           "</td><td>";
    // Each pair is measured against all of q.presented: 18 of 24 fills 75 of the 100 units.
    share_bar(out, q.presented ? static_cast<double>(p.right) / q.presented : 0.0, "r");
    out += "</td></tr>\n";
  }
  out += "</tbody></table>\n";
}

void question_section(std::string& out, const QuestionAnalysis& q) {
  out += "<section id=\"q" + std::to_string(q.question) + "\"><h3>Question " + std::to_string(q.question) +
         " <span class=\"k\">" + kind_name(q.kind);
  if (!q.key.empty()) out += ", key " + q.key;
  out += "</span></h3>\n<p>";
  text(out, q.text);
  out += "</p>\n<p class=\"legend\">";
  if (is_graded(q)) {
    out += std::to_string(right_count(q)) + " of " + std::to_string(right_whole(q)) +
           (q.kind == ItemKind::matching ? " pairs" : "") + " right (" +
           percent_text(right_count(q), right_whole(q)) + ")";
    if (q.kind == ItemKind::matching)
      out += ", " + std::to_string(q.right) + " of " + std::to_string(q.presented) +
             " attempts with every pair right";
    out += ", discrimination " + (q.discrimination ? num(*q.discrimination, 2) : std::string("-"));
  } else {
    out += std::to_string(q.presented) + " answered (survey, not graded)";
  }
  out += "</p>\n";
  // The tables follow from which lists are filled, not from the kind of question, so a kind
  // without picks or pairs gets no empty table.
  if (!q.picks.empty()) choice_table(out, q);
  if (!q.pairs.empty()) pairs_table(out, q);
  texts_table(out, q);
  out += "</section>\n";
}

}  // namespace

std::string item_report_html(const ItemAnalysis& a, const std::string& title) {
  std::string out;
  // A rough size to save reallocations, not a limit: 30 questions reserve 65536 bytes, and the
  // string grows if they need more.
  out.reserve(4096 + a.questions.size() * 2048);
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Item analysis: ";
  text(out, title);
  out += "</title>\n<style>";
  // Goes in as it stands, because HTML does not resolve escapes inside a style element, while it
  // does inside title.
  out += kStyle;
  out += "</style>\n</head>\n<body>\n<h1>Item analysis: ";
  text(out, title);
  out += "</h1>\n<p class=\"sum\">";
  out += spread_summary(a.spread, "\u2212") + ".</p>\n<h2>Percentages of the attempts</h2>\n";
  histogram(out, a.spread);
  overview(out, a);
  out += "<h2>Each question</h2>\n";
  for (const auto& q : a.questions) question_section(out, q);
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace velmar::tools
