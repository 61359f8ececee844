// What the commands of velmar-quizfile share: splitting their arguments,
// the error and usage lines, and reading a quiz or score file with
// messages that name it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/score_file.h"
#include "quizfile/commands.h"
#include "quizfile/score_report.h"

namespace velmar::tools {

// One command's arguments after the command's name.
struct Args {
  std::vector<std::string> positional;
  std::vector<std::string> flags;  // in order, with their values folded in for -o and --config
  std::string output;
  std::string config;
  std::string pictures;
  std::string format;
  bool help = false;
};

// Splits the arguments of one command (args[0] is its name) the GNU way
// (options/long_options.h): `known` names its options ("-o", which is
// --output too, or "--NAME"); -o, --config, --pictures and --format take a
// value; --help and -h are known to every command. `flags` gets each known
// name as it stands in `known`, however it was written. A line that cannot
// be used is written to io.err as the command's usage error: false.
bool parse_args(const std::vector<std::string>& args, const std::vector<std::string>& known, Args& parsed,
                CommandIo& io, const std::string& command);

bool has_flag(const Args& a, const std::string& flag);

// Text for the instructor's terminal: a file name (or anything read from a
// file) may hold any bytes, and an ESC among them would start a terminal
// command. Control bytes and bytes that are not UTF-8 are shown as \xHH
// (escaped_text.h); backslashes stay, so that what is escaped already reads
// the same.
std::string shown(std::string_view text);

// Writes "velmar-quizfile: warning: [FILE: ]TEXT" (shown) on the error stream.
void warn(CommandIo& io, std::string_view text, std::string_view file = {});

// Writes "velmar-quizfile: MESSAGE" to io.err; kExitFailure.
int fail(CommandIo& io, const std::string& message);

// Writes the command's usage error with the pointer to its --help;
// kExitUsage.
int usage(CommandIo& io, const std::string& command, const std::string& message);

// The quiz file's model (and its bytes, when asked); a change cut short is
// undone first. Errors name the file, and say so when it is another kind of
// file.
platform::Result<quiz::QuizModel> load_quiz(const std::string& path, std::string* file_bytes = nullptr);

// The score file's contents (and its bytes, when asked); errors as load_quiz's.
platform::Result<quiz::ScoreFile> load_score_file(const std::string& path, std::string* file_bytes = nullptr);

// The score file read in place (quiz::view_score_file) over `bytes`, which
// receives the file and must outlive the view; errors as load_quiz's.
platform::Result<quiz::ScoreFileView> load_score_view(const std::string& path, std::string& bytes);

// The output form --csv or --json asks for, else the readable table.
ScoreFormat score_format(const Args& a);

// A picture file a written source names: a file name, never a path.
struct PictureFile {
  std::string_view file_name;
  std::string_view bytes;
};

// Writes the pictures into `folder` (made when missing); refuses, before
// writing any, when one of them exists and `force` is not given.
platform::Status write_picture_files(const std::vector<PictureFile>& pictures,
                                     const std::filesystem::path& folder, bool force);

}  // namespace velmar::tools
