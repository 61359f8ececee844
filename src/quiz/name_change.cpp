// [F1] on a question: the student's name changed in the header.
#include "quiz/section_run.h"

#include "platform/ascii.h"
#include "text/field_editor.h"

namespace velmar::quiz {

// [F1]: the name edited in its header slot. Returns false when the quiz time
// ran out meanwhile.
bool SectionRun::edit_name() {
  text::field_params params = text::one_row_field(18, 15, 1);
  params.upper_case() = 1;
  std::string text = run_.student_name;
  std::string mode = "JU";
  int code = 0;
  FieldKeys keys(program_, run_, clocks_);
  draw_header_name(con_, colour_, "", 21);
  try {
    text::edit_field(con_, keys, mode, code, 21, 1, colour_, text, "", params);
    do {
      mode.clear();
      text::edit_field(con_, keys, mode, code, 21, 1, colour_, text, "", params);
    } while (code != 13 && code != 27);
  } catch (const QuizTimeUp&) {
    draw_header_name(con_, colour_, run_.student_name, 21);
    return false;
  }
  mode = "END";
  text::edit_field(con_, keys, mode, code, 21, 1, colour_, text, "", params);
  // A blank name would leave the score record without a name: keep the old one.
  const std::string name = platform::upper_case(platform::trim_blanks_view(text)).substr(0, 18);
  if (!name.empty()) run_.student_name = name;
  draw_header_name(con_, colour_, run_.student_name, 21);
  return true;
}

}  // namespace velmar::quiz
