// A quiz with its scrambled fields made again with the fixed key bytes
// build uses, so that two builds of one quiz compare byte for byte whatever
// keys scrambled the first.
#pragma once

#include <string>

#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/scramble.h"

namespace velmar::testing {

inline quiz::QuizModel with_fixed_keys(quiz::QuizModel m) {
  for (auto& q : m.questions) q.code_field = quiz::scramble_answer_code(q.answer_code, quiz::fixed_keys());
  if (quiz::password_is_blank(m.header.password_field)) {
    m.header.password_field = std::string(16, ' ');
  } else if (auto scrambled = quiz::scramble_password(quiz::unscramble_password(m.header.password_field),
                                                      quiz::fixed_keys())) {
    m.header.password_field = *scrambled;
  }
  return m;
}

}  // namespace velmar::testing
