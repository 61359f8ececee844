// The program's settings file (TOML): where it lives, and replacing a host
// file safely (used for the settings and by the instructors' tool).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/result.h"

namespace velmar::quiz {

// Where the settings file lives: the --config option when given, else
// $VELMAR_CONFIG when set and not empty, else /etc/velmar-quiz/settings.toml.
std::filesystem::path settings_path(std::string_view config_option = {});

// Writes the bytes to a temporary file in the same folder, syncs it and
// renames it over the file, so readers see the old or the new file, never a
// part of one. An existing file keeps its mode; a new one gets new_mode.
// Missing folders are created when make_folders is set.
platform::Status replace_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                         mode_t new_mode = 0644, bool make_folders = false);

}  // namespace velmar::quiz
