// import: GIFT and Aiken questions to a source that builds.
#include <gtest/gtest.h>

#include "platform/temp_folder.h"
#include "quizfile/import_formats.h"
#include "quizfile/quiz_source.h"
#include "tools/command_runner.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;

// Takes GIFT and Aiken question banks through the import and checks the TOML source, the warnings
// and the errors that come out. read_gift or read_aiken turns a text into an ImportResult with
// questions, warnings and perhaps an error, and imported_source writes the questions as a quiz
// source, adding warnings of its own to the list it is given. Helpers here join these two steps
// for the tests on strings. The command tests run import on files in a temporary folder and then
// build the result, since a source that does not build would be of no use.
std::string source_of(const ImportResult& r, std::vector<std::string>* warnings = nullptr) {
  std::vector<std::string> w = r.warnings;
  std::string s = imported_source(r, "q.gift", "quiz", w).text;
  if (warnings != nullptr) *warnings = w;
  return s;
}

// The key and text lines a GIFT question becomes.
std::string imported(const std::string& gift) {
  // Cuts everything up to and including the first "[[question]]" line, whose 13 characters count
  // the line break. Title, options and comments before it are lost, and an empty string means that
  // no question was written.
  std::string s = source_of(read_gift(gift, "q.gift"));
  std::size_t at = s.find("[[question]]\n");
  return at == std::string::npos ? "" : s.substr(at + 13);
}

TEST(ImportGift, EachKindOfQuestion) {
  // The right answer's position gives the key: "{~Rome =Paris ~Oslo}" has it second, so key is
  // 'B'. In a fill-in the first accepted answer becomes A and the others follow FITB, split by '*'
  // and closed by EXACT, so "{=four =4}" gives "A) four FITB 4*EXACT". Answers in mid-sentence
  // leave "____" in their place. True and false get shuffle = 0 to keep their order, and a
  // matching question has no key. A ')' in the text moves the answer marks to '}'.
  struct Case {
    const char* what;
    std::string gift;
    std::string source;
  } cases[] = {
      {"multiple choice", "Capital? {~Rome =Paris ~Oslo}",
       "key = 'B'\ntext = 'Capital? A) Rome B) Paris C) Oslo'\n"},
      {"weights 100 and 0, feedback", "Pick {~%0%no#wrong ~%100%yes#right}",
       "key = 'B'\ntext = 'Pick A) no B) yes'\n"},
      {"true keeps its order", "The sun is a star. {T}",
       "key = 'A'\nshuffle = 0\ntext = 'The sun is a star. A) True B) False'\n"},
      {"false with feedback", "Ice is hot. {FALSE#It is cold.}",
       "key = 'B'\nshuffle = 0\ntext = 'Ice is hot. A) True B) False'\n"},
      {"short answer", "Two and two make {=four =4}.",
       "key = 'A'\ntext = 'Two and two make ____ . A) four FITB 4*EXACT'\n"},
      {"short answer with one answer", "A binary digit is a {=bit}.",
       "key = 'A'\ntext = 'A binary digit is a ____ . A) bit FITB EXACT'\n"},
      {"exact numbers", "Chromosomes? {#46}", "key = 'A'\ntext = 'Chromosomes? A) 46 FITB EXACT'\n"},
      {"numbers, tolerance 0", "Pi? {#=3.14:0 =3.1416}",
       "key = 'A'\ntext = 'Pi? A) 3.14 FITB 3.1416*EXACT'\n"},
      {"general feedback as the note", "Sure? {=yes ~no ####Of course.}",
       "key = 'A'\ntext = 'Sure? A) yes B) no :: Of course.'\n"},
      {"html", "[html]What is <b>H<sub>2</sub>O</b>&nbsp;called? {=water}",
       "key = 'A'\ntext = 'What is H2O called? A) water FITB EXACT'\n"},
      {"html answers and paragraphs", "[html]<p>Look.</p><p>Which?</p>{=<i>this</i> ~that}",
       "key = 'A'\ntext = 'Look.@Which? A) this B) that'\n"},
      {"markdown", "[markdown]Which is **not** a mammal? {=Shark ~Whale}",
       "key = 'A'\ntext = 'Which is not a mammal? A) Shark B) Whale'\n"},
      {"tags in Moodle's own format", "Is <b>this</b> bold &amp; big? {T}",
       "key = 'A'\nshuffle = 0\ntext = 'Is this bold & big? A) True B) False'\n"},
      {"a lone < stays", "Is 3 < 4? {T}", "key = 'A'\nshuffle = 0\ntext = 'Is 3 < 4? A) True B) False'\n"},
      {"matching", "Sounds. {=cat -> meow =dog -> woof}", "text = 'Sounds. A) cat \\ meow B) dog \\ woof'\n"},
      {"title and comment", "// about\n::Q1::Sure? {=yes ~no}", "key = 'A'\ntext = 'Sure? A) yes B) no'\n"},
      {"escapes", "a \\{b\\} \\= \\~ \\# \\: c? {=x\\=y ~z}",
       "key = 'A'\ntext = 'a {b} = ~ # : c? A) x=y B) z'\n"},
      {"parentheses use the brace delimiter", "f(x) = x? {=yes ~no}",
       "key = 'A'\ntext = 'f(x) = x? A} yes B} no'\n"},
      {"apostrophes need a basic string", "It's? {=yes ~no}", "key = 'A'\ntext = \"It's? A) yes B) no\"\n"},
      {"format marker", "[plain]<b>Bold</b>? {=yes ~no}", "key = 'A'\ntext = '<b>Bold</b>? A) yes B) no'\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(imported(c.gift), c.source) << c.what;
  // The GIFT title is written as a comment above the question header, which imported() cuts off,
  // so the whole source is searched.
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
      "f(x) = x\\} {=a ~b}\n"
      "\n"
      "Path? {=C:\\\\temp ~D:}\n"
      "\n"
      "The sun is [ a {~planet =star]}\n"
      "\n" +
      std::string(900, 'x') +
      "? {=yes ~no}\n"
      "\n"
      "Range? {#1..5}\n"
      "\n"
      "Starred? {=a*b}\n"
      "\n"
      "Long? {=an answer of twenty-one}\n"
      "\n"
      "Shop? {=outfitbuilder ~tailor}\n"
      "\n"
      "Two sets {=a ~b} and {=c ~d}\n"
      "\n"
      "Nothing right? {=%50%half}\n";
  std::vector<std::string> warnings;
  std::string s = source_of(read_gift(gift, "q.gift"), &warnings);
  EXPECT_EQ(s.find("[[question]]"), s.rfind("[[question]]"));  // only the first is kept
  // A long warning is two string literals, in parentheses.
  const char* expected[] = {
      "q.gift:3: numeric question skipped: the tolerance 0.5 of 4 has no counterpart in a quiz",
      "q.gift:5: essay question skipped",
      "q.gift:7: question skipped: a partial weight",
      "q.gift:9: multiple choice question skipped: it has 2 right answers",
      "q.gift:11: text without answers skipped",
      "q.gift:13: question skipped: its texts hold both ')' and '}'",
      "q.gift:15: question skipped: a backslash in its texts would make it a matching question",
      "q.gift:17: question skipped: the quiz would find 0 answers in its text, not 2",
      "q.gift:19: question skipped: its text has 914 characters; a question holds at most 880",
      "q.gift:21: numeric question skipped: the range 1..5 has no counterpart",
      "q.gift:23: accepted answer 'a*b' left out: '*' separates accepted answers",
      "q.gift:23: question skipped: none of its accepted answers can be typed",
      ("q.gift:25: accepted answer 'an answer of twenty-one' left out: it has 23 characters; "
       "the fill-in field holds 20"),
      "q.gift:25: question skipped: none of its accepted answers can be typed",
      "q.gift:27: question skipped: 'FITB' in its texts",
      "q.gift:29: question skipped: it has 2 answer sets in braces",
      "q.gift:31: answer 'half' left out: its weight of 50 % has no counterpart",
      "q.gift:31: question skipped: none of its answers is fully right"};
  ASSERT_EQ(warnings.size(), std::size(expected)) << ::testing::PrintToString(warnings);
  for (const char* e : expected) {
    bool found = false;
    // Compared as prefixes and in any order, because the warnings may go on with an explanation.
    for (const auto& w : warnings) found = found || w.starts_with(e);
    EXPECT_TRUE(found) << e << "\n" << ::testing::PrintToString(warnings);
  }
}

// What changes a question a little keeps it, with a warning naming the
// line: a penalty on a wrong answer, an accepted answer too long for the
// field or past the nine the quiz keeps, feedback the quiz has no room
// for, a letter the code page lacks.
TEST(ImportGift, WhatIsKeptWithAWarning) {
  // Again one question on each odd line. The note of 72 letters is one over the 71 that fit.
  // "Nine?" has ten answers: a becomes answer A and b to h follow FITB, which makes the 8 allowed,
  // so i and j are dropped. EXACT as an answer would be taken for the comparison mark, so "the
  // word" moves up to be answer A.
  const std::string gift =
      "Penalty? {=right ~%-50%wrong ~%25%half}\n"
      "\n"
      "Enzyme? {=amylase =salivary amylase enzyme}\n"
      "\n"
      "Why? {=yes#Right! ~no#Wrong.}\n"
      "\n"
      "Note? {=yes ~no ####" +
      std::string(72, 'n') +
      "}\n"
      "\n"
      "Marie Skłodowska? {T}\n"
      "\n"
      "Exact? {=EXACT =the word}\n"
      "\n"
      "Nine? {=a =b =c =d =e =f =g =h =i =j}\n"
      "\n"
      "Link? {=yes ~no ####See [page 3].}\n";
  ImportResult r = read_gift(gift, "q.gift");
  std::vector<std::string> warnings;
  const std::string s = source_of(r, &warnings);
  // A long warning is two string literals, in parentheses.
  EXPECT_EQ(warnings,
            (std::vector<std::string>{
                "q.gift:1: the weight -50 % of answer B left out: in a quiz a wrong answer scores 0",
                "q.gift:1: the weight 25 % of answer C left out: in a quiz a wrong answer scores 0",
                ("q.gift:3: accepted answer 'salivary amylase enzyme' left out: it has 23 characters; "
                 "the fill-in field holds 20"),
                ("q.gift:5: feedback on A, B kept only as a comment in the source: a quiz shows one note "
                 "per question, not feedback per answer"),
                ("q.gift:7: general feedback kept only as a comment in the source: it has 72 characters; "
                 "the note shown with the answer holds 71"),
                "q.gift:9: the character '\u0142' (U+0142) is not in code page 437; it is written as 'l'",
                ("q.gift:11: accepted answer 'EXACT' left out: the quiz reads EXACT as the mark for exact "
                 "comparison"),
                ("q.gift:13: accepted answers 'i', 'j' left out: a fill-in holds at most 8 accepted answers "
                 "besides EXACT"),
                ("q.gift:15: general feedback kept only as a comment in the source: the note shown with the "
                 "answer cannot hold it as written")}));
  // Feedback that the quiz cannot show must survive as comments directly above its question's
  // header, and a fill-in that loses an answer must still be written with the rest.
  for (const char* kept :
       {"text = 'Penalty? A) right B) wrong C) half'", "text = 'Enzyme? A) amylase FITB EXACT'",
        "# Feedback on A: Right!\n# Feedback on B: Wrong.\n[[question]]",
        "text = 'Exact? A) the word FITB EXACT'", "text = 'Nine? A) a FITB b*c*d*e*f*g*h*EXACT'",
        "# General feedback: See [page 3].\n[[question]]\nkey = 'A'\ntext = 'Link? A) yes B) no'\n"})
    EXPECT_NE(s.find(kept), std::string::npos) << kept << "\n" << s;
  EXPECT_NE(s.find("# General feedback: " + std::string(72, 'n') + "\n[[question]]"), std::string::npos) << s;
}

// A brace without its partner leaves the file's meaning in doubt: the
// import stops with one line naming the file and the line, and writes
// nothing.
TEST(ImportGift, UnbalancedBracesStopTheImport) {
  const struct {
    const char* gift;
    const char* error;
  } cases[] = {
      {"Q1? {=a ~b}\n\nQ2?\n{=a\n~b\n", "q.gift:4: '{' without a closing '}' before the blank line"},
      {"Q? {=a\n\n~b}\n", "q.gift:1: '{' without a closing '}' before the blank line"},
      {"Q? {=a ~b}}\n", "q.gift:1: '}' without an opening '{' (write \\} for a brace in a text)"},
      {"f(x) }\nQ? {=a ~b}\n", "q.gift:1: '}' without an opening '{'"},
      {"Q?\n{=a {~b}\n", "q.gift:2: '{' inside answers already opened with '{' (write \\{ for a brace"},
  };
  for (const auto& c : cases) {
    const ImportResult r = read_gift(c.gift, "q.gift");
    EXPECT_TRUE(r.error.starts_with(c.error)) << c.gift << "\n" << r.error;
    // An error empties the whole result: in the first case Q1 is well formed, yet it is not handed
    // on either.
    EXPECT_TRUE(r.questions.empty() && r.warnings.empty()) << c.gift;
  }
  // Escaped braces are text and do not count towards the balance.
  EXPECT_EQ(read_gift("Escaped \\{ and \\} are text. {=a ~b}\n", "q.gift").error, "");

  TempFolder dir;
  const std::string gift = dir.write("bank.gift", "Fine? {=yes ~no}\n\nOpen? {=yes ~no\n").string();
  const std::string source = (dir.path() / "bank.toml").string();
  auto r = testing::run_command({"import", gift, "-o", source});
  EXPECT_EQ(r.code, kExitFailure);
  EXPECT_EQ(r.err, "velmar-quizfile: " + gift +
                       ":3: '{' without a closing '}' before the blank line that ends the question\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(std::filesystem::exists(source));
}

TEST(ImportAiken, QuestionsWithAnswerLines) {
  // The texts mix "A." with "A)", line ends with and without a carriage return, and "ANSWER:" with
  // "answer: b"; the reader must take them all. Two questions are faulty on purpose, one without
  // an answer line and one whose key C goes past its only answer.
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
      "ANSWER: C\n"
      "\n"
      "Lower case?\n"
      "A. no\n"
      "B. yes\n"
      "answer: b\n";
  ImportResult r = read_aiken(aiken, "q.txt");
  // The checks below index the list, so a wrong count has to stop the test here.
  ASSERT_EQ(r.questions.size(), 3u);
  EXPECT_EQ(r.questions[0].stem, "What is 2 + 2?");
  EXPECT_EQ(r.questions[0].answers, (std::vector<std::string>{"3", "4"}));
  // The key is a position counted from 0, so ANSWER: B is 1.
  EXPECT_EQ(r.questions[0].key, 1);
  EXPECT_EQ(r.questions[1].key, 0);
  EXPECT_EQ(r.questions[2].key, 1);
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
                                     "Number? {#3:1}\n")
                               .string();
  const std::string source = (dir / "geo.toml").string();
  auto r = testing::run_command({"import", gift, "-o", source});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_EQ(r.out, source + ": 4 questions imported\n");
  EXPECT_EQ(r.err,
            "velmar-quizfile: warning: " + gift +
                ":9: numeric question skipped: the tolerance 1 of 3 has no counterpart in a quiz (a typed "
                "answer is compared as written)\n");

  const std::string qiz = (dir / "GEO.QIZ").string();
  auto built = testing::run_command({"build", source, "-o", qiz});
  ASSERT_EQ(built.code, kExitOk) << built.err;
  EXPECT_EQ(built.err, "");  // check finds nothing to warn about
  auto model = read_quiz_source(source, BuildOptions{});
  ASSERT_TRUE(model.ok());
  ASSERT_EQ(model->questions.size(), 4u);
  // The answer set stood before the full stop, so the blank takes its place and the stop stays
  // behind it, with the answers moved to the end.
  EXPECT_EQ(model->questions[2].text, "The Seine runs through ____ . A) Paris FITB paris city*EXACT");
  EXPECT_TRUE(model->questions[3].is_matching());

  // show turns the built quiz back into a source, and building that must give the same bytes. This
  // finds anything lost on the way out or in, and it holds only while build gives the same output
  // for the same questions.
  const std::string shown = (dir / "shown.toml").string();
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
  // The extension .qst tells nothing about the format, so without --format this is a usage error,
  // although the content is the same as in q.txt.
  EXPECT_EQ(testing::run_command({"import", other}).code, kExitUsage);
  auto given = testing::run_command({"import", other, "--format", "aiken"});
  // Compared from "title" on, because the text before it can name the input file and the two names
  // differ. The title itself is equal, as both files have the stem q.
  EXPECT_EQ(given.out.substr(given.out.find("title")), guessed.out.substr(guessed.out.find("title")));
  EXPECT_EQ(testing::run_command({"import", other, "--format", "moodle"}).code, kExitUsage);
  // Aiken text has no braces, so read as GIFT it holds no answers. The format was valid, which
  // makes this a failure and not a usage error.
  auto nothing = testing::run_command({"import", txt, "--format", "gift"});
  EXPECT_EQ(nothing.code, kExitFailure);
  EXPECT_NE(nothing.err.find("no question could be imported"), std::string::npos) << nothing.err;
  // What counts is what was imported, not what the source text holds.
  const std::string named = dir.write("[[question]].gift", "Just a description.\n").string();
  // The file's name alone can put "[[question]]" into the source, while its one text has no
  // answers. Searching the source for that header would wrongly count a question.
  EXPECT_EQ(testing::run_command({"import", named}).code, kExitFailure);
}

// The file's name becomes the title and a comment: whatever it holds, the
// source builds, with the title cut to 18 of the quiz's characters.
TEST(ImportCommand, AnyFileNameGivesASourceThatBuilds) {
  // The first name has 11 characters in 21 bytes, so it fits whole, while a cut after 18 bytes
  // would split a letter. The second has 10 letters that become "oe" each, 20 characters, and is
  // cut to nine pairs. A tab becomes a space, and a control character or a byte that is not UTF-8
  // leaves no trace in the title.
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
    // A fresh folder for each case, since they all write q.toml and Q.QIZ.
    TempFolder dir;
    const std::string gift = dir.write(c.name, "Sure? {=yes ~no}\n").string();
    const std::string source = (dir.path() / "q.toml").string();
    ASSERT_EQ(testing::run_command({"import", gift, "-o", source}).code, kExitOk) << c.name;
    // The line break after the closing quote makes sure that the title ends there and is not
    // merely the start of a longer line.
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
  // The list starts empty here and is not filled from the reader's warnings as in source_of, so
  // what it holds afterwards was put there by imported_source.
  const ImportedSource source = imported_source(read_gift(gift, "q.gift"), "q.gift", "quiz", warnings);
  EXPECT_EQ(source.questions, 350);
  EXPECT_NE(source.text.find("Q350?"), std::string::npos);
  EXPECT_EQ(source.text.find("Q351?"), std::string::npos);
  EXPECT_EQ(warnings,
            std::vector<std::string>{"q.gift:701: this question and the ones after it skipped: a quiz "
                                     "holds at most 350 questions"});
  TempFolder dir;
  // A source with exactly 350 questions must still be accepted, so the import's limit may not be
  // higher than the parser's.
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
