/*
 * Brings the program up step by step and turns its outcome into an exit status. program_main
 * checks options, settings file, drives and printer before it opens the terminal, so those errors
 * appear as plain lines on standard error. It then builds the Program from these parts, runs it,
 * and closes the terminal before reporting anything. Status 2 stands for bad options or settings,
 * 1 for a failure of the surroundings or an escaped exception.
 */
#include "shell/entry.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "options/program_lines.h"
#include "platform/clock.h"
#include "platform/codepage/cp437.h"
#include "platform/codepage/escaped_text.h"
#include "platform/console.h"
#include "platform/files/file_system.h"
#include "platform/printing/printer.h"
#include "platform/signals.h"
#include "platform/system_log.h"
#include "platform/terminal/terminal.h"
#include "quiz/take_quiz.h"
#include "settings/settings.h"
#include "shell/command_line.h"
#include "shell/main_loop.h"
#include "state/program.h"

namespace velmar {

namespace {

// A message can hold names from files and folders (code page 437, or any
// bytes): shown escaped, it cannot send the terminal commands.
std::string printable(std::string_view message) { return platform::escaped(message, true); }

constexpr const char* kProgram = "velmar-quiz";

// Hands the status back so that a caller can report and leave in one return statement.
int fail(const std::string& message, int status) {
  std::cerr << kProgram << ": " << printable(message) << '\n';
  return status;
}

// The first rule that applies wins: --mono, then a NO_COLOR that is not empty, then what the
// terminal can do.
ColourDisplay display_wanted(const Options& options, const platform::Terminal& terminal) {
  if (options.mono) return ColourDisplay::monochrome;
  const char* no_colour = std::getenv("NO_COLOR");
  if (no_colour != nullptr && *no_colour != '\0') return ColourDisplay::monochrome;
  return terminal.has_colour() ? ColourDisplay::colour : ColourDisplay::monochrome;
}

}  // namespace

int program_main(int argc, char** argv) {
  // A write that cannot be done fails with an error the caller reports (the
  // score file's "could not be recorded", the printer dialog) instead of
  // ending the program.
  platform::signals::ignore_write_signals();
  // With argc 0 there is no program name to skip, and the range is empty instead of running
  // backwards.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto parsed = parse_options(args);
  if (!parsed.ok()) {
    std::cerr << cli::usage_error_line(kProgram, printable(parsed.error().message));
    return 2;
  }
  const Options& options = *parsed;
  if (options.help) {
    std::cout << usage_text();
    return 0;
  }
  if (options.version) {
    std::cout << cli::version_line(kProgram);
    return 0;
  }
  if (auto named = quiz::check_named_settings(options.config); !named.ok())
    return fail(named.error().message, 2);

  std::map<char, std::filesystem::path> drives;
  char current = 'C';
  if (options.drives.empty()) {
    std::error_code ec;
    drives['C'] = std::filesystem::current_path(ec);
    if (ec) return fail("cannot find the current working folder: " + ec.message(), 1);
  } else {
    // Taken from the list because the map sorts by letter: with --drive D=/a --drive C=/b the
    // current drive is D, though C comes first in the map.
    current = options.drives.front().first;
    for (const auto& [letter, folder] : options.drives) drives[letter] = folder;
  }
  platform::FileSystem files(drives, current);
  if (auto checked = files.check(); !checked.ok()) return fail(checked.error().message, 2);

  std::string problem;
  const std::filesystem::path settings = quiz::settings_path(options.config);
  auto printer_spec = quiz::chosen_printer(options.printer, settings);
  if (!printer_spec) return fail(printer_spec.error().message, 2);
  std::unique_ptr<platform::Printer> printer = platform::make_printer(*printer_spec, &problem);
  if (!printer) {
    // The message names the place to correct: the option if it was given, otherwise the settings
    // file's key.
    const std::string origin = options.printer.empty() ? settings.string() + ": printer" : "--printer";
    return fail(origin + " " + *printer_spec + ": " + problem, 2);
  }

  platform::Console console(options.single_page);
  platform::SystemClock clock;
  platform::TerminalOptions terminal_options;
  terminal_options.charset = options.charset;
  std::unique_ptr<platform::Terminal> terminal =
      platform::Terminal::open(console, terminal_options, &problem);
  if (!terminal) return fail(problem, 1);
  // Has to follow the opening of the terminal, which is asked whether it has colour.
  console.set_video_mode(is_colour(display_wanted(options, *terminal)) ? 3 : 7);
  if (options.no_pictures) console.pictures().set_probe([] { return platform::PictureMode::none; });

  // The command line names files and courses: code page 437, like every
  // text inside the program.
  Program program{Io{console, *terminal, clock, files, *printer},
                  platform::cp437::from_utf8(options.command_line)};
  // This is the option as typed, empty without --config, and not the path resolved above.
  program.settings_file = options.config;
  platform::Syslog system_log;
  program.system_log = &system_log;
  program.log_origin = platform::this_process_origin();
  shell::ProgramEnd end;
  try {
    end = shell::run_program(program, quiz::take_quiz);
  } catch (const platform::Interrupted& interrupted) {
    // The terminal is closed first, since end_as may end the process at once. If it does return,
    // the status follows the shell convention: signal 15 gives 143.
    terminal->close();
    platform::signals::end_as(interrupted.signal);
    return 128 + interrupted.signal;
  } catch (const std::exception& error) {
    terminal->close();
    return fail(std::string("stopped: ") + error.what(), 1);
  }
  terminal->close();
  // A message that comes with status 0 is not shown.
  if (end.status != 0 && !end.message.empty()) std::cerr << printable(end.message) << '\n';
  return end.status;
}

}  // namespace velmar
