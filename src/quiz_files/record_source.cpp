// The two record sources: an open host file and bytes in memory.
#include "quiz_files/record_source.h"

#include <limits>

#include "quiz_files/edit_journal.h"
#include "quiz_files/quiz_bytes.h"

namespace velmar::quiz {

Result<std::uint64_t> FileRecordSource::size() const { return file_.size(); }

Result<std::string> FileRecordSource::read_exact(std::uint64_t offset, std::size_t n) const {
  auto got = file_.read_at(offset, n);
  if (!got) return got.error();
  // A short read becomes an Error, so callers can index a record without checking its length
  // again.
  if (got->size() != n)
    return bad_file(file_.name() + ": record at byte " + std::to_string(offset) +
                    " is past the end of the file");
  return got;
}

Status FileRecordSource::write_at(std::uint64_t offset, std::string_view bytes) {
  return file_.write_at(offset, bytes);
}
Status FileRecordSource::sync() { return file_.sync(); }
Status FileRecordSource::lock_exclusive() { return file_.lock_exclusive(); }
// Overrides the waiting default, so that LockGuard can call its wait function between tries.
Result<bool> FileRecordSource::try_lock_exclusive() { return file_.try_lock_exclusive(); }
Status FileRecordSource::unlock() { return file_.unlock(); }
Result<std::optional<platform::FileStamp>> FileRecordSource::stamp() const {
  auto stamp = file_.stamp();
  if (!stamp) return stamp.error();
  // Always holds a value on success; an empty one would make snapshot_quiz skip its check for
  // changes during the copy.
  return std::optional<platform::FileStamp>(*stamp);
}
Result<bool> FileRecordSource::undo_interrupted_change() {
  // Without a journal path there is nothing to recover from, which is reported as nothing undone.
  if (journal_.empty()) return false;
  auto recovered = recover_interrupted_edit(file_, journal_);
  if (!recovered) return with_owner_fix(recovered.error(), journal_);
  return recovered;
}

Result<std::uint64_t> MemoryRecordSource::size() const { return std::uint64_t{bytes_.size()}; }

Result<std::string> MemoryRecordSource::read_exact(std::uint64_t offset, std::size_t n) const {
  // Subtracting instead of adding offset and n avoids overflow. With 10 bytes, offset 8 and n 3
  // fail because 3 > 2, while offset 10 and n 0 give an empty string.
  if (offset > bytes_.size() || n > bytes_.size() - offset)
    return bad_file("record at byte " + std::to_string(offset) + " is past the end of the file");
  return bytes_.substr(static_cast<std::size_t>(offset), n);
}

Status MemoryRecordSource::write_at(std::uint64_t offset, std::string_view bytes) {
  // The first test keeps the sum in the second from wrapping; the second caps the contents at 2^30
  // bytes. A refused write changes nothing.
  if (offset > std::numeric_limits<std::size_t>::max() - bytes.size() || offset + bytes.size() > (1u << 30))
    return bad_file("write at byte " + std::to_string(offset) + " is too far out");
  auto at = static_cast<std::size_t>(offset);
  // A write past the end fills the gap with zeros: 2 bytes at offset 6 of a 4-byte source make it
  // 8 long, with bytes 4 and 5 zero. Writes inside never shorten it.
  if (bytes_.size() < at + bytes.size()) bytes_.resize(at + bytes.size(), '\0');
  bytes_.replace(at, bytes.size(), bytes);
  return platform::ok_status();
}

}  // namespace velmar::quiz
