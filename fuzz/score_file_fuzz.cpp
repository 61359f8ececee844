// Arbitrary bytes as a score file: reading either succeeds or reports an
// error, and reading in place (view_score_file) agrees with it field by
// field; an append to a file that reads well adds exactly one record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "quiz_files/record_source.h"
#include "quiz_files/score_file.h"

using namespace velmar::quiz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  MemoryRecordSource file(bytes);
  auto before = read_score_file(file);
  auto view = view_score_file(bytes);
  if (before.ok() != view.ok()) std::abort();
  if (before) {
    if (view->record_count() != before->records.size()) std::abort();
    for (std::size_t r = 0; r < before->records.size(); ++r)
      for (std::size_t f = 0; f < before->records[r].size(); ++f)
        if (view->field(view->record(r), f) != before->records[r][f]) std::abort();
  }
  auto make = []() -> velmar::platform::Result<ScoreFileHeader> { return make_score_header({false, true}); };
  ScoreRecord record;
  record.student_name = "FUZZ, ONE";
  record.answers = {{true, '+', "A"}, {true, '-', "TEXT"}};
  auto appended = append_score_record(file, make, record);
  if (!before) {
    // A file that does not read well is left alone (an empty one is created).
    if (appended.ok() && !bytes.empty()) std::abort();
    if (!appended.ok() && file.bytes() != bytes) std::abort();
    return 0;
  }
  if (!appended.ok()) return 0;  // a full file (32,767 records)
  auto after = read_score_file(file);
  if (!after || after->header.last_record != before->header.last_record + 1 ||
      after->records.size() != before->records.size() + 1)
    std::abort();
  return 0;
}
