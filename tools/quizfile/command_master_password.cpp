/*
 * Sets or clears the master password in the settings file. The password comes from io.read_secret,
 * asked twice, or from one line of io.in; it is then converted to code page 437, checked, and
 * handed to quiz::set_master_password. Each failure on the way returns before the settings file is
 * changed, and the password itself is not printed.
 */
#include "quizfile/command_list.h"

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>

#include "platform/codepage/cp437.h"
#include "quizfile/command_support.h"
#include "settings/master_password.h"
#include "settings/settings.h"

namespace velmar::tools {

namespace {

const char* const kMasterHelp =
    "Usage: velmar-quizfile master-password [--config FILE] [--clear]\n"
    "\n"
    "Sets the master password, which opens every quiz that has a password. It\n"
    "is read from the terminal without echo (twice) or, when the input is not a\n"
    "terminal, as one line from it; it has 1 to 8 characters and is compared in\n"
    "upper case. Only a salted hash is stored, in the settings file:\n"
    "FILE, else $VELMAR_CONFIG, else /etc/velmar-quiz/settings.toml.\n"
    "\n"
    "  --config FILE   the settings file\n"
    "  --clear         remove the master password\n";

// An input that has ended gives nullopt, while an empty line gives an empty string, so the caller
// can tell "no password" from an empty one. The carriage return of a CRLF line is removed, as it
// would otherwise count as a character of the password.
std::optional<std::string> read_line(std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

int master_password_command(const std::vector<std::string>& args, CommandIo& io) {
  Args a;
  if (!parse_args(args, {"--config", "--clear"}, a, io, "master-password")) return kExitUsage;
  if (a.help) return io.out << kMasterHelp, kExitOk;
  if (!a.positional.empty()) return usage(io, "master-password", "takes no file names (use --config FILE)");
  const auto path = quiz::settings_path(a.config);

  // Handled before any reading, so --clear neither prompts nor waits for input.
  if (has_flag(a, "--clear")) {
    if (auto s = quiz::clear_master_password(path); !s) return fail(io, s.error().message);
    io.out << "The master password is removed from " << shown(path.string()) << ".\n";
    return kExitOk;
  }

  std::optional<std::string> typed;
  // Both are needed: an interactive session without a read_secret callback falls back to reading a
  // line from io.in.
  if (io.interactive && io.read_secret) {
    typed = io.read_secret("New master password: ");
    if (!typed) return fail(io, "no password given");
    auto again = io.read_secret("Type it again: ");
    // An entry broken off at the second prompt counts as different, so a password is not stored
    // unless it was typed the same way twice.
    if (!again || *again != *typed) return fail(io, "the two entries differ; nothing changed");
  } else {
    typed = read_line(io.in);
    if (!typed) return fail(io, "no password on the standard input");
  }
  // The conversion comes before the length check because a letter such as é is two bytes in UTF-8
  // but one in code page 437. The strict form refuses an unknown character instead of storing a
  // password with a substitute in it.
  auto cp437 = platform::cp437::from_utf8_strict(*typed);
  if (!cp437) return fail(io, "the password holds a character that is not in code page 437");
  if (std::string problem = quiz::master_password_problem(*cp437); !problem.empty()) return fail(io, problem);
  // The settings file's folder is made when it is missing (it usually is on
  // a new machine: /etc/velmar-quiz); say so, so that nobody wonders where
  // it came from.
  if (const auto folder = path.parent_path(); !folder.empty() && !std::filesystem::exists(folder))
    io.err << "velmar-quizfile: making the folder " << shown(folder.string()) << " for the settings file\n";
  if (auto s = quiz::set_master_password(path, *cp437); !s) return fail(io, s.error().message);
  io.out << "The master password is set in " << shown(path.string()) << ".\n";
  return kExitOk;
}

}  // namespace velmar::tools
