/*
 * Prints the attempts of one score file as a table, CSV or JSON. load_score_view reads the file
 * into a local buffer and gives a view over it, and write_score_report writes from that view
 * straight to io.out. No quiz file is needed.
 */
#include "quizfile/command_list.h"

#include <ostream>

#include "quizfile/command_support.h"
#include "quizfile/score_report.h"

namespace velmar::tools {

namespace {

const char* const kScoresHelp =
    "Usage: velmar-quizfile scores NAME.SCR [--csv | --json]\n"
    "\n"
    "Lists the attempts recorded in a score file, one per row: name, percent,\n"
    "points, score, date, time, access number and each question's mark and\n"
    "answer. The default is a readable table; --csv writes CSV with a header\n"
    "row, --json a JSON array of objects.\n"
    "\n"
    "The percent is the stored one, 100 x score / points + 0.4 rounded down (3\n"
    "of 8: 37, where the grade screen showed 38 %). Dates are month and day,\n"
    "MM-DD: the score file keeps no year.\n";

}  // namespace

int scores_command(const std::vector<std::string>& args, CommandIo& io) {
  Args a;
  if (!parse_args(args, {"--csv", "--json"}, a, io, "scores")) return kExitUsage;
  if (a.help) return io.out << kScoresHelp, kExitOk;
  if (a.positional.size() != 1) return usage(io, "scores", "give one score file");
  // Without this test score_format would silently prefer CSV when both are given.
  if (has_flag(a, "--csv") && has_flag(a, "--json")) return usage(io, "scores", "choose --csv or --json");
  const std::string& path = a.positional[0];
  // Declared outside the call because the view reads from it until write_score_report has
  // returned.
  std::string bytes;
  auto scores = load_score_view(path, bytes);
  if (!scores) return fail(io, scores.error().message);
  write_score_report(*scores, score_format(a), io.out);
  return kExitOk;
}

}  // namespace velmar::tools
