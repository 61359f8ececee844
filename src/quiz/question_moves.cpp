// Moving between the positions of a section: [PG DN]/[DOWN] on,
// [PG UP]/[UP] back, [HOME], [END], and [F2] with the jump field.
#include "quiz/section_run.h"

#include "text/field_editor.h"

namespace velmar::quiz {

namespace {

namespace scan = platform::scan;

}  // namespace

// Leaving the position for another one: the answer is stored first.
Move SectionRun::leave_to(int target) {
  store_on_leaving();
  return Move{Move::go, target};
}

// [PG DN] or [DOWN]: the next position. At the last one the answer is stored
// and a beep sounds (neither once the question's countdown ran out). Returns
// whether the section leaves the position, with `move`.
bool SectionRun::next_question(Move& move) {
  const bool expired = clocks_.countdown && clocks_.expired;
  const bool last = position_ == count_;
  if (!last) {
    move = leave_to(position_ + 1);
    return true;
  }
  if (!expired) {
    store_on_leaving();
    con_.beep();
  }
  return false;
}

// [PG UP] or [UP] the previous position, [HOME] the first, [END] the last,
// [F2] the number typed, each only while the legend offers it. Returns false
// for any other key. A target outside 1..P or the position itself beeps and
// stays; otherwise `leave` is set: to the target, or to the end of the quiz
// time when it ran out in the [F2] field.
bool SectionRun::move_key(const std::string& key, std::optional<Move>& leave) {
  const bool moves = flags_[kPageUp];
  int target = 0;
  if (moves && (is_ext(key, scan::page_up) || is_ext(key, scan::up))) {
    target = position_ - 1;
  } else if (flags_[kHome] && is_ext(key, scan::home)) {
    target = 1;
  } else if (flags_[kEnd] && is_ext(key, scan::end)) {
    target = count_;
  } else if (flags_[kF2Jump] && is_ext(key, scan::f2)) {
    if (!jump(target)) {
      store_on_leaving();
      leave = Move{Move::time_up};
      return true;
    }
    if (target == 0) {
      con_.beep();
      return true;
    }
  } else {
    return false;
  }
  if (target < 1 || target == position_) {
    con_.beep();
    return true;
  }
  leave = leave_to(target);
  return true;
}

// [F2]: the jump field at row 23, column 27. Returns false when the quiz
// time ran out meanwhile; target is 0 for an entry outside 1..P.
bool SectionRun::jump(int& target) {
  text::FieldParams params = text::one_row_field(3, 15, 1);
  std::string text = "   ";
  const text::FieldOptions at{
      .place = {.row = 23, .col = 27}, .colour_display = colour_, .number_format = "###"};
  FieldKeys keys(program_, run_, clocks_);
  try {
    text::edit_field(con_, keys, text::FieldAction::form_keys, at, text, params);
    text::edit_field(con_, keys, text::FieldAction::edit, at, text, params);
  } catch (const QuizTimeUp&) {
    return false;
  }
  text::edit_field(con_, keys, text::FieldAction::end, at, text, params);
  const double n = text::numeric_value(text);
  target = n >= 1 && n <= count_ && n == static_cast<int>(n) ? static_cast<int>(n) : 0;
  draw_legend(con_, colour_, frame_content());
  redraw_long_question();
  return true;
}

}  // namespace velmar::quiz
