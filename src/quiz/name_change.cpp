// [F1] on a question: the student's name changed in the header.
#include "quiz/section_run.h"

#include "platform/codepage/ascii.h"
#include "platform/codepage/closest_letter.h"
#include "text/field_editor.h"

namespace velmar::quiz {

// [F1]: the name edited in its header slot. Returns false when the quiz time
// ran out meanwhile.
bool SectionRun::edit_name() {
  text::FieldParams params = text::one_row_field(18, 15, 1);
  params.upper_case = true;
  std::string text = run_.student_name;
  const text::FieldOptions at{.place = {.row = 1, .col = 21}, .colour_display = colour_};
  FieldKeys keys(program_, run_, clocks_);
  draw_header_name(con_, colour_, "", 21);
  try {
    text::edit_field(con_, keys, text::FieldAction::form_keys, at, text, params);
    do {
      text::edit_field(con_, keys, text::FieldAction::edit, at, text, params);
    } while (params.key_code != 13 && params.key_code != 27);
  } catch (const QuizTimeUp&) {
    draw_header_name(con_, colour_, run_.student_name, 21);
    return false;
  }
  text::edit_field(con_, keys, text::FieldAction::end, at, text, params);
  // A blank name would leave the score record without a name: keep the old one.
  const std::string name = platform::cp437::name_upper_case(platform::trim_blanks_view(text)).substr(0, 18);
  if (!name.empty()) run_.student_name = name;
  draw_header_name(con_, colour_, run_.student_name, 21);
  return true;
}

}  // namespace velmar::quiz
