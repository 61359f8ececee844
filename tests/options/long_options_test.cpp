#include "options/long_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::cli {
namespace {

// A table like the programs' own: a prefix shared by two options (--config,
// --charset), one name that starts another (--quiz, --quiz-arg) and short
// options with and without values.
constexpr OptionRule kRules[] = {
    {"config", '\0', Takes::value},
    {"charset", '\0', Takes::value},
    {"quiz", '\0', Takes::value},
    {"quiz-arg", '\0', Takes::value},
    {"mono"},
    {"output", 'o', Takes::value},
    {"help", 'h'},
    {"version", 'V'},
};

// The options found, as "name=value" (short ones under their long names),
// then "|" and the operands, or the error.
std::string read(const std::vector<std::string>& args) {
  const ParsedArgs parsed = parse_args(args, kRules);
  if (!parsed.error.empty()) return "error: " + parsed.error;
  std::string out;
  for (const auto& [rule, value] : parsed.options) {
    out +=
        std::string(kRules[rule].long_name) + (kRules[rule].takes == Takes::value ? "=" + value : "") + " ";
  }
  out += "|";
  for (const auto& operand : parsed.operands) out += " " + operand;
  return out;
}

TEST(LongOptions, ReadsTheGnuForms) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--config", "a.toml"}, "config=a.toml |"},
      {{"--config=a.toml"}, "config=a.toml |"},
      {{"--config="}, "config= |"},  // an empty value is the option's to judge
      {{"--conf", "a"}, "config=a |"},
      {{"--co=a"}, "config=a |"},
      {{"--m"}, "mono |"},
      {{"--quiz", "q"}, "quiz=q |"},  // an exact name wins over a longer one
      {{"--quiz-", "q"}, "quiz-arg=q |"},
      {{"--quiz-arg", "--mono"}, "quiz-arg=--mono |"},  // a value may start with a dash
      {{"--quiz-arg=--mono=x"}, "quiz-arg=--mono=x |"},
      {{"-o", "F"}, "output=F |"},
      {{"-oF"}, "output=F |"},
      {{"-hV"}, "help version |"},
      {{"-ho", "F"}, "help output=F |"},
      {{"-Vo-"}, "version output=- |"},
      {{"T:A", "--mono", "F:B"}, "mono | T:A F:B"},  // options and words mixed, words in order
      {{"-", "--", "--mono", "-h"}, "| - --mono -h"},
      {{}, "|"},
  };
  for (const auto& [args, want] : cases) EXPECT_EQ(read(args), want) << testing::PrintToString(args);
}

TEST(LongOptions, RefusesWithOneLineNamingTheOption) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--colour"}, "unknown option '--colour'"},
      {{"--c", "x"}, "option '--c' is ambiguous: --config, --charset"},
      {{"--qu", "x"}, "option '--qu' is ambiguous: --quiz, --quiz-arg"},
      {{"--=x"}, "unknown option '--=x'"},
      {{"--mono=yes"}, "option '--mono' takes no value"},
      {{"--mo=yes"}, "option '--mono' takes no value"},
      {{"--config"}, "option '--config' needs a value"},
      {{"--conf"}, "option '--config' needs a value"},
      {{"-o"}, "option '-o' needs a value"},
      {{"-hx"}, "unknown option '-x'"},
      {{"--mono", "--bad", "--config"}, "unknown option '--bad'"},  // the first fault
  };
  for (const auto& [args, want] : cases)
    EXPECT_EQ(read(args), "error: " + want) << testing::PrintToString(args);
}

}  // namespace
}  // namespace velmar::cli
