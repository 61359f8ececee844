/*
 * Holds the steps the commands have in common. A command first runs parse_args, which reports its
 * own errors through usage, and then loads files with the load functions, whose errors carry the
 * path and are printed by the command through fail. Texts for the error stream pass through shown,
 * so messages are handed over unescaped.
 */
#include "quizfile/command_support.h"

#include <ostream>
#include <span>

#include "options/long_options.h"
#include "options/program_lines.h"
#include "platform/codepage/escaped_text.h"
#include "quiz_files/edit_journal.h"
#include "quiz_files/record_source.h"
#include "quizfile/file_kind.h"
#include "quizfile/quiz_model_io.h"

namespace velmar::tools {

bool parse_args(const std::vector<std::string>& args, const std::vector<std::string>& known, Args& parsed,
                CommandIo& io, const std::string& command) {
  // The rule of each known option, "-o" also as --output; --help (-h) for
  // every command at the end.
  std::vector<cli::OptionRule> rules;
  // A new option that takes a value must be added to this test and to the assignments further
  // down; otherwise it is parsed as a plain flag. Rules are pushed in the order of `known`, which
  // lets a rule's index serve as an index into `known`.
  for (const std::string& name : known) {
    const bool has_value = name == "-o" || name == "--config" || name == "--pictures" || name == "--format";
    const cli::Takes takes = has_value ? cli::Takes::value : cli::Takes::nothing;
    // The name without its two dashes is a view into the string in `known`, so the loop variable
    // has to stay a reference: a copy would leave the rule dangling.
    rules.push_back(name == "-o" ? cli::OptionRule{"output", 'o', takes}
                                 : cli::OptionRule{std::string_view(name).substr(2), '\0', takes});
  }
  rules.push_back({"help", 'h'});
  // Drops the command's name. The test for an empty list is needed because subspan(1) of an empty
  // span is undefined.
  const cli::ParsedArgs line =
      cli::parse_args(std::span(args).subspan(args.empty() ? 0 : 1), std::span(rules));
  if (!line.error.empty()) {
    usage(io, command, line.error);
    return false;
  }
  for (const auto& [rule, value] : line.options) {
    // Help was pushed after the known options, so its index equals known.size(). It has to be
    // caught here, as known[rule] would be out of range.
    if (rule == known.size()) {
      parsed.help = true;
      continue;
    }
    const std::string& name = known[rule];
    if (name == "-o") parsed.output = value;
    if (name == "--config") parsed.config = value;
    if (name == "--pictures") parsed.pictures = value;
    if (name == "--format") parsed.format = value;
    // Value options are recorded as well, so has_flag also answers whether -o was given. A
    // repeated option appears here twice, while its value is overwritten by the later one.
    parsed.flags.push_back(name);
  }
  parsed.positional = line.operands;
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
  io.err << cli::usage_error_line("velmar-quizfile " + command, shown(message));
  return kExitUsage;
}

platform::Result<quiz::QuizModel> load_quiz(const std::string& path, std::string* file_bytes) {
  // A change cut short (a kill mid-way) is undone before the quiz is read.
  if (platform::Status s = quiz::recover_quiz_file(path); !s) return s.error();
  auto bytes = read_host_file(path);
  if (!bytes) return bytes.error();
  auto model = read_quiz_model(*bytes);
  if (!model) {
    // The kind is looked up only after parsing failed, to give a more useful message, such as when
    // a score file was named instead of a quiz. The error code of the failed parse is kept either
    // way.
    if (FileKind kind = file_kind(*bytes, FileKind::quiz); kind != FileKind::other)
      return platform::Error{model.error().code, wrong_kind_message(path, kind, FileKind::quiz)};
    return platform::Error{model.error().code, path + ": not a readable quiz file: " + model.error().message};
  }
  // Moved out last, because the parse and the error branch above still read the bytes. On failure
  // the caller's string stays as it was.
  if (file_bytes != nullptr) *file_bytes = std::move(*bytes);
  return model;
}

namespace {

// Shared by both score loaders so that they word their errors alike: a recognised file of another
// kind is named as such, anything else gets the reader's own message.
platform::Error score_file_error(const std::string& path, const std::string& bytes,
                                 const platform::Error& e) {
  if (FileKind kind = file_kind(bytes, FileKind::score); kind != FileKind::other)
    return platform::Error{e.code, wrong_kind_message(path, kind, FileKind::score)};
  return platform::Error{e.code, path + ": not a readable score file: " + e.message};
}

}  // namespace

platform::Result<quiz::ScoreFile> load_score_file(const std::string& path, std::string* file_bytes) {
  auto bytes = read_host_file(path);
  if (!bytes) return bytes.error();
  // Reads from `bytes` without owning it, so the bytes may be moved to the caller only after
  // read_score_file is done.
  quiz::MemoryRecordSource source(*bytes);
  auto scores = quiz::read_score_file(source);
  if (!scores) return score_file_error(path, *bytes, scores.error());
  if (file_bytes != nullptr) *file_bytes = std::move(*bytes);
  return scores;
}

platform::Result<quiz::ScoreFileView> load_score_view(const std::string& path, std::string& bytes) {
  auto read = read_host_file(path);
  if (!read) return read.error();
  // Moved to the caller's string before the view is made, since the view points into that string.
  // Moving afterwards could leave it pointing at the old storage. Unlike in load_score_file, the
  // caller's string is therefore filled even when the view fails.
  bytes = std::move(*read);
  auto view = quiz::view_score_file(bytes);
  if (!view) return score_file_error(path, bytes, view.error());
  return view;
}

ScoreFormat score_format(const Args& a) {
  return has_flag(a, "--csv")    ? ScoreFormat::csv
         : has_flag(a, "--json") ? ScoreFormat::json
                                 : ScoreFormat::table;
}

platform::Status write_picture_files(const std::vector<PictureFile>& pictures,
                                     const std::filesystem::path& folder, bool force) {
  // A separate pass over all pictures, so that a clash on the last one is found before the first
  // is written.
  for (const auto& p : pictures) {
    std::error_code ec;
    if (!force && std::filesystem::exists(folder / p.file_name, ec)) {
      return platform::Error{platform::ErrorCode::already_exists,
                             (folder / p.file_name).string() + " exists; give --force to replace it"};
    }
  }
  std::error_code made;
  // A quiz without pictures does not create the folder, even when one was named.
  if (!pictures.empty()) std::filesystem::create_directories(folder, made);
  for (const auto& p : pictures) {
    // Empty bytes mean that the picture could not be encoded. Pictures before it in the list are
    // already written by then and stay in the folder.
    if (p.bytes.empty())
      return platform::Error{platform::ErrorCode::io_error,
                             "cannot encode the picture " + std::string(p.file_name)};
    if (auto s = replace_host_file(folder / p.file_name, std::string(p.bytes)); !s) return s;
  }
  return platform::ok_status();
}

}  // namespace velmar::tools
