// The document directory (record D = N+2+ceil(M/100)) and the documents'
// text records. The directory holds the count K in byte 0, K entries of 19
// bytes from offset 2 and the graphics directory's record G in its last two
// bytes. A document's text records hold P = 7 (small) / 15 (large) lines of
// 59 characters each; line j of a document is slot (j-1) mod P of record
// first+(j-1)/P. Reading them on an open quiz is QuizFile's
// read_document_directory and read_document_line (quiz_file.h), defined in
// documents.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quiz_files/quiz_layout.h"

namespace velmar::quiz {

inline constexpr int kMaxDocuments = 19;       // K outside 1..19: no documents
inline constexpr int kDocumentEntryRoom = 21;  // entries the directory has room for
inline constexpr int kDocumentLineWidth = 59;

struct DocumentEntry {
  std::string name;  // 12 characters as stored (compare trimmed)
  std::int16_t first_record = 0;
  std::int16_t reserved = 0;
  std::int16_t line_count = 0;
  char return_flag = '0';  // '0' once, '1' may return with F4, other: once, no F4
};

struct DocumentDirectory {
  std::uint8_t count_byte = 0;         // K as stored
  std::vector<DocumentEntry> entries;  // K entries when 1 <= K <= 19, else none
  std::int16_t graphics_record = 0;    // G
};
// Decodes the record; checks nothing against the file.
DocumentDirectory decode_document_directory(std::string_view record);
// The whole record of the format's length.
std::string encode_document_directory(const DocumentDirectory& directory, const RecordFormat& format);

}  // namespace velmar::quiz
