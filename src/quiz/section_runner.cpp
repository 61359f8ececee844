// The section loop: one position at a time, its keys, the moves between
// positions, the quit prompt and the forced end when the quiz time is up.
#include "quiz/section_runner.h"

#include <algorithm>
#include <vector>

#include "platform/ascii.h"
#include "platform/keyboard.h"
#include "quiz/answer_input.h"
#include "quiz/grading.h"
#include "quiz/legend.h"
#include "quiz/question_screen.h"
#include "quiz/time_display.h"
#include "quiz/timed_wait.h"
#include "state/program.h"
#include "text/field_editor.h"
#include "text/document_link.h"

namespace velmar::quiz {

namespace {

namespace scan = platform::scan;

constexpr int kDiscardedKeys = 15;

bool is_ext(const std::string& key, int code) {
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == code;
}

// Thrown from an entry field's key wait when the quiz time runs out, to
// leave the field at once.
struct QuizTimeUp {};

// The keyboard an entry field of the section reads: its waits keep the
// clocks going and last until the next whole second at most (or block when
// no clock runs); when the quiz time runs out the field is left with
// QuizTimeUp.
class FieldKeys : public platform::Keyboard {
 public:
  FieldKeys(Program& program, QuizRun& run, SectionClocks& clocks) : program_(program), run_(run), clocks_(clocks) {}
  std::string read_key() override { return program_.keys().read_key(); }
  std::string wait_key(double seconds) override {
    if (seconds >= 0) return program_.keys().wait_key(seconds);
    bool time_up = false;
    std::string key = wait_field_key(program_, run_, clocks_, time_up);
    if (time_up) throw QuizTimeUp{};
    return key;
  }
  void pause(double seconds) override { program_.keys().pause(seconds); }

 private:
  Program& program_;
  QuizRun& run_;
  SectionClocks& clocks_;
};

// Whether the question's document may be shown again with [F4]: its link
// names a document of the quiz whose return flag is "1".
bool document_may_return(const QuizRun& run, std::string_view question_text) {
  const std::string name = platform::upper_case(text::scan_links(question_text).document);
  if (name.empty()) return false;
  for (const DocumentEntry& entry : run.tables.documents.entries) {
    if (platform::upper_case(platform::trim_blanks_view(entry.name)) == name) return entry.return_flag == '1';
  }
  return false;
}

// Where a key sends the section.
struct Move {
  enum Kind { go, quit, time_up } kind = go;
  int target = 0;
};

class SectionRun {
 public:
  SectionRun(Program& program, QuizRun& run, Section section)
      : program_(program),
        run_(run),
        con_(program.con()),
        section_(section),
        colour_(program.shell.colour_display),
        count_(section == Section::survey ? static_cast<int>(run.attempt.survey_order.size())
                                          : graded_positions(run.attempt)),
        flags_(section_legend_flags(run, section)),
        commit_mode_(!run.review_on() && !run.show_correct()),
        score_shown_(score_panel_shown(run, section)),
        locked_(static_cast<std::size_t>(std::max(count_, 0) + 1), false) {
    if (section_ == Section::graded) {
      clocks_.quiz_timed = run_.quiz_timed;
      clocks_.countdown = countdown_runs(run_, section_);
    }
    clocks_.on_expired = [this] { question_ran_out(); };
  }

  SectionResult run();

 private:
  bool graded() const { return section_ == Section::graded; }
  bool verdicts() const { return graded() && run_.show_correct(); }
  PositionAnswer& answer() { return answer_at(run_.attempt, section_, position_); }
  bool answers_visible() const { return view_.half != QuestionHalf::question_only; }
  bool locked() { return view_.typed ? static_cast<bool>(locked_[static_cast<std::size_t>(position_)])
                                     : verdicts() && answer().chosen != 0; }

  FrameContent frame_content() const;
  void arrive();
  void draw_screen();
  void draw_answer_state();
  void redraw_long_question();
  void place_cursor();

  Move interact();
  bool handle_answer_key(const std::string& key);
  void commit_choice(int n);
  void enter_typed();
  void store_on_leaving();
  void question_ran_out();
  bool quit_prompt(bool& time_up);
  bool edit_name();
  bool jump(int& target);
  void run_hook(int which);

  Program& program_;
  QuizRun& run_;
  platform::Console& con_;
  Section section_;
  int colour_;
  int count_;
  LegendFlags flags_;
  bool commit_mode_;
  bool score_shown_;
  std::vector<char> locked_;  // typed answers locked by [ENTER] or by the countdown
  SectionClocks clocks_;
  bool frame_dirty_ = true;

  // The position on the screen.
  int position_ = 1;
  QuestionView view_;
  int selected_ = 0;  // commit mode: the answer marked but not yet committed
  TypedField field_;
  bool field_touched_ = false;
  bool note_shown_ = false;
};

FrameContent SectionRun::frame_content() const {
  FrameContent frame;
  frame.section = section_;
  frame.position = position_;
  frame.count = count_;
  frame.student_name = run_.student_name;
  frame.course_title = run_.quiz->header().course_title;
  frame.quiz_title = run_.quiz->header().title;
  frame.flags = flags_;
  frame.score_shown = score_shown_;
  frame.score = run_.attempt.running_score;
  frame.countdown = clocks_.countdown;
  frame.calculator = run_.calculator_offered();
  return frame;
}

// A new position: its answer state, its document, its countdown.
void SectionRun::arrive() {
  selected_ = 0;
  PositionAnswer& a = answer();
  field_ = make_typed_field(a.typed, view_.matching > 0 ? view_.matching : 20);
  field_touched_ = false;
  if (view_.typed) {
    note_shown_ = run_.show_correct() && (locked() || (!graded() && !a.typed.empty()));
  } else {
    note_shown_ = run_.show_correct() && a.chosen != 0;
  }

  bool document_again = false;
  if (run_.has_documents()) {
    if (run_.hooks.show_document) {
      document_again = run_.hooks.show_document(program_, run_, view_.record.text, true);
      frame_dirty_ = true;
    } else {
      document_again = document_may_return(run_, view_.record.text);
    }
  }
  flags_[kF3Graphic] = !view_.graphic.empty();
  flags_[kF4Document] = document_again;

  if (clocks_.countdown) {
    const double now = program_.io.clock.seconds_since_midnight();
    if (time_question(run_.question_clock, position_, now, run_.question_time_limit())) {
      clocks_.expired = false;
      clocks_.shown_seconds = -1;
    }
  }
}

void SectionRun::draw_screen() {
  const FrameContent frame = frame_content();
  if (frame_dirty_) {
    draw_frame(con_, colour_, frame);
    if (clocks_.quiz_timed) {
      draw_time_limit_line(con_, colour_, run_);
    } else {
      clear_status_line(con_);
    }
    clocks_redrawn(clocks_);
    frame_dirty_ = false;
  } else {
    draw_position_number(con_, colour_, position_);
    draw_legend(con_, colour_, frame);
  }
  clear_note_row(con_, colour_);
  draw_question(con_, colour_, view_);
  draw_answer_state();
  if (clocks_.countdown && clocks_.expired) draw_question_expired(con_, colour_);
}

// Marks, verdict, answer box and note over a freshly drawn question.
void SectionRun::draw_answer_state() {
  PositionAnswer& a = answer();
  if (answers_visible()) {
    if (!view_.typed) {
      const int chosen = selected_ != 0 ? selected_ : a.chosen;
      if (chosen != 0) mark_label(con_, colour_, view_, chosen, LabelMark::chosen);
      const bool show_key = verdicts() && (a.chosen != 0 || (clocks_.countdown && clocks_.expired));
      if (show_key) {
        mark_label(con_, colour_, view_, correct_answer_number(view_), LabelMark::correct);
        draw_verdict(con_, colour_, view_, a.chosen != 0 && a.correctness == 1);
      }
    } else {
      draw_answer_box(con_, colour_, view_, run_.show_correct() && (graded() || !view_.formatted.note_text.empty()));
      draw_field_text(con_, colour_, view_, field_.text);
      if (locked() && verdicts()) {
        draw_verdict(con_, colour_, view_, a.correctness > 0);
        draw_correct_typed_answer(con_, colour_, view_, 10);
      }
    }
  }
  if (note_shown_) draw_note(con_, colour_, view_.formatted.note_text);
}

// The prompts of a long question stand on the legend's first row; after the
// legend was drawn again they are put back with the question.
void SectionRun::redraw_long_question() {
  if (!view_.long_question) return;
  draw_question(con_, colour_, view_);
  draw_answer_state();
}

void SectionRun::place_cursor() {
  if (view_.typed && answers_visible() && !locked()) {
    con_.locate(field_row(view_), kFieldColumn + field_.cursor - 1);
    if (field_.insert) {
      con_.set_cursor_shape(0, 7);
    } else {
      con_.set_cursor_shape(7, 7);
    }
    con_.show_cursor(true);
  } else {
    con_.show_cursor(false);
  }
}

void SectionRun::commit_choice(int n) {
  PositionAnswer& a = answer();
  // Nothing in the survey is ever correct, whatever its key says.
  const char key = graded() ? view_.formatted.correct_letter : 'Z';
  const bool correct = evaluate_choice(a, run_.attempt.running_score, n, key);
  if (score_shown_) draw_score(con_, colour_, run_.attempt.running_score);
  if (answers_visible()) mark_selection(con_, colour_, view_, n);
  if (verdicts()) {
    draw_verdict(con_, colour_, view_, correct);
    mark_label(con_, colour_, view_, correct_answer_number(view_), LabelMark::correct);
  }
  if (run_.show_correct()) {
    note_shown_ = true;
    draw_note(con_, colour_, view_.formatted.note_text);
  }
}

void SectionRun::enter_typed() {
  PositionAnswer& a = answer();
  const bool correct = evaluate_typed(a, run_.attempt.running_score, section_, entered_text(field_),
                                      accepted_answers(view_.formatted), view_.matching);
  field_touched_ = false;
  if (score_shown_) draw_score(con_, colour_, run_.attempt.running_score);
  if (verdicts()) {
    locked_[static_cast<std::size_t>(position_)] = true;
    draw_verdict(con_, colour_, view_, correct);
    draw_correct_typed_answer(con_, colour_, view_, 10);
  }
  if (run_.show_correct()) {
    note_shown_ = true;
    draw_note(con_, colour_, view_.formatted.note_text);
  }
}

// Leaving the position (a move, the quit prompt, the end of the time): a
// selection not yet committed is committed, a typed answer stored as it
// stands and evaluated.
void SectionRun::store_on_leaving() {
  PositionAnswer& a = answer();
  if (!view_.typed) {
    if (selected_ != 0) commit_choice(selected_);
    selected_ = 0;
    return;
  }
  if (locked()) return;
  const std::string text = field_touched_ ? typed_text(field_) : a.typed;
  evaluate_typed(a, run_.attempt.running_score, section_, text, accepted_answers(view_.formatted), view_.matching);
  if (score_shown_) draw_score(con_, colour_, run_.attempt.running_score);
}

// The countdown ran out on this position.
void SectionRun::question_ran_out() {
  PositionAnswer& a = answer();
  if (!view_.typed) {
    if (verdicts() && a.correctness != 1 && answers_visible()) {
      mark_label(con_, colour_, view_, correct_answer_number(view_), LabelMark::correct);
      draw_verdict(con_, colour_, view_, false);
    }
    return;
  }
  store_on_leaving();
  field_touched_ = false;
  locked_[static_cast<std::size_t>(position_)] = true;
  if (verdicts() && answers_visible()) {
    draw_verdict(con_, colour_, view_, a.correctness > 0);
    draw_correct_typed_answer(con_, colour_, view_, 10);
  }
  con_.show_cursor(false);
}

bool SectionRun::quit_prompt(bool& time_up) {
  std::string_view prompt = kQuitGraded;
  if (!graded()) {
    prompt = run_.attempt.question_count > run_.attempt.survey_count ? kQuitSurveyThenGraded : kQuitSurveyOnly;
  }
  draw_quit_prompt(con_, colour_, prompt);
  con_.show_cursor(false);
  for (;;) {
    const std::string key = wait_section_key(program_, run_, clocks_, time_up);
    if (time_up) return true;
    if (key == "Y" || key == "y") return true;
    if (key == "N" || key == "n" || key == "\x1b") {
      draw_legend(con_, colour_, frame_content());
      redraw_long_question();
      return false;
    }
  }
}

// [F1]: the name edited in its header slot. Returns false when the quiz time
// ran out meanwhile.
bool SectionRun::edit_name() {
  text::FieldParams params = text::one_row_field(18, 15, 1);
  params.upper_case = true;
  std::string text = run_.student_name;
  const text::FieldOptions at{.column = 21, .row = 1, .colour_display = colour_};
  int code = 0;
  FieldKeys keys(program_, run_, clocks_);
  draw_header_name(con_, colour_, "", 21);
  try {
    text::edit_field(con_, keys, text::FieldAction::form_keys, at, text, code, params);
    do {
      text::edit_field(con_, keys, text::FieldAction::edit, at, text, code, params);
    } while (code != 13 && code != 27);
  } catch (const QuizTimeUp&) {
    draw_header_name(con_, colour_, run_.student_name, 21);
    return false;
  }
  text::edit_field(con_, keys, text::FieldAction::end, at, text, code, params);
  // A blank name would leave the score record without a name: keep the old one.
  const std::string name = platform::upper_case(platform::trim_blanks_view(text)).substr(0, 18);
  if (!name.empty()) run_.student_name = name;
  draw_header_name(con_, colour_, run_.student_name, 21);
  return true;
}

// [F2]: the jump field at row 23, column 27. Returns false when the quiz
// time ran out meanwhile; target is 0 for an entry outside 1..P.
bool SectionRun::jump(int& target) {
  text::FieldParams params = text::one_row_field(3, 15, 1);
  std::string text = "   ";
  const text::FieldOptions at{.column = 27, .row = 23, .colour_display = colour_, .number_format = "###"};
  int code = 0;
  FieldKeys keys(program_, run_, clocks_);
  try {
    text::edit_field(con_, keys, text::FieldAction::form_keys, at, text, code, params);
    text::edit_field(con_, keys, text::FieldAction::edit, at, text, code, params);
  } catch (const QuizTimeUp&) {
    return false;
  }
  text::edit_field(con_, keys, text::FieldAction::end, at, text, code, params);
  const double n = text::numeric_value(text);
  target = n >= 1 && n <= count_ && n == static_cast<int>(n) ? static_cast<int>(n) : 0;
  draw_legend(con_, colour_, frame_content());
  redraw_long_question();
  return true;
}

// [F3], [F4], [F5]: the viewers, when they are there; the screen is drawn
// again afterwards.
void SectionRun::run_hook(int which) {
  auto& hooks = run_.hooks;
  if (which == scan::f3) {
    if (!hooks.show_graphic) return con_.beep();
    hooks.show_graphic(program_, run_, view_.graphic);
  } else if (which == scan::f4) {
    if (!hooks.show_document) return con_.beep();
    flags_[kF4Document] = hooks.show_document(program_, run_, view_.record.text, false);
  } else {
    if (!hooks.run_calculator) return con_.beep();
    // On a paged display the calculator never touched page 0; in single-page
    // mode it returns for redrawing whenever it changes size.
    int size = 0;
    for (;;) {
      hooks.run_calculator(program_, run_, size);
      if (program_.shell.win95_mode == 0) return;
      frame_dirty_ = true;
      draw_screen();
      if (size == 0) return;
    }
  }
  frame_dirty_ = true;
  draw_screen();
}

// Answer keys of the question. Returns false for a key that is none.
bool SectionRun::handle_answer_key(const std::string& key) {
  if (!answers_visible()) return false;
  if (!view_.typed) {
    if (locked()) return true;
    const int n = chosen_answer(view_.formatted, key);
    if (n == 0) {
      con_.beep();
      for (int i = 0; i < kDiscardedKeys; ++i) program_.keys().read_key();
      return true;
    }
    if (commit_mode_) {
      selected_ = n;
      mark_selection(con_, colour_, view_, n);
    } else {
      commit_choice(n);
    }
    return true;
  }
  if (locked()) return true;  // a locked answer takes no more keys
  if (key == "\r") {
    enter_typed();
    if (!locked()) draw_field_text(con_, colour_, view_, field_.text);
    return true;
  }
  TypedField edited = field_;
  if (!edit_typed_field(edited, key)) return false;
  field_touched_ = field_touched_ || edited.text != field_.text;
  field_ = edited;
  draw_field_text(con_, colour_, view_, field_.text);
  return true;
}

Move SectionRun::interact() {
  auto leave_to = [this](int target) {
    store_on_leaving();
    return Move{Move::go, target};
  };
  for (;;) {
    place_cursor();
    bool time_up = false;
    const std::string key = wait_section_key(program_, run_, clocks_, time_up);
    if (time_up) {
      store_on_leaving();
      return Move{Move::time_up};
    }
    const bool expired = clocks_.countdown && clocks_.expired;
    const bool last = position_ == count_;

    if (key == "\x1b") {
      if (quit_prompt(time_up)) {
        store_on_leaving();
        return Move{time_up ? Move::time_up : Move::quit};
      }
      continue;
    }
    if (is_ext(key, scan::f1) && flags_[kF1Name]) {
      if (!edit_name()) {
        store_on_leaving();
        return Move{Move::time_up};
      }
      continue;
    }
    if (is_ext(key, scan::page_down) || is_ext(key, scan::down)) {
      if (!last) return leave_to(position_ + 1);
      if (!expired) {
        store_on_leaving();
        con_.beep();
      }
      continue;
    }
    if (expired) continue;  // only moving on, [F1] and the quit prompt are left

    if (key == "\t" && view_.long_question) {
      view_.half = view_.half == QuestionHalf::question_only ? QuestionHalf::answers_only
                                                             : QuestionHalf::question_only;
      draw_question(con_, colour_, view_);
      draw_answer_state();
      continue;
    }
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
        return Move{Move::time_up};
      }
      if (target == 0) {
        con_.beep();
        continue;
      }
    } else if (is_ext(key, scan::f3) && flags_[kF3Graphic]) {
      run_hook(scan::f3);
      continue;
    } else if (is_ext(key, scan::f4) && flags_[kF4Document]) {
      run_hook(scan::f4);
      continue;
    } else if (is_ext(key, scan::f5) && run_.calculator_offered()) {
      run_hook(scan::f5);
      continue;
    } else {
      handle_answer_key(key);
      continue;
    }
    if (target < 1 || target == position_) {
      con_.beep();
      continue;
    }
    return leave_to(target);
  }
}

SectionResult SectionRun::run() {
  if (count_ <= 0) return SectionResult{};
  if (graded()) {
    run_.attempt.running_score = 0;
    run_.question_clock = QuestionClock{};
  }
  for (;;) {
    auto prepared = prepare_question(program_, run_, section_, position_);
    if (!prepared) {
      SectionResult result;
      result.end = SectionEnd::file_error;
      result.message = prepared.error().message;
      return result;
    }
    if (prepared->improper) {
      SectionResult result;
      result.end = SectionEnd::improper_code;
      result.question = prepared->view.question;
      result.question_text = prepared->view.record.text;
      return result;
    }
    view_ = std::move(prepared->view);
    arrive();
    draw_screen();
    const Move move = interact();
    if (move.kind == Move::quit) return SectionResult{SectionEnd::quit, 0, {}, {}};
    if (move.kind == Move::time_up) return SectionResult{SectionEnd::time_up, 0, {}, {}};
    position_ = move.target;
  }
}

}  // namespace

SectionResult run_section(Program& program, QuizRun& run, Section section) {
  return SectionRun(program, run, section).run();
}

void draw_section_frame(Program& program, QuizRun& run, Section section, int position) {
  FrameContent frame;
  frame.section = section;
  frame.position = position;
  frame.count = section == Section::survey ? static_cast<int>(run.attempt.survey_order.size())
                                           : graded_positions(run.attempt);
  frame.student_name = run.student_name;
  if (run.quiz) {
    frame.course_title = run.quiz->header().course_title;
    frame.quiz_title = run.quiz->header().title;
  }
  frame.flags = section_legend_flags(run, section);
  frame.score_shown = score_panel_shown(run, section);
  frame.score = run.attempt.running_score;
  frame.countdown = countdown_runs(run, section);
  frame.calculator = run.calculator_offered();
  const int colour = program.shell.colour_display;
  draw_frame(program.con(), colour, frame);
  clear_status_line(program.con());
}

}  // namespace velmar::quiz
