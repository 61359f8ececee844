#include "options/long_options.h"

namespace velmar::cli {

namespace {

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The spec a long name (without dashes, before any "=") stands for: the one
// with exactly this name, else the only one whose name starts with it.
// Sets `error` and gives specs.size() when there is none or more than one.
std::size_t find_long(std::string_view name, std::span<const OptionSpec> specs, std::string& error) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    if (specs[i].long_name.empty()) continue;
    if (specs[i].long_name == name) return i;
    if (specs[i].long_name.starts_with(name)) starts.push_back(i);
  }
  if (starts.size() == 1) return starts.front();
  if (starts.empty()) {
    error = "unknown option " + quoted("--" + std::string(name));
  } else {
    error = "option " + quoted("--" + std::string(name)) + " is ambiguous: ";
    for (std::size_t i = 0; i < starts.size(); ++i) {
      error += (i > 0 ? ", --" : "--") + std::string(specs[starts[i]].long_name);
    }
  }
  return specs.size();
}

std::size_t find_short(char name, std::span<const OptionSpec> specs) {
  for (std::size_t i = 0; i < specs.size(); ++i) {
    if (specs[i].short_name == name) return i;
  }
  return specs.size();
}

// Reads one "--name[=value]" at args[at]; moves `at` past a value taken
// from the next argument.
bool read_long(std::span<const std::string> args, std::size_t& at, std::span<const OptionSpec> specs,
               ParsedArgs& parsed) {
  const std::string_view word = std::string_view(args[at]).substr(2);
  const auto eq = word.find('=');
  if (eq == 0) {
    parsed.error = "unknown option " + quoted(args[at]);
    return false;
  }
  const std::size_t spec = find_long(word.substr(0, eq), specs, parsed.error);
  if (spec == specs.size()) return false;
  const std::string name = option_name(specs[spec]);
  FoundOption found{spec, {}};
  if (specs[spec].takes == Takes::nothing) {
    if (eq != std::string_view::npos) {
      parsed.error = "option " + quoted(name) + " takes no value";
      return false;
    }
  } else if (eq != std::string_view::npos) {
    found.value = std::string(word.substr(eq + 1));
  } else if (at + 1 < args.size()) {
    found.value = args[++at];
  } else {
    parsed.error = "option " + quoted(name) + " needs a value";
    return false;
  }
  parsed.options.push_back(std::move(found));
  return true;
}

// Reads one "-xyz" or "-xVALUE" at args[at], as read_long does.
bool read_short(std::span<const std::string> args, std::size_t& at, std::span<const OptionSpec> specs,
                ParsedArgs& parsed) {
  const std::string& word = args[at];
  for (std::size_t k = 1; k < word.size(); ++k) {
    const std::size_t spec = find_short(word[k], specs);
    if (spec == specs.size()) {
      parsed.error = "unknown option " + quoted(std::string("-") + word[k]);
      return false;
    }
    FoundOption found{spec, {}};
    if (specs[spec].takes == Takes::value) {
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

std::string option_name(const OptionSpec& spec) {
  if (!spec.long_name.empty()) return "--" + std::string(spec.long_name);
  return std::string("-") + spec.short_name;
}

ParsedArgs parse_args(std::span<const std::string> args, std::span<const OptionSpec> specs) {
  ParsedArgs parsed;
  bool options_done = false;
  for (std::size_t at = 0; at < args.size(); ++at) {
    const std::string& word = args[at];
    if (options_done || word.size() < 2 || word[0] != '-') {
      parsed.operands.push_back(word);
    } else if (word == "--") {
      options_done = true;
    } else if (word[1] == '-' ? !read_long(args, at, specs, parsed) : !read_short(args, at, specs, parsed)) {
      return parsed;
    }
  }
  return parsed;
}

}  // namespace velmar::cli
