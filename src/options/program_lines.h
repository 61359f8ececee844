// The lines the three programs print the same way.
#pragma once

#include <string>
#include <string_view>

namespace velmar::cli {

// The --version line: "PROGRAM (Velmar Quiz) VERSION" and a newline.
std::string version_line(std::string_view program);

// The line for a command line that cannot be used, with the pointer to the
// help: "PROGRAM: MESSAGE (see PROGRAM --help)" and a newline. `program` may
// name a command too ("velmar-quizfile build"). The message's control
// characters come out as \xNN: a word typed on the command line may hold an
// ESC or a line break, which must neither reach the terminal as a command
// nor split the line.
std::string usage_error_line(std::string_view program, std::string_view message);

}  // namespace velmar::cli
