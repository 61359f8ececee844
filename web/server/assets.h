// The page and its scripts, read into memory at start-up from a fixed list
// of names, so that nothing a request says ever reaches the file system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::web {

struct Asset {
  std::string_view url;   // "/", "/page.js", ...
  std::string_view file;  // the file's name in the assets folder
  std::string_view type;  // its Content-Type
  std::string body;
};

struct Assets {
  std::vector<Asset> items;
  std::string error;  // "" when every file was read
};

// Reads every file of the fixed list from `folder`.
Assets load_assets(const std::filesystem::path& folder);

// The asset a request path names (the query string is ignored), or null.
const Asset* find_asset(const Assets& assets, std::string_view path);

}  // namespace velmar::web
