// Arbitrary bytes as a quiz file: the tool reads it or reports an error, and
// shows any quiz it reads. When check finds nothing wrong with the quiz, the
// source shown builds a quiz that the writer turns into the same bytes as
// the quiz read (scrambling keys aside), pictures included. (Build refuses
// what check reports, such as a key that names no answer.)
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz_checks.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/scramble.h"
#include "quizfile/check_quiz.h"
#include "quizfile/quiz_model_io.h"
#include "quizfile/quiz_source.h"
#include "quizfile/show_source.h"

namespace {

using velmar::fuzz::check;
using velmar::fuzz::check_ok;

namespace fs = std::filesystem;
using namespace velmar;

// A folder of this process's own for the picture files a source names,
// removed when the run ends.
struct PictureFolder {
  fs::path path = fs::temp_directory_path() / ("velmar-round-trip-" + std::to_string(getpid()));
  PictureFolder() { fs::create_directories(path); }
  ~PictureFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const fs::path& picture_folder() {
  static const PictureFolder folder;
  return folder.path;
}

// The model with its scrambled fields made again with the fixed keys build
// uses, so that two builds of one quiz compare byte for byte.
quiz::QuizModel with_fixed_keys(quiz::QuizModel m) {
  for (auto& q : m.questions) q.code_field = quiz::scramble_answer_code(q.answer_code, quiz::fixed_keys());
  if (!quiz::password_is_blank(m.header.password_field)) {
    auto scrambled =
        quiz::scramble_password(quiz::unscramble_password(m.header.password_field), quiz::fixed_keys());
    if (scrambled) m.header.password_field = *scrambled;
  }
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto model = tools::read_quiz_model(bytes);
  if (!model) return 0;
  const tools::ShownQuiz shown = tools::show_quiz(*model);
  auto expected = quiz::write_quiz_file(with_fixed_keys(*model));
  if (!expected || !tools::check_quiz(*model).empty()) return 0;

  for (const auto& picture : shown.pictures) {
    check(picture.file_name.find('/') == std::string::npos);
    std::ofstream(picture_folder() / picture.file_name, std::ios::binary) << picture.bytes;
  }
  auto again = tools::parse_quiz_source(shown.source, "shown.toml", picture_folder(), tools::BuildOptions{});
  for (const auto& picture : shown.pictures) fs::remove(picture_folder() / picture.file_name);
  check_ok(again);
  auto rebuilt = quiz::write_quiz_file(*again);
  check(rebuilt.ok() && *rebuilt == *expected);
  return 0;
}
