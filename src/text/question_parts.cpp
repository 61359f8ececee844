// Taking a question text apart: links, fill-in part, note, question, answers.
#include "text/question_parts.h"

#include <algorithm>

#include "text/answer_list.h"
#include "text/question_text_ops.h"

namespace velmar::text {

namespace {

using namespace detail;

// Links and references ("[...]") are not shown; an unmatched "[" stays.
void remove_links(std::string& text) {
  while (true) {
    const std::size_t open = text.find('[');
    if (open == std::string::npos) return;
    const std::size_t close = text.find(']', open);
    if (close == std::string::npos) return;
    text.erase(open, close - open + 1);
  }
}

// Cuts the fill-in part ("FITB" up to the next "::" or the end) out of the
// text.
void cut_fill_in_part(std::string& text, QuestionParts& parts) {
  const std::size_t at = upper_case(text).find("FITB");
  parts.fill_in_position = at == std::string::npos ? 0 : static_cast<int>(at) + 1;
  if (at == std::string::npos) return;
  const std::size_t end = text.find("::", at);
  const std::size_t length = end == std::string::npos ? std::string::npos : end - at;
  parts.fill_in_part = text.substr(at, length);
  text.erase(at, length);
}

void cut_note(std::string& text, QuestionParts& parts) {
  const std::size_t at = text.find("::");
  if (at == std::string::npos) return;
  parts.note = trim_blanks(std::string_view(text).substr(at + 2, 71));
  text.erase(at);
}

}  // namespace

QuestionParts split_question_parts(std::string_view question_text) {
  QuestionParts parts;
  std::string text(question_text);
  remove_links(text);
  cut_fill_in_part(text, parts);
  cut_note(text, parts);
  parts.delimiter = text.find("A}") != std::string::npos ? '}' : ')';
  const std::size_t list_start = text.find(std::string{'A', parts.delimiter});
  if (list_start != std::string::npos) parts.list = trim_right(std::string_view(text).substr(list_start));
  parts.question = trim_blanks(std::string_view(text).substr(0, list_start)) + " ";
  return parts;
}

bool is_matching_list(std::string_view list) { return list.find('\\') != std::string_view::npos; }

std::vector<WrittenAnswer> written_answers(std::string_view list, char delimiter) {
  const bool matching = is_matching_list(list);
  std::vector<WrittenAnswer> out;
  for (std::string& a : split_answers(list, delimiter)) {
    WrittenAnswer w;
    w.text = a.substr(std::min<std::size_t>(2, a.size()));
    if (matching) {
      if (const std::size_t slash = w.text.find('\\'); slash != std::string::npos) {
        w.description = trim_blanks(std::string_view(w.text).substr(0, slash));
        w.text = " " + trim_blanks(std::string_view(w.text).substr(slash + 1));
      }
    }
    out.push_back(std::move(w));
  }
  return out;
}

}  // namespace velmar::text
