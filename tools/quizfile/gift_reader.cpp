// The GIFT reader: Moodle's plain-text question format, one question a
// paragraph, its answers in braces.
#include <cctype>
#include <cstdlib>
#include <optional>

#include "quizfile/html_text.h"
#include "quizfile/import_formats.h"

namespace velmar::tools {

namespace {

// A character of a GIFT text and whether it was escaped (so that it has no
// special meaning).
struct Char {
  char c;
  // Set for a character that came from a backslash pair: special() then does not match it, so the
  // searches below pass over it as ordinary text.
  bool escaped;
};
using Chars = std::vector<Char>;

// Resolves the backslash pairs once, before the text is split, so that the later steps look at
// flags instead of backslashes: \= becomes one '=' marked as escaped. A backslash before a
// character outside the list, or at the very end, stays in the text as it is.
Chars decode(std::string_view s) {
  Chars out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() &&
        std::string_view("~=#{}:\\n").find(s[i + 1]) != std::string_view::npos) {
      // The pair \n becomes a line break; the other pairs give their second character.
      out.push_back({s[i + 1] == 'n' ? '\n' : s[i + 1], true});
      ++i;
    } else {
      out.push_back({s[i], false});
    }
  }
  return out;
}

// Joins the characters from `from` up to but not including `to`; the default `to` means the rest.
// The escape flags are lost here, so a text must be split at its special characters before it
// comes to this function.
std::string text_of(const Chars& cs, std::size_t from = 0, std::size_t to = std::string::npos) {
  std::string out;
  for (std::size_t i = from; i < cs.size() && i < to; ++i) out += cs[i].c;
  return trimmed(out);
}

// An index past the end is simply no match, which lets callers look one or more places ahead
// without checking the size first.
bool special(const Chars& cs, std::size_t i, char c) {
  return i < cs.size() && cs[i].c == c && !cs[i].escaped;
}

std::size_t find(const Chars& cs, char c, std::size_t from = 0) {
  for (std::size_t i = from; i < cs.size(); ++i)
    if (special(cs, i, c)) return i;
  return std::string::npos;
}

// Both characters must be unescaped and side by side, so a title can hold "::" when one of its
// colons is written with a backslash.
std::size_t find_pair(const Chars& cs, char a, char b, std::size_t from) {
  for (std::size_t i = from; i + 1 < cs.size(); ++i)
    if (special(cs, i, a) && special(cs, i + 1, b)) return i;
  return std::string::npos;
}

// `to` may be npos, which stands for the end, and a `from` past the end gives an empty result.
// `to` must not lie before `from`, as the two become an iterator range.
Chars slice(const Chars& cs, std::size_t from, std::size_t to) {
  if (from >= cs.size()) return {};
  return Chars(cs.begin() + static_cast<std::ptrdiff_t>(from),
               cs.begin() + static_cast<std::ptrdiff_t>(std::min(to, cs.size())));
}

std::string lower(std::string s) {
  // std::tolower is defined only for EOF and values an unsigned char can hold, so a byte above 127
  // has to be cast before the call where char is signed.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The markup a GIFT text is written in: "[html]" and the like before it;
// without a marker, Moodle's own format, which also takes HTML.
enum class Format { moodle, html, plain, markdown };

// Reads a leading "[html]", "[markdown]", "[plain]" or "[moodle]" off the
// text; `fallback` when there is none.
Format take_format(std::string& text, Format fallback) {
  // The bracket must be the very first character, so callers pass text that is already trimmed.
  if (!text.starts_with('[')) return fallback;
  const std::size_t end = text.find(']');
  if (end == std::string::npos) return fallback;
  const std::string marker = lower(text.substr(1, end - 1));
  Format f = fallback;
  if (marker == "html")
    f = Format::html;
  else if (marker == "markdown")
    f = Format::markdown;
  else if (marker == "plain")
    f = Format::plain;
  else if (marker == "moodle")
    f = Format::moodle;
  else
    return fallback;
  // `text` is changed only once the marker is known. A stem such as "[3 points] Name the river"
  // has left through the fallback above with its bracket intact.
  text = trimmed(text.substr(end + 1));
  return f;
}

// Whether a text in Moodle's format holds HTML a browser would act on: a
// tag of the kinds teachers write, or an entity.
bool holds_html(std::string_view s) {
  static constexpr std::string_view kTags[] = {
      "b",    "i",     "u",   "em",     "strong",     "sub", "sup",    "br",   "p",   "div",
      "span", "li",    "ul",  "ol",     "img",        "a",   "font",   "h1",   "h2",  "h3",
      "h4",   "h5",    "h6",  "table",  "tr",         "td",  "th",     "code", "pre", "hr",
      "tt",   "small", "big", "center", "blockquote", "s",   "strike", "ins",  "del"};
  // Looks at each '<' in turn, steps over the '/' of a closing tag and reads the letters and
  // digits after it as the tag's name.
  for (std::size_t at = s.find('<'); at != std::string_view::npos; at = s.find('<', at + 1)) {
    std::size_t n = at + 1;
    if (n < s.size() && s[n] == '/') ++n;
    std::size_t end = n;
    while (end < s.size() && std::isalnum(static_cast<unsigned char>(s[end])) != 0) ++end;
    // The name must not be empty and must be followed by '>', a blank or '/'. "<br/>" passes with
    // the name "br", while "3 < 5" has an empty name and is left as text.
    if (end == n || end >= s.size() || (s[end] != '>' && s[end] != ' ' && s[end] != '/')) continue;
    const std::string name = lower(std::string(s.substr(n, end - n)));
    for (std::string_view t : kTags)
      if (t == name) return true;
  }
  // An entity is '&', one to eleven letters, digits or '#', then ';'. "&nbsp;" and "&#146;" count;
  // "R&D" does not, as no ';' follows. The name itself is not checked here.
  for (std::size_t at = s.find('&'); at != std::string_view::npos; at = s.find('&', at + 1)) {
    std::size_t end = at + 1;
    while (end < s.size() && end - at < 12 &&
           (std::isalnum(static_cast<unsigned char>(s[end])) != 0 || s[end] == '#'))
      ++end;
    if (end > at + 1 && end < s.size() && s[end] == ';') return true;
  }
  return false;
}

// A GIFT text as plain text. Line breaks stay only where the markup makes
// them (HTML and markdown); a line break in the file is a blank.
std::string plain(std::string text, Format question_format) {
  // Trimming comes first because take_format only sees a marker at the very start. A text's own
  // marker wins over the question's format.
  text = trimmed(text);
  const Format f = take_format(text, question_format);
  // Text in Moodle's format takes the HTML path only when it shows a known tag or an entity;
  // otherwise it falls through to the loop that turns line breaks and tabs into blanks.
  if (f == Format::html || (f == Format::moodle && holds_html(text))) return html_to_text(text);
  if (f == Format::markdown) return markdown_to_text(text);
  for (char& c : text)
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  return text;
}

struct Block {
  // The line, counted from 1, on which the paragraph's text begins; messages about the question
  // start from it.
  int line = 0;
  std::string text;
  std::string category;
};

// Blank lines separate the questions; "//" comment lines are left out and
// "$CATEGORY:" lines name the category of the questions after them.
std::vector<Block> gift_blocks(std::string_view text) {
  std::vector<Block> blocks;
  Block current;
  std::string category;
  int line = 0;
  std::size_t at = 0;
  // After the last line `at` is size + 1, which ends the loop when that line was blank, a comment
  // or a category; a last line of text leaves by the break below.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(at, end - at);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    ++line;
    at = end + 1;
    std::size_t first = l.find_first_not_of(" \t");
    std::string_view rest = first == std::string_view::npos ? std::string_view() : l.substr(first);
    // A category line, like a comment line, does not end the paragraph around it. The new category
    // applies from the next paragraph that begins, as a block takes its category with its first
    // line of text.
    if (rest.starts_with("$CATEGORY")) {
      rest.remove_prefix(9);
      if (rest.starts_with(':')) rest.remove_prefix(1);
      category = trimmed(rest);
      continue;
    }
    if (rest.starts_with("//")) continue;
    if (rest.empty()) {
      // The check for text keeps several blank lines in a row from making empty blocks. A line of
      // only blanks and tabs separates questions as well, since `rest` is empty for it.
      if (!current.text.empty()) blocks.push_back(std::move(current));
      current = Block{};
      continue;
    }
    if (current.text.empty()) {
      current.line = line;
      current.category = category;
    }
    current.text.append(l).append("\n");
    if (end == text.size()) break;
  }
  // The last question needs no blank line after it.
  if (!current.text.empty()) blocks.push_back(std::move(current));
  return blocks;
}

struct Answer {
  char sign = '=';  // '=' right, '~' other
  // Empty when no weight was written, which is different from a written 0.
  std::optional<double> weight;
  // Kept with its escape flags, because the arrow of a matching pair and the '%' of a weight are
  // still to be looked for.
  Chars text;
  Chars feedback;
  bool has_feedback = false;
};

// "%50%" at the start of an answer: the weight, -1 when it is no number.
void take_weight(Answer& a) {
  std::size_t b = 0;
  while (b < a.text.size() && std::isspace(static_cast<unsigned char>(a.text[b].c))) ++b;
  if (!special(a.text, b, '%')) return;
  const std::size_t close = find(a.text, '%', b + 1);
  // A single '%' at the start is not a weight: the answer keeps it as text.
  if (close == std::string::npos) return;
  const std::string number = text_of(a.text, b + 1, close);
  char* end = nullptr;
  const double w = std::strtod(number.c_str(), &end);
  // strtod must use up the whole text for it to count as a number. "%50%Paris" gives the weight 50
  // and the text "Paris"; "%half%" and "%%" give -1, which is neither 100 nor a part mark between
  // 0 and 100.
  a.weight = !number.empty() && end == number.c_str() + number.size() ? w : -1;
  a.text = slice(a.text, close + 1, a.text.size());
}

// Each unescaped '=' or '~' starts a new answer, inside feedback too, so such a sign in a text has
// to be written with a backslash. Anything before the first sign is dropped, and a body without a
// sign gives an empty list.
std::vector<Answer> split_answers(const Chars& body) {
  std::vector<Answer> out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (special(body, i, '=') || special(body, i, '~')) {
      out.push_back({body[i].c, std::nullopt, {}, {}, false});
    } else if (!out.empty()) {
      out.back().text.push_back(body[i]);
    }
  }
  for (auto& a : out) {
    // The feedback is cut off before the weight is read, so a '%' in the feedback cannot be taken
    // for the end of a weight. "=%100%Rome#Yes" becomes the weight 100, the text "Rome" and the
    // feedback "Yes".
    if (std::size_t hash = find(a.text, '#'); hash != std::string::npos) {
      a.feedback = slice(a.text, hash + 1, a.text.size());
      a.has_feedback = true;
      a.text = slice(a.text, 0, hash);
    }
    take_weight(a);
  }
  return out;
}

std::string percent(double w) {
  // std::to_string writes six decimals: 50 is "50.000000", loses its zeros down to "50." and then
  // the point. The point stops the stripping, so 100 does not shrink to 1.
  std::string s = std::to_string(w);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.ends_with('.')) s.pop_back();
  return s + " %";
}

// What one GIFT paragraph becomes: a question, a warning, or neither.
class GiftQuestion {
 public:
  // The block and the result are held by reference and the label as a view, so all three must
  // outlive the object. One object serves one read(), since keep() moves the question away.
  GiftQuestion(const Block& b, std::string_view label, ImportResult& result)
      : block_(b), label_(label), result_(result) {
    q_.line = b.line;
    q_.category = b.category;
  }

  void read();

 private:
  // Returns nothing, so that a reader can write "return warn(...)" to give up a question. A
  // warning alone drops nothing: the question is lost only when keep() is not reached.
  void warn(const std::string& what) { warn_at(block_.line, what); }
  void warn_at(int line, const std::string& what) {
    result_.warnings.push_back(std::string(label_) + ":" + std::to_string(line) + ": " + what);
  }
  int line_of(const Chars& cs, std::size_t at) const {
    int line = block_.line;
    for (std::size_t i = 0; i < at && i < cs.size(); ++i) line += cs[i].c == '\n' ? 1 : 0;
    return line;
  }
  bool braces_balance(const Chars& cs, int& sets);
  // Must be a reader's last step, as q_ is moved from afterwards.
  void keep() { result_.questions.push_back(std::move(q_)); }
  void read_true_false(const Chars& body, bool truth);
  void read_numeric(const Chars& body);
  void read_matching(const std::vector<Answer>& answers);
  void read_choice(const std::vector<Answer>& answers);
  void read_short_answer(const std::vector<Answer>& answers);
  std::string plain_of(const Chars& cs) const { return plain(text_of(cs), format_); }

  const Block& block_;
  std::string_view label_;
  ImportResult& result_;
  ImportedQuestion q_;
  // Set in read() from the marker before the stem, then used as the default for the answers and
  // feedback, which may carry markers of their own.
  Format format_ = Format::moodle;
};

// A brace that is never closed, or closed without being opened, leaves
// the file's meaning in doubt: the import stops there, naming the line.
bool GiftQuestion::braces_balance(const Chars& cs, int& sets) {
  std::size_t open = std::string::npos;
  // Records the error and returns false for the caller to pass on. A non-empty result_.error is
  // what makes read_gift stop, unlike a warning.
  auto fail = [&](std::size_t at, const std::string& what) {
    result_.error = std::string(label_) + ":" + std::to_string(line_of(cs, at)) + ": " + what;
    return false;
  };
  for (std::size_t i = 0; i < cs.size(); ++i) {
    if (special(cs, i, '{')) {
      if (open != std::string::npos)
        return fail(i, "'{' inside answers already opened with '{' (write \\{ for a brace in a text)");
      open = i;
      // Counts the answer sets for read(), which accepts just one.
      ++sets;
    } else if (special(cs, i, '}')) {
      if (open == std::string::npos)
        return fail(i, "'}' without an opening '{' (write \\} for a brace in a text)");
      open = std::string::npos;
    }
  }
  if (open != std::string::npos)
    return fail(open, "'{' without a closing '}' before the blank line that ends the question");
  return true;
}

// Takes the paragraph apart from the outside in: title, stem, answer body, general feedback, then
// the kind of question, told from what the body begins with and which signs it holds. Each path
// ends in a warning, in result_.error or in one of the read_ methods, which keeps or skips the
// question.
void GiftQuestion::read() {
  const Chars cs = decode(block_.text);
  int sets = 0;
  // Comes first because the searches below rely on it: once the braces balance, an opening brace
  // is sure to have its closing one, so `close` needs no check.
  if (!braces_balance(cs, sets)) return;
  std::size_t start = 0;
  while (start < cs.size() && std::isspace(static_cast<unsigned char>(cs[start].c))) ++start;
  if (special(cs, start, ':') && special(cs, start + 1, ':')) {
    std::size_t end = find_pair(cs, ':', ':', start + 2);
    if (end == std::string::npos) return warn("question skipped: its title has no closing ::");
    // In "::Capitals::Name the capital" the title is "Capitals" and the stem begins after the
    // second "::".
    q_.title = text_of(cs, start + 2, end);
    start = end + 2;
  }
  const std::size_t open = find(cs, '{', start);
  if (open == std::string::npos)
    return warn("text without answers skipped (a description has no counterpart in a quiz)");
  // A stem has room for one gap, so two answer sets cannot be turned into one question.
  if (sets > 1) return warn("question skipped: it has " + std::to_string(sets) + " answer sets in braces");
  const std::size_t close = find(cs, '}', open + 1);
  std::string before = text_of(cs, start, open);
  format_ = take_format(before, Format::moodle);
  const std::string after = text_of(cs, close + 1);
  q_.stem = plain(before, format_);
  // Text after the braces makes a missing-word question: "Rome is {=in ~on} Italy." gets the stem
  // "Rome is ____ Italy."
  if (!after.empty()) q_.stem.append(" ____ ").append(plain(after, format_));

  Chars body = slice(cs, open + 1, close);
  // General feedback follows "####". It is cut off before the answers are read, because a '#' in
  // the body would otherwise start an answer's feedback.
  if (std::size_t general = find_pair(body, '#', '#', 0);
      general != std::string::npos && special(body, general + 2, '#') && special(body, general + 3, '#')) {
    q_.general_feedback = plain_of(slice(body, general + 4, body.size()));
    body = slice(body, 0, general);
  }
  const std::string whole = text_of(body);
  if (whole.empty()) return warn("essay question skipped (no counterpart in a quiz)");
  std::size_t first = 0;
  while (first < body.size() && std::isspace(static_cast<unsigned char>(body[first].c))) ++first;
  // The '#' that marks a numeric question is tested before the other kinds and not handed on, as
  // read_numeric takes a '#' for the start of feedback.
  if (special(body, first, '#')) return read_numeric(slice(body, first + 1, body.size()));
  // Only the part before the first '#' is compared, so "{T#No#Yes}" is still true or false. The
  // whole word must match; an answer such as "=true" goes on to the answer list instead.
  std::string head = lower(text_of(body, 0, find(body, '#')));
  if (head == "t" || head == "true" || head == "f" || head == "false")
    return read_true_false(body, head[0] == 't');
  const std::vector<Answer> answers = split_answers(body);
  if (answers.empty()) return warn("question skipped: no answer starts with = or ~");
  bool any_other = false;
  bool all_pairs = true;
  for (const auto& a : answers) {
    // Matching needs '=' and an arrow in every answer, a single '~' makes the question a choice,
    // and '=' answers of which at least one has no arrow are short answers. An escaped '-' or '>'
    // does not count as an arrow.
    any_other = any_other || a.sign == '~';
    all_pairs = all_pairs && a.sign == '=' && find_pair(a.text, '-', '>', 0) != std::string::npos;
  }
  if (all_pairs) return read_matching(answers);
  if (any_other) return read_choice(answers);
  read_short_answer(answers);
}

// {T#feedback on a wrong answer#feedback on the right one}
void GiftQuestion::read_true_false(const Chars& body, bool truth) {
  q_.kind = ImportedKind::choice;
  q_.answers = {"True", "False"};
  q_.key = truth ? 0 : 1;
  // Marks the order True, False as fixed; key and feedback are indexes into that same order.
  q_.fixed_order = true;
  const std::size_t first = find(body, '#');
  if (first != std::string::npos) {
    const std::size_t second = find(body, '#', first + 1);
    // Without a second '#' the end is npos and the slice runs to the end of the body.
    const std::string wrong = plain_of(slice(body, first + 1, second));
    const std::string right =
        second == std::string::npos ? "" : plain_of(slice(body, second + 1, body.size()));
    // The file gives feedback as wrong, then right, but the question wants it by answer. For
    // {F#No#Yes}, "No" goes to True and "Yes" to False.
    q_.feedback = truth ? std::vector<std::string>{right, wrong} : std::vector<std::string>{wrong, right};
    if (q_.feedback[0].empty() && q_.feedback[1].empty()) q_.feedback.clear();
  }
  keep();
}

// {#46}, {#=46 =46.0#feedback}: answers typed as numbers. Only exact ones
// have a counterpart (a fill-in compared letter for letter); a tolerance
// or a range has none.
void GiftQuestion::read_numeric(const Chars& body) {
  std::vector<Answer> answers;
  std::size_t first = 0;
  while (first < body.size() && std::isspace(static_cast<unsigned char>(body[first].c))) ++first;
  // A sign at the start means a list of answers; without one the whole body is a single right
  // answer, as in {#46#Well done}.
  if (special(body, first, '=') || special(body, first, '~')) {
    answers = split_answers(body);
  } else {
    Answer one{'=', std::nullopt, body, {}, false};
    if (std::size_t hash = find(body, '#'); hash != std::string::npos) {
      one.feedback = slice(body, hash + 1, body.size());
      one.has_feedback = true;
      one.text = slice(body, 0, hash);
    }
    answers.push_back(std::move(one));
  }
  q_.kind = ImportedKind::fill_in;
  q_.exact = true;
  for (const Answer& a : answers) {
    // Taken as written, without the markup conversion other answers get, since it has to be read
    // as a number.
    std::string value = text_of(a.text);
    if (a.sign == '~') {
      warn("a wrong numeric answer (" + value +
           ") and its feedback left out: a fill-in only lists right answers");
      // Leaving out one answer goes on with the rest, while the returns further down drop the
      // whole question, including answers already added to q_.
      continue;
    }
    if (a.weight && *a.weight != 100) {
      warn("numeric answer " + value + " left out: its weight of " + percent(*a.weight) +
           " has no counterpart in a quiz (an answer is right or wrong)");
      continue;
    }
    std::string tolerance;
    // "46:0" splits into the value 46 and the tolerance 0, and is kept as the exact answer 46;
    // "3.14:0.01" is skipped below.
    if (std::size_t colon = value.find(':'); colon != std::string::npos) {
      tolerance = trimmed(value.substr(colon + 1));
      value = trimmed(value.substr(0, colon));
    }
    // The text must be a number from end to end: "46 kg" gives no value.
    auto number = [](const std::string& s) {
      char* end = nullptr;
      const double v = std::strtod(s.c_str(), &end);
      return !s.empty() && end == s.c_str() + s.size() ? std::optional<double>(v) : std::nullopt;
    };
    // Tested before the number check, so that "1..5" is reported as a range and not as something
    // that is no number.
    if (value.find("..") != std::string::npos)
      return warn("numeric question skipped: the range " + value +
                  " has no counterpart in a quiz (a typed answer is compared as written)");
    if (!number(value)) return warn("numeric question skipped: '" + value + "' is not a number");
    // A tolerance that is no number also differs from 0.0, because an empty optional compares
    // unequal to a value, so the question is skipped then too.
    if (!tolerance.empty() && number(tolerance) != 0.0) {
      std::string why = "numeric question skipped: the tolerance " + tolerance;
      why += " of " + value + " has no counterpart in a quiz (a typed answer is compared as written)";
      return warn(why);
    }
    // Answers and feedback grow together, with an empty string where there is none, so that the
    // same index belongs to both.
    q_.answers.push_back(value);
    q_.feedback.push_back(a.has_feedback ? plain_of(a.feedback) : "");
  }
  if (q_.answers.empty()) return warn("numeric question skipped: it has no right answer");
  keep();
}

void GiftQuestion::read_matching(const std::vector<Answer>& answers) {
  q_.kind = ImportedKind::matching;
  for (const auto& a : answers) {
    // An arrow is sure to be found, since read() comes here only when every answer has one. The
    // text is split at the first arrow, and the two characters of the arrow are left out.
    const std::size_t arrow = find_pair(a.text, '-', '>', 0);
    q_.pairs.emplace_back(plain_of(slice(a.text, 0, arrow)),
                          plain_of(slice(a.text, arrow + 2, a.text.size())));
  }
  keep();
}

// One right answer among others. Weights other than 100 % on the other
// answers (a penalty, or part marks) are left out with a warning: in a
// quiz an answer is right or wrong.
void GiftQuestion::read_choice(const std::vector<Answer>& answers) {
  int right = 0;
  bool partial = false;
  for (const auto& a : answers) {
    // '=' is right without a weight or with 100; '~' is right only with a written 100, as in
    // "~%100%Rome".
    const bool counts_right =
        a.sign == '=' ? (!a.weight || *a.weight == 100) : (a.weight && *a.weight == 100);
    right += counts_right ? 1 : 0;
    partial = partial || (a.weight && *a.weight > 0 && *a.weight < 100);
  }
  // Checked before the general count to give the more exact reason: "~%50%A ~%50%B ~C" has no
  // right answer but two part marks.
  if (right == 0 && partial)
    return warn("question skipped: a partial weight other than 100 % or 0 % has no counterpart in a quiz");
  if (right != 1)
    return warn("multiple choice question skipped: it has " + std::to_string(right) +
                " right answers; a quiz question has one");
  q_.kind = ImportedKind::choice;
  // The index serves as the key and as the letter in the warning, so wrong answers are added as
  // well and the order of the file is kept.
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const auto& a = answers[i];
    const bool is_right = a.sign == '=' || (a.weight && *a.weight == 100);
    if (is_right)
      q_.key = static_cast<int>(i);
    else if (a.weight && *a.weight != 0)
      warn("the weight " + percent(*a.weight) + " of answer " + std::string(1, static_cast<char>('A' + i)) +
           " left out: in a quiz a wrong answer scores 0");
    q_.answers.push_back(plain_of(a.text));
    q_.feedback.push_back(a.has_feedback ? plain_of(a.feedback) : "");
  }
  keep();
}

// Right answers only: a short answer, typed in and compared exactly, case
// aside, as Moodle compares it.
void GiftQuestion::read_short_answer(const std::vector<Answer>& answers) {
  q_.kind = ImportedKind::fill_in;
  q_.exact = true;
  // Only '=' answers arrive here, since a single '~' sends the question to read_choice. One with a
  // written weight other than 100 is left out, and the others still make the question.
  for (const auto& a : answers) {
    const std::string text = plain_of(a.text);
    if (a.weight && *a.weight != 100) {
      warn("answer '" + text + "' left out: its weight of " + percent(*a.weight) +
           " has no counterpart in a quiz (an answer is right or wrong)");
      continue;
    }
    q_.answers.push_back(text);
    q_.feedback.push_back(a.has_feedback ? plain_of(a.feedback) : "");
  }
  // Happens when every answer was left out for its weight; the warnings for the single answers are
  // already recorded by then.
  if (q_.answers.empty()) return warn("question skipped: none of its answers is fully right");
  keep();
}

}  // namespace

ImportResult read_gift(std::string_view text, std::string_view label) {
  ImportResult result;
  // A UTF-8 byte order mark would hide a "$CATEGORY" or "//" at the start of the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (const Block& b : gift_blocks(text)) {
    GiftQuestion(b, label, result).read();
    // One unbalanced brace gives up the whole import: the questions and warnings gathered so far
    // are dropped and the result carries just the error.
    if (!result.error.empty()) return ImportResult{{}, {}, result.error, {}};
  }
  return result;
}

}  // namespace velmar::tools
