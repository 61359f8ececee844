// Access numbers: the count, the entries, and locking a used number out.
#include "quiz_files/access_numbers.h"

#include <limits>

#include "platform/codepage/ascii.h"
#include "platform/codepage/escaped_text.h"
#include "quiz_files/edit_journal.h"
#include "quiz_files/quiz_bytes.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/record_source.h"

namespace velmar::quiz {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

Error cut_short_change(const Error& error) {
  return Error{error.code, "a change of the quiz file was cut short and cannot be undone: " + error.message};
}

// How often the quiz file is opened again when the name led to another file
// by the time its lock was granted (a replacement by rename meanwhile).
constexpr int kReplacedTries = 3;

// The access-number records as entries 1..count are visited in order: each
// record is read once, when the first of its entries is reached.
class AccessRecords {
 public:
  explicit AccessRecords(const QuizFile& file) : file_(file) {}

  // Where entry i stands; its record is then record().
  Result<EntryPlace> visit(int i) {
    EntryPlace place = access_entry_place(file_.first_access_record(), i);
    if (place.record != loaded_) {
      auto r = file_.read_record(place.record);
      if (!r) return r.error();
      record_ = std::move(*r);
      loaded_ = place.record;
    }
    return place;
  }
  const std::string& record() const { return record_; }

 private:
  const QuizFile& file_;
  std::string record_;
  int loaded_ = 0;
};

}  // namespace

Result<int> decode_access_count(std::string_view record) {
  std::string_view text = record.substr(0, std::min<std::size_t>(3, record.size()));
  if (text.empty()) return 0;
  char first = text[0];
  // The first byte of a document directory (a quiz without access numbers)
  // is its document count, a control character in a quiz that has documents.
  if (first != ' ' && first != '+' && first != '-' && !is_digit(first)) return 0;
  std::string_view digits = platform::trim_blanks_view(text);
  int count = 0;
  for (char c : digits) {
    if (!is_digit(c))
      return bad_file("access-number count \"" + platform::escaped(text) + "\" is not a number");
    count = count * 10 + (c - '0');
  }
  if (count > kMaxAccessNumbers)
    return bad_file("access-number count " + std::to_string(count) + " is above 999");
  return count;
}

EntryPlace access_entry_place(int first_record, int i) {
  return EntryPlace{first_record + (i - 1) / kAccessNumbersPerRecord,
                    4 * (1 + (i - 1) % kAccessNumbersPerRecord)};
}

std::optional<std::int32_t> parse_access_number(std::string_view typed) {
  std::string_view digits = platform::trim_blanks_view(typed);
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // 0 is what an unused slot holds, and a used number is stored negated:
  // neither may ever let anyone in.
  if (value <= 0 || value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

Result<int> QuizFile::access_count() const {
  auto record = read_record(first_access_record());
  if (!record) return record.error();
  return decode_access_count(*record);
}

Result<AccessNumbers> QuizFile::read_access_numbers() const {
  AccessNumbers out;
  auto count = access_count();
  if (!count) return count.error();
  out.count = *count;
  AccessRecords records(*this);
  for (int i = 1; i <= out.count; ++i) {
    auto place = records.visit(i);
    if (!place) return place.error();
    out.entries.push_back(bytes::get32(records.record(), static_cast<std::size_t>(place->offset)));
  }
  return out;
}

Result<bool> QuizFile::use_access_number(std::string_view typed, LockOut lock_out, const LockWait& wait) {
  // The lock spans the read, the compare and the write back, so that of two
  // students typing the same number at the same time only one gets in.
  // Without lock-out (LockOut::leave) nothing is written and no lock is
  // needed, so a quiz on read-only media can still be tried out.
  LockGuard guard(*source_);
  if (lock_out == LockOut::lock) {
    if (Status s = guard.lock(wait); !s) return s.error();
    // A change by the instructors' tool that was killed half-way is undone
    // first: the lock-out then lands in the whole quiz, and a later roll-back
    // of that change cannot take it out again.
    auto undone = source_->undo_interrupted_change();
    if (!undone) return cut_short_change(undone.error());
    if (*undone) {
      auto size = source_->size();
      if (!size) return size.error();
      record_count_ = *size / static_cast<std::uint64_t>(format_.record_length);
    }
  }
  return find_access_number(typed, lock_out);
}

Result<bool> QuizFile::find_access_number(std::string_view typed, LockOut lock_out) {
  std::optional<std::int32_t> number = parse_access_number(typed);
  if (!number) return false;
  const std::string wanted = bytes::le32(*number);
  auto count = access_count();
  if (!count) return count.error();
  AccessRecords records(*this);
  for (int i = 1; i <= *count; ++i) {
    auto visited = records.visit(i);
    if (!visited) return visited.error();
    const EntryPlace place = *visited;
    if (records.record().compare(static_cast<std::size_t>(place.offset), 4, wanted) != 0) continue;
    if (lock_out == LockOut::lock) {
      std::uint64_t at =
          static_cast<std::uint64_t>(place.record - 1) * static_cast<std::uint64_t>(format_.record_length) +
          static_cast<std::uint64_t>(place.offset);
      if (Status s = source_->write_at(at, bytes::le32(-*number)); !s) return s.error();
      if (Status s = source_->sync(); !s) return s.error();
    }
    return true;
  }
  return false;
}

Result<bool> use_access_number(const platform::FileSystem& files, std::string_view path,
                               std::string_view typed, LockOut lock_out, const LockWait& wait) {
  if (lock_out == LockOut::leave) {
    auto quiz = open_quiz_file(files, path);
    if (!quiz) return quiz.error();
    return quiz->find_access_number(typed, LockOut::leave);
  }
  auto host = files.resolve(path);
  if (!host) return host.error();
  const std::string journal = journal_path(host->string());
  for (int tries = 0; tries < kReplacedTries; ++tries) {
    auto file = files.open(path, platform::OpenMode::read_write);
    if (!file) return file.error();
    FileRecordSource source(std::move(*file), journal);
    LockGuard guard(source);
    if (Status s = guard.lock(wait); !s) return s.error();
    // Renamed over while the lock was waited for: the lock-out would go
    // into a file that is no longer the quiz.
    auto locked = source.file().stamp();
    if (!locked) return locked.error();
    auto named = platform::stamp_of(*host);
    if (!named) return named.error();
    if (!locked->same_file(*named)) continue;
    auto undone = source.undo_interrupted_change();
    if (!undone) return cut_short_change(undone.error());
    // The layout is read under the lock: the quiz may have been copied over
    // since the attempt began, and its access records are where its own
    // header puts them.
    auto quiz = QuizFile::open(std::make_unique<BorrowedRecordSource>(source));
    if (!quiz) return quiz.error();
    return quiz->find_access_number(typed, LockOut::lock);
  }
  return Error{
      platform::ErrorCode::io_error,
      std::string(path) + ": the quiz file was replaced again and again while the number was looked up"};
}

}  // namespace velmar::quiz
