// GNU-style command-line options, as getopt_long reads them but without its
// hidden state:
//
//   --name, --name=VALUE, --name VALUE   a long option; any unambiguous
//                                        start of its name will do (--mo
//                                        for --mono), an exact name wins
//   -x, -xVALUE, -x VALUE, -xyz          a short option; several without
//                                        values may share one dash
//   --                                   the end of the options
//   -                                    an operand (standard input)
//
// Options and operands may be mixed; the operands keep their order.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::cli {

enum class Takes { nothing, value };

struct OptionRule {
  std::string_view long_name;  // without the dashes; "" for a short option only
  char short_name = '\0';      // '\0' for a long option only
  Takes takes = Takes::nothing;
};

// One option met on the command line: which rule (its index in the table)
// and its value ("" for an option that takes none).
struct FoundOption {
  std::size_t rule = 0;
  std::string value;
};

struct ParsedArgs {
  std::vector<FoundOption> options;  // in the order given
  std::vector<std::string> operands;
  std::string error;  // "" when the line is good, else one line without the program's name
};

// Parses `args` (after the program's or the command's name) against `rules`.
// The first fault stops the parse: an unknown or ambiguous option, a value
// given to an option that takes none, or a missing value.
ParsedArgs parse_args(std::span<const std::string> args, std::span<const OptionRule> rules);

// The option as the user would write it, for messages: "--config" or "-o".
std::string option_name(const OptionRule& rule);

}  // namespace velmar::cli
