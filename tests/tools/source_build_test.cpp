// Building quiz files from sources: every feature read back through the quiz
// file reader, the record format choice, and the errors of bad sources.
#include <gtest/gtest.h>

#include "quiz_files/graphics.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/record_source.h"
#include "quiz_files/scramble.h"
#include "quizfile/quiz_source.h"
#include "tools/source_fixture.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;
using testing::write_full_source;

// Writes the model to bytes and opens them again from memory, so the tests check what a reader of
// the finished file sees and not just the model. A failed write is recorded with its message
// first; a failed open throws, since there is no file to return.
quiz::QuizFile open_written(const quiz::QuizModel& model) {
  auto bytes = quiz::write_quiz_file(model);
  EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.error().message);
  auto file = quiz::QuizFile::open(std::make_unique<quiz::MemoryRecordSource>(bytes.ok() ? *bytes : ""));
  if (!file) throw std::runtime_error(file.error().message);
  return std::move(*file);
}

// Strips the blanks at the end only, so that padded fields compare with plain texts; blanks at the
// front, such as a document line's indent, still count.
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(SourceBuild, EveryFeatureReadsBackThroughTheQuizFileReader) {
  TempFolder dir;
  auto model = read_quiz_source(write_full_source(dir), BuildOptions{});
  ASSERT_TRUE(model.ok()) << model.error().message;
  quiz::QuizFile file = open_written(*model);
  const auto& h = file.header();

  EXPECT_FALSE(h.large);
  EXPECT_EQ(rtrim(h.title), "Cells and Tissues");
  EXPECT_EQ(rtrim(h.course_title), "Biology 101");
  // The source spells the password in small letters, so this also shows that case is folded.
  EXPECT_TRUE(quiz::password_accepted(h.password_field, "MITOSIS", nullptr));
  EXPECT_FALSE(quiz::password_accepted(h.password_field, "MEIOSIS", nullptr));
  // The line break and the indent after "number" in the source have become one blank, while the @
  // is kept.
  EXPECT_EQ(rtrim(h.graded_instructions), "Read each question carefully.@Press the number of your answer.");
  // The source says calculator = false; the stored flag has the opposite sense.
  EXPECT_TRUE(h.settings.calculator_off);
  EXPECT_TRUE(h.settings.unused_bit5);
  EXPECT_TRUE(h.settings.page_layout_fixed);
  // The line count less 51 sits in the low four bits, the top margin starts at bit 4 and the
  // bottom margin at bit 6: 9 + 32 + 64 = 105 for 60 lines, top 2 and bottom 1.
  EXPECT_EQ(h.page_layout, (60 - 51) | (2 << 4) | (1 << 6));

  // Bare values are fixed; a table without "fixed" is fixed too.
  const std::pair<const char*, char> options[12] = {
      {"YES", '*'}, {" NO", '-'}, {"YES", '*'}, {"YES", '*'}, {"YES", '*'}, {" NO", '-'},
      {" NO", '*'}, {"YES", '*'}, {"YES", '-'}, {" 30", '-'}, {" 15", '*'}, {"  2", '*'},
  };
  // The options come in the order of the source's [options] table. Values are three characters
  // wide, padded on the left, and the mark is * for fixed and - for not fixed.
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(h.options[static_cast<std::size_t>(k)].value, options[k].first) << "option " << k + 1;
    EXPECT_EQ(h.options[static_cast<std::size_t>(k)].fixed_mark, options[k].second) << "option " << k + 1;
  }

  ASSERT_EQ(file.question_count(), 4);
  auto q1 = file.read_question(1), q2 = file.read_question(2), q3 = file.read_question(3),
       q4 = file.read_question(4);
  EXPECT_EQ(q1->answer_code, 'Z');
  EXPECT_EQ(q1->matching_flag, 'X');  // the quiz holds a matching question
  EXPECT_EQ(q1->shuffle_limit, 'T');  // default: every answer may move
  EXPECT_EQ(q2->answer_code, 'B');
  // A number given for shuffle is stored as the letter at that place, so 4 becomes D; the "@" of
  // question 3 is stored as it is.
  EXPECT_EQ(q2->shuffle_limit, 'D');
  EXPECT_EQ(q3->shuffle_limit, '@');
  EXPECT_EQ(q4->answer_code, 'A');  // a matching question needs no key
  // One for each of the answers A to C, whose two halves are parted by a backslash. Question 2 has
  // five answers but no such pairs, so its count is 0.
  EXPECT_EQ(q4->matching_count, 3);
  EXPECT_EQ(q4->unused0, 7);
  EXPECT_NE(rtrim(q4->text).find("C) Caf\x82 \\ Lunch"), std::string::npos);  // é in code page 437
  EXPECT_EQ(q2->matching_count, 0);

  auto tables = quiz::read_quiz_tables(file);
  ASSERT_TRUE(tables.ok()) << tables.error().message;
  EXPECT_EQ(tables->survey_count, 1);  // the leading Z question
  auto access = file.read_access_numbers();
  EXPECT_EQ(access->entries, (std::vector<std::int32_t>{1001, -1002, 1003}));

  ASSERT_EQ(tables->documents.entries.size(), 2u);
  const auto& cell = tables->documents.entries[0];
  EXPECT_EQ(rtrim(cell.name), "CELL.TXT");
  EXPECT_EQ(cell.return_flag, '0');
  std::vector<std::string> lines;
  // Document lines are numbered from 1. The five lines of the source file become six: the tab
  // turns into 8 blanks, and the long line breaks after "column" at 58 characters because " limit"
  // would take it past 59. The empty line and the run of three blanks survive.
  for (int j = 1; j <= cell.line_count; ++j) lines.push_back(rtrim(*file.read_document_line(cell, j)));
  EXPECT_EQ(lines, (std::vector<std::string>{"Cells are the units of life.", "        Indented by a tab.",
                                             "A long line that goes on and on past the fifty-nine column",
                                             "limit of a document", "", "See also:   [EXTRA.DOC]."}));
  const auto& extra = tables->documents.entries[1];
  EXPECT_EQ(rtrim(extra.name), "EXTRA.DOC");
  EXPECT_EQ(extra.return_flag, '2');
  // The line break that ends the source text does not add a third, empty line.
  EXPECT_EQ(extra.line_count, 2);

  ASSERT_TRUE(tables->graphics.has_graphics);
  EXPECT_EQ(tables->graphics.names, std::vector<std::string>{"HEART"});
  auto full = file.read_image(tables->documents.graphics_record, 1, quiz::ImageSize::full);
  auto half = file.read_image(tables->documents.graphics_record, 1, quiz::ImageSize::half);
  ASSERT_TRUE(full.ok() && half.ok());
  // The 16 x 4 picture is centred: rows 190-193, bytes 29-30 of each 60-byte row.
  auto at = [](const std::string& img, int row, int col) {
    // Plain char may be signed; without the cast a byte such as 0xF0 could come back as -16 and
    // never equal the expected value.
    return static_cast<unsigned char>(
        img[static_cast<std::size_t>(row) * 60 + static_cast<std::size_t>(col)]);
  };
  EXPECT_EQ(at(*full, 190, 29), 0xF0);
  EXPECT_EQ(at(*full, 191, 30), 0x01);
  EXPECT_EQ(at(*full, 192, 29), 0xAA);
  EXPECT_EQ(at(*full, 189, 29), 0x00);
  // Each half-height row is the OR of two full rows: 0xF0 | 0x0F gives 0xFF here, and 0x00 | 0x01
  // gives 0x01 in the next byte.
  EXPECT_EQ(at(*half, 95, 29), 0xFF);  // rows 190 | 191
  EXPECT_EQ(at(*half, 95, 30), 0x01);
  EXPECT_EQ(at(*half, 96, 29), 0xAA);  // rows 192 | 193
  // Only five bytes of the picture are not zero (F0, 0F, 01, AA, AA), so this count proves that
  // nothing else was drawn anywhere in the image.
  EXPECT_EQ(std::count(full->begin(), full->end(), '\0'), static_cast<long>(full->size()) - 5);
}

// The source is read twice, not just written twice, so a difference arising in either step would
// show.
TEST(SourceBuild, SameSourceGivesTheSameBytes) {
  TempFolder dir;
  auto path = write_full_source(dir);
  auto a = read_quiz_source(path, BuildOptions{});
  auto b = read_quiz_source(path, BuildOptions{});
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(*quiz::write_quiz_file(*a), *quiz::write_quiz_file(*b));
}

// The extra lines must come before [[question]], because in TOML a key after a table header
// belongs to that table. The question text goes into a ''' string, where backslashes are literal,
// and must not contain ''' itself. The closing line break lets a caller append another table.
std::string minimal(const std::string& extra_top, const std::string& question_text) {
  return "title = \"T\"\ncourse = \"C\"\n" + extra_top + "\n[[question]]\nkey = \"A\"\ntext = '''" +
         question_text + "'''\n";
}

TEST(SourceBuild, RecordFormatFollowsTheTexts) {
  TempFolder dir;
  const std::string short_text = "Q? A) yes B) no";
  // 3 + 400 + 13 = 416 characters, enough to need the large format without any setting asking for
  // it.
  const std::string long_text = "Q? " + std::string(400, 'x') + " A) yes B) no";  // over 408
  struct Case {
    std::string source;
    bool force;
    bool large;
  } cases[] = {
      {minimal("", short_text), false, false},
      {minimal("", short_text), true, true},
      {minimal("large = true", short_text), false, true},
      {minimal("", long_text), false, true},
      {minimal("survey_instructions = \"Tell us.\"", short_text), false, true},
  };
  for (const auto& c : cases) {
    BuildOptions options;
    options.force_large = c.force;
    auto model = parse_quiz_source(c.source, "q.toml", dir.path(), options);
    ASSERT_TRUE(model.ok()) << model.error().message;
    // The choice is checked in the model and again in the header of the written file, so the
    // writer cannot silently differ from the parser.
    EXPECT_EQ(model->large, c.large) << c.source;
    EXPECT_EQ(open_written(*model).header().large, c.large);
  }
}

TEST(SourceBuild, BadSourcesNameTheLineAndTheProblem) {
  TempFolder dir;
  // One character more than a document line holds. With wrap = false this must be an error, where
  // a wrapped document would break the line.
  dir.write("wide.txt", std::string(60, 'w') + "\n");
  const std::string head = "title = \"T\"\ncourse = \"C\"\n";
  struct Case {
    std::string source;
    std::string message;  // part of the error
  } cases[] = {
      {head + "colour = true\n[[question]]\nkey = 'A'\ntext = 'Q A) a'\n",
       "q.toml:3: unknown key colour in the quiz"},
      {head + "[[question]]\nkey = 'A'\ntext = 'Q A) a'\nanswer = 'A'\n",
       "q.toml:6: unknown key answer in question 1"},
      {head + "[options]\nrecord = true\n[[question]]\nkey = 'A'\ntext = 'Q A) a'\n",
       "q.toml:4: unknown key record in [options]"},
      {"course = \"C\"\n[[question]]\nkey = 'A'\ntext = 'Q A) a'\n", "needs the key title"},
      {head + "[[question]]\nkey = 'A'\n", "q.toml:3: question 1 needs the key text"},
      {head + "[[question]]\ntext = 'Q A) a'\n", "question 1 needs the key"},
      {head + "[[question]]\nkey = 'A'\ntext = '''\nfirst line\nWhich \u20ac? A) a'''\n",
       "q.toml:7: the character '\u20ac' (U+20AC) is not in code page 437"},
      {head + "[[question]]\nkey = 'C'\ntext = 'Q? A) a B) b'\n",
       "q.toml:4: question 1: key C names no answer; the text has 2 answers"},
      {head + "[[question]]\nkey = 'B'\ntext = 'No answers here'\n",
       "key B names no answer; the text has no answer list"},
      {head + "[[question]]\nkey = 'U'\ntext = 'Q? A) a'\n", "key must be one letter from A to T, or Z"},
      {head, "the quiz has no [[question]]"},
      {head + "title = \"again\"\n", "q.toml:3: not valid TOML"},
      {head + "[[question]]\nkey = 'A'\ntext = \u00e9t\u00e9\n", "q.toml:5: not valid TOML"},
      {head + "password = \"TOOLONGPW\"\n[[question]]\nkey = 'A'\ntext = 'Q A) a'\n",
       "q.toml:3: password has 9 characters; at most 8 fit"},
      {head + "access_numbers = [5, 6, 5]\n[[question]]\nkey = 'A'\ntext = 'Q A) a'\n",
       "the access number 5 is listed twice"},
      {head + "[[question]]\nkey = 'A'\ntext = 'Q A) a'\n[[document]]\nname = 'W.TXT'\nfile = "
              "'wide.txt'\nwrap = false\n",
       "wide.txt:1: the line has 60 characters"},
      {head + "[[question]]\nkey = 'A'\ntext = 'Q A) a'\n[[document]]\nname = 'NOTES.RTF'\ntext = 'x'\n",
       "a document name is 1 to 8 characters"},
      {head + "[[question]]\nkey = 'A'\ntext = 'Q A) a'\n[[graphic]]\nname = 'G'\nfile = 'missing.pbm'\n",
       "cannot read the picture"},
      {head + "large = false\n[[question]]\nkey = 'A'\ntext = '" + std::string(409, 'x') + " A) a'\n",
       "needs the large record format"},
  };
  for (const auto& c : cases) {
    // The name q.toml only appears in messages, as the source is passed as text; side files such
    // as wide.txt are looked up in the folder.
    auto model = parse_quiz_source(c.source, "q.toml", dir.path(), BuildOptions{});
    ASSERT_FALSE(model.ok()) << c.source;
    EXPECT_NE(model.error().message.find(c.message), std::string::npos)
        << "expected: " << c.message << "\n     got: " << model.error().message;
  }
}

// The parser skips blanks before each key and value, and after a line-ending
// backslash in a """string"""; letters it meets there are no blanks.
TEST(SourceBuild, AccentedLettersWhereBlanksAreSkipped) {
  TempFolder dir;
  const std::string source =
      minimal("", "Q? A) a") +
      "[[question]]\nkey = 'B'\n"
      "text = \"\"\"Caf\u00e9 or \\\n  \u00e9clair? \\\n  \u00d1o? A) yes B) no\"\"\"\n";
  auto model = parse_quiz_source(source, "q.toml", dir.path(), BuildOptions{});
  ASSERT_TRUE(model.ok()) << model.error().message;
  // Index 1 is the question appended after the one from minimal(). Each line-ending backslash
  // swallows the break and the indent, but not the é or Ñ that follows. The expected text is split
  // after \x82 because the c of "clair" is a hex digit and would be read as part of the escape.
  EXPECT_EQ(model->questions.at(1).text,
            "Caf\x82 or \x82"
            "clair? \xA5o? A) yes B) no");
}

TEST(SourceBuild, LineBreaksInTextsJoinIntoOneBlank) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"one\ntwo", "one two"},     {"one   \n\t  two", "one two"},
      {"one\n\n\ntwo", "one two"}, {"a  b", "a  b"},  // blanks inside a line are kept
      {"tab\there", "tab here"},   {"@\n@", "@ @"},
  };
  // Blanks on both sides of a break go with it, so "one   \n\t  two" gives a single blank, and so
  // do several breaks in a row. A tab inside a line becomes one blank too.
  for (const auto& c : cases) EXPECT_EQ(join_source_lines(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace velmar::tools
