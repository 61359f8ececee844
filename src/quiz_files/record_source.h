// Where quiz and score records come from. The quiz files keep host I/O
// behind this small interface so that the readers also run over bytes in
// memory (fuzzing, tests). Offsets are in bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"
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
  // The lock without waiting: false while another process holds it.
  virtual Result<bool> try_lock_exclusive() {
    if (Status s = lock_exclusive(); !s) return s.error();
    return true;
  }
  virtual Status unlock() = 0;
  // Called under the exclusive lock before a write: undoes a change of the
  // file that was cut short (edit_journal.h), as opening the file does.
  // true when one was undone. Nothing to undo by default.
  virtual Result<bool> undo_interrupted_change() { return false; }
  // Which version of its bytes the source holds, where other programs may
  // change them (a host file); nothing where only this program does.
  virtual Result<std::optional<platform::FileStamp>> stamp() const {
    return std::optional<platform::FileStamp>{};
  }
};

// One wait while a lock is held elsewhere: waits a short while (a fraction
// of a second) and returns true to try again, false to give up.
using LockWait = std::function<bool()>;

// An open platform::File (owned). `journal`: the host path of the file's
// rollback journal, when interrupted changes are to be undone before writes.
class FileRecordSource : public RecordSource {
 public:
  explicit FileRecordSource(platform::File file, std::string journal = {})
      : file_(std::move(file)), journal_(std::move(journal)) {}
  Result<std::uint64_t> size() const override;
  Result<std::string> read_exact(std::uint64_t offset, std::size_t n) const override;
  Status write_at(std::uint64_t offset, std::string_view bytes) override;
  Status sync() override;
  Status lock_exclusive() override;
  Result<bool> try_lock_exclusive() override;
  Status unlock() override;
  Result<bool> undo_interrupted_change() override;
  Result<std::optional<platform::FileStamp>> stamp() const override;
  platform::File& file() { return file_; }

 private:
  platform::File file_;
  std::string journal_;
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

// Another source, not owned: a reader over a source that its caller keeps
// (and may hold the lock of) for longer than the reader.
class BorrowedRecordSource : public RecordSource {
 public:
  explicit BorrowedRecordSource(RecordSource& source) : source_(source) {}
  Result<std::uint64_t> size() const override { return source_.size(); }
  Result<std::string> read_exact(std::uint64_t offset, std::size_t n) const override {
    return source_.read_exact(offset, n);
  }
  Status write_at(std::uint64_t offset, std::string_view bytes) override {
    return source_.write_at(offset, bytes);
  }
  Status sync() override { return source_.sync(); }
  Status lock_exclusive() override { return source_.lock_exclusive(); }
  Result<bool> try_lock_exclusive() override { return source_.try_lock_exclusive(); }
  Status unlock() override { return source_.unlock(); }
  Result<bool> undo_interrupted_change() override { return source_.undo_interrupted_change(); }
  Result<std::optional<platform::FileStamp>> stamp() const override { return source_.stamp(); }

 private:
  RecordSource& source_;
};

// Holds the exclusive lock of a record source while in scope.
class LockGuard {
 public:
  explicit LockGuard(RecordSource& source) : source_(source) {}
  // Without `wait` waits for the lock inside the call; with it, tries the
  // lock and calls wait() between tries for as long as it is held elsewhere
  // (an Error when wait gives up).
  platform::Status lock(const LockWait& wait = {}) {
    if (!wait) {
      platform::Status s = source_.lock_exclusive();
      locked_ = s.ok();
      return s;
    }
    for (;;) {
      Result<bool> taken = source_.try_lock_exclusive();
      if (!taken) return taken.error();
      if (*taken) {
        locked_ = true;
        return platform::ok_status();
      }
      if (!wait()) return Error{platform::ErrorCode::device_error, "gave up waiting for the lock"};
    }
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
