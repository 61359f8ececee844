// Arbitrary bytes as a Moodle XML bank: reading either fails with an error
// that names the file and a line, or gives questions whose pictures are in
// the result and read as PNG; a source made with a question in it builds,
// with its picture files beside it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "quizfile/import_questions.h"
#include "quizfile/moodle_xml.h"
#include "quizfile/png_picture.h"
#include "quizfile/quiz_source.h"

using velmar::fuzz::check;
using velmar::fuzz::check_ok;
using namespace velmar;

namespace {

// One folder for the picture files of every run, made on the first use and
// removed when the fuzzer ends.
struct PictureFolder {
  std::filesystem::path path;
  PictureFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmar-fuzz-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr);
    path = pattern;
  }
  ~PictureFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::filesystem::path& picture_folder() {
  static const PictureFolder folder;
  return folder.path;
}

bool names_a_line(const std::string& error) {
  const std::string label = "bank.xml:";
  if (!error.starts_with(label)) return false;
  std::size_t at = label.size();
  const std::size_t digits = at;
  while (at < error.size() && error[at] >= '0' && error[at] <= '9') ++at;
  return at > digits && error.compare(at, 2, ": ") == 0 && error[digits] != '0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const tools::ImportResult imported = tools::read_moodle_xml(bytes, "bank.xml");
  if (!imported.error.empty()) {
    if (!names_a_line(imported.error)) std::fprintf(stderr, "%s\n", imported.error.c_str());
    check(names_a_line(imported.error));
    check(imported.questions.empty());
    return 0;
  }
  for (const auto& p : imported.pictures) {
    check(!p.name.empty() && p.name.size() <= 8 && p.file_name.ends_with(".png"));
    check(tools::read_png(p.png).ok());
  }
  for (const auto& q : imported.questions) {
    if (q.picture.empty()) continue;
    bool found = false;
    for (const auto& p : imported.pictures) found = found || p.name == q.picture;
    check(found);
  }
  std::vector<std::string> warnings;
  const tools::ImportedSource source = tools::imported_source(imported, "bank.xml", "bank", warnings);
  if (source.questions == 0) return 0;  // the command fails, writing nothing
  for (const auto& p : source.pictures)
    std::ofstream(picture_folder() / p.file_name, std::ios::binary) << p.png;
  std::vector<std::string> replaced;
  tools::BuildOptions options;
  options.replaced_characters = &replaced;
  check_ok(tools::parse_quiz_source(source.text, "in.toml", picture_folder(), options));
  return 0;
}
