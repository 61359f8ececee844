/*
 * Reads the fixed table of page files into memory once and then answers request paths from that
 * copy. The url, file and type views point at string literals, so they stay valid for the whole
 * run.
 */
#include "assets.h"

#include <fstream>
#include <sstream>

namespace velmar::web {

namespace {

struct AssetName {
  std::string_view url;
  std::string_view file;
  std::string_view type;
};

constexpr AssetName kAssetNames[] = {
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/page.css", "page.css", "text/css; charset=utf-8"},
    {"/page.js", "page.js", "text/javascript; charset=utf-8"},
    {"/xterm.css", "xterm.css", "text/css; charset=utf-8"},
    {"/xterm.js", "xterm.js", "text/javascript; charset=utf-8"},
    {"/addon-image.js", "addon-image.js", "text/javascript; charset=utf-8"},
};

}  // namespace

Assets load_assets(const std::filesystem::path& folder) {
  Assets assets;
  for (const auto& name : kAssetNames) {
    const auto path = folder / name.file;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream body;
    // Inserting an empty buffer sets the fail bit, so a file of no bytes is reported as well.
    if (!in || !(body << in.rdbuf())) {
      assets.error = path.string() + ": cannot be read";
      return assets;
    }
    assets.items.push_back({name.url, name.file, name.type, std::move(body).str()});
  }
  return assets;
}

const Asset* find_asset(const Assets& assets, std::string_view path) {
  // The query goes first, so that "/index.html?x" also becomes "/". The returned pointer is good
  // only while `assets` lives and its items are unchanged.
  if (const auto query = path.find('?'); query != std::string_view::npos) path = path.substr(0, query);
  if (path == "/index.html") path = "/";
  for (const auto& asset : assets.items) {
    if (asset.url == path) return &asset;
  }
  return nullptr;
}

}  // namespace velmar::web
