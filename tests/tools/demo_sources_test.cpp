// The bundled demo quizzes build and would run without problems.
#include <gtest/gtest.h>

#include <filesystem>

#include "quizfile/check_quiz.h"
#include "quizfile/quiz_source.h"

namespace velmar::tools {
namespace {

TEST(DemoSources, EveryDemoQuizBuildsWithoutProblems) {
  int quizzes = 0;
  for (const auto& course : std::filesystem::directory_iterator(VELMAR_DEMO_SOURCES)) {
    for (const auto& entry : std::filesystem::directory_iterator(course.path())) {
      if (entry.path().extension() != ".toml") continue;
      ++quizzes;
      auto model = read_quiz_source(entry.path(), BuildOptions{});
      ASSERT_TRUE(model.ok()) << model.error().message;
      EXPECT_EQ(check_quiz(*model), std::vector<std::string>{}) << entry.path();
      EXPECT_TRUE(quiz::write_quiz_file(*model).ok()) << entry.path();
    }
  }
  EXPECT_GE(quizzes, 3);
}

}  // namespace
}  // namespace velmar::tools
