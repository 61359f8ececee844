// Arbitrary text as a GIFT or an Aiken file with an arbitrary name (the
// input gives the format, the name and the text): text that is UTF-8
// always imports, and a source it makes with a question in it builds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "quizfile/import_formats.h"
#include "quizfile/import_questions.h"
#include "quizfile/quiz_source.h"

using velmar::fuzz::check_ok;
using namespace velmar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool gift = input.ConsumeBool();
  const std::string name = input.ConsumeRandomLengthString(40);
  const std::string text = input.ConsumeRemainingBytesAsString();
  if (tools::first_line_not_utf8(text) != 0) return 0;  // refused as it stands
  const tools::ImportResult imported = gift ? tools::read_gift(text, name) : tools::read_aiken(text, name);
  std::vector<std::string> warnings;
  const tools::ImportedSource source = tools::imported_source(imported, name, name, warnings);
  if (source.questions == 0) return 0;  // the command fails, writing nothing
  std::vector<std::string> replaced;
  tools::BuildOptions options;
  options.replaced_characters = &replaced;
  auto model = tools::parse_quiz_source(source.text, "in.toml", "/nonexistent-velmar-fuzz", options);
  check_ok(model);
  return 0;
}
