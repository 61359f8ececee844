// The access numbers of a quiz as a list: listing them, giving used ones
// back, adding new ones, and reading one from the command line. Used
// numbers are stored negated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.h"
#include "quiz_files/quiz_file_writer.h"

namespace velmar::tools {

// "1001  unused" per number, in file order, then a count line.
std::string list_access_numbers(const quiz::QuizModel& model);
// The closing line of a listing: "N access numbers: U unused, V used", or
// that the quiz uses none.
std::string access_totals_line(int total, int used);

// Makes the named numbers (all used ones when `numbers` is empty) unused
// again in `entries`. A named number the quiz does not have is an error and
// nothing changes; the returned notes say what was done.
platform::Result<std::vector<std::string>> restore_access_numbers(std::vector<std::int32_t>& entries,
                                                                  const std::vector<std::int32_t>& numbers);

// Appends new unused numbers (1 to 999999999, not already in the quiz, at
// most 999 in all) to `entries`. Any bad number is an error and nothing
// changes.
platform::Result<std::vector<std::string>> add_access_numbers(std::vector<std::int32_t>& entries,
                                                              const std::vector<std::int32_t>& numbers);

// A number from the command line: digits only, 1 to 999999999.
platform::Result<std::int32_t> parse_access_argument(const std::string& text);

}  // namespace velmar::tools
