/*
 * Joins a quiz file with its score file and writes an item analysis of the recorded attempts. The
 * quiz is loaded first, then the score file as a view over a local buffer; after their question
 * counts are compared, analyse_items works on both and the result is rendered as table, CSV, JSON
 * or HTML. The report is complete in memory before it goes to io.out or the -o file.
 */
#include "quizfile/command_list.h"

#include <filesystem>
#include <ostream>

#include "platform/codepage/ascii.h"
#include "quizfile/command_support.h"
#include "quizfile/file_kind.h"
#include "quizfile/item_report.h"
#include "quizfile/quiz_model_io.h"
#include "quizfile/report_text.h"

namespace velmar::tools {

namespace {

const char* const kReportHelp =
    "Usage: velmar-quizfile report NAME.QIZ [NAME.SCR] [--csv | --json | --html] [-o FILE]\n"
    "\n"
    "Item analysis over the attempts recorded in the score file (by default\n"
    "the .SCR beside the quiz): the attempts' mean, median and sample standard\n"
    "deviation (divided by n - 1) of the percentages and a histogram of them in\n"
    "ten bins; for each question the share answered right, how often each\n"
    "answer was picked (choice questions, with the answers' texts; the right one\n"
    "marked *), the most common wrong typed answers, each pair of a matching\n"
    "question and the share of pairs matched right, and the discrimination\n"
    "index: the share right among the best 27 % of the attempts less the share\n"
    "among the lowest 27 % (from -1 to 1; near 0 or below, the question does\n"
    "not tell strong from weak students).\n"
    "\n"
    "  --csv      one row per question (the attempt figures are left out): one\n"
    "             column per answer letter A-T with the attempts that picked it\n"
    "             (a matching question: that matched that pair right), then\n"
    "             the five most common wrong typed answers and their counts\n"
    "  --json     one object with the attempt figures and the questions\n"
    "  --html     one self-contained page with the histogram and the questions\n"
    "             as bars (no script, nothing loaded from elsewhere; prints)\n"
    "  -o FILE    write the report to FILE instead of the standard output\n";

}  // namespace

int report_command(const std::vector<std::string>& args, CommandIo& io) {
  Args a;
  if (!parse_args(args, {"--csv", "--json", "--html", "-o"}, a, io, "report")) return kExitUsage;
  if (a.help) return io.out << kReportHelp, kExitOk;
  if (a.positional.empty() || a.positional.size() > 2)
    return usage(io, "report", "give the quiz file and, when it is not beside it, the score file");
  // Each has_flag result adds 0 or 1, so a sum above 1 means that two or more forms were asked
  // for. Repeating the same flag still counts once.
  if (has_flag(a, "--csv") + has_flag(a, "--json") + has_flag(a, "--html") > 1)
    return usage(io, "report", "choose one of --csv, --json and --html");
  const std::string& quiz_path = a.positional[0];
  const std::string score_path = a.positional.size() == 2 ? a.positional[1] : score_file_beside(quiz_path);
  auto model = load_quiz(quiz_path);
  if (!model) return fail(io, model.error().message);
  std::error_code ec;
  // Only the guessed path gets this message; a score file the user named goes straight to
  // load_score_view, whose error names it. The error_code form of exists does not throw, and a
  // failed lookup counts as not found.
  if (a.positional.size() == 1 && !std::filesystem::exists(score_path, ec)) {
    return fail(io,
                "no score file " + score_path +
                    " beside the quiz: no attempt is recorded yet (or give the score file after the quiz)");
  }
  // The view in `scores` points into this string, so it must stay in scope and unchanged until the
  // analysis is done.
  std::string bytes;
  auto scores = load_score_view(score_path, bytes);
  if (!scores) return fail(io, scores.error().message);
  const std::size_t fields = scores->field_count();
  // A record has kScoreFixedFields fields and then one for each question. The comparison guards
  // the unsigned subtraction, which would wrap to a huge count when there are fewer fields than
  // that.
  const std::size_t recorded = fields > quiz::kScoreFixedFields ? fields - quiz::kScoreFixedFields : 0;
  // Catches a score file that belongs to another quiz: with 12 recorded questions and 10 in the
  // model the report is refused. An empty score file has no fields to compare, so it passes and is
  // analysed as it is.
  if (!bytes.empty() && recorded != model->questions.size()) {
    return fail(io, score_path + " records " + std::to_string(recorded) + " questions but " + quiz_path +
                        " has " + std::to_string(model->questions.size()) +
                        ": it is not this quiz's score file");
  }
  const ItemAnalysis analysis = analyse_items(*model, *scores);
  // HTML has to be picked out first, because score_format knows only --csv and --json and would
  // answer --html with the table. The title is trimmed of its blanks and converted from code page
  // 437 for the page.
  const std::string report =
      has_flag(a, "--html")
          ? item_report_html(analysis, cp437_text(platform::trim_blanks_view(model->header.title)))
          : item_report(analysis, score_format(a));
  if (a.output.empty()) {
    io.out << report;
  } else if (auto s = replace_host_file(a.output, report); !s) {
    return fail(io, s.error().message);
  }
  return kExitOk;
}

}  // namespace velmar::tools
