// Turning keys into answers: the answer key of a choice question, and the
// editing of a typed answer in its 20-column field.
#pragma once

#include <string>
#include <string_view>

#include "text/format_question.h"

namespace velmar::quiz {

// The displayed answer a key chooses: a digit with fewer than 10 answers, a
// letter in either case with 10 or more; 0 when the key chooses nothing
// (outside 1..answer_count, or not such a key).
int chosen_answer(const text::FormattedQuestion& formatted, std::string_view key);

// The text of a typed answer being edited, with its cursor.
struct TypedField {
  std::string text;  // the characters typed, at most `limit`, no padding
  int cursor = 1;    // 1..limit
  int limit = 20;    // 20, or the number of matches of a matching question
  bool insert = false;
};

// A field holding `stored` (a stored "." shows as a blank field).
TypedField make_typed_field(std::string_view stored, int limit);

// Applies one editing key: printable characters 32-128 (upper-cased) are
// typed at the cursor in overwrite or insert mode, Backspace, Del, Left,
// Right, Ins, Ctrl+Left and Ctrl+Right. Returns false for any other key
// (the field is unchanged).
bool edit_typed_field(TypedField& field, std::string_view key);

// The text as stored when the student moves away: trailing blanks removed.
std::string typed_text(const TypedField& field);
// The text as stored by [ENTER]: a blank answer becomes ".".
std::string entered_text(const TypedField& field);

}  // namespace velmar::quiz
