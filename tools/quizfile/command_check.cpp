/*
 * Loads each named quiz file, prints the problems and notes found in it, and folds the outcomes
 * into one exit code. A file that cannot be loaded is reported on io.err and the loop moves on, so
 * one bad file does not hide the findings about the rest. Findings themselves go to io.out.
 */
#include "quizfile/command_list.h"

#include <ostream>

#include "quizfile/check_quiz.h"
#include "quizfile/command_support.h"

namespace velmar::tools {

namespace {

const char* const kCheckHelp =
    "Usage: velmar-quizfile check NAME.QIZ ...\n"
    "\n"
    "Reports what would go wrong when students take the quiz: improper answer\n"
    "codes, questions or answers over 20 lines, matching tables over 68\n"
    "columns, links to documents or graphics the file does not hold, documents\n"
    "nested deeper than 20 levels (or in a circle), more than 12 links on a\n"
    "19-line document page, a link whose label in the document viewer covers\n"
    "words of the text, accepted fill-in answers longer than the 20-character\n"
    "field, HTML tags or markdown left in a text, a survey count that\n"
    "disagrees with the Z keys, a file longer than its records need. Exits\n"
    "with 1 when it finds a problem. A quiz that records no score is told as\n"
    "a note, which leaves the exit status alone.\n";

}  // namespace

int check_command(const std::vector<std::string>& args, CommandIo& io) {
  Args a;
  if (!parse_args(args, {}, a, io, "check")) return kExitUsage;
  if (a.help) return io.out << kCheckHelp, kExitOk;
  if (a.positional.empty()) return usage(io, "check", "give a quiz file");
  int result = kExitOk;
  for (const auto& path : a.positional) {
    std::string bytes;
    auto model = load_quiz(path, &bytes);
    if (!model) {
      fail(io, model.error().message);
      result = kExitFailure;
      continue;
    }
    auto problems = check_quiz(*model);
    // The length test needs the raw bytes, which is why load_quiz is asked for them; check_quiz
    // sees only the model.
    if (auto extra = check_file_length(bytes)) problems.push_back(*extra);
    for (const auto& p : problems) io.out << shown(path) << ": " << shown(p) << "\n";
    // Notes are told, but leave the exit status alone.
    for (const auto& n : check_notes(*model)) io.out << shown(path) << ": note: " << shown(n) << "\n";
    // Only problems decide here, so a quiz with nothing but notes still prints "no problems
    // found". The result is never set back to kExitOk: a faulty file followed by a good one still
    // ends in kExitFailure.
    if (problems.empty()) {
      io.out << shown(path) << ": no problems found\n";
    } else {
      result = kExitFailure;
    }
  }
  return result;
}

}  // namespace velmar::tools
