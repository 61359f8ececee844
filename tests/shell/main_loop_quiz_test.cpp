// The main loop with the real quiz run.
#include <gtest/gtest.h>

#include "quiz/quiz_run_world.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/record_source.h"
#include "quiz_files/score_file.h"
#include "quiz_files/scramble.h"
#include "shell/main_loop.h"

namespace velmar::quiz {
namespace {

using testing::QuizWorld;

// Keys for the name screen.
void give_name(QuizWorld& w, const std::string& name) { w.script.type(name).key("\r"); }

// The whole program with the real quiz run: the same quiz again for the same
// student ("2. Take this quiz again.": no password, no access number), then
// for another student from the main menu (both asked again), then goodbye.
TEST(MainLoopWithQuizzes, RepeatsAndHandsTheQuizToAnotherStudent) {
  QuizWorld w;
  QuizModel m = testing::choice_quiz(2);
  m.header.password_field = *scramble_password("CELL", fixed_keys());
  m.access_numbers = {555, 777};
  testing::set_option(m, 8, true);  // repeat quiz
  w.write_quiz(m);

  w.script.key(" ").key("\r");  // title, welcome; the course and its quiz are the only ones
  w.script.type("cell").key("\r").type("555").key("\r");
  give_name(w, "First");
  w.answer_all("11");
  w.script.type("2");  // take this quiz again
  give_name(w, "First");
  w.answer_all("12");
  w.script.type("3");  // leave the quiz
  w.script.type("1");  // main menu: another student
  w.script.type("cell").key("\r").type("777").key("\r");
  give_name(w, "Second");
  w.answer_all("22");
  w.script.type("3").type("4");
  const shell::ProgramEnd end = shell::run_program(w.program, quiz::take_quiz);
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(w.seen("Goodbye."));
  EXPECT_EQ(w.screens_with("Enter password").size(), 10u);  // five keys, twice: not in the repeat

  const ScoreFile scores = w.scores();
  ASSERT_EQ(scores.records.size(), 3u);
  const std::pair<const char*, const char*> expected[] = {{"FIRST               ", "      555"},
                                                          {"FIRST               ", "         "},
                                                          {"SECOND              ", "      777"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(scores.records[i][0], expected[i].first) << i;
    EXPECT_EQ(scores.records[i][6], expected[i].second) << i;
  }
  EXPECT_EQ(scores.records[0][3], "  2");
  EXPECT_EQ(scores.records[1][3], "  1");
  EXPECT_EQ(scores.records[2][3], "  0");
  auto file = QuizFile::open(std::make_unique<MemoryRecordSource>(w.read_course_file("CELLS.QIZ")));
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file->read_access_numbers()->entries, (std::vector<std::int32_t>{-555, -777}));
}

}  // namespace
}  // namespace velmar::quiz
