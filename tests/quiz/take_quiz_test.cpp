// Whole attempts through take_quiz: the order of the screens, the results,
// the score record, the after-quiz menu and the ways an attempt ends.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>

#include "platform/screen_golden.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/record_source.h"
#include "quiz_files/score_file.h"
#include "quiz_files/scramble.h"
#include "quiz_run_world.h"
#include "settings/master_password.h"

namespace velmar::quiz {
namespace {

using platform::attr_at;
using platform::make_attr;
using platform::text_at;
using testing::QuizWorld;
namespace scan = platform::scan;

// Keys for the name screen.
void give_name(QuizWorld& w, const std::string& name = "Curie, Marie") { w.script.type(name).key("\r"); }

TEST(TakeQuiz, WholeAttemptWithPasswordAndAccessNumberIsRecorded) {
  QuizWorld w;
  QuizModel m = testing::quiz_of({testing::choice(1, 'A'), testing::choice(2, 'B'), testing::choice(3, 'C')});
  m.header.password_field = *scramble_password("CELL", fixed_keys());
  m.access_numbers = {555, 777};
  w.write_quiz(m);

  w.script.type("cell").key("\r");
  w.script.type("777").key("\r");
  give_name(w);
  w.answer_all("121");
  w.script.type("3");  // after-quiz menu: quit
  ASSERT_TRUE(w.take());

  EXPECT_EQ(w.quiz_name, "CELLS");
  EXPECT_EQ(w.end, QuizEnd::attempt_ended);
  EXPECT_TRUE(w.seen("Enter password"));
  EXPECT_TRUE(w.seen("Enter access number. No commas (,)"));
  EXPECT_TRUE(w.seen("Lastname, Firstname"));
  EXPECT_EQ(text_at(w.console, 7, 15, 49), "You have correctly answered 2 out of 3 questions.");
  EXPECT_EQ(text_at(w.console, 9, 30, 18), "Your grade is  67%");
  EXPECT_EQ(text_at(w.console, 14, 35, 10), "Choose....");

  const ScoreFile scores = w.scores();
  ASSERT_EQ(scores.records.size(), 1u);
  const std::vector<std::string> expected = {
      "CURIE, MARIE        ", " 67", "  3", "  2", "12-22", "09:00", "      777", "+A", "+B", "-A"};
  EXPECT_EQ(scores.records[0], expected);

  // 777 is locked out in the quiz file; 555 is not.
  auto file = QuizFile::open(std::make_unique<MemoryRecordSource>(w.read_course_file("CELLS.QIZ")));
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file->read_access_numbers()->entries, (std::vector<std::int32_t>{555, -777}));
}

TEST(TakeQuiz, GradesOnScreenAndInTheRecord) {
  struct Case {
    int questions, correct;
    const char* screen;
    const char* recorded;
  };
  const Case cases[] = {
      {3, 2, " 67", " 67"},
      {9, 5, " 56", " 55"},
      {8, 1, " 13", " 12"},
      {8, 3, " 38", " 37"},  // 37.5: halves up on the screen, + 0.4 rounded down in the record
      {4, 4, "100", "100"}};
  for (const Case& c : cases) {
    QuizWorld w;
    w.write_quiz(testing::choice_quiz(c.questions));
    give_name(w);
    std::string digits;
    for (int k = 1; k <= c.questions; ++k) digits += k <= c.correct ? '1' : '2';
    w.answer_all(digits);
    w.script.type("3");
    ASSERT_TRUE(w.take()) << c.questions;
    EXPECT_EQ(text_at(w.console, 9, 44, 3), c.screen) << c.correct << " of " << c.questions;
    EXPECT_EQ(w.scores().records.at(0).at(1), c.recorded) << c.correct << " of " << c.questions;
  }
}

TEST(TakeQuiz, RepeatAsksNeitherPasswordNorAccessNumber) {
  QuizWorld w;
  QuizModel m = testing::choice_quiz(2);
  m.header.password_field = *scramble_password("CELL", fixed_keys());
  m.access_numbers = {555};
  testing::set_option(m, 8, true);          // repeat quiz
  testing::set_option(m, 3, false, false);  // one option left to the student
  w.write_quiz(m);

  w.script.type("cell").key("\r").type("555").key("\r");
  w.script.ext(scan::f1);  // the options as they are
  give_name(w);
  w.answer_all("11");
  w.script.type("2");  // take this quiz again
  ASSERT_TRUE(w.take());
  EXPECT_EQ(w.end, QuizEnd::take_again);
  EXPECT_EQ(w.quiz_name, "CELLS");

  w.keys.seen.clear();
  w.script.ext(scan::f1);
  give_name(w, "Curie, Pierre");
  w.answer_all("22");
  w.script.type("3");
  ASSERT_TRUE(w.take("CELLS", EntryMode::same_student_again));
  EXPECT_EQ(w.end, QuizEnd::attempt_ended);
  EXPECT_FALSE(w.seen("Enter password"));
  EXPECT_FALSE(w.seen("Enter access number"));
  EXPECT_TRUE(w.seen("You may change any setting not"));
  EXPECT_TRUE(w.seen("Lastname, Firstname"));

  const ScoreFile scores = w.scores();
  ASSERT_EQ(scores.records.size(), 2u);
  EXPECT_EQ(scores.header.last_record, 3);
  EXPECT_EQ(scores.records[1][0], "CURIE, PIERRE       ");
  // No number was asked in the repeat (the first attempt's is not kept
  // across the reset between quizzes).
  EXPECT_EQ(scores.records[1][6], "         ");
}

TEST(TakeQuiz, MasterPasswordFromTheSettingsFile) {
  QuizWorld w;
  const std::filesystem::path settings = w.folder.path() / "settings.toml";
  ASSERT_TRUE(set_master_password(settings, "opensesa").ok());
  w.program.settings_file = settings.string();
  QuizModel m = testing::choice_quiz(1);
  m.header.password_field = *scramble_password("CELL", fixed_keys());
  testing::set_option(m, 1, false);  // no name: straight to the question
  w.write_quiz(m);
  w.script.type("OPENSESA").key("\r");
  EXPECT_FALSE(w.take());
  EXPECT_TRUE(w.seen("QUEST."));
  EXPECT_FALSE(w.seen("Your password is invalid."));
}

TEST(TakeQuiz, SurveyOnlyQuizHasNoResultsScreenAndRecordsTheSurveyCount) {
  QuizWorld w;
  QuizModel m = testing::quiz_of({testing::question('Z', "Age? A) under 20 B) 20 or more"),
                                  testing::question('Z', "Mood? A) good B) bad")},
                                 2);
  testing::set_option(m, 9, true);
  w.write_quiz(m);
  give_name(w);
  w.answer_all("12");
  w.script.type("1");  // no graded question: entry 1 beeps
  w.script.type("3");
  const auto beeps = w.console.beep_count();
  ASSERT_TRUE(w.take());
  EXPECT_FALSE(w.seen("You have correctly answered"));
  EXPECT_TRUE(w.seen("   Are you sure you want to quit the survey? Y-N"));
  EXPECT_GE(w.console.beep_count() - beeps, 1u);

  const ScoreFile scores = w.scores();
  ASSERT_EQ(scores.records.size(), 1u);
  EXPECT_EQ(scores.records[0][1], "  0");  // percent
  EXPECT_EQ(scores.records[0][2], "  2");  // points: the survey count
  EXPECT_EQ(scores.records[0][3], "  0");  // score
  EXPECT_EQ(scores.records[0][7], " A");
  EXPECT_EQ(scores.records[0][8], " B");
}

TEST(TakeQuiz, SurveyThenGradedSectionWithInstructions) {
  QuizWorld w;
  QuizModel m = testing::quiz_of(
      {testing::question('Z', "Age? A) under 20 B) 20 or more"), testing::choice(2), testing::choice(3)}, 1);
  testing::set_option(m, 1, false);
  testing::set_option(m, 5, true);
  w.write_quiz(m);
  w.script.key(" ");  // the survey's "Press any key to begin."
  w.answer_all("2");
  w.script.key(" ");  // the graded section's
  w.answer_all("11");
  w.script.type("3");
  ASSERT_TRUE(w.take());
  EXPECT_TRUE(w.seen("The following 1 questions are for informational purposes only."));
  EXPECT_TRUE(w.seen("End survey questions and begin graded questions? Y-N"));
  EXPECT_TRUE(w.seen("Answer every question."));
  EXPECT_EQ(text_at(w.console, 7, 15, 49), "You have correctly answered 2 out of 2 questions.");
  EXPECT_FALSE(std::filesystem::exists(w.course_path() / "CELLS.SCR"));  // option 1 is NO
}

TEST(TakeQuiz, ScoreSlipAsksForThePageLayoutAndTheName) {
  QuizWorld w;
  QuizModel m = testing::choice_quiz(1);
  testing::set_option(m, 1, false);
  testing::set_option(m, 2, true);  // print out score slip
  m.header.page_layout = 9;         // 0-60-0
  w.write_quiz(m);
  w.script.type("3").key("\t");  // top margin 3, then confirm
  give_name(w);
  w.answer_all("1");
  w.script.type("3");
  ASSERT_TRUE(w.take());
  const auto dialog = w.screens_with("Printer setup.");
  ASSERT_FALSE(dialog.empty());
  EXPECT_EQ(test::page_text(*dialog[0], 9, 31, 18), "╡ Printer setup. ╞");
  EXPECT_EQ(test::page_attr(*dialog[0], 12, 20) >> 4, 1);  // on the blue window
  EXPECT_TRUE(w.seen("Lastname, Firstname"));
  // The slip is printed with the top margin set in the dialog: 3-60-0.
  const std::string printed = platform::testing::TempFolder::read(w.folder.path() / "PRINTER.OUT");
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 63);
  EXPECT_EQ(printed.substr(0, 20), "\n\n\n    CURIE, MARIE ");
}

// The whole attempt with the slip (option 2) and the score (option 1): the
// printout goes to the file printer without a dialog, in colour and in
// monochrome, and the score is recorded after it.
TEST(TakeQuiz, ScoreSlipIsPrinted) {
  for (ColourDisplay colour : {ColourDisplay::colour, ColourDisplay::monochrome}) {
    SCOPED_TRACE(is_colour(colour));
    QuizWorld w;
    w.program.shell.colour_display = colour;
    QuizModel m =
        testing::quiz_of({testing::choice(1, 'A'), testing::choice(2, 'B'), testing::choice(3, 'C')});
    testing::set_option(m, 2, true);
    m.header.settings.page_layout_fixed = true;
    m.header.page_layout = 249;  // 3-60-3
    w.write_quiz(m);
    give_name(w);
    w.answer_all("121");
    w.script.type("3");
    ASSERT_TRUE(w.take());
    EXPECT_FALSE(w.seen("PRINTER  ERROR!"));

    std::istringstream printed(platform::testing::TempFolder::read(w.folder.path() / "PRINTER.OUT"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(printed, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 66u);
    EXPECT_EQ(lines[3], "    CURIE, MARIE        BIOLOGY 101          CELLS              12-22-2026");
    EXPECT_EQ(lines[7], " You have correctly answered 2 out of 3 questions.          Your grade is  67%");
    EXPECT_EQ(lines[18].substr(0, 10), "(A) (B)(C)");
    EXPECT_EQ(lines[19], "  1   1+A");
    EXPECT_EQ(lines[20], "  2   2+B");
    EXPECT_EQ(lines[21], "  3   3-A");
    EXPECT_EQ(lines[22], "");
    EXPECT_EQ(lines[62], "     (A) Question number. (B) Original question number. (C) Your answer.");
    EXPECT_EQ(w.scores().records.size(), 1u);
  }
}

TEST(TakeQuiz, ImproperAnswerCodeStopsAtItsMessage) {
  QuizWorld w;
  QuizModel m =
      testing::quiz_of({testing::choice(1), testing::question('@', "Broken question? A) yes B) no")});
  w.write_quiz(m);
  give_name(w);
  w.script.type("1").ext(scan::page_down);
  w.script.key(" ");  // the key after the message
  ASSERT_TRUE(w.take());
  EXPECT_EQ(w.quiz_name, "CELLS");
  const auto shown = w.screens_with("This question has an improper correct answer code!");
  ASSERT_EQ(shown.size(), 1u);
  const platform::Page& page = *shown[0];
  EXPECT_SCREEN(page, R"(
This question has an improper correct answer code!
This is the first line.

Broken question? A) yes B) no
═══════════════════════════════════════════════════════════════════════════

You must check the question in the original
question list and rewrite this quiz.

Press any key.)");
  EXPECT_FALSE(std::filesystem::exists(w.course_path() / "CELLS.SCR"));
}

TEST(TakeQuiz, DamagedQuizFileIsReportedAndNothingIsWritten) {
  QuizWorld w;
  std::string bytes = *write_quiz_file(testing::choice_quiz(3));
  bytes.resize(415 * 2 + 100);  // header and question 1, question 2 cut short
  w.write("TESTER/BIO/CELLS.QIZ", bytes);
  w.script.key(" ");
  // The course's only quiz: back to the course choice.
  ASSERT_TRUE(w.take(""));
  EXPECT_EQ(w.end, QuizEnd::no_usable_quiz);
  EXPECT_EQ(w.quiz_name, "");
  EXPECT_TRUE(w.seen("This quiz cannot be taken: its file cannot be read."));
  EXPECT_EQ(w.read_course_file("CELLS.QIZ"), bytes);
  EXPECT_FALSE(std::filesystem::exists(w.course_path() / "CELLS.SCR"));

  // A course with other quizzes: the quiz list comes back.
  w.write_quiz(testing::choice_quiz(1), "OTHER");
  w.keys.seen.clear();
  w.script.key(" ");
  EXPECT_FALSE(w.take("CELLS"));  // the script ends in the quiz list
  EXPECT_TRUE(w.seen("This quiz cannot be taken: its file cannot be read."));
  EXPECT_TRUE(w.seen("OTHER"));
}

TEST(TakeQuiz, EscOnTheSetupScreensEndsTheAttemptWithTheNameRestored) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
  };
  const std::string enter_number = "\t";  // stands for: password and access number 555 given
  const std::vector<Case> cases = {
      {"password window", {"x", "\r", "\x1b"}},
      {"access number", {"C", "E", "L", "L", "\r", "\x1b"}},
      {"options", {enter_number, "\x1b"}},
      {"name", {enter_number, platform::extended_key(scan::f1), "\x1b"}},
  };
  for (const Case& c : cases) {
    QuizWorld w;
    QuizModel m = testing::choice_quiz(1);
    m.header.password_field = *scramble_password("CELL", fixed_keys());
    m.access_numbers = {555};
    testing::set_option(m, 3, false, false);  // one option left to the student
    w.write_quiz(m);
    bool number_given = false;
    for (const auto& k : c.keys) {
      if (k == enter_number) {
        w.script.type("CELL").key("\r").type("555").key("\r");
        number_given = true;
      } else {
        w.script.key(k);
      }
    }
    ASSERT_TRUE(w.take(" CELLS ")) << c.name;
    EXPECT_EQ(w.quiz_name, "CELLS") << c.name;
    EXPECT_FALSE(std::filesystem::exists(w.course_path() / "CELLS.SCR")) << c.name;
    // A number accepted before stays used.
    auto file = QuizFile::open(std::make_unique<MemoryRecordSource>(w.read_course_file("CELLS.QIZ")));
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file->read_access_numbers()->entries[0], number_given ? -555 : 555) << c.name;
  }
}

TEST(TakeQuiz, ScoreFileThatCannotBeWrittenIsReportedInOneLine) {
  QuizWorld w;
  w.write_quiz(testing::choice_quiz(2));
  std::filesystem::create_directory(w.course_path() / "CELLS.SCR");  // a folder where the file goes
  give_name(w);
  w.answer_all("12");
  w.script.type("3");
  ASSERT_TRUE(w.take());
  EXPECT_EQ(w.quiz_name, "CELLS");
  EXPECT_EQ(platform::row_text(w.console, 22)
                .find("Your score could not be recorded. Please tell your instructor."),
            9u);
  EXPECT_EQ(attr_at(w.console, 22, 10), make_attr(15, 4));
  EXPECT_EQ(text_at(w.console, 16, 20, 41), "1. Review questions answered incorrectly.");
}

// As root permission bits do not stop a write, so the file size limit makes
// the disk "full" for the score file: the old records must survive.
TEST(TakeQuiz, FailedAppendKeepsTheRecordsAlreadyInTheScoreFile) {
  QuizWorld w;
  w.write_quiz(testing::choice_quiz(2));
  give_name(w, "First");
  w.answer_all("11");
  w.script.type("3");
  ASSERT_TRUE(w.take());
  const std::string before = w.read_course_file("CELLS.SCR");
  ASSERT_EQ(w.scores().records.size(), 1u);

  struct rlimit old_limit {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct sigaction ignore {
  }, old_action{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old_action);
  struct rlimit limit = old_limit;
  limit.rlim_cur = before.size();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

  give_name(w, "Second");
  w.answer_all("22");
  w.script.type("3");
  const bool returned = w.take();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &old_action, nullptr);

  ASSERT_TRUE(returned);
  EXPECT_TRUE(w.seen("Your score could not be recorded."));
  EXPECT_EQ(w.read_course_file("CELLS.SCR"), before);
}

TEST(TakeQuiz, QuizTimeLimitEndsTheGradedSectionWithTheSelectionCommitted) {
  QuizWorld w;
  QuizModel m = testing::choice_quiz(2);
  testing::set_option(m, 1, false);
  m.header.time_limit = 1;
  w.write_quiz(m);
  w.script.ext(scan::f6);        // the STOP screen
  w.script.type("1");            // selected, not yet committed
  w.script.after(90).type("3");  // long after the minute: the menu's key
  ASSERT_TRUE(w.take());
  EXPECT_TRUE(w.seen("To begin quiz, press [F6]."));
  EXPECT_EQ(text_at(w.console, 7, 15, 49), "You have correctly answered 1 out of 2 questions.");
  EXPECT_LT(w.clock.now(), 9 * 3600.0 + 91);
}

// Every screen of an attempt on a monochrome display: the survey, the
// instructions, the time-limit screen and line, the countdown, verdicts, the
// results with the line that the score was not recorded, the after-quiz menu
// and the review. Only black and white, no bright colours (blinking allowed).
TEST(TakeQuiz, MonochromeAttemptUsesOnlyBlackAndWhite) {
  QuizWorld w;
  w.program.shell.colour_display = ColourDisplay::monochrome;
  QuizModel m =
      testing::quiz_of({testing::question('Z', "Age? A) under 20 B) 20 or more"), testing::choice(2),
                        testing::question('A', "The capital of France is ____. A) Paris FITB Paris")},
                       1);
  for (int k : {5, 7, 9}) testing::set_option(m, k, true);
  m.header.settings.question_seconds = 30;
  m.header.time_limit = 5;
  w.write_quiz(m);
  std::filesystem::create_directory(w.course_path() / "CELLS.SCR");  // the score cannot be recorded
  give_name(w);
  w.script.key(" ").type("1").key("\x1b").type("Y");  // the survey
  w.script.key(" ").ext(scan::f6);                    // instructions, time limit
  w.script.type("2").after(3).ext(scan::page_down);   // a wrong answer
  w.script.type("lyon").key("\r").key("\x1b").type("Y");
  w.script.type("1").ext(scan::page_down).key("\x1b");  // the review
  w.script.type("3");
  ASSERT_TRUE(w.take());
  for (const char* text : {"Press any key to begin.", "To begin quiz, press [F6].", " INCORRECT ", "seconds",
                           "Your score could not be recorded.", "Choose....", "Next incorrectly answered",
                           "minutes to complete this quiz."}) {
    EXPECT_TRUE(w.seen(text)) << text;
  }
  for (std::size_t i = 0; i < w.keys.seen.size(); ++i) {
    const platform::Page& page = w.keys.seen[i];
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const int a = page[row - 1][col - 1].attr & 0x7F;
        ASSERT_TRUE(a == 0x07 || a == 0x70 || a == 0x00 || a == 0x77)
            << "screen " << i << " row " << row << " col " << col << " attr " << a << ": "
            << test::page_text(page, row, 1, 80);
      }
    }
  }
}

// A display with no picture form (--no-pictures, or a terminal with neither
// colours nor block characters).
TEST(TakeQuiz, GraphicsCannotBeShownWithoutAPictureForm) {
  QuizWorld w;
  w.console.pictures().set_mode(platform::PictureMode::none);
  QuizModel m = testing::choice_quiz(1);
  m.questions[0].text = "Where is it? [MAP.BMP] A) here B) there";
  m.graphics.push_back(Graphic{"MAP", {}, {}});
  testing::set_option(m, 1, false);
  w.write_quiz(m);
  w.script.key(" ");
  const auto beeps = w.console.beep_count();
  EXPECT_FALSE(w.take());
  const auto shown = w.screens_with("This quiz contains graphic images that");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_SCREEN(*shown[0], R"(








                 ╔════════════════════════════════════════╗ ▄
                 ║ This quiz contains graphic images that ║ █
                 ║  cannot be displayed on this computer. ║ █
                 ║                                        ║ █
                 ║             Press any key.             ║ █
                 ╚════════════════════════════════════════╝ █
                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  EXPECT_EQ(w.console.beep_count() - beeps, 2u);
  EXPECT_TRUE(w.program.errors.main_error_flag);
  EXPECT_EQ(w.program.errors.installed, Handler::none);
  // The quiz goes on without its pictures, and offers no [F3] for them.
  EXPECT_TRUE(w.seen("QUEST."));
  EXPECT_TRUE(w.seen("Where is it?"));
  EXPECT_FALSE(w.seen("[F3] = Graphic"));
}

// Pixels or character cells: no window, and [F3] is offered.
TEST(TakeQuiz, GraphicsAreOfferedWhenTheDisplayHasAPictureForm) {
  for (auto mode : {platform::PictureMode::pixels, platform::PictureMode::cells}) {
    QuizWorld w;
    w.console.pictures().set_mode(mode);
    QuizModel m = testing::choice_quiz(1);
    m.questions[0].text = "Where is it? [MAP.BMP] A) here B) there";
    m.graphics.push_back(Graphic{"MAP", {}, {}});
    testing::set_option(m, 1, false);
    w.write_quiz(m);
    w.take();
    EXPECT_TRUE(w.screens_with("This quiz contains graphic images that").empty());
    EXPECT_TRUE(w.seen("[F3] = Graphic"));
    EXPECT_FALSE(w.program.errors.main_error_flag);
    EXPECT_EQ(w.program.errors.installed, Handler::none);
  }
}

}  // namespace
}  // namespace velmar::quiz
