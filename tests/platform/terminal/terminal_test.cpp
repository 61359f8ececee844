// The terminal backend against a pseudo-terminal: the test holds the master
// side (what a terminal emulator would), the Terminal opens the slave.
#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/codepage/cp437.h"
#include "platform/keyboard.h"

namespace velmar::platform {
namespace {

class Pty {
 public:
  explicit Pty(int width = 80, int height = 25) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master_);
    unlockpt(master_);
    slave_name_ = ptsname(master_);
    // Held open so that the pty does not hang up when the Terminal closes.
    slave_ = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
    resize(width, height);
  }
  ~Pty() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  const std::string& device() const { return slave_name_; }
  int slave() const { return slave_; }

  void resize(int width, int height) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(width);
    ws.ws_row = static_cast<unsigned short>(height);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Everything the program has sent so far.
  std::string output() {
    std::string out;
    char buffer[4096];
    for (;;) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 20) <= 0 || !(fd.revents & POLLIN)) break;
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }
  void hang_up() {
    ::close(slave_);
    slave_ = -1;
    ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slave_name_;
};

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
  }
  void TearDown() override { unsetenv("LC_ALL"); }

  std::unique_ptr<Terminal> open_terminal() {
    std::string error;
    auto terminal = Terminal::open(console, TerminalOptions{pty.device(), 0.03}, &error);
    EXPECT_TRUE(terminal) << error;
    return terminal;
  }

  Pty pty;
  Console console;
};

TEST_F(TerminalTest, SendsOnlyWhatChanged) {
  auto term = open_terminal();
  ASSERT_TRUE(term);
  for (int r = 1; r <= 25; ++r) console.print_at(r, 1, std::string(79, static_cast<char>('A' + r)));
  console.print_at(5, 11, "COURSE01");
  console.print_at(5, 21, "COURSE02");
  term->present();
  const std::string first = pty.output();
  EXPECT_NE(first.find("COURSE01"), std::string::npos);
  EXPECT_GT(first.size(), 2000u);  // the whole screen once

  term->present();
  EXPECT_EQ(pty.output(), "");  // nothing changed: nothing sent

  // A highlight bar moves from one 8-cell name to the next.
  for (int c = 11; c < 19; ++c) console.put_cell(5, c, console.cell_char(5, c), 0x70);
  term->present();
  pty.output();
  for (int c = 11; c < 19; ++c) console.put_cell(5, c, console.cell_char(5, c), 0x07);
  for (int c = 21; c < 29; ++c) console.put_cell(5, c, console.cell_char(5, c), 0x70);
  term->present();
  const std::string move = pty.output();
  EXPECT_NE(move.find("COURSE01"), std::string::npos);
  EXPECT_NE(move.find("COURSE02"), std::string::npos);
  EXPECT_LT(move.size(), 150u);
}

// The time-limit line of a timed quiz grows by one cell at a time while the
// cursor is hidden: each change costs its own cell, no cursor move back and
// no colour reset after it.
TEST_F(TerminalTest, AHiddenCursorStaysWhereTheLastCellLeftIt) {
  auto term = open_terminal();
  ASSERT_TRUE(term);
  console.set_colour(0, 7);
  console.print_at(25, 1, " Start) Time left: 3 minutes");
  console.locate(13, 42);
  console.show_cursor(false);
  term->present();
  pty.output();

  console.put_cell(25, 2, 'S', 0x0F);
  term->present();
  // At most an address, the foreground (the background is black already)
  // and the character.
  const std::string first = pty.output();
  EXPECT_LE(first.size(), std::string("\x1b[25;2H\x1b[97mS").size()) << ::testing::PrintToString(first);
  EXPECT_TRUE(first.ends_with("\x1b[97mS")) << ::testing::PrintToString(first);
  console.put_cell(25, 3, 't', 0x0F);
  term->present();
  EXPECT_EQ(pty.output(), "t");

  console.show_cursor(true);  // shown again: first back to its place
  term->present();
  const std::string shown = pty.output();
  const auto move = shown.find("\x1b[13;42H"), show = shown.find("\x1b[?25h");
  ASSERT_NE(move, std::string::npos) << ::testing::PrintToString(shown);
  EXPECT_LT(move, show);
}

TEST_F(TerminalTest, ShowsCodePageGlyphsAsUtf8AndTheVisiblePageOnly) {
  auto term = open_terminal();
  ASSERT_TRUE(term);
  console.print_at(1, 1, "╔═╗ é"_cp);
  ASSERT_TRUE(console.set_pages(1, 0));
  console.print_at(2, 1, "HIDDEN");
  term->present();
  const std::string out = pty.output();
  EXPECT_NE(out.find("╔═╗"), std::string::npos);
  EXPECT_NE(out.find("é"), std::string::npos);
  EXPECT_EQ(out.find("HIDDEN"), std::string::npos);
}

TEST_F(TerminalTest, CursorVisibilityAndShapeFollowTheConsole) {
  auto term = open_terminal();
  ASSERT_TRUE(term);
  term->present();
  pty.output();
  struct Case {
    bool visible;
    int start, stop;
    const char* sent;  // part of what the terminal must receive
  };
  const Case cases[] = {
      {true, 0, 7, "\x1b[1 q"},    // block (insert mode)
      {true, 7, 7, "\x1b[3 q"},    // underline
      {false, 8, 8, "\x1b[?25l"},  // hidden
      {true, 7, 7, "\x1b[?25h"},   // shown again
  };
  for (const auto& c : cases) {
    console.show_cursor(c.visible);
    console.set_cursor_shape(c.start, c.stop);
    term->present();
    const std::string out = pty.output();
    EXPECT_NE(out.find(c.sent), std::string::npos)
        << c.start << "-" << c.stop << ": " << ::testing::PrintToString(out);
  }
}

// The terminal blinks nothing itself: the label is sent alternately as
// text and as blanks while the program waits, and only while a blinking
// cell is on the screen.
TEST_F(TerminalTest, BlinkingCellsAlternateWhileWaitingAndOnlyThen) {
  auto term = open_terminal();
  ASSERT_TRUE(term);
  console.print_at(3, 1, "steady");
  term->present();
  pty.output();
  EXPECT_EQ(term->wait_key(0.6), "");
  EXPECT_EQ(pty.output(), "");  // no blinking cell: no wake-ups, nothing sent

  // A blinking blank looks the same in both phases, and is not sent blinking.
  console.set_colour(31, 1);
  console.print_at(4, 1, "  ");
  term->present();
  EXPECT_EQ(pty.output().find("\x1b[5m"), std::string::npos);
  EXPECT_EQ(term->wait_key(0.6), "");
  EXPECT_EQ(pty.output(), "");

  console.set_colour(31, 0);
  console.print_at(5, 11, "LABEL");
  for (auto wait : {+[](Terminal& t) { t.wait_key(0.7); }, +[](Terminal& t) { t.pause(0.7); }}) {
    term->present();
    const std::string first = pty.output();
    EXPECT_EQ(first.find("\x1b[5m"), std::string::npos);
    wait(*term);
    const std::string out = first + pty.output();
    EXPECT_NE(out.find("LABEL"), std::string::npos) << ::testing::PrintToString(out);
    EXPECT_NE(out.find("     "), std::string::npos) << ::testing::PrintToString(out);
    EXPECT_EQ(out.find("steady"), std::string::npos);  // only the blinking cells
    EXPECT_EQ(out.find("\x1b[5m"), std::string::npos);
  }
}

// In the C locale the terminal is asked whether it takes UTF-8; the
// answer (or its absence) decides, and never reaches the program as keys.
TEST_F(TerminalTest, TheCLocaleAsksTheTerminalForUtf8) {
  struct Case {
    const char* locale;
    const char* answer;  // nullptr: the terminal does not answer
    Charset want;
    bool asked;
  };
  const Case cases[] = {
      {"C", "\x1b[1;2R", Charset::utf8, true},
      {"POSIX", "x\x1b[1;3R", Charset::acs, true},  // a key typed before the answer
      {"C", nullptr, Charset::acs, true},
      {"de_DE.ISO-8859-1", nullptr, Charset::acs, false},  // the locale says
      {"C.UTF-8", nullptr, Charset::utf8, false},
  };
  for (const Case& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    std::string seen;
    std::thread terminal_side([&] {
      for (int i = 0; i < 25 && seen.find("\x1b[6n") == std::string::npos; ++i) seen += pty.output();
      if (c.answer && seen.find("\x1b[6n") != std::string::npos) pty.type(c.answer);
    });
    const auto started = std::chrono::steady_clock::now();
    auto term = open_terminal();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    terminal_side.join();
    ASSERT_TRUE(term);
    EXPECT_EQ(term->charset(), c.want) << c.locale;
    EXPECT_EQ(seen.find("\x1b[6n") != std::string::npos, c.asked) << c.locale;
    EXPECT_LT(took, 0.8) << c.locale;  // at most 0.2 s of it waiting for the answer
    EXPECT_EQ(term->read_key(), std::string(c.answer && c.answer[0] == 'x' ? "x" : "")) << c.locale;
    EXPECT_EQ(term->read_key(), "") << c.locale;
    term.reset();
    pty.output();
  }
}

TEST_F(TerminalTest, AForcedCharsetIsNotAsked) {
  setenv("LC_ALL", "C", 1);
  std::string error;
  TerminalOptions options{pty.device(), 0.03};
  options.charset = Charset::ascii;
  auto term = Terminal::open(console, options, &error);
  ASSERT_TRUE(term) << error;
  EXPECT_EQ(term->charset(), Charset::ascii);
  console.print_at(1, 1, "╔═╗ é"_cp);
  term->present();
  const std::string out = pty.output();
  EXPECT_EQ(out.find("\x1b[6n"), std::string::npos);
  EXPECT_NE(out.find("+-+ e"), std::string::npos) << ::testing::PrintToString(out);
}

TEST_F(TerminalTest, BeepsOncePerConsoleBeep) {
  auto term = open_terminal();
  ASSERT_TRUE(term);
  term->present();
  pty.output();
  console.beep();
  console.beep();
  term->present();
  const std::string out = pty.output();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 2);
  term->present();
  EXPECT_EQ(pty.output(), "");
}

TEST_F(TerminalTest, KeysAreDecodedAndReadKeyNeverWaits) {
  auto term = open_terminal();
  ASSERT_TRUE(term);
  EXPECT_EQ(term->read_key(), "");
  pty.type(
      "\x1b[A"
      "é\r");
  EXPECT_EQ(term->wait_key(1.0), extended_key(scan::up));
  EXPECT_EQ(term->wait_key(1.0), "\x82");
  EXPECT_EQ(term->read_key(), "\r");
  pty.type("\x1b");
  EXPECT_EQ(term->wait_key(2.0), "\x1b");  // decided by the short Esc timeout
  EXPECT_EQ(term->wait_key(0.02), "");     // nothing typed: the time runs out
}

TEST_F(TerminalTest, PauseLeavesKeysWaiting) {
  auto term = open_terminal();
  ASSERT_TRUE(term);
  pty.type("a");
  term->pause(0.02);
  EXPECT_EQ(term->read_key(), "a");
}

TEST_F(TerminalTest, EndingSignalsAreDeferredToTheNextWait) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGQUIT, SIGRTMIN,
                  SIGRTMAX}) {
    auto term = open_terminal();
    ASSERT_TRUE(term);
    std::raise(sig);  // caught: nothing happens until the program waits
    console.print("still running");
    try {
      term->wait_key(-1.0);
      ADD_FAILURE() << "no Interrupted for signal " << sig;
    } catch (const Interrupted& stop) {
      EXPECT_EQ(stop.signal, sig);
    }
    EXPECT_THROW(term->pause(1.0), Interrupted);  // and at every later wait
    term->close();
    EXPECT_EQ(term->wait_key(-1.0), "");  // closed: no more waiting
  }
}

TEST_F(TerminalTest, CloseRestoresTheTerminalOnce) {
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
  auto term = open_terminal();
  ASSERT_TRUE(term);
  term->present();
  termios during{};
  tcgetattr(pty.slave(), &during);
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
  pty.output();
  term->close();
  const std::string out = pty.output();
  EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos);  // left the alternate screen
  termios after{};
  tcgetattr(pty.slave(), &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  term->close();
  term.reset();
  EXPECT_EQ(pty.output(), "");  // the second close and the destructor do nothing
  // The terminal can be opened again.
  EXPECT_TRUE(open_terminal());
}

// Killed by SIGSEGV. Under AddressSanitizer its own handler, which ours
// passes the signal on to, reports the crash and exits with a status instead.
bool died_of_the_crash(int status) {
#if defined(__SANITIZE_ADDRESS__)
  return WIFEXITED(status) && WEXITSTATUS(status) != 0;
#else
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV;
#endif
}

TEST_F(TerminalTest, CrashRestoresTheTerminalAndStillCrashes) {
  // "fast" (fork) style: the child uses this test's pseudo-terminal.
  GTEST_FLAG_SET(death_test_style, "fast");
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
  EXPECT_EXIT(
      {
        auto term = open_terminal();
        term->present();
        std::raise(SIGSEGV);
      },
      died_of_the_crash, "");
  const std::string out = pty.output();
  EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos) << ::testing::PrintToString(out);
  termios after{};
  tcgetattr(pty.slave(), &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST_F(TerminalTest, SmallWindowShowsANoticeAndDropsKeys) {
  auto term = open_terminal();
  ASSERT_TRUE(term);
  console.print_at(1, 1, "SCREEN");
  term->present();
  pty.output();
  pty.resize(60, 20);
  std::raise(SIGWINCH);
  EXPECT_EQ(term->wait_key(0.0), "");
  EXPECT_TRUE(term->too_small());
  EXPECT_NE(pty.output().find("Please make this window at least 80 x 25 (now 60 x 20)."), std::string::npos);
  pty.type("x");
  EXPECT_EQ(term->wait_key(0.05), "");  // typed at a screen nobody sees
  pty.resize(100, 30);
  std::raise(SIGWINCH);
  pty.type("y");
  EXPECT_EQ(term->wait_key(1.0), "y");
  EXPECT_FALSE(term->too_small());
  EXPECT_EQ(term->width(), 100);
  EXPECT_NE(pty.output().find("SCREEN"), std::string::npos);  // drawn again in full
}

TEST_F(TerminalTest, HangUpEndsTheWait) {
  auto term = open_terminal();
  ASSERT_TRUE(term);
  term->present();
  pty.output();
  pty.hang_up();
  try {
    term->wait_key(5.0);
    ADD_FAILURE() << "no Interrupted after the hang-up";
  } catch (const Interrupted& stop) {
    EXPECT_EQ(stop.signal, SIGHUP);
  }
}

TEST_F(TerminalTest, ColourComesFromTheTerminalDescription) {
  {
    auto term = open_terminal();
    ASSERT_TRUE(term);
    EXPECT_TRUE(term->has_colour());
  }
  setenv("TERM", "vt100", 1);
  auto mono = open_terminal();
  ASSERT_TRUE(mono);
  EXPECT_FALSE(mono->has_colour());
  mono->close();
  setenv("TERM", "no-such-terminal", 1);
  std::string error;
  EXPECT_FALSE(Terminal::open(console, TerminalOptions{pty.device(), 0.03}, &error));
  EXPECT_NE(error.find("no-such-terminal"), std::string::npos);
  EXPECT_FALSE(Terminal::open(console, TerminalOptions{"/nonexistent/tty", 0.03}, &error));
}

// A TERM that names no terminal is shown in the message escaped and cut
// short: it can hold terminal commands (here one that sets the window's
// title) and be of any length.
TEST_F(TerminalTest, AnUnknownTermIsShownEscapedAndCut) {
  const std::string title_command = "x\x1b]0;owned\x07";
  setenv("TERM", (title_command + std::string(5000, 'y')).c_str(), 1);
  std::string error;
  EXPECT_FALSE(Terminal::open(console, TerminalOptions{pty.device(), 0.03}, &error));
  EXPECT_TRUE(error.starts_with("unknown terminal type \"x\\x1b]0;owned\\x07yyy")) << error;
  EXPECT_TRUE(error.ends_with("y...\"")) << error;
  EXPECT_LT(error.size(), 100u);
  EXPECT_EQ(error.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace velmar::platform
