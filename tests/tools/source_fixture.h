// A quiz source that uses every feature of the source format, with its
// document file and picture, written into a temporary folder.
#pragma once

#include <string>

#include "platform/temp_folder.h"

namespace velmar::testing {

// 60 characters a line would hold 59; the second line of the file wraps.
inline const char* const kFullDocumentFile =
    "Cells are the units of life.\n"
    "\tIndented by a tab.\n"
    "A long line that goes on and on past the fifty-nine column limit of a document\n"
    "\n"
    "See also:   [EXTRA.DOC].\n";

inline const char* const kFullSource = R"(# Every feature of the source format.
title = "Cells and Tissues"
course = "Biology 101"
password = "mitosis"
calculator = false
reserved_flag = true
page_layout = { top = 2, lines = 60, bottom = 1, fixed = true }
instructions = '''
Read each question carefully.@Press the number
    of your answer.'''
access_numbers = [1001, -1002, 1003]

[options]
record_score = true
print_score_slip = { value = false, fixed = false }
random_question_order = { value = true, fixed = true }
random_answer_order = { value = true }
print_instructions = true
review_answers = { value = false, fixed = false }
show_correct_answers = false
repeat_quiz = true
review_wrong_answers = { value = true, fixed = false }
question_time_limit = { value = 30, fixed = false }
quiz_time_limit = 15
selected_questions = { value = 2, fixed = true }

[[question]]
key = "Z"
text = "How many hours did you study? A) None B) One C) More"

[[question]]
key = "b"
shuffle = 4
text = "Which organelle makes energy? [CELL.TXT] A) Nucleus B) Mitochondrion C) Ribosome D) Golgi E) None of these"

[[question]]
key = "A"
shuffle = "@"
text = "The jelly inside a cell is the ____. A) cytoplasm FITB cytoplasm*cytosol :: Also called the cytosol."

[[question]]
text = 'Match each part with its job. [HEART.BMP] A) Membrane \ Border B) Nucleus \ Control C) Café \ Lunch'
byte0 = 7

[[document]]
name = "cell.txt"
file = "cell.txt"
return = 0

[[document]]
name = "EXTRA.DOC"
wrap = false
return = 2
text = """
First line
Second line
"""

[[graphic]]
name = "heart.bmp"
file = "heart.pbm"
)";

// A 16 x 4 picture: rows 0 and 1 differ, so the half-height image ORs them.
inline std::string heart_pbm() {
  return std::string("P4\n16 4\n") + std::string("\xF0\x00", 2) + std::string("\x0F\x01", 2) +
         std::string("\xAA\xAA", 2) + std::string("\x00\x00", 2);
}

// Writes the source and its side files; returns the source path.
inline std::filesystem::path write_full_source(const platform::testing::TempFolder& dir,
                                               const std::string& source = kFullSource) {
  dir.write("cell.txt", kFullDocumentFile);
  dir.write("heart.pbm", heart_pbm());
  return dir.write("cells.toml", source);
}

}  // namespace velmar::testing
