// Arbitrary text as a quiz source: building it succeeds or reports an
// error, and a quiz it builds comes back the same through show and build.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "quiz_files/quiz_file_writer.h"
#include "quizfile/quiz_model_io.h"
#include "quizfile/quiz_source.h"
#include "quizfile/show_source.h"

using velmar::fuzz::check;
using velmar::fuzz::check_ok;
using namespace velmar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> replaced;
  tools::BuildOptions options;
  options.replaced_characters = &replaced;
  // No folder: a document or picture the source names is never found.
  auto model = tools::parse_quiz_source(text, "fuzz.toml", "/nonexistent-velmar-fuzz", options);
  if (!model) return 0;
  auto first = quiz::write_quiz_file(*model);
  if (!first) return 0;
  auto read = tools::read_quiz_model(*first);
  check_ok(read);
  const tools::ShownQuiz shown = tools::show_quiz(*read);
  check(shown.pictures.empty());
  auto again = tools::parse_quiz_source(shown.source, "shown.toml", "/nonexistent-velmar-fuzz", {});
  check_ok(again);
  auto second = quiz::write_quiz_file(*again);
  check(second.ok() && *second == *first);
  return 0;
}
