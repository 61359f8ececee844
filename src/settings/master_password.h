// The master password: a program setting that opens every password-protected
// quiz. Only a salted hash (libsodium's crypto_pwhash_str) is kept, in the
// key `master_password_hash` of the settings file (TOML). With no hash set,
// no entry matches, the empty entry included.
//
// Passwords are compared the way the quiz run compares quiz passwords: the
// entry upper-cased (ASCII letters) and trimmed of blanks, so the hash is
// always made from that normal form.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace velmar::quiz {

// The entry upper-cased and trimmed of blanks.
std::string normalize_password(std::string_view typed);

// The longest password the quiz run's password field can take.
inline constexpr std::size_t kMaxMasterPasswordLength = 8;

class MasterPassword {
 public:
  MasterPassword() = default;  // none set
  explicit MasterPassword(std::string hash) : hash_(std::move(hash)) {}

  // Reads the settings file. A missing file means no master password; a file
  // that cannot be read or parsed, or a hash that is not a text, is an error.
  static platform::Result<MasterPassword> load(const std::filesystem::path& settings_file);

  bool is_set() const { return !hash_.empty(); }
  const std::string& hash() const { return hash_; }
  // The typed entry (code page 437 bytes) against the hash.
  bool matches(std::string_view typed) const;

 private:
  std::string hash_;
};

// Loads the settings file and checks the entry; any failure to load counts
// as no master password.
bool master_password_matches(const std::filesystem::path& settings_file, std::string_view typed);

// Checks a new password (code page 437 bytes, before normalizing): not empty
// after trimming, at most 8 characters, no control characters. Returns the
// problem as a sentence, or an empty text when it is acceptable.
std::string master_password_problem(std::string_view password);

// Stores the hash of the normalized password in the settings file, changing
// only the hash's line (key_line.h): comments, blank lines and the other
// keys stay as they are. The file (and its folder) is created when missing; it is
// replaced atomically, keeping its mode (new files get 0644 so that the quiz
// program, run by any user, can read the hash).
platform::Status set_master_password(const std::filesystem::path& settings_file, std::string_view password);

// Removes the hash's line from the settings file, keeping the rest; a
// missing file or key is not an error.
platform::Status clear_master_password(const std::filesystem::path& settings_file);

}  // namespace velmar::quiz
