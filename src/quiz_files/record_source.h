// Where quiz and score records come from. The quiz files keep host I/O
// behind this small interface so that the readers also run over bytes in
// memory (fuzzing, tests). Offsets are in bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/result.h"

namespace velmar::quiz {

using platform::Error;
using platform::Result;
using platform::Status;

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual Result<std::uint64_t> size() const = 0;
  // Exactly n bytes at offset, or an Error when they are not all there.
  virtual Result<std::string> read_exact(std::uint64_t offset, std::size_t n) const = 0;
  virtual Status write_at(std::uint64_t offset, std::string_view bytes) = 0;
  virtual Status sync() = 0;
  virtual Status lock_exclusive() = 0;
  virtual Status unlock() = 0;
};

// An open platform::File (owned).
class FileRecordSource : public RecordSource {
 public:
  explicit FileRecordSource(platform::File file) : file_(std::move(file)) {}
  Result<std::uint64_t> size() const override;
  Result<std::string> read_exact(std::uint64_t offset, std::size_t n) const override;
  Status write_at(std::uint64_t offset, std::string_view bytes) override;
  Status sync() override;
  Status lock_exclusive() override;
  Status unlock() override;
  platform::File& file() { return file_; }

 private:
  platform::File file_;
};

// Bytes in memory; locking does nothing.
class MemoryRecordSource : public RecordSource {
 public:
  explicit MemoryRecordSource(std::string bytes) : bytes_(std::move(bytes)) {}
  Result<std::uint64_t> size() const override;
  Result<std::string> read_exact(std::uint64_t offset, std::size_t n) const override;
  Status write_at(std::uint64_t offset, std::string_view bytes) override;
  Status sync() override { return platform::ok_status(); }
  Status lock_exclusive() override { return platform::ok_status(); }
  Status unlock() override { return platform::ok_status(); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Holds the exclusive lock of a record source while in scope.
class LockGuard {
 public:
  explicit LockGuard(RecordSource& source) : source_(source) {}
  platform::Status lock() {
    platform::Status s = source_.lock_exclusive();
    locked_ = s.ok();
    return s;
  }
  ~LockGuard() {
    if (locked_) source_.unlock();
  }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;

 private:
  RecordSource& source_;
  bool locked_ = false;
};

}  // namespace velmar::quiz
