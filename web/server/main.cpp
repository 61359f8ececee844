// velmar-quiz-web: Velmar Quiz for web browsers. See web_options.h.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assets.h"
#include "option_paths.h"
#include "quiz_child.h"
#include "web_options.h"
#include "web_server.h"
#include "web_settings.h"

#ifndef VELMAR_WEB_QUIZ_PROGRAM
#define VELMAR_WEB_QUIZ_PROGRAM "/usr/local/bin/velmar-quiz"
#endif
#ifndef VELMAR_WEB_ASSETS
#define VELMAR_WEB_ASSETS "/usr/local/share/velmar-quiz/web"
#endif
#ifndef VELMAR_WEB_VERSION
#define VELMAR_WEB_VERSION "5.11"
#endif

int main(int argc, char** argv) {
  using namespace velmar::web;
  const std::vector<std::string> args(argv + 1, argv + argc);
  WebOptions base;
  ParsedOptions first = parse_web_options(args, base);
  if (!first.error.empty()) {
    std::fprintf(stderr, "velmar-quiz-web: %s (see --help)\n", first.error.c_str());
    return 2;
  }
  if (first.options.help) {
    std::fputs(web_usage_text().c_str(), stdout);
    return 0;
  }
  if (first.options.version) {
    std::printf("velmar-quiz-web %s\n", VELMAR_WEB_VERSION);
    return 0;
  }
  if (const std::string error = read_web_settings(web_settings_place(config_option(args)), base);
      !error.empty()) {
    std::fprintf(stderr, "velmar-quiz-web: %s\n", error.c_str());
    return 1;
  }
  const ParsedOptions parsed = parse_web_options(args, base);
  WebOptions options = parsed.options;
  std::error_code cwd_error;
  const std::filesystem::path start_folder = std::filesystem::current_path(cwd_error);
  if (cwd_error) {
    std::fprintf(stderr, "velmar-quiz-web: the working folder cannot be read: %s\n",
                 cwd_error.message().c_str());
    return 1;
  }
  make_paths_absolute(options, start_folder);
  if (const std::string error = check_web_options(options); !error.empty()) {
    std::fprintf(stderr, "velmar-quiz-web: %s\n", error.c_str());
    return 2;
  }
  const ProgramCheck program =
      check_quiz_program(options.quiz_program.empty() ? VELMAR_WEB_QUIZ_PROGRAM : options.quiz_program);
  if (!program.error.empty()) {
    std::fprintf(stderr, "velmar-quiz-web: %s\n", program.error.c_str());
    return 1;
  }
  const Assets assets = load_assets(options.assets.empty() ? VELMAR_WEB_ASSETS : options.assets);
  if (!assets.error.empty()) {
    std::fprintf(stderr, "velmar-quiz-web: %s\n", assets.error.c_str());
    return 1;
  }
  return run_web_server(options, program.path, assets);
}
