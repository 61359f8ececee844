// Messages for a wrong kind of file, misspelt keys and TOML escapes, and
// --version.
#include <gtest/gtest.h>

#include "quiz_files/record_source.h"
#include "quiz_files/score_file.h"
#include "quizfile/near_words.h"
#include "quizfile/quiz_source.h"
#include "tools/command_runner.h"
#include "tools/source_fixture.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;
using testing::run_command;

// Runs the quiz tool's commands and parser on wrong input and compares the messages they give
// back. The first test needs one real file of each kind, so a quiz is built from a source and a
// score file is made in memory by score_file_bytes, then each is handed to commands that expect
// another kind. The later tests feed short TOML strings to parse_quiz_source, check the word
// distance behind the "did you mean" hints, and ask for the version. Messages are mostly matched
// by prefix or part.
std::string score_file_bytes() {
  quiz::MemoryRecordSource file("");
  auto header = []() -> platform::Result<quiz::ScoreFileHeader> { return quiz::make_score_header({false}); };
  quiz::ScoreRecord r{"Ann", 100, 1, 1, "01-02-2026", "10:00", "", {{true, '+', "A"}}};
  EXPECT_TRUE(quiz::append_score_record(file, header, r).ok());
  return file.bytes();
}

TEST(FileMessages, EachKindOfFileGivenWhereAnotherBelongsSaysWhatToDo) {
  TempFolder dir;
  const std::string source = testing::write_full_source(dir).string();
  const std::string geo = (dir / "GEO.QIZ").string();
  ASSERT_EQ(run_command({"build", source, "-o", geo}).code, kExitOk);
  // The score file has to sit beside GEO.QIZ under the same stem, because the first case expects
  // the message to point from the quiz to it.
  const std::string scr = dir.write("GEO.SCR", score_file_bytes()).string();
  const std::string lone = (dir / "lone.qiz").string();
  // The same quiz under a stem with no .scr beside it, which brings out the other answer to
  // "scores".
  std::filesystem::copy_file(geo, lone);
  // The last string is left unclosed, so this is not valid TOML; it must still be recognised as a
  // quiz source and not reported as a syntax error.
  const std::string broken = dir.write("broken.toml", "title = 'x'\n[[question]]\ntext = 'A) a\n").string();
  const std::string quiz_before = TempFolder::read(geo);

  // err leaves out the program name, which the loop puts in front, and is compared as a prefix, so
  // a message may go on after it.
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"scores", geo},
       geo + " is a quiz file; its scores are in " + scr + ": velmar-quizfile scores " + scr},
      {{"scores", lone}, lone + " is a quiz file, and no score file " + (dir / "lone.scr").string()},
      {{"scores", source}, source + " is a quiz source; build it first: velmar-quizfile build " + source},
      {{"check", source}, source + " is a quiz source; build it first"},
      {{"show", broken}, broken + " is a quiz source; build it first"},
      {{"access", source, "--list"}, source + " is a quiz source"},
      {{"access", scr, "--add", "5"},
       scr +
           " is a score file, not a quiz file; list its attempts with: "
           "velmar-quizfile scores " +
           scr},
      {{"check", scr}, scr + " is a score file, not a quiz file"},
  };
  for (const auto& c : cases) {
    auto r = run_command(c.args);
    EXPECT_EQ(r.code, kExitFailure) << ::testing::PrintToString(c.args);
    EXPECT_TRUE(r.err.starts_with("velmar-quizfile: " + c.err)) << ::testing::PrintToString(c.args) << "\n"
                                                                << r.err;
  }
  // The record's date and time are constants, so a second call gives the same bytes as the file
  // written above.
  EXPECT_EQ(TempFolder::read(scr), score_file_bytes());  // --add changed nothing
  EXPECT_EQ(TempFolder::read(geo), quiz_before);
}

TEST(FileMessages, UnknownKeysSuggestTheNearestKnownOne) {
  const std::string base = "title = 'T'\ncourse = 'C'\n";
  const std::string question = "[[question]]\nkey = 'A'\ntext = 'Q A) a'\n";
  struct Case {
    std::string source;
    std::string message;
  } cases[] = {
      {base + "titel = 'x'\n" + question, "s.toml:3: unknown key titel in the quiz (did you mean title?)"},
      {base + "[options]\nrecord_scor = true\n" + question,
       "unknown key record_scor in [options] (did you mean record_score?)"},
      {base + question + "shufle = 3\n", "unknown key shufle in question 1 (did you mean shuffle?)"},
      {base + "wibble = 1\n" + question, "unknown key wibble in the quiz"},
      {base + "ab = 1\n" + question, "unknown key ab in the quiz"},
  };
  for (const auto& c : cases) {
    auto m = parse_quiz_source(c.source, "s.toml", ".", BuildOptions{});
    ASSERT_FALSE(m.ok()) << c.source;
    EXPECT_NE(m.error().message.find(c.message), std::string::npos) << m.error().message;
    // A message found as a part would also match with a hint behind it, so the cases that expect
    // no suggestion check for its absence here.
    if (!c.message.ends_with("?)")) {
      EXPECT_EQ(m.error().message.find("did you mean"), std::string::npos) << m.error().message;
    }
  }
}

TEST(FileMessages, EscapeErrorsSuggestALiteralString) {
  const std::string base = "title = 'T'\ncourse = 'C'\n[[question]]\n";
  // A backslash followed by a space is no TOML escape, neither in a basic string nor in a
  // multi-line one.
  for (std::string text :
       {"text = \"Match. A) a \\ b B) c \\ d\"\n", "text = \"\"\"\nMatch. A) a \\ b\n\"\"\"\n"}) {
    auto m = parse_quiz_source(base + text, "s.toml", ".", BuildOptions{});
    ASSERT_FALSE(m.ok());
    EXPECT_NE(m.error().message.find(": not valid TOML"), std::string::npos) << m.error().message;
    EXPECT_NE(m.error().message.find("write the text as a literal string in '...' or '''...'''"),
              std::string::npos)
        << m.error().message;
  }
  // This text is already a literal string and fails for another reason, so the advice to use one
  // must not appear.
  auto other = parse_quiz_source(base + "text = 'unclosed\n", "s.toml", ".", BuildOptions{});
  ASSERT_FALSE(other.ok());
  EXPECT_EQ(other.error().message.find("write the text as"), std::string::npos) << other.error().message;
}

TEST(FileMessages, EditDistanceCountsSwapsAsOneEdit) {
  // "titel" costs 1 because "el" for "le" is one swap, where single-letter changes would need 2.
  // Case is ignored, and against an empty word the distance is the other word's length.
  struct Case {
    const char* a;
    const char* b;
    int distance;
  } cases[] = {{"title", "title", 0},    {"titel", "title", 1}, {"TITLE", "title", 0},
               {"kitten", "sitting", 3}, {"", "ab", 2},         {"key", "", 3}};
  for (const auto& c : cases) EXPECT_EQ(edit_distance(c.a, c.b), c.distance) << c.a << " / " << c.b;
  EXPECT_EQ(nearest_word("lage", {"large", "page_layout"}), "large");
  // Both candidates are at least 3 edits from a word of 3 letters, too far to be offered.
  EXPECT_EQ(nearest_word("xyz", {"key", "text"}), std::nullopt);
}

TEST(FileMessages, VersionIsPrinted) {
  for (std::string flag : {"--version", "-V"}) {
    auto r = run_command({flag});
    EXPECT_EQ(r.code, kExitOk);
    EXPECT_EQ(r.out, "velmar-quizfile (Velmar Quiz) 5.11\n");
  }
}

}  // namespace
}  // namespace velmar::tools
