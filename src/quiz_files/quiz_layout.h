// The layout of a quiz file (.QIZ): its records and the two record formats.
//
// A quiz file is a sequence of fixed-length records numbered from 1. The
// 2-byte value v at offset 0 chooses the record format: v <= 1500 is the
// small format (records of 415 bytes, question count N = v), v > 1500 the
// large format (888 bytes, N = v - 2000). All integers are little-endian
// signed, 2 bytes unless said otherwise; texts are code page 437 bytes,
// space-padded on the right.
//
//   record 1                      quiz header (quiz_header.h)
//   records 2 .. N+1              question k at record k+1 (question_records.h)
//   records N+2 .. N+1+ceil(M/100) access numbers (none when M = 0); the
//                                 count M is the first three characters of
//                                 record N+2 as a decimal number
//                                 (access_numbers.h)
//   record D = N+2+ceil(M/100)    document directory (K, entries, G)
//   document text records         P = 7 (small) / 15 (large) lines of 59
//                                 characters each; line j of a document is
//                                 slot (j-1) mod P of record first+(j-1)/P
//                                 (documents.h)
//   record G                      graphics directory: 42 fields of 8 bytes
//   records G+1 ...               images (graphics.h)
#pragma once

#include <cstdint>

#include "platform/result.h"

namespace velmar::quiz {

using platform::Error;
using platform::Result;
using platform::Status;

inline constexpr int kSmallRecordLength = 415;
inline constexpr int kLargeRecordLength = 888;
inline constexpr int kMaxQuestions = 350;

struct RecordFormat {
  bool large = false;
  int record_length = kSmallRecordLength;                     // 415 / 888
  int text_width = 408;                                       // question text: 408 / 880
  int document_lines = 7;                                     // P: 7 / 15 lines per text record
  int image_words = 103;                                      // W: 103 / 222 words per image record
  int image_records = 56;                                     // R: 56 / 26 records per full picture
  int slot_records() const { return image_records * 3 / 2; }  // 84 / 39
};
RecordFormat record_format(bool large);

// The format and question count the first value v stands for; an Error when
// the count is negative or above 350.
struct FirstValue {
  RecordFormat format;
  int question_count = 0;
};
Result<FirstValue> decode_first_value(std::int16_t v);

}  // namespace velmar::quiz
