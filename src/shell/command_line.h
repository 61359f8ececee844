// The program's options and the DOS-style command line they carry.
//
//   velmar-quiz [--drive X=DIR]... [--mono] [--single-page] [--no-pictures]
//               [--printer SPEC] [--config FILE] [--charset SET] [-h|--help]
//               [-V|--version] [--] [WORD ...]
//
// The options are read the GNU way (options/long_options.h).
//
// The WORDs, joined with single blanks, are the command line the program
// reads its "T:" (instruction file) and "F:" (course) switches from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codepage/ascii.h"
#include "platform/result.h"
#include "platform/terminal/charset.h"

namespace velmar {

struct Options {
  // Drive letter (upper case) -> host folder, in the order given; the first
  // one is the current drive. Empty: C: is the current working folder.
  std::vector<std::pair<char, std::filesystem::path>> drives;
  bool mono = false;
  bool single_page = false;
  bool no_pictures = false;                  // the quiz's pictures are never shown
  std::string printer;                       // "" = the settings file's printer, else lp
  std::string config;                        // the settings file; "" = the usual place
  std::optional<platform::Charset> charset;  // none: the locale or the terminal says
  bool help = false;
  bool version = false;
  std::string command_line;
};

// Parses the arguments after the program name. A bad option comes back as an
// error whose message is one line for standard error.
platform::Result<Options> parse_options(const std::vector<std::string>& args);

std::string usage_text();

// The value of a command-line switch such as "T:" or "F:": the command line
// in capitals, the 20 characters after the first occurrence of the switch
// (fewer at the end of the line), trimmed of blanks and cut before the first
// "/". Empty when the switch is not there.
std::string switch_value(std::string_view command_line, std::string_view name);
bool has_switch(std::string_view command_line, std::string_view name);

// ASCII capitals and blanks trimmed, for the shell and the quiz run.
using platform::trim_blanks;
using platform::upper_case;

}  // namespace velmar
