#include "quizfile/item_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "platform/codepage/ascii.h"
#include "platform/codepage/cp437.h"
#include "quizfile/question_facts.h"
#include "quizfile/report_text.h"

namespace velmar::tools {

namespace {

using platform::trim_blanks_view;

constexpr int kWrongTexts = 5;
constexpr double kGroupShare = 0.27;

std::optional<int> number(std::string_view field) {
  field = trim_blanks_view(field);
  int v = 0;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return v;
}

struct Field {
  bool presented = false;
  char mark = ' ';
  std::string answer;  // UTF-8
};

Field field_of(const std::vector<std::string>& record, std::size_t question) {
  Field f;
  const std::size_t i = quiz::kScoreFixedFields + question;
  if (i >= record.size() || trim_blanks_view(record[i]).empty()) return f;
  f.presented = true;
  f.mark = record[i][0];
  f.answer = platform::cp437::to_utf8(trim_blanks_view(std::string_view(record[i]).substr(1)));
  return f;
}

AttemptSpread spread_of(const std::vector<int>& percents) {
  AttemptSpread s;
  s.attempts = static_cast<int>(percents.size());
  if (percents.empty()) return s;
  std::vector<int> sorted = percents;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (int p : sorted) sum += p;
  s.mean = sum / static_cast<double>(sorted.size());
  const std::size_t mid = sorted.size() / 2;
  s.median = sorted.size() % 2 == 1 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2.0;
  double squares = 0;
  for (int p : sorted) squares += (p - s.mean) * (p - s.mean);
  s.deviation = std::sqrt(squares / static_cast<double>(sorted.size()));
  for (int p : sorted) ++s.bins[static_cast<std::size_t>(std::clamp(p / 10, 0, 9))];
  return s;
}

std::string fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

const char* kind_name(ItemKind k) {
  switch (k) {
    case ItemKind::survey: return "survey";
    case ItemKind::choice: return "choice";
    case ItemKind::typed: return "typed";
  }
  return "";
}

std::string share(int part, int whole) { return whole == 0 ? "" : fixed(100.0 * part / whole, 1); }

std::string bin_label(std::size_t b) {
  return std::to_string(b * 10) + "-" + std::to_string(b == 9 ? 100 : b * 10 + 9);
}

std::string answer_label(const std::string& a) { return a.empty() ? "(none)" : a; }

std::string text_report(const ItemAnalysis& a) {
  std::ostringstream out;
  const AttemptSpread& s = a.spread;
  out << s.attempts << (s.attempts == 1 ? " attempt" : " attempts");
  if (s.attempts > 0) {
    out << ": mean " << fixed(s.mean, 1) << " %, median " << fixed(s.median, 1) << " %, standard deviation "
        << fixed(s.deviation, 1);
  }
  out << "\n\n";
  const int most = *std::max_element(s.bins.begin(), s.bins.end());
  for (std::size_t b = 0; b < s.bins.size(); ++b) {
    std::string label = bin_label(b);
    const int bar = most == 0 ? 0 : (s.bins[b] * 40 + most - 1) / most;
    out << std::string(7 - label.size(), ' ') << label << " % |"
        << std::string(static_cast<std::size_t>(bar), '#')
        << (s.bins[b] > 0 ? " " + std::to_string(s.bins[b]) : "") << "\n";
  }
  for (const auto& q : a.questions) {
    out << "\nQuestion " << q.question << " (" << kind_name(q.kind);
    if (!q.key.empty()) out << ", key " << q.key;
    out << "): ";
    if (q.kind == ItemKind::survey) {
      out << q.presented << " answered\n";
    } else {
      out << q.right << " of " << q.presented << " right";
      if (q.presented > 0) out << " (" << share(q.right, q.presented) << " %)";
      out << ", discrimination " << (q.discrimination ? fixed(*q.discrimination, 2) : "-") << "\n";
    }
    for (const auto& [answer, count] : q.picks) {
      if (answer.empty() && count == 0) continue;
      std::string label = answer_label(answer) + (answer == q.key ? " *" : "");
      out << "    " << label << std::string(label.size() < 8 ? 8 - label.size() : 1, ' ') << count << "\n";
    }
    if (!q.wrong_texts.empty()) {
      out << "    most common wrong answers:";
      for (const auto& [text, count] : q.wrong_texts)
        out << " " << (text.empty() ? "(none)" : "\"" + text + "\"") << " " << count;
      out << "\n";
    }
  }
  return out.str();
}

std::string optional_number(const std::optional<double>& v) { return v ? fixed(*v, 2) : ""; }

std::string csv_report(const ItemAnalysis& a) {
  std::ostringstream out;
  out << "question,kind,key,presented,right,percent_right,discrimination,picks,wrong_answers\r\n";
  for (const auto& q : a.questions) {
    std::string picks;
    for (const auto& [answer, count] : q.picks)
      picks += (picks.empty() ? "" : " ") + answer_label(answer) + "=" + std::to_string(count);
    std::string wrong;
    for (const auto& [text, count] : q.wrong_texts)
      wrong += (wrong.empty() ? "" : " | ") + answer_label(text) + "=" + std::to_string(count);
    out << q.question << ',' << kind_name(q.kind) << ',' << q.key << ',' << q.presented << ','
        << (q.kind == ItemKind::survey ? "" : std::to_string(q.right)) << ','
        << (q.kind == ItemKind::survey ? "" : share(q.right, q.presented)) << ','
        << optional_number(q.discrimination) << ',' << csv_field(picks) << ',' << csv_field(wrong, true)
        << "\r\n";
  }
  return out.str();
}

std::string json_report(const ItemAnalysis& a) {
  std::ostringstream out;
  const AttemptSpread& s = a.spread;
  auto json_number = [](const std::optional<double>& v, int decimals) {
    return v ? fixed(*v, decimals) : "null";
  };
  const bool any = s.attempts > 0;
  out << "{\"attempts\": " << s.attempts
      << ", \"mean\": " << json_number(any ? std::optional(s.mean) : std::nullopt, 2)
      << ", \"median\": " << json_number(any ? std::optional(s.median) : std::nullopt, 2)
      << ", \"standard_deviation\": " << json_number(any ? std::optional(s.deviation) : std::nullopt, 2)
      << ",\n \"histogram\": [";
  for (std::size_t b = 0; b < s.bins.size(); ++b) {
    out << (b ? ", " : "") << "{\"from\": " << b * 10 << ", \"to\": " << (b == 9 ? 100 : b * 10 + 9)
        << ", \"count\": " << s.bins[b] << "}";
  }
  out << "],\n \"questions\": [";
  for (std::size_t i = 0; i < a.questions.size(); ++i) {
    const auto& q = a.questions[i];
    const bool graded = q.kind != ItemKind::survey;
    out << (i ? ",\n  " : "\n  ") << "{\"question\": " << q.question << ", \"kind\": \"" << kind_name(q.kind)
        << "\", \"key\": " << (q.key.empty() ? "null" : json_string(q.key))
        << ", \"presented\": " << q.presented
        << ", \"right\": " << (graded ? std::to_string(q.right) : "null") << ", \"percent_right\": "
        << json_number(
               graded && q.presented > 0 ? std::optional(100.0 * q.right / q.presented) : std::nullopt, 1)
        << ", \"discrimination\": " << json_number(q.discrimination, 2) << ", \"picks\": [";
    for (std::size_t k = 0; k < q.picks.size(); ++k) {
      const auto& [answer, count] = q.picks[k];
      out << (k ? ", " : "") << "{\"answer\": " << (answer.empty() ? "null" : json_string(answer))
          << ", \"count\": " << count << ", \"key\": " << (graded && answer == q.key ? "true" : "false")
          << "}";
    }
    out << "], \"wrong_answers\": [";
    for (std::size_t k = 0; k < q.wrong_texts.size(); ++k) {
      out << (k ? ", " : "") << "{\"answer\": " << json_string(q.wrong_texts[k].first)
          << ", \"count\": " << q.wrong_texts[k].second << "}";
    }
    out << "]}";
  }
  out << (a.questions.empty() ? "]}\n" : "\n ]}\n");
  return out.str();
}

}  // namespace

ItemAnalysis analyse_items(const quiz::QuizModel& quiz, const quiz::ScoreFile& scores) {
  ItemAnalysis result;
  const auto& widths = scores.header.widths;
  const std::size_t count =
      widths.size() > quiz::kScoreFixedFields ? widths.size() - quiz::kScoreFixedFields : 0;

  // The attempts with a readable percentage, best first (ties in file order).
  std::vector<int> percents;
  std::vector<std::pair<int, std::size_t>> ranked;
  for (std::size_t r = 0; r < scores.records.size(); ++r) {
    if (auto p = number(scores.records[r].size() > 1 ? scores.records[r][1] : "")) {
      percents.push_back(*p);
      ranked.emplace_back(*p, r);
    }
  }
  result.spread = spread_of(percents);
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& x, const auto& y) { return x.first > y.first; });
  const auto group = static_cast<std::size_t>(std::lround(kGroupShare * static_cast<double>(ranked.size())));

  for (std::size_t q = 0; q < count; ++q) {
    QuestionAnalysis a;
    a.question = static_cast<int>(q) + 1;
    const quiz::QuestionRecord* record = q < quiz.questions.size() ? &quiz.questions[q] : nullptr;
    const char code = record != nullptr ? record->answer_code : ' ';
    const bool typed = widths[quiz::kScoreFixedFields + q] != quiz::kChoiceAnswerWidth;
    a.kind = code == 'Z' ? ItemKind::survey : typed ? ItemKind::typed : ItemKind::choice;
    std::map<std::string, int> picks;
    std::map<std::string, int> wrong;
    if (!typed && record != nullptr) {
      QuestionFacts facts =
          question_facts(record->text, code >= 'A' && code <= 'T' ? code : 'A', record->shuffle_limit);
      for (int k = 0; k < facts.answer_count && k < 20; ++k)
        picks[std::string(1, static_cast<char>('A' + k))] = 0;
      if (a.kind == ItemKind::choice && code >= 'A' && code <= 'T') a.key = std::string(1, code);
    }
    for (const auto& rec : scores.records) {
      Field f = field_of(rec, q);
      if (!f.presented) continue;
      ++a.presented;
      if (f.mark == '+') ++a.right;
      if (!typed || a.kind == ItemKind::survey) ++picks[f.answer];
      if (typed && f.mark == '-') ++wrong[f.answer];
    }
    if (!typed || a.kind == ItemKind::survey) {
      int none = picks.contains("") ? picks[""] : 0;
      picks.erase("");
      a.picks.assign(picks.begin(), picks.end());
      a.picks.emplace_back("", none);
    }
    std::vector<std::pair<std::string, int>> texts(wrong.begin(), wrong.end());
    std::stable_sort(texts.begin(), texts.end(),
                     [](const auto& x, const auto& y) { return x.second > y.second; });
    if (texts.size() > kWrongTexts) texts.resize(kWrongTexts);
    a.wrong_texts = std::move(texts);

    if (a.kind != ItemKind::survey && group >= 1 && ranked.size() >= 2) {
      auto share_right = [&](std::size_t from, std::size_t to) -> std::optional<double> {
        int seen = 0;
        int right = 0;
        for (std::size_t i = from; i < to; ++i) {
          Field f = field_of(scores.records[ranked[i].second], q);
          if (!f.presented) continue;
          ++seen;
          right += f.mark == '+' ? 1 : 0;
        }
        if (seen == 0) return std::nullopt;
        return static_cast<double>(right) / seen;
      };
      auto upper = share_right(0, group);
      auto lower = share_right(ranked.size() - group, ranked.size());
      if (upper && lower) a.discrimination = *upper - *lower;
    }
    result.questions.push_back(std::move(a));
  }
  return result;
}

std::string item_report(const ItemAnalysis& analysis, ScoreFormat format) {
  switch (format) {
    case ScoreFormat::csv: return csv_report(analysis);
    case ScoreFormat::json: return json_report(analysis);
    case ScoreFormat::table: break;
  }
  return text_report(analysis);
}

}  // namespace velmar::tools
