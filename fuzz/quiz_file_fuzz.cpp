// Arbitrary bytes as a quiz file: every reader must either succeed or
// report an error, never read outside the bytes or crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "quiz_files/documents.h"
#include "quiz_files/graphics.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/record_source.h"

using namespace velmar::quiz;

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
  // Locking out a number changes at most four bytes and never the length.
  auto used = quiz.use_access_number("1", LockOut::lock);
  const std::string& after = static_cast<MemoryRecordSource&>(quiz.source()).bytes();
  if (after.size() != bytes.size()) std::abort();
  std::size_t changed = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) changed += after[i] != bytes[i];
  if (changed > 4 || (changed > 0 && !(used && *used))) std::abort();
  return 0;
}
