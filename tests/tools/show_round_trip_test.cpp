// show prints a source that builds the same quiz again.
#include <gtest/gtest.h>

#include "quiz_files/graphics.h"
#include "quiz_files/question_records.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/scramble.h"
#include "quizfile/quiz_model_io.h"
#include "quizfile/quiz_source.h"
#include "quizfile/show_source.h"
#include "tools/fixed_keys.h"
#include "tools/source_fixture.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;

// Checks that a quiz file turned into source text by show_quiz and parsed again gives the same
// quiz. A model is written to bytes, read back, shown as a source with its picture files, parsed
// and written once more, and the two byte strings are compared. One test starts from an ordinary
// source, the other from a model filled by hand with values that are hard to express in a source.
std::string written(const quiz::QuizModel& m) {
  auto bytes = quiz::write_quiz_file(m);
  EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.error().message);
  return bytes.ok() ? *bytes : std::string();
}

quiz::QuizModel rebuilt(const std::string& file_bytes, std::string* source_out = nullptr) {
  auto model = read_quiz_model(file_bytes);
  // Failures throw because gtest's ASSERT macros work only in functions that return void.
  if (!model) throw std::runtime_error(model.error().message);
  ShownQuiz shown = show_quiz(*model);
  // Copied out before the parse, so the caller has the text even if parsing throws.
  if (source_out) *source_out = shown.source;
  // The source names its pictures by file name, so they must be in this folder before the parse,
  // which gets the folder as its base path.
  TempFolder pictures;
  for (const auto& p : shown.pictures) pictures.write(p.file_name, p.bytes);
  auto again = parse_quiz_source(shown.source, "shown.toml", pictures.path(), BuildOptions{});
  if (!again) throw std::runtime_error(again.error().message + "\n" + shown.source);
  return std::move(*again);
}

TEST(ShowRoundTrip, BuildShowBuildGivesTheSameBytes) {
  TempFolder dir;
  auto model = read_quiz_source(testing::write_full_source(dir), BuildOptions{});
  ASSERT_TRUE(model.ok()) << model.error().message;
  const std::string first = written(*model);
  std::string source;
  // No key fixing is needed here: both files come from parsed sources, and parsing the same
  // content scrambles it the same way.
  EXPECT_EQ(written(rebuilt(first, &source)), first) << source;
  // The shown source reads like the original: keys and texts in the open.
  EXPECT_NE(source.find("password = 'mitosis'"), std::string::npos);
  EXPECT_NE(source.find("[[document]]\nname = 'CELL.TXT'\nreturn = 0\n"), std::string::npos);
  EXPECT_NE(source.find("C) Café \\ Lunch"), std::string::npos);
}

// The letter is stored twice, in the open and scrambled, so both fields are filled from the same
// code.
quiz::QuestionRecord question(char code, std::string text, platform::Random& random) {
  quiz::QuestionRecord q;
  q.answer_code = code;
  q.code_field = quiz::scramble_answer_code(code, quiz::random_keys(random));
  q.text = std::move(text);
  return q;
}

TEST(ShowRoundTrip, UnusualFilesComeBackTheSame) {
  platform::Random random(0.25);
  quiz::QuizModel m;
  // The survey instructions and the text with 500 letters below each make build choose the large
  // format.
  m.large = true;
  auto& h = m.header;
  h.title = "  Odd 'quiz'";
  h.course_title = "Course \"Q\" \x09\x0A\x0D";  // the pictures ○ ◙ ♪, not line breaks
  h.password_field = *quiz::scramble_password("Se cret", quiz::random_keys(random));
  // Three single quotes would end a TOML literal string, and a backslash starts an escape in a
  // basic one, so this text needs care in either form.
  h.graded_instructions = "Two  blanks@and \\ a backslash, ''' three quotes and a long line " +
                          std::string(40, '-') + " that wraps around somewhere near the end.";
  h.survey_instructions = "Survey text";
  h.survey_count = 32;  // a blank count: question 1 is not a survey question
  h.time_limit = 45;
  h.page_layout = 0xFF;
  h.settings.yes = {true, false, true, false, true, false, true, false, true};
  h.settings.fixed = {false, true, false, true, false, true, false, true, false, true, false, true};
  h.settings.question_seconds = 999;
  h.settings.graded_limit = 3;
  m.questions.push_back(question(
      'A', std::string("Glyphs \x01\xB0\xDB \t\n\r and a NUL ") + '\0' + " here A) one B) two", random));
  m.questions.push_back(question('Z', "   Leading blanks, " + std::string(500, 'y') + " A) a", random));
  auto q3 = question('B', "Not matching A) a B) b", random);
  q3.matching_count = 5;  // disagrees with the text; kept as stored
  q3.unused0 = 0;
  q3.unused4 = 200;
  q3.matching_flag = 'Q';
  q3.shuffle_limit = ' ';
  m.questions.push_back(q3);
  m.access_numbers = {7, -8, 999999999};
  // Empty lines at the start and the end count as lines and must not be trimmed away.
  m.documents.push_back({"A.TXT", {"", "  indented", "it's", "x '''", "\to\t", "", ""}, '1', 0});
  // The length 12 counts the NUL, which would otherwise cut the line to four characters.
  m.documents.push_back({"B.DOC", {std::string("nul \0 inside", 12)}, '5', 77});
  m.documents.push_back({"C.TXT", {}, '1', 0});  // no lines at all
  m.documents.push_back({"D.TXT", {""}, '1', 0});
  quiz::Graphic g;
  g.name = "PIC";
  g.full_image.assign(static_cast<std::size_t>(quiz::kFullImageBytes), '\x11');
  g.half_image.assign(static_cast<std::size_t>(quiz::kHalfImageBytes), '\x22');  // not the derived one
  m.graphics.push_back(g);

  const std::string file = written(m);
  // The comparison uses the model as read from the file, so both sides have been through the
  // writer and the reader.
  auto original = read_quiz_model(file);
  ASSERT_TRUE(original.ok()) << original.error().message;
  std::string source;
  quiz::QuizModel again = rebuilt(file, &source);
  // Scrambling keys differ between files; everything else must come back.
  EXPECT_EQ(written(testing::with_fixed_keys(again)), written(testing::with_fixed_keys(*original))) << source;
}

}  // namespace
}  // namespace velmar::tools
