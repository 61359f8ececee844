// The bundled demo quizzes build and would run without problems.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "quiz_files/quiz_file_writer.h"
#include "quizfile/check_quiz.h"
#include "quizfile/quiz_source.h"

namespace velmar::tools {
namespace {

TEST(DemoSources, EveryDemoQuizBuildsWithoutProblems) {
  int quizzes = 0;
  // The root is taken to hold one folder per course; a plain file directly in it would make the
  // inner iterator throw.
  for (const auto& course : std::filesystem::directory_iterator(VELMAR_DEMO_SOURCES)) {
    for (const auto& entry : std::filesystem::directory_iterator(course.path())) {
      if (entry.path().extension() != ".toml") continue;
      ++quizzes;
      auto model = read_quiz_source(entry.path(), BuildOptions{});
      // ASSERT ends the test here, since the lines below dereference the model; sources that come
      // later in the walk are then not tried.
      ASSERT_TRUE(model.ok()) << model.error().message;
      EXPECT_EQ(check_quiz(*model), std::vector<std::string>{}) << entry.path();
      EXPECT_TRUE(quiz::write_quiz_file(*model).ok()) << entry.path();
    }
  }
  // Without this floor an empty demo folder would pass, as no check in the loop would run.
  EXPECT_GE(quizzes, 3);
}

// The commented example of the format documentation builds as shown (its
// document and picture are the demo's).
TEST(DemoSources, TheDocumentedExampleBuilds) {
  std::ifstream in(VELMAR_DOCS "/quiz-source.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  const std::size_t start = doc.find("```toml\n");
  ASSERT_NE(start, std::string::npos);
  // The opening fence with its newline is 8 characters long; searching from start + 8 skips it, so
  // that the match is the closing fence.
  const std::size_t end = doc.find("```", start + 8);
  const std::string example = doc.substr(start + 8, end - start - 8);
  auto model = parse_quiz_source(example, "quiz-source.md", VELMAR_DEMO_SOURCES "/BIOLOGY", BuildOptions{});
  ASSERT_TRUE(model.ok()) << model.error().message;
  EXPECT_EQ(check_quiz(*model), std::vector<std::string>{});
  EXPECT_EQ(model->questions.size(), 4u);
}

}  // namespace
}  // namespace velmar::tools
