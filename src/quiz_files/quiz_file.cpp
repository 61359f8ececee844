// Opening a quiz file and reading its records on demand.
#include "quiz_files/quiz_file.h"

#include "quiz_files/edit_journal.h"
#include "quiz_files/quiz_bytes.h"

namespace velmar::quiz {

namespace {

std::uint64_t record_offset(std::int64_t r, const RecordFormat& f) {
  return static_cast<std::uint64_t>(r - 1) * static_cast<std::uint64_t>(f.record_length);
}

}  // namespace

Result<QuizFile> QuizFile::open(std::unique_ptr<RecordSource> source) {
  auto size = source->size();
  if (!size) return size.error();
  if (*size < 2) return bad_file("quiz file is shorter than its first value");
  auto first = source->read_exact(0, 2);
  if (!first) return first.error();
  auto value = decode_first_value(bytes::get16(*first, 0));
  if (!value) return value.error();
  const RecordFormat format = value->format;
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

Result<std::string> QuizFile::read_record(std::int64_t r) const {
  if (r < 1 || static_cast<std::uint64_t>(r) > record_count_)
    return bad_file("record " + std::to_string(r) + " is outside the quiz file (" +
                    std::to_string(record_count_) + " records)");
  return source_->read_exact(record_offset(r, format_), static_cast<std::size_t>(format_.record_length));
}

Result<int> QuizFile::survey_count() const {
  int s = header_.survey_count;
  // A blank byte reads as 32: it is a count only when question 1 really is
  // a survey question.
  if (s == 32) {
    if (question_count() < 1) {
      s = 0;
    } else {
      auto q = read_question(1);
      if (!q) return q.error();
      if (q->answer_code != 'Z') s = 0;
    }
  }
  if (s > question_count())
    return bad_file("survey count " + std::to_string(s) + " is above the question count " +
                    std::to_string(question_count()));
  return s;
}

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

Result<QuizFile> open_quiz_file(const platform::FileSystem& files, std::string_view path) {
  auto file = files.open(path, platform::OpenMode::read_write);
  // A quiz on read-only media can still be taken; only locking out an access
  // number will then fail.
  if (!file && file.error().code == platform::ErrorCode::access_denied)
    file = files.open(path, platform::OpenMode::read);
  if (!file) return file.error();
  // A change of the quiz that was cut short (the tool killed mid-way) is
  // undone first, under the lock that changes are made under.
  auto host = files.resolve(path);
  if (!host) return host.error();
  const std::string journal = journal_path(host->string());
  if (has_journal(journal)) {
    if (Status s = file->lock_exclusive(); !s)
      return Error{s.error().code, std::string(path) +
                                       ": a change of the quiz file was cut short and cannot be undone: " +
                                       with_owner_fix(s.error(), journal).message};
    auto recovered = recover_interrupted_edit(*file, journal);
    file->unlock();
    if (!recovered) return with_owner_fix(recovered.error(), journal);
  }
  // The tool may also be cut short while the quiz is being taken: the
  // source undoes that before the program's own writes (the lock-out).
  return QuizFile::open(std::make_unique<FileRecordSource>(std::move(*file), journal));
}

}  // namespace velmar::quiz
