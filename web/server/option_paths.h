// The folders and the program the options name, made absolute against the
// folder the server was started in: each quiz program runs in the data
// folder, where a relative name would no longer mean the same place.
#pragma once

#include <filesystem>
#include <string>

#include "web_options.h"

namespace velmar::web {

// Makes --data, --quiz and --assets absolute against `base` (the working
// folder at start-up); empty values (the defaults) stay empty.
void make_paths_absolute(WebOptions& options, const std::filesystem::path& base);

}  // namespace velmar::web
