// Copying what an attempt reads of a quiz into memory.
#include "quiz_files/quiz_snapshot.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "quiz_files/quiz_bytes.h"

namespace velmar::quiz {

namespace {

// Records first..last (1-based, inclusive).
struct RecordRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
};

// Bytes of the file from `offset` on, as they were read.
struct CopiedBytes {
  std::uint64_t offset = 0;
  std::string bytes;
};

// The copy: some ranges of the file's bytes, and its length when they were
// read. Nothing is ever written to it.
class SnapshotRecordSource : public RecordSource {
 public:
  SnapshotRecordSource(std::uint64_t size, std::vector<CopiedBytes> parts)
      : size_(size), parts_(std::move(parts)) {}

  Result<std::uint64_t> size() const override { return size_; }
  Result<std::string> read_exact(std::uint64_t offset, std::size_t n) const override {
    // The last part that starts at or before offset.
    auto after = std::upper_bound(parts_.begin(), parts_.end(), offset,
                                  [](std::uint64_t at, const CopiedBytes& part) { return at < part.offset; });
    if (after != parts_.begin()) {
      const CopiedBytes& part = *std::prev(after);
      const std::uint64_t from = offset - part.offset;
      if (from <= part.bytes.size() && n <= part.bytes.size() - from)
        return part.bytes.substr(static_cast<std::size_t>(from), n);
    }
    return bad_file("byte " + std::to_string(offset) + " of the quiz file is not in the attempt's copy");
  }
  Status write_at(std::uint64_t /*offset*/, std::string_view /*bytes*/) override { return read_only(); }
  Status sync() override { return read_only(); }
  Status lock_exclusive() override { return read_only(); }
  Status unlock() override { return platform::ok_status(); }

 private:
  static Status read_only() {
    return Error{
        platform::ErrorCode::access_denied,
        "the attempt's copy of the quiz is only read; the quiz file is written through its own name"};
  }
  std::uint64_t size_;
  std::vector<CopiedBytes> parts_;  // by offset, not overlapping
};

// Every record a reader of the attempt reaches, clipped to the file: the
// readers then fail on the copy where they would have failed on the file.
std::vector<RecordRange> records_of_attempt(const QuizFile& quiz, const QuizTables& tables) {
  const auto in_file = static_cast<std::int64_t>(quiz.record_count());
  std::vector<RecordRange> ranges;
  auto keep = [&](std::int64_t first, std::int64_t last) {
    first = std::max<std::int64_t>(first, 1);
    last = std::min(last, in_file);
    if (first <= last) ranges.push_back({first, last});
  };
  // The header, the questions and the access numbers, up to the document
  // directory.
  keep(1, tables.document_directory_record);
  const int lines = quiz.format().document_lines;
  for (const DocumentEntry& e : tables.documents.entries) {
    if (e.line_count > 0) keep(e.first_record, std::int64_t{e.first_record} + (e.line_count - 1) / lines);
  }
  const int g = tables.documents.graphics_record;
  keep(g, g);
  if (tables.graphics.has_graphics && !tables.graphics.names.empty()) {
    const auto names = static_cast<int>(tables.graphics.names.size());
    keep(quiz.image_first_record(g, 1), std::int64_t{quiz.image_first_record(g, names + 1)} - 1);
  }
  std::sort(ranges.begin(), ranges.end(),
            [](const RecordRange& a, const RecordRange& b) { return a.first < b.first; });
  std::vector<RecordRange> merged;
  for (const RecordRange& r : ranges) {
    if (!merged.empty() && r.first <= merged.back().last + 1)
      merged.back().last = std::max(merged.back().last, r.last);
    else
      merged.push_back(r);
  }
  return merged;
}

// One copy, with the file as it stands now.
Result<QuizFile> copy_once(RecordSource& live) {
  auto quiz = QuizFile::open(std::make_unique<BorrowedRecordSource>(live));
  if (!quiz) return quiz.error();
  auto tables = read_quiz_tables(*quiz);
  if (!tables) return tables.error();
  auto size = live.size();
  if (!size) return size.error();
  const auto length = static_cast<std::uint64_t>(quiz->format().record_length);
  std::vector<CopiedBytes> parts;
  for (const RecordRange& r : records_of_attempt(*quiz, *tables)) {
    const std::uint64_t offset = static_cast<std::uint64_t>(r.first - 1) * length;
    auto bytes = live.read_exact(
        offset, static_cast<std::size_t>(static_cast<std::uint64_t>(r.last - r.first + 1) * length));
    if (!bytes) return bytes.error();
    parts.push_back({offset, std::move(*bytes)});
  }
  return QuizFile::open(std::make_unique<SnapshotRecordSource>(*size, std::move(parts)));
}

}  // namespace

Result<QuizFile> snapshot_quiz(RecordSource& live) {
  for (int tries = 1;; ++tries) {
    auto before = live.stamp();
    if (!before) return before.error();
    auto copy = copy_once(live);
    auto after = live.stamp();
    if (!after) return after.error();
    // Unchanged while it was read (or a source only this program changes):
    // the copy, or the reason the file cannot be used, is the file's own.
    if (!*before || *before == *after) return copy;
    if (tries == kSnapshotTries)
      return bad_file("the quiz file kept changing while it was read; please try again in a moment");
    std::this_thread::sleep_for(std::chrono::milliseconds(kSnapshotPauseMs));
  }
}

}  // namespace velmar::quiz
