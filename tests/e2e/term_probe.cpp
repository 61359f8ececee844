// A small program for trying the terminal backend on a real terminal: it
// draws a known screen (double box, colour samples, code page glyphs) and
// shows the decoded text of every key pressed on the bottom row.
//
//   velmar-term-probe [--pid-file FILE] [--crash-key] [--no-status] [--no-blink] [--dump-file FILE]
//
// Ctrl+Q ends it (exit 0). "b" beeps, "c" steps the cursor through
// underline, block and hidden; Left and Right move a highlight bar over
// six 8-cell names (row 13) the way the chooser does. --no-blink draws
// "BLINK" without blinking (a screen with no timer). --no-status leaves
// the key row alone, so that only the bar changes (for measuring). With --crash-key, "!" crashes the program
// (SIGSEGV) to show that the terminal is restored even then. SIGINT,
// SIGTERM and SIGHUP end it with 128 + the signal. "s" changes cells all
// over the screen (stretches of new text or blanks, colour changes of text
// already there, cells a few apart, the bottom-right cell) and, with --dump-file,
// writes every cell the screen must then show: one line a row, its text in
// UTF-8, a tab and the attribute bytes in hex.
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/codepage/cp437.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/terminal.h"

namespace {

using velmar::operator""_cp;  // NOLINT(misc-unused-using-decls): the "..."_cp literals below use it
using velmar::platform::Console;
using velmar::platform::Terminal;

std::string describe(const std::string& key) {
  if (key.empty()) return "NONE";
  if (key.size() == 2 && key[0] == '\0') return "EXT " + std::to_string(static_cast<unsigned char>(key[1]));
  return "CHR " + std::to_string(static_cast<unsigned char>(key[0]));
}

void draw_screen(Console& con, bool colour, bool blink) {
  con.set_colour(7, 0);
  con.clear();
  con.set_colour(colour ? 14 : 15, colour ? 1 : 0);
  con.print_at(1, 1, "╔"_cp + std::string(38, '\xCD') + "╗"_cp);
  std::string title = "      Velmar terminal probe";
  title.resize(38, ' ');
  con.print_at(2, 1, "║"_cp + title + "║"_cp);
  con.print_at(3, 1, "╚"_cp + std::string(38, '\xCD') + "╝"_cp);
  con.set_colour(15, 1);
  con.print_at(5, 3, "BLUE");
  con.set_colour(15, 4);
  con.print_at(5, 10, "RED ");
  con.set_colour(0, 6);
  con.print_at(5, 17, "BROWN");
  con.set_colour(0, 7);
  con.print_at(5, 25, "GREY");
  con.locate(6, 3);
  for (int fg = 0; fg < 16; ++fg) {
    con.set_colour(fg, fg == 0 ? 7 : 0);
    con.print(std::string(1, "0123456789ABCDEF"[fg]));
  }
  con.set_colour(7, 0);
  con.print_at(7, 3, "░▒▓█▄▀■ é ß ½ ☺ ► ≥ π ∞"_cp);
  con.set_colour(blink ? 31 : 15, 0);
  con.print_at(8, 3, "BLINK");
  con.set_colour(8, 0);
  con.print_at(9, 3, "dark grey");
  con.set_colour(7, 0);
  con.print_at(24, 1, "Press keys; Ctrl+Q ends.");
  con.put_cell(25, 80, 'Z', 0x07);
}

constexpr int kNames = 6;
int name_col(int i) { return 3 + i * 10; }

// Draws name i with or without the bar; only its 8 cells change.
void draw_name(Console& con, int i, bool bar) {
  con.set_colour(bar ? 0 : 7, bar ? 7 : 0);
  con.print_at(13, name_col(i), "COURSE0" + std::to_string(i + 1));
}

// A fixed sequence of pseudo-random numbers, the same on every run.
int next_random(unsigned& seed, int below) {
  seed = seed * 1103515245u + 12345u;
  return static_cast<int>((seed >> 16) % static_cast<unsigned>(below));
}

// Leaves row 25 up to column 70 (the key row) alone.
void scramble(Console& con, unsigned& seed) {
  auto random_attr = [&] { return static_cast<std::uint8_t>(next_random(seed, 256)); };
  auto random_char = [&] { return static_cast<std::uint8_t>(next_random(seed, 256)); };
  for (int i = 0; i < 12; ++i) {
    const int row = 1 + next_random(seed, 24), col = 1 + next_random(seed, 80);
    const int length = 1 + next_random(seed, 30);
    const std::uint8_t attr = random_attr();
    const int kind = next_random(seed, 4);
    for (int c = col; c < col + length && c <= 80; ++c) {
      if (kind == 0) con.put_cell(row, c, random_char(), attr);          // new text
      if (kind == 1) con.put_cell(row, c, con.cell_char(row, c), attr);  // new colour
      if (kind == 2 && (c - col) % 3 == 0) con.put_cell(row, c, random_char(), random_attr());
      if (kind == 3) con.put_cell(row, c, ' ', attr);  // cleared
    }
  }
  for (int c = 71 + next_random(seed, 10); c <= 80; ++c) con.put_cell(25, c, random_char(), random_attr());
  con.put_cell(25, 80, random_char(), random_attr());
}

void dump_screen(const Console& con, const std::string& file) {
  std::ofstream out(file, std::ios::trunc);
  for (const auto& row : con.visible()) {
    std::string text, attrs;
    for (const auto& cell : row) {
      text += velmar::platform::cp437::to_utf8(std::string(1, static_cast<char>(cell.ch ? cell.ch : ' ')));
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", cell.attr);
      attrs += hex;
    }
    out << text << '\t' << attrs << '\n';
  }
}

void show_key(Console& con, const std::string& text, int count) {
  con.set_colour(15, 0);
  std::string line = "Last key: " + text + "  count: " + std::to_string(count);
  line.resize(70, ' ');
  con.print_at(25, 1, line);
}

}  // namespace

int main(int argc, char** argv) {
  std::string pid_file, dump_file;
  bool crash_key = false;
  bool status = true;
  bool blink = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pid-file") == 0 && i + 1 < argc) {
      pid_file = argv[++i];
    } else if (std::strcmp(argv[i], "--crash-key") == 0) {
      crash_key = true;
    } else if (std::strcmp(argv[i], "--no-status") == 0) {
      status = false;
    } else if (std::strcmp(argv[i], "--no-blink") == 0) {
      blink = false;
    } else if (std::strcmp(argv[i], "--dump-file") == 0 && i + 1 < argc) {
      dump_file = argv[++i];
    } else {
      std::fprintf(
          stderr,
          "usage: velmar-term-probe [--pid-file FILE] [--crash-key] [--no-status] [--no-blink] [--dump-file "
          "FILE]\n");
      return 2;
    }
  }

  Console con;
  std::string error;
  auto terminal = Terminal::open(con, {}, &error);
  if (!terminal) {
    std::fprintf(stderr, "velmar-term-probe: %s\n", error.c_str());
    return 1;
  }
  if (!pid_file.empty()) std::ofstream(pid_file) << getpid() << '\n';

  draw_screen(con, terminal->has_colour(), blink);
  con.set_colour(7, 0);
  con.print_at(11, 3,
               "Terminal " + std::to_string(terminal->width()) + "x" + std::to_string(terminal->height()) +
                   (terminal->has_colour() ? " colour " : " monochrome ") +
                   std::string(velmar::platform::charset_name(terminal->charset())));
  for (int i = 0; i < kNames; ++i) draw_name(con, i, i == 0);
  show_key(con, "NONE", 0);
  int count = 0;
  int bar = 0;
  int cursor = 0;
  unsigned seed = 1;
  try {
    for (;;) {
      const std::string key = terminal->wait_key(-1);
      if (key == "\x11") break;  // Ctrl+Q
      ++count;
      if (status) show_key(con, describe(key), count);
      const int step = key == velmar::platform::extended_key(velmar::platform::scan::right)  ? 1
                       : key == velmar::platform::extended_key(velmar::platform::scan::left) ? kNames - 1
                                                                                             : 0;
      if (step) {
        draw_name(con, bar, false);
        bar = (bar + step) % kNames;
        draw_name(con, bar, true);
      }
      if (key == "b") con.beep();
      if (key == "c") {
        cursor = (cursor + 1) % 3;
        con.show_cursor(cursor != 2);
        con.set_cursor_shape(cursor == 1 ? 0 : 7, 7);
      }
      if (key == "!" && crash_key) std::raise(SIGSEGV);
      if (key == "s") {
        scramble(con, seed);
        if (!dump_file.empty()) dump_screen(con, dump_file);
      }
    }
  } catch (const velmar::platform::Interrupted& stop) {
    terminal->close();
    return 128 + stop.signal;
  }
  terminal->close();
  return 0;
}
