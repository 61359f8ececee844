/*
 * Converts questions from GIFT, Aiken or Moodle XML into a TOML quiz source. The chosen reader
 * gives an ImportResult, imported_source turns that into the source text and its pictures, and the
 * warnings are sorted and printed before anything is written. Pictures are stored first and the
 * text last, to the -o file or to io.out.
 */
#include "quizfile/command_list.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "platform/codepage/ascii.h"
#include "quizfile/command_support.h"
#include "quizfile/import_formats.h"
#include "quizfile/moodle_xml.h"
#include "quizfile/quiz_model_io.h"

namespace velmar::tools {

namespace {

const char* const kImportHelp =
    "Usage: velmar-quizfile import FILE [--format gift|aiken|xml] [-o SOURCE.toml] [--force]\n"
    "\n"
    "Makes a quiz source from questions in another format (to SOURCE with -o,\n"
    "else on the standard output); build it afterwards. The format follows\n"
    "the file's extension (.gift: GIFT, .txt: Aiken, .xml: Moodle XML) unless\n"
    "--format is given.\n"
    "\n"
    "The source lists the quiz options as a quiz made in Moodle starts out;\n"
    "change them there before build.\n"
    "\n"
    "GIFT: multiple choice, true/false, short answer and exact numeric\n"
    "answers (fill-in questions compared exactly, case aside), matching,\n"
    "::titles:: and $CATEGORY lines (kept as comments), // comments and the\n"
    "escapes \\~ \\= \\# \\{ \\} \\:; [html] and [markdown] texts become plain\n"
    "text; a brace left open is an error. General feedback becomes the note\n"
    "shown with the answer, answer feedback a comment. Aiken: multiple choice\n"
    "with 'ANSWER:'. What a quiz cannot hold (numeric tolerances, essays,\n"
    "partial weights, several right answers, over-long fill-in answers) is\n"
    "skipped with a warning naming its line. The file must be UTF-8 text.\n"
    "\n"
    "Moodle XML: multiple choice, true/false, short answer, matching and\n"
    "numerical questions (tolerance 0) with their categories and feedback as\n"
    "for GIFT; texts in HTML become plain text. A PNG picture a question shows\n"
    "is written as a PNG file (NAME.png) beside SOURCE, or in the current\n"
    "folder without -o, and linked from the question; --force replaces\n"
    "picture files that exist already. Nothing outside the file is read.\n";

}  // namespace

int import_command(const std::vector<std::string>& args, CommandIo& io) {
  Args a;
  if (!parse_args(args, {"-o", "--format", "--force"}, a, io, "import")) return kExitUsage;
  if (a.help) return io.out << kImportHelp, kExitOk;
  if (a.positional.size() != 1) return usage(io, "import", "give one file to import");
  const std::string& path = a.positional[0];
  std::string format = platform::upper_case(a.format);
  // The extension counts only when --format is absent, so --format aiken reads a .gift file as
  // Aiken. An unknown extension leaves the format empty and ends in a usage error.
  if (format.empty()) {
    const std::string ext = platform::upper_case(std::filesystem::path(path).extension().string());
    if (ext == ".GIFT") format = "GIFT";
    if (ext == ".TXT") format = "AIKEN";
    if (ext == ".XML") format = "XML";
    if (format.empty()) return usage(io, "import", "give --format gift, aiken or xml");
  }
  // Catches a wrong --format value, since one taken from the extension is already one of the
  // three. The comparison is in upper case, so "Gift" is accepted.
  if (format != "GIFT" && format != "AIKEN" && format != "XML")
    return usage(io, "import", "the format is gift, aiken or xml");
  auto bytes = read_host_file(path);
  if (!bytes) return fail(io, bytes.error().message);
  // XML says its own encoding, which the XML reader follows.
  if (int line = format == "XML" ? 0 : first_line_not_utf8(*bytes))
    return fail(io, path + ":" + std::to_string(line) +
                        ": not UTF-8 text; save the file as UTF-8 and import it again");
  const ImportResult imported = format == "XML"    ? read_moodle_xml(*bytes, path)
                                : format == "GIFT" ? read_gift(*bytes, path)
                                                   : read_aiken(*bytes, path);
  if (!imported.error.empty()) return fail(io, imported.error);
  // A copy, because `imported` is const and the list is sorted below.
  std::vector<std::string> warnings = imported.warnings;
  std::string title = std::filesystem::path(path).stem().string();
  const ImportedSource source = imported_source(imported, path, title, warnings);
  // In the order of the file's lines ("FILE:LINE: ...").
  auto line_of = [&](const std::string& w) {
    return std::atoi(w.c_str() + std::min(w.size(), path.size() + 1));
  };
  // Stable, so that several warnings about one line keep the order in which they were raised.
  std::stable_sort(warnings.begin(), warnings.end(),
                   [&](const std::string& x, const std::string& y) { return line_of(x) < line_of(y); });
  for (const auto& w : warnings) warn(io, w);
  // Tested after the warnings are printed, so the user has already seen what was skipped when
  // nothing is left to import.
  if (source.questions == 0) return fail(io, path + ": no question could be imported");
  std::vector<PictureFile> pictures;
  // PictureFile holds only views of the name and the bytes, so `source` has to stay alive until
  // write_picture_files returns.
  for (const auto& p : source.pictures) pictures.push_back({p.file_name, p.png});
  // Both a missing -o and a bare name such as quiz.toml have an empty parent path, which becomes
  // "." below; out/quiz.toml puts the pictures in out.
  const std::filesystem::path folder = std::filesystem::path(a.output).parent_path();
  // Done before the source is written: when a picture exists already and --force is absent, the
  // command stops with no new source file left behind.
  if (auto s = write_picture_files(pictures, folder.empty() ? "." : folder, has_flag(a, "--force")); !s)
    return fail(io, s.error().message);
  if (a.output.empty()) {
    io.out << source.text;
  } else {
    if (auto s = replace_host_file(a.output, source.text); !s) return fail(io, s.error().message);
    io.out << shown(a.output) << ": " << source.questions
           << (source.questions == 1 ? " question" : " questions") << " imported\n";
  }
  return kExitOk;
}

}  // namespace velmar::tools
