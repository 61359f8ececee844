/*
 * Finds the settings file and reads the printer from it. All three functions work from the
 * --config text: check_named_settings refuses a file that was named but isn't there, settings_path
 * gives the path itself, and chosen_printer parses it. An empty option or an empty $VELMAR_CONFIG
 * counts as not given.
 */
#include "settings/settings.h"

#include <cstdlib>
#include <system_error>

#include <toml++/toml.h>

namespace velmar::quiz {

std::filesystem::path settings_path(std::string_view config_option) {
  if (!config_option.empty()) return std::filesystem::path(std::string(config_option));
  const char* env = std::getenv("VELMAR_CONFIG");
  if (env != nullptr && *env != '\0') return env;
  return "/etc/velmar-quiz/settings.toml";
}

platform::Status check_named_settings(std::string_view config_option) {
  const char* env = std::getenv("VELMAR_CONFIG");
  const bool from_env = config_option.empty() && env != nullptr && *env != '\0';
  if (config_option.empty() && !from_env) return platform::ok_status();
  const std::filesystem::path path = settings_path(config_option);
  const std::string origin = from_env ? "$VELMAR_CONFIG " : "--config ";
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A missing file has its own message. Any other type, a folder or a path whose status cannot be
  // read, falls to the next test, which prefers the system's reason when there is one.
  if (status.type() == std::filesystem::file_type::not_found)
    return platform::Error{platform::ErrorCode::path_not_found, origin + path.string() + ": no such file"};
  if (status.type() != std::filesystem::file_type::regular)
    return platform::Error{platform::ErrorCode::path_not_found,
                           origin + path.string() + ": " + (ec ? ec.message() : "not a file")};
  return platform::ok_status();
}

platform::Result<std::string> chosen_printer(std::string_view printer_option,
                                             const std::filesystem::path& settings_file) {
  using platform::Error;
  using platform::ErrorCode;
  if (!printer_option.empty()) return std::string(printer_option);
  std::error_code ec;
  // The default applies only when the file is known to be missing. If the lookup itself fails, ec
  // is set and the next test reports an error instead of quietly printing to lp.
  if (!std::filesystem::exists(settings_file, ec) && !ec) return std::string(kDefaultPrinter);
  if (!std::filesystem::is_regular_file(settings_file, ec)) {
    return Error{ErrorCode::path_not_found, settings_file.string() + ": cannot read the settings file"};
  }
  toml::table table;
  try {
    table = toml::parse_file(settings_file.string());
  } catch (const toml::parse_error& e) {
    return Error{ErrorCode::bad_record, settings_file.string() + ":" + std::to_string(e.source().begin.line) +
                                            ": not a valid settings file: " + std::string(e.description())};
  }
  const toml::node* node = table.get("printer");
  if (node == nullptr) return std::string(kDefaultPrinter);
  // as_string gives null for any other TOML type, so printer = 5 is an error, not "5".
  const auto* text = node->as_string();
  if (text == nullptr)
    return Error{ErrorCode::bad_record, settings_file.string() + ": printer must be a text"};
  return text->get();
}

}  // namespace velmar::quiz
