// An open quiz file (.QIZ): opening it, reading its records on demand, and
// locking out used access numbers. The layout is in quiz_layout.h; each
// region's records are in their own header, and the members that read a
// region are defined next to its decoder (access_numbers.cpp, documents.cpp,
// graphics.cpp, question_records.cpp).
//
// Every reader checks the bounds first: a value that would send a read
// outside the file (or past a field) comes back as an Error, never as a
// crash or a read of bytes that are not there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"
#include "platform/result.h"
#include "quiz_files/access_numbers.h"
#include "quiz_files/documents.h"
#include "quiz_files/graphics.h"
#include "quiz_files/question_records.h"
#include "quiz_files/quiz_header.h"
#include "quiz_files/quiz_layout.h"
#include "quiz_files/record_source.h"

namespace velmar::quiz {

// What becomes of an access number once it is accepted.
enum class LockOut {
  lock,   // used up: negated in the quiz file, so that nobody gets in with it again
  leave,  // left as it is (a try-out); nothing is written
};

class QuizFile {
 public:
  // Reads v and the header; checks that the file holds the header and the N
  // question records.
  static Result<QuizFile> open(std::unique_ptr<RecordSource> source);

  const QuizHeader& header() const { return header_; }
  const RecordFormat& format() const { return format_; }
  int question_count() const { return header_.question_count; }
  std::uint64_t record_count() const { return record_count_; }  // whole records in the file
  RecordSource& source() { return *source_; }

  // Record r (1-based), whole; an Error outside the file.
  Result<std::string> read_record(std::int64_t r) const;
  // Question k (1..N), read from the file now.
  Result<QuestionRecord> read_question(int k) const;

  // S after the blank rule: when the stored byte is 32 and question 1's code
  // is not 'Z', there is no survey section (S = 0). An Error when S > N.
  Result<int> survey_count() const;

  int first_access_record() const { return question_count() + 2; }
  Result<int> access_count() const;  // M, read now
  Result<AccessNumbers> read_access_numbers() const;
  // D = N + 2 + ceil(M/100).
  static int document_directory_record(int question_count, int access_count);

  // The directory at record D, checked against the file: every document's
  // text records and record G must lie inside it.
  Result<DocumentDirectory> read_document_directory(int access_count) const;
  // Line j (1-based, up to the entry's line count) of a document: 59 characters.
  Result<std::string> read_document_line(const DocumentEntry& entry, int j) const;
  Result<GraphicsDirectory> read_graphics_directory(int graphics_record) const;
  // Image of graphic k (1-based over the names): 23,040 or 11,520 bytes.
  Result<std::string> read_image(int graphics_record, int k, ImageSize size) const;
  // First record of graphic k's image slot.
  int image_first_record(int graphics_record, int k) const;

  // Looks the typed number up among the M entries and, with LockOut::lock,
  // locks it out by negating the entry; only those 4 bytes are written.
  // Locking out is done under an exclusive lock of the file and synced
  // before returning, so two students racing for one number cannot both get
  // in; a file that cannot be locked or written gives an Error, never an
  // entry without the lock-out. Under that lock, a change of the file the
  // instructors' tool left half-done is rolled back first, as on opening.
  // true = accepted.
  // While another program holds the lock, wait() is called between tries
  // (see LockGuard); without it the call waits for the lock.
  Result<bool> use_access_number(std::string_view typed, LockOut lock_out, const LockWait& wait = {});
  // The look-up and lock-out alone; with LockOut::lock the caller holds the
  // file's exclusive lock.
  Result<bool> find_access_number(std::string_view typed, LockOut lock_out);

 private:
  QuizFile(std::unique_ptr<RecordSource> source, RecordFormat format, QuizHeader header,
           std::uint64_t record_count)
      : source_(std::move(source)),
        format_(format),
        header_(std::move(header)),
        record_count_(record_count) {}

  std::unique_ptr<RecordSource> source_;
  RecordFormat format_;
  QuizHeader header_;
  std::uint64_t record_count_ = 0;
};

// Opens the quiz file read-write (access numbers are written back).
Result<QuizFile> open_quiz_file(const platform::FileSystem& files, std::string_view path);

// The access number looked up, and locked out, in the quiz file at `path`
// as it is now (QuizFile::use_access_number on it): opened anew for the
// purpose, so that the lock-out lands in the file that others open next,
// also when the quiz was copied over in place or replaced by a rename since
// the attempt began. Its layout is read under the lock; a file renamed over
// while the lock was waited for is opened again.
Result<bool> use_access_number(const platform::FileSystem& files, std::string_view path,
                               std::string_view typed, LockOut lock_out, const LockWait& wait = {});

// Everything the loading reads, apart from the password and access-number
// screens, in one go: S (blank rule), M (read in every attempt), D, the
// documents and the graphics directory.
struct QuizTables {
  int survey_count = 0;
  int access_count = 0;
  int document_directory_record = 0;
  DocumentDirectory documents;
  GraphicsDirectory graphics;
};
Result<QuizTables> read_quiz_tables(const QuizFile& quiz);

}  // namespace velmar::quiz
