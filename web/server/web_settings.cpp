/*
 * Picks the settings file, parses it as TOML and lays its values over a WebOptions the caller has
 * already filled. A key that is absent leaves the caller's value alone, so defaults survive a
 * partial file. Failures come back as text, with an empty string for success, and a failed read
 * can leave options partly changed.
 */
#include "web_settings.h"

#include <cstdlib>
#include <system_error>

#include <toml++/toml.h>

namespace velmar::web {

SettingsPlace web_settings_place(const std::string& config_option) {
  if (!config_option.empty()) return {config_option, true};
  // A variable set to the empty string counts as unset and falls through to the optional default
  // path.
  if (const char* env = std::getenv("VELMAR_WEB_CONFIG"); env != nullptr && *env != '\0') return {env, true};
  return {"/etc/velmar-quiz/web.toml", false};
}

namespace {

// Reads one text key; false (with `error` set) when it is there but not a text.
bool read_text(const toml::table& table, const char* key, std::string& out, std::string& error) {
  const auto* node = table.get(key);
  if (node == nullptr) return true;
  if (const auto* text = node->as_string()) {
    out = text->get();
    return true;
  }
  error = std::string(key) + " must be a text";
  return false;
}

bool read_texts(const toml::table& table, const char* key, std::vector<std::string>& out,
                std::string& error) {
  const auto* node = table.get(key);
  if (node == nullptr) return true;
  const auto* array = node->as_array();
  if (array == nullptr) {
    error = std::string(key) + " must be a list of texts";
    return false;
  }
  // The file's list replaces the earlier one instead of adding to it, so an empty array empties
  // it.
  out.clear();
  for (const auto& item : *array) {
    const auto* text = item.as_string();
    if (text == nullptr) {
      error = std::string(key) + " must be a list of texts";
      return false;
    }
    out.push_back(text->get());
  }
  return true;
}

bool read_number(const toml::table& table, const char* key, int low, int high, int& out, std::string& error) {
  const auto* node = table.get(key);
  if (node == nullptr) return true;
  const auto* number = node->as_integer();
  // The range test runs on the 64-bit value before the cast to int; cast first, 4294967297 could
  // wrap to 1 and pass as a valid max_sessions. Both bounds are allowed.
  if (number == nullptr || number->get() < low || number->get() > high) {
    error = std::string(key) + " must be a whole number from " + std::to_string(low) + " to " +
            std::to_string(high);
    return false;
  }
  out = static_cast<int>(number->get());
  return true;
}

}  // namespace

std::string read_web_settings(const SettingsPlace& place, WebOptions& options) {
  std::error_code ec;
  // With ec, exists returns false instead of throwing, so an optional file whose status can't be
  // checked is skipped like a missing one.
  if (!place.required && !std::filesystem::exists(place.path, ec)) return {};
  const std::string name = place.path.string();
  toml::table table;
  try {
    table = toml::parse_file(name);
  } catch (const toml::parse_error& e) {
    const auto& source = e.source();
    if (source.begin.line == 0) return name + ": cannot be read";
    return name + ":" + std::to_string(source.begin.line) + ": " + std::string(e.description());
  }
  std::string error;
  std::string listen;
  // The && chain stops at the first bad key, so error holds one message and later keys stay
  // unread.
  const bool ok = read_text(table, "listen", listen, error) &&
                  read_text(table, "quiz", options.quiz_program, error) &&
                  read_text(table, "data", options.data, error) &&
                  read_texts(table, "quiz_args", options.quiz_args, error) &&
                  read_text(table, "assets", options.assets, error) &&
                  read_text(table, "tls_cert", options.tls_cert, error) &&
                  read_text(table, "tls_key", options.tls_key, error) &&
                  read_texts(table, "allow_origins", options.allowed_origins, error) &&
                  read_texts(table, "server_names", options.server_names, error) &&
                  read_number(table, "max_sessions", 1, 10000, options.max_sessions, error) &&
                  read_number(table, "idle_timeout", 0, 7 * 24 * 3600, options.idle_timeout, error);
  if (!ok) return name + ": " + error;
  // An empty listen is treated like an absent one.
  if (!listen.empty() && !parse_listen(listen, options))
    return name + ": listen needs ADDRESS:PORT, not " + listen;
  return {};
}

}  // namespace velmar::web
