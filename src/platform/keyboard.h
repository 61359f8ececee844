// The keyboard: key texts as the PC keyboard gives them. A key text is empty
// (no key), one character (its code: 8 backspace, 9 Tab, 13 Enter, 27 Esc,
// 32-255 printable code page 437), or two characters: a zero byte and the PC
// scan code of an extended key.
#pragma once

#include <string>

namespace velmar::platform {

namespace scan {
inline constexpr int f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65, f8 = 66, f9 = 67,
                     f10 = 68, f11 = 133, f12 = 134, shift_f11 = 135, shift_f12 = 136;
inline constexpr int home = 71, up = 72, page_up = 73, left = 75, right = 77, end = 79, down = 80,
                     page_down = 81, insert = 82, del = 83, ctrl_left = 115, ctrl_right = 116;
}  // namespace scan

// The key text of an extended key.
inline std::string extended_key(int scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // The next waiting key, or "" when none is waiting. Never waits.
  virtual std::string read_key() = 0;

  // Shows the screen, then blocks until a key arrives or `seconds` have
  // passed (a negative value waits without limit). Returns the key, or ""
  // when the time ran out. This is the only way the program waits for a key.
  virtual std::string wait_key(double seconds) = 0;

  // Shows the screen and waits `seconds` without reading keys.
  virtual void pause(double seconds) = 0;

  // Shows the screen now, without waiting. Called before a step that may
  // block for a while (a printout, a file lock, a slow disk, the step after
  // a dialog), so that what was drawn is on the screen while the step
  // lasts. Sends nothing when nothing changed since the screen was shown.
  virtual void present() = 0;

  // Waits for any key without limit and returns it.
  std::string wait_any_key() { return wait_key(-1.0); }
};

// Reads and drops up to `limit` keys that are already waiting (never waits).
inline void discard_pending_keys(Keyboard& keys, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (keys.read_key().empty()) return;
  }
}

}  // namespace velmar::platform
