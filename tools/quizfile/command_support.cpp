#include "quizfile/command_support.h"

#include <algorithm>
#include <ostream>

#include "platform/codepage/escaped_text.h"
#include "quiz_files/edit_journal.h"
#include "quiz_files/record_source.h"
#include "quizfile/file_kind.h"
#include "quizfile/quiz_model_io.h"

namespace velmar::tools {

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

std::string shown(std::string_view text) { return platform::escaped(text, true); }

void warn(CommandIo& io, std::string_view text, std::string_view file) {
  io.err << "velmar-quizfile: warning: ";
  if (!file.empty()) io.err << shown(file) << ": ";
  io.err << shown(text) << "\n";
}

int fail(CommandIo& io, const std::string& message) {
  io.err << "velmar-quizfile: " << shown(message) << "\n";
  return kExitFailure;
}

int usage(CommandIo& io, const std::string& command, const std::string& message) {
  io.err << "velmar-quizfile " << command << ": " << shown(message) << " (see velmar-quizfile " << command
         << " --help)\n";
  return kExitUsage;
}

platform::Result<quiz::QuizModel> load_quiz(const std::string& path, std::string* file_bytes) {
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

platform::Result<quiz::ScoreFile> load_score_file(const std::string& path, std::string* file_bytes) {
  auto bytes = read_host_file(path);
  if (!bytes) return bytes.error();
  quiz::MemoryRecordSource source(*bytes);
  auto scores = quiz::read_score_file(source);
  if (!scores) {
    if (FileKind kind = file_kind(*bytes, FileKind::score); kind != FileKind::other)
      return platform::Error{scores.error().code, wrong_kind_message(path, kind, FileKind::score)};
    return platform::Error{scores.error().code,
                           path + ": not a readable score file: " + scores.error().message};
  }
  if (file_bytes != nullptr) *file_bytes = std::move(*bytes);
  return scores;
}

ScoreFormat score_format(const Args& a) {
  return has_flag(a, "--csv")    ? ScoreFormat::csv
         : has_flag(a, "--json") ? ScoreFormat::json
                                 : ScoreFormat::table;
}

}  // namespace velmar::tools
