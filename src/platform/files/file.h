// One open host file, read and written at byte offsets, and how a file is
// opened. No operation throws: failures come back as Error values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace velmar::platform {

// Which file an open file or a path is, and which version of it: the device
// and inode tell one file from another (a file replaced by a rename is
// another file, though it has the same name); the size and the times of
// the last change tell one version of a file's bytes from the next (every
// write moves the change time, which no program can set back).
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;

  bool same_file(const FileStamp& other) const { return device == other.device && inode == other.inode; }
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at a host path (of what a link leads to).
Result<FileStamp> stamp_of(const std::filesystem::path& host);

// One open host file, read and written at byte offsets.
class File {
 public:
  File() = default;
  explicit File(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool is_open() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }  // the DOS path it was opened by
  int fd() const { return fd_; }

  Result<std::uint64_t> size() const;
  Result<FileStamp> stamp() const;
  // Reads up to n bytes at offset; fewer at the end of the file.
  Result<std::string> read_at(std::uint64_t offset, std::size_t n) const;
  Status write_at(std::uint64_t offset, std::string_view bytes);
  Status append(std::string_view bytes);
  Status truncate(std::uint64_t length);
  // Flushes written data to the storage device.
  Status sync();
  // Exclusive advisory lock on the whole file (POSIX record lock, which also
  // works on network file systems); waits until granted. Needs a file opened
  // for writing. Released by unlock or close, and, as with every POSIX
  // record lock, also when this process closes any other descriptor of the
  // same file: lock through the File that stays open.
  Status lock_exclusive();
  // The same lock without waiting: false when another process holds a lock
  // on the file.
  Result<bool> try_lock_exclusive();
  Status unlock();
  void close();

 private:
  int fd_ = -1;
  std::string name_;
};

enum class OpenMode {
  read,            // existing file, read only
  read_write,      // existing file, read and write
  create,          // create or truncate, read and write
  append,          // create if missing, writes go to the end
  open_or_create,  // read and write, created empty if missing, not truncated
};

}  // namespace velmar::platform
