// The test backend: a virtual clock that only moves when the program waits,
// and a keyboard that plays a script of keys. Together with Console it runs
// every screen of the program without a terminal.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace velmar::platform {

// The fixed clock, moved only by the tests and the scripted keyboard.
class VirtualClock : public FixedClock {
 public:
  // Starts at the given time of day on 12-22-2026.
  explicit VirtualClock(double seconds_since_midnight = 9 * 3600.0) : FixedClock(seconds_since_midnight) {}

  double now() const { return t_; }  // seconds since midnight of the start day, not wrapped
  void set(double seconds_since_midnight_of_start_day) { t_ = seconds_since_midnight_of_start_day; }
  void advance(double seconds) { t_ += seconds; }
};

// Thrown by ScriptedKeyboard when the program waits for a key and the script
// has none left: the test then ends instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(VirtualClock& clock) : clock_(clock) {}

  // Script building. Keys arrive in order; each becomes available `gap`
  // seconds (default 0.05) after the previous one was taken, or after the
  // time set with after().
  ScriptedKeyboard& key(std::string key_text);     // one key text
  ScriptedKeyboard& type(std::string_view chars);  // one key per byte
  ScriptedKeyboard& ext(int scan_code);            // an extended key
  ScriptedKeyboard& after(double seconds);         // the next key comes this much later
  // In place of the next key the program is interrupted by the signal (as
  // the terminal backend does on SIGHUP, SIGINT or SIGTERM): Interrupted.
  ScriptedKeyboard& interrupt(int signal);
  // When the key scripted last is taken, `action` runs first (for tests that
  // change the world, e.g. a file, while the program waits for that key).
  ScriptedKeyboard& when_taken(std::function<void()> action);
  bool exhausted() const { return keys_.empty(); }
  std::size_t pending() const { return keys_.size(); }

  std::string read_key() override;
  std::string wait_key(double seconds) override;
  void pause(double seconds) override;

  // How many times the program waited for a key (for checks that a screen
  // does not wait, or waits once).
  unsigned long waits() const { return waits_; }
  const VirtualClock& clock() const { return clock_; }

 private:
  struct Scripted {
    std::string text;
    double delay;
    int signal = 0;  // not 0: taking it throws Interrupted
    std::function<void()> on_taken = {};
  };
  bool due(double* when);
  VirtualClock& clock_;
  std::deque<Scripted> keys_;
  double next_delay_ = -1.0;
  double ready_at_ = -1.0;  // when the front key becomes available
  unsigned long waits_ = 0;
  int idle_waits_ = 0;
};

// A keyboard that plays a script and notes the screen every time the program
// waits (for a key or in a pause), so that a test can look at each screen the
// program showed and at the cursor and beeps of that moment.
class WatchingKeyboard : public Keyboard {
 public:
  struct Wait {
    Page page;  // the visible page
    int visible_page;
    int active_page;
    unsigned long beeps;  // so far
    bool cursor_visible;
    int cursor_start;
    int cursor_row, cursor_col;
    unsigned long generation;                     // the console's, which moves whenever anything is drawn
    double seconds;                               // the timeout asked for, or the length of the pause
    bool pause;                                   // a pause rather than a wait for a key
    double time;                                  // the virtual time when the wait began
    std::shared_ptr<const PictureFrame> picture;  // the picture shown over the text, or null
  };

  WatchingKeyboard(const Console& console, ScriptedKeyboard& script) : console_(console), script_(script) {}

  std::string read_key() override { return script_.read_key(); }
  std::string wait_key(double seconds) override;
  void pause(double seconds) override;

  std::vector<Wait> seen;
  double paused = 0;  // the pauses' seconds together

 private:
  void note(double seconds, bool pause);
  const Console& console_;
  ScriptedKeyboard& script_;
};

// Screen dumps for assertions, from the visible page (or a given page).
// row_text: the 80 characters of a row as UTF-8. text_at: `length` cells
// from (row, col). attr_at: the attribute byte.
std::string row_text(const Console& console, int row, int page = -1);
std::string text_at(const Console& console, int row, int col, int length, int page = -1);
std::uint8_t attr_at(const Console& console, int row, int col, int page = -1);
// The same for a stored page, e.g. a WatchingKeyboard's snapshot.
std::string text_at(const Page& page, int row, int col, int length);
std::uint8_t attr_at(const Page& page, int row, int col);
// The whole page, 25 lines joined with '\n', trailing blanks removed.
std::string screen_text(const Console& console, int page = -1);

}  // namespace velmar::platform
