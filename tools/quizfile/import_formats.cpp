/*
 * Reads Aiken quiz text into questions and finds the first line of a text that is not UTF-8. The
 * reader goes line by line, holding one open question that gathers its stem and then its answers,
 * until an ANSWER: line files or drops it. A question that cannot be used costs a warning, and
 * reading goes on after it.
 */
#include "quizfile/import_formats.h"

#include <cctype>
#include <optional>

#include "platform/codepage/cp437.h"

namespace velmar::tools {

namespace {

bool starts_with_answer_label(std::string_view l) {
  static constexpr std::string_view kLabel = "ANSWER:";
  if (l.size() < kLabel.size()) return false;
  for (std::size_t i = 0; i < kLabel.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(l[i])) != kLabel[i]) return false;
  return true;
}

}  // namespace

ImportResult read_aiken(std::string_view text, std::string_view label) {
  ImportResult result;
  // A byte order mark left here would become part of the first question's stem.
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
    // Blank lines are counted for the warnings but do not end a question.
    if (b == std::string::npos) continue;
    l = l.substr(b);
    // The blank after the mark keeps text such as "A.M. or P.M.?" from passing as an answer.
    const bool option = l.size() >= 2 && l[0] >= 'A' && l[0] <= 'Z' && (l[1] == '.' || l[1] == ')') &&
                        (l.size() == 2 || l[2] == ' ' || l[2] == '\t');
    // Moodle takes the letter in either case ("ANSWER: d"), and teachers
    // write the label so too.
    if (starts_with_answer_label(l)) {
      std::string key = l.substr(7);
      key.erase(0, key.find_first_not_of(" \t"));
      while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
      // The key is the answer's position, not its letter: with answers A, C and D, "ANSWER: C"
      // gives 1.
      int index = -1;
      for (std::size_t i = 0; i < letters.size(); ++i)
        if (key.size() == 1 && letters[i] == std::toupper(static_cast<unsigned char>(key[0])))
          index = static_cast<int>(i);
      if (!open || q.answers.empty()) {
        warn(line, "ANSWER: without a question and its answers skipped");
      } else if (index < 0) {
        warn(q.line, "question skipped: ANSWER: " + key + " names none of its answers");
      } else {
        q.key = index;
        result.questions.push_back(q);
      }
      // Done on all three paths, so a skipped question leaves no answers behind for the next.
      reset();
    } else if (option && open) {
      letters.push_back(l[0]);
      std::string answer = l.substr(2);
      answer.erase(0, answer.find_first_not_of(" \t"));
      q.answers.push_back(answer);
    } else if (open && !q.answers.empty()) {
      // Once answers have begun, an unlabelled line cannot extend the stem, so it starts a new
      // question.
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
  // The text may end while a question is still open.
  if (open) warn(q.line, "question skipped: it has no ANSWER: line after its answers");
  return result;
}

int first_line_not_utf8(std::string_view text) {
  int line = 1;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    if (!platform::cp437::decode_utf8(text, i, length)) return line;
    // Counted after decoding, so a bad byte right after a line break is reported on the new line:
    // "a\n\xFF" gives 2.
    if (text[i] == '\n') ++line;
    i += length;
  }
  return 0;
}

}  // namespace velmar::tools
