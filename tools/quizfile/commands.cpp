#include "quizfile/commands.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>
#include <random>

#include "platform/codepage/ascii.h"
#include "platform/codepage/cp437.h"
#include "platform/files/file_system.h"
#include "quiz_files/edit_journal.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/record_source.h"
#include "quiz_files/score_file.h"
#include "quiz_files/scramble.h"
#include "quizfile/access_edit.h"
#include "quizfile/access_usage.h"
#include "quizfile/check_quiz.h"
#include "quizfile/file_kind.h"
#include "quizfile/import_formats.h"
#include "quizfile/item_report.h"
#include "quizfile/quiz_model_io.h"
#include "quizfile/quiz_source.h"
#include "quizfile/score_report.h"
#include "quizfile/show_source.h"
#include "settings/master_password.h"
#include "settings/settings.h"

namespace velmar::tools {

namespace {

const char* const kMainHelp =
    "Usage: velmar-quizfile COMMAND [ARGUMENTS]\n"
    "\n"
    "The instructors' tool of Velmar Quiz: builds quiz files from readable\n"
    "sources and looks into quiz and score files.\n"
    "\n"
    "Commands:\n"
    "  build SOURCE [-o NAME.QIZ] [--large]   make a quiz file from a source\n"
    "  show NAME.QIZ [-o SOURCE] [--force]     print the quiz as a source (pictures as PNG)\n"
    "  check NAME.QIZ ...                      report what would go wrong at quiz time\n"
    "  scores NAME.SCR [--csv | --json]        list the recorded attempts\n"
    "  report NAME.QIZ [NAME.SCR] [--csv | --json]\n"
    "                                          item analysis over the recorded attempts\n"
    "  import FILE [--format gift|aiken] [-o SOURCE]\n"
    "                                          make a source from GIFT or Aiken questions\n"
    "  access NAME.QIZ --list | --restore [N ...] | --add N ...\n"
    "                                          list, give back or add access numbers\n"
    "  master-password [--config FILE] [--clear]\n"
    "                                          set or remove the master password\n"
    "\n"
    "'velmar-quizfile --version' (or -V) prints the version.\n"
    "'velmar-quizfile COMMAND --help' describes a command. The source format is\n"
    "described in /usr/share/doc/velmar-quiz/quiz-source.md (docs/quiz-source.md\n"
    "in the source).\n";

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

const char* const kCheckHelp =
    "Usage: velmar-quizfile check NAME.QIZ ...\n"
    "\n"
    "Reports what would go wrong when students take the quiz: improper answer\n"
    "codes, questions or answers over 20 lines, matching tables over 68\n"
    "columns, links to documents or graphics the file does not hold, documents\n"
    "nested deeper than 20 levels (or in a circle), more than 12 links on a\n"
    "19-line document page, a survey count that disagrees with the Z keys, a\n"
    "file longer than its records need. Exits with 1 when it finds a problem.\n";

const char* const kScoresHelp =
    "Usage: velmar-quizfile scores NAME.SCR [--csv | --json]\n"
    "\n"
    "Lists the attempts recorded in a score file, one per row: name, percent,\n"
    "points, score, date, time, access number and each question's mark and\n"
    "answer. The default is a readable table; --csv writes CSV with a header\n"
    "row, --json a JSON array of objects.\n";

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

const char* const kImportHelp =
    "Usage: velmar-quizfile import FILE [--format gift|aiken] [-o SOURCE.toml]\n"
    "\n"
    "Makes a quiz source from questions in another format (to SOURCE with -o,\n"
    "else on the standard output); build it afterwards. The format follows\n"
    "the file's extension (.gift: GIFT, .txt: Aiken) unless --format is given.\n"
    "\n"
    "GIFT: multiple choice, true/false, short answer (a fill-in question that\n"
    "accepts each answer given), matching, ::titles:: (kept as comments),\n"
    "// comments and the escapes \\~ \\= \\# \\{ \\} \\:. Aiken: multiple choice\n"
    "with 'ANSWER:'. What a quiz cannot hold (numeric questions, essays,\n"
    "partial weights other than 100 % and 0 %, several right answers) is\n"
    "skipped with a warning naming its line. The file must be UTF-8 text.\n";

const char* const kAccessHelp =
    "Usage: velmar-quizfile access NAME.QIZ --list\n"
    "       velmar-quizfile access NAME.QIZ --restore [N ...]\n"
    "       velmar-quizfile access NAME.QIZ --add N ...\n"
    "\n"
    "  --list           the access numbers, used and unused; who used each and\n"
    "                   when, from the score file beside the quiz (NAME.SCR)\n"
    "  --restore [N]    make used numbers unused again: all, or the ones named\n"
    "  --add N ...      add new numbers (1 to 999999999; at most 999 in a quiz)\n"
    "\n"
    "The quiz file is changed in place under the lock the quiz program takes\n"
    "when it locks out a used number, so this may be done while students take\n"
    "the quiz: numbers locked out meanwhile are kept.\n";

const char* const kMasterHelp =
    "Usage: velmar-quizfile master-password [--config FILE] [--clear]\n"
    "\n"
    "Sets the master password, which opens every quiz that has a password. It\n"
    "is read from the terminal without echo (twice) or, when the input is not a\n"
    "terminal, as one line from it; it has 1 to 8 characters and is compared in\n"
    "upper case. Only a salted hash is stored, in the settings file:\n"
    "FILE, else $VELMAR_CONFIG, else /etc/velmar-quiz/settings.toml.\n"
    "\n"
    "  --config FILE   the settings file\n"
    "  --clear         remove the master password\n";

struct Args {
  std::vector<std::string> positional;
  std::vector<std::string> flags;  // in order, with their values folded in for -o and --config
  std::string output;
  std::string config;
  std::string pictures;
  std::string format;
  bool help = false;
};

// Splits the arguments of one command; -o and --config (when the command
// knows them) take the next argument. Unknown options are an error.
bool parse_args(const std::vector<std::string>& args, const std::vector<std::string>& known, Args& parsed,
                CommandIo& io, const std::string& command) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      parsed.help = true;
    } else if ((a == "-o" || a == "--config" || a == "--pictures" || a == "--format") &&
               std::find(known.begin(), known.end(), a) != known.end()) {
      if (i + 1 >= args.size()) {
        io.err << "velmar-quizfile " << command << ": " << a << " needs a file name\n";
        return false;
      }
      (a == "-o"           ? parsed.output
       : a == "--config"   ? parsed.config
       : a == "--pictures" ? parsed.pictures
                           : parsed.format) = args[++i];
      parsed.flags.push_back(a);
    } else if (a.size() > 1 && a[0] == '-') {
      bool ok = false;
      for (const auto& k : known) ok = ok || k == a;
      if (!ok) {
        io.err << "velmar-quizfile " << command << ": unknown option " << a << " (see --help)\n";
        return false;
      }
      parsed.flags.push_back(a);
    } else {
      parsed.positional.push_back(a);
    }
  }
  return true;
}

bool has_flag(const Args& a, const std::string& flag) {
  for (const auto& f : a.flags)
    if (f == flag) return true;
  return false;
}

int fail(CommandIo& io, const std::string& message) {
  io.err << "velmar-quizfile: " << message << "\n";
  return kExitFailure;
}

int usage(CommandIo& io, const std::string& command, const std::string& message) {
  io.err << "velmar-quizfile " << command << ": " << message << " (see velmar-quizfile " << command
         << " --help)\n";
  return kExitUsage;
}

// The quiz file's bytes and model; errors name the file.
platform::Result<quiz::QuizModel> load_quiz(const std::string& path, std::string* file_bytes = nullptr) {
  // A change cut short (a kill mid-way) is undone before the quiz is read.
  if (platform::Status s = quiz::recover_quiz_file(path); !s) return s.error();
  auto bytes = read_host_file(path);
  if (!bytes) return bytes.error();
  auto model = read_quiz_model(*bytes);
  if (!model) {
    if (FileKind kind = file_kind(*bytes, FileKind::quiz); kind != FileKind::other)
      return platform::Error{model.error().code, wrong_kind_message(path, kind, FileKind::quiz)};
    return platform::Error{model.error().code, path + ": not a readable quiz file: " + model.error().message};
  }
  if (file_bytes != nullptr) *file_bytes = std::move(*bytes);
  return model;
}

std::string default_output(const std::string& source) {
  return platform::upper_case(std::filesystem::path(source).stem().string()) + ".QIZ";
}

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
  if (!has_flag(a, "--strict")) options.replaced_characters = &replaced;

  auto model = read_quiz_source(source, options);
  if (!model) return fail(io, model.error().message);
  for (const auto& r : replaced) io.err << "velmar-quizfile: warning: " << r << "\n";
  auto bytes = quiz::write_quiz_file(*model);
  if (!bytes) return fail(io, source + ": " + bytes.error().message);
  for (const auto& p : check_quiz(*model))
    io.err << "velmar-quizfile: warning: " << source << ": " << p << "\n";
  if (auto s = replace_host_file(output, *bytes); !s) return fail(io, s.error().message);
  io.out << output << ": " << model->questions.size() << " questions, " << (model->large ? "large" : "small")
         << " record format, " << bytes->size() << " bytes\n";
  return kExitOk;
}

// Writes the shown pictures into `folder` (made when missing); refuses, before writing any,
// when one of them exists and `force` is not given.
platform::Status write_pictures(const std::vector<ShownPicture>& pictures,
                                const std::filesystem::path& folder, bool force) {
  for (const auto& p : pictures) {
    std::error_code ec;
    if (!force && std::filesystem::exists(folder / p.file_name, ec)) {
      return platform::Error{platform::ErrorCode::already_exists,
                             (folder / p.file_name).string() + " exists; give --force to replace it"};
    }
  }
  std::error_code made;
  if (!pictures.empty()) std::filesystem::create_directories(folder, made);
  for (const auto& p : pictures) {
    if (p.bytes.empty())
      return platform::Error{platform::ErrorCode::io_error, "cannot encode the picture " + p.file_name};
    if (auto s = replace_host_file(folder / p.file_name, p.bytes); !s) return s;
  }
  return platform::ok_status();
}

int show_command(const std::vector<std::string>& args, CommandIo& io) {
  Args a;
  if (!parse_args(args, {"-o", "--pictures", "--force"}, a, io, "show")) return kExitUsage;
  if (a.help) return io.out << kShowHelp, kExitOk;
  if (a.positional.size() != 1) return usage(io, "show", "give one quiz file");
  auto model = load_quiz(a.positional[0]);
  if (!model) return fail(io, model.error().message);
  ShownQuiz shown = show_quiz(*model);
  std::filesystem::path folder = !a.pictures.empty() ? std::filesystem::path(a.pictures)
                                 : !a.output.empty() ? std::filesystem::path(a.output).parent_path()
                                                     : std::filesystem::path();
  if (folder.empty()) folder = ".";
  if (auto s = write_pictures(shown.pictures, folder, has_flag(a, "--force")); !s)
    return fail(io, s.error().message);
  if (a.output.empty()) {
    io.out << shown.source;
  } else if (auto s = replace_host_file(a.output, shown.source); !s) {
    return fail(io, s.error().message);
  }
  return kExitOk;
}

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
    if (auto extra = check_file_length(bytes)) problems.push_back(*extra);
    for (const auto& p : problems) io.out << path << ": " << p << "\n";
    if (problems.empty()) {
      io.out << path << ": no problems found\n";
    } else {
      result = kExitFailure;
    }
  }
  return result;
}

int scores_command(const std::vector<std::string>& args, CommandIo& io) {
  Args a;
  if (!parse_args(args, {"--csv", "--json"}, a, io, "scores")) return kExitUsage;
  if (a.help) return io.out << kScoresHelp, kExitOk;
  if (a.positional.size() != 1) return usage(io, "scores", "give one score file");
  if (has_flag(a, "--csv") && has_flag(a, "--json")) return usage(io, "scores", "choose --csv or --json");
  const std::string& path = a.positional[0];
  auto bytes = read_host_file(path);
  if (!bytes) return fail(io, bytes.error().message);
  quiz::MemoryRecordSource source(*bytes);
  auto scores = quiz::read_score_file(source);
  if (!scores) {
    if (FileKind kind = file_kind(*bytes, FileKind::score); kind != FileKind::other)
      return fail(io, wrong_kind_message(path, kind, FileKind::score));
    return fail(io, path + ": not a readable score file: " + scores.error().message);
  }
  ScoreFormat format = has_flag(a, "--csv")    ? ScoreFormat::csv
                       : has_flag(a, "--json") ? ScoreFormat::json
                                               : ScoreFormat::table;
  io.out << score_report(*scores, format);
  return kExitOk;
}

// For the end-to-end tests only: with VELMAR_TEST_STOP_HOLDING_LOCK set in
// the environment the tool stops itself (SIGSTOP) once, before its first
// write, while it holds the quiz file's lock, so that a test can show what a
// student meets meanwhile and then let it go on (SIGCONT).
BeforeWrite stop_holding_lock() {
  if (std::getenv("VELMAR_TEST_STOP_HOLDING_LOCK") == nullptr) return {};
  return [stopped = false]() mutable {
    if (!stopped) {
      stopped = true;
      std::raise(SIGSTOP);
    }
    return platform::ok_status();
  };
}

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
  auto bytes = read_host_file(score_path);
  if (!bytes) return fail(io, bytes.error().message);
  quiz::MemoryRecordSource source(*bytes);
  auto scores = quiz::read_score_file(source);
  if (!scores) {
    if (FileKind kind = file_kind(*bytes, FileKind::score); kind != FileKind::other)
      return fail(io, wrong_kind_message(score_path, kind, FileKind::score));
    return fail(io, score_path + ": not a readable score file: " + scores.error().message);
  }
  const std::size_t recorded = scores->header.widths.size() > quiz::kScoreFixedFields
                                   ? scores->header.widths.size() - quiz::kScoreFixedFields
                                   : 0;
  if (!bytes->empty() && recorded != model->questions.size()) {
    return fail(io, score_path + " records " + std::to_string(recorded) + " questions but " + quiz_path +
                        " has " + std::to_string(model->questions.size()) +
                        ": it is not this quiz's score file");
  }
  ScoreFormat format = has_flag(a, "--csv")    ? ScoreFormat::csv
                       : has_flag(a, "--json") ? ScoreFormat::json
                                               : ScoreFormat::table;
  io.out << item_report(analyse_items(*model, *scores), format);
  return kExitOk;
}

int import_command(const std::vector<std::string>& args, CommandIo& io) {
  Args a;
  if (!parse_args(args, {"-o", "--format"}, a, io, "import")) return kExitUsage;
  if (a.help) return io.out << kImportHelp, kExitOk;
  if (a.positional.size() != 1) return usage(io, "import", "give one file to import");
  const std::string& path = a.positional[0];
  std::string format = platform::upper_case(a.format);
  if (format.empty()) {
    const std::string ext = platform::upper_case(std::filesystem::path(path).extension().string());
    if (ext == ".GIFT") format = "GIFT";
    if (ext == ".TXT") format = "AIKEN";
    if (format.empty()) return usage(io, "import", "give --format gift or --format aiken");
  }
  if (format != "GIFT" && format != "AIKEN") return usage(io, "import", "the format is gift or aiken");
  auto bytes = read_host_file(path);
  if (!bytes) return fail(io, bytes.error().message);
  if (int line = first_line_not_utf8(*bytes))
    return fail(io, path + ":" + std::to_string(line) +
                        ": not UTF-8 text; save the file as UTF-8 and import it again");
  ImportResult imported = format == "GIFT" ? read_gift(*bytes, path) : read_aiken(*bytes, path);
  std::vector<std::string> warnings = imported.warnings;
  std::string title = std::filesystem::path(path).stem().string();
  const ImportedSource source = imported_source(imported, path, title, warnings);
  // In the order of the file's lines ("FILE:LINE: ...").
  auto line_of = [&](const std::string& w) {
    return std::atoi(w.c_str() + std::min(w.size(), path.size() + 1));
  };
  std::stable_sort(warnings.begin(), warnings.end(),
                   [&](const std::string& x, const std::string& y) { return line_of(x) < line_of(y); });
  for (const auto& w : warnings) io.err << "velmar-quizfile: warning: " << w << "\n";
  if (source.questions == 0) return fail(io, path + ": no question could be imported");
  if (a.output.empty()) {
    io.out << source.text;
  } else {
    if (auto s = replace_host_file(a.output, source.text); !s) return fail(io, s.error().message);
    io.out << a.output << ": " << source.questions << (source.questions == 1 ? " question" : " questions")
           << " imported\n";
  }
  return kExitOk;
}

int access_command(const std::vector<std::string>& args, CommandIo& io) {
  Args a;
  if (!parse_args(args, {"--list", "--restore", "--add"}, a, io, "access")) return kExitUsage;
  if (a.help) return io.out << kAccessHelp, kExitOk;
  int modes = has_flag(a, "--list") + has_flag(a, "--restore") + has_flag(a, "--add");
  if (modes != 1) return usage(io, "access", "choose one of --list, --restore and --add");
  if (a.positional.empty()) return usage(io, "access", "give the quiz file");
  const std::string path = a.positional[0];
  std::vector<std::int32_t> numbers;
  for (std::size_t i = 1; i < a.positional.size(); ++i) {
    auto n = parse_access_argument(a.positional[i]);
    if (!n) return usage(io, "access", n.error().message);
    numbers.push_back(*n);
  }
  if (has_flag(a, "--list")) {
    if (!numbers.empty()) return usage(io, "access", "--list takes no numbers");
    auto model = load_quiz(path);
    if (!model) return fail(io, model.error().message);
    // Who used each number, when the score file beside the quiz records it.
    std::map<std::int32_t, std::vector<AccessUse>> uses;
    if (auto scores_bytes = read_host_file(score_file_beside(path)); scores_bytes) {
      quiz::MemoryRecordSource scores_source(*scores_bytes);
      if (auto scores = quiz::read_score_file(scores_source)) uses = access_uses(*scores);
    }
    io.out << (uses.empty() ? list_access_numbers(*model) : list_access_numbers(*model, uses));
    return kExitOk;
  }
  if (has_flag(a, "--add") && numbers.empty()) return usage(io, "access", "--add needs the numbers to add");
  if (auto bytes = read_host_file(path); bytes && !read_quiz_model(*bytes)) {
    if (FileKind kind = file_kind(*bytes, FileKind::quiz); kind != FileKind::other)
      return fail(io, wrong_kind_message(path, kind, FileKind::quiz));
  }

  auto notes = change_access_numbers(path, has_flag(a, "--add") ? AccessChange::add : AccessChange::restore,
                                     numbers, stop_holding_lock(), [&] {
                                       io.err << "velmar-quizfile: waiting for " << path
                                              << ": a quiz program has it locked...\n"
                                              << std::flush;
                                     });
  if (!notes) return fail(io, notes.error().message);
  for (const auto& n : *notes) io.out << path << ": " << n << "\n";
  return kExitOk;
}

std::optional<std::string> read_line(std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

int master_password_command(const std::vector<std::string>& args, CommandIo& io) {
  Args a;
  if (!parse_args(args, {"--config", "--clear"}, a, io, "master-password")) return kExitUsage;
  if (a.help) return io.out << kMasterHelp, kExitOk;
  if (!a.positional.empty()) return usage(io, "master-password", "takes no file names (use --config FILE)");
  const auto path = quiz::settings_path(a.config);

  if (has_flag(a, "--clear")) {
    if (auto s = quiz::clear_master_password(path); !s) return fail(io, s.error().message);
    io.out << "The master password is removed from " << path.string() << ".\n";
    return kExitOk;
  }

  std::optional<std::string> typed;
  if (io.interactive && io.read_secret) {
    typed = io.read_secret("New master password: ");
    if (!typed) return fail(io, "no password given");
    auto again = io.read_secret("Type it again: ");
    if (!again || *again != *typed) return fail(io, "the two entries differ; nothing changed");
  } else {
    typed = read_line(io.in);
    if (!typed) return fail(io, "no password on the standard input");
  }
  auto cp437 = platform::cp437::from_utf8_strict(*typed);
  if (!cp437) return fail(io, "the password holds a character that is not in code page 437");
  if (std::string problem = quiz::master_password_problem(*cp437); !problem.empty()) return fail(io, problem);
  // The settings file's folder is made when it is missing (it usually is on
  // a new machine: /etc/velmar-quiz); say so, so that nobody wonders where
  // it came from.
  if (const auto folder = path.parent_path(); !folder.empty() && !std::filesystem::exists(folder))
    io.err << "velmar-quizfile: making the folder " << folder.string() << " for the settings file\n";
  if (auto s = quiz::set_master_password(path, *cp437); !s) return fail(io, s.error().message);
  io.out << "The master password is set in " << path.string() << ".\n";
  return kExitOk;
}

}  // namespace

int run_quizfile(const std::vector<std::string>& args, CommandIo& io) {
  if (args.empty()) {
    io.err << kMainHelp;
    return kExitUsage;
  }
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") return io.out << kMainHelp, kExitOk;
  if (command == "--version" || command == "-V")
    return io.out << "velmar-quizfile " VELMAR_VERSION "\n", kExitOk;
  if (command == "build") return build_command(args, io);
  if (command == "show") return show_command(args, io);
  if (command == "check") return check_command(args, io);
  if (command == "scores") return scores_command(args, io);
  if (command == "report") return report_command(args, io);
  if (command == "import") return import_command(args, io);
  if (command == "access") return access_command(args, io);
  if (command == "master-password") return master_password_command(args, io);
  io.err << "velmar-quizfile: unknown command " << command << " (see velmar-quizfile --help)\n";
  return kExitUsage;
}

}  // namespace velmar::tools
