// Who used which access number, and when, from the quiz's score file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/score_file.h"

namespace velmar::tools {

struct AccessUse {
  std::string name;  // UTF-8
  std::string date;  // mm-dd, as recorded
  std::string time;  // hh:mm
};

// The attempts recorded with each access number, in file order. Records
// without an access number (or with one that is not a number) are left out.
std::map<std::int32_t, std::vector<AccessUse>> access_uses(const quiz::ScoreFile& scores);

// Like list_access_numbers, with who used each number and when: "1001  used
// by ANN on 03-14 at 09:30"; a used number no record names says so, and an
// unused one with records was used before and given back.
std::string list_access_numbers(const quiz::QuizModel& model,
                                const std::map<std::int32_t, std::vector<AccessUse>>& uses);

}  // namespace velmar::tools
