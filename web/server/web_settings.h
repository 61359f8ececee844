// The settings file of velmar-quiz-web (TOML), read before the command line.
#pragma once

#include <filesystem>
#include <string>

#include "web_options.h"

namespace velmar::web {

// Where the settings file is: `config_option` when given, else
// $VELMAR_WEB_CONFIG when set, else /etc/velmar-quiz/web.toml. `required`
// says whether a missing file is an error (only the default may be missing).
struct SettingsPlace {
  std::filesystem::path path;
  bool required = false;
};
SettingsPlace web_settings_place(const std::string& config_option);

// Reads the settings file over `options`. "" when all is well (or an
// optional file is missing), else a one-line message naming the file.
std::string read_web_settings(const SettingsPlace& place, WebOptions& options);

}  // namespace velmar::web
