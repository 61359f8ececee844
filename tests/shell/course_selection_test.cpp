// The second half of the course selection: the "F:" course, the data
// directory and its menu, the course listing, its failures and its limits.
#include "shell/course_selection.h"

#include <gtest/gtest.h>

#include "platform/screen_golden.h"
#include "shell/main_loop.h"
#include "state/error_recovery.h"
#include "state/shell_world.h"

namespace velmar::shell {
namespace {

using test::page_text;
namespace fs = std::filesystem;
using test::ShellWorld;

// Title key and [ENTER] on the welcome screen, with a letter typed first
// when a drive is given.
void pass_start_screens(ShellWorld& world, const std::string& drive_letter = {}) {
  world.script.key(" ");
  if (!drive_letter.empty()) world.script.key(drive_letter);
  world.script.key("\r");
}

TEST(CourseSelection, CommandLineCourseNeedsNoDataDirectory) {
  ShellWorld world(false, "t:none.txt/f:biology/x");
  pass_start_screens(world);
  select_course(world.program, SelectionStart::title_screen);
  EXPECT_EQ(world.program.shell.course_name, "BIOLOGY");
  EXPECT_EQ(world.program.shell.data_drive, "C:");
  EXPECT_EQ(world.program.shell.data_dir, "\\");
  EXPECT_TRUE(world.screens_with("There is no TESTER").empty());
}

// The welcome screen is shown from page 1; the screens after it, and the
// dialogs that save and give back page 0, must find it on page 0, not the
// title screen.
TEST(CourseSelection, PageZeroHoldsTheWelcomeScreenAfterIt) {
  ShellWorld world(false, "f:biology");
  pass_start_screens(world);
  select_course(world.program, SelectionStart::title_screen);
  const auto& con = world.console;
  EXPECT_EQ(con.active_page(), 0);
  EXPECT_EQ(con.visible_page(), 0);
  EXPECT_EQ(page_text(con.page(0), 23, 54, 22), " Press ENTER to start.");
  EXPECT_EQ(con.page(0), world.keys.seen.back());  // as the student saw it last

  ShellWorld single(/*single_page=*/true, "f:biology");
  single.script.key("x");  // the notice about the single-page display
  shell::start_program(single.program);
  pass_start_screens(single);
  select_course(single.program, SelectionStart::title_screen);
  EXPECT_EQ(single.console.visible_page(), 0);
  EXPECT_EQ(page_text(single.console.page(0), 23, 54, 22), " Press ENTER to start.");
}

TEST(CourseSelection, OneCourseIsTakenAtOnceOthersAreChosen) {
  ShellWorld one;
  one.write("TESTER/BIO/Q.QIZ", "x");
  one.make_dirs("TESTER/OLD.BAK");  // a dot: not a course
  one.write("TESTER/NOTES", "a file, not a course");
  pass_start_screens(one);
  select_course(one.program, SelectionStart::title_screen);
  EXPECT_EQ(one.program.shell.course_name, "BIO");
  EXPECT_EQ(one.program.shell.data_dir, "\\TESTER");
  EXPECT_EQ(one.keys.seen.size(), 2u);  // title and welcome only

  ShellWorld two;
  two.make_dirs("TESTER/HIST");
  two.make_dirs("TESTER/BIO");
  pass_start_screens(two);
  two.script.ext(platform::scan::down).key("\r");
  select_course(two.program, SelectionStart::title_screen);
  EXPECT_EQ(two.program.shell.course_name, "HIST");  // sorted: BIO, HIST

  ShellWorld none;
  none.make_dirs("TESTER");
  pass_start_screens(none);
  none.script.key("\r");
  select_course(none.program, SelectionStart::title_screen);
  EXPECT_EQ(none.program.shell.course_name, "");
}

TEST(CourseSelection, OddHostNamesAreShownInCapitalsCutToEightAndStillResolve) {
  // Lower case, a blank, more than 8 characters, a letter outside ASCII.
  for (int pick = 0; pick < 3; ++pick) {
    ShellWorld world;
    world.make_dirs("TESTER/chemistry lab");
    world.make_dirs("TESTER/bio");
    world.make_dirs("TESTER/géo");
    pass_start_screens(world);
    for (int i = 0; i < pick; ++i) world.script.ext(platform::scan::down);
    world.script.key("\r");
    select_course(world.program, SelectionStart::title_screen);
    const auto choosers = world.screens_with("Use arrow keys");
    ASSERT_FALSE(choosers.empty());
    EXPECT_EQ(page_text(*choosers[0], 8, 3, 8), "BIO     ");
    EXPECT_EQ(page_text(*choosers[0], 9, 3, 8), "CHEMISTR");
    EXPECT_EQ(page_text(*choosers[0], 10, 3, 8), "GéO     ");
    const std::string course = world.program.shell.course_name;
    // Names are code page 437 in the program, as shown.
    const std::string expected[] = {"BIO", "CHEMISTRY LAB", "GéO"_cp};
    EXPECT_EQ(course, expected[pick]);
    EXPECT_TRUE(world.files.change_directory("C:\\TESTER\\" + course).ok()) << course;
  }
}

TEST(CourseSelection, ListHoldsAtMost131Courses) {
  ShellWorld world;
  for (int i = 0; i < 140; ++i) world.make_dirs("TESTER/C" + std::to_string(1000 + i));
  world.program.shell.data_drive = "C:";
  CourseList list;
  list_courses(world.program, list);
  EXPECT_EQ(list.count, 131);
  EXPECT_EQ(list.total, 140);
  EXPECT_EQ(list.names[0], "C1000");
  EXPECT_EQ(list.names[130], "C1130");
  EXPECT_EQ(world.program.errors.installed, Handler::none);
}

TEST(CourseSelection, SaysWhenMoreCoursesThanTheScreenShows) {
  ShellWorld world;
  for (int i = 0; i < 140; ++i) world.make_dirs("TESTER/C" + std::to_string(1000 + i));
  pass_start_screens(world);
  world.script.key("\r");
  select_course(world.program, SelectionStart::title_screen);
  const auto choosers = world.screens_with("Use arrow keys");
  ASSERT_FALSE(choosers.empty());
  EXPECT_EQ(page_text(*choosers[0], 24, 17, 47), " Only the first 128 of 140 courses are listed. ");
  EXPECT_EQ(world.program.shell.course_name, "C1000");
}

// The menu for a missing TESTER directory: each path, from the keys typed.
TEST(DataDirectory, MenuPathsWhenTesterIsMissing) {
  struct Case {
    const char* keys;
    const char* data_dir;
    bool tester_made;
  };
  const Case cases[] = {
      {"2", "\\", false},     // the root
      {"3", "\\SUB", false},  // the current directory
      {"1b1\x1b"
       "1a",
       "\\TESTER", true},       // B and [ESC] go back to the menu; A makes it
      {"4 3", "\\SUB", false},  // view, any key, then current
  };
  for (const auto& c : cases) {
    ShellWorld world;
    world.make_dirs("SUB/COURSE");
    world.write("SUB/readme.txt", "x");
    ASSERT_TRUE(world.files.change_directory("C:\\SUB").ok());
    world.program.shell.data_drive = "C:";
    world.script.type(c.keys);
    world.script.key("\r");  // the chooser, when there is more than one course
    CourseList list;
    list_courses(world.program, list);
    EXPECT_EQ(world.program.shell.data_dir, c.data_dir) << c.keys;
    EXPECT_EQ(fs::exists(world.folder.path() / "TESTER"), c.tester_made) << c.keys;
    const auto menus = world.screens_with("There is no TESTER directory on drive C:");
    ASSERT_FALSE(menus.empty()) << c.keys;
    const auto& menu = *menus[0];
    EXPECT_SCREEN(menu, R"(




                 ╔════════════════════════════════════════════╗
                 ║  There is no TESTER directory on drive C:  ║
                 ║                                            ║
                 ║         1. May I make one?                 ║
                 ║         2. Use root directory.             ║
                 ║         3. Use current directory.          ║
                 ║         4. View current directory.         ║
                 ╚════════════════════════════════════════════╝


                  ╔═════════════════════════════════════════╗
                  ║ NOTE; If you already have questions on  ║
                  ║ this disk you must choose the directory ║
                  ║ where these files are located!          ║
                  ╚═════════════════════════════════════════╝)");
    EXPECT_EQ(world.console.active_page(), 0);
    EXPECT_EQ(world.console.visible_page(), 0);
  }
}

TEST(DataDirectory, MakeDialogAndDirectoryView) {
  ShellWorld world;
  world.make_dirs("SUB");
  world.write("SUB/readme.txt", "x");
  ASSERT_TRUE(world.files.change_directory("C:\\SUB").ok());
  world.script.type("4 1b3");
  check_data_directory(world.program, ColourDisplay::colour, "C:", false);
  const auto views = world.screens_with("PRESS ANY KEY");
  ASSERT_EQ(views.size(), 1u);
  // The directory's names, the key line at the bottom.
  EXPECT_SCREEN(*views[0], R"(
README.TXT























                             PRESS ANY KEY)");
  const auto makes = world.screens_with("A. Make TESTER directory.");
  ASSERT_EQ(makes.size(), 1u);
  EXPECT_SCREEN(*makes[0], R"(







                 ╔══════════════════════════════════════════╗ ▄
                 ║ NOTE; If you already have questions on   ║ █
                 ║ this disk and make a TESTER directory,   ║ █
                 ║ this program will be unable to find your ║ █
                 ║ old files until you remove it!           ║ █
                 ║                                          ║ █
                 ║       A. Make TESTER directory.          ║ █
                 ║       B. Quit.                           ║ █
                 ╚══════════════════════════════════════════╝ █
                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  EXPECT_EQ(*world.files.current_directory('C'), "\\SUB");
}

// A drive letter no --drive maps: the menu, then the disk error dialog for
// the listing, answered 1 to 4.
TEST(DataDirectory, UnmappedDriveLeadsToTheDiskErrorDialog) {
  struct Case {
    const char* answers;
    int dialogs;
    bool restarted;
  };
  const Case cases[] = {
      {"14", 2, false},  // 1 retries the listing (fails again), 4 quits
      {"2", 1, false},   // ends disk access: the program ends
      {"3", 1, true},    // restart at the title screen
      {"4", 1, false},   // quit
  };
  for (const auto& c : cases) {
    ShellWorld world;
    pass_start_screens(world, "d");
    world.script.key("2");  // the menu: use the root directory (fails quietly)
    world.script.type(c.answers);
    if (c.restarted) world.script.key(" ").key("\x1b");  // title, then [ESC]: goodbye
    const ProgramEnd end = run_program(world.program, [](Program&) {
      ADD_FAILURE() << "no quiz run was expected";
      return quiz::QuizEnd::left_quiz_list;
    });
    EXPECT_EQ(end.status, 0) << c.answers;
    EXPECT_EQ(world.screens_with("There is no TESTER directory on drive D:").size(), 1u);
    const auto dialogs = world.screens_with("DISK ERROR");
    ASSERT_EQ(static_cast<int>(dialogs.size()), c.dialogs) << c.answers;
    EXPECT_EQ(page_text(*dialogs[0], 5, 29, 26), "1. No such disk drive (D:)");
    EXPECT_EQ(world.screens_with("If not there, insert system disk").size(), c.restarted ? 2u : 1u)
        << c.answers;
    EXPECT_EQ(world.screens_with("Goodbye.").size(), c.restarted ? 1u : 0u) << c.answers;
  }
}

}  // namespace
}  // namespace velmar::shell
