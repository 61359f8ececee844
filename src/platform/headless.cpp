/*
 * Runs a key script against a virtual clock and reads the resulting screen back as text. Taking a
 * key fixes the arrival time of the next one, and waits move the clock to that time or to their
 * timeout. WatchingKeyboard records the console before it passes a wait or pause on to the script,
 * so both share one clock and one queue.
 */
#include "platform/headless.h"

#include <algorithm>

#include "platform/codepage/cp437.h"
#include "platform/terminal/terminal.h"

namespace velmar::platform {

namespace {

constexpr double kDefaultGap = 0.05;
// Waits in a row with nothing left to play before the script counts as
// exhausted: far more than any real screen needs, and it stops a loop that
// would otherwise spin on the virtual clock for ever.
constexpr int kIdleLimit = 100000;

const Page& pick(const Console& console, int page) {
  return page < 0 || page >= kPages ? console.visible() : console.page(page);
}

}  // namespace

// ---- ScriptedKeyboard ----

ScriptedKeyboard& ScriptedKeyboard::key(std::string key_text) {
  // A negative next_delay_ means after() was not called, so after(0) really gives no delay. The
  // delay serves one key, then the default gap returns.
  keys_.push_back(Scripted{std::move(key_text), next_delay_ < 0 ? kDefaultGap : next_delay_});
  next_delay_ = -1.0;
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view chars) {
  for (char c : chars) key(std::string(1, c));
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::ext(int scan_code) { return key(extended_key(scan_code)); }

ScriptedKeyboard& ScriptedKeyboard::interrupt(int signal) {
  key({});
  keys_.back().signal = signal;
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::when_taken(std::function<void()> action) {
  // On an empty script the action is dropped, as there is no key to carry it.
  if (!keys_.empty()) keys_.back().on_taken = std::move(action);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::after(double seconds) {
  next_delay_ = std::max(0.0, seconds);
  return *this;
}

// Whether the front key has arrived; `when` gets its arrival time. The
// arrival time is fixed when the key reaches the front of the script (after
// the previous key was taken, or when first asked for).
bool ScriptedKeyboard::due(double* when) {
  if (keys_.empty()) return false;
  // Set once, so asking again does not postpone the key: first asked at 100.0 with a 0.05 gap, it
  // stays due at 100.05.
  if (ready_at_ < 0) ready_at_ = clock_.now() + keys_.front().delay;
  if (when) *when = ready_at_;
  return ready_at_ <= clock_.now();
}

std::string ScriptedKeyboard::read_key() {
  if (due(nullptr)) {
    std::string text = std::move(keys_.front().text);
    const int signal = keys_.front().signal;
    // Moved out before the pop, so the action may script further keys. It runs before the signal
    // is thrown.
    const std::function<void()> action = std::move(keys_.front().on_taken);
    keys_.pop_front();
    idle_waits_ = 0;
    ready_at_ = keys_.empty() ? -1.0 : clock_.now() + keys_.front().delay;
    if (action) action();
    if (signal != 0) throw Interrupted{signal};
    return text;
  }
  // The idle count is shared with wait_key and pause, and taking a key resets it.
  if (keys_.empty() && ++idle_waits_ > kIdleLimit) throw ScriptExhausted();
  return {};
}

std::string ScriptedKeyboard::wait_key(double seconds) {
  ++waits_;
  double when = 0;
  if (!keys_.empty()) {
    due(&when);
    if (seconds < 0 || when <= clock_.now() + seconds) {
      // The clock jumps to the arrival time but never back. At 10.0 with a key due at 10.05, a 1
      // second wait returns it at 10.05; a 0.02 second wait returns "" at 10.02 and leaves the key
      // queued.
      if (when > clock_.now()) clock_.set(when);
      return read_key();
    }
    clock_.advance(seconds);
    return {};
  }
  // Without a key or a timeout this wait could never end, so it throws at once.
  if (seconds < 0) throw ScriptExhausted();
  if (++idle_waits_ > kIdleLimit) throw ScriptExhausted();
  clock_.advance(seconds);
  return {};
}

void ScriptedKeyboard::pause(double seconds) {
  if (keys_.empty() && ++idle_waits_ > kIdleLimit) throw ScriptExhausted();
  if (seconds > 0) clock_.advance(seconds);
}

// ---- WatchingKeyboard ----

void WatchingKeyboard::note(double seconds, bool pause) {
  // Taken before the script moves the clock, so a wait that ends in ScriptExhausted still leaves
  // its snapshot. The values must follow the field order of Wait.
  seen.push_back({console_.visible(), console_.visible_page(), console_.active_page(), console_.beep_count(),
                  console_.cursor_visible(), console_.cursor_start(), console_.cursor_row(),
                  console_.cursor_col(), console_.generation(), seconds, pause, script_.clock().now(),
                  console_.pictures().shown()});
  shown = seen.back().page;
}

void WatchingKeyboard::present() {
  shown = console_.visible();
  ++presents;
}

std::string WatchingKeyboard::wait_key(double seconds) {
  note(seconds, false);
  return script_.wait_key(seconds);
}

void WatchingKeyboard::pause(double seconds) {
  note(seconds, true);
  paused += seconds;
  script_.pause(seconds);
}

// ---- screen dumps ----

std::string row_text(const Console& console, int row, int page) {
  return text_at(console, row, 1, kCols, page);
}

std::string text_at(const Console& console, int row, int col, int length, int page) {
  return text_at(pick(console, page), row, col, length);
}

std::uint8_t attr_at(const Console& console, int row, int col, int page) {
  return attr_at(pick(console, page), row, col);
}

std::string text_at(const Page& page, int row, int col, int length) {
  if (row < 1 || row > kRows) return {};
  std::string bytes;
  // Columns count from 1, and cells off the page are skipped, not shifted: col -1 with length 5
  // reads columns 1 to 3.
  for (int c = std::max(col, 1); c < col + length && c <= kCols; ++c) {
    bytes += static_cast<char>(page[row - 1][c - 1].ch);
  }
  return cp437::to_utf8(bytes);
}

std::uint8_t attr_at(const Page& page, int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return 0;
  return page[row - 1][col - 1].attr;
}

std::string screen_text(const Console& console, int page) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    // Only trailing spaces go; a blank row remains as an empty line, so line n is always row n.
    std::string line = row_text(console, r, page);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (r > 1) out += '\n';
    out += line;
  }
  return out;
}

}  // namespace velmar::platform
