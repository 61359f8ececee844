/*
 * Turns a TOML source into a quiz file: the options steer read_quiz_source, which yields a model,
 * quiz::write_quiz_file encodes that model in memory, and replace_quiz_file stores the bytes. Each
 * step runs only when the one before succeeded, so a source that cannot be read or encoded leaves
 * an existing output file alone. Warnings go to io.err without changing the exit code.
 */
#include "quizfile/command_list.h"

#include <filesystem>
#include <ostream>
#include <random>

#include "platform/codepage/ascii.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/scramble.h"
#include "quizfile/check_quiz.h"
#include "quizfile/command_support.h"
#include "quizfile/quiz_model_io.h"
#include "quizfile/quiz_source.h"

namespace velmar::tools {

namespace {

const char* const kBuildHelp =
    "Usage: velmar-quizfile build SOURCE [-o NAME.QIZ] [--large] [--random-keys] [--strict]\n"
    "\n"
    "Makes a quiz file from a TOML source. Documents and pictures (PNG or PBM)\n"
    "named by 'file' keys are read from the source's folder. The output\n"
    "defaults to the source's name in upper case with .QIZ, in the current\n"
    "folder.\n"
    "\n"
    "  -o FILE         the quiz file to write\n"
    "  --large         use the large record format even when the texts fit the small one\n"
    "  --random-keys   scramble the password and answer codes with random bytes\n"
    "                  (by default the same source always gives the same file)\n"
    "  --strict        refuse a character that code page 437 lacks; by default it\n"
    "                  is written as its closest letter (a for ã, oe for œ) with a\n"
    "                  warning\n"
    "\n"
    "Problems that 'check' would report are shown as warnings.\n";

std::string default_output(const std::string& source) {
  // The source's folder and its last extension are dropped: docs/unit1.toml gives UNIT1.QIZ in the
  // current folder, and a.b.toml gives A.B.QIZ.
  return platform::upper_case(std::filesystem::path(source).stem().string()) + ".QIZ";
}

}  // namespace

int build_command(const std::vector<std::string>& args, CommandIo& io) {
  Args a;
  if (!parse_args(args, {"-o", "--large", "--random-keys", "--strict"}, a, io, "build")) return kExitUsage;
  if (a.help) return io.out << kBuildHelp, kExitOk;
  if (a.positional.size() != 1) return usage(io, "build", "give one source file");
  const std::string& source = a.positional[0];
  const std::string output = a.output.empty() ? default_output(source) : a.output;

  BuildOptions options;
  options.force_large = has_flag(a, "--large");
  platform::Random random(static_cast<double>(std::random_device{}() % 86400));
  if (has_flag(a, "--random-keys")) options.keys = quiz::random_keys(random);
  std::vector<std::string> replaced;
  // The reader fills `replaced` through this pointer, so the vector has to outlive the
  // read_quiz_source call. Under --strict the pointer keeps its default.
  if (!has_flag(a, "--strict")) options.replaced_characters = &replaced;

  auto model = read_quiz_source(source, options);
  if (!model) return fail(io, model.error().message);
  for (const auto& r : replaced) warn(io, r);
  auto bytes = quiz::write_quiz_file(*model);
  if (!bytes) return fail(io, source + ": " + bytes.error().message);
  // These findings name the source, the file the user can edit, and do not keep the quiz from
  // being written. The file length test of check_command is not run here.
  for (const auto& p : check_quiz(*model)) warn(io, p, source);
  if (auto s = replace_quiz_file(output, *bytes); !s) return fail(io, s.error().message);
  io.out << shown(output) << ": " << model->questions.size() << " questions, "
         << (model->large ? "large" : "small") << " record format, " << bytes->size() << " bytes\n";
  return kExitOk;
}

}  // namespace velmar::tools
