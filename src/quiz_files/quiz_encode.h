// Encoders of single quiz-file records, shared by the readers' tests and the
// writer. Each returns one whole record of the format's length.
#pragma once

#include <string>

#include "quiz_files/quiz_file.h"

namespace velmar::quiz {

std::string encode_header(const QuizHeader& header, const RecordFormat& format, std::int16_t first_value);
std::string encode_question(const QuestionRecord& question, const RecordFormat& format);
std::string encode_document_directory(const DocumentDirectory& directory, const RecordFormat& format);
std::string encode_graphics_directory(const GraphicsDirectory& directory, const RecordFormat& format);

}  // namespace velmar::quiz
