// The paths of a quiz's files.
#include "quiz_files/quiz_paths.h"

#include "platform/codepage/ascii.h"
#include "platform/codepage/escaped_text.h"

namespace velmar::quiz {

namespace {

// The quiz name comes from a directory listing or the command line; it must
// name a file in the course directory and nothing else.
Result<std::string> checked_name(std::string_view quiz_name) {
  // All checks, the length limit included, apply to the trimmed name, which is also what is
  // returned.
  std::string_view name = platform::trim_blanks_view(quiz_name);
  auto refuse = [&](const char* why) {
    // The name is escaped because it may hold the very control characters being refused.
    return Error{platform::ErrorCode::bad_name, "quiz name \"" + platform::escaped(name) + "\": " + why};
  };
  // Has to come before front(), which is undefined on an empty view.
  if (name.empty()) return refuse("empty");
  if (name.size() > 64) return refuse("too long");
  // Also rules out "." and "..", which name directories.
  if (name.front() == '.') return refuse("starts with a dot");
  for (char c : name) {
    // Where char is signed, code page bytes from 128 up would be negative and count as control
    // characters without this cast.
    auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) return refuse("contains a control character");
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      return refuse("contains a path or wildcard character");
  }
  return std::string(name);
}

Result<std::string> file_path(std::string_view drive, std::string_view course_dir, std::string_view quiz_name,
                              const char* extension) {
  auto name = checked_name(quiz_name);
  if (!name) return name.error();
  std::string path(drive);
  path += course_dir;
  // Adds the separator only where it is missing: "C:" with "\" gives "C:\", and "C:" with "\QUIZ"
  // gives "C:\QUIZ\". Only the quiz name is checked here; drive and course_dir are used as given.
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + *name + extension;
}

}  // namespace

Result<std::string> quiz_file_path(std::string_view drive, std::string_view course_dir,
                                   std::string_view quiz_name) {
  return file_path(drive, course_dir, quiz_name, ".QIZ");
}

// Shares file_path with quiz_file_path, so both files lie in one directory under the same checked
// name.
Result<std::string> score_file_path(std::string_view drive, std::string_view course_dir,
                                    std::string_view quiz_name) {
  return file_path(drive, course_dir, quiz_name, ".SCR");
}

}  // namespace velmar::quiz
