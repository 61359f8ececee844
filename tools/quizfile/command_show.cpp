/*
 * Turns a quiz file back into a TOML source with its pictures as separate files. load_quiz gives
 * the model, show_quiz makes the source text and the picture data from it, and the pictures are
 * written before the text goes to io.out or the -o file.
 */
#include "quizfile/command_list.h"

#include <filesystem>
#include <ostream>

#include "quizfile/command_support.h"
#include "quizfile/quiz_model_io.h"
#include "quizfile/show_source.h"

namespace velmar::tools {

namespace {

const char* const kShowHelp =
    "Usage: velmar-quizfile show NAME.QIZ [-o SOURCE] [--pictures DIR] [--force]\n"
    "\n"
    "Prints the quiz as a TOML source (to SOURCE with -o). Building that source\n"
    "gives the same quiz. Documents are shown inline as text; each picture is\n"
    "written as a PNG file named after it (NAME.png, and NAME-half.png when its\n"
    "low-resolution version is not the one build would make), beside SOURCE or\n"
    "in the current folder.\n"
    "\n"
    "  -o SOURCE       the source file to write\n"
    "  --pictures DIR  the folder for the picture files\n"
    "  --force         replace picture files that exist already\n";

}  // namespace

int show_command(const std::vector<std::string>& args, CommandIo& io) {
  Args a;
  if (!parse_args(args, {"-o", "--pictures", "--force"}, a, io, "show")) return kExitUsage;
  if (a.help) return io.out << kShowHelp, kExitOk;
  if (a.positional.size() != 1) return usage(io, "show", "give one quiz file");
  auto model = load_quiz(a.positional[0]);
  if (!model) return fail(io, model.error().message);
  // This local hides the function shown() for the rest of the body, so a message added below would
  // need another name here to call it.
  ShownQuiz shown = show_quiz(*model);
  // --pictures wins over the folder of -o: "-o out/quiz.toml" alone puts the pictures in out,
  // while adding "--pictures pics" puts them in pics. An empty result, as from a bare -o name,
  // becomes the current folder.
  std::filesystem::path folder = !a.pictures.empty() ? std::filesystem::path(a.pictures)
                                 : !a.output.empty() ? std::filesystem::path(a.output).parent_path()
                                                     : std::filesystem::path();
  if (folder.empty()) folder = ".";
  std::vector<PictureFile> pictures;
  // These are views into `shown`, which therefore has to outlive the write below.
  for (const auto& p : shown.pictures) pictures.push_back({p.file_name, p.bytes});
  // A refusal here returns before any source text is written, so an existing picture without
  // --force leaves the -o file as it was.
  if (auto s = write_picture_files(pictures, folder, has_flag(a, "--force")); !s)
    return fail(io, s.error().message);
  if (a.output.empty()) {
    io.out << shown.source;
  } else if (auto s = replace_host_file(a.output, shown.source); !s) {
    return fail(io, s.error().message);
  }
  return kExitOk;
}

}  // namespace velmar::tools
