// The options of velmar-quiz-web, from its settings file and its command
// line (the command line wins).
//
//   velmar-quiz-web [--config FILE] [--listen ADDR:PORT] [--quiz PATH]
//                   [--data DIR] [--quiz-arg ARG]... [--assets DIR]
//                   [--tls-cert FILE --tls-key FILE] [--allow-origin ORIGIN]...
//                   [--server-name NAME]...
//                   [--max-sessions N] [--idle-timeout SECONDS]
//                   [-h|--help] [-V|--version]
//
// The options are read the GNU way (options/long_options.h).
#pragma once

#include <string>
#include <vector>

namespace velmar::web {

struct WebOptions {
  std::string listen_host = "127.0.0.1";
  int listen_port = 8080;
  std::string quiz_program;  // "" = the installed velmar-quiz
  std::string data;          // the quiz data folder: drive C: and working folder
  std::vector<std::string> quiz_args;
  std::string assets;  // "" = the installed page assets
  std::string tls_cert;
  std::string tls_key;
  std::vector<std::string> allowed_origins;
  std::vector<std::string> server_names;  // names besides its addresses the server answers to
  int max_sessions = 64;
  int idle_timeout = 0;  // seconds without a key before a session ends; 0 = never
  std::string config;    // the settings file given with --config
  bool help = false;
  bool version = false;
};

// What parsing gives: the options, or a one-line message for standard error.
struct ParsedOptions {
  WebOptions options;
  std::string error;
};

// Parses the arguments after the program name over `base` (the settings
// file's values, or the defaults).
ParsedOptions parse_web_options(const std::vector<std::string>& args, WebOptions base = {});

// The --config value alone, read before the settings file is: "" when not given.
std::string config_option(const std::vector<std::string>& args);

// Reads "HOST:PORT" ("[::1]:8080" for IPv6, ":8080" for every address) into
// `options`; false when it is not one.
bool parse_listen(const std::string& value, WebOptions& options);

// Checks what the server needs before it starts: TLS files given in pairs,
// limits in range. "" when all is well, else a one-line message.
std::string check_web_options(const WebOptions& options);

std::string web_usage_text();

}  // namespace velmar::web
