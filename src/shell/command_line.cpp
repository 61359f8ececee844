/*
 * Turns the argument list into Options and later picks switches out of the joined words.
 * parse_options lets cli::parse_args split the arguments by a rule table, then checks and stores
 * each value, stopping at the first bad one. The operands become one command_line string, which
 * has_switch and switch_value search without regard to case.
 */
#include "shell/command_line.h"

#include <cctype>

#include "options/long_options.h"

namespace velmar {

namespace {

using platform::Error;
using platform::ErrorCode;

Error bad_option(std::string message) { return Error{ErrorCode::bad_name, std::move(message)}; }

// "X=DIR" with X a letter.
bool parse_drive(std::string_view value, Options& options, std::string& problem) {
  // At least one character must follow the "=": "C=" is refused, "C=/" passes. The cast to
  // unsigned char is needed because isalpha is undefined for negative char values.
  if (value.size() < 3 || value[1] != '=' || !std::isalpha(static_cast<unsigned char>(value[0]))) {
    problem = "--drive wants X=DIR with a drive letter X, not '" + std::string(value) + "'";
    return false;
  }
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
  // Letters are compared as capitals, so c=/a followed by C=/b is a repeat. Without this test both
  // would be kept, and a map filled from the list would hold only the later folder.
  for (const auto& [given, folder] : options.drives) {
    if (given == letter) {
      problem = std::string("drive ") + letter + ": is given twice";
      return false;
    }
  }
  // Appending keeps the order given, which matters because the first entry becomes the current
  // drive.
  options.drives.emplace_back(letter, std::filesystem::path(std::string(value.substr(2))));
  return true;
}

}  // namespace

bool has_switch(std::string_view command_line, std::string_view name) {
  // The name matches anywhere in the line, not just at the start of a word.
  return upper_case(command_line).find(upper_case(name)) != std::string::npos;
}

std::string switch_value(std::string_view command_line, std::string_view name) {
  const std::string line = upper_case(command_line);
  const auto at = line.find(upper_case(name));
  if (at == std::string::npos) return {};
  // For "t:info.txt/f:biology" and "T:", the text taken is "INFO.TXT/F:BIOLOGY", and the cut at
  // the slash leaves "INFO.TXT". A blank doesn't end a value: "F:BIO T:A" gives "BIO T:A" for
  // "F:". The substr start cannot pass the end of the line, since the name was found there.
  std::string value = trim_blanks(std::string_view(line).substr(at + name.size(), 20));
  const auto slash = value.find('/');
  if (slash != std::string::npos) value.erase(slash);
  return value;
}

platform::Result<Options> parse_options(const std::vector<std::string>& args) {
  using cli::OptionRule;
  using cli::Takes;
  // Each enumerator is the index of its rule in kRules, because the rule number in parsed.options
  // is cast straight to Name. A new option must go in at the same place in both lists, or values
  // reach the wrong case.
  enum Name : std::size_t { drive, mono, single_page, no_pictures, printer, config, charset, help, version };
  static constexpr OptionRule kRules[] = {
      {"drive", '\0', Takes::value},
      {"mono"},
      {"single-page"},
      {"no-pictures"},
      {"printer", '\0', Takes::value},
      {"config", '\0', Takes::value},
      {"charset", '\0', Takes::value},
      {"help", 'h'},
      {"version", 'V'},
  };
  const cli::ParsedArgs parsed = cli::parse_args(args, kRules);
  if (!parsed.error.empty()) return bad_option(parsed.error);
  Options options;
  // Options are handled in the order parse_args lists them, so a later --printer, --config or
  // --charset replaces an earlier one, while --drive adds up.
  for (const auto& [rule, value] : parsed.options) {
    std::string problem;
    switch (static_cast<Name>(rule)) {
      case drive:
        if (!parse_drive(value, options, problem)) return bad_option(problem);
        break;
      case printer:
        if (value.empty()) return bad_option("--printer needs a value");
        options.printer = value;
        break;
      case config:
        if (value.empty()) return bad_option("--config needs a file name");
        options.config = value;
        break;
      case charset:
        options.charset = platform::parse_charset(value);
        // An unknown name leaves the optional empty, which elsewhere means "not given", so it has
        // to be refused here.
        if (!options.charset) return bad_option("--charset wants utf-8, acs or ascii, not '" + value + "'");
        break;
      case mono: options.mono = true; break;
      case single_page: options.single_page = true; break;
      case no_pictures: options.no_pictures = true; break;
      case help: options.help = true; break;
      case version: options.version = true; break;
    }
  }
  for (std::size_t i = 0; i < parsed.operands.size(); ++i) {
    // The words T:A.TXT and F:BIO become "T:A.TXT F:BIO", with no blank at either end. Without
    // operands the line stays empty.
    if (i > 0) options.command_line += ' ';
    options.command_line += parsed.operands[i];
  }
  return options;
}

std::string usage_text() {
  return R"(Usage: velmar-quiz [OPTION]... [WORD]...
Take the quizzes of a course in a full-screen 80 x 25 text window.

Options:
  --drive X=DIR    map the host folder DIR to drive X: (repeatable); the
                   first drive given is the current drive. Without any,
                   C: is the current working folder. The courses are the
                   subfolders of TESTER on the data drive, each holding
                   NAME.QIZ quiz files.
  --mono           use the black-and-white display (also chosen when the
                   terminal has fewer than 8 colours or NO_COLOR is set)
  --single-page    run as on a display without spare screen pages
  --no-pictures    show no pictures: a quiz with pictures says that they
                   cannot be displayed
  --printer SPEC   where printed score slips go: lp (the default printer
                   of the print spooler, CUPS), lp:DEST (the spooler's
                   destination DEST), file:PATH (appended to PATH) or
                   device:PATH (a parallel port such as /dev/lp0).
                   Default: the settings file's printer key, else lp.
  --config FILE    the settings file that holds the master password and
                   the printer; one named here or in $VELMAR_CONFIG
                   must exist (default: $VELMAR_CONFIG, else
                   /etc/velmar-quiz/settings.toml, which may be missing)
  --charset SET    the characters the terminal takes: utf-8, acs (boxes
                   through the terminal's line-drawing set, other
                   characters as plain ASCII) or ascii (+ - | for the
                   lines). Default: utf-8 when the locale says UTF-8, acs
                   when it names another character set; with the C or
                   POSIX locale the terminal is asked.
  -h, --help       show this help and exit
  -V, --version    show the version and exit

Words after the options form the quiz command line:
  T:FILE           show the text between [START] and [END] of FILE on the
                   welcome screen instead of the built-in instructions
  F:COURSE         take the quizzes of COURSE, a subfolder of the current
                   drive's folder (not of its TESTER), without the course
                   list
A "/" ends a switch's value, e.g. "T:INFO.TXT/F:BIOLOGY".

A long option may be shortened to any start of its name that no other
option shares (--mo for --mono); a value follows "=" or comes as the next
argument. "--" ends the options.
)";
}

}  // namespace velmar
