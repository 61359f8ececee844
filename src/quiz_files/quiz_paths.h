// The paths of a quiz's files in a course directory.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace velmar::quiz {

using platform::Error;
using platform::Result;
using platform::Status;

// drive + course directory + "\" + trimmed name + ".QIZ" / ".SCR". The name
// must be a plain file name: not empty, no path separators, drive colon,
// wildcards, control characters or leading dot (an Error otherwise).
Result<std::string> quiz_file_path(std::string_view drive, std::string_view course_dir,
                                   std::string_view quiz_name);
Result<std::string> score_file_path(std::string_view drive, std::string_view course_dir,
                                    std::string_view quiz_name);

}  // namespace velmar::quiz
