/*
 * Prepares a quiz for an attempt and shows the messages that can stop one. Loading goes from path
 * to open file to private copy to run, and the first step that fails hands its error back without
 * touching the screen. The message functions draw their own screen, beep and block until a key is
 * pressed. The graphics probe asks the display once, then tests that answer against each mode
 * under an error handler, and shows a message only if no mode works.
 */
#include "quiz/loading.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/codepage/cp437.h"
#include "quiz_files/quiz_paths.h"
#include "quiz_files/quiz_snapshot.h"
#include "state/error_recovery.h"
#include "state/program.h"
#include "text/word_wrap.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::quiz {

namespace {

// The display's picture forms stand for the adapter's modes: pixels for
// the high-resolution modes 11 and 3, character cells for mode 2.
platform::Status set_graphics_mode(platform::PictureMode shown, int mode) {
  // Mode 2 is content with cells or pixels; the other modes need pixels.
  const bool works =
      mode == 2 ? shown != platform::PictureMode::none : shown == platform::PictureMode::pixels;
  if (works) return platform::ok_status();
  return platform::Error{platform::ErrorCode::device_error,
                         "graphics mode " + std::to_string(mode) + " is not available on this display"};
}

}  // namespace

Result<QuizRun> load_quiz_run(Program& program, const std::string& drive, const std::string& course,
                              const std::string& quiz_name, int fill_in_limit) {
  auto path = quiz_file_path(drive, course, quiz_name);
  if (!path) return path.error();
  // The attempt works on the quiz as it is now, whatever becomes of the
  // file meanwhile; the file itself is closed until an access number is
  // locked out in it.
  auto live = open_quiz_file(program.io.files, *path);
  if (!live) return live.error();
  auto copy = snapshot_quiz(live->source());
  if (!copy) return copy.error();
  // The copy is moved into the run, so it must not be used after this line.
  auto run = make_quiz_run(std::move(*copy));
  if (!run) return run.error();
  // Set only after the run was made successfully; the run itself is built from the copy and knows
  // neither the path nor the limit.
  run->quiz_path = *path;
  run->fill_in_limit = fill_in_limit;
  return run;
}

void show_quiz_problem(Program& program, ColourDisplay colour_display, const platform::Error& error) {
  show_quiz_problem(program, colour_display, kQuizUnreadable, error.message);
}

void show_quiz_problem(Program& program, ColourDisplay colour_display, std::string_view heading,
                       std::string_view message) {
  constexpr std::size_t kWidth = 52;
  // Keeps the window on the screen: with 14 lines top is 3 and the height 20, so it ends on row
  // 22. Further lines are dropped.
  constexpr std::size_t kMostLines = 14;
  std::vector<std::string> lines = text::word_wrap(message, kWidth);
  if (lines.size() > kMostLines) lines.resize(kMostLines);
  // An empty message still counts as one line, so the window keeps its smallest size with a blank
  // row in it.
  const int n = std::max(1, static_cast<int>(lines.size()));
  // One message line fills the window from row 9 to 15; longer messages
  // grow it upwards and downwards.
  const int top = 9 - (n - 1) / 2;
  auto& con = program.con();
  ui::clear_plain_screen(con, colour_display);
  // The six extra rows are the frame, the heading, the key prompt and a blank row on either side
  // of the message. For n = 3, top is 8: heading on row 9, message on rows 11-13, prompt on row
  // 15, frame closing on row 16.
  ui::draw_framed_window(con, colour_display, {.row = top, .col = 11, .width = 58, .height = 6 + n}, 4);
  con.print_at(top + 1, 14, heading);
  for (int i = 0; i < static_cast<int>(lines.size()); ++i)
    con.print_at(top + 3 + i, 14, lines[static_cast<std::size_t>(i)]);
  con.print_at(top + 4 + n, 14, "Press any key.");
  con.show_cursor(false);
  con.beep();
  program.keys().wait_any_key();
}

void show_improper_code(Program& program, const std::string& question_text) {
  auto& con = program.con();
  con.beep();
  con.reset_print_region();
  con.set_colour(7, 0);
  con.clear();
  // Plain lines printed from the top of a cleared screen, without a window. substr copes with a
  // question shorter than 75 characters, even an empty one, and the rule below it repeats a single
  // code page byte 75 times.
  const std::array<std::string, 10> lines = {"This question has an improper correct answer code!",
                                             "This is the first line.",
                                             "",
                                             question_text.substr(0, 75),
                                             std::string(75, "═"_cp.front()),
                                             "",
                                             "You must check the question in the original",
                                             "question list and rewrite this quiz.",
                                             "",
                                             "Press any key."};
  for (const auto& line : lines) con.print_line(line);
  program.keys().wait_any_key();
}

bool probe_graphics(Program& program, ColourDisplay colour_display) {
  auto& errors = program.errors;
  // Has to be in place before the first mode is tried, since a failed mode is noticed only through
  // the flag this handler sets.
  install_handler(program, Handler::flag_main_error);
  bool found = false;
  // One question to the display (a terminal answers within a short time).
  const platform::PictureMode shown = program.con().pictures().probe();
  // Best mode first, stopping at the first that works. A display with cells fails 11 and 3 and is
  // accepted at 2; one with pixels is accepted at 11 at once.
  for (int mode : {11, 3, 2}) {
    // Cleared for each try; otherwise the failure of mode 11 would make 3 and 2 look failed as
    // well.
    errors.main_error_flag = false;
    guarded(program, [&] { return set_graphics_mode(shown, mode); });
    if (!errors.main_error_flag) {
      found = true;
      break;
    }
  }
  // Runs whether or not a mode was found, and before the message, so the probe's handler is not
  // left active for later errors.
  remove_handlers(program);
  if (found) return true;

  auto& con = program.con();
  ui::clear_plain_screen(con, colour_display);
  ui::draw_framed_window(con, colour_display, {.row = 9, .col = 17, .width = 44, .height = 6}, 1);
  con.print_at(10, 20, "This quiz contains graphic images that");
  con.print_at(11, 20, " cannot be displayed on this computer.");
  con.print_at(13, 20, "            Press any key.");
  con.show_cursor(false);
  con.beep();
  con.beep();
  program.keys().wait_any_key();
  return false;
}

}  // namespace velmar::quiz
