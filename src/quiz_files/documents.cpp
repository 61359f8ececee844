// The document directory and reading the documents' lines.
#include "quiz_files/documents.h"

#include "platform/codepage/ascii.h"
#include "platform/codepage/escaped_text.h"
#include "quiz_files/access_numbers.h"
#include "quiz_files/quiz_bytes.h"
#include "quiz_files/quiz_file.h"

namespace velmar::quiz {

namespace {
// An entry is 12 name bytes, three 16-bit numbers and one flag byte: 12 + 6 + 1 = 19.
constexpr std::size_t kEntrySize = 19;
constexpr std::size_t kEntriesAt = 2;
}  // namespace

DocumentDirectory decode_document_directory(std::string_view r) {
  DocumentDirectory d;
  // Without this check, r.size() - 2 would wrap round for a shorter record.
  if (r.size() < 2) return d;
  d.count_byte = static_cast<std::uint8_t>(r[0]);
  // Read before the count is judged, so a quiz without documents still gets its graphics record.
  d.graphics_record = bytes::get16(r, r.size() - 2);
  if (d.count_byte < 1 || d.count_byte > kMaxDocuments) return d;
  for (std::size_t i = 0; i < d.count_byte; ++i) {
    std::size_t at = kEntriesAt + kEntrySize * i;
    // Stops before an entry would run into the last two bytes, so entries can be fewer than
    // count_byte. In a 128-byte record, six entries end at byte 116 and a seventh would need 135.
    if (at + kEntrySize > r.size() - 2) break;
    DocumentEntry e;
    e.name = std::string(r.substr(at, 12));
    e.first_record = bytes::get16(r, at + 12);
    e.reserved = bytes::get16(r, at + 14);
    e.line_count = bytes::get16(r, at + 16);
    e.return_flag = r[at + 18];
    d.entries.push_back(std::move(e));
  }
  return d;
}

// The count byte is written from count_byte, not from the number of entries, so whoever changes
// the entries must keep both in step.
std::string encode_document_directory(const DocumentDirectory& d, const RecordFormat& f) {
  std::string r(static_cast<std::size_t>(f.record_length), ' ');
  r[0] = static_cast<char>(d.count_byte);
  for (std::size_t i = 0; i < d.entries.size(); ++i) {
    const DocumentEntry& e = d.entries[i];
    std::size_t at = kEntriesAt + kEntrySize * i;
    bytes::put_text(r, at, 12, e.name);
    bytes::put16(r, at + 12, e.first_record);
    bytes::put16(r, at + 14, e.reserved);
    bytes::put16(r, at + 16, e.line_count);
    r[at + 18] = e.return_flag;
  }
  bytes::put16(r, r.size() - 2, d.graphics_record);
  return r;
}

int QuizFile::document_directory_record(int question_count, int access_count) {
  // The division rounds up: 20 questions and 250 access numbers give 20 + 2 + 349 / 100 = record
  // 25, and no access numbers give record 22.
  return question_count + 2 + (access_count + kAccessNumbersPerRecord - 1) / kAccessNumbersPerRecord;
}

Result<DocumentDirectory> QuizFile::read_document_directory(int access_count) const {
  const int d = document_directory_record(question_count(), access_count);
  auto record = read_record(d);
  if (!record) return record.error();
  DocumentDirectory dir = decode_document_directory(*record);
  // Records count from 1. Testing r >= 1 first keeps a negative number from turning into a huge
  // unsigned one.
  const auto inside = [&](std::int64_t r) {
    return r >= 1 && static_cast<std::uint64_t>(r) <= record_count_;
  };
  for (std::size_t i = 0; i < dir.entries.size(); ++i) {
    const DocumentEntry& e = dir.entries[i];
    const std::string which = "document " + std::to_string(i + 1) + " (" +
                              platform::escaped(platform::trim_blanks_view(e.name)) + ")";
    if (e.line_count < 0) return bad_file(which + " has a negative line count");
    // An empty document occupies no record, so its first_record is not checked.
    if (e.line_count == 0) continue;
    // With 7 lines a record, 15 lines from record 40 end in 40 + 14 / 7 = 42.
    const std::int64_t last = std::int64_t{e.first_record} + (e.line_count - 1) / format_.document_lines;
    if (!inside(e.first_record) || !inside(last))
      return bad_file(which + " names records " + std::to_string(e.first_record) + " to " +
                      std::to_string(last) + ", outside the quiz file (" + std::to_string(record_count_) +
                      " records)");
  }
  if (!inside(dir.graphics_record))
    return bad_file("graphics directory record " + std::to_string(dir.graphics_record) +
                    " is outside the quiz file (" + std::to_string(record_count_) + " records)");
  return dir;
}

Result<std::string> QuizFile::read_document_line(const DocumentEntry& entry, int j) const {
  if (j < 1 || j > entry.line_count)
    return bad_file("line " + std::to_string(j) + " is not in the document (" +
                    std::to_string(entry.line_count) + " lines)");
  const int p = format_.document_lines;
  auto record = read_record(std::int64_t{entry.first_record} + (j - 1) / p);
  if (!record) return record.error();
  return record->substr(static_cast<std::size_t>((j - 1) % p) * kDocumentLineWidth, kDocumentLineWidth);
}

}  // namespace velmar::quiz
