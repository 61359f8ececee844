/*
 * Sets, checks and removes one password that is kept as a hash in a TOML settings file. Setting
 * and checking both pass the text through normalize_password, so the hash and a later entry are
 * compared in the same form. A change reads the file as text and as a parsed table, uses the table
 * to find the hash's line, edits the text and replaces the file as a whole. Hashing and verifying
 * need libsodium started first, so both ask sodium_ready beforehand.
 */
#include "settings/master_password.h"

#include <sodium.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include <toml++/toml.h>

#include "platform/codepage/ascii.h"
#include "platform/files/host_error.h"
#include "platform/files/replace_file.h"
#include "settings/key_line.h"

namespace velmar::quiz {

namespace {

using platform::Error;
using platform::ErrorCode;
using platform::Status;

constexpr const char* kHashKey = "master_password_hash";

// sodium_init returns 1 when the library was already started, so only a negative result is a
// failure. The static runs it once, and its outcome stands for the rest of the process.
bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// The settings file's text and its parse: both empty when the file is missing.
struct SettingsText {
  // The table's line numbers point into this text, so the two must come from the same read when
  // handed to the key_line functions.
  std::string text;
  toml::table table;
};

platform::Result<SettingsText> read_settings(const std::filesystem::path& path) {
  std::error_code ec;
  // If the existence test itself fails, the code goes on to open the file, so that the trouble is
  // reported instead of passing for a missing file.
  if (!std::filesystem::exists(path, ec) && !ec) return SettingsText{};
  // Cleared so that an older failure's code is not reported; EIO stands in when the stream sets
  // none.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return platform::host_error(path.string(), "cannot read the settings file", errno != 0 ? errno : EIO,
                                ErrorCode::path_not_found);
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    toml::table table = toml::parse(text.str(), path.string());
    return SettingsText{text.str(), std::move(table)};
  } catch (const toml::parse_error& e) {
    return Error{ErrorCode::bad_record, path.string() + ":" + std::to_string(e.source().begin.line) +
                                            ": not a valid settings file: " + std::string(e.description())};
  }
}

}  // namespace

std::string normalize_password(std::string_view typed) {
  // The entry is copied once, into the text the caller wipes after use.
  return platform::upper_case(platform::trim_blanks_view(typed));
}

platform::Result<MasterPassword> MasterPassword::load(const std::filesystem::path& settings_file) {
  auto settings = read_settings(settings_file);
  if (!settings) return settings.error();
  const toml::node* node = settings->table.get(kHashKey);
  if (node == nullptr) return MasterPassword{};
  const auto* text = node->as_string();
  // A key that is present but empty or not a text is an error, unlike an absent key, which means
  // none is set.
  if (text == nullptr || text->get().empty()) {
    return Error{ErrorCode::bad_record,
                 settings_file.string() + ": " + kHashKey + " must be a password hash text"};
  }
  return MasterPassword{text->get()};
}

bool MasterPassword::matches(std::string_view typed) const {
  if (!is_set() || !sodium_ready()) return false;
  std::string entry = normalize_password(typed);
  if (entry.empty()) return false;
  // The salt and cost settings are read from the hash text itself; 0 means a match.
  return crypto_pwhash_str_verify(hash_.c_str(), entry.data(), entry.size()) == 0;
}

bool master_password_matches(const std::filesystem::path& settings_file, std::string_view typed) {
  auto loaded = MasterPassword::load(settings_file);
  return loaded && loaded->matches(typed);
}

std::string master_password_problem(std::string_view password) {
  std::string entry = normalize_password(password);
  if (entry.empty()) return "the password is empty";
  // Counted after trimming, so blanks around an 8-character password do not make it too long.
  if (entry.size() > kMaxMasterPasswordLength) {
    return "the password has more than " + std::to_string(kMaxMasterPasswordLength) +
           " characters (the quiz's password field takes 8)";
  }
  // Unsigned, because code page 437 letters from 128 up would be negative in a signed char and be
  // taken for control characters.
  for (unsigned char c : entry) {
    if (c < 32 || c == 127) return "the password holds a control character";
  }
  return {};
}

Status set_master_password(const std::filesystem::path& settings_file, std::string_view password) {
  if (std::string problem = master_password_problem(password); !problem.empty()) {
    return Error{ErrorCode::bad_name, problem};
  }
  if (!sodium_ready()) return Error{ErrorCode::io_error, "the hashing library could not start"};
  std::string entry = normalize_password(password);
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, entry.data(), entry.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    // The plain text is wiped on the failure path as well as after success; sodium_memzero is used
    // since an ordinary clear of a dying buffer may be optimized away.
    sodium_memzero(entry.data(), entry.size());
    return Error{ErrorCode::io_error, "not enough memory to hash the password"};
  }
  sodium_memzero(entry.data(), entry.size());
  auto settings = read_settings(settings_file);
  if (!settings) return settings.error();
  // Only the hash's line changes; a new file starts with a title line. The
  // hash (crypto_pwhash_str) holds only letters, digits and $=,+/ so it is
  // a TOML literal text as it stands between single quotes.
  if (settings->text.empty()) settings->text = "# Velmar Quiz settings.\n";
  const std::string text =
      with_key_line(settings->text, settings->table, kHashKey, "'" + std::string(hash) + "'");
  return platform::replace_file_atomically(settings_file, text, 0644, true);
}

Status clear_master_password(const std::filesystem::path& settings_file) {
  std::error_code ec;
  if (!std::filesystem::exists(settings_file, ec)) return platform::ok_status();
  auto settings = read_settings(settings_file);
  if (!settings) return settings.error();
  // Without the key there is nothing to remove, and the file is not rewritten.
  if (!settings->table.contains(kHashKey)) return platform::ok_status();
  return platform::replace_file_atomically(
      settings_file, without_key_line(settings->text, settings->table, kHashKey), 0644, true);
}

}  // namespace velmar::quiz
