#include "quizfile/import_formats.h"

#include <cctype>
#include <optional>

#include "platform/codepage/cp437.h"

namespace velmar::tools {

namespace {

// A character of a GIFT text and whether it was escaped (so that it has no
// special meaning).
struct Char {
  char c;
  bool escaped;
};
using Chars = std::vector<Char>;

Chars decode(std::string_view s) {
  Chars out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() &&
        std::string_view("~=#{}:\\n").find(s[i + 1]) != std::string_view::npos) {
      out.push_back({s[i + 1] == 'n' ? ' ' : s[i + 1], true});
      ++i;
    } else {
      out.push_back({s[i], false});
    }
  }
  return out;
}

std::string text_of(const Chars& cs, std::size_t from = 0, std::size_t to = std::string::npos) {
  std::string out;
  for (std::size_t i = from; i < cs.size() && i < to; ++i) out += cs[i].c;
  std::size_t b = out.find_first_not_of(" \t\n");
  std::size_t e = out.find_last_not_of(" \t\n");
  return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}

bool special(const Chars& cs, std::size_t i, char c) {
  return i < cs.size() && cs[i].c == c && !cs[i].escaped;
}

std::size_t find(const Chars& cs, char c, std::size_t from = 0) {
  for (std::size_t i = from; i < cs.size(); ++i)
    if (special(cs, i, c)) return i;
  return std::string::npos;
}

std::size_t find_pair(const Chars& cs, char a, char b, std::size_t from) {
  for (std::size_t i = from; i + 1 < cs.size(); ++i)
    if (special(cs, i, a) && special(cs, i + 1, b)) return i;
  return std::string::npos;
}

Chars slice(const Chars& cs, std::size_t from, std::size_t to) {
  if (from >= cs.size()) return {};
  return Chars(cs.begin() + static_cast<std::ptrdiff_t>(from),
               cs.begin() + static_cast<std::ptrdiff_t>(std::min(to, cs.size())));
}

std::string trimmed(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\n");
  std::size_t e = s.find_last_not_of(" \t\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Block {
  int line = 0;
  std::string text;
};

// Blank lines separate the questions; "//" comment lines and $CATEGORY
// lines are left out.
std::vector<Block> gift_blocks(std::string_view text) {
  std::vector<Block> blocks;
  Block current;
  int line = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(at, end - at);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    ++line;
    at = end + 1;
    std::size_t first = l.find_first_not_of(" \t");
    std::string_view trimmed = first == std::string_view::npos ? std::string_view() : l.substr(first);
    if (trimmed.starts_with("//") || trimmed.starts_with("$CATEGORY")) continue;
    if (trimmed.empty()) {
      if (!current.text.empty()) blocks.push_back(std::move(current));
      current = Block{};
      continue;
    }
    if (current.text.empty()) current.line = line;
    current.text += std::string(l) + "\n";
    if (end == text.size()) break;
  }
  if (!current.text.empty()) blocks.push_back(std::move(current));
  return blocks;
}

struct Answer {
  char sign = '=';  // '=' right, '~' other
  std::optional<double> weight;
  Chars text;
};

std::vector<Answer> split_answers(const Chars& body) {
  std::vector<Answer> out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (special(body, i, '=') || special(body, i, '~')) {
      out.push_back({body[i].c, std::nullopt, {}});
    } else if (!out.empty()) {
      out.back().text.push_back(body[i]);
    }
  }
  for (auto& a : out) {
    // Feedback after "#" is left out.
    if (std::size_t hash = find(a.text, '#'); hash != std::string::npos) a.text = slice(a.text, 0, hash);
    std::string t = text_of(a.text);
    if (t.size() > 2 && t[0] == '%') {
      std::size_t close = t.find('%', 1);
      if (close != std::string::npos) {
        try {
          a.weight = std::stod(t.substr(1, close - 1));
        } catch (const std::exception&) {
          a.weight = -1;
        }
        std::size_t skip = 0;
        for (std::size_t k = 0, seen = 0; k < a.text.size(); ++k) {
          if (a.text[k].c == '%' && ++seen == 2) {
            skip = k + 1;
            break;
          }
        }
        a.text = slice(a.text, skip, a.text.size());
      }
    }
  }
  return out;
}

}  // namespace

ImportResult read_gift(std::string_view text, std::string_view label) {
  ImportResult result;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  auto warn = [&](int line, const std::string& what) {
    result.warnings.push_back(std::string(label) + ":" + std::to_string(line) + ": " + what);
  };
  for (const Block& b : gift_blocks(text)) {
    Chars cs = decode(b.text);
    ImportedQuestion q;
    q.line = b.line;
    std::size_t start = 0;
    while (start < cs.size() && std::isspace(static_cast<unsigned char>(cs[start].c))) ++start;
    if (special(cs, start, ':') && special(cs, start + 1, ':')) {
      std::size_t end = find_pair(cs, ':', ':', start + 2);
      if (end == std::string::npos) {
        warn(b.line, "question skipped: its title has no closing ::");
        continue;
      }
      q.title = text_of(cs, start + 2, end);
      start = end + 2;
    }
    const std::size_t open = find(cs, '{', start);
    if (open == std::string::npos) {
      warn(b.line, "text without answers skipped (a description has no counterpart in a quiz)");
      continue;
    }
    const std::size_t close = find(cs, '}', open + 1);
    if (close == std::string::npos) {
      warn(b.line, "question skipped: its answers have no closing }");
      continue;
    }
    std::string before = text_of(cs, start, open);
    // A format marker such as [html] before the text is left out.
    if (before.starts_with("[")) {
      std::size_t end = before.find(']');
      std::string marker = end == std::string::npos ? "" : lower(before.substr(1, end - 1));
      if (marker == "html" || marker == "moodle" || marker == "plain" || marker == "markdown")
        before = trimmed(before.substr(end + 1));
    }
    const std::string after = text_of(cs, close + 1);
    q.stem = before;
    if (!after.empty()) q.stem.append(" ____ ").append(after);

    const Chars body = slice(cs, open + 1, close);
    const std::string whole = text_of(body);
    std::string head = lower(whole.substr(0, whole.find('#')));
    while (!head.empty() && std::isspace(static_cast<unsigned char>(head.back()))) head.pop_back();
    if (whole.empty()) {
      warn(b.line, "essay question skipped (no counterpart in a quiz)");
      continue;
    }
    if (whole.starts_with("#")) {
      warn(b.line, "numeric question skipped (no counterpart in a quiz)");
      continue;
    }
    if (head == "t" || head == "true" || head == "f" || head == "false") {
      q.kind = ImportedKind::choice;
      q.answers = {"True", "False"};
      q.key = head[0] == 't' ? 0 : 1;
      result.questions.push_back(std::move(q));
      continue;
    }
    std::vector<Answer> answers = split_answers(body);
    if (answers.empty()) {
      warn(b.line, "question skipped: no answer starts with = or ~");
      continue;
    }
    bool any_other = false;
    bool all_pairs = true;
    for (const auto& a : answers) {
      any_other = any_other || a.sign == '~';
      all_pairs = all_pairs && a.sign == '=' && find_pair(a.text, '-', '>', 0) != std::string::npos;
    }
    if (all_pairs) {
      q.kind = ImportedKind::matching;
      for (const auto& a : answers) {
        std::size_t arrow = find_pair(a.text, '-', '>', 0);
        q.pairs.emplace_back(text_of(a.text, 0, arrow), text_of(a.text, arrow + 2));
      }
      result.questions.push_back(std::move(q));
      continue;
    }
    bool partial = false;
    int right = 0;
    for (const auto& a : answers) {
      const bool counts_right =
          a.sign == '=' ? (!a.weight || *a.weight == 100) : (a.weight && *a.weight == 100);
      if (a.weight && *a.weight != 100 && *a.weight != 0) partial = true;
      if (a.sign == '=' && a.weight && *a.weight == 0) partial = true;
      right += counts_right ? 1 : 0;
    }
    if (partial) {
      warn(b.line, "question skipped: a partial weight other than 100 % or 0 % has no counterpart in a quiz");
      continue;
    }
    if (any_other) {
      if (right != 1) {
        warn(b.line, "multiple choice question skipped: it has " + std::to_string(right) +
                         " right answers; a quiz question has one");
        continue;
      }
      q.kind = ImportedKind::choice;
      for (std::size_t i = 0; i < answers.size(); ++i) {
        const auto& a = answers[i];
        if (a.sign == '=' || (a.weight && *a.weight == 100)) q.key = static_cast<int>(i);
        q.answers.push_back(text_of(a.text));
      }
    } else {
      q.kind = ImportedKind::fill_in;
      for (const auto& a : answers) q.answers.push_back(text_of(a.text));
    }
    result.questions.push_back(std::move(q));
  }
  return result;
}

ImportResult read_aiken(std::string_view text, std::string_view label) {
  ImportResult result;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  auto warn = [&](int line, const std::string& what) {
    result.warnings.push_back(std::string(label) + ":" + std::to_string(line) + ": " + what);
  };
  ImportedQuestion q;
  std::vector<char> letters;
  bool open = false;
  int line = 0;
  std::size_t at = 0;
  auto reset = [&] {
    q = ImportedQuestion{};
    letters.clear();
    open = false;
  };
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string l(text.substr(at, end - at));
    at = end + 1;
    ++line;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    std::size_t b = l.find_first_not_of(" \t");
    if (b == std::string::npos) continue;
    l = l.substr(b);
    const bool option = l.size() >= 2 && l[0] >= 'A' && l[0] <= 'Z' && (l[1] == '.' || l[1] == ')') &&
                        (l.size() == 2 || l[2] == ' ' || l[2] == '\t');
    if (l.starts_with("ANSWER:")) {
      std::string key = l.substr(7);
      key.erase(0, key.find_first_not_of(" \t"));
      while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
      int index = -1;
      for (std::size_t i = 0; i < letters.size(); ++i)
        if (key.size() == 1 && letters[i] == key[0]) index = static_cast<int>(i);
      if (!open || q.answers.empty()) {
        warn(line, "ANSWER: without a question and its answers skipped");
      } else if (index < 0) {
        warn(q.line, "question skipped: ANSWER: " + key + " names none of its answers");
      } else {
        q.key = index;
        result.questions.push_back(q);
      }
      reset();
    } else if (option && open) {
      letters.push_back(l[0]);
      std::string answer = l.substr(2);
      answer.erase(0, answer.find_first_not_of(" \t"));
      q.answers.push_back(answer);
    } else if (open && !q.answers.empty()) {
      warn(q.line, "question skipped: it has no ANSWER: line after its answers");
      reset();
      open = true;
      q.line = line;
      q.stem = l;
    } else if (open) {
      q.stem += " " + l;
    } else {
      open = true;
      q.line = line;
      q.stem = l;
    }
  }
  if (open) warn(q.line, "question skipped: it has no ANSWER: line after its answers");
  return result;
}

int first_line_not_utf8(std::string_view text) {
  int line = 1;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    if (!platform::cp437::decode_utf8(text, i, length)) return line;
    if (text[i] == '\n') ++line;
    i += length;
  }
  return 0;
}

}  // namespace velmar::tools
