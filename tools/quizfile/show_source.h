// The readable source of a quiz file: the inverse of building, so that
// building the shown source gives the same quiz.
#pragma once

#include <string>
#include <vector>

#include "quiz_files/quiz_file_writer.h"

namespace velmar::tools {

// A picture file the source names: a one-bit PNG of a graphic's image.
struct ShownPicture {
  std::string file_name;  // letters, digits, "_", "-" and ".png": never a path
  std::string bytes;
};

struct ShownQuiz {
  std::string source;  // UTF-8 TOML
  std::vector<ShownPicture> pictures;
};

// The model as source text and picture files. Documents are shown inline as
// text; each graphic is a 480 x 384 PNG (file), and a 480 x 192 one
// (half_file) when its half-height image is not the one build would make
// from the full one.
ShownQuiz show_quiz(const quiz::QuizModel& model);

}  // namespace velmar::tools
