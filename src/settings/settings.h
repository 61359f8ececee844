// The program's settings file (TOML): where it lives, and the printer it
// names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace velmar::quiz {

// Where the settings file lives: the --config option when given, else
// $VELMAR_CONFIG when set and not empty, else /etc/velmar-quiz/settings.toml.
std::filesystem::path settings_path(std::string_view config_option = {});

// Whether the settings file the program will read can be used before it is
// read: the default one may be missing (nothing is set), but one that was
// named (--config or $VELMAR_CONFIG) must be there as a file, for a name
// with a typing mistake would otherwise drop the printer and the master
// password without a word. The error is one line naming the file and who
// named it.
platform::Status check_named_settings(std::string_view config_option);

// The printer to use: `printer_option` (--printer) when given, else the
// `printer = "SPEC"` key of the settings file, else "lp". Only a settings
// file that is read for this (no --printer) can fail: one that cannot be
// read or parsed, or whose key is not a text, is an error.
inline constexpr const char* kDefaultPrinter = "lp";
platform::Result<std::string> chosen_printer(std::string_view printer_option,
                                             const std::filesystem::path& settings_file);

}  // namespace velmar::quiz
