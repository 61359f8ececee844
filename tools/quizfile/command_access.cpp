/*
 * Lists, restores or adds the access numbers of a quiz from the command line. access_command
 * settles mode and numbers first, so a usage mistake ends the run before the quiz file is opened.
 * Listing only reads the quiz and, where it loads, the score file. Adding and restoring go through
 * change_access_numbers, which gets one callback to run before a write and one that tells the user
 * about a wait for the lock.
 */
#include "quizfile/command_list.h"

#include <csignal>
#include <cstdlib>
#include <map>
#include <ostream>

#include "quizfile/access_edit.h"
#include "quizfile/access_usage.h"
#include "quizfile/command_support.h"
#include "quizfile/file_kind.h"
#include "quizfile/quiz_model_io.h"

namespace velmar::tools {

namespace {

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

// For the end-to-end tests only: with VELMAR_TEST_STOP_HOLDING_LOCK set in
// the environment the tool stops itself (SIGSTOP) once, before its first
// write, while it holds the quiz file's lock, so that a test can show what a
// student meets meanwhile and then let it go on (SIGCONT).
BeforeWrite stop_holding_lock() {
  if (std::getenv("VELMAR_TEST_STOP_HOLDING_LOCK") == nullptr) return {};
  // The flag lives in the closure, hence mutable, and keeps a later call from stopping the tool
  // again. After SIGCONT the run goes on from raise, and the ok status lets the write proceed.
  return [stopped = false]() mutable {
    if (!stopped) {
      stopped = true;
      std::raise(SIGSTOP);
    }
    return platform::ok_status();
  };
}

}  // namespace

int access_command(const std::vector<std::string>& args, CommandIo& io) {
  Args a;
  if (!parse_args(args, {"--list", "--restore", "--add"}, a, io, "access")) return kExitUsage;
  // Comes before the checks below, so help is shown even without a mode or a file.
  if (a.help) return io.out << kAccessHelp, kExitOk;
  // Each flag given adds 1, so no mode gives 0 and two modes give 2, and both are refused.
  int modes = has_flag(a, "--list") + has_flag(a, "--restore") + has_flag(a, "--add");
  if (modes != 1) return usage(io, "access", "choose one of --list, --restore and --add");
  if (a.positional.empty()) return usage(io, "access", "give the quiz file");
  const std::string path = a.positional[0];
  std::vector<std::int32_t> numbers;
  // One bad number refuses the whole call, so a list is not applied in part.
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
    // A score file that does not load is no error: uses stays empty and the plain list is printed.
    if (auto scores = load_score_file(score_file_beside(path))) uses = access_uses(*scores);
    io.out << (uses.empty() ? list_access_numbers(*model) : list_access_numbers(*model, uses));
    return kExitOk;
  }
  // --restore may come without numbers; the empty list then stands for all used ones.
  if (has_flag(a, "--add") && numbers.empty()) return usage(io, "access", "--add needs the numbers to add");
  // Gives a clearer message when the file can be read but is of another known kind. In other cases
  // the run goes on to change_access_numbers, whose own error is shown.
  if (auto bytes = read_host_file(path); bytes && !read_quiz_model(*bytes)) {
    if (FileKind kind = file_kind(*bytes, FileKind::quiz); kind != FileKind::other)
      return fail(io, wrong_kind_message(path, kind, FileKind::quiz));
  }

  auto notes = change_access_numbers(path, has_flag(a, "--add") ? AccessChange::add : AccessChange::restore,
                                     numbers, stop_holding_lock(), [&] {
                                       // Flushed so that the message is seen before the wait and
                                       // not after it.
                                       io.err << "velmar-quizfile: waiting for " << shown(path)
                                              << ": a quiz program has it locked...\n"
                                              << std::flush;
                                     });
  if (!notes) return fail(io, notes.error().message);
  for (const auto& n : *notes) io.out << shown(path) << ": " << shown(n) << "\n";
  return kExitOk;
}

}  // namespace velmar::tools
