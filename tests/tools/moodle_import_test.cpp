// import of Moodle XML banks: each kind of question, what is skipped, the
// pictures, and the files that are refused before anything is written.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "platform/temp_folder.h"
#include "quizfile/moodle_xml.h"
#include "quizfile/quiz_source.h"
#include "tools/command_runner.h"
#include "tools/moodle_bank.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;
using testing::moodle_bank;
using testing::moodle_choice;
using testing::png_picture;

ImportResult read_bank(const std::string& questions) {
  ImportResult r = read_moodle_xml(moodle_bank(questions), "b.xml");
  EXPECT_EQ(r.error, "");
  return r;
}

// One bank holds each kind that has a counterpart, so the test can follow every field from XML to
// ImportResult, then on to the written source and through the source parser.
TEST(MoodleXml, EachKindOfQuestion) {
  const ImportResult r = read_bank(R"(
  <question type="category"><category><text>$course$/top/Biology/Cells</text></category></question>
  <question type="multichoice">
    <name><text>Organelle</text></name>
    <questiontext format="html"><text><![CDATA[<p>Which part of the <b>cell</b> makes energy?</p>]]></text></questiontext>
    <generalfeedback format="html"><text><![CDATA[<p>Mitochondria &amp; ATP.</p>]]></text></generalfeedback>
    <single>true</single>
    <shuffleanswers>0</shuffleanswers>
    <answer fraction="0" format="html"><text>Nucleus</text><feedback format="html"><text>No</text></feedback></answer>
    <answer fraction="100.0000000" format="html"><text><![CDATA[<p>Mito&#x3BC;chondrion</p>]]></text>
      <feedback format="html"><text>Yes</text></feedback></answer>
    <answer fraction="0" format="html"><text>All of the above</text></answer>
  </question>
  <question type="multichoice">
    <name><text>Checkboxes, one right</text></name>
    <questiontext format="plain_text"><text>Pick &lt;one&gt;</text></questiontext>
    <single>false</single>
    <answer fraction="100"><text>a</text></answer>
    <answer fraction="-100"><text>b</text></answer>
  </question>
  <question type="truefalse">
    <name><text>Ice</text></name>
    <questiontext format="moodle_auto_format"><text>Ice is hot.</text></questiontext>
    <answer fraction="0"><text>true</text><feedback><text>It is cold.</text></feedback></answer>
    <answer fraction="100"><text>false</text><feedback><text>Right.</text></feedback></answer>
  </question>
  <question type="category"><category><text>$course$/top/Chemistry</text></category></question>
  <question type="shortanswer">
    <name><text>Water</text></name>
    <questiontext format="html"><text><![CDATA[H<sub>2</sub>O is ____.]]></text></questiontext>
    <usecase>0</usecase>
    <answer fraction="100"><text>water</text><feedback><text>Good.</text></feedback></answer>
    <answer fraction="100"><text>aqua</text></answer>
    <answer fraction="0"><text>*</text><feedback><text>Think of rain.</text></feedback></answer>
  </question>
  <question type="numerical">
    <name><text>Chromosomes</text></name>
    <questiontext format="markdown"><text>How **many** chromosomes?</text></questiontext>
    <answer fraction="100"><text>46</text><tolerance>0</tolerance></answer>
    <answer fraction="0"><text>*</text></answer>
  </question>
  <question type="matching">
    <name><text>Sounds</text></name>
    <questiontext format="html"><text>Match.</text></questiontext>
    <subquestion format="html"><text><![CDATA[<p>cat</p>]]></text><answer><text>meow</text></answer></subquestion>
    <subquestion format="html"><text>dog</text><answer><text>woof</text></answer></subquestion>
  </question>
)");
  // The two category entries are not questions themselves: eight elements give six results. The
  // assertion must stop the test here, since the indexing below would otherwise run past the end.
  ASSERT_EQ(r.questions.size(), 6u);
  const auto& mc = r.questions[0];
  EXPECT_EQ(mc.line, 5);
  EXPECT_EQ(mc.title, "Organelle");
  EXPECT_EQ(mc.category, "$course$/top/Biology/Cells");
  EXPECT_EQ(mc.kind, ImportedKind::choice);
  EXPECT_EQ(mc.stem, "Which part of the cell makes energy?");
  EXPECT_EQ(mc.answers, (std::vector<std::string>{"Nucleus", "Mito\u03bcchondrion", "All of the above"}));
  // The key is an index from zero into answers: the grade 100.0000000 is on the second answer,
  // hence 1. It is read as a number, since other questions here write the same grade as 100.
  EXPECT_EQ(mc.key, 1);
  EXPECT_TRUE(mc.fixed_order);
  EXPECT_EQ(mc.general_feedback, "Mitochondria & ATP.");
  // The feedback list runs parallel to answers. The third answer has no feedback element and still
  // takes an empty entry, which keeps the indexes in step.
  EXPECT_EQ(mc.feedback, (std::vector<std::string>{"No", "Yes", ""}));

  EXPECT_EQ(r.questions[1].stem, "Pick <one>");  // plain text stays as written
  // A question with checkboxes is taken as long as one answer is right. The -100 on its other
  // answer makes that one simply wrong, and the exact list of warnings below shows that nothing is
  // reported for it.
  EXPECT_EQ(r.questions[1].key, 0);
  EXPECT_FALSE(r.questions[1].fixed_order);

  const auto& tf = r.questions[2];
  // The answers carry the quiz's own wording, True and False, not the lower-case words in the
  // file. The grades decide the key: false has 100, so it is 1.
  EXPECT_EQ(tf.answers, (std::vector<std::string>{"True", "False"}));
  EXPECT_EQ(tf.key, 1);
  EXPECT_EQ(tf.feedback, (std::vector<std::string>{"It is cold.", "Right."}));

  const auto& sa = r.questions[3];
  // A category holds for the questions after it until the next category entry, so this question
  // has Chemistry while the first had Biology/Cells.
  EXPECT_EQ(sa.category, "$course$/top/Chemistry");
  EXPECT_EQ(sa.kind, ImportedKind::fill_in);
  EXPECT_TRUE(sa.exact);
  EXPECT_EQ(sa.stem, "H2O is ____.");
  // The catch-all answer * with grade 0 is not an accepted answer and is dropped, along with its
  // feedback. Both remaining answers have grade 100, and the feedback list keeps an empty entry
  // for aqua.
  EXPECT_EQ(sa.answers, (std::vector<std::string>{"water", "aqua"}));
  EXPECT_EQ(sa.feedback, (std::vector<std::string>{"Good.", ""}));

  const auto& num = r.questions[4];
  EXPECT_EQ(num.kind, ImportedKind::fill_in);
  EXPECT_TRUE(num.exact);
  // The markdown stars around "many" are removed, just as HTML tags are in the other stems. The
  // tolerance of 0 asks for the exact number, which is why this question can become a fill-in.
  EXPECT_EQ(num.stem, "How many chromosomes?");
  EXPECT_EQ(num.answers, std::vector<std::string>{"46"});

  const auto& m = r.questions[5];
  EXPECT_EQ(m.kind, ImportedKind::matching);
  EXPECT_EQ(m.pairs, (std::vector<std::pair<std::string, std::string>>{{"cat", "meow"}, {"dog", "woof"}}));
  EXPECT_EQ(r.warnings,
            std::vector<std::string>{"b.xml:30: the feedback for any other answer (*) left out: a "
                                     "fill-in only lists right answers"});

  // The source keeps the written order where Moodle did, and builds.
  std::vector<std::string> warnings;
  // Warnings from this step are added to the vector passed in, apart from those the reader put in
  // r.warnings.
  const ImportedSource source = imported_source(r, "b.xml", "b", warnings);
  EXPECT_EQ(source.questions, 6);
  // Index 1 becomes the letter B, and shuffle = 0 is written for the question with a fixed order.
  // In the next check the text follows the key directly, so a question that may be shuffled gets
  // no such line.
  EXPECT_NE(source.text.find("key = 'B'\nshuffle = 0\n"), std::string::npos) << source.text;
  EXPECT_NE(source.text.find("key = 'A'\ntext = 'Pick <one>"), std::string::npos);
  TempFolder dir;
  auto built = parse_quiz_source(source.text, "b.toml", dir.path(), BuildOptions{});
  EXPECT_TRUE(built.ok()) << (built ? "" : built.error().message) << source.text;
}

// The encoding the file declares is followed; the texts come out as UTF-8.
TEST(MoodleXml, TheDeclaredEncodingIsRead) {
  // The byte E9 followed by a blank is not valid UTF-8, so the text can come out right only if the
  // declared encoding is used. The blank also ends the \x escape, which would otherwise take in
  // further hex digits.
  const std::string latin1 =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<quiz><question type=\"truefalse\">"
      "<questiontext format=\"plain_text\"><text>Caf\xE9 au lait?</text></questiontext>"
      "<answer fraction=\"100\"><text>true</text></answer></question></quiz>\n";
  // This calls the reader directly because read_bank would put a second XML declaration, for
  // UTF-8, around the text.
  const ImportResult r = read_moodle_xml(latin1, "b.xml");
  ASSERT_EQ(r.questions.size(), 1u) << r.error;
  EXPECT_EQ(r.questions[0].stem, "Caf\u00e9 au lait?");
}

// Three outcomes are told apart: a question skipped as a whole, a question kept with a part left
// out, and a question that loses its last accepted answer and is then skipped for that reason.
TEST(MoodleXml, WhatHasNoCounterpartIsSkippedNamingItsLine) {
  const ImportResult r =
      read_bank(R"(<question type="essay"><questiontext><text>Write.</text></questiontext></question>
<question type="multianswer"><questiontext><text>{1:SHORTANSWER:=x}</text></questiontext></question>
<question type="description"><questiontext><text>Read this.</text></questiontext></question>
<question type="ddwtos"><questiontext><text>Drag.</text></questiontext></question>
<question type="multichoice"><single>false</single><questiontext><text>Two?</text></questiontext>
  <answer fraction="50"><text>a</text></answer><answer fraction="50"><text>b</text></answer><answer fraction="-100"><text>c</text></answer></question>
<question type="multichoice"><questiontext><text>Penalty?</text></questiontext>
  <answer fraction="100"><text>a</text></answer><answer fraction="-33.33333"><text>b</text></answer></question>
<question type="multichoice"><questiontext><text>None?</text></questiontext>
  <answer fraction="0"><text>a</text></answer><answer fraction="0"><text>b</text></answer></question>
<question type="multichoice"><questiontext><text>Picture answer?</text></questiontext>
  <answer fraction="100"><text><![CDATA[<img src="@@PLUGINFILE@@/a.png">]]></text></answer><answer fraction="0"><text>b</text></answer></question>
<question type="shortanswer"><questiontext><text>Half?</text></questiontext>
  <answer fraction="100"><text>a</text></answer><answer fraction="50"><text>b</text></answer></question>
<question type="shortanswer"><questiontext><text>Wild?</text></questiontext>
  <answer fraction="100"><text>Par*</text></answer></question>
<question type="numerical"><questiontext><text>Pi?</text></questiontext>
  <answer fraction="100"><text>3.14</text><tolerance>0.01</tolerance></answer></question>
<question type="truefalse"><questiontext><text>Neither?</text></questiontext>
  <answer fraction="0"><text>true</text></answer><answer fraction="0"><text>false</text></answer></question>
<question type="shortanswer"><questiontext><text>Case?</text></questiontext><usecase>1</usecase>
  <answer fraction="100"><text>DNA</text></answer></question>
<question type="numerical"><questiontext><text>Metres?</text></questiontext>
  <answer fraction="100"><text>5</text><tolerance>0</tolerance></answer>
  <units><unit><multiplier>1</multiplier><unit_name>m</unit_name></unit></units></question>
<question type="multichoice"><questiontext><text>Answer pictures?</text></questiontext>
  <answer fraction="100"><text><![CDATA[a <img src="@@PLUGINFILE@@/a.png">]]></text></answer><answer fraction="0"><text>b</text></answer></question>
<question type="matching"><questiontext><text>Match.</text></questiontext>
  <subquestion><text>a</text><answer><text>1</text></answer></subquestion>
  <subquestion><text></text><answer><text>2</text></answer></subquestion></question>
)");
  // As the command gives them: the reader's and the source's, by line.
  std::vector<std::string> warnings = r.warnings;
  // The vector already holds the reader's warnings and this call appends its own, so the result is
  // not in line order until it is sorted.
  const ImportedSource source = imported_source(r, "b.xml", "b", warnings);
  // "b.xml:" is six characters long, so the number starts at index 6, and stoi stops at the colon
  // after it. A bank name of another length would need another offset.
  auto line_of = [](const std::string& w) { return std::stoi(w.substr(6)); };
  std::stable_sort(warnings.begin(), warnings.end(),
                   [&](const std::string& x, const std::string& y) { return line_of(x) < line_of(y); });
  // The six that remain are Penalty, Half, Case, Metres, Answer pictures and Match, each with a
  // warning about what it lost. Match keeps its one complete pair.
  EXPECT_EQ(source.questions, 6);
  // Long warnings are split over two string literals.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  EXPECT_EQ(warnings,
            (std::vector<std::string>{
                "b.xml:3: essay question skipped (no counterpart in a quiz)",
                "b.xml:4: cloze question skipped (no counterpart in a quiz)",
                "b.xml:5: description skipped (no counterpart in a quiz)",
                "b.xml:6: ddwtos question skipped (no counterpart in a quiz)",
                "b.xml:7: multiple choice question skipped: it has 2 right answers; a quiz question has one",
                "b.xml:9: the grade -33.33333 % of answer B left out: in a quiz a wrong answer scores 0",
                "b.xml:11: multiple choice question skipped: it has 0 right answers; a quiz question has one",
                "b.xml:13: question skipped: an answer has no text (a picture alone cannot be an answer)",
                "b.xml:15: answer 'b' left out: its grade of 50 % has no counterpart in a quiz (an answer is "
                "right or wrong)",
                "b.xml:17: accepted answer 'Par*' left out: '*' separates accepted answers in a quiz (and a "
                "wildcard has no counterpart)",
                "b.xml:17: question skipped: none of its accepted answers can be typed in the fill-in field",
                "b.xml:19: numeric question skipped: the tolerance 0.01 of 3.14 has no counterpart in a quiz "
                "(a typed answer is compared as written)",
                "b.xml:21: true/false question skipped: neither answer is right",
                "b.xml:23: the quiz takes answers in any case: the case of the answers is not checked",
                "b.xml:25: its units left out: the number alone is taken",
                "b.xml:28: the pictures in its answers left out: a quiz shows pictures with questions",
                "b.xml:30: 1 answer that matches no question left out (a quiz pairs each answer with one)",
            }));
  // NOLINTEND(bugprone-suspicious-missing-comma)
}

// Moodle names pasted pictures alike ("image.png" in many questions): the
// same bytes are one graphic, other bytes under the same name another.
TEST(MoodleXml, PicturesBecomeGraphicsNamedAfterTheirFiles) {
  // The seeds 1 and 2 set different pixels in the top row, so the two pictures are sure to differ
  // in their bytes although they have the same size.
  const std::string cell = png_picture(40, 30, 1);
  const std::string other = png_picture(40, 30, 2);
  const ImportResult r = read_bank(
      moodle_choice("a", "One?", "image.png", cell) + moodle_choice("b", "Same?", "image.png", cell) +
      moodle_choice("c", "Other?", "image.png", other) +
      moodle_choice("d", "Long?", "Cell diagram (1).png", other) + moodle_choice("e", "Plain?"));
  ASSERT_EQ(r.questions.size(), 5u);
  std::vector<std::string> names;
  for (const auto& q : r.questions) names.push_back(q.picture);
  // Graphics are matched by content first. The fourth question's picture has a file name of its
  // own but the bytes of the third one's, so it shares IMAGE2; the name comes from the file that
  // brought those bytes first.
  EXPECT_EQ(names, (std::vector<std::string>{"IMAGE", "IMAGE", "IMAGE2", "IMAGE2", ""}));
  ASSERT_EQ(r.pictures.size(), 2u);
  EXPECT_EQ(r.pictures[1].file_name, "image2.png");
  EXPECT_EQ(r.pictures[1].png, other);
  EXPECT_EQ(r.questions[0].stem, "One?");  // the <img> leaves nothing in the text

  // Read alone, the same picture is named after its own file: blank and brackets dropped,
  // capitals, and cut to eight characters, which makes CELLDIAG. The text refers to it with %20
  // for each blank, so the reference must be unescaped before it is looked up among the files.
  const ImportResult kept = read_bank(moodle_choice("d", "Long?", "Cell diagram (1).png", other));
  ASSERT_EQ(kept.pictures.size(), 1u);
  EXPECT_EQ(kept.pictures[0].name, "CELLDIAG");

  // A second picture, a picture that is no PNG and one missing from the
  // file are left out with a warning; the question stays.
  const std::string two =
      "<question type=\"multichoice\"><questiontext format=\"html\"><text><![CDATA["
      "<img src=\"@@PLUGINFILE@@/a.png\"><img src=\"@@PLUGINFILE@@/b.png?time=1\">"
      "<img src=\"@@PLUGINFILE@@/c.jpg\"><img src=\"@@PLUGINFILE@@/gone.png\">Which?]]></text>\n"
      "<file name=\"a.png\" path=\"/\" encoding=\"base64\">" +
      testing::base64(cell) + "</file>\n<file name=\"b.png\" path=\"/\" encoding=\"base64\">" +
      testing::base64(other) +
      "</file>\n<file name=\"c.jpg\" path=\"/\" encoding=\"base64\">/9j/4AAQ</file>\n" +
      "</questiontext><answer fraction=\"100\"><text>x</text></answer><answer fraction=\"0\"><text>y</text>"
      "</answer></question>\n";
  const ImportResult some = read_bank(two);
  ASSERT_EQ(some.questions.size(), 1u);
  // The first picture in the text wins. The second is referred to as b.png?time=1 and still found
  // as b.png, so the part from the question mark on does not count as file name.
  EXPECT_EQ(some.questions[0].picture, "A");
  EXPECT_EQ(some.warnings, (std::vector<std::string>{
                               "b.xml:5: the picture b.png left out: a question shows one picture",
                               "b.xml:6: the picture c.jpg left out: only PNG pictures are imported",
                               "b.xml:3: the picture gone.png is not in the file; left out",
                           }));
}

// A quiz holds at most 40 pictures: the questions after that keep their
// text without one.
TEST(MoodleXml, AtMostFortyPictures) {
  // On an 8 x 8 picture the top row holds the low eight bits of the seed, so the seeds 0 to 41
  // give 42 different pictures. Equal ones would be merged into one graphic and the limit might
  // not be reached.
  std::string questions;
  for (int k = 0; k < 42; ++k)
    questions += moodle_choice("q", "Q" + std::to_string(k) + "?", "p" + std::to_string(k) + ".png",
                               png_picture(8, 8, k));
  const ImportResult r = read_bank(questions);
  // The reader keeps all 42 pictures; the limit is applied in imported_source, which is why its
  // separate list of warnings is the one searched below.
  ASSERT_EQ(r.pictures.size(), 42u);
  std::vector<std::string> warnings;
  const ImportedSource source = imported_source(r, "b.xml", "b", warnings);
  EXPECT_EQ(source.questions, 42);
  EXPECT_EQ(source.pictures.size(), 40u);
  std::vector<std::string> about_pictures;
  for (const auto& w : warnings)
    if (w.find("picture") != std::string::npos) about_pictures.push_back(w);
  EXPECT_EQ(about_pictures,
            (std::vector<std::string>{
                "b.xml:483: the picture p40.png left out: a quiz holds at most 40 pictures",
                "b.xml:495: the picture p41.png left out: a quiz holds at most 40 pictures"}));
  // Numbering starts at 0, so p39.png is the fortieth picture and the last to be named in a
  // question's text. Q40 begins with its words at once, without a picture tag.
  EXPECT_NE(source.text.find("'[P39.BMP] Q39? "), std::string::npos);
  EXPECT_NE(source.text.find("'Q40? "), std::string::npos);
}

// A PNG that says it is width x height, with no pixels in it.
std::string png_header(std::uint32_t width, std::uint32_t height) {
  // Builds one PNG chunk: length, type, data, checksum. The argument starts with the four-letter
  // type, so a bare "IEND" makes a chunk without data.
  auto chunk = [](std::string type_and_data) {
    std::string out;
    // Numbers in a PNG have their highest byte first, whatever the byte order of the machine.
    auto number = [&](std::uint32_t v) {
      for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
    };
    // The length counts the data without the type, hence the 4 taken off: IHDR with its 13 bytes
    // of data is 17 characters and gives 13.
    number(static_cast<std::uint32_t>(type_and_data.size() - 4));
    out += type_and_data;
    // The checksum covers the type as well as the data, but not the length. It has to be right, or
    // the picture could be refused for its checksum before its size is looked at.
    number(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(type_and_data.data()),
                                            static_cast<uInt>(type_and_data.size()))));
    return out;
  };
  std::string ihdr = "IHDR";
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) ihdr += static_cast<char>((v >> shift) & 0xFF);
  // Bit depth 8, grey, and zero for compression, filter and interlace. The length 5 is given
  // because the bytes include NULs, at which a plain C string would end.
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1A\n", 8) + chunk(ihdr) + chunk("IDAT") + chunk("IEND");
}

// Files that cannot be imported as they stand: one line naming the file and
// the line, exit 1, and nothing written. Nothing outside the bank is read:
// the secret beside it never reaches the source.
TEST(ImportCommand, BadMoodleBanksAreRefusedNamingTheLine) {
  TempFolder dir;
  const std::string secret = dir.write("secret.txt", "TOPSECRET").string();
  std::string damaged = png_picture(16, 16);
  // The closing IEND chunk takes the last 12 bytes and a chunk is at least 12 long, so this byte
  // is in the type or data of the chunk before it. Changing it makes that chunk's checksum wrong.
  damaged[damaged.size() - 20] ^= 0x55;
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n<!ENTITY l0 \"ha\">\n";
  for (int k = 1; k < 10; ++k)
    laughs += "<!ENTITY l" + std::to_string(k) + " \"" + [&] {
      std::string s;
      for (int n = 0; n < 10; ++n) s += "&l" + std::to_string(k - 1) + ";";
      return s;
    }() + "\">\n";
  laughs +=
      "]>\n<quiz><question type=\"truefalse\"><questiontext><text>&l9;</text></questiontext>"
      "<answer fraction=\"100\"><text>true</text></answer></question></quiz>\n";
  const std::string uses_x =
      "<quiz>\n<question type=\"truefalse\"><questiontext><text>&x;</text></questiontext>"
      "<answer fraction=\"100\"><text>true</text></answer></question></quiz>\n";
  // With the root that makes 201 open elements, well over the limit of 128. None is closed, so the
  // depth must be noticed while reading, before the end of the text gives an error of its own.
  std::string deep = "<quiz>";
  for (int k = 0; k < 200; ++k) deep += "<a>";
  // "x" is "eA==" in base64, "xyz" "eHl6".
  std::string not_base64 = moodle_bank(moodle_choice("a", "A?", "a.png", "x"));
  // The length stays at four, so this case depends on the character * not belonging to the base64
  // alphabet.
  not_base64.replace(not_base64.find("eA=="), 4, "e*==");
  std::string cut_short = moodle_bank(moodle_choice("a", "A?", "a.png", "xyz"));
  cut_short.replace(cut_short.find("eHl6"), 4, "eHl");
  // Each case gives the line number and the start of the message. The messages for XML that is not
  // well-formed include the parser's own wording, so a parser that words them differently would
  // fail here.
  struct Case {
    const char* what;
    std::string xml;
    std::string error;  // after "FILE:"
  } cases[] = {
      {"a tag not closed", "<quiz>\n<question type=\"essay\">\n</quiz>\n",
       "3: not well-formed XML: mismatched tag"},
      {"text after the end", moodle_bank("") + "<quiz/>",
       "4: not well-formed XML: junk after document element"},
      {"an empty file", "", "1: not well-formed XML: no element found"},
      {"another root", "<?xml version=\"1.0\"?>\n<questions/>\n",
       "2: not a Moodle XML question bank (its root element is <questions>, not <quiz>)"},
      {"billion laughs", laughs, "3: the file declares the entity l0; entity declarations are not read"},
      {"an external entity", "<!DOCTYPE quiz [\n<!ENTITY x SYSTEM \"file://" + secret + "\">\n]>\n" + uses_x,
       "2: the file declares the entity x; entity declarations are not read"},
      {"an external parameter entity",
       "<!DOCTYPE quiz [\n<!ENTITY % p SYSTEM \"" + secret + "\">\n%p;\n]>\n<quiz/>",
       "2: the file declares the entity p; entity declarations are not read"},
      {"an entity from an external DTD", "<!DOCTYPE quiz SYSTEM \"http://example.invalid/q.dtd\">\n" + uses_x,
       "3: the entity &x; is not defined in the file (nothing outside the file is read)"},
      {"elements nested too deep", deep, "1: elements nested more than 128 deep"},
      {"base64 that is not", not_base64, "7: the file a.png is not valid base64"},
      {"base64 cut short", cut_short, "7: the file a.png is not valid base64"},
      {"a damaged PNG", moodle_bank(moodle_choice("a", "A?", "a.png", damaged)),
       "7: a.png: not a usable PNG picture"},
      {"a PNG of 20,000 x 20,000", moodle_bank(moodle_choice("a", "A?", "a.png", png_header(20000, 20000))),
       "7: a.png: not a usable PNG picture: the picture is larger than 8192 x 8192"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that output left by one cannot affect the check for the next.
    TempFolder out;
    const std::string bank = out.write("bank.xml", c.xml).string();
    // The target is in a folder q that does not exist yet. If q is still absent afterwards,
    // neither the source nor a picture beside it was written, and not even the folder was made.
    auto r = testing::run_command({"import", bank, "-o", (out / "q" / "bank.toml").string()});
    EXPECT_EQ(r.code, kExitFailure) << c.what;
    // rfind with position 0 tests whether the output starts with this text. More may follow, as
    // the reader can add a reason after "not a usable PNG picture"; the next check makes sure it
    // all stays on one line.
    EXPECT_EQ(r.err.rfind("velmar-quizfile: " + bank + ":" + c.error, 0), 0u) << c.what << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    EXPECT_EQ(r.out.find("TOPSECRET"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out / "q")) << c.what;
  }
}

// Follows a picture from the bank to a built quiz: import writes the source and the PNG, build
// takes them, and the model read from the source shows the pixels. The end covers importing again
// over existing files.
TEST(ImportCommand, MoodleBankWithAPictureBuildsAndShows) {
  TempFolder dir;
  const std::string cell = png_picture(96, 64, 3);
  const std::string bank =
      dir.write("cells.xml", moodle_bank(moodle_choice("Cell", "Which part is shown?", "cell.png", cell) +
                                         moodle_choice("Plain", "No picture?")))
          .string();
  const std::string source = (dir / "src" / "cells.toml").string();
  auto r = testing::run_command({"import", bank, "-o", source});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  // The picture is written beside the source, in a folder that import had to create, with the same
  // bytes as in the bank.
  EXPECT_EQ(TempFolder::read(dir / "src" / "cell.png"), cell);
  const std::string text = TempFolder::read(source);
  EXPECT_NE(text.find("text = '[CELL.BMP] Which part is shown? A) right B) wrong"), std::string::npos)
      << text;
  // Three forms of one name have to agree: CELL in the graphic entry, cell.png as its file, and
  // CELL.BMP in the tag in the question's text.
  EXPECT_NE(text.find("[[graphic]]\nname = 'CELL'\nfile = 'cell.png'\n"), std::string::npos) << text;

  const std::string qiz = (dir / "CELLS.QIZ").string();
  auto built = testing::run_command({"build", source, "-o", qiz});
  ASSERT_EQ(built.code, kExitOk) << built.err;
  // Reads the same source again as a model, where the graphic can be compared directly. The
  // expected image is computed from the original PNG, so a change to the pixels on the way through
  // import would show.
  auto model = read_quiz_source(source, BuildOptions{});
  ASSERT_TRUE(model.ok());
  ASSERT_EQ(model->graphics.size(), 1u);
  EXPECT_EQ(model->graphics[0].name, "CELL");
  const auto picture = read_png(cell);
  ASSERT_TRUE(picture.ok());
  EXPECT_EQ(model->graphics[0].full_image, png_graphic_images(*picture).full);

  // A picture file there already is kept unless --force is given; the
  // source is left as it was too.
  dir.write("src/cell.png", "mine");
  // With the source gone, the picture is the one file in the way, and a source found after the
  // refusal could only have been written by the second import. This shows that existing files are
  // checked before anything is written.
  std::filesystem::remove(source);
  auto again = testing::run_command({"import", bank, "-o", source});
  EXPECT_EQ(again.code, kExitFailure);
  EXPECT_NE(again.err.find("cell.png exists; give --force to replace it"), std::string::npos) << again.err;
  EXPECT_FALSE(std::filesystem::exists(source));
  // With --force the same command goes through, and the bank's picture replaces the text put in
  // its place.
  ASSERT_EQ(testing::run_command({"import", bank, "-o", source, "--force"}).code, kExitOk);
  EXPECT_EQ(TempFolder::read(dir / "src" / "cell.png"), cell);
}

}  // namespace
}  // namespace velmar::tools
