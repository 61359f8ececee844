// Opening a quiz file and reading its records on demand.
#include "platform/ascii.h"
#include "quiz_files/quiz_bytes.h"
#include "quiz_files/quiz_file.h"

namespace velmar::quiz {

namespace {

// Records count from 1, so record 1 starts at byte 0. Both factors are widened to 64 bits before
// the multiplication, so a high record number cannot overflow an int. r must be at least 1: 0
// would wrap round to a huge offset, which is why read_record checks the range before calling
// this.
std::uint64_t record_offset(std::int64_t r, const RecordFormat& f) {
  return static_cast<std::uint64_t>(r - 1) * static_cast<std::uint64_t>(f.record_length);
}

}  // namespace

// The first two bytes are read on their own because they decide the record length, and nothing
// else can be located or measured until that is known.
Result<QuizFile> QuizFile::open(std::unique_ptr<RecordSource> source) {
  auto size = source->size();
  if (!size) return size.error();
  if (*size < 2) return bad_file("quiz file is shorter than its first value");
  auto first = source->read_exact(0, 2);
  if (!first) return first.error();
  auto value = decode_first_value(bytes::get16(*first, 0));
  if (!value) return value.error();
  const RecordFormat format = value->format;
  // The division drops an incomplete record at the end, so such bytes do not make the file
  // invalid, but read_record cannot reach them.
  const std::uint64_t records = *size / static_cast<std::uint64_t>(format.record_length);
  const auto needed = static_cast<std::uint64_t>(value->question_count) + 1;
  if (records < needed)
    return bad_file("quiz file holds " + std::to_string(records) + " whole records; its header and " +
                    std::to_string(value->question_count) + " questions need " + std::to_string(needed));
  auto record = source->read_exact(0, static_cast<std::size_t>(format.record_length));
  if (!record) return record.error();
  auto header = decode_header(*record);
  if (!header) return header.error();
  return QuizFile(std::move(source), format, std::move(*header), records);
}

// The test r < 1 must come first: a negative r cast to unsigned would become a very large number.
Result<std::string> QuizFile::read_record(std::int64_t r) const {
  if (r < 1 || static_cast<std::uint64_t>(r) > record_count_)
    return bad_file("record " + std::to_string(r) + " is outside the quiz file (" + std::to_string(record_count_) +
                    " records)");
  return source_->read_exact(record_offset(r, format_), static_cast<std::size_t>(format_.record_length));
}

// Question k is in record k + 1, because the header takes record 1.
Result<QuestionRecord> QuizFile::read_question(int k) const {
  if (k < 1 || k > question_count())
    return bad_file("question " + std::to_string(k) + " is not in the quiz (" + std::to_string(question_count()) +
                    " questions)");
  auto record = read_record(k + 1);
  if (!record) return record.error();
  return decode_question(*record, format_);
}

Result<int> QuizFile::survey_count() const {
  int s = header_.survey_count;
  // A blank byte reads as 32: it is a count only when question 1 really is
  // a survey question.
  if (s == 32) {
    // Without questions there is no answer code to look at, and read_question(1) would turn an
    // empty quiz into an Error.
    if (question_count() < 1) {
      s = 0;
    } else {
      auto q = read_question(1);
      if (!q) return q.error();
      // With code 'Z' the 32 stands as a real count and must still pass the check below: a quiz of
      // 20 questions then gives an Error.
      if (q->answer_code != 'Z') s = 0;
    }
  }
  if (s > question_count())
    return bad_file("survey count " + std::to_string(s) + " is above the question count " +
                    std::to_string(question_count()));
  return s;
}

// The header, N questions and the access records come before the directory. The division rounds
// up: N = 20 and M = 250 give 20 + 2 + 3 = 25, and M = 0 gives 22.
int QuizFile::document_directory_record(int question_count, int access_count) {
  return question_count + 2 + (access_count + access_numbers_per_record - 1) / access_numbers_per_record;
}

Result<DocumentDirectory> QuizFile::read_document_directory(int access_count) const {
  const int d = document_directory_record(question_count(), access_count);
  auto record = read_record(d);
  if (!record) return record.error();
  DocumentDirectory dir = decode_document_directory(*record);
  const auto inside = [&](std::int64_t r) { return r >= 1 && static_cast<std::uint64_t>(r) <= record_count_; };
  for (std::size_t i = 0; i < dir.entries.size(); ++i) {
    const DocumentEntry& e = dir.entries[i];
    const std::string which = "document " + std::to_string(i + 1) + " (" + std::string(platform::trim_blanks_view(e.name)) + ")";
    if (e.line_count < 0) return bad_file(which + " has a negative line count");
    // An empty document occupies no records, so its first record is not checked.
    // read_document_line refuses every j for it.
    if (e.line_count == 0) continue;
    // The last line decides the last record. If a record held 10 lines, 25 lines from record 30
    // would end in 30 + 24 / 10 = 32. The records are consecutive, so checking both ends covers
    // those between.
    const std::int64_t last = std::int64_t{e.first_record} + (e.line_count - 1) / format_.document_lines;
    if (!inside(e.first_record) || !inside(last))
      return bad_file(which + " names records " + std::to_string(e.first_record) + " to " + std::to_string(last) +
                      ", outside the quiz file (" + std::to_string(record_count_) + " records)");
  }
  if (!inside(dir.graphics_record))
    return bad_file("graphics directory record " + std::to_string(dir.graphics_record) + " is outside the quiz file (" +
                    std::to_string(record_count_) + " records)");
  return dir;
}

Result<std::string> QuizFile::read_document_line(const DocumentEntry& entry, int j) const {
  if (j < 1 || j > entry.line_count)
    return bad_file("line " + std::to_string(j) + " is not in the document (" + std::to_string(entry.line_count) +
                    " lines)");
  const int p = format_.document_lines;
  auto record = read_record(std::int64_t{entry.first_record} + (j - 1) / p);
  if (!record) return record.error();
  return record->substr(static_cast<std::size_t>(((j - 1) % p) * document_line_width), document_line_width);
}

Result<GraphicsDirectory> QuizFile::read_graphics_directory(int graphics_record) const {
  auto record = read_record(graphics_record);
  if (!record) return record.error();
  return decode_graphics_directory(*record);
}

int QuizFile::image_first_record(int graphics_record, int k) const {
  return graphics_record + 1 + (k - 1) * format_.slot_records();
}

Result<std::string> QuizFile::read_image(int graphics_record, int k, ImageSize size) const {
  // k is checked against the format's maximum, not against the names in the directory, which is
  // not read here; callers choose k from those names.
  if (k < 1 || k > max_graphics) return bad_file("graphic " + std::to_string(k) + " is not in the quiz");
  const bool full = size == ImageSize::full;
  // The half-height image follows the full one in the same slot, image_records further on.
  std::int64_t r = image_first_record(graphics_record, k) + (full ? 0 : format_.image_records);
  const std::size_t total = full ? full_image_bytes : half_image_bytes;
  const std::size_t per_record = 4 * static_cast<std::size_t>(format_.image_words);
  std::string image;
  image.reserve(total);
  while (image.size() < total) {
    auto record = read_record(r++);
    if (!record) return record.error();
    // The last record is cut to what the image still needs. If a record carried 1,000 image bytes,
    // the 24th would add only 40 of 23,040.
    image.append(*record, 0, std::min(per_record, total - image.size()));
  }
  return image;
}

// The order is forced: M gives D, the directory at D gives the graphics record, and that gives the
// graphics. The first Error ends the reading.
Result<QuizTables> read_quiz_tables(const QuizFile& quiz) {
  QuizTables t;
  auto s = quiz.survey_count();
  if (!s) return s.error();
  t.survey_count = *s;
  auto m = quiz.access_count();
  if (!m) return m.error();
  t.access_count = *m;
  t.document_directory_record = QuizFile::document_directory_record(quiz.question_count(), t.access_count);
  auto docs = quiz.read_document_directory(t.access_count);
  if (!docs) return docs.error();
  t.documents = std::move(*docs);
  auto graphics = quiz.read_graphics_directory(t.documents.graphics_record);
  if (!graphics) return graphics.error();
  t.graphics = std::move(*graphics);
  return t;
}

}  // namespace velmar::quiz
