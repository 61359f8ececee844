// The rollback journal of in-place quiz file changes.
#include "quiz_files/edit_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "platform/files/descriptor.h"
#include "platform/files/host_error.h"

namespace velmar::quiz {

namespace {

using platform::Error;
using platform::ErrorCode;
using platform::retry_eintr;

// Saves the bytes a change will overwrite, lets the change go ahead, and puts them back if it does
// not finish. JournaledEdit::begin writes and syncs the journal before it hands out an edit;
// write_at then accepts only ranges that can be restored, and commit or roll_back ends the edit by
// removing the journal. Recovery after a kill runs the same roll_back_journal as an explicit roll
// back. The journal's presence is the only sign that a change is unfinished, so its removal must
// come last.
constexpr std::string_view kMagic = "VQJRNL01";
constexpr std::size_t kHeaderSize = 8 + 8 + 4 + 8;

WriteStepHook g_write_step_hook = nullptr;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void before_write_step() {
  if (g_write_step_hook != nullptr) g_write_step_hook();
}

// Appends the low byte first: 0x0102 in 4 bytes becomes 02 01 00 00.
void put_le(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Does no bounds check; callers make sure that `bytes` bytes lie at `at`.
std::uint64_t get_le(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return v;
}

// FNV-1a: each byte is mixed in before the multiplication, which wraps modulo 2^64. Swapping the
// two steps would make existing journals fail their check.
std::uint64_t checksum(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ULL;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

// Takes errno as it stands, so call it straight after the failing system call.
Error journal_error(const std::string& journal, std::string_view what) {
  return platform::host_error(journal, what, errno);
}

// Syncs the folder that holds `path`, so that creating or removing the file
// there is durable.
Status sync_folder(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare file name has no parent path; its folder is the current one.
  if (folder.empty()) folder = ".";
  before_write_step();
  const int fd = retry_eintr([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) return platform::host_error(folder, "cannot open the folder to sync it", errno);
  const int r = retry_eintr([&] { return ::fsync(fd); });
  // Kept before close, which may change errno.
  const int err = errno;
  ::close(fd);
  // Some file systems cannot sync a folder (EINVAL): nothing better can be
  // done there.
  if (r != 0 && err != EINVAL) return platform::host_error(folder, "cannot sync the folder", err);
  return platform::ok_status();
}

// The quiz file's host path for its journal's.
std::string quiz_path_of(std::string_view journal) {
  return std::string(journal.substr(0, journal.size() - std::min(journal.size(), kJournalSuffix.size())));
}

// Whether an error of unlink(2) says that this user may not change the
// folder (a student's program in a lab's read-only course folder).
bool folder_refused(int err) { return err == EACCES || err == EPERM || err == EROFS; }

Status remove_journal(const std::string& journal) {
  before_write_step();
  // A journal that is already gone counts as removed, so a repeated removal succeeds; the folder
  // is still synced.
  if (::unlink(journal.c_str()) != 0 && errno != ENOENT)
    return journal_error(journal, "cannot remove the quiz file's journal");
  return sync_folder(journal);
}

// After a roll-back: the journal goes. Where this user may not change the
// folder, the journal is emptied instead (it has the quiz's group and mode,
// so whoever may write the quiz may write it): an empty journal is not
// whole and is never rolled back again, so later lock-outs stay. The tool's
// next command, run by the quiz's owner, removes it.
Status finish_journal(const std::string& journal) {
  before_write_step();
  if (::unlink(journal.c_str()) == 0 || errno == ENOENT) return sync_folder(journal);
  const int unlink_error = errno;
  if (folder_refused(unlink_error)) {
    const int fd = retry_eintr([&] { return ::open(journal.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC); });
    if (fd >= 0) {
      before_write_step();
      const bool emptied = ::ftruncate(fd, 0) == 0 && retry_eintr([&] { return ::fsync(fd); }) == 0;
      ::close(fd);
      if (emptied) return platform::ok_status();
    }
  }
  return platform::host_error(journal, "cannot remove the quiz file's journal", unlink_error);
}

// The journal gets the quiz file's group and read and write bits, so that
// every program that may change the quiz (and so roll a change back) may
// also empty the journal after it, without writing the folder.
Status write_journal(const std::string& journal, std::string_view bytes, const platform::File& quiz) {
  before_write_step();
  const int fd = retry_eintr(
      [&] { return ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600); });
  if (fd < 0) return journal_error(journal, "cannot create the quiz file's journal");
  platform::File file(fd, journal);
  struct stat quiz_stat {};
  if (::fstat(quiz.fd(), &quiz_stat) == 0) {
    // Both are best efforts: not the quiz's group when this user is not in
    // it (the folder's group then, in a setgid folder), and the mode stays
    // as it was in a journal another user made (made this way too). Where
    // the group cannot write the journal, a student's roll-back names the
    // command that finishes it.
    [[maybe_unused]] const int regrouped = ::fchown(fd, static_cast<uid_t>(-1), quiz_stat.st_gid);
    [[maybe_unused]] const int moded = ::fchmod(fd, quiz_stat.st_mode & 0666);
  }
  for (std::size_t done = 0; done < bytes.size();) {
    // One step per write, as a kill may come between them.
    const std::size_t n = std::min<std::size_t>(bytes.size() - done, std::size_t{1} << 20);
    if (done > 0) before_write_step();
    if (Status s = file.write_at(done, bytes.substr(done, n)); !s) return s;
    done += n;
  }
  before_write_step();
  if (Status s = file.sync(); !s) return s;
  file.close();
  return sync_folder(journal);
}

struct Journal {
  std::uint64_t length = 0;
  std::vector<std::pair<std::uint64_t, std::string>> regions;
};

// The journal's regions; nothing when it is not whole.
std::optional<Journal> decode_journal(std::string_view bytes) {
  // The size is tested first, so the fixed header fields can be read without further checks.
  if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  if (checksum(bytes.substr(kHeaderSize)) != get_le(bytes, 20, 8)) return std::nullopt;
  Journal j;
  j.length = get_le(bytes, 8, 8);
  const std::uint64_t count = get_le(bytes, 16, 4);
  std::size_t at = kHeaderSize;
  for (std::uint64_t k = 0; k < count; ++k) {
    if (bytes.size() - at < 16) return std::nullopt;
    const std::uint64_t offset = get_le(bytes, at, 8);
    const std::uint64_t length = get_le(bytes, at + 8, 8);
    at += 16;
    // Subtracting instead of adding keeps huge values from wrapping around, and the offset test
    // must come before `j.length - offset`. With a file length of 1000, offset 900 allows a length
    // of 100 but not 101.
    if (length > bytes.size() - at || offset > j.length || length > j.length - offset) return std::nullopt;
    j.regions.emplace_back(offset, std::string(bytes.substr(at, static_cast<std::size_t>(length))));
    at += static_cast<std::size_t>(length);
  }
  // Bytes left over after the last region also mean that the journal is not whole.
  if (at != bytes.size()) return std::nullopt;
  return j;
}

Result<std::string> read_journal(const std::string& journal) {
  const int fd = retry_eintr([&] { return ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); });
  if (fd < 0) return journal_error(journal, "cannot open the quiz file's journal");
  platform::File file(fd, journal);
  auto size = file.size();
  if (!size) return size.error();
  return file.read_at(0, static_cast<std::size_t>(*size));
}

Status roll_back_journal(platform::File& quiz, const std::string& journal) {
  auto bytes = read_journal(journal);
  if (!bytes) return bytes.error();
  auto j = decode_journal(*bytes);
  if (!j) {
    // Not whole (cut short while it was written, or emptied after a
    // roll-back): the quiz is as it was, so one this user may not remove
    // is simply left to the quiz's owner.
    before_write_step();
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT) {
      if (folder_refused(errno)) return platform::ok_status();
      return journal_error(journal, "cannot remove the quiz file's journal");
    }
    return sync_folder(journal);
  }
  {
    for (const auto& [offset, original] : j->regions) {
      before_write_step();
      if (Status s = quiz.write_at(offset, original); !s) return s;
    }
    before_write_step();
    if (Status s = quiz.truncate(j->length); !s) return s;
    before_write_step();
    if (Status s = quiz.sync(); !s) return s;
  }
  return finish_journal(journal);
}

}  // namespace

std::string journal_path(std::string_view quiz_path) {
  return std::string(quiz_path) + std::string(kJournalSuffix);
}

void set_write_step_hook(WriteStepHook hook) { g_write_step_hook = hook; }

Result<JournaledEdit> JournaledEdit::begin(platform::File& quiz, std::string journal,
                                           const std::vector<SavedRegion>& regions) {
  auto size = quiz.size();
  if (!size) return size.error();
  std::vector<SavedRegion> saved;
  std::string body;
  for (SavedRegion r : regions) {
    if (r.offset >= *size || r.length == 0) continue;
    r.length = std::min(r.length, *size - r.offset);
    auto original = quiz.read_at(r.offset, static_cast<std::size_t>(r.length));
    if (!original) return original.error();
    if (original->size() != r.length) return Error{ErrorCode::io_error, quiz.name() + ": the file shrank"};
    put_le(body, r.offset, 8);
    put_le(body, r.length, 8);
    body += *original;
    saved.push_back(r);
  }
  std::string bytes(kMagic);
  put_le(bytes, *size, 8);
  put_le(bytes, saved.size(), 4);
  put_le(bytes, checksum(body), 8);
  bytes += body;
  if (Status s = write_journal(journal, bytes, quiz); !s) {
    ::unlink(journal.c_str());
    return s.error();
  }
  std::sort(saved.begin(), saved.end(),
            [](const SavedRegion& a, const SavedRegion& b) { return a.offset < b.offset; });
  return JournaledEdit(quiz, std::move(journal), *size, std::move(saved));
}

// Walks the sorted regions, moving `at` to the end of the stretch saved so far. With regions 0-99
// and 100-199, a write of 100 bytes at 50 moves `at` to 100, then 200, past its end at 150, and is
// covered.
bool JournaledEdit::covered(std::uint64_t offset, std::uint64_t length) const {
  // Only the part below the original length needs saving; a write wholly past it has nothing left
  // to cover.
  std::uint64_t end = std::min(offset + length, length_);
  std::uint64_t at = offset;
  for (const SavedRegion& r : regions_) {
    if (at >= end) break;
    // Later regions start no earlier, so none of them can fill this gap.
    if (r.offset > at) break;
    at = std::max(at, r.offset + r.length);
  }
  return at >= end;
}

Status JournaledEdit::write_at(std::uint64_t offset, std::string_view bytes) {
  if (!covered(offset, bytes.size()))
    return Error{ErrorCode::io_error, quiz_->name() + ": a write at byte " + std::to_string(offset) +
                                          " is outside what the journal saved"};
  before_write_step();
  return quiz_->write_at(offset, bytes);
}

// Not checked against the saved regions: original bytes cut off here come back only if begin saved
// them.
Status JournaledEdit::truncate(std::uint64_t length) {
  before_write_step();
  return quiz_->truncate(length);
}

Status JournaledEdit::sync() {
  before_write_step();
  return quiz_->sync();
}

Status JournaledEdit::commit() {
  // If the sync fails the journal stays, so the caller can still roll back.
  if (Status s = sync(); !s) return s;
  return remove_journal(journal_);
}

Status JournaledEdit::roll_back() { return roll_back_journal(*quiz_, journal_); }

bool has_journal(const std::string& journal) {
  struct stat st {};
  // lstat looks at the name itself, so even a dangling symbolic link counts as a journal;
  // read_journal then refuses to open it.
  return ::lstat(journal.c_str(), &st) == 0;
}

Error with_owner_fix(Error e, const std::string& journal) {
  e.message += " (the quiz's owner undoes the cut-short change with \"velmar-quizfile check " +
               quiz_path_of(journal) + "\")";
  return e;
}

Result<bool> recover_interrupted_edit(platform::File& quiz, const std::string& journal) {
  if (!has_journal(journal)) return false;
  if (Status s = roll_back_journal(quiz, journal); !s) return s.error();
  return true;
}

Status recover_quiz_file(const std::string& quiz_path) {
  const std::string journal = journal_path(quiz_path);
  // Without a journal the quiz file need not be writable, nor is its lock taken.
  if (!has_journal(journal)) return platform::ok_status();
  const int fd = retry_eintr([&] { return ::open(quiz_path.c_str(), O_RDWR | O_CLOEXEC); });
  if (fd < 0)
    return platform::host_error(quiz_path, "cannot open the quiz file to undo an interrupted change", errno);
  platform::File quiz(fd, quiz_path);
  if (Status s = quiz.lock_exclusive(); !s) return s;
  // Looks for the journal again under the lock, as another process may have dealt with it
  // meanwhile; finding none is then a success too.
  auto recovered = recover_interrupted_edit(quiz, journal);
  if (!recovered) return recovered.error();
  return platform::ok_status();
}

}  // namespace velmar::quiz
