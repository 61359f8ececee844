// The score file (.SCR): a header record (the record length L, the field
// count F, the last record and F one-byte field widths) and one score record
// per attempt after it; appending a record under a lock, and reading the
// whole file back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/create_whole.h"
#include "platform/files/file_system.h"
#include "platform/result.h"
#include "quiz_files/record_source.h"

namespace velmar::quiz {

using platform::Error;
using platform::Result;
using platform::Status;

inline constexpr int kScoreFixedFields = 7;
inline constexpr std::array<int, 7> kScoreFixedWidths = {20, 3, 3, 3, 5, 5, 9};
inline constexpr int kChoiceAnswerWidth = 2;
inline constexpr int kTypedAnswerWidth = 21;

struct ScoreFileHeader {
  std::int16_t record_length = 0;    // L = 2N + 19T + 48 = sum of the widths
  std::int16_t field_count = 0;      // F = N + 7
  std::int16_t last_record = 1;      // 1 = no score yet
  std::vector<std::uint8_t> widths;  // F widths
};
// The header of a new score file: typed[q-1] tells whether question q takes a
// typed answer.
ScoreFileHeader make_score_header(const std::vector<bool>& typed);
std::string encode_score_header(const ScoreFileHeader& header);  // L bytes
// Checks F and L against the widths.
Result<ScoreFileHeader> decode_score_header(std::string_view bytes);

struct ScoreAnswer {
  bool presented = false;  // false: the field stays blank
  char mark = ' ';         // '+', '-', or ' ' for a survey question
  std::string answer;      // "A".."T", the typed text, or "" when unanswered
};

struct ScoreRecord {
  std::string student_name;
  int percent = 0;
  int points = 0;
  int score = 0;
  std::string date_text;             // the first 5 characters are stored (mm-dd)
  std::string time_text;             // the first 5 characters are stored (hh:mm)
  std::string access_number;         // as typed; "" when none was asked
  std::vector<ScoreAnswer> answers;  // question q at [q-1]
};

// floor(100 * score / points + 0.4); 0 when points is 0.
int score_percent(int score, int points);

// The record laid out by the widths of the header: space-filled, texts
// upper-cased and cut to their field, numbers right-justified (a number too
// wide for its field is written as '*' characters).
std::string format_score_record(const ScoreFileHeader& header, const ScoreRecord& record);

// Appends one record: under an exclusive lock of the file, reads the header
// (writing a new one made by make_header when the file is empty), writes the
// record at last + 1 and syncs it, then sets last to last + 1 in the header
// and syncs again. The file must be opened read-write (open_or_create).
// While another program holds the lock, wait() is called between tries (see
// LockGuard); without it the call waits for the lock.
Status append_score_record(RecordSource& file, const std::function<Result<ScoreFileHeader>()>& make_header,
                           const ScoreRecord& record, const LockWait& wait = {});
// The same on a path. A missing file is made with its header whole (see
// create_file_whole, which `fault` is handed to): a kill or a full disk never
// leaves an empty score file behind. Of two programs making it at once, one
// makes it and both records go in.
Status append_score_record(const platform::FileSystem& files, std::string_view path,
                           const std::function<Result<ScoreFileHeader>()>& make_header,
                           const ScoreRecord& record, const LockWait& wait = {},
                           const platform::WholeFileFault& fault = {});

// A score file as stored: the header and, for each record 2..last, its fields
// cut by the width table.
struct ScoreFile {
  ScoreFileHeader header;
  std::vector<std::vector<std::string>> records;
};
// An Error when the header disagrees with the file's length. An empty file
// (cut off before its header was written) has no records.
Result<ScoreFile> read_score_file(const RecordSource& file);

// A score file read in place: the header decoded once and each field a view
// into the file's bytes, so that reading 32,000 records makes no string per
// field. The bytes must outlive the view.
struct ScoreFileView {
  ScoreFileHeader header;
  std::vector<std::uint32_t> field_starts;  // offset of field f in a record; F + 1 entries, the last L
  std::string_view records;                 // records 2..last, back to back

  std::size_t record_count() const {
    return header.record_length > 0 ? records.size() / static_cast<std::size_t>(header.record_length) : 0;
  }
  std::size_t field_count() const { return field_starts.empty() ? 0 : field_starts.size() - 1; }
  std::string_view record(std::size_t r) const {  // r from 0 (record 2 of the file)
    const auto l = static_cast<std::size_t>(header.record_length);
    return records.substr(r * l, l);
  }
  std::string_view field(std::string_view record, std::size_t f) const {
    return record.substr(field_starts[f], field_starts[f + 1] - field_starts[f]);
  }
};
// The same checks as read_score_file.
Result<ScoreFileView> view_score_file(std::string_view bytes);

}  // namespace velmar::quiz
