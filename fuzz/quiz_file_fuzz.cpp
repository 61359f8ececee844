// Arbitrary bytes as a quiz file: every reader must either succeed or
// report an error, never read outside the bytes or crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_checks.h"
#include "quiz_files/documents.h"
#include "quiz_files/graphics.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_snapshot.h"
#include "quiz_files/record_source.h"

using namespace velmar::quiz;

namespace {

using velmar::fuzz::check;

// Two reads agree: both fail, or both give the same bytes.
bool same(const Result<std::string>& a, const Result<std::string>& b) {
  return a.ok() == b.ok() && (!a.ok() || *a == *b);
}

// The attempt's copy reads as the file does wherever a reader of the
// attempt goes, and is taken whenever the attempt's tables can be read.
void check_copy(const std::string& bytes, const QuizFile& quiz, const Result<QuizTables>& tables) {
  MemoryRecordSource live(bytes);
  auto copy = snapshot_quiz(live);
  check(copy.ok() == tables.ok());
  if (!copy) return;
  for (int k = 1; k <= quiz.question_count(); ++k)
    check(same(copy->read_record(k + 1), quiz.read_record(k + 1)));
  auto numbers = quiz.read_access_numbers();
  auto copied_numbers = copy->read_access_numbers();
  check(numbers.ok() == copied_numbers.ok() && (!numbers || numbers->entries == copied_numbers->entries));
  for (const DocumentEntry& doc : tables->documents.entries)
    for (int j = 1; j <= doc.line_count && j <= 64; ++j)
      check(same(copy->read_document_line(doc, j), quiz.read_document_line(doc, j)));
  const int g = tables->documents.graphics_record;
  for (int k = 1; k <= static_cast<int>(tables->graphics.names.size()); ++k)
    for (ImageSize size : {ImageSize::full, ImageSize::half})
      check(same(copy->read_image(g, k, size), quiz.read_image(g, k, size)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  auto opened = QuizFile::open(std::make_unique<MemoryRecordSource>(bytes));
  if (!opened) return 0;
  QuizFile& quiz = *opened;
  for (int k = 1; k <= quiz.question_count(); ++k) (void)quiz.read_question(k);
  (void)quiz.read_access_numbers();
  auto tables = read_quiz_tables(quiz);
  if (tables) {
    for (const DocumentEntry& doc : tables->documents.entries)
      for (int j = 0; j <= doc.line_count + 1 && j <= 64; ++j) (void)quiz.read_document_line(doc, j);
    for (int k = 1; k <= static_cast<int>(tables->graphics.names.size()) + 1; ++k) {
      (void)quiz.read_image(tables->documents.graphics_record, k, ImageSize::full);
      (void)quiz.read_image(tables->documents.graphics_record, k, ImageSize::half);
    }
  }
  check_copy(bytes, quiz, tables);
  // Locking out a number changes at most four bytes and never the length.
  auto used = quiz.use_access_number("1", LockOut::lock);
  const std::string& after = static_cast<MemoryRecordSource&>(quiz.source()).bytes();
  if (after.size() != bytes.size()) std::abort();
  std::size_t changed = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) changed += after[i] != bytes[i];
  if (changed > 4 || (changed > 0 && !(used && *used))) std::abort();
  return 0;
}
