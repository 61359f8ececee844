// Answer keys and the editing of typed answers.
#include "quiz/answer_input.h"

#include <algorithm>

#include "platform/codepage/ascii.h"
#include "platform/keyboard.h"

namespace velmar::quiz {

namespace scan = platform::scan;

int chosen_answer(const text::FormattedQuestion& formatted, std::string_view key) {
  if (key.size() != 1) return 0;
  const char c = key[0];
  int n = 0;
  // The number of answers decides which keys count. With 12 answers 'b' gives 2, while 'M' gives
  // 13 and is turned into 0 by the range check at the end.
  if (formatted.answer_count < 10) {
    if (c >= '1' && c <= '9') n = c - '0';
  } else if (const char u = platform::upper_case(c); u >= 'A' && u <= 'Z') {
    n = u - 'A' + 1;
  }
  return n >= 1 && n <= formatted.answer_count ? n : 0;
}

TypedField make_typed_field(std::string_view stored, int limit) {
  TypedField field;
  // At least one column, because editing keeps the cursor in 1..limit and indexes the text with
  // it.
  field.limit = std::clamp(limit, 1, 20);
  field.text =
      stored == "." ? std::string() : std::string(stored.substr(0, static_cast<std::size_t>(field.limit)));
  return field;
}

namespace {

// The field's characters padded to the limit, so that positions past the
// end of what was typed read as blanks.
std::string padded(const TypedField& field) {
  std::string text = field.text;
  text.resize(static_cast<std::size_t>(field.limit), ' ');
  return text;
}

std::string without_trailing_blanks(std::string text) {
  const auto last = text.find_last_not_of(' ');
  // A text of blanks only has no last character to keep, so it is erased from 0 and becomes empty.
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

void store(TypedField& field, std::string text) { field.text = without_trailing_blanks(std::move(text)); }

bool blank_at(const std::string& text, int position) {
  return text[static_cast<std::size_t>(position - 1)] == ' ';
}

}  // namespace

bool edit_typed_field(TypedField& field, std::string_view key) {
  // Edits work on a copy padded to the limit, so the cursor may stand past the typed end: with
  // "AB" and the cursor at 4, typing C stores "AB C".
  std::string text = padded(field);
  const int limit = field.limit;
  int& at = field.cursor;
  at = std::clamp(at, 1, limit);
  if (key.size() == 1) {
    const auto code = static_cast<unsigned char>(key[0]);
    if (code >= 32 && code <= 128) {
      const char c = platform::upper_case(static_cast<char>(code));
      if (field.insert) {
        text.insert(static_cast<std::size_t>(at - 1), 1, c);
        // Inserting pushes the last column out: "ABC" with limit 3 and X typed at 2 becomes "AXB".
        text.resize(static_cast<std::size_t>(limit));
      } else {
        text[static_cast<std::size_t>(at - 1)] = c;
      }
      // In the last column the cursor stays put, so the next character typed in overwrite mode
      // replaces this one.
      at = std::min(at + 1, limit);
      store(field, text);
      return true;
    }
    if (code == 8) {
      if (at > 1) {
        text.erase(static_cast<std::size_t>(at - 2), 1);
        --at;
        store(field, text);
      }
      return true;
    }
    return false;
  }
  if (key.size() != 2 || key[0] != '\0') return false;
  switch (static_cast<unsigned char>(key[1])) {
    case scan::del:
      text.erase(static_cast<std::size_t>(at - 1), 1);
      store(field, text);
      return true;
    case scan::left:
      if (at > 1) --at;
      return true;
    case scan::right:
      if (at < limit) ++at;
      return true;
    case scan::insert: field.insert = !field.insert; return true;
    case scan::ctrl_right: {
      // Passes the rest of the word, then the blanks after it. In "AB CD" with limit 20 the cursor
      // goes from 1 to 4; from 4 the search runs to 20 without finding a word and the cursor
      // stays.
      int i = at + 1;
      while (i < limit && !blank_at(text, i)) ++i;
      while (i < limit && blank_at(text, i)) ++i;
      if (i < limit) at = i;
      return true;
    }
    case scan::ctrl_left: {
      if (at <= 1) return true;
      int i = at - 1;
      while (i > 1 && blank_at(text, i)) --i;
      while (i > 1 && !blank_at(text, i)) --i;
      // The scan stops on the blank before the word, or at column 1. In "AB CD" from 6 it stops at
      // 3 and this step gives 4.
      if (blank_at(text, i)) ++i;
      at = i;
      return true;
    }
    default: return false;
  }
}

// Trimmed here as well, because make_typed_field takes over stored text with its trailing blanks.
std::string typed_text(const TypedField& field) { return without_trailing_blanks(field.text); }

std::string entered_text(const TypedField& field) {
  std::string text = typed_text(field);
  return text.empty() ? std::string(".") : text;
}

}  // namespace velmar::quiz
