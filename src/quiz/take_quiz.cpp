// One quiz run: the quiz list when no quiz is named, then one attempt from
// the loading to the after-quiz menu. The attempt's tables live in one
// QuizRun that is dropped (closing the quiz file) when the attempt ends.
#include "quiz/take_quiz.h"

#include <csignal>
#include <string>
#include <utility>

#include "platform/codepage/ascii.h"
#include "platform/keyboard.h"
#include "platform/terminal/terminal.h"
#include "quiz/after_quiz_menu.h"
#include "quiz/graded_order.h"
#include "quiz/grading.h"
#include "quiz/instructions_screen.h"
#include "quiz/loading.h"
#include "quiz/name_screen.h"
#include "quiz/options_screen.h"
#include "quiz/printed_results.h"
#include "quiz/results_screen.h"
#include "quiz/score_recording.h"
#include "quiz/section_runner.h"
#include "quiz/setup_screens.h"
#include "quiz/time_limit_screen.h"
#include "quiz/viewer_hooks.h"
#include "quiz_files/quiz_paths.h"
#include "settings/master_password.h"
#include "settings/settings.h"
#include "state/failure_log.h"
#include "ui/quiz_lists.h"

namespace velmar::quiz {

namespace {

enum class AttemptEnd {
  done,        // finished or left; the quiz name is restored
  take_again,  // finished, and the student asked to take the quiz again
  unreadable,  // the quiz file could not be used; nothing was written
};

struct AttemptPlace {
  const std::string& drive;
  const std::string& course;
  const std::string& quiz_name;  // trimmed
};

// What a student is told when an access number cannot be used up because
// the quiz file may not be written from this account.
std::string unwritable_quiz_advice(const std::string& quiz_name) {
  return "An access number is used up by writing it into the quiz file " + quiz_name +
         ".QIZ, but this account may only read that file. Please tell your instructor that students need "
         "permission to write it.";
}

MasterPasswordCheck master_password_check(const Program& program) {
  const std::filesystem::path settings = settings_path(program.settings_file);
  return [settings](std::string_view typed) { return master_password_matches(settings, typed); };
}

// The quiz file as the log names it: its host path.
std::string quiz_file_of(const Program& program, const AttemptPlace& place) {
  auto path = quiz_file_path(place.drive, place.course, place.quiz_name);
  return path ? file_for_log(program, *path) : text_for_log(place.quiz_name);
}

// The quiz cannot be used: noted in the system log, then shown.
void report_quiz_problem(Program& program, ColourDisplay colour_display, const AttemptPlace& place,
                         const platform::Error& error) {
  log_failure(program, "quiz file unreadable", quiz_file_of(program, place), error.message);
  show_quiz_problem(program, colour_display, error);
}

// A section that ended on a question with an improper answer code, or on a
// question record that could not be read, ends the attempt after its
// message.
bool ended_early(Program& program, ColourDisplay colour_display, const AttemptPlace& place,
                 const SectionResult& result) {
  if (result.end == SectionEnd::improper_code) {
    show_improper_code(program, result.question_text);
    return true;
  }
  if (result.end == SectionEnd::file_error) {
    report_quiz_problem(program, colour_display, place,
                        platform::Error{platform::ErrorCode::io_error, result.message});
    return true;
  }
  return false;
}

// The survey: instructions, the wait for a key, the questions.
bool run_survey(Program& program, ColourDisplay colour_display, const AttemptPlace& place, QuizRun& run) {
  const bool instructed = show_section_instructions(program, colour_display, run, Section::survey);
  if (run.option_yes(5)) {
    if (!instructed) show_press_any_key(program.con(), colour_display);
    program.keys().wait_any_key();
  }
  return !ended_early(program, colour_display, place, run_section(program, run, Section::survey));
}

// The graded section: instructions, the order, the wait for a key, the
// time-limit screen, the questions. false when the attempt cannot go on.
bool run_graded(Program& program, ColourDisplay colour_display, const AttemptPlace& place, QuizRun& run) {
  show_section_instructions(program, colour_display, run, Section::graded);
  if (auto prepared = prepare_graded_order(run, program.random); !prepared) {
    report_quiz_problem(program, colour_display, place, prepared.error());
    return false;
  }
  if (run.option_yes(5)) {
    show_press_any_key(program.con(), colour_display);
    platform::discard_pending_keys(program.keys(), 16);
    program.keys().wait_any_key();
  }
  start_quiz_timing(program, run);
  return !ended_early(program, colour_display, place, run_section(program, run, Section::graded));
}

// Results, recording and the after-quiz menu: take_again when the student
// takes the quiz again.
AttemptEnd finish_attempt(Program& program, ColourDisplay colour_display, QuizRun& run,
                          const AttemptPlace& place) {
  auto& con = program.con();
  const bool graded = run.attempt.question_count > run.attempt.survey_count;
  bool not_recorded = false;
  auto show_results = [&] {
    if (graded) show_results_screen(con, program.keys(), colour_display, run.attempt);
    if (not_recorded) show_score_not_recorded(con, colour_display);
  };
  if (graded) show_results_screen(con, program.keys(), colour_display, run.attempt);

  rewrite_match_letters(run.attempt, order_rows_of(run.answer_order));
  // The score slip and the list of answers, with the match letters in the
  // questions' own order, before the score is recorded.
  if (run.option_yes(2)) print_results(program, colour_display, run);
  if (run.option_yes(1)) {
    not_recorded = !record_score(program, run, place.drive, place.course, place.quiz_name);
    if (not_recorded) show_score_not_recorded(con, colour_display);
  }

  return run_after_quiz_menu(program, colour_display, run, show_results) == AfterQuiz::repeat
             ? AttemptEnd::take_again
             : AttemptEnd::done;
}

AttemptEnd run_accepted_attempt(Program& program, ColourDisplay colour_display, const AttemptPlace& place,
                                QuizRun& run);

const char* signal_name(int signal) {
  switch (signal) {
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "signal";
  }
}

AttemptEnd run_attempt(Program& program, ColourDisplay colour_display, const AttemptPlace& place,
                       EntryMode entry_mode, int fill_in_limit) {
  program.io.printer.close();
  auto loaded = load_quiz_run(program, place.drive, place.course, place.quiz_name, fill_in_limit);
  if (!loaded) {
    report_quiz_problem(program, colour_display, place, loaded.error());
    return AttemptEnd::unreadable;
  }
  QuizRun& run = *loaded;
  install_viewer_hooks(run);
  program.random.reseed(program.io.clock.seconds_since_midnight());

  bool locked_out = false;  // an access number was used up for this attempt
  if (entry_mode != EntryMode::same_student_again) {
    if (!password_is_blank(run.quiz->header().password_field) &&
        ask_password(program, colour_display, run, master_password_check(program)) == SetupStep::quit)
      return AttemptEnd::done;
    if (run.tables.access_count != 0) {
      const LockOut lock_out = entry_mode == EntryMode::no_lock_out ? LockOut::leave : LockOut::lock;
      auto asked = ask_access_number(program, colour_display, run, lock_out);
      if (!asked) {
        log_failure(program, "access number not written", quiz_file_of(program, place),
                    asked.error().message);
        if (asked.error().code == platform::ErrorCode::access_denied) {
          show_quiz_problem(program, colour_display, kQuizUnwritable,
                            unwritable_quiz_advice(place.quiz_name));
        } else {
          show_quiz_problem(program, colour_display, asked.error());
        }
        return AttemptEnd::unreadable;
      }
      if (*asked == SetupStep::quit) return AttemptEnd::done;
      locked_out = lock_out == LockOut::lock;
    }
  }
  // The number is used up when it is accepted, so that no two students use
  // one; should the program be ended from outside before the attempt is
  // over (the connection dropped), the log tells the instructor which
  // number to give back.
  try {
    return run_accepted_attempt(program, colour_display, place, run);
  } catch (const platform::Interrupted& interrupted) {
    if (locked_out) {
      const std::string student =
          run.student_name.empty() ? std::string("-") : text_for_log(run.student_name);
      const std::string file = quiz_file_of(program, place);
      log_event(program, "access number left used",
                {{"signal", signal_name(interrupted.signal)},
                 {"student", student},
                 {"quiz", file},
                 {"number", run.access_number}});
    }
    throw;
  }
}

// The attempt after the password and the access number.
AttemptEnd run_accepted_attempt(Program& program, ColourDisplay colour_display, const AttemptPlace& place,
                                QuizRun& run) {
  if (run.tables.graphics.has_graphics) run.graphics_available = probe_graphics(program, colour_display);

  if (options_screen_needed(run) && run_options_screen(program, colour_display, run) == SetupStep::quit)
    return AttemptEnd::done;
  if (run.option_yes(2) && !run.quiz->header().settings.page_layout_fixed)
    run_page_layout_dialog(program, colour_display, run);
  if (run.name_used() && ask_student_name(program, colour_display, run) == SetupStep::quit)
    return AttemptEnd::done;

  if (run.attempt.survey_count > 0 && !run_survey(program, colour_display, place, run))
    return AttemptEnd::done;
  if (run.attempt.question_count > run.attempt.survey_count &&
      !run_graded(program, colour_display, place, run))
    return AttemptEnd::done;
  return finish_attempt(program, colour_display, run, place);
}

}  // namespace

QuizEnd take_quiz(Program& program) {
  ShellState& s = program.shell;
  EntryMode entry_mode = s.entry_mode;
  for (;;) {
    bool only_quiz = false;  // the list took the course's only quiz without asking
    if (platform::trim_blanks(s.quiz_name).empty()) {
      ui::QuizListResult listed =
          ui::list_course_quizzes(program, s.colour_display, s.data_drive, s.data_dir, s.course_name);
      switch (listed.end) {
        case ui::QuizListEnd::none_usable: s.quiz_name.clear(); return QuizEnd::no_usable_quiz;
        case ui::QuizListEnd::escaped: s.quiz_name.clear(); return QuizEnd::left_quiz_list;
        case ui::QuizListEnd::only_quiz: only_quiz = true; break;
        case ui::QuizListEnd::chosen: break;
      }
      s.quiz_name = std::move(listed.quiz_name);
    }
    const std::string restore = platform::trim_blanks(s.quiz_name);
    const AttemptPlace place{s.data_drive, s.course_name, restore};
    const AttemptEnd end = run_attempt(program, s.colour_display, place, entry_mode, s.fill_in_limit);
    if (end == AttemptEnd::unreadable) {
      // Back to the quiz list; when the course's only quiz is the one that
      // cannot be used, back to the course choice instead.
      // A repeat does not carry over to another quiz: it would skip that
      // quiz's password and access number.
      s.quiz_name.clear();
      if (entry_mode == EntryMode::same_student_again) entry_mode = EntryMode::normal;
      if (only_quiz) return QuizEnd::no_usable_quiz;
      continue;
    }
    s.quiz_name = restore;
    return end == AttemptEnd::take_again ? QuizEnd::take_again : QuizEnd::attempt_ended;
  }
}

}  // namespace velmar::quiz
