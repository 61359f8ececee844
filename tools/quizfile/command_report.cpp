#include "quizfile/command_list.h"

#include <filesystem>
#include <ostream>

#include "quizfile/command_support.h"
#include "quizfile/file_kind.h"
#include "quizfile/item_report.h"

namespace velmar::tools {

namespace {

const char* const kReportHelp =
    "Usage: velmar-quizfile report NAME.QIZ [NAME.SCR] [--csv | --json]\n"
    "\n"
    "Item analysis over the attempts recorded in the score file (by default\n"
    "the .SCR beside the quiz): the attempts' mean, median and standard\n"
    "deviation of the percentages and a histogram of them in ten bins; for\n"
    "each question the share answered right, how often each answer was picked\n"
    "(choice questions; the right one marked *), the most common wrong typed\n"
    "answers, and the discrimination index: the share right among the best\n"
    "27 % of the attempts less the share among the lowest 27 % (from -1 to 1;\n"
    "near 0 or below, the question does not tell strong from weak students).\n"
    "\n"
    "  --csv    one row per question (the attempt figures are left out)\n"
    "  --json   one object with the attempt figures and the questions\n";

}  // namespace

int report_command(const std::vector<std::string>& args, CommandIo& io) {
  Args a;
  if (!parse_args(args, {"--csv", "--json"}, a, io, "report")) return kExitUsage;
  if (a.help) return io.out << kReportHelp, kExitOk;
  if (a.positional.empty() || a.positional.size() > 2)
    return usage(io, "report", "give the quiz file and, when it is not beside it, the score file");
  if (has_flag(a, "--csv") && has_flag(a, "--json")) return usage(io, "report", "choose --csv or --json");
  const std::string& quiz_path = a.positional[0];
  const std::string score_path = a.positional.size() == 2 ? a.positional[1] : score_file_beside(quiz_path);
  auto model = load_quiz(quiz_path);
  if (!model) return fail(io, model.error().message);
  std::error_code ec;
  if (a.positional.size() == 1 && !std::filesystem::exists(score_path, ec)) {
    return fail(io,
                "no score file " + score_path +
                    " beside the quiz: no attempt is recorded yet (or give the score file after the quiz)");
  }
  std::string bytes;
  auto scores = load_score_file(score_path, &bytes);
  if (!scores) return fail(io, scores.error().message);
  const std::size_t recorded = scores->header.widths.size() > quiz::kScoreFixedFields
                                   ? scores->header.widths.size() - quiz::kScoreFixedFields
                                   : 0;
  if (!bytes.empty() && recorded != model->questions.size()) {
    return fail(io, score_path + " records " + std::to_string(recorded) + " questions but " + quiz_path +
                        " has " + std::to_string(model->questions.size()) +
                        ": it is not this quiz's score file");
  }
  io.out << item_report(analyse_items(*model, *scores), score_format(a));
  return kExitOk;
}

}  // namespace velmar::tools
