// The section loop: one position at a time, what arriving at a position
// sets up, and the dispatch of its keys to the files that handle them (see
// quiz/section_run.h).
#include "quiz/section_run.h"

#include <algorithm>

#include "platform/codepage/ascii.h"
#include "text/document_link.h"

namespace velmar::quiz {

namespace {

namespace scan = platform::scan;

// Whether the question's document may be shown again with [F4]: its link
// names a document of the quiz whose return flag is "1".
bool document_may_return(const QuizRun& run, std::string_view question_text) {
  // Both sides are put in upper case, so the link may differ in case from the table entry. The
  // first entry with the name decides, even if a later one repeats it.
  const std::string name = platform::upper_case(text::scan_links(question_text).document);
  if (name.empty()) return false;
  for (const DocumentEntry& entry : run.tables.documents.entries) {
    if (platform::upper_case(platform::trim_blanks_view(entry.name)) == name) return entry.return_flag == '1';
  }
  return false;
}

}  // namespace

// locked_ has one slot more than there are positions, so it is indexed by the 1-based position
// directly and slot 0 goes unused. A negative count is treated as 0 there.
SectionRun::SectionRun(Program& program, QuizRun& run, Section section)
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
  // A survey section leaves both clock switches at their defaults.
  if (section_ == Section::graded) {
    clocks_.quiz_timed = run_.quiz_timed;
    clocks_.countdown = countdown_runs(run_, section_);
  }
  // The callback holds this, so the object must stay where it is while its clocks are in use.
  clocks_.on_expired = [this] { question_ran_out(); };
}

// A new position: its answer state, its document, its countdown.
void SectionRun::arrive() {
  // Needs position_ and view_ to be those of the new question already. An answer given earlier is
  // taken up again from the attempt.
  selected_ = 0;
  PositionAnswer& a = answer();
  // The field is as wide as the number of items to match, or 20 for other questions.
  field_ = make_typed_field(a.typed, view_.matching > 0 ? view_.matching : 20);
  field_touched_ = false;
  if (view_.typed) {
    // A typed answer in the graded section shows its note only once locked; in a survey any stored
    // text is enough.
    note_shown_ = run_.show_correct() && (locked() || (!graded() && !a.typed.empty()));
  } else {
    note_shown_ = run_.show_correct() && a.chosen != 0;
  }

  bool document_again = false;
  if (run_.has_documents()) {
    if (run_.hooks.show_document) {
      document_again = run_.hooks.show_document(program_, run_, view_.record.text, true);
      // The viewer may have drawn over the screen, so the frame must be drawn again.
      frame_dirty_ = true;
    } else {
      document_again = document_may_return(run_, view_.record.text);
    }
  }
  flags_[kF3Graphic] = !view_.graphic.empty();
  flags_[kF4Document] = document_again;

  if (clocks_.countdown) {
    const double now = program_.io.clock.seconds_since_midnight();
    // Only when time_question returns true are the expiry flag and the displayed seconds reset.
    // Otherwise a question whose time has run out stays expired when the student comes back to it.
    if (time_question(run_.question_clock, position_, now, run_.question_time_limit())) {
      clocks_.expired = false;
      clocks_.shown_seconds = -1;
    }
  }
}

// Handles keys until one of them leaves the position, and returns where to go. The order of the
// tests matters: quitting, [F1] and moving on come before the expiry check so that they still work
// on an expired question.
Move SectionRun::interact() {
  for (;;) {
    place_cursor();
    bool time_up = false;
    const std::string key = wait_section_key(program_, run_, clocks_, time_up);
    if (time_up) {
      store_on_leaving();
      return Move{Move::time_up};
    }
    // Read after the wait, since the countdown may run out during it.
    const bool expired = clocks_.countdown && clocks_.expired;

    if (key == "\x1b") {
      // The prompt returns true both for a confirmed quit and when the quiz time ran out in it;
      // time_up tells the two apart.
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
      Move move;
      if (next_question(move)) return move;
      continue;
    }
    if (expired) continue;  // only moving on, [F1] and the quit prompt are left

    if (key == "\t" && view_.long_question) {
      switch_half();
      continue;
    }
    std::optional<Move> leave;
    // move_key returns true when it has used the key. An empty leave then means that the section
    // stays on this question.
    if (move_key(key, leave)) {
      if (leave) return *leave;
      continue;
    }
    if (is_ext(key, scan::f3) && flags_[kF3Graphic]) {
      run_hook(scan::f3);
    } else if (is_ext(key, scan::f4) && flags_[kF4Document]) {
      run_hook(scan::f4);
    } else if (is_ext(key, scan::f5) && run_.calculator_offered()) {
      run_hook(scan::f5);
    } else {
      // Also gets a viewer key whose flag is off, such as [F3] on a question with no graphic.
      handle_answer_key(key);
    }
  }
}

SectionResult SectionRun::run() {
  if (count_ <= 0) return SectionResult{};
  if (graded()) {
    // The score and the question clock start afresh, so nothing from an earlier run of the graded
    // section carries over.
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
    // arrive comes before drawing because it sets the legend flags, the note state and
    // frame_dirty_, and may show a document first.
    arrive();
    draw_screen();
    const Move move = interact();
    if (move.kind == Move::quit) return SectionResult{SectionEnd::quit, 0, {}, {}};
    if (move.kind == Move::time_up) return SectionResult{SectionEnd::time_up, 0, {}, {}};
    // The target is not checked here, so the key handlers must keep it within 1 to count_.
    position_ = move.target;
  }
}

SectionResult run_section(Program& program, QuizRun& run, Section section) {
  // The temporary lives until run returns, which keeps the clock callback's pointer valid
  // throughout.
  return SectionRun(program, run, section).run();
}

}  // namespace velmar::quiz
