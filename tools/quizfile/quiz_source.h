// The readable source of a quiz (TOML) and its translation to the quiz
// file's model. The format is described in docs/quiz-source.md.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/scramble.h"

namespace velmar::tools {

struct BuildOptions {
  bool force_large = false;  // the large record format even when the texts fit the small one
  // Key bytes for the scrambled password and answer codes. The default
  // (fixed keys) makes the same source give the same file every time.
  quiz::KeySource keys = quiz::fixed_keys();
  // Where to note the characters the code page lacks, which are then written
  // as their closest letters; without it such a character is an error.
  std::vector<std::string>* replaced_characters = nullptr;
};

// Reads the source file; documents and graphics named by `file` are read
// relative to its folder. Errors name the file and the line.
platform::Result<quiz::QuizModel> read_quiz_source(const std::filesystem::path& source_file,
                                                   const BuildOptions& options);

// The same from text: `label` names it in messages, `base_dir` is where
// relative file names point.
platform::Result<quiz::QuizModel> parse_quiz_source(std::string_view toml_text, std::string_view label,
                                                    const std::filesystem::path& base_dir,
                                                    const BuildOptions& options);

// The option keys, in option order (1..12).
inline constexpr const char* kOptionKeys[12] = {
    "record_score",         "print_score_slip",    "random_question_order", "random_answer_order",
    "print_instructions",   "review_answers",      "show_correct_answers",  "repeat_quiz",
    "review_wrong_answers", "question_time_limit", "quiz_time_limit",       "selected_questions",
};

// The question text's join rule: a line break, with the blanks and tabs
// around it, becomes one blank; other tabs become blanks.
std::string join_source_lines(std::string_view text);

}  // namespace velmar::tools
