// The page probe at start-up: a display without a second text page switches
// to single-page mode with a message.
#include <gtest/gtest.h>

#include "platform/screen_golden.h"
#include "shell/main_loop.h"
#include "state/shell_world.h"

namespace velmar {
namespace {

using test::ShellWorld;

// The world is built with single_page true, so the probe in start_program finds no second page. It
// then turns on both win95_mode and pages_unavailable, beeps once, draws the box and waits for one
// key, which is why one key is scripted.
TEST(PageProbe, SinglePageDisplaySwitchesToWin95ModeWithAMessage) {
  ShellWorld world(/*single_page=*/true);
  world.script.key("x");
  shell::start_program(world.program);
  EXPECT_TRUE(world.program.shell.win95_mode);
  EXPECT_TRUE(world.program.shell.pages_unavailable);
  EXPECT_EQ(world.program.errors.installed, Handler::none);
  EXPECT_EQ(world.console.beep_count(), 1u);
  ASSERT_EQ(world.keys.seen.size(), 1u);
  const auto& shown = world.keys.seen[0];
  EXPECT_SCREEN(shown, R"(







     ╔══════════════════════════════════════════════════════════════════╗
     ║ This computer does not have a CGA, EGA, or VGA graphics adapter. ║
     ║                                                                  ║
     ║ Some functions may run slower and some error messages may be     ║
     ║                                                                  ║
     ║ shortened.                                                       ║
     ║                                                                  ║
     ║                           Press any key.                         ║
     ╚══════════════════════════════════════════════════════════════════╝)");
  // Row 9, column 8 is the T of "This": white on black.
  EXPECT_EQ(test::page_attr(shown, 9, 8), platform::make_attr(15, 0));

  // The counterpart with spare pages: no key is scripted and none may be waited for. The probe
  // must leave page 0 both active and visible, or later output would go to a page that is not
  // shown.
  ShellWorld paged;
  shell::start_program(paged.program);
  EXPECT_FALSE(paged.program.shell.win95_mode);
  EXPECT_FALSE(paged.program.shell.pages_unavailable);
  EXPECT_TRUE(paged.keys.seen.empty());
  EXPECT_EQ(paged.console.active_page(), 0);
  EXPECT_EQ(paged.console.visible_page(), 0);
}

}  // namespace
}  // namespace velmar
