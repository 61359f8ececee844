// velmar-quiz-web: Velmar Quiz for web browsers. See web_options.h.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "assets.h"
#include "option_paths.h"
#include "options/program_lines.h"
#include "quiz_child.h"
#include "web_options.h"
#include "web_server.h"
#include "web_settings.h"

#ifndef VELMAR_WEB_QUIZ_PROGRAM
// Used when the options leave the quiz program empty; a build may define another path.
#define VELMAR_WEB_QUIZ_PROGRAM "/usr/local/bin/velmar-quiz"
#endif
#ifndef VELMAR_WEB_ASSETS
#define VELMAR_WEB_ASSETS "/usr/local/share/velmar-quiz/web"
#endif

namespace {

constexpr const char* kProgram = "velmar-quiz-web";

// A settings file named by --config or $VELMAR_WEB_CONFIG that is not there
// is a mistake on the command line (exit 2), unlike a missing default one.
// "" when the file is there or need not be.
std::string missing_settings(const velmar::web::SettingsPlace& place, const std::string& config_option) {
  std::error_code ec;
  // A set ec means the check itself failed, not that the file is absent, so nothing is reported
  // here and read_web_settings() still gets to try the path.
  if (!place.required || std::filesystem::exists(place.path, ec) || ec) return {};
  return (config_option.empty() ? "$VELMAR_WEB_CONFIG " : "--config ") + place.path.string() +
         ": no such file";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmar::web;
  const std::vector<std::string> args(argv + 1, argv + argc);
  WebOptions base;
  // The first pass runs on default options: mistakes, --help and --version are dealt with before
  // the settings file is touched, so a broken file cannot get in their way.
  ParsedOptions first = parse_web_options(args, base);
  if (!first.error.empty()) {
    std::fputs(velmar::cli::usage_error_line(kProgram, first.error).c_str(), stderr);
    return 2;
  }
  if (first.options.help) {
    std::fputs(web_usage_text().c_str(), stdout);
    return 0;
  }
  if (first.options.version) {
    std::fputs(velmar::cli::version_line(kProgram).c_str(), stdout);
    return 0;
  }
  const SettingsPlace place = web_settings_place(config_option(args));
  if (const std::string missing = missing_settings(place, config_option(args)); !missing.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, missing.c_str());
    return 2;
  }
  // The settings go into base, and the same arguments are then parsed again with it, because the
  // first pass ran before the file was read.
  if (const std::string error = read_web_settings(place, base); !error.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return 1;
  }
  const ParsedOptions parsed = parse_web_options(args, base);
  WebOptions options = parsed.options;
  std::error_code cwd_error;
  // The overload with an error code does not throw, so a working folder that was removed ends in a
  // message and exit 1.
  const std::filesystem::path start_folder = std::filesystem::current_path(cwd_error);
  if (cwd_error) {
    std::fprintf(stderr, "velmar-quiz-web: the working folder cannot be read: %s\n",
                 cwd_error.message().c_str());
    return 1;
  }
  // This comes before the checks, so that they and the server see absolute paths. Empty values
  // stay empty and are replaced by the built-in defaults below.
  make_paths_absolute(options, start_folder);
  // Unusable options exit with 2, like a usage error; a quiz program or assets that fail their
  // checks below exit with 1.
  if (const std::string error = check_web_options(options); !error.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return 2;
  }
  const ProgramCheck program =
      check_quiz_program(options.quiz_program.empty() ? VELMAR_WEB_QUIZ_PROGRAM : options.quiz_program);
  if (!program.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, program.error.c_str());
    return 1;
  }
  // The assets live here until run_web_server() returns, which keeps the pointers that transfers
  // hold into them valid.
  const Assets assets = load_assets(options.assets.empty() ? VELMAR_WEB_ASSETS : options.assets);
  if (!assets.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, assets.error.c_str());
    return 1;
  }
  return run_web_server(options, program.path, assets);
}
