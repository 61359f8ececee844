/*
 * Writes a finished item analysis out as a readable table, as CSV or as JSON. The entry point at
 * the end picks one of three builders by format, and each appends to a single string while it
 * walks the questions in their stored order, leaving the analysis unchanged. Graded questions get
 * counts of right answers, a percentage and a discrimination index, while survey questions leave
 * these out or blank. Matching questions are counted by pairs as well as by attempts, so most
 * branches on the kind of question are about them.
 */
#include "quizfile/item_report.h"

#include <algorithm>

#include "quizfile/report_text.h"

namespace velmar::tools {

namespace {

// Columns of a choice answer's text and of a question's text in the table.
constexpr std::size_t kAnswerWidth = 56;
constexpr std::size_t kQuestionWidth = 74;

// Measures with characters() rather than size(), because quiz texts may hold characters of several
// bytes and the columns after them must still line up. A text already wider comes back uncut, so
// callers shorten it with fit() first.
std::string padded(std::string s, std::size_t width) {
  const std::size_t n = characters(s);
  if (n < width) s.append(width - n, ' ');
  return s;
}

// Counts bytes, which is enough for the digits and plain labels passed to it here.
std::string right_aligned(const std::string& s, std::size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// Bins are ten percent wide and the last one also takes 100: bin 3 gives "30-39", bin 9 gives
// "90-100". The longest label has 6 characters, within the 7 columns that text_report gives it.
std::string bin_label(std::size_t b) {
  return std::to_string(b * 10) + "-" + std::to_string(b == 9 ? 100 : b * 10 + 9);
}

std::string answer_label(const std::string& a) { return a.empty() ? "(none)" : a; }

void text_heading(std::string& out, const QuestionAnalysis& q) {
  out += "\nQuestion " + std::to_string(q.question) + " (" + kind_name(q.kind);
  if (!q.key.empty()) out += ", key " + q.key;
  if (q.kind == ItemKind::matching)
    out += ", " + std::to_string(q.pairs.size()) + (q.pairs.size() == 1 ? " pair" : " pairs");
  out += "): ";
  if (!is_graded(q)) {
    out += std::to_string(q.presented) + " answered\n";
  } else {
    const int whole = right_whole(q);
    out += std::to_string(right_count(q)) + " of " + std::to_string(whole) +
           (q.kind == ItemKind::matching ? " pairs right" : " right");
    // Without anything to be right about there is no percentage, so "0 of 0" stands alone.
    if (whole > 0) out += " (" + fixed(percent_of(right_count(q), whole), 1) + " %)";
    // The count before this is of single pairs; this one is of attempts that had all pairs right.
    if (q.kind == ItemKind::matching)
      out += ", " + std::to_string(q.right) + " of " + std::to_string(q.presented) + " all right";
    out += ", discrimination " + (q.discrimination ? fixed(*q.discrimination, 2) : std::string("-")) + "\n";
  }
  if (!q.text.empty()) out += "    " + fit(q.text, kQuestionWidth) + "\n";
}

std::string text_report(const ItemAnalysis& a) {
  std::string out;
  const AttemptSpread& s = a.spread;
  out += spread_summary(s, "-") + "\n\n";
  // Dereferences the result directly, so the bins must not be empty, though they may all be 0.
  const int most = *std::max_element(s.bins.begin(), s.bins.end());
  for (std::size_t b = 0; b < s.bins.size(); ++b) {
    // Scales the fullest bin to 40 marks and rounds up, so that a bin with even one attempt shows
    // a mark. With 50 in the fullest bin, 1 attempt gives (40 + 49) / 50 = 1 and 50 give 2049 / 50
    // = 40. The test for 0 avoids a division by zero when no bin holds an attempt.
    const int bar = most == 0 ? 0 : (s.bins[b] * 40 + most - 1) / most;
    out += right_aligned(bin_label(b), 7) + " % |" + std::string(static_cast<std::size_t>(bar), '#') +
           (s.bins[b] > 0 ? " " + std::to_string(s.bins[b]) : "") + "\n";
  }
  for (const auto& q : a.questions) {
    text_heading(out, q);
    for (const auto& p : q.picks) {
      // The row for no answer appears only when somebody left the question blank.
      if (p.answer.empty() && p.count == 0) continue;
      std::string label = padded(answer_label(p.answer) + (p.key ? " *" : ""), 8);
      out += "    " + padded(label + fit(p.text, kAnswerWidth), 8 + kAnswerWidth) +
             right_aligned(std::to_string(p.count), 6) + "\n";
    }
    if (!q.accepted.empty()) {
      out += "    accepted:";
      for (const auto& text : q.accepted) out += " \"" + text + "\"";
      out += "\n";
    }
    for (const auto& pair : q.pairs) {
      // Cut to 60 characters and padded to 64, which leaves at least four blanks before the count
      // and ends at the same column as the rows of a choice question (8 + 56).
      out += "    " +
             padded(fit(pair.description + " -> " + pair.answer, kAnswerWidth + 4), kAnswerWidth + 8) +
             right_aligned(std::to_string(pair.right) + " of " + std::to_string(q.presented), 10) + "\n";
    }
    if (!q.common_texts.empty()) {
      out += std::string("    ") + common_texts_heading(q) + ":";
      // An empty answer is written without quotes, which tells it from a student who typed (none).
      for (const auto& [text, count] : q.common_texts)
        out +=
            " " + (text.empty() ? std::string("(none)") : "\"" + text + "\"") + " " + std::to_string(count);
      out += "\n";
    }
  }
  return out;
}

// One column per answer letter: the attempts that picked it (a matching
// question: that matched its pair right).
constexpr int kLetterColumns = 20;
// How many typed answers a row holds, each with its count. Heading and rows both loop to this
// number, so changing it keeps them in step.
constexpr std::size_t kTextColumns = 5;

// Every row has the same 39 cells whatever the kind of question: 7 fixed ones, 20 letters, other,
// none, and 5 typed answers with their counts. A cell that does not apply is left empty but keeps
// its comma, or the later columns would shift.
std::string csv_report(const ItemAnalysis& a) {
  std::string out = "question,kind,key,presented,right,percent_right,discrimination";
  for (int k = 0; k < kLetterColumns; ++k) out += std::string(",") + static_cast<char>('A' + k);
  out += ",other,none";
  for (std::size_t k = 1; k <= kTextColumns; ++k)
    out += ",typed_" + std::to_string(k) + ",typed_" + std::to_string(k) + "_count";
  out += "\r\n";
  for (const auto& q : a.questions) {
    out += std::to_string(q.question) + ',' + kind_name(q.kind) + ',' + q.key + ',' +
           std::to_string(q.presented) + ',';
    if (is_graded(q)) {
      out += std::to_string(right_count(q)) + ',';
      if (right_whole(q) > 0) out += fixed(percent_of(right_count(q), right_whole(q)), 1);
    } else {
      // One comma is enough here: it ends the empty right cell, and the comma before the
      // discrimination ends the empty percentage.
      out += ',';
    }
    out += ',' + (q.discrimination ? fixed(*q.discrimination, 2) : std::string());
    // Slots 0 to 19 are the letters A to T, 20 is other and 21 is none. A pick "C" lands in slot
    // 2, "Z" in 20 and an empty answer in 21. Slots without a pick stay empty strings rather than
    // 0.
    std::array<std::string, kLetterColumns + 2> letters;
    for (const auto& p : q.picks) {
      const std::size_t slot = p.answer.empty() ? kLetterColumns + 1
                               : p.answer[0] >= 'A' && p.answer[0] < 'A' + kLetterColumns
                                   ? static_cast<std::size_t>(p.answer[0] - 'A')
                                   : kLetterColumns;
      letters[slot] = std::to_string(p.count);
    }
    for (std::size_t k = 0; k < q.pairs.size() && k < letters.size(); ++k)
      letters[k] = std::to_string(q.pairs[k].right);
    for (const auto& cell : letters) out += ',' + cell;
    for (std::size_t k = 0; k < kTextColumns; ++k) {
      out += ',';
      if (k < q.common_texts.size()) {
        append_csv_field(out, q.common_texts[k].text, true);
        out += ',' + std::to_string(q.common_texts[k].count);
      } else {
        out += ',';
      }
    }
    out += "\r\n";
  }
  return out;
}

// A missing value becomes the bare word null, so the result goes into the JSON without quotes.
std::string json_number(const std::optional<double>& v, int decimals) {
  return v ? fixed(*v, decimals) : "null";
}

std::string json_report(const ItemAnalysis& a) {
  std::string out;
  const AttemptSpread& s = a.spread;
  // With no attempts, mean and median are written as null, so that a reader does not take them for
  // a real average of 0. The deviation is optional by itself.
  const bool any = s.attempts > 0;
  out += "{\"attempts\": " + std::to_string(s.attempts) +
         ", \"mean\": " + json_number(any ? std::optional(s.mean) : std::nullopt, 2) +
         ", \"median\": " + json_number(any ? std::optional(s.median) : std::nullopt, 2) +
         ", \"sample_standard_deviation\": " + json_number(s.deviation, 2) + ",\n \"histogram\": [";
  for (std::size_t b = 0; b < s.bins.size(); ++b) {
    // The std::string in the middle is needed: two character pointers cannot be joined with +.
    out += (b ? ", " : "") + std::string("{\"from\": ") + std::to_string(b * 10) +
           ", \"to\": " + std::to_string(b == 9 ? 100 : b * 10 + 9) +
           ", \"count\": " + std::to_string(s.bins[b]) + "}";
  }
  out += "],\n \"questions\": [";
  for (std::size_t i = 0; i < a.questions.size(); ++i) {
    const auto& q = a.questions[i];
    // For a matching question, right is the number of attempts with all pairs right, whereas the
    // table and the CSV print right_count there. Its percent_right is null, and the share of pairs
    // follows later under a name of its own.
    out += (i ? ",\n  " : "\n  ") + std::string("{\"question\": ") + std::to_string(q.question) +
           ", \"kind\": \"" + kind_name(q.kind) + "\", \"text\": " + json_string(q.text) +
           ", \"key\": " + (q.key.empty() ? "null" : json_string(q.key)) +
           ", \"presented\": " + std::to_string(q.presented) +
           ", \"right\": " + (is_graded(q) ? std::to_string(q.right) : "null") + ", \"percent_right\": " +
           json_number(is_graded(q) && q.kind != ItemKind::matching && q.presented > 0
                           ? std::optional(percent_of(q.right, q.presented))
                           : std::nullopt,
                       1) +
           ", \"discrimination\": " + json_number(q.discrimination, 2) + ", \"picks\": [";
    for (std::size_t k = 0; k < q.picks.size(); ++k) {
      const auto& p = q.picks[k];
      out += (k ? ", " : "") + std::string("{\"answer\": ") +
             (p.answer.empty() ? "null" : json_string(p.answer)) + ", \"text\": " + json_string(p.text) +
             ", \"count\": " + std::to_string(p.count) + ", \"key\": " + (p.key ? "true" : "false") + "}";
    }
    out += "], \"accepted\": [";
    for (std::size_t k = 0; k < q.accepted.size(); ++k) out += (k ? ", " : "") + json_string(q.accepted[k]);
    out += "], \"pairs\": [";
    for (std::size_t k = 0; k < q.pairs.size(); ++k) {
      const auto& p = q.pairs[k];
      out += (k ? ", " : "") + std::string("{\"description\": ") + json_string(p.description) +
             ", \"answer\": " + json_string(p.answer) + ", \"right\": " + std::to_string(p.right) + "}";
    }
    // Both branches close the pairs array; only a matching question adds its two totals after it.
    if (q.kind == ItemKind::matching) {
      out += "], \"pairs_right\": " + std::to_string(q.pairs_right) + ", \"percent_pairs_right\": " +
             json_number(
                 right_whole(q) > 0 ? std::optional(percent_of(q.pairs_right, right_whole(q))) : std::nullopt,
                 1);
    } else {
      out += "]";
    }
    // The same list goes by two names, since a survey question has no wrong answers.
    out += std::string(", \"") + (is_graded(q) ? "wrong_answers" : "common_answers") + "\": [";
    for (std::size_t k = 0; k < q.common_texts.size(); ++k) {
      out += (k ? ", " : "") + std::string("{\"answer\": ") + json_string(q.common_texts[k].text) +
             ", \"count\": " + std::to_string(q.common_texts[k].count) + "}";
    }
    out += "]}";
  }
  out += a.questions.empty() ? "]}\n" : "\n ]}\n";
  return out;
}

}  // namespace

std::string item_report(const ItemAnalysis& analysis, ScoreFormat format) {
  switch (format) {
    case ScoreFormat::csv: return csv_report(analysis);
    case ScoreFormat::json: return json_report(analysis);
    // Leaves the switch for the return below, which also serves a value outside the named formats.
    case ScoreFormat::table: break;
  }
  return text_report(analysis);
}

}  // namespace velmar::tools
