/*
 * Turns the command line into a WebOptions and checks the outcome. The same arguments are parsed
 * twice: config_option picks out --config so that the settings file can be read, then
 * parse_web_options lays the whole line over the values it is given as base. check_web_options
 * looks at a finished WebOptions, whatever source its values came from. Errors travel as text, and
 * an empty string means success.
 */
#include "web_options.h"

#include <charconv>
#include <string_view>

#include "host_check.h"
#include "options/long_options.h"

namespace velmar::web {

namespace {

// The number must fill the whole text: from_chars skips no spaces and takes no plus sign, and
// stopping short of the end refuses "80x". A number too big for int is reported in ec. Since out
// is written on success alone, a caller may pass a field that already holds its default.
bool parse_int(std::string_view text, int low, int high, int& out) {
  int value = 0;
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty() || value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

// Both fields are written at the very end, so a refused value leaves options as it was. In
// "[::1]:8080" the bracket closes at index 4: the host is the 3 characters from index 1, "::1",
// and the port is the rest from index 6, "8080".
bool parse_listen(const std::string& value, WebOptions& options) {
  std::string host;
  std::string port;
  if (!value.empty() && value.front() == '[') {
    const auto close = value.find(']');
    // "[::1]" without a port stops here; "[::1]:" gets past with an empty port, which parse_int
    // refuses.
    if (close == std::string::npos || close + 1 >= value.size() || value[close + 1] != ':') return false;
    host = value.substr(1, close - 1);
    port = value.substr(close + 2);
    if (host.empty()) return false;
  } else {
    const auto colon = value.rfind(':');
    if (colon == std::string::npos) return false;
    host = value.substr(0, colon);
    port = value.substr(colon + 1);
    // A colon left in the host means an IPv6 address without brackets: "::1:8080" would split into
    // "::1" and 8080, yet could as well be an address with no port.
    if (host.find(':') != std::string::npos) return false;
  }
  int number = 0;
  // Port 0 is allowed and lets the system pick a free one; run_web_server prints the port it got.
  if (!parse_int(port, 0, 65535, number)) return false;
  options.listen_host = host;
  options.listen_port = number;
  return true;
}

namespace {

// The options; each one takes a value but --help and --version. A new
// option is a line here and a branch in parse_web_options.
constexpr cli::OptionRule kOptions[] = {
    {"config", '\0', cli::Takes::value},
    {"listen", '\0', cli::Takes::value},
    {"quiz", '\0', cli::Takes::value},
    {"data", '\0', cli::Takes::value},
    {"quiz-arg", '\0', cli::Takes::value},
    {"assets", '\0', cli::Takes::value},
    {"tls-cert", '\0', cli::Takes::value},
    {"tls-key", '\0', cli::Takes::value},
    {"allow-origin", '\0', cli::Takes::value},
    {"server-name", '\0', cli::Takes::value},
    {"max-sessions", '\0', cli::Takes::value},
    {"idle-timeout", '\0', cli::Takes::value},
    {"help", 'h'},
    {"version", 'V'},
};

}  // namespace

// Leaves a parse error alone, since parse_web_options reads the same kind of arguments and reports
// it. Of several --config values the last one counts.
std::string config_option(const std::vector<std::string>& args) {
  std::string config;
  for (const auto& [rule, value] : cli::parse_args(args, kOptions).options) {
    if (kOptions[rule].long_name == "config") config = value;
  }
  return config;
}

// Options apply in the order given: a repeated single value keeps its last, while --quiz-arg,
// --allow-origin and --server-name add to the lists already in base instead of replacing them. The
// first bad value ends the parse with the options partly filled, so look at error before using
// them.
ParsedOptions parse_web_options(const std::vector<std::string>& args, WebOptions base) {
  ParsedOptions parsed{std::move(base), {}};
  WebOptions& o = parsed.options;
  auto fail = [&](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  const cli::ParsedArgs line = cli::parse_args(args, kOptions);
  if (!line.error.empty()) return fail(line.error);
  if (!line.operands.empty()) return fail("unexpected argument '" + line.operands.front() + "'");
  for (const auto& [rule, value] : line.options) {
    // rule is an index into kOptions, so name is the full name even when the user typed --max.
    const std::string_view name = kOptions[rule].long_name;
    if (name == "help") {
      o.help = true;
    } else if (name == "version") {
      o.version = true;
    } else if (name == "config") {
      o.config = value;
    } else if (name == "listen") {
      if (!parse_listen(value, o)) return fail("--listen needs ADDRESS:PORT, not " + value);
    } else if (name == "quiz") {
      o.quiz_program = value;
    } else if (name == "data") {
      o.data = value;
    } else if (name == "quiz-arg") {
      o.quiz_args.push_back(value);
    } else if (name == "assets") {
      o.assets = value;
    } else if (name == "tls-cert") {
      o.tls_cert = value;
    } else if (name == "tls-key") {
      o.tls_key = value;
    } else if (name == "allow-origin") {
      o.allowed_origins.push_back(value);
    } else if (name == "server-name") {
      o.server_names.push_back(value);
    } else if (name == "max-sessions") {
      if (!parse_int(value, 1, 10000, o.max_sessions)) return fail("--max-sessions needs 1 to 10000");
    } else if (name == "idle-timeout") {
      if (!parse_int(value, 0, 7 * 24 * 3600, o.idle_timeout))
        return fail("--idle-timeout needs seconds (0 for never)");
    }
  }
  return parsed;
}

// The lower limits are tested again because values that came in through base have not passed
// parse_int here.
std::string check_web_options(const WebOptions& options) {
  if (options.tls_cert.empty() != options.tls_key.empty()) return "--tls-cert and --tls-key go together";
  if (options.max_sessions < 1) return "max_sessions must be at least 1";
  if (options.idle_timeout < 0) return "idle_timeout must not be negative";
  for (const auto& name : options.server_names) {
    if (!valid_server_name(name))
      return "--server-name needs a host name or address without a port, not " + name;
  }
  return {};
}

// The defaults in this text are typed by hand and have to follow the initializers in WebOptions.
std::string web_usage_text() {
  return R"(Usage: velmar-quiz-web [OPTION]...
Serves Velmar Quiz to web browsers: each browser tab gets its own quiz
program on a pseudo-terminal (80 x 25, TERM=xterm-256color).

  --config FILE          settings file (TOML; default $VELMAR_WEB_CONFIG,
                         else /etc/velmar-quiz/web.toml when it exists)
  --listen ADDR:PORT     address and port to listen on (default 127.0.0.1:8080;
                         [::1]:8080 for IPv6, :8080 for every address)
  --quiz PATH            the quiz program to start (default the installed
                         velmar-quiz); checked at start-up
  --data DIR             the quiz data folder: drive C: of the quiz program
                         and its working folder
  --quiz-arg ARG         one more argument for the quiz program (repeatable),
                         e.g. --quiz-arg=--mono
  --assets DIR           the page's files (default the installed ones)
  --tls-cert FILE        serve HTTPS and WSS with this certificate (PEM) ...
  --tls-key FILE         ... and this private key (PEM)
  --allow-origin ORIGIN  a web origin besides the server's own that may open
                         sessions, e.g. https://quiz.example.org (repeatable)
  --server-name NAME     a name besides its addresses that the server answers
                         to, e.g. quiz.example.org (repeatable); requests for
                         any other Host are refused
  --max-sessions N       most quiz programs at once (default 64)
  --idle-timeout SECONDS end a session after this long without a key
                         (default 0: never)
  -h, --help             show this help and exit
  -V, --version          show the version and exit

A long option may be shortened to any start of its name that no other
option shares (--max for --max-sessions); a value follows "=" or comes as
the next argument.

Settings file keys: listen, quiz, data, quiz_args, assets, tls_cert, tls_key,
allow_origins, server_names, max_sessions, idle_timeout (the same values as
the options).
)";
}

}  // namespace velmar::web
