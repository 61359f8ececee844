// The running section as the section's own files share it (quiz-internal:
// only src/quiz/section_runner.cpp and the files of the section's keys
// include it). One SectionRun holds the position on the screen, its answer
// state and the clocks; its methods are spread over files named after the
// keys they handle:
//   section_runner.cpp        the loop: a position at a time, the key dispatch
//   section_screen.cpp        the frame, the question and its answer state drawn
//   question_moves.cpp        [PG DN]/[DOWN], [PG UP]/[UP], [HOME], [END], [F2]
//   name_change.cpp           [F1]: the name in the header
//   long_question_halves.cpp  [TAB]: the question or its answers
//   viewer_keys.cpp           [F3], [F4], [F5]
//   quit_prompt.cpp           [ESC], then Y or N
//   answer_keys.cpp           the answer keys, the commit, the answer stored on leaving
//   question_countdown.cpp    the question whose countdown ran out
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "quiz/answer_input.h"
#include "quiz/attempt.h"
#include "quiz/legend.h"
#include "quiz/question_screen.h"
#include "quiz/quiz_run.h"
#include "quiz/section_runner.h"
#include "quiz/timed_wait.h"
#include "state/program.h"

namespace velmar::quiz {

// Whether the key text is the extended key with this scan code.
inline bool is_ext(const std::string& key, int code) {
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
  FieldKeys(Program& program, QuizRun& run, SectionClocks& clocks)
      : program_(program), run_(run), clocks_(clocks) {}
  std::string read_key() override { return program_.keys().read_key(); }
  std::string wait_key(double seconds) override {
    if (seconds >= 0) return program_.keys().wait_key(seconds);
    bool time_up = false;
    std::string key = wait_field_key(program_, run_, clocks_, time_up);
    if (time_up) throw QuizTimeUp{};
    return key;
  }
  void pause(double seconds) override { program_.keys().pause(seconds); }
  void present() override { program_.keys().present(); }

 private:
  Program& program_;
  QuizRun& run_;
  SectionClocks& clocks_;
};

// Where a key sends the section.
struct Move {
  enum Kind { go, quit, time_up } kind = go;
  int target = 0;
};

class SectionRun {
 public:
  SectionRun(Program& program, QuizRun& run, Section section);

  SectionResult run();

 private:
  bool graded() const { return section_ == Section::graded; }
  bool verdicts() const { return graded() && run_.show_correct(); }
  PositionAnswer& answer() { return answer_at(run_.attempt, section_, position_); }
  bool answers_visible() const { return view_.half != QuestionHalf::question_only; }
  bool locked() {
    return view_.typed ? static_cast<bool>(locked_[static_cast<std::size_t>(position_)])
                       : verdicts() && answer().chosen != 0;
  }

  FrameContent frame_content() const;
  void arrive();
  void draw_screen();
  void draw_answer_state();
  void redraw_long_question();
  void place_cursor();

  Move interact();
  Move leave_to(int target);
  bool next_question(Move& move);
  bool move_key(const std::string& key, std::optional<Move>& leave);
  void switch_half();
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
  ColourDisplay colour_;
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

}  // namespace velmar::quiz
