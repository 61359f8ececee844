// Whole quiz files on the host: reading one into the writer's model, and
// replacing one safely.
#pragma once

#include <filesystem>
#include <string>

#include "platform/result.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"

namespace velmar::tools {

// Everything the file holds, as the model the writer takes: the header, the
// questions, the access numbers (used ones negated), the documents with
// their lines, and the graphics with both images.
platform::Result<quiz::QuizModel> read_quiz_model(const quiz::QuizFile& file);
platform::Result<quiz::QuizModel> read_quiz_model(const std::string& bytes);

// The bytes of a host file; errors name the file.
platform::Result<std::string> read_host_file(const std::filesystem::path& path);

// Writes the bytes through a temporary file in the same folder and a rename,
// so the file is either the old one or the new one. An existing file keeps
// its mode. A quiz program that has the old file open keeps the old bytes.
platform::Status replace_host_file(const std::filesystem::path& path, const std::string& bytes);

// Replaces a quiz file as replace_host_file does, holding the old file's
// exclusive lock across the rename: a quiz program locking out an access
// number either finishes first or finds the new file under the name once it
// gets the lock. A change of the old file that was cut short is rolled back
// first, so that its journal is never applied to the new file.
platform::Status replace_quiz_file(const std::filesystem::path& path, const std::string& bytes);

}  // namespace velmar::tools
