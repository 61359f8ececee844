// Replacing a host file safely: readers see the old or the new file, never a
// part of one (used for the settings file and by the instructors' tool).
#pragma once

#include <filesystem>
#include <string_view>

#include <sys/types.h>

#include "platform/result.h"

namespace velmar::platform {

// Writes the bytes to a new file in the same folder (unnamed until it is
// whole, where the file system allows, so a kill leaves nothing), syncs it and
// renames it over the file, so readers see the old or the new file, never a
// part of one. An existing file keeps its mode; a new one gets new_mode.
// Missing folders are created when make_folders is set.
Status replace_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                               mode_t new_mode = 0644, bool make_folders = false);

}  // namespace velmar::platform
