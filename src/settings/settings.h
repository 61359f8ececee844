// The program's settings file (TOML): where it lives.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmar::quiz {

// Where the settings file lives: the --config option when given, else
// $VELMAR_CONFIG when set and not empty, else /etc/velmar-quiz/settings.toml.
std::filesystem::path settings_path(std::string_view config_option = {});

}  // namespace velmar::quiz
