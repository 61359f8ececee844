// Bytes from a file or a name shown in a message. A quiz file, a score file
// or a folder listing can hold any bytes; printed raw, an ESC starts a
// terminal command (ESC c resets the terminal) and a stray byte above 0x7F
// is not UTF-8. The message shows such bytes as \x1b instead.
#pragma once

#include <string>
#include <string_view>

namespace velmar::platform {

// The bytes with every control byte (0x00-0x1F, 0x7F, and the C1 controls
// U+0080-U+009F), every byte that is not part of a valid UTF-8 character, and
// the bidirectional formatting characters written as \xHH (two lower-case
// hex digits a byte); a backslash becomes \\ so that the form reads back
// unambiguously (unless keep_backslashes: DOS paths in the system log read
// better as they are). Valid printable text stays as it is.
std::string escaped(std::string_view bytes, bool keep_backslashes = false);

}  // namespace velmar::platform
