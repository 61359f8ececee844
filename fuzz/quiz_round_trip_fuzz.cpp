// Arbitrary bytes as a quiz file: the tool reads it or reports an error, and
// shows any quiz it reads. When check finds nothing wrong with the quiz, the
// source shown builds a quiz that the writer turns into the same bytes as
// the quiz read (scrambling keys aside), pictures included. (Build refuses
// what check reports, such as a key that names no answer. Build writes
// document and picture names in capitals, as DOS names are, and the reader
// and the links take them in any case.)

#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_checks.h"
#include "platform/codepage/ascii.h"
#include "platform/temp_folder.h"
#include "quiz_files/quiz_file_writer.h"
#include "quizfile/check_quiz.h"
#include "quizfile/quiz_model_io.h"
#include "quizfile/quiz_source.h"
#include "quizfile/show_source.h"
#include "tools/fixed_keys.h"

namespace {

using velmar::fuzz::check;
using velmar::fuzz::check_ok;

namespace fs = std::filesystem;
using namespace velmar;

// A folder of this run's own for the picture files a source names.
const platform::testing::TempFolder& picture_folder() {
  static const platform::testing::TempFolder folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto model = tools::read_quiz_model(bytes);
  if (!model) return 0;
  const tools::ShownQuiz shown = tools::show_quiz(*model);
  quiz::QuizModel as_built = velmar::testing::with_fixed_keys(*model);
  for (auto& d : as_built.documents) d.name = platform::upper_case(d.name);
  for (auto& g : as_built.graphics) g.name = platform::upper_case(g.name);
  auto expected = quiz::write_quiz_file(as_built);
  if (!expected || !tools::check_quiz(*model).empty()) return 0;

  for (const auto& picture : shown.pictures) {
    check(picture.file_name.find('/') == std::string::npos);
    picture_folder().write(picture.file_name, picture.bytes);
  }
  auto again =
      tools::parse_quiz_source(shown.source, "shown.toml", picture_folder().path(), tools::BuildOptions{});
  for (const auto& picture : shown.pictures) fs::remove(picture_folder() / picture.file_name);
  check_ok(again);
  auto rebuilt = quiz::write_quiz_file(*again);
  check(rebuilt.ok() && *rebuilt == *expected);
  return 0;
}
