#include "settings/settings.h"

#include <cstdlib>

namespace velmar::quiz {

std::filesystem::path settings_path(std::string_view config_option) {
  if (!config_option.empty()) return std::filesystem::path(std::string(config_option));
  const char* env = std::getenv("VELMAR_CONFIG");
  if (env != nullptr && *env != '\0') return env;
  return "/etc/velmar-quiz/settings.toml";
}

}  // namespace velmar::quiz
