#include "quizfile/score_report.h"

#include "platform/codepage/ascii.h"
#include "quizfile/report_text.h"

namespace velmar::tools {

namespace {

using platform::trim_blanks_view;

// The fields of one record, each trimmed (code page 437, views into the
// file).
struct Fixed {
  std::string_view name, percent, points, score, date, time, access;
};

Fixed fixed_fields(const quiz::ScoreFileView& scores, std::string_view record) {
  auto field = [&](std::size_t i) {
    return i < scores.field_count() ? trim_blanks_view(scores.field(record, i)) : std::string_view();
  };
  return {field(0), field(1), field(2), field(3), field(4), field(5), field(6)};
}

// An answer field: blank when the question was not presented; else its mark
// (a blank for a survey question) and the answer after it.
struct AnswerField {
  bool presented = false;
  char mark = ' ';
  std::string_view answer;
};

AnswerField answer_field(std::string_view field) {
  AnswerField a;
  if (field.empty()) return a;
  a.answer = trim_blanks_view(field.substr(1));
  a.mark = field[0];
  a.presented = a.mark != ' ' || !a.answer.empty();
  return a;
}

bool is_json_number(std::string_view s) {
  std::size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

void append_json_number(std::string& out, std::string_view s) {
  if (is_json_number(s))
    out.append(s);
  else
    out += "null";
}

// Most fields are printable ASCII, the same in UTF-8: no conversion.
void append_csv_text(std::string& out, std::string_view cp437, bool typed = false) {
  if (is_printable_ascii(cp437)) return append_csv_field(out, cp437, typed);
  std::string utf8;
  append_cp437(utf8, cp437);
  append_csv_field(out, utf8, typed);
}

void append_json_text(std::string& out, std::string_view cp437) {
  if (is_printable_ascii(cp437)) return append_json_string(out, cp437);
  std::string utf8;
  append_cp437(utf8, cp437);
  append_json_string(out, utf8);
}

// Appends the text left- or right-justified in `width` characters (code
// page 437: one byte, one character).
void append_padded(std::string& out, std::string_view cp437, std::size_t width, bool right) {
  const std::size_t fill = cp437.size() < width ? width - cp437.size() : 0;
  if (right) out.append(fill, ' ');
  append_cp437(out, cp437);
  if (!right) out.append(fill, ' ');
}

std::size_t question_count(const quiz::ScoreFileView& scores) {
  return scores.field_count() > quiz::kScoreFixedFields ? scores.field_count() - quiz::kScoreFixedFields : 0;
}

std::string csv_report(const quiz::ScoreFileView& scores) {
  const std::size_t questions = question_count(scores);
  std::string out = "name,percent,points,score,date,time,access_number";
  for (std::size_t q = 1; q <= questions; ++q)
    out += ",q" + std::to_string(q) + "_mark,q" + std::to_string(q) + "_answer";
  out += "\r\n";
  out.reserve(out.size() + scores.records.size() * 2);
  for (std::size_t r = 0; r < scores.record_count(); ++r) {
    const std::string_view record = scores.record(r);
    const Fixed f = fixed_fields(scores, record);
    append_csv_text(out, f.name, true);
    for (std::string_view v : {f.percent, f.points, f.score, f.date, f.time}) {
      out += ',';
      append_csv_text(out, v);
    }
    out += ',';
    append_csv_text(out, f.access, true);
    for (std::size_t q = 0; q < questions; ++q) {
      const AnswerField a = answer_field(scores.field(record, quiz::kScoreFixedFields + q));
      out += ',';
      if (a.presented && a.mark != ' ') append_csv_text(out, std::string_view(&a.mark, 1));
      out += ',';
      if (a.presented) append_csv_text(out, a.answer, true);
    }
    out += "\r\n";
  }
  return out;
}

std::string json_report(const quiz::ScoreFileView& scores) {
  const std::size_t questions = question_count(scores);
  // The opening of each question's object, made once.
  std::vector<std::string> openings;
  for (std::size_t q = 1; q <= questions; ++q)
    openings.push_back("{\"question\": " + std::to_string(q) + ", \"mark\": ");
  std::string out = "[";
  for (std::size_t r = 0; r < scores.record_count(); ++r) {
    const std::string_view record = scores.record(r);
    const Fixed f = fixed_fields(scores, record);
    out += r ? ",\n " : "\n ";
    out += "{\"name\": ";
    append_json_text(out, f.name);
    out += ", \"percent\": ";
    append_json_number(out, f.percent);
    out += ", \"points\": ";
    append_json_number(out, f.points);
    out += ", \"score\": ";
    append_json_number(out, f.score);
    out += ", \"date\": ";
    append_json_text(out, f.date);
    out += ", \"time\": ";
    append_json_text(out, f.time);
    out += ", \"access_number\": ";
    if (f.access.empty())
      out += "null";
    else
      append_json_text(out, f.access);
    out += ", \"answers\": [";
    for (std::size_t q = 0; q < questions; ++q) {
      const AnswerField a = answer_field(scores.field(record, quiz::kScoreFixedFields + q));
      if (q) out += ", ";
      if (!a.presented) {
        out += "null";
        continue;
      }
      out += openings[q];
      append_json_text(out, a.mark == ' ' ? std::string_view() : std::string_view(&a.mark, 1));
      out += ", \"answer\": ";
      append_json_text(out, a.answer);
      out += '}';
    }
    out += "]}";
  }
  out += scores.record_count() == 0 ? "]\n" : "\n]\n";
  return out;
}

std::string table_report(const quiz::ScoreFileView& scores) {
  constexpr std::size_t kLine = 78;
  constexpr std::size_t kIndent = 4;
  const std::size_t questions = question_count(scores);
  std::vector<std::string> numbers;
  for (std::size_t q = 1; q <= questions; ++q) numbers.push_back(std::to_string(q) + " ");
  std::string out = "NAME                  PCT  PTS  SCORE  DATE   TIME   ACCESS\n";
  for (std::size_t r = 0; r < scores.record_count(); ++r) {
    const std::string_view record = scores.record(r);
    const Fixed f = fixed_fields(scores, record);
    append_padded(out, f.name, 20, false);
    out += "  ";
    append_padded(out, f.percent, 3, true);
    out += "  ";
    append_padded(out, f.points, 3, true);
    out += "  ";
    append_padded(out, f.score, 5, true);
    out += "  ";
    append_padded(out, f.date, 5, false);
    out += "  ";
    append_padded(out, f.time, 5, false);
    out += "  ";
    append_cp437(out, f.access);
    while (out.back() == ' ') out.pop_back();
    out += '\n';
    // The answers of the questions presented: number, mark and answer, a
    // survey answer in parentheses; lines up to 78 characters.
    std::size_t line = 0;  // characters of the current answer line after its indent; 0 = none yet
    for (std::size_t q = 0; q < questions; ++q) {
      const AnswerField a = answer_field(scores.field(record, quiz::kScoreFixedFields + q));
      if (!a.presented) continue;
      const bool survey = a.mark == ' ';
      const std::size_t item = numbers[q].size() + (survey ? 2 : 1) + a.answer.size();
      if (line != 0 && kIndent + line + 2 + item > kLine) {
        out += '\n';
        line = 0;
      }
      out.append(line == 0 ? kIndent : 2, ' ');
      line += (line == 0 ? 0 : 2) + item;
      out += numbers[q];
      if (survey) {
        out += '(';
        append_cp437(out, a.answer);
        out += ')';
      } else {
        append_cp437(out, std::string_view(&a.mark, 1));
        append_cp437(out, a.answer);
      }
    }
    if (line != 0) out += '\n';
  }
  out += std::to_string(scores.record_count()) + (scores.record_count() == 1 ? " attempt\n" : " attempts\n");
  return out;
}

}  // namespace

std::string score_report(const quiz::ScoreFileView& scores, ScoreFormat format) {
  switch (format) {
    case ScoreFormat::csv: return csv_report(scores);
    case ScoreFormat::json: return json_report(scores);
    case ScoreFormat::table: break;
  }
  return table_report(scores);
}

}  // namespace velmar::tools
