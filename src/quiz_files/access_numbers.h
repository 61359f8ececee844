// Access numbers: records N+2 .. N+1+ceil(M/100), 100 four-byte entries a
// record at offsets 4, 8, ..., 400; the count M is the first three
// characters of the first of them. A used number is locked out by negating
// its entry. Reading and locking out on an open quiz are QuizFile's
// access_count, read_access_numbers and use_access_number (quiz_file.h),
// defined in access_numbers.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace velmar::quiz {

using platform::Error;
using platform::Result;
using platform::Status;

inline constexpr int kMaxAccessNumbers = 999;
inline constexpr int kAccessNumbersPerRecord = 100;

// M from the first three characters of record N+2: blanks then digits then
// blanks ("  5", "100", "   " = 0). A record that does not start with a
// blank or a digit is the document directory of a quiz without access
// numbers: M = 0. Text that starts like a number but is not one is an Error.
Result<int> decode_access_count(std::string_view record);

struct AccessNumbers {
  int count = 0;                      // M
  std::vector<std::int32_t> entries;  // M entries; used ones are negated
};

// Where entry i (1-based) of the access records starting at first_record lies.
struct EntryPlace {
  int record = 0;
  int offset = 0;
};
EntryPlace access_entry_place(int first_record, int i);

// The typed access number as a 4-byte integer; nothing for text that is not
// a whole number in range, for 0 and for negative numbers (never accepted).
std::optional<std::int32_t> parse_access_number(std::string_view typed);

}  // namespace velmar::quiz
