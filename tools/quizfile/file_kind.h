// What kind of file a command was given: a quiz file, a score file, a quiz
// source or anything else, so that a wrong file gets a message that says
// what it is and what to do, rather than the numbers a reader for another
// kind of file would make of its bytes.
#pragma once

#include <string>
#include <string_view>

namespace velmar::tools {

enum class FileKind { quiz, score, source, other };

// `expected` is tried first: a file that reads as the kind the command
// wants is taken as that kind.
FileKind file_kind(std::string_view bytes, FileKind expected);

// The one-line message for a file of kind `found` given where `expected`
// was wanted (found != expected, found != other): what the file is and the
// command to use instead, e.g. "GEO.QIZ is a quiz file; its scores are in
// GEO.SCR: velmar-quizfile scores GEO.SCR".
std::string wrong_kind_message(const std::string& path, FileKind found, FileKind expected);

// The score file beside a quiz file: the same name with .SCR (.scr when the
// quiz's extension is in lower case).
std::string score_file_beside(const std::string& quiz_path);

}  // namespace velmar::tools
