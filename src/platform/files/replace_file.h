// Replacing a host file safely: readers see the old or the new file, never a
// part of one (used for the settings file and by the instructors' tool).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/result.h"

namespace velmar::platform {

// The points between the steps of a replacement, where a crash test ends the
// process. Before `named` nothing of the new file has a name; from `named`
// to `renamed` the new file lies whole under its temporary name.
enum class ReplaceStep {
  locked,   // the folder's replacement lock is held
  written,  // the new bytes are written (and synced), still unnamed
  named,    // the new file has its temporary name
  renamed,  // it has replaced the old file; the folder sync comes next
};
using ReplaceStepHook = std::function<void(ReplaceStep)>;

// The fixed temporary name the new file of `path` has between being named
// and replacing the old one: "." + its name + ".new", beside it. A writer
// killed in that moment leaves this file, and the next replacement of the
// same file removes it before it starts.
std::string replacement_name(const std::filesystem::path& path);

// Writes the bytes to a new file in the same folder (unnamed until it is
// whole, where the file system allows), syncs it and renames it over the
// file, so readers see the old or the new file, never a part of one.
// Replacements in one folder take turns (an exclusive lock on the folder,
// where the file system has one), so that two of them never share the
// temporary name. An existing file keeps
// its mode; a new one gets new_mode. Missing folders are created when
// make_folders is set.
Status replace_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                               mode_t new_mode = 0644, bool make_folders = false,
                               const ReplaceStepHook& step = {});

}  // namespace velmar::platform
