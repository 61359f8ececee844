// The screens before the questions: password, access number, options, name
// and instructions.
#include <gtest/gtest.h>

#include <functional>

#include "platform/codepage/cp437.h"
#include "platform/screen_golden.h"
#include "quiz/instructions_screen.h"
#include "quiz/name_screen.h"
#include "quiz/options_screen.h"
#include "quiz/setup_screens.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/scramble.h"
#include "quiz_run_world.h"

namespace velmar::quiz {
namespace {

using platform::attr_at;
using platform::make_attr;
using platform::text_at;
using testing::QuizWorld;
namespace scan = platform::scan;

// The screens' colours, by background: '.' black on white, lower case white
// on the colour, upper case dark grey on it (blanks, frames and shadows), a
// digit black on the colour of that number. 'w' white, 'b' blue, '3' cyan
// (the fields), 'r' red, 'm' magenta.
const platform::testing::Legend kColours{{'.', 0, 7},  {'w', 15, 7}, {'W', 8, 7},  {'b', 15, 1}, {'B', 8, 1},
                                         {'1', 0, 1},  {'3', 0, 3},  {'r', 15, 4}, {'R', 8, 4},  {'4', 0, 4},
                                         {'m', 15, 5}, {'M', 8, 5},  {'5', 0, 5}};

// Builds a two-question quiz whose header holds the password in scrambled form, as ask_password
// expects to find it. The result of scramble_password is dereferenced without a check, so callers
// must pass a password that it accepts.
QuizModel with_password(const std::string& password) {
  QuizModel m = testing::choice_quiz(2);
  m.header.password_field = *scramble_password(password, fixed_keys());
  return m;
}

// ---------------------------------------------------------------------------
// Password

TEST(PasswordScreen, DrawsTheWindowAndEchoesStars) {
  QuizWorld w;
  // run_of makes a run straight from the model, which is enough here because the password is held
  // in the header and the test reads nothing back from a file. The tests that lock access numbers
  // use load_run instead.
  QuizRun run = testing::run_of(with_password("Cell"));
  // The script holds three keys: 'c', 'e' and Enter. Enter submits "ce", which does not match
  // "Cell", so the next key the code asks for is the answer to the invalid-password window, and
  // the script has none left.
  w.script.type("ce").key("\r");  // wrong: ends at the invalid-password window
  // Running out of keys is how this test stops the screen at a chosen point. The exception leaves
  // the console as it was drawn when the fourth key was asked for, so the checks on w.console
  // below see the red window. The empty last argument means that no master password check is
  // supplied.
  EXPECT_THROW(ask_password(w.program, ColourDisplay::colour, run, {}), platform::ScriptExhausted);

  // Pages are recorded when a key is read, before that key takes effect. Index 0 is the page
  // before 'c', index 1 the page before 'e', and index 2 the page on which Enter is read, with two
  // stars showing and no verdict yet.
  const platform::Page& entry = w.keys.seen.at(2);  // after typing "ce"
  // Stars in a magenta window.
  EXPECT_SCREEN(entry, R"(









                         ╔══════════════════════════╗ ▄
                         ║      Enter password      ║ █
                         ║        ╔════════╗        ║ █
                         ║        ║**      ║        ║ █
                         ║        ╚════════╝        ║ █
                         ╚══════════════════════════╝ █
                         ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // One letter stands for one cell of the 80 by 25 page, looked up in kColours. The coloured area
  // starts one column to the left of the frame, at column 25 against column 26, so the window owns
  // a margin that the character picture cannot show.
  EXPECT_COLOURS(entry, kColours, R"(
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
........................5mmmmmmmmmmmmmmmmmmmmmmmmmmmm5W.........................
........................MmMMMMMMmmmmmmmmmmmmmmMMMMMMmMM.........................
........................MmMMMMMMMMmmmmmmmmmmMMMMMMMMmMM.........................
........................MmMMMMMMMMmmmmmmmmmmMMMMMMMMmMM.........................
........................MmMMMMMMMMmmmmmmmmmmMMMMMMMMmMM.........................
........................MmmmmmmmmmmmmmmmmmmmmmmmmmmmmMM.........................
.........................WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.........................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................)");
  // The red window below it.
  EXPECT_SCREEN(w.console, R"(









                         ╔══════════════════════════╗ ▄
                         ║      Enter password      ║ █
                         ║        ╔════════╗        ║ █
                         ║        ║**      ║        ║ █
                         ║        ╚════════╝        ║ █
                         ╚══════════════════════════╝ █
                         ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀

            ╔════════════════════════════════════════════════════╗ ▄
            ║              Your password is invalid.             ║ █
            ║ Press [ESC] to quit or any other key to try again. ║ █
            ╚════════════════════════════════════════════════════╝ █
            ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // The entry window must keep both its colours and its two stars while the red window is open:
  // the invalid-password message is added underneath and does not replace the page.
  EXPECT_COLOURS(w.console, kColours, R"(
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
........................5mmmmmmmmmmmmmmmmmmmmmmmmmmmm5W.........................
........................MmMMMMMMmmmmmmmmmmmmmmMMMMMMmMM.........................
........................MmMMMMMMMMmmmmmmmmmmMMMMMMMMmMM.........................
........................MmMMMMMMMMmmmmmmmmmmMMMMMMMMmMM.........................
........................MmMMMMMMMMmmmmmmmmmmMMMMMMMMmMM.........................
........................MmmmmmmmmmmmmmmmmmmmmmmmmmmmmMM.........................
.........................WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.........................
................................................................................
...........rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrW............
...........RrRRRRRRRRRRRRRRrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRRRRRRRrRR............
...........RrRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRrRR............
...........RrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRR............
............WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW............
................................................................................
................................................................................
................................................................................)");
}

// Runs the password screen to its end for several key sequences and checks both the step returned
// and that the screen took all the keys.
TEST(PasswordScreen, Answers) {
  // The check compares with upper case text although the case below types "openall" in lower case.
  // It passes only if ask_password hands over the typed text already in upper case, so a check
  // written for lower case letters would not match.
  const MasterPasswordCheck master = [](std::string_view typed) { return typed == "OPENALL"; };
  // One row of the table: name labels a failure, keys are fed one string per key press, and
  // expected is the step that ask_password must return once they are used up.
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    SetupStep expected;
  };
  // In "wrong, a key, then right", 'x' and Enter open the invalid-password window, the space
  // closes it, and CELL is then accepted. That works only if the entry starts afresh: with the 'x'
  // kept, the text would be XCELL. In "empty entry", Enter on an empty field does not let the
  // student in, and Esc then quits.
  const std::vector<Case> cases = {
      {"right, any case", {"c", "E", "l", "L", "\r"}, SetupStep::go_on},
      {"master password", {"o", "p", "e", "n", "a", "l", "l", "\r"}, SetupStep::go_on},
      {"wrong, then Esc", {"x", "\r", "\x1b"}, SetupStep::quit},
      {"wrong, a key, then right", {"x", "\r", " ", "C", "E", "L", "L", "\r"}, SetupStep::go_on},
      {"empty entry", {"\r", "\x1b"}, SetupStep::quit},
  };
  for (const Case& c : cases) {
    // Each case gets its own world, so neither unread keys nor screen contents can carry over from
    // the case before.
    QuizWorld w;
    // The stored password has blanks around it and is in lower case, yet "cElL" and "CELL" must
    // both match. The comparison therefore has to ignore the outer blanks as well as the case.
    QuizRun run = testing::run_of(with_password(" cell "));
    for (const auto& k : c.keys) w.script.key(k);
    EXPECT_EQ(ask_password(w.program, ColourDisplay::colour, run, master), c.expected) << c.name;
    // The returned step alone could be right for the wrong reason, for instance if the screen
    // accepted the password early. An exhausted script shows that the last key was really the one
    // that ended the screen.
    EXPECT_TRUE(w.script.exhausted()) << c.name;
  }
}

// ---------------------------------------------------------------------------
// Access number

QuizModel with_access_numbers() {
  QuizModel m = testing::choice_quiz(2);
  // The order matters, because the tests compare entries by position. 123456789 has nine digits
  // and so fills the nine-column field completely, while 1111 and 42 leave part of it blank.
  m.access_numbers = {1111, 123456789, 42};
  return m;
}

TEST(AccessNumberScreen, ValidNumberIsLockedOutAndKeptAsTyped) {
  QuizWorld w;
  // load_run is needed here because locking a number changes the stored access entries, which the
  // test reads back through access_entries(). The same run also carries the quiz_path that
  // use_access_number takes in the next test.
  QuizRun run = w.load_run(with_access_numbers());
  w.script.type("123456789").key("\r");
  auto step = ask_access_number(w.program, ColourDisplay::colour, run, LockOut::lock);
  // The screen returns a result that can hold an error instead of a step. This has to be an
  // ASSERT, since the next line dereferences the result and must not run if it failed.
  ASSERT_TRUE(step.ok());
  EXPECT_EQ(*step, SetupStep::go_on);
  EXPECT_EQ(run.access_number, "123456789");
  // A used number is kept in its place with its sign reversed: 123456789 becomes -123456789, while
  // 1111 and 42 on either side stay positive. Nine digits fit in 32 bits with either sign, so no
  // used number of this length overflows.
  EXPECT_EQ(w.access_entries(), (std::vector<std::int32_t>{1111, -123456789, 42}));

  // The first recorded page is the one shown before any digit is typed, so the field is still
  // empty in the picture below.
  const platform::Page& screen = w.keys.seen.front();
  // No note in the normal mode.
  EXPECT_SCREEN(screen, R"(









            ╔════════════════════════════════════════════════════╗ ▄
            ║          Enter access number. No commas (,)        ║ █
            ║                     ╔═════════╗                    ║ █
            ║                     ║         ║                    ║ █
            ║                     ╚═════════╝                    ║ █
            ║                                                    ║ █
            ╚════════════════════════════════════════════════════╝ █
            ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // The nine cells marked '3' are the entry field, in cyan while it waits for input. The picture
  // taken after an entry, in the test of LockOut::leave, shows the same cells in the window's own
  // blue.
  EXPECT_COLOURS(screen, kColours, R"(
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
...........1bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb1W............
...........BbBBBBBBBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBbBB............
...........BbBBBBBBBBBBBBBBBBBBBBBbbbbbbbbbbbBBBBBBBBBBBBBBBBBBBBbBB............
...........BbBBBBBBBBBBBBBBBBBBBBBb333333333bBBBBBBBBBBBBBBBBBBBBbBB............
...........BbBBBBBBBBBBBBBBBBBBBBBbbbbbbbbbbbBBBBBBBBBBBBBBBBBBBBbBB............
...........BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB............
...........BbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBB............
............WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW............
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................)");
}

TEST(AccessNumberScreen, InvalidAndUsedNumbersAreRefusedUntilEsc) {
  QuizWorld w;
  QuizRun run = w.load_run(with_access_numbers());
  // Sets the scene by using up 42 through the same function that locks numbers, so the entry is
  // now negative. The function reports true when the number was free; if it did not, the refusal
  // of 42 further down would prove nothing, hence the ASSERT.
  ASSERT_TRUE(*use_access_number(w.files, run.quiz_path, "42", LockOut::lock));  // used by someone before
  // Earlier steps may already have beeped, so the test compares counts before and after the screen
  // and does not expect a total.
  const auto beeps = w.console.beep_count();
  // 7 is not in the list at all, while 42 is in the list but locked. Both must end in the same
  // refusal, and after each one the field must be ready for a new number, or the keys that follow
  // would be added to the old text.
  w.script.type("7").key("\r");   // not a number of this quiz
  w.script.type("42").key("\r");  // used
  w.script.key("\x1b");
  auto step = ask_access_number(w.program, ColourDisplay::colour, run, LockOut::lock);
  ASSERT_TRUE(step.ok());
  EXPECT_EQ(*step, SetupStep::quit);
  // One beep for each refused number, 7 and 42, and none for Esc.
  EXPECT_EQ(w.console.beep_count() - beeps, 2u);
  // The message takes the row left blank in the window, row 15, just above the bottom frame. It is
  // 49 characters long and runs from column 16 to column 64, inside the frame at columns 13 and
  // 66.
  EXPECT_EQ(text_at(w.console, 15, 16, 49), "Invalid number. Try again or press [ESC] to quit.");
  // The number is stored in the run only when it is accepted, so quitting after two refusals
  // leaves it empty.
  EXPECT_EQ(run.access_number, "");
}

TEST(AccessNumberScreen, EntryModeZeroShowsTheNoteAndLocksNothing) {
  QuizWorld w;
  QuizRun run = w.load_run(with_access_numbers());
  w.script.type("1111").key("\r");
  // With LockOut::leave the number is still checked against the list and the step is still go_on;
  // only the marking as used is left out. The call returns normally here, so the pictures below
  // show what the screen leaves behind and not a page waiting for a key.
  ASSERT_EQ(*ask_access_number(w.program, ColourDisplay::colour, run, LockOut::leave), SetupStep::go_on);
  // Entry 0 is the number just typed. It would read -1111 if it had been locked.
  EXPECT_EQ(w.access_entries()[0], 1111);
  // The note at the bottom, black on white.
  EXPECT_SCREEN(w.console, R"(









            ╔════════════════════════════════════════════════════╗ ▄
            ║          Enter access number. No commas (,)        ║ █
            ║                     ╔═════════╗                    ║ █
            ║                     ║     1111║                    ║ █
            ║                     ╚═════════╝                    ║ █
            ║                                                    ║ █
            ╚════════════════════════════════════════════════════╝ █
            ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀





 NOTE: When using VELMAR TEST access numbers will not be locked out when
 used. Access numbers will be locked out after use by VELMAR QUIZ.
 Restore numbers by using 'Quiz management'.)");
  // The finished entry is moved to the right edge of the field, five blanks and then 1111, and the
  // field has lost its cyan. The note is drawn straight on the white page without a window of its
  // own.
  EXPECT_COLOURS(w.console, kColours, R"(
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
...........1bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb1W............
...........BbBBBBBBBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBbBB............
...........BbBBBBBBBBBBBBBBBBBBBBBbbbbbbbbbbbBBBBBBBBBBBBBBBBBBBBbBB............
...........BbBBBBBBBBBBBBBBBBBBBBBbbbbbbbbbbbBBBBBBBBBBBBBBBBBBBBbBB............
...........BbBBBBBBBBBBBBBBBBBBBBBbbbbbbbbbbbBBBBBBBBBBBBBBBBBBBBbBB............
...........BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB............
...........BbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBB............
............WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW............
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................)");
}

// ---------------------------------------------------------------------------
// Options

// Options 3 and 12 may be changed; the rest are fixed.
QuizModel with_open_options() {
  QuizModel m = testing::choice_quiz(3);
  // The arguments are the option's number, its value and whether it is fixed. Numbers count from 1
  // as on the screen, so option 3 is options[2] in the run. A value of false shows as NO for
  // option 3 and as 0 for option 12, which takes a number.
  testing::set_option(m, 3, false, false);
  testing::set_option(m, 12, false, false);
  return m;
}

TEST(OptionsScreen, ShownOnlyWhenAnOptionMayChange) {
  // In the plain test quiz the options are all fixed. There is nothing to change, so the screen
  // can be left out.
  EXPECT_FALSE(options_screen_needed(testing::run_of(testing::choice_quiz(1))));
  EXPECT_TRUE(options_screen_needed(testing::run_of(with_open_options())));
}

TEST(OptionsScreen, Layout) {
  QuizWorld w;
  QuizRun run = testing::run_of(with_open_options());
  // The script is empty, so the screen throws at its first wait for a key and the console holds
  // the page exactly as first drawn.
  EXPECT_THROW(run_options_screen(w.program, ColourDisplay::colour, run), platform::ScriptExhausted);
  // '*' marks the fixed options; the field of option 1 is cyan.
  EXPECT_SCREEN(w.console, R"(

               ╔══════════════════════════════════════════════╗ ▄
               ║        You may change any setting not        ║ █
               ║             followed by an '*'.              ║ █
               ║                                              ║ █
               ║         Press [TAB] to toggle between        ║ █
               ║                  YES and NO.                 ║ █
               ║                                              ║ █
               ║             Press [F1] to begin.             ║ █
               ║             Press [ESC] to quit.             ║ █
               ╠══════════════════════════════════════════════╣ █
               ║   YES * Record score on disk.                ║ █
               ║    NO * Print out score slip.                ║ █
               ║    NO - Print questions in random order.     ║ █
               ║    NO * Print MC answers in random order.    ║ █
               ║    NO * Print instructions.                  ║ █
               ║    NO * Review your answers.                 ║ █
               ║    NO * Show correct answers.                ║ █
               ║    NO * Repeat quiz.                         ║ █
               ║    NO * View wrong answers after quiz end    ║ █
               ║     0 * Time limit/quest.(Sec) 0=No limit    ║ █
               ║     0 * Time limit/quiz. (Min) 0=No limit    ║ █
               ║     0 - Use n selected questions. 0 = All    ║ █
               ╚══════════════════════════════════════════════╝ █
               ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // The three cyan cells in row 12 show that the cursor starts on option 1 although that option is
  // fixed. Each value takes three columns and is set to the right, which is why NO and 0 are
  // stored with leading blanks.
  EXPECT_COLOURS(w.console, kColours, R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbWwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBBBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBBBBBBBBBBBbbbbbbbbbbbbbbbbbbbBBBBBBBBBBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBBBBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBBBBBBBBBBBBBBBBbbbbbbbbbbbBBBBBBBBBBBBBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBBBBBBBBBBBbbbbbbbbbbbbbbbbbbbbBBBBBBBBBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBBBBBBBBBBBbbbbbbbbbbbbbbbbbbbbBBBBBBBBBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBB333bbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBBBBBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBBBBBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBBBBBBBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBBBBBBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBBBBBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBbbbbbbbbbbbbbbbbbbBBBBBBBBBBBBBBBBBBBBBBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWwwwwwwwwwwwwwww)");
}

// Follows one key script through the list to show that the cursor also stops on fixed options,
// that it wraps at both ends, and that a change is kept in the run.
TEST(OptionsScreen, TabTogglesOnlyChangeableOptionsAndArrowsWrap) {
  QuizWorld w;
  QuizRun run = testing::run_of(with_open_options());
  w.script.key("\t");                  // option 1 is fixed: no change
  w.script.ext(scan::up);              // 1 -> 12
  // No Enter follows the digit. Moving off the field with the down arrow is enough to keep the 5.
  w.script.type("5");                  // option 12 = 5
  w.script.ext(scan::down);            // 12 -> 1
  // The arrow goes from 1 to 2 and Enter from 2 to 3. Two steps are needed because option 2 is
  // fixed but still takes its turn; if fixed options were skipped, the Tab below would reach
  // another option.
  w.script.ext(scan::down).key("\r");  // -> 3 ([ENTER] moves on too)
  w.script.key("\t");                  // option 3 -> YES
  w.script.ext(scan::f1);
  // F1 is the key that accepts the options and lets the quiz go on, whereas Esc, used in the next
  // test, gives quit.
  EXPECT_EQ(run_options_screen(w.program, ColourDisplay::colour, run), SetupStep::go_on);
  // Option 1 started as YES, so the first Tab would have turned it to NO if fixed options could be
  // toggled.
  EXPECT_EQ(run.options[0].value, "YES");
  EXPECT_EQ(run.options[2].value, "YES");
  // Numbers are kept as text, filled with blanks on the left to three characters, and
  // option_number turns that text back into a number. It takes the option number 12 while the
  // array index is 11.
  EXPECT_EQ(run.options[11].value, "  5");
  EXPECT_EQ(run.option_number(12), 5);
  // Nothing goes back into the quiz file.
  EXPECT_EQ(run.quiz->header().options[2].value, " NO");
}

TEST(OptionsScreen, FixedNumbersCannotBeTypedAndEscQuits) {
  QuizWorld w;
  QuizModel m = with_open_options();
  // Gives option 10, the time limit per question, a value other than 0, so that the test can tell
  // a kept value from a cleared one.
  m.header.settings.question_seconds = 30;
  QuizRun run = testing::run_of(m);
  // The first arrow wraps from option 1 to option 12, and the other two go on to 11 and 10. Only
  // option 12 of these three may be changed, so the cursor ends on a fixed number.
  w.script.ext(scan::up).ext(scan::up).ext(scan::up);  // -> option 10 (fixed)
  w.script.type("9").key("\x1b");
  EXPECT_EQ(run_options_screen(w.program, ColourDisplay::colour, run), SetupStep::quit);
  // The digit 9 left the value as it was: 30, filled to three characters as " 30". Neither a
  // replacement nor an added digit got through.
  EXPECT_EQ(run.options[9].value, " 30");
}

TEST(OptionsScreen, PageLayoutBoxWhenTheLayoutIsFixed) {
  QuizWorld w;
  QuizModel m = with_open_options();
  m.header.settings.page_layout_fixed = true;
  m.header.page_layout = 249;  // 3-60-3
  // Opens option 2, the score slip, so its line shows '-' where the plain layout above has '*'.
  // The monochrome test sets up the same pair, a fixed page layout with option 2 open, to get this
  // box drawn as well.
  testing::set_option(m, 2, false, false);
  QuizRun run = testing::run_of(m);
  EXPECT_THROW(run_options_screen(w.program, ColourDisplay::colour, run), platform::ScriptExhausted);
  // The fixed layout in a box at the top right, option 2 no longer fixed.
  EXPECT_SCREEN(w.console, R"(

               ╔══════════════════════════════════════════════╗ ▄ ╔══════════╗ ▄
               ║        You may change any setting not        ║ █ ║ 3  60  3 ║ █
               ║             followed by an '*'.              ║ █ ║ printer  ║ █
               ║                                              ║ █ ║  setup.  ║ █
               ║         Press [TAB] to toggle between        ║ █ ╚══════════╝ █
               ║                  YES and NO.                 ║ █ ▀▀▀▀▀▀▀▀▀▀▀▀▀▀
               ║                                              ║ █
               ║             Press [F1] to begin.             ║ █
               ║             Press [ESC] to quit.             ║ █
               ╠══════════════════════════════════════════════╣ █
               ║   YES * Record score on disk.                ║ █
               ║    NO - Print out score slip.                ║ █
               ║    NO - Print questions in random order.     ║ █
               ║    NO * Print MC answers in random order.    ║ █
               ║    NO * Print instructions.                  ║ █
               ║    NO * Review your answers.                 ║ █
               ║    NO * Show correct answers.                ║ █
               ║    NO * Repeat quiz.                         ║ █
               ║    NO * View wrong answers after quiz end    ║ █
               ║     0 * Time limit/quest.(Sec) 0=No limit    ║ █
               ║     0 * Time limit/quiz. (Min) 0=No limit    ║ █
               ║     0 - Use n selected questions. 0 = All    ║ █
               ╚══════════════════════════════════════════════╝ █
               ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // Row 3, column 68 is the first cell inside the box's left frame, on the line with the 3, 60 and
  // 3. One cell stands in for a whole colour picture here: the box must be white on blue, like the
  // main window beside it.
  EXPECT_EQ(attr_at(w.console, 3, 68), make_attr(15, 1));
}

// ---------------------------------------------------------------------------
// Name

TEST(NameScreen, EmptyNameIsRefusedAndTheNameIsUpperCase) {
  QuizWorld w;
  QuizRun run = testing::run_of(testing::choice_quiz(1));
  // The three entries all end with Enter. Neither the empty name nor the one made of blanks may
  // leave the screen, and the blanks must not stay in front of the name typed afterwards.
  w.script.key("\r");              // empty
  w.script.type("   ").key("\r");  // blank
  w.script.type("  curie, marie").key("\r");
  EXPECT_EQ(ask_student_name(w.program, ColourDisplay::colour, run), SetupStep::go_on);
  // The blanks before the name are dropped and the letters turned to upper case, while the comma
  // and the blank after it are kept.
  EXPECT_EQ(run.student_name, "CURIE, MARIE");
  // Compares the pages that show the name window with all the pages recorded. They must be equal
  // in number, so the two refused names opened no other screen on top or in between.
  EXPECT_EQ(w.screens_with("Enter your name").size(), w.keys.seen.size());

  // The page before the first Enter, with the name field still empty.
  const platform::Page& screen = w.keys.seen.front();
  EXPECT_SCREEN(screen, R"(

  ╔═══════╗ ▄
  ║Press  ║ █
  ║[ESC]  ║ █
  to quit ║ █
  ╚═══════╝ █
  ▀▀▀▀▀▀▀▀▀▀▀      ╔══════════════════════════════════════╗ ▄
                   ║ Enter your name                      ║ █
                   ║                  Lastname, Firstname ║ █
                   ╚══════════════════════════════════════╝ █
                   ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀






                    ╔════════════════════════════════════╗ ▄
                    ║    While taking the quiz you may   ║ █
                    ║ re-enter your name by pressing [F1]║ █
                    ╚════════════════════════════════════╝ █
                    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // The cyan field begins at column 39 in row 8, right above the "Lastname, Firstname" hint. The
  // printer key test below reads the typed letters from the same place.
  EXPECT_COLOURS(screen, kColours, R"(
................................................................................
.1bbbbbbbbb1W...................................................................
.BbbbbbbBBbBB...................................................................
.BbbbbbbBBbBB...................................................................
.BbbbbbbbBbBB...................................................................
.BbbbbbbbbbBB...................................................................
..WWWWWWWWWWW.....bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbW...................
..................BbbbbbbbbbbbbbbbbbBB333333333333333333BBbBB...................
..................BbBBBBBBBBBBBBBBBBBBbbbbbbbbbbbbbbbbbbbBbBB...................
..................BbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBB...................
...................WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW...................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
...................bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbW....................
...................BbBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBbBB....................
...................BbBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBB....................
...................BbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBB....................
....................WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW....................
................................................................................
................................................................................
................................................................................)");
}

TEST(NameScreen, PrinterKeysAndEsc) {
  QuizWorld w;
  QuizRun run = testing::run_of(testing::choice_quiz(1));
  // Starts from a layout byte of 0, so the 249 checked at the end can only come from what is typed
  // in the printer setup.
  run.page_layout = PageLayout::from_byte(0);
  w.script.type("ab");
  // This Esc closes only the printer ready code screen. If it also ended the name screen, the keys
  // for F2 below would never be read and the page layout would stay at 0.
  w.script.ext(scan::f1).key("\x1b");  // the printer ready code screen, left at once
  // F2 opens the printer setup, the down arrow moves between its three numbers, and Tab leaves it
  // with the numbers kept. The Esc after it must then reach the name screen: a setup screen still
  // open would not let ask_student_name return quit on the last key.
  w.script.ext(scan::f2).type("3").ext(scan::down).type("60").ext(scan::down).type("3").key("\t");
  w.script.key("\x1b");
  EXPECT_EQ(ask_student_name(w.program, ColourDisplay::colour, run), SetupStep::quit);
  // The numbers 3, 60 and 3 give the byte 249. The options test goes the other way, from 249 in
  // the header to "3  60  3" on the screen, so both tests must change if the coding of the byte
  // does.
  EXPECT_EQ(run.page_layout.to_byte(), 249);
  // Both printer screens are gone by now, so they are looked for among the recorded pages and not
  // on the console.
  EXPECT_TRUE(w.seen("PROGRAM 'PRINTER READY' CODE"));
  EXPECT_TRUE(w.seen("Printer setup."));
  // What was typed before the printer keys is still there afterwards.
  EXPECT_EQ(text_at(w.console, 8, 39, 2), "AB");
}

// ---------------------------------------------------------------------------
// Instructions

TEST(Instructions, SurveyTextsAreBuiltIn) {
  QuizModel m = testing::choice_quiz(4);
  // The survey questions come first, and survey_count says how many there are. With 2 of 4
  // questions, two graded ones remain, so the text must name the number 2 and speak of the graded
  // quiz that follows. The '@' in it marks a new line, as the graded screen further down shows.
  m.header.survey_count = 2;
  m.questions[0] = testing::question('Z', "Age? A) young B) old");
  m.questions[1] = testing::question('Z', "Mood? A) good B) bad");
  QuizRun run = testing::run_of(m);
  EXPECT_EQ(section_instructions(run, Section::survey),
            "The following 2 questions are for informational purposes only. They are not part of the "
            "graded quiz.@When you have finished with these questions press [ESC] to begin the graded quiz.");
  // survey_count is still 2, but now there are only two questions, so nothing graded follows. The
  // text changes to say that Esc ends the survey and no longer gives a count.
  m.questions.resize(2);
  EXPECT_EQ(section_instructions(testing::run_of(m), Section::survey),
            "Please answer the following questions. When you have answered all the questions press [ESC] "
            "to end the survey.");
  // For this case the model is marked large and has survey instructions of its own, which then
  // replace the built-in text. The quiz is still the survey-only one, so the result shows that the
  // quiz's own text comes before the choice between the two built-in ones.
  m.large = true;
  m.header.survey_instructions = "Tell us about yourself.";
  EXPECT_EQ(section_instructions(testing::run_of(m), Section::survey), "Tell us about yourself.");
}

TEST(Instructions, GradedScreenAndTheStandByBox) {
  QuizWorld w;
  QuizModel m = testing::choice_quiz(1);
  // The '@' splits the text into two lines, so the picture has "Press [F4]" on a row of its own
  // and no '@' anywhere.
  m.header.graded_instructions = "Read each question carefully.@Press [F4] to read the text again.";
  // Option 5 is "Print instructions" on the options screen. It has to be YES for the text to
  // appear at all.
  testing::set_option(m, 5, true);
  QuizRun run = testing::run_of(m);
  // True means that instructions were put on the screen. The function does not wait for a key
  // itself: the script is empty, and a read would throw. The caller therefore has to wait if the
  // student is to have time to read.
  EXPECT_TRUE(show_section_instructions(w.program, ColourDisplay::colour, run, Section::graded));
  // Brackets name keys here: they are not links to be dropped.
  EXPECT_SCREEN(w.console, R"(






  INSTRUCTIONS
  ╔════════════════════════════════════════════════════════════════════════╗ ▄
  ║     Read each question carefully.                                      ║ █
  ║     Press [F4] to read the text again.                                 ║ █
  ║                                                                        ║ █
  ║                                                                        ║ █
  ║                                                                        ║ █
  ║                                                                        ║ █
  ╚════════════════════════════════════════════════════════════════════════╝ █
  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀



                       ╔══════════════════════════════╗ ▄
                       ║ Formatting quiz, please wait.║ █
                       ╚══════════════════════════════╝ █
                       ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  EXPECT_COLOURS(w.console, kColours, R"(
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WrrrrrrrrrrrrrrrWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbWWW
WBbBBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBBWW
WBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBBWW
WBbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBBWW
WBbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBBWW
WBbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBBWW
WBbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBBWW
WBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW)");

  // Changes the option in the run and not in the model, as the options screen does. The value
  // needs its leading blank, since options are stored three characters wide. The quiz still has
  // its graded text, so the option alone decides.
  run.options[4].value = " NO";
  // The same world is used again on purpose: the first screen is still on the console, and the
  // picture below must show no trace of it, so the page has to be cleared before the stand-by box
  // is drawn.
  EXPECT_FALSE(show_section_instructions(w.program, ColourDisplay::colour, run, Section::graded));
  // Without instructions only the stand-by box.
  EXPECT_SCREEN(w.console, R"(










                         ╔══════════════════════════╗ ▄
                         ║    Formating quiz.       ║ █
                         ║    Please stand by.      ║ █
                         ╚══════════════════════════╝ █
                         ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
}

// Every cell in black, white, or black on white (blinking allowed).
void expect_black_and_white(const platform::Console& con, const char* screen) {
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      // The mask drops bit 3, the bright foreground, and bit 7, blinking, and keeps the basic
      // foreground and background. White on black, 0x0F, becomes 0x07 and passes, as does dark
      // grey on white, 0x78, which becomes 0x70. White on blue, 0x1F, becomes 0x17 and fails.
      const auto a = attr_at(con, row, col) & 0x77;
      // ASSERT_TRUE returns from this function at the first wrong cell, so a bad screen gives one
      // message with its row and column and not up to 2000. It works only in a function returning
      // void. The calling test goes on to the next screen.
      ASSERT_TRUE(a == 0x07 || a == 0x70 || a == 0x00 || a == 0x77) << screen << " " << row << "," << col;
    }
  }
}

TEST(SetupScreens, MonochromeUsesOnlyBlackAndWhite) {
  // One model serves all five screens, so it switches on the parts that are drawn only on request:
  // the page layout box beside the options and the instruction text. The list of access numbers
  // gets a single entry.
  QuizModel m = testing::choice_quiz(1);
  m.header.settings.page_layout_fixed = true;
  testing::set_option(m, 2, false, false);
  testing::set_option(m, 5, true);
  m.access_numbers = {5};
  // The screens differ in arguments and return types, so each is wrapped in a function with one
  // common form, and the results are ignored. LockOut::leave is chosen for the access number
  // because that mode also draws the note at the bottom, which puts its colours under the check
  // too.
  const std::vector<std::pair<const char*, std::function<void(QuizWorld&, QuizRun&)>>> screens = {
      {"password",
       [](QuizWorld& w, QuizRun& r) { ask_password(w.program, ColourDisplay::monochrome, r, {}); }},
      {"access number",
       [](QuizWorld& w, QuizRun& r) {
         (void)ask_access_number(w.program, ColourDisplay::monochrome, r, LockOut::leave);
       }},
      {"options",
       [](QuizWorld& w, QuizRun& r) { run_options_screen(w.program, ColourDisplay::monochrome, r); }},
      {"name", [](QuizWorld& w, QuizRun& r) { ask_student_name(w.program, ColourDisplay::monochrome, r); }},
      {"instructions",
       [](QuizWorld& w, QuizRun& r) {
         show_section_instructions(w.program, ColourDisplay::monochrome, r, Section::graded);
         // The instructions return without reading a key, unlike the other four screens. This wait
         // makes the wrapper run out of script as well, so the loop below can expect the same
         // exception from all five.
         w.program.keys().wait_any_key();
       }},
  };
  for (const auto& [name, show] : screens) {
    // A new world for each screen keeps a page left by one from being checked under the name of
    // the next.
    QuizWorld w;
    QuizRun run = testing::run_of(m);
    // No keys are scripted, so each screen draws itself and throws at the first read. The
    // exception is thus the normal ending here; its absence would mean that a screen returned
    // without waiting for the student.
    EXPECT_THROW(show(w, run), platform::ScriptExhausted) << name;
    expect_black_and_white(w.console, name);
  }
}

}  // namespace
}  // namespace velmar::quiz
