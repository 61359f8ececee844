/*
 * Walks the arguments once from left to right, sorting each word into an operand, the end mark or
 * an option word. An option word goes to the long or the short reader, which looks its name up in
 * the caller's rules and appends what it finds to the shared ParsedArgs. Both readers hold the
 * argument position by reference, so a value taken from the next word is not read again by the
 * main loop. A reader that fails leaves its message in the error field and ends the parse, with
 * the options and operands gathered so far still in the result.
 */
#include "options/long_options.h"

namespace velmar::cli {

namespace {

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The rule a long name (without dashes, before any "=") stands for: the one
// with exactly this name, else the only one whose name starts with it.
// Sets `error` and gives rules.size() when there is none or more than one.
std::size_t find_long(std::string_view name, std::span<const OptionRule> rules, std::string& error) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (rules[i].long_name.empty()) continue;
    // An exact name returns at once, even after longer names were collected: with rules "mono" and
    // "monochrome", --mono finds the first while --mon is ambiguous.
    if (rules[i].long_name == name) return i;
    if (rules[i].long_name.starts_with(name)) starts.push_back(i);
  }
  if (starts.size() == 1) return starts.front();
  if (starts.empty()) {
    error = "unknown option " + quoted("--" + std::string(name));
  } else {
    error = "option " + quoted("--" + std::string(name)) + " is ambiguous: ";
    for (std::size_t i = 0; i < starts.size(); ++i) {
      error += (i > 0 ? ", --" : "--") + std::string(rules[starts[i]].long_name);
    }
  }
  return rules.size();
}

std::size_t find_short(char name, std::span<const OptionRule> rules) {
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (rules[i].short_name == name) return i;
  }
  return rules.size();
}

// Reads one "--name[=value]" at args[at]; moves `at` past a value taken
// from the next argument.
bool read_long(std::span<const std::string> args, std::size_t& at, std::span<const OptionRule> rules,
               ParsedArgs& parsed) {
  // parse_args handles a bare "--" itself, so at least one character follows the dashes here.
  const std::string_view word = std::string_view(args[at]).substr(2);
  const auto eq = word.find('=');
  // In "--=x" the name is empty and would count as the start of every long name, so it is refused
  // before the lookup.
  if (eq == 0) {
    parsed.error = "unknown option " + quoted(args[at]);
    return false;
  }
  const std::size_t rule = find_long(word.substr(0, eq), rules, parsed.error);
  if (rule == rules.size()) return false;
  const std::string name = option_name(rules[rule]);
  FoundOption found{rule, {}};
  if (rules[rule].takes == Takes::nothing) {
    if (eq != std::string_view::npos) {
      parsed.error = "option " + quoted(name) + " takes no value";
      return false;
    }
  } else if (eq != std::string_view::npos) {
    // Only the first "=" divides the word: --name=a=b gives "a=b", and --name= gives an empty
    // value without touching the next argument.
    found.value = std::string(word.substr(eq + 1));
  } else if (at + 1 < args.size()) {
    // The next word is taken whatever it looks like, even "--" or another option.
    found.value = args[++at];
  } else {
    parsed.error = "option " + quoted(name) + " needs a value";
    return false;
  }
  parsed.options.push_back(std::move(found));
  return true;
}

// Reads one "-xyz" or "-xVALUE" at args[at], as read_long does.
bool read_short(std::span<const std::string> args, std::size_t& at, std::span<const OptionRule> rules,
                ParsedArgs& parsed) {
  const std::string& word = args[at];
  for (std::size_t k = 1; k < word.size(); ++k) {
    const std::size_t rule = find_short(word[k], rules);
    if (rule == rules.size()) {
      parsed.error = "unknown option " + quoted(std::string("-") + word[k]);
      return false;
    }
    FoundOption found{rule, {}};
    if (rules[rule].takes == Takes::value) {
      // The rest of the word is the value as it stands: if only o takes one, "-xofile" gives x,
      // then o with "file", and "-o=f" gives "=f".
      if (k + 1 < word.size()) {
        found.value = word.substr(k + 1);
      } else if (at + 1 < args.size()) {
        found.value = args[++at];
      } else {
        parsed.error = "option " + quoted(std::string("-") + word[k]) + " needs a value";
        return false;
      }
      parsed.options.push_back(std::move(found));
      return true;
    }
    parsed.options.push_back(std::move(found));
  }
  return true;
}

}  // namespace

std::string option_name(const OptionRule& rule) {
  if (!rule.long_name.empty()) return "--" + std::string(rule.long_name);
  return std::string("-") + rule.short_name;
}

ParsedArgs parse_args(std::span<const std::string> args, std::span<const OptionRule> rules) {
  ParsedArgs parsed;
  bool options_done = false;
  for (std::size_t at = 0; at < args.size(); ++at) {
    const std::string& word = args[at];
    // An empty word is an operand too, like a lone "-".
    if (options_done || word.size() < 2 || word[0] != '-') {
      parsed.operands.push_back(word);
    } else if (word == "--") {
      // Only the first "--" is dropped; a later one is an operand.
      options_done = true;
    } else if (word[1] == '-' ? !read_long(args, at, rules, parsed) : !read_short(args, at, rules, parsed)) {
      return parsed;
    }
  }
  return parsed;
}

}  // namespace velmar::cli
