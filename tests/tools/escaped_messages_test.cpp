// Bytes from a damaged quiz file reach the instructor's terminal escaped: no
// command prints a control byte or a byte that is not UTF-8.
#include <gtest/gtest.h>

#include <memory>

#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/record_source.h"
#include "quizfile/quiz_source.h"
#include "tools/command_runner.h"
#include "tools/source_fixture.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;

using testing::CommandOutcome;
CommandOutcome run(const std::vector<std::string>& args) { return testing::run_command(args); }

// The first control byte, or byte above 0x7E, in the text; line breaks end
// the messages and are allowed.
std::string first_unsafe_byte(const std::string& text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u != '\n' && (u < 0x20 || u >= 0x7F)) return "byte " + std::to_string(u);
  }
  return "";
}

// A quiz whose access-number count holds ESC c (the terminal reset) and a
// byte that is not UTF-8.
std::string damaged_quiz() {
  const char* source =
      "title = 'T'\ncourse = 'C'\naccess_numbers = [1, 2]\n[[question]]\nkey = 'A'\ntext = 'Q A) a'\n";
  auto model = parse_quiz_source(source, "a.toml", ".", BuildOptions{});
  if (!model) throw std::runtime_error(model.error().message);
  std::string bytes = *quiz::write_quiz_file(*model);
  auto file = quiz::QuizFile::open(std::make_unique<quiz::MemoryRecordSource>(bytes));
  if (!file) throw std::runtime_error(file.error().message);
  const auto at = static_cast<std::size_t>(file->first_access_record() - 1) *
                  static_cast<std::size_t>(file->format().record_length);
  bytes.replace(at, 3, "1\x1b\x9b");
  return bytes;
}

TEST(EscapedMessages, DamagedQuizFilePrintsNoControlBytes) {
  TempFolder dir;
  const std::string qiz = dir.write("BAD.QIZ", damaged_quiz()).string();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check", qiz}, std::vector<std::string>{"show", qiz},
        std::vector<std::string>{"access", qiz, "--list"}}) {
    CommandOutcome r = run(args);
    EXPECT_EQ(r.code, kExitFailure) << args[0];
    EXPECT_NE(r.err.find("access-number count \"1\\x1b\\x9b\" is not a number"), std::string::npos)
        << args[0] << ": " << r.err;
    EXPECT_EQ(first_unsafe_byte(r.out + r.err), "") << args[0];
  }
}

// A file named with a terminal command (ESC ] 0 ; ... BEL sets the window's
// title) is shown escaped in every line that names it: the error lines of
// check, scores and build, and check's and build's report lines.
TEST(EscapedMessages, FileNamesHoldingTerminalCommandsAreShownEscaped) {
  TempFolder dir;
  const std::string title = "\x1b]0;owned\x07";
  const std::string shown = "\\x1b]0;owned\\x07";
  const std::string source = testing::write_full_source(dir).string();
  const std::string quiz = (dir / (title + ".QIZ")).string();
  const std::string missing = (dir / (title + "missing")).string();
  const std::string no_folder = (dir / title / "A.QIZ").string();
  struct Case {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"build", source, "-o", quiz}, kExitOk},
      {{"check", quiz}, kExitOk},
      {{"check", missing}, kExitFailure},
      {{"scores", missing}, kExitFailure},
      {{"build", missing}, kExitFailure},
      {{"build", source, "-o", no_folder}, kExitFailure},
      {{"access", missing, "--add", "5"}, kExitFailure},
  };
  for (const auto& c : cases) {
    const std::string what = ::testing::PrintToString(c.args);
    CommandOutcome r = run(c.args);
    EXPECT_EQ(r.code, c.code) << what << ": " << r.err;
    EXPECT_NE((r.out + r.err).find(shown), std::string::npos) << what << ": " << r.out << r.err;
    EXPECT_EQ(first_unsafe_byte(r.out + r.err), "") << what << ": " << r.out << r.err;
  }
}

}  // namespace
}  // namespace velmar::tools
