/*
 * Works out a module's absolute path from the running program's own file, then opens it and checks
 * its version before handing back its table. Failure to find the program travels as an empty path,
 * which load_module refuses.
 */
#include "platform/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <string>

namespace velmar::platform {

std::string module_path(std::string_view exe, std::string_view file, std::string_view build_dir,
                        std::string_view relative_dir) {
  std::string in_build(build_dir);
  // The added slash keeps out sibling folders: with build folder /a/build, /a/build/tests/x
  // matches but /a/build2/x does not.
  if (!in_build.empty() && exe.starts_with(in_build + "/")) return in_build + "/" + std::string(file);
  // Never a place relative to the current folder.
  if (!exe.starts_with('/')) return {};
  const std::string folder(exe.substr(0, exe.rfind('/')));
  return folder + "/" + std::string(relative_dir) + "/" + std::string(file);
}

std::string own_module_path(std::string_view file) {
  std::array<char, 4096> exe{};
  // readlink adds no terminator, so the returned length bounds the string; a failure (-1) gives an
  // empty path.
  const ssize_t length = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  const std::string own = length > 0 ? std::string(exe.data(), static_cast<std::size_t>(length)) : "";
  return module_path(own, file, VELMAR_BUILD_DIR, VELMAR_MODULE_DIR);
}

const void* load_module(const std::string& path, const char* entry, int version, std::string* error) {
  auto fail = [&](const std::string& why) -> const void* {
    if (error != nullptr) *error = "module " + path + ": " + why;
    return nullptr;
  };
  // dlopen would search the system's library folders for a name without a slash.
  if (!path.starts_with('/')) return fail("the program's own folder is not known");
  // Never closed: the printers and pictures it makes keep its code in use.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    return fail(why != nullptr ? why : "cannot be loaded");
  }
  using Entry = const void* (*)();
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym gives code as data
  const auto get = reinterpret_cast<Entry>(dlsym(handle, entry));
  if (get == nullptr) return fail(std::string("no entry ") + entry);
  const void* table = get();
  if (table == nullptr) return fail("no table");
  // Only the leading int may be read until the version is known to match.
  const int found = *static_cast<const int*>(table);
  if (found != version) {
    return fail("version " + std::to_string(found) + " where " + std::to_string(version) + " is needed");
  }
  return table;
}

}  // namespace velmar::platform
