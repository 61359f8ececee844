/*
 * Takes the tool's command line and either answers it directly or hands it to one command's
 * function. Help and version asked for go to the output stream with kExitOk; an empty command
 * line, a bad tool option and an unknown command go to the error stream with kExitUsage. A command
 * function gets the whole argument vector, its own name still at index 0, together with the
 * caller's streams, and its return value is passed on unchanged. The tool's own options count only
 * in first place, before a command name.
 */
#include "quizfile/commands.h"

#include <ostream>
#include <span>

#include "options/long_options.h"
#include "options/program_lines.h"
#include "quizfile/command_list.h"

namespace velmar::tools {

namespace {

constexpr const char* kProgram = "velmar-quizfile";

const char* const kMainHelp =
    "Usage: velmar-quizfile COMMAND [ARGUMENTS]\n"
    "\n"
    "The instructors' tool of Velmar Quiz: builds quiz files from readable\n"
    "sources and looks into quiz and score files.\n"
    "\n"
    "Commands:\n"
    "  build SOURCE [-o NAME.QIZ] [--large]   make a quiz file from a source\n"
    "  show NAME.QIZ [-o SOURCE] [--force]     print the quiz as a source (pictures as PNG)\n"
    "  check NAME.QIZ ...                      report what would go wrong at quiz time\n"
    "  scores NAME.SCR [--csv | --json]        list the recorded attempts\n"
    "  report NAME.QIZ [NAME.SCR] [--csv | --json]\n"
    "                                          item analysis over the recorded attempts\n"
    "  import FILE [--format gift|aiken] [-o SOURCE]\n"
    "                                          make a source from GIFT or Aiken questions\n"
    "  access NAME.QIZ --list | --restore [N ...] | --add N ...\n"
    "                                          list, give back or add access numbers\n"
    "  master-password [--config FILE] [--clear]\n"
    "                                          set or remove the master password\n"
    "\n"
    "'velmar-quizfile --version' (or -V) prints the version. Long options may be\n"
    "shortened to any start of their names that no other option of the command\n"
    "shares, and -o FILE may be written --output=FILE; a value follows \"=\" or\n"
    "comes as the next argument.\n"
    "'velmar-quizfile COMMAND --help' describes a command. The source format is\n"
    "described in /usr/share/doc/velmar-quiz/quiz-source.md (docs/quiz-source.md\n"
    "in the source).\n";

}  // namespace

int run_quizfile(const std::vector<std::string>& args, CommandIo& io) {
  if (args.empty()) {
    io.err << kMainHelp;
    return kExitUsage;
  }
  const std::string& command = args[0];
  if (command == "help") return io.out << kMainHelp, kExitOk;
  // The tool's own options stand before any command: --help, --version.
  if (command.size() > 1 && command[0] == '-') {
    // The enumerators stand for positions in kRules, since the parsed rule is compared with
    // `version` below: both lists must keep the same order.
    enum ToolOption : std::size_t { help, version };
    static constexpr cli::OptionRule kRules[] = {{"help", 'h'}, {"version", 'V'}};
    // Only the first argument is parsed, so in "--version build" the word after the option is not
    // looked at.
    const cli::ParsedArgs parsed = cli::parse_args(std::span(args).first(1), kRules);
    if (!parsed.error.empty()) return io.err << cli::usage_error_line(kProgram, parsed.error), kExitUsage;
    // Reached when the argument begins with '-' but the parser found neither an error nor an
    // option in it.
    if (parsed.options.empty())
      return io.err << cli::usage_error_line(kProgram, "a command must come first"), kExitUsage;
    if (parsed.options.front().rule == version) return io.out << cli::version_line(kProgram), kExitOk;
    return io.out << kMainHelp, kExitOk;
  }
  if (command == "build") return build_command(args, io);
  if (command == "show") return show_command(args, io);
  if (command == "check") return check_command(args, io);
  if (command == "scores") return scores_command(args, io);
  if (command == "report") return report_command(args, io);
  if (command == "import") return import_command(args, io);
  if (command == "access") return access_command(args, io);
  if (command == "master-password") return master_password_command(args, io);
  // A lone "-" ends here too, because the option branch wants more than one character.
  io.err << cli::usage_error_line(kProgram, "unknown command '" + command + "'");
  return kExitUsage;
}

}  // namespace velmar::tools
