// The score file: its header record, formatting a score record, appending
// one under a lock, and reading the whole file back.
#include "quiz_files/score_file.h"

#include <limits>
#include <numeric>

#include "platform/codepage/ascii.h"
#include "platform/codepage/closest_letter.h"
#include "quiz_files/quiz_bytes.h"
#include "quiz_files/quiz_layout.h"

namespace velmar::quiz {

namespace {

// Record length at byte 0, field count at 2 and last record at 4, each 16 bits; the width bytes
// start at 6.
constexpr std::size_t kHeaderFixedBytes = 6;

// Records count from 1 and the header is record 1, so with 50-byte records r = 2 gives offset 50.
// r must be at least 1: 0 would turn into a huge unsigned offset. Both factors are widened before
// the multiplication, which keeps a large file's offset out of int range trouble.
std::uint64_t record_offset(int r, int length) {
  return static_cast<std::uint64_t>(r - 1) * static_cast<std::uint64_t>(length);
}

// Cuts or pads to exactly width bytes; a result of another length would shift every later field of
// the record.
std::string left(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// Right-justified; a value wider than its field becomes '*'s rather than a
// cut number that would read as a different one.
std::string right(std::string_view text, std::size_t width) {
  if (text.size() > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + std::string(text);
}

// Checks the header against the file's length: records 1..last must all be
// there; one more (partial or whole) record is what an append that was cut
// off before updating the header leaves, and the next append overwrites it.
Status check_length(const ScoreFileHeader& h, std::uint64_t size) {
  const auto l = static_cast<std::uint64_t>(h.record_length);
  const auto last = static_cast<std::uint64_t>(h.last_record);
  // With 50-byte records and last = 3, sizes from 150 to 200 pass, while 149 and 201 are refused.
  if (size < l * last || size > l * (last + 1))
    return bad_file("score file is " + std::to_string(size) + " bytes long, but its header names " +
                    std::to_string(last) + " records of " + std::to_string(l) + " bytes");
  return platform::ok_status();
}

// Takes two reads, because the size of the header record is itself stored in its first bytes.
Result<ScoreFileHeader> read_header(const RecordSource& file) {
  auto first = file.read_exact(0, kHeaderFixedBytes);
  if (!first) return first.error();
  std::int16_t length = bytes::get16(*first, 0);
  // Also stops a negative length, which the cast to size_t below would turn into an enormous read.
  if (length < static_cast<std::int16_t>(kHeaderFixedBytes))
    return bad_file("score file record length " + std::to_string(length) + " is too small");
  auto record = file.read_exact(0, static_cast<std::size_t>(length));
  if (!record) return record.error();
  return decode_score_header(*record);
}

}  // namespace

// One choice and one typed question give 9 fields and a record length of 48 + 2 + 21 = 71.
ScoreFileHeader make_score_header(const std::vector<bool>& typed) {
  ScoreFileHeader h;
  h.widths.assign(kScoreFixedWidths.begin(), kScoreFixedWidths.end());
  for (bool t : typed)
    h.widths.push_back(static_cast<std::uint8_t>(t ? kTypedAnswerWidth : kChoiceAnswerWidth));
  h.field_count = static_cast<std::int16_t>(h.widths.size());
  h.record_length = static_cast<std::int16_t>(std::accumulate(h.widths.begin(), h.widths.end(), 0));
  // The header counts as record 1, so a file without scores has 1 here, not 0.
  h.last_record = 1;
  return h;
}

std::string encode_score_header(const ScoreFileHeader& h) {
  // Sized by the larger of the two, so that the width loop stays inside the string even if
  // record_length is too small for the table. Bytes after the widths stay 0: a 50-byte record with
  // 8 fields uses 14 and leaves 36.
  std::string r(static_cast<std::size_t>(
                    std::max<int>(h.record_length, static_cast<int>(kHeaderFixedBytes + h.widths.size()))),
                '\0');
  bytes::put16(r, 0, h.record_length);
  bytes::put16(r, 2, h.field_count);
  bytes::put16(r, 4, h.last_record);
  for (std::size_t i = 0; i < h.widths.size(); ++i) r[kHeaderFixedBytes + i] = static_cast<char>(h.widths[i]);
  return r;
}

Result<ScoreFileHeader> decode_score_header(std::string_view b) {
  if (b.size() < kHeaderFixedBytes) return bad_file("score file header is shorter than 6 bytes");
  ScoreFileHeader h;
  h.record_length = bytes::get16(b, 0);
  h.field_count = bytes::get16(b, 2);
  h.last_record = bytes::get16(b, 4);
  // Checked before the width loop, which takes its bound from this count; a negative count is
  // refused here too.
  if (h.field_count < kScoreFixedFields || h.field_count > kScoreFixedFields + kMaxQuestions)
    return bad_file("score file field count " + std::to_string(h.field_count) + " is out of range");
  if (h.last_record < 1)
    return bad_file("score file last record " + std::to_string(h.last_record) + " is below 1");
  // A negative length passes the first comparison, since the cast makes it huge, but then fails
  // the second against b.size(). Once both hold, every width byte read below lies inside b.
  if (static_cast<std::size_t>(h.record_length) <
          kHeaderFixedBytes + static_cast<std::size_t>(h.field_count) ||
      static_cast<std::size_t>(h.record_length) > b.size())
    return bad_file("score file record length " + std::to_string(h.record_length) +
                    " cannot hold its header");
  int sum = 0;
  for (int i = 0; i < h.field_count; ++i) {
    auto w = static_cast<std::uint8_t>(b[kHeaderFixedBytes + static_cast<std::size_t>(i)]);
    if (w == 0) return bad_file("score file field " + std::to_string(i + 1) + " has width 0");
    h.widths.push_back(w);
    sum += w;
  }
  // Readers cut fields by adding up the widths, so an exact sum means the last field ends where
  // the record does. The widths are not compared with kScoreFixedWidths: a file with other widths
  // is accepted, and format_score_record follows them.
  if (sum != h.record_length)
    return bad_file("score file widths add up to " + std::to_string(sum) + ", not the record length " +
                    std::to_string(h.record_length));
  return h;
}

int score_percent(int score, int points) {
  if (points <= 0) return 0;
  // floor(100 * score / points + 0.4) in exact integer arithmetic.
  std::int64_t num = 1000LL * score + 4LL * points;
  // 2 of 3 gives 2012 / 30 = 67. 5 of 8, exactly 62.5 percent, gives 5032 / 80 = 62: a fraction
  // has to reach .6 to round up.
  std::int64_t den = 10LL * points;
  std::int64_t q = num / den;
  // Integer division cuts toward zero, so a negative inexact quotient needs one step down to be a
  // floor: -1 of 3 gives -988 / 30 = -32, then -33.
  if (num % den != 0 && num < 0) --q;
  return static_cast<int>(q);
}

// The column's position picks its source: 0 to 6 are the fixed fields and the rest are answers.
// The widths come from the header in use, so a record added to an existing file follows that
// file's layout.
std::string format_score_record(const ScoreFileHeader& h, const ScoreRecord& rec) {
  std::string out;
  out.reserve(static_cast<std::size_t>(std::max<int>(h.record_length, 0)));
  for (std::size_t i = 0; i < h.widths.size(); ++i) {
    const std::size_t w = h.widths[i];
    switch (i) {
      case 0: out += left(platform::cp437::name_upper_case(rec.student_name), w); break;
      case 1: out += right(std::to_string(rec.percent), w); break;
      case 2: out += right(std::to_string(rec.points), w); break;
      case 3: out += right(std::to_string(rec.score), w); break;
      case 4:
        // Cut to 5 characters first, because left() alone would let more through if the header
        // gave the field a wider column.
        out += left(std::string_view(rec.date_text).substr(0, std::min<std::size_t>(5, rec.date_text.size())),
                    w);
        break;
      case 5:
        out += left(std::string_view(rec.time_text).substr(0, std::min<std::size_t>(5, rec.time_text.size())),
                    w);
        break;
      case 6: out += right(platform::trim_blanks_view(rec.access_number), w); break;
      default: {
        // Column 7 is question 1, at answers[0]. Columns past the end of answers are filled with
        // blanks, and answers past the last column are not written.
        std::size_t q = i - kScoreFixedFields;
        // A presented question left unanswered still gets its mark, which tells it apart from one
        // never shown. The mark uses the first byte of the width, so a 21-byte field holds 20
        // characters of typed text.
        if (q < rec.answers.size() && rec.answers[q].presented)
          out += left(std::string(1, rec.answers[q].mark) + platform::upper_case(rec.answers[q].answer), w);
        else
          out += std::string(w, ' ');
      }
    }
  }
  // Changes nothing for a decoded header, whose widths add up to the length. For others it holds
  // the record to the size that record_offset counts on.
  out.resize(static_cast<std::size_t>(std::max<int>(h.record_length, 0)), ' ');
  return out;
}

Status append_score_record(RecordSource& file, const std::function<Result<ScoreFileHeader>()>& make_header,
                           const ScoreRecord& record, const LockWait& wait) {
  LockGuard guard(file);
  // The size and header are read only once the lock is held. Two programs reading them earlier
  // could both pick the same next record, and one score would overwrite the other.
  if (Status s = guard.lock(wait); !s) return s;
  auto size = file.size();
  if (!size) return size.error();

  ScoreFileHeader header;
  if (*size == 0) {
    auto made = make_header();
    if (!made) return made.error();
    header = std::move(*made);
    // Set whatever make_header returned, as an empty file holds no records to count.
    header.last_record = 1;
    if (Status s = file.write_at(0, encode_score_header(header)); !s) return s;
  } else {
    auto read = read_header(file);
    if (!read) return read.error();
    header = std::move(*read);
    if (Status s = check_length(header, *size); !s) return s;
  }
  // The count is stored in 16 bits, so 32,768 would be written as a negative number and
  // decode_score_header would refuse the whole file afterwards. Going from 32,766 to 32,767 is
  // still allowed.
  if (header.last_record >= std::numeric_limits<std::int16_t>::max())
    return bad_file("score file is full (32,767 records)");
  const int next = header.last_record + 1;

  // The record is on the disk before the header counts it, so a cut-off
  // append never leaves the header naming a record that is not there.
  if (Status s =
          file.write_at(record_offset(next, header.record_length), format_score_record(header, record));
      !s)
    return s;
  if (Status s = file.sync(); !s) return s;
  // Only the two bytes of the last record number, at offset 4, are rewritten; the lengths and
  // widths stay untouched.
  std::string last(2, '\0');
  bytes::put16(last, 0, static_cast<std::int16_t>(next));
  if (Status s = file.write_at(4, last); !s) return s;
  return file.sync();
}

Status append_score_record(const platform::FileSystem& files, std::string_view path,
                           const std::function<Result<ScoreFileHeader>()>& make_header,
                           const ScoreRecord& record, const LockWait& wait,
                           const platform::WholeFileFault& fault) {
  auto file = files.open(path, platform::OpenMode::read_write);
  // Only a missing file leads to creation. Other open errors skip this block and are returned
  // below.
  if (!file && file.error().code == platform::ErrorCode::not_found) {
    auto made = make_header();
    if (!made) return made.error();
    made->last_record = 1;
    // false: another program made the file first; the record goes into theirs.
    auto created = platform::create_file_whole(files, path, encode_score_header(*made), fault);
    if (!created) return created.error();
    file = files.open(path, platform::OpenMode::read_write);
  }
  if (!file) return file.error();
  FileRecordSource source(std::move(*file));
  // make_header goes along again because the file just opened may exist yet be empty, a case the
  // other overload handles under its lock.
  return append_score_record(source, make_header, record, wait);
}

Result<ScoreFile> read_score_file(const RecordSource& file) {
  auto size = file.size();
  if (!size) return size.error();
  // A score file cut off between its creation and its header (a kill, a
  // full disk) holds no records yet; the next append writes the header.
  if (*size == 0) return ScoreFile{};
  auto header = read_header(file);
  if (!header) return header.error();
  if (Status s = check_length(*header, *size); !s) return s.error();
  ScoreFile out;
  out.header = std::move(*header);
  const int length = out.header.record_length;
  // Starts at 2, past the header, and stops at the last counted record, so bytes left by an
  // unfinished append are not returned.
  for (int r = 2; r <= out.header.last_record; ++r) {
    auto bytes = file.read_exact(record_offset(r, length), static_cast<std::size_t>(length));
    if (!bytes) return bytes.error();
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::uint8_t w : out.header.widths) {
      fields.push_back(bytes->substr(at, w));
      at += w;
    }
    out.records.push_back(std::move(fields));
  }
  return out;
}

Result<ScoreFileView> view_score_file(std::string_view bytes) {
  // The default header has record length 0, which record_count() answers with 0 instead of
  // dividing by it.
  if (bytes.empty()) return ScoreFileView{};
  if (bytes.size() < kHeaderFixedBytes) return bad_file("score file header is shorter than 6 bytes");
  const std::int16_t length = bytes::get16(bytes, 0);
  if (length < static_cast<std::int16_t>(kHeaderFixedBytes))
    return bad_file("score file record length " + std::to_string(length) + " is too small");
  // A length beyond the file is refused by the header's own check.
  auto header = decode_score_header(bytes.substr(0, static_cast<std::size_t>(length)));
  if (!header) return header.error();
  if (Status s = check_length(*header, bytes.size()); !s) return s.error();
  ScoreFileView view;
  view.header = std::move(*header);
  const auto l = static_cast<std::size_t>(view.header.record_length);
  // With l = 50 and last = 3 this takes 100 bytes from offset 50, records 2 and 3, leaving out any
  // uncounted tail.
  view.records = bytes.substr(l, l * static_cast<std::size_t>(view.header.last_record - 1));
  std::uint32_t at = 0;
  for (std::uint8_t w : view.header.widths) {
    view.field_starts.push_back(at);
    at += w;
  }
  // The extra entry gives field() an end for the last field too. The fixed widths give starts 0,
  // 20, 23, 26, 29, 34 and 39, with 48 as the end of the seventh.
  view.field_starts.push_back(at);
  return view;
}

}  // namespace velmar::quiz
