#include "quizfile/access_edit.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>

#include "platform/codepage/ascii.h"
#include "platform/codepage/escaped_text.h"
#include "platform/files/host_error.h"
#include "quiz_files/access_numbers.h"
#include "quiz_files/documents.h"
#include "quiz_files/edit_journal.h"
#include "quiz_files/quiz_bytes.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_header.h"
#include "quiz_files/record_source.h"
#include "quizfile/quiz_model_io.h"

namespace velmar::tools {

namespace {

using platform::Error;
using platform::ErrorCode;
using platform::Status;

constexpr std::int64_t kMaxRecordNumber = 32767;  // record numbers are 2-byte values

// The record numbers in the document directory: entry i's first text record
// at 2 + 19 i + 12, the graphics directory's in the record's last two bytes.
constexpr std::size_t kDirectoryEntriesAt = 2;
constexpr std::size_t kDirectoryEntrySize = 19;
constexpr std::size_t kEntryFirstRecordAt = 12;

constexpr std::uint64_t kMoveChunk = 1 << 16;  // bytes read and written at a time when records move

int records_for(std::size_t entries) {
  return static_cast<int>((entries + quiz::kAccessNumbersPerRecord - 1) / quiz::kAccessNumbersPerRecord);
}

// The open, locked quiz file, changed under its journal. Every write asks
// before_write first.
class EditedFile {
 public:
  EditedFile(quiz::FileRecordSource& source, quiz::JournaledEdit& edit, const BeforeWrite& before_write)
      : source_(source), edit_(edit), before_write_(before_write) {}

  platform::Result<std::string> read(std::uint64_t offset, std::uint64_t n) const {
    return source_.read_exact(offset, static_cast<std::size_t>(n));
  }
  Status write(std::uint64_t offset, std::string_view bytes) {
    if (before_write_) {
      if (Status s = before_write_(); !s) return s;
    }
    return edit_.write_at(offset, bytes);
  }
  Status truncate(std::uint64_t length) {
    if (before_write_) {
      if (Status s = before_write_(); !s) return s;
    }
    return edit_.truncate(length);
  }
  Status sync() { return edit_.sync(); }

 private:
  quiz::FileRecordSource& source_;
  quiz::JournaledEdit& edit_;
  const BeforeWrite& before_write_;
};

// Where the parts of the quiz file lie before the change.
struct Layout {
  std::uint64_t record_length = 0;
  int first_access_record = 0;  // N + 2
  int directory_record = 0;     // D
  std::uint64_t size = 0;       // bytes
  std::string directory;        // record D as stored
  quiz::DocumentDirectory decoded;

  std::uint64_t offset(std::int64_t record, std::size_t at = 0) const {
    return static_cast<std::uint64_t>(record - 1) * record_length + at;
  }
};

// Access record k (0 = the first, which holds the count) as the writer makes
// it: the count text, the entries, 0 in the unused slots, spaces elsewhere.
std::string access_record(const std::vector<std::int32_t>& entries, int k, const Layout& at) {
  std::string r(static_cast<std::size_t>(at.record_length), ' ');
  if (k == 0) quiz::bytes::put_text(r, 0, 4, quiz::option_number_text(static_cast<int>(entries.size())));
  for (std::size_t slot = 0; slot < quiz::kAccessNumbersPerRecord; ++slot) {
    std::size_t i = static_cast<std::size_t>(k) * quiz::kAccessNumbersPerRecord + slot;
    quiz::bytes::put32(r, 4 * (1 + slot), i < entries.size() ? entries[i] : 0);
  }
  return r;
}

Status write_count(EditedFile& file, const Layout& at, std::size_t count) {
  return file.write(at.offset(at.first_access_record), quiz::option_number_text(static_cast<int>(count)));
}

// Entries from..to (1-based) where they lie in the access records, one write
// per record.
Status write_entries(EditedFile& file, const Layout& at, const std::vector<std::int32_t>& entries, int from,
                     int to) {
  for (int i = from; i <= to;) {
    const quiz::EntryPlace place = quiz::access_entry_place(at.first_access_record, i);
    std::string run;
    for (; i <= to && quiz::access_entry_place(at.first_access_record, i).record == place.record; ++i)
      run += quiz::bytes::le32(entries[static_cast<std::size_t>(i - 1)]);
    if (Status s = file.write(at.offset(place.record, static_cast<std::size_t>(place.offset)), run); !s)
      return s;
  }
  return platform::ok_status();
}

// Copies the bytes from..end to `by` bytes further on, working from the end
// so that the copy may overlap what it copies.
Status move_up(EditedFile& file, std::uint64_t from, std::uint64_t end, std::uint64_t by) {
  for (std::uint64_t stop = end; stop > from;) {
    const std::uint64_t n = std::min(kMoveChunk, stop - from);
    auto bytes = file.read(stop - n, n);
    if (!bytes) return bytes.error();
    if (Status s = file.write(stop - n + by, *bytes); !s) return s;
    stop -= n;
  }
  return platform::ok_status();
}

// The places in the directory record of the record numbers that must follow
// the records after it when they move. A number pointing at or before the
// directory cannot be kept right by the move: an Error.
platform::Result<std::vector<std::size_t>> moving_record_numbers(const Layout& at) {
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < at.decoded.entries.size(); ++i) {
    const quiz::DocumentEntry& e = at.decoded.entries[i];
    if (e.first_record > at.directory_record) {
      places.push_back(kDirectoryEntriesAt + kDirectoryEntrySize * i + kEntryFirstRecordAt);
    } else if (e.line_count > 0) {
      return Error{ErrorCode::bad_record,
                   "document " + platform::escaped(platform::trim_blanks_view(e.name)) +
                       " starts before the document directory; the access numbers cannot "
                       "grow (build the quiz again from its source)"};
    }
  }
  if (at.decoded.graphics_record <= at.directory_record)
    return Error{ErrorCode::bad_record,
                 "the graphics directory lies before the document directory; the access "
                 "numbers cannot grow (build the quiz again from its source)"};
  places.push_back(at.directory.size() - 2);
  return places;
}

// The directory record with those record numbers raised by `by`; nothing
// when one would pass 32,767.
std::optional<std::string> raised(const Layout& at, const std::vector<std::size_t>& places, std::int64_t by) {
  std::string r = at.directory;
  for (std::size_t p : places) {
    const std::int64_t moved = std::int64_t{quiz::bytes::get16(r, p)} + by;
    if (moved > kMaxRecordNumber) return std::nullopt;
    quiz::bytes::put16(r, p, static_cast<std::int16_t>(moved));
  }
  return r;
}

std::uint64_t entry_offset(const Layout& at, int i) {
  const quiz::EntryPlace place = quiz::access_entry_place(at.first_access_record, i);
  return at.offset(place.record, static_cast<std::size_t>(place.offset));
}

// What a change overwrites inside the file: restoring, the changed entries;
// adding, the count and the new entries' slots, and when the quiz needs more
// access records everything from the document directory on. The entries
// already there are never overwritten, so a lock-out the quiz program makes
// in them is kept by a roll-back.
std::vector<quiz::SavedRegion> overwritten(const Layout& at, const std::vector<std::int32_t>& before,
                                           const std::vector<std::int32_t>& after, AccessChange change) {
  std::vector<quiz::SavedRegion> regions;
  if (change == AccessChange::restore) {
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (after[i] != before[i]) regions.push_back({entry_offset(at, static_cast<int>(i + 1)), 4});
    }
    return regions;
  }
  regions.push_back({at.offset(at.first_access_record), 4});
  const std::uint64_t first_new = entry_offset(at, static_cast<int>(before.size()) + 1);
  if (records_for(after.size()) > records_for(before.size())) {
    const std::uint64_t from = std::min(first_new, at.offset(at.directory_record));
    regions.push_back({from, at.size - std::min(from, at.size)});
  } else {
    regions.push_back({first_new, entry_offset(at, static_cast<int>(after.size())) + 4 - first_new});
  }
  return regions;
}

Status write_restored(EditedFile& file, const Layout& at, const std::vector<std::int32_t>& before,
                      const std::vector<std::int32_t>& after) {
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    const quiz::EntryPlace place = quiz::access_entry_place(at.first_access_record, static_cast<int>(i + 1));
    if (Status s = file.write(at.offset(place.record, static_cast<std::size_t>(place.offset)),
                              quiz::bytes::le32(after[i]));
        !s)
      return s;
  }
  return platform::ok_status();
}

// New access records go in at the document directory's place and everything
// from there moves up. The quiz program finds the directory from the count,
// so until the count changes it must find the old directory and what it
// points at; the steps below keep that true:
//   1. a spare copy of the records after the directory goes past the end of
//      the grown file, and the directory is pointed at it;
//   2. the records after the directory move to their new places, from the
//      end, the directory follows with its final record numbers, and the new
//      access records and entries that are not in the directory's old place
//      are written; the quiz as it stands reads none of these;
//   3. the directory's old place becomes an access record, then the count
//      is written: from here on the quiz program reads the new layout;
//   4. the spare copy is cut off.
// Each step is synced before the next. When the first new access record also
// holds the count (the quiz had no access numbers), step 3 is one write.
// Otherwise the old place holds the access record before the count is
// written, with 0 where the directory keeps record G, so that in that short
// gap the quiz program refuses the file rather than reading a quiz without
// its documents and pictures; the two bytes are set after the count.
// When the spare copy's record numbers would pass 32,767, steps 1 and 4 are
// left out and the move goes straight ahead.
Status write_added_records(EditedFile& file, const Layout& at, const std::vector<std::int32_t>& entries,
                           int old_count) {
  const int old_records = records_for(static_cast<std::size_t>(old_count));
  const int new_records = records_for(entries.size());
  const std::int64_t shift = new_records - old_records;
  const std::uint64_t length = at.record_length;
  const std::uint64_t tail = at.offset(at.directory_record + 1);  // the records after the directory
  const std::uint64_t end = at.size;

  auto places = moving_record_numbers(at);
  if (!places) return places.error();
  auto final_directory = raised(at, *places, shift);
  if (!final_directory)
    return Error{ErrorCode::bad_record,
                 "the quiz file has no room for more access records: its records would "
                 "go past number 32,767"};
  const auto records = static_cast<std::int64_t>((end + length - 1) / length);
  const std::int64_t spare_shift = records + shift - at.directory_record;
  auto spare_directory = raised(at, *places, spare_shift);

  if (spare_directory) {
    if (Status s = move_up(file, tail, end, static_cast<std::uint64_t>(spare_shift) * length); !s) return s;
    if (Status s = file.sync(); !s) return s;
    if (Status s = file.write(at.offset(at.directory_record), *spare_directory); !s) return s;
    if (Status s = file.sync(); !s) return s;
  }

  if (Status s = move_up(file, tail, end, static_cast<std::uint64_t>(shift) * length); !s) return s;
  if (Status s = file.write(at.offset(at.directory_record + shift), *final_directory); !s) return s;
  for (int k = old_records + 1; k < new_records; ++k) {
    if (Status s = file.write(at.offset(at.first_access_record + k), access_record(entries, k, at)); !s)
      return s;
  }
  const int old_room = old_records * quiz::kAccessNumbersPerRecord;
  if (old_count < old_room) {
    if (Status s = write_entries(file, at, entries, old_count + 1, old_room); !s) return s;
  }
  if (Status s = file.sync(); !s) return s;

  const std::string first_new = access_record(entries, old_records, at);
  if (old_records == 0) {
    if (Status s = file.write(at.offset(at.directory_record), first_new); !s) return s;
  } else {
    const std::size_t g_at = first_new.size() - 2;
    std::string refused = first_new;
    refused[g_at] = refused[g_at + 1] = '\0';
    if (Status s = file.write(at.offset(at.directory_record), refused); !s) return s;
    if (Status s = file.sync(); !s) return s;
    if (Status s = write_count(file, at, entries.size()); !s) return s;
    if (Status s = file.sync(); !s) return s;
    if (Status s = file.write(at.offset(at.directory_record, g_at), first_new.substr(g_at)); !s) return s;
  }

  if (spare_directory) {
    if (Status s = file.sync(); !s) return s;
    if (Status s = file.truncate(end + static_cast<std::uint64_t>(shift) * length); !s) return s;
  }
  return platform::ok_status();
}

Status write_added(EditedFile& file, const Layout& at, const std::vector<std::int32_t>& entries,
                   int old_count) {
  if (records_for(entries.size()) > records_for(static_cast<std::size_t>(old_count)))
    return write_added_records(file, at, entries, old_count);
  // The new entries lie in slots the quiz does not read until the count
  // takes them in.
  if (Status s = write_entries(file, at, entries, old_count + 1, static_cast<int>(entries.size())); !s)
    return s;
  if (Status s = file.sync(); !s) return s;
  return write_count(file, at, entries.size());
}

Error in_file(const std::string& path, const Error& e) { return Error{e.code, path + ": " + e.message}; }

Error cannot_open(const std::string& path, int err) {
  return platform::host_error(path, "cannot open the quiz file", err);
}

}  // namespace

platform::Result<std::vector<std::string>> change_access_numbers(const std::string& path, AccessChange change,
                                                                 const std::vector<std::int32_t>& numbers,
                                                                 const BeforeWrite& before_write,
                                                                 const std::function<void()>& on_wait) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return cannot_open(path, errno);
  auto owned = std::make_unique<quiz::FileRecordSource>(platform::File(fd, path));
  quiz::FileRecordSource& source = *owned;
  // Everything from the first read to the last sync happens under the lock;
  // closing the file (when `quiz` goes) releases it. Nothing else may open
  // the file meanwhile: closing another descriptor of it would release the
  // lock too. The lock is tried first, so that a wait can be told.
  auto taken = source.try_lock_exclusive();
  if (!taken) return taken.error();
  if (!*taken) {
    if (on_wait) on_wait();
    if (Status s = source.lock_exclusive(); !s) return s.error();
  }
  if (auto recovered = quiz::recover_interrupted_edit(source.file(), quiz::journal_path(path)); !recovered)
    return in_file(path, recovered.error());
  auto quiz = quiz::QuizFile::open(std::move(owned));
  if (!quiz)
    return in_file(path, Error{quiz.error().code, "not a readable quiz file: " + quiz.error().message});
  auto model = read_quiz_model(*quiz);
  if (!model)
    return in_file(path, Error{model.error().code, "not a readable quiz file: " + model.error().message});

  const std::vector<std::int32_t>& before = model->access_numbers;
  std::vector<std::int32_t> after = before;
  auto notes = change == AccessChange::add ? add_access_numbers(after, numbers)
                                           : restore_access_numbers(after, numbers);
  if (!notes) return in_file(path, notes.error());

  Layout at;
  at.record_length = static_cast<std::uint64_t>(quiz->format().record_length);
  at.first_access_record = quiz->first_access_record();
  at.directory_record =
      quiz::QuizFile::document_directory_record(quiz->question_count(), static_cast<int>(before.size()));
  auto size = source.size();
  if (!size) return size.error();
  at.size = *size;
  auto directory = quiz->read_record(at.directory_record);
  if (!directory) return in_file(path, directory.error());
  at.directory = std::move(*directory);
  at.decoded = quiz::decode_document_directory(at.directory);

  auto edit = quiz::JournaledEdit::begin(source.file(), quiz::journal_path(path),
                                         overwritten(at, before, after, change));
  if (!edit) return in_file(path, edit.error());
  EditedFile file(source, *edit, before_write);
  Status written = change == AccessChange::add ? write_added(file, at, after, static_cast<int>(before.size()))
                                               : write_restored(file, at, before, after);
  if (written) written = edit->commit();
  if (!written) {
    // Nothing of a change that failed stays: the quiz goes back as it was
    // (or, should that fail too, the next opening puts it back).
    static_cast<void>(edit->roll_back());
    const Error& e = written.error();
    return e.message.starts_with(path) ? e : in_file(path, e);
  }
  return notes;
}

}  // namespace velmar::tools
