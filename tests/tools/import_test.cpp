// import: GIFT and Aiken questions to a source that builds.
#include <gtest/gtest.h>

#include "platform/temp_folder.h"
#include "quizfile/import_formats.h"
#include "quizfile/quiz_source.h"
#include "tools/command_runner.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;

// imported_source adds its own warnings to the list it is given, such as the one for too many
// questions, so it gets a copy of the reader's. The caller's vector, if there is one, is
// overwritten with the combined list.
std::string source_of(const ImportResult& r, std::vector<std::string>* warnings = nullptr) {
  std::vector<std::string> w = r.warnings;
  std::string s = imported_source(r, "q.gift", "quiz", w).text;
  if (warnings != nullptr) *warnings = w;
  return s;
}

// The key and text lines a GIFT question becomes.
std::string imported(const std::string& gift) {
  std::string s = source_of(read_gift(gift, "q.gift"));
  std::size_t at = s.find("[[question]]\n");
  // 13 is the length of the [[question]] line with its newline. What stands before it, such as the
  // title, is cut off; text without a question gives an empty string.
  return at == std::string::npos ? "" : s.substr(at + 13);
}

// A weight of 100 marks the key, so the weights row gives B. True and false become answers A and
// B. Braces in the middle of a sentence become ____ with the accepted answers after it, joined by
// FITB. A stem with ')' in it takes '}' after the answer letters instead, and a text with an
// apostrophe goes into a basic string, since a TOML literal string on one line cannot hold one.
TEST(ImportGift, EachKindOfQuestion) {
  struct Case {
    const char* what;
    std::string gift;
    std::string source;
  } cases[] = {
      {"multiple choice", "Capital? {~Rome =Paris ~Oslo}",
       "key = 'B'\ntext = 'Capital? A) Rome B) Paris C) Oslo'\n"},
      {"weights 100 and 0, feedback", "Pick {~%0%no#wrong ~%100%yes#right}",
       "key = 'B'\ntext = 'Pick A) no B) yes'\n"},
      {"true", "The sun is a star. {T}", "key = 'A'\ntext = 'The sun is a star. A) True B) False'\n"},
      {"false with feedback", "Ice is hot. {FALSE#It is cold.}",
       "key = 'B'\ntext = 'Ice is hot. A) True B) False'\n"},
      {"short answer", "Two and two make {=four =4}.",
       "key = 'A'\ntext = 'Two and two make ____ . A) four FITB 4'\n"},
      {"matching", "Sounds. {=cat -> meow =dog -> woof}", "text = 'Sounds. A) cat \\ meow B) dog \\ woof'\n"},
      {"title and comment", "// about\n::Q1::Sure? {=yes ~no}", "key = 'A'\ntext = 'Sure? A) yes B) no'\n"},
      {"escapes", "a \\{b\\} \\= \\~ \\# \\: c? {=x\\=y ~z}",
       "key = 'A'\ntext = 'a {b} = ~ # : c? A) x=y B) z'\n"},
      {"parentheses use the brace delimiter", "f(x) = x? {=yes ~no}",
       "key = 'A'\ntext = 'f(x) = x? A} yes B} no'\n"},
      {"apostrophes need a basic string", "It's? {=yes ~no}", "key = 'A'\ntext = \"It's? A) yes B) no\"\n"},
      {"format marker", "[html]Bold? {=yes ~no}", "key = 'A'\ntext = 'Bold? A) yes B) no'\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(imported(c.gift), c.source) << c.what;
  // The question's name becomes a comment above [[question]], which imported() cuts off, so it is
  // checked on the whole source.
  EXPECT_NE(source_of(read_gift("::Q1::Sure? {=yes ~no}", "q.gift")).find("# Q1\n[[question]]"),
            std::string::npos);
}

TEST(ImportGift, WhatHasNoCounterpartIsSkippedNamingItsLine) {
  const std::string gift =
      "Kept? {=yes ~no}\n"
      "\n"
      "Number? {#4:0.5}\n"
      "\n"
      "Essay. {}\n"
      "\n"
      "Half? {~%50%a ~%50%b}\n"
      "\n"
      "Two right? {=a =b ~c}\n"
      "\n"
      "Just a description.\n"
      "\n"
      "f(x)} {=a ~b}\n"
      "\n"
      "Path? {=C:\\\\temp ~D:}\n"
      "\n"
      "The sun is [ a {~planet =star]}\n"
      "\n" +
      std::string(900, 'x') + "? {=yes ~no}\n";
  std::vector<std::string> warnings;
  std::string s = source_of(read_gift(gift, "q.gift"), &warnings);
  EXPECT_EQ(s.find("[[question]]"), s.rfind("[[question]]"));  // only the first is kept
  const char* expected[] = {
      "q.gift:3: numeric question skipped",
      "q.gift:5: essay question skipped",
      "q.gift:7: question skipped: a partial weight",
      "q.gift:9: multiple choice question skipped: it has 2 right answers",
      "q.gift:11: text without answers skipped",
      "q.gift:13: question skipped: its texts hold both ')' and '}'",
      "q.gift:15: question skipped: a backslash in its texts would make it a matching question",
      "q.gift:17: question skipped: the quiz would find 0 answers in its text, not 2",
      "q.gift:19: question skipped: its text has 914 characters; a question holds at most 880"};
  // The nine beginnings name nine different lines, so no warning can match two of them; with equal
  // counts this also shows that there is no further warning. Their order is left open.
  ASSERT_EQ(warnings.size(), std::size(expected)) << ::testing::PrintToString(warnings);
  for (const char* e : expected) {
    bool found = false;
    for (const auto& w : warnings) found = found || w.starts_with(e);
    EXPECT_TRUE(found) << e << "\n" << ::testing::PrintToString(warnings);
  }
}

TEST(ImportAiken, QuestionsWithAnswerLines) {
  // The second question differs from the first in its 'A)' letters and its carriage returns and
  // has to be read all the same. The last two are skipped: one has no ANSWER line, the other names
  // C with a single answer given.
  const std::string aiken =
      "What is 2 + 2?\n"
      "A. 3\n"
      "B. 4\n"
      "ANSWER: B\n"
      "\n"
      "Which is a colour?\r\n"
      "A) Red\r\n"
      "B) Seven\r\n"
      "ANSWER: A\r\n"
      "\n"
      "No answer line?\n"
      "A. yes\n"
      "B. no\n"
      "\n"
      "Bad key?\n"
      "A. yes\n"
      "ANSWER: C\n";
  ImportResult r = read_aiken(aiken, "q.txt");
  ASSERT_EQ(r.questions.size(), 2u);
  EXPECT_EQ(r.questions[0].stem, "What is 2 + 2?");
  EXPECT_EQ(r.questions[0].answers, (std::vector<std::string>{"3", "4"}));
  // The key is an index from 0, so ANSWER: B is 1.
  EXPECT_EQ(r.questions[0].key, 1);
  EXPECT_EQ(r.questions[1].key, 0);
  EXPECT_EQ(r.warnings,
            (std::vector<std::string>{"q.txt:11: question skipped: it has no ANSWER: line after its answers",
                                      "q.txt:15: question skipped: ANSWER: C names none of its answers"}));
}

TEST(ImportCommand, ImportBuildShowRoundTrip) {
  TempFolder dir;
  const std::string gift = dir.write("geo.gift",
                                     "::G1::Capital of Italy? {~Milan =Rome}\n\n"
                                     "Rome is in Italy. {T}\n\n"
                                     "The Seine runs through {=Paris =paris city}.\n\n"
                                     "Match. {=Rome -> Italy =Oslo -> Norway}\n\n"
                                     "Number? {#3}\n")
                               .string();
  const std::string source = (dir / "geo.toml").string();
  auto r = testing::run_command({"import", gift, "-o", source});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_EQ(r.out, source + ": 4 questions imported\n");
  EXPECT_EQ(r.err, "velmar-quizfile: warning: " + gift +
                       ":9: numeric question skipped (no counterpart in a quiz)\n");

  const std::string qiz = (dir / "GEO.QIZ").string();
  auto built = testing::run_command({"build", source, "-o", qiz});
  ASSERT_EQ(built.code, kExitOk) << built.err;
  EXPECT_EQ(built.err, "");  // check finds nothing to warn about
  auto model = read_quiz_source(source, BuildOptions{});
  ASSERT_TRUE(model.ok());
  ASSERT_EQ(model->questions.size(), 4u);
  EXPECT_EQ(model->questions[2].text, "The Seine runs through ____ . A) Paris FITB paris city");
  EXPECT_TRUE(model->questions[3].is_matching());

  const std::string shown = (dir / "shown.toml").string();
  // show turns the quiz file back into a source. Building that source gives the same bytes only if
  // nothing the file stores was lost on the way; build scrambles with fixed key bytes, so the keys
  // make no difference.
  ASSERT_EQ(testing::run_command({"show", qiz, "-o", shown}).code, kExitOk);
  ASSERT_EQ(testing::run_command({"build", shown, "-o", (dir / "AGAIN.QIZ").string()}).code, kExitOk);
  EXPECT_EQ(TempFolder::read(dir / "AGAIN.QIZ"), TempFolder::read(qiz));
}

TEST(ImportCommand, TheFormatFollowsTheExtensionUnlessGiven) {
  TempFolder dir;
  const std::string aiken = "Q?\nA. a\nB. b\nANSWER: A\n";
  const std::string txt = dir.write("q.txt", aiken).string();
  const std::string other = dir.write("q.qst", aiken).string();
  auto guessed = testing::run_command({"import", txt});
  EXPECT_EQ(guessed.code, kExitOk) << guessed.err;
  EXPECT_NE(guessed.out.find("text = 'Q? A) a B) b'"), std::string::npos) << guessed.out;
  // The extension .qst stands for no format, so without --format the command is refused as wrong
  // usage and does not guess from the content.
  EXPECT_EQ(testing::run_command({"import", other}).code, kExitUsage);
  auto given = testing::run_command({"import", other, "--format", "aiken"});
  // What comes before the title is left out of the comparison, as the two files have different
  // names. Without a title in the output, substr would throw.
  EXPECT_EQ(given.out.substr(given.out.find("title")), guessed.out.substr(guessed.out.find("title")));
  EXPECT_EQ(testing::run_command({"import", other, "--format", "moodle"}).code, kExitUsage);
  auto nothing = testing::run_command({"import", txt, "--format", "gift"});
  EXPECT_EQ(nothing.code, kExitFailure);
  EXPECT_NE(nothing.err.find("no question could be imported"), std::string::npos) << nothing.err;
  // What counts is what was imported, not what the source text holds.
  const std::string named = dir.write("[[question]].gift", "Just a description.\n").string();
  EXPECT_EQ(testing::run_command({"import", named}).code, kExitFailure);
}

// The file's name becomes the title and a comment: whatever it holds, the
// source builds, with the title cut to 18 of the quiz's characters.
TEST(ImportCommand, AnyFileNameGivesASourceThatBuilds) {
  // The first name has 11 letters in 21 bytes and is kept whole, as the limit counts characters.
  // In the second, ten letters become 20 and the cut leaves 18, nine times oe. In the third the
  // tab turns into a space and the control byte is gone; in the fourth the invalid bytes are
  // dropped.
  struct Case {
    std::string name;
    std::string title;
  } cases[] = {
      {"a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9.gift",  // the 18th byte is inside a
                                                                              // letter
       "title = 'a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9'"},
      {"\u0153\u0153\u0153\u0153\u0153\u0153\u0153\u0153\u0153\u0153.gift",
       "title = 'oeoeoeoeoeoeoeoeoe'"},  // œ is two letters
      {"tab\tand\x01.gift", "title = 'tab and'"},
      {"\xFF\xFEok.gift", "title = 'ok'"},  // not UTF-8
  };
  for (const auto& c : cases) {
    // A new folder per case, since q.toml and Q.QIZ have the same names each time.
    TempFolder dir;
    const std::string gift = dir.write(c.name, "Sure? {=yes ~no}\n").string();
    const std::string source = (dir.path() / "q.toml").string();
    ASSERT_EQ(testing::run_command({"import", gift, "-o", source}).code, kExitOk) << c.name;
    EXPECT_NE(TempFolder::read(source).find(c.title + "\n"), std::string::npos) << TempFolder::read(source);
    auto built = testing::run_command({"build", source, "-o", (dir.path() / "Q.QIZ").string()});
    EXPECT_EQ(built.code, kExitOk) << c.name << ": " << built.err;
  }
}

// Build takes at most 350 questions: the import stops there, saying where.
TEST(ImportGift, AtMostAQuizfulOfQuestions) {
  std::string gift;
  for (int k = 1; k <= 352; ++k) gift += "Q" + std::to_string(k) + "? {=yes ~no}\n\n";
  std::vector<std::string> warnings;
  const ImportedSource source = imported_source(read_gift(gift, "q.gift"), "q.gift", "quiz", warnings);
  EXPECT_EQ(source.questions, 350);
  EXPECT_NE(source.text.find("Q350?"), std::string::npos);
  EXPECT_EQ(source.text.find("Q351?"), std::string::npos);
  EXPECT_EQ(warnings,
            std::vector<std::string>{"q.gift:701: this question and the ones after it skipped: a quiz "
                                     "holds at most 350 questions"});
  TempFolder dir;
  // The full 350 have to be accepted by the source reader too; a lower limit there would fail
  // here.
  EXPECT_TRUE(parse_quiz_source(source.text, "q.toml", dir.path(), BuildOptions{}).ok());
}

// A file saved in a single-byte character set would make a source that does
// not build: it is refused, naming the line, before anything is written.
TEST(ImportCommand, TextThatIsNotUtf8IsRefused) {
  TempFolder dir;
  const std::string txt = dir.write("q.txt", "Caf\xC3\xA9?\nA. oui\nB. caf\xE9\nANSWER: A\n").string();
  const std::string source = (dir.path() / "q.toml").string();
  auto r = testing::run_command({"import", txt, "-o", source});
  EXPECT_EQ(r.code, kExitFailure);
  EXPECT_NE(r.err.find("q.txt:3: not UTF-8 text; save the file as UTF-8"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(source));
}

}  // namespace
}  // namespace velmar::tools
