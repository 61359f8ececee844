#include "quizfile/moodle_xml.h"

#include <charconv>
#include <optional>

#include "quizfile/html_text.h"
#include "quizfile/moodle_files.h"
#include "quizfile/png_picture.h"
#include "quizfile/xml_tree.h"

namespace velmar::tools {

namespace {

// The raw text of <name><text>...</text></name> and the like.
std::string raw_text(const XmlElement* holder) {
  const XmlElement* text = holder != nullptr ? holder->child("text") : nullptr;
  return text != nullptr ? text->text : std::string();
}

// The plain text of a text with a format attribute: Moodle's editors write
// HTML ("html", and "moodle_auto_format", which may hold tags), or plain
// text or markdown.
std::string plain_text(const XmlElement* holder) {
  if (holder == nullptr) return {};
  const std::string raw = raw_text(holder);
  const std::string format = holder->attribute("format");
  if (format == "plain_text") return trimmed(raw);
  if (format == "markdown") return trimmed(markdown_to_text(raw));
  return trimmed(html_to_text(raw));
}

// Moodle writes true/false as "true", "1" and the like.
bool flag(const XmlElement& question, std::string_view name, bool absent) {
  const XmlElement* e = question.child(name);
  if (e == nullptr) return absent;
  const std::string v = trimmed(e->text);
  return !(v == "0" || v == "false" || v == "False" || v == "FALSE");
}

std::optional<double> number(std::string_view text) {
  const std::string t = trimmed(text);
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

// The grade of an answer in percent; Moodle writes "100", "0", "-33.33333"
// and "50" with any number of decimals. A missing or unreadable fraction
// counts as 0.
double fraction(const XmlElement& answer) { return number(answer.attribute("fraction")).value_or(0); }

bool near(double a, double b) { return a - b < 1e-4 && b - a < 1e-4; }

struct Bank {
  std::string_view label;
  ImportResult result;
  std::optional<platform::Error> error;  // the first problem that stops the import

  void warn(int line, const std::string& what) {
    result.warnings.push_back(std::string(label) + ":" + std::to_string(line) + ": " + what);
  }
};

// The question text's picture: the first PNG it shows becomes the
// question's picture; any other picture is left out with a warning.
void read_pictures(Bank& bank, const XmlElement& text_holder, ImportedQuestion& q) {
  for (const std::string& path : plugin_file_paths(raw_text(&text_holder))) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const XmlElement* file = embedded_file(text_holder, path);
    if (file == nullptr) {
      bank.warn(q.line, "the picture " + name + " is not in the file; left out");
      continue;
    }
    auto bytes = embedded_file_bytes(*file, bank.label);
    if (!bytes) {
      bank.error = bytes.error();
      return;
    }
    if (!bytes->starts_with("\x89PNG\r\n\x1A\n") && !name.ends_with(".png") && !name.ends_with(".PNG")) {
      bank.warn(file->line, "the picture " + name + " left out: only PNG pictures are imported");
      continue;
    }
    if (!q.picture.empty()) {
      bank.warn(file->line, "the picture " + name + " left out: a question shows one picture");
      continue;
    }
    if (auto picture = read_png(*bytes); !picture) {
      bank.error = platform::Error{platform::ErrorCode::bad_record,
                                   std::string(bank.label) + ":" + std::to_string(file->line) + ": " + name +
                                       ": " + picture.error().message};
      return;
    }
    q.picture = picture_name(bank.result.pictures, name, std::move(*bytes), file->line);
  }
}

// The texts of the answers, and their feedback; false when an answer has
// no text left (an answer that was only a picture).
bool answer_texts(Bank& bank, const std::vector<const XmlElement*>& answers, ImportedQuestion& q) {
  bool pictures = false;
  for (const XmlElement* a : answers) {
    std::string text = plain_text(a);
    if (text.empty()) {
      bank.warn(q.line, "question skipped: an answer has no text (a picture alone cannot be an answer)");
      return false;
    }
    pictures = pictures || !plugin_file_paths(raw_text(a)).empty();
    q.answers.push_back(std::move(text));
    q.feedback.push_back(plain_text(a->child("feedback")));
  }
  if (pictures)
    bank.warn(q.line, "the pictures in its answers left out: a quiz shows pictures with questions");
  return true;
}

std::vector<const XmlElement*> answers_of(const XmlElement& question) {
  std::vector<const XmlElement*> out;
  for (const auto& c : question.children)
    if (c.name == "answer") out.push_back(&c);
  return out;
}

// The grade as the bank writes it, for a warning: "-33.33333 %".
std::string grade_of(const XmlElement& answer) { return trimmed(answer.attribute("fraction")) + " %"; }

// One right answer (graded 100 %) among wrong ones. A wrong answer with
// another grade (a penalty, or part marks) is kept as a wrong answer with a
// warning: in a quiz an answer is right or wrong. With several answers
// allowed (<single>false) a negative grade is what a wrong choice
// normally has: picked alone, it scores nothing, as in a quiz.
bool multichoice(Bank& bank, const XmlElement& question, ImportedQuestion& q) {
  const auto answers = answers_of(question);
  const bool single = flag(question, "single", true);
  int right = 0;
  bool partial = false;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const double f = fraction(*answers[i]);
    if (single ? near(f, 100) : f > 0) ++right;
    if (near(f, 100)) q.key = static_cast<int>(i);
    partial = partial || (f > 0 && !near(f, 100));
  }
  if (right == 0 && partial) {
    bank.warn(q.line,
              "question skipped: a partial grade other than 100 % or 0 % has no counterpart in a quiz");
    return false;
  }
  if (right != 1) {
    bank.warn(q.line, "multiple choice question skipped: it has " + std::to_string(right) +
                          " right answers; a quiz question has one");
    return false;
  }
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const double f = fraction(*answers[i]);
    if (single && !near(f, 100) && !near(f, 0))
      bank.warn(q.line, "the grade " + grade_of(*answers[i]) + " of answer " +
                            std::string(1, static_cast<char>('A' + i)) +
                            " left out: in a quiz a wrong answer scores 0");
  }
  q.kind = ImportedKind::choice;
  q.fixed_order = !flag(question, "shuffleanswers", true);
  return answer_texts(bank, answers, q);
}

bool truefalse(Bank& bank, const XmlElement& question, ImportedQuestion& q) {
  q.kind = ImportedKind::choice;
  q.fixed_order = true;
  q.answers = {"True", "False"};
  q.feedback = {"", ""};
  bool keyed = false;
  for (const XmlElement* a : answers_of(question)) {
    const std::string text = trimmed(raw_text(a));
    const bool is_true = text == "true" || text == "True" || text == "TRUE" || text == "1";
    const std::size_t at = is_true ? 0 : 1;
    q.feedback[at] = plain_text(a->child("feedback"));
    if (near(fraction(*a), 100)) {
      q.key = static_cast<int>(at);
      keyed = true;
    }
  }
  if (!keyed) bank.warn(q.line, "true/false question skipped: neither answer is right");
  return keyed;
}

// The answers a fill-in accepts: those graded 100 %. One graded 0 is a
// wrong answer, there for its feedback ("*" for any other answer), which a
// fill-in cannot show; one with another grade (part marks) is left out.
// Both with a warning.
std::vector<const XmlElement*> accepted_answers(Bank& bank, const XmlElement& question,
                                                const ImportedQuestion& q) {
  std::vector<const XmlElement*> accepted;
  for (const XmlElement* a : answers_of(question)) {
    const double f = fraction(*a);
    const std::string text = trimmed(raw_text(a));
    if (near(f, 100)) {
      accepted.push_back(a);
    } else if (!near(f, 0)) {
      bank.warn(q.line, "answer '" + text + "' left out: its grade of " + grade_of(*a) +
                            " has no counterpart in a quiz (an answer is right or wrong)");
    } else if (!plain_text(a->child("feedback")).empty()) {
      bank.warn(q.line, (text == "*" ? std::string("the feedback for any other answer (*)")
                                     : "a wrong answer (" + text + ") and its feedback") +
                            " left out: a fill-in only lists right answers");
    }
  }
  if (accepted.empty()) bank.warn(q.line, "question skipped: none of its answers is fully right");
  return accepted;
}

// Typed in and compared exactly, case aside, as Moodle compares it (unless
// <usecase>1). An answer holding Moodle's wildcard * is left out when the
// source is written.
bool shortanswer(Bank& bank, const XmlElement& question, ImportedQuestion& q) {
  const auto accepted = accepted_answers(bank, question, q);
  if (accepted.empty() || !answer_texts(bank, accepted, q)) return false;
  q.kind = ImportedKind::fill_in;
  q.exact = true;
  if (flag(question, "usecase", false))
    bank.warn(q.line, "the quiz takes answers in any case: the case of the answers is not checked");
  return true;
}

// Numbers with tolerance 0, typed as written; a tolerance skips the
// question, as a range does in GIFT.
bool numerical(Bank& bank, const XmlElement& question, ImportedQuestion& q) {
  const auto accepted = accepted_answers(bank, question, q);
  if (accepted.empty()) return false;
  for (const XmlElement* a : accepted) {
    const std::string value = trimmed(raw_text(a));
    if (!number(value)) {
      bank.warn(q.line, "numeric question skipped: '" + value + "' is not a number");
      return false;
    }
    const XmlElement* tolerance = a->child("tolerance");
    if (tolerance != nullptr && !near(number(tolerance->text).value_or(1), 0)) {
      bank.warn(q.line, "numeric question skipped: the tolerance " + trimmed(tolerance->text) + " of " +
                            value + " has no counterpart in a quiz (a typed answer is compared as written)");
      return false;
    }
  }
  if (!answer_texts(bank, accepted, q)) return false;
  q.kind = ImportedKind::fill_in;
  q.exact = true;
  const XmlElement* units = question.child("units");
  if (units != nullptr && units->child("unit") != nullptr)
    bank.warn(q.line, "its units left out: the number alone is taken");
  return true;
}

bool matching(Bank& bank, const XmlElement& question, ImportedQuestion& q) {
  int extra = 0;
  for (const auto& c : question.children) {
    if (c.name != "subquestion") continue;
    std::string left = plain_text(&c);
    std::string right = trimmed(raw_text(c.child("answer")));
    if (left.empty()) {
      ++extra;
      continue;
    }
    if (right.empty()) {
      bank.warn(q.line, "matching question skipped: a question has no answer to match");
      return false;
    }
    q.pairs.emplace_back(std::move(left), std::move(right));
  }
  if (extra > 0)
    bank.warn(q.line, std::to_string(extra) + (extra == 1 ? " answer that matches" : " answers that match") +
                          " no question left out (a quiz pairs each answer with one)");
  q.kind = ImportedKind::matching;
  return true;
}

void read_question(Bank& bank, const XmlElement& question, std::string& category) {
  const std::string type = question.attribute("type");
  if (type == "category") {
    category = trimmed(raw_text(question.child("category")));
    return;
  }
  ImportedQuestion q;
  q.line = question.line;
  q.category = category;
  auto skip = [&](const std::string& what) { bank.warn(q.line, what + " (no counterpart in a quiz)"); };
  if (type == "description") return skip("description skipped");
  if (type == "essay") return skip("essay question skipped");
  if (type == "multianswer") return skip("cloze question skipped");
  using Reader = bool (*)(Bank&, const XmlElement&, ImportedQuestion&);
  Reader reader = type == "multichoice"   ? multichoice
                  : type == "truefalse"   ? truefalse
                  : type == "shortanswer" ? shortanswer
                  : type == "numerical"   ? numerical
                  : type == "matching"    ? matching
                                          : nullptr;
  if (reader == nullptr) return skip((type.empty() ? std::string("untyped") : type) + " question skipped");
  q.title = trimmed(raw_text(question.child("name")));
  const XmlElement* text = question.child("questiontext");
  q.stem = plain_text(text);
  q.general_feedback = plain_text(question.child("generalfeedback"));
  if (!reader(bank, question, q)) return;
  if (text != nullptr) read_pictures(bank, *text, q);
  if (bank.error) return;
  bank.result.questions.push_back(std::move(q));
}

}  // namespace

ImportResult read_moodle_xml(std::string_view bytes, std::string_view label) {
  auto failed = [](std::string message) {
    ImportResult r;
    r.error = std::move(message);
    return r;
  };
  auto root = read_xml(bytes, label);
  if (!root) return failed(root.error().message);
  if (root->name != "quiz") {
    return failed(std::string(label) + ":" + std::to_string(root->line) +
                  ": not a Moodle XML question bank (its root element is <" + root->name + ">, not <quiz>)");
  }
  Bank bank{label, {}, std::nullopt};
  std::string category;
  for (const auto& e : root->children) {
    if (e.name != "question") continue;
    read_question(bank, e, category);
    if (bank.error) return failed(bank.error->message);
  }
  return std::move(bank.result);
}

}  // namespace velmar::tools
