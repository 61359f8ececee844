// Finding and loading the program's shared modules (see
// loadable_modules.h). They are looked for in one fixed place derived from
// the program's own file, never from the environment or the current
// folder: the program runs for students, and a module is code that runs as
// them.
#pragma once

#include <string>
#include <string_view>

namespace velmar::platform {

// Where module `file` is for the program at `exe`: beside the build's
// programs for a program inside the build tree `build_dir`, else in the
// installed modules folder `relative_dir` (relative to the program's folder).
// "" when `exe` is no absolute path.
std::string module_path(std::string_view exe, std::string_view file, std::string_view build_dir,
                        std::string_view relative_dir);

// module_path for this program (/proc/self/exe) and this build.
std::string own_module_path(std::string_view file);

// Loads the module at `path` (dlopen, RTLD_NOW | RTLD_LOCAL; never
// unloaded) and returns the table its `entry` returns, provided the table
// has `version`. Null with *error naming the module and why when it
// cannot be loaded (or `path` is not absolute), has no such entry or another
// version.
const void* load_module(const std::string& path, const char* entry, int version, std::string* error);

// load_module for the module `file` of this program, typed.
template <typename Table>
const Table* load_own_module(const char* file, const char* entry, int version, std::string* error) {
  return static_cast<const Table*>(load_module(own_module_path(file), entry, version, error));
}

}  // namespace velmar::platform
