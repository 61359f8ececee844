// DOS-style drives over host folders. Drive letters A-Z map to host folders;
// each drive has a current directory. DOS paths ("C:\TESTER\BIO\Q1.QIZ",
// "BIO\Q1.QIZ", "..", "\") are resolved inside the drive's folder only: a
// path that would leave it, through ".." or a symbolic link, fails. Each
// component is matched case-insensitively against the host's names; new
// names are created in upper case. No operation throws: failures come back
// as Error values for the caller's error recovery.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file.h"
#include "platform/result.h"

namespace velmar::platform {

namespace dos_path {
struct Parsed;
}

struct DirEntry {
  // The host's name in the program's form: a UTF-8 name as code page 437
  // bytes (the host's bytes unchanged when it has no such form). Leads back
  // to the same file when used in a path.
  std::string name;
  bool is_dir = false;
};

class FileSystem {
 public:
  // drives: letter (upper case) -> host folder. current: the current drive.
  // A folder that cannot be opened leaves its drive unmapped; check() tells.
  FileSystem(const std::map<char, std::filesystem::path>& drives, char current);
  // The first folder that could not be set up as a drive ("C: /data: no
  // such folder"), or a current drive that is not mapped.
  Status check() const;

  char current_drive() const { return current_; }
  bool has_drive(char letter) const;
  Status set_current_drive(char letter);

  // The current directory of a drive (0 = current drive) in DOS form without
  // the drive: "\" or "\TESTER\BIO". Fails for an unmapped drive.
  Result<std::string> current_directory(char drive = 0) const;
  // Same with the drive: "C:\TESTER".
  Result<std::string> full_current_directory(char drive = 0) const;

  // Changes the current directory of the drive the path names (or of the
  // current drive); does not change the current drive. A missing directory
  // is path_not_found, as in DOS.
  Status change_directory(std::string_view dos_path);
  Status make_directory(std::string_view dos_path);

  // The host path of an existing file or directory, or, with for_create, of a
  // name to create (the last component need not exist; a missing one is
  // named in upper case).
  Result<std::filesystem::path> resolve(std::string_view dos_path, bool for_create = false) const;

  Result<File> open(std::string_view dos_path, OpenMode mode) const;

  // Whole-file helpers for small text files. read_text reads at most max_bytes.
  Result<std::string> read_text(std::string_view dos_path, std::size_t max_bytes = 1 << 20) const;
  // Writes the file anew (created in upper case when missing) through a
  // temporary file and a rename, so a failure never leaves it half-written.
  Status write_text(std::string_view dos_path, std::string_view bytes) const;
  // Deletes one file (a link inside the drive: the link, not what it leads
  // to). A directory is access_denied, as in DOS.
  Status remove(std::string_view dos_path) const;

  // Deletes the files matching a pattern such as "C:\TESTER\Z*.XQZ".
  // Matching nothing is not an error.
  Status delete_matching(std::string_view dos_pattern) const;

  // The entries matching a wildcard pattern ("C:*.QIZ", "\TESTER\*.*", "*"),
  // case-insensitively, in a stable order (the host's names sorted bytewise).
  // "." and ".." are left out. An empty result is not an error.
  Result<std::vector<DirEntry>> find(std::string_view dos_pattern) const;

  // The same, as DOS first/next: a search position that yields one entry at a time.
  class Search {
   public:
    bool next(DirEntry& out);

   private:
    friend class FileSystem;
    std::vector<DirEntry> entries_;
    std::size_t at_ = 0;
  };
  Result<Search> find_first(std::string_view dos_pattern) const;

 private:
  struct Drive {
    std::filesystem::path root;    // canonical host folder
    std::vector<std::string> cwd;  // components below the root, host names, no links
  };
  struct Located;
  struct Listing;
  enum class Want { existing, to_create, directory };
  Result<Located> locate(std::string_view dos_path, Want want) const;
  Result<Located> locate(const dos_path::Parsed& path, Want want) const;
  Result<Listing> list(std::string_view dos_pattern) const;

  std::map<char, Drive> drives_;
  char current_;
  std::vector<Error> setup_errors_;
};

// Wildcard match of one DOS name against a pattern with "*" and "?",
// case-insensitive; "*.*" matches every name, "*.QIZ" names ending in .QIZ.
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace velmar::platform
