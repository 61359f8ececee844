#include "quizfile/score_report.h"

#include <optional>
#include <sstream>

#include "platform/codepage/ascii.h"
#include "platform/codepage/cp437.h"
#include "quizfile/report_text.h"

namespace velmar::tools {

namespace {

using platform::trim_blanks_view;

struct Answer {
  bool presented = false;
  std::string mark;  // "+", "-" or "" (survey)
  std::string answer;
};

struct Attempt {
  std::string name, percent, points, score, date, time, access;
  std::vector<Answer> answers;
};

std::string utf8(std::string_view cp437) { return platform::cp437::to_utf8(cp437); }

Attempt attempt_of(const std::vector<std::string>& fields) {
  Attempt a;
  auto field = [&](std::size_t i) {
    return i < fields.size() ? utf8(trim_blanks_view(fields[i])) : std::string();
  };
  a.name = field(0);
  a.percent = field(1);
  a.points = field(2);
  a.score = field(3);
  a.date = field(4);
  a.time = field(5);
  a.access = field(6);
  for (std::size_t i = 7; i < fields.size(); ++i) {
    Answer ans;
    const std::string& f = fields[i];
    ans.presented = !trim_blanks_view(f).empty();
    if (ans.presented) {
      ans.mark = f[0] == ' ' ? "" : utf8(f.substr(0, 1));
      ans.answer = utf8(trim_blanks_view(std::string_view(f).substr(1)));
    }
    a.answers.push_back(std::move(ans));
  }
  return a;
}

std::string csv(const std::string& s, bool typed = false) { return csv_field(s, typed); }

// A number field as a JSON number, or null when it holds none.
std::string json_number(const std::string& s) {
  if (s.empty()) return "null";
  std::size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return "null";
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return "null";
  return s;
}

std::string pad(std::string s, std::size_t width, bool right) {
  // Width in characters: count UTF-8 lead bytes.
  std::size_t chars = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++chars;
  if (chars >= width) return s;
  std::string fill(width - chars, ' ');
  return right ? fill + s : s + fill;
}

}  // namespace

std::string score_report(const quiz::ScoreFile& scores, ScoreFormat format) {
  std::vector<Attempt> attempts;
  for (const auto& r : scores.records) attempts.push_back(attempt_of(r));
  const std::size_t questions = scores.header.widths.size() > 7 ? scores.header.widths.size() - 7 : 0;
  std::ostringstream out;

  if (format == ScoreFormat::csv) {
    out << "name,percent,points,score,date,time,access_number";
    for (std::size_t q = 1; q <= questions; ++q) out << ",q" << q << "_mark,q" << q << "_answer";
    out << "\r\n";
    for (const auto& a : attempts) {
      out << csv(a.name, true) << ',' << csv(a.percent) << ',' << csv(a.points) << ',' << csv(a.score) << ','
          << csv(a.date) << ',' << csv(a.time) << ',' << csv(a.access, true);
      for (const auto& ans : a.answers) out << ',' << csv(ans.mark) << ',' << csv(ans.answer, true);
      out << "\r\n";
    }
    return out.str();
  }

  if (format == ScoreFormat::json) {
    out << "[";
    for (std::size_t i = 0; i < attempts.size(); ++i) {
      const auto& a = attempts[i];
      out << (i ? ",\n " : "\n ") << "{\"name\": " << json_string(a.name)
          << ", \"percent\": " << json_number(a.percent) << ", \"points\": " << json_number(a.points)
          << ", \"score\": " << json_number(a.score) << ", \"date\": " << json_string(a.date)
          << ", \"time\": " << json_string(a.time)
          << ", \"access_number\": " << (a.access.empty() ? "null" : json_string(a.access))
          << ", \"answers\": [";
      for (std::size_t q = 0; q < a.answers.size(); ++q) {
        const auto& ans = a.answers[q];
        if (q) out << ", ";
        if (!ans.presented) {
          out << "null";
        } else {
          out << "{\"question\": " << (q + 1) << ", \"mark\": " << json_string(ans.mark)
              << ", \"answer\": " << json_string(ans.answer) << "}";
        }
      }
      out << "]}";
    }
    out << (attempts.empty() ? "]\n" : "\n]\n");
    return out.str();
  }

  // The score file keeps the month and the day of an attempt, no year: the
  // column says so.
  out << pad("NAME", 20, false) << "  PCT  PTS  SCORE  MM-DD  TIME   ACCESS\n";
  for (const auto& a : attempts) {
    std::string row = pad(a.name, 20, false) + "  " + pad(a.percent, 3, true) + "  " +
                      pad(a.points, 3, true) + "  " + pad(a.score, 5, true) + "  " + pad(a.date, 5, false) +
                      "  " + pad(a.time, 5, false) + "  " + a.access;
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out << row << "\n";
    // The answers of the questions presented: mark and answer, a survey
    // answer in parentheses.
    std::string line;
    for (std::size_t q = 0; q < a.answers.size(); ++q) {
      const auto& ans = a.answers[q];
      if (!ans.presented) continue;
      std::string item =
          std::to_string(q + 1) + " " + (ans.mark.empty() ? "(" + ans.answer + ")" : ans.mark + ans.answer);
      if (!line.empty() && 4 + line.size() + 2 + item.size() > 78) {
        out << "    " << line << "\n";
        line.clear();
      }
      line += (line.empty() ? "" : "  ") + item;
    }
    if (!line.empty()) out << "    " << line << "\n";
  }
  out << attempts.size() << (attempts.size() == 1 ? " attempt\n" : " attempts\n");
  return out.str();
}

}  // namespace velmar::tools
