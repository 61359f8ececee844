/*
 * Works out how PC text attributes, the cursor and the small-window notice should look, and sends
 * nothing itself. The terminal's colour counts select a model, which then decides how an attribute
 * byte becomes colours, bold or reverse. The cursor shape and the notice layout depend only on
 * their arguments. No state is kept, so the calls need no order.
 */
#include "platform/terminal/terminal_style.h"

#include <algorithm>

namespace velmar::platform {

ColourModel colour_model(bool has_colours, int colours, int pairs) {
  if (!has_colours || colours < 8 || pairs < 64) return ColourModel::none;
  if (colours >= 16 && pairs >= 129) return ColourModel::sixteen;
  return ColourModel::eight;
}

int ansi_colour(int pc_colour) {
  const int c = pc_colour & 15;
  // PC and ANSI numbers swap the red and blue bits; green and bright stay. PC 1 becomes 4, and 6
  // becomes 3.
  return (c & 8) | (c & 2) | ((c & 1) << 2) | ((c & 4) >> 2);
}

CellStyle cell_style(std::uint8_t attr, ColourModel model) {
  const int fg = attr & 15;
  // Bit 7 is blink, so a background is never bright: 0x9E gives foreground 14, background 1 and
  // blink.
  const int bg = (attr >> 4) & 7;
  CellStyle style;
  style.blink = (attr & 0x80) != 0;
  switch (model) {
    case ColourModel::sixteen:
      style.fg = ansi_colour(fg);
      style.bg = ansi_colour(bg);
      break;
    case ColourModel::eight:
      style.fg = ansi_colour(fg & 7);
      style.bg = ansi_colour(bg);
      style.bold = (fg & 8) != 0;
      break;
    case ColourModel::none:
      // A monochrome screen has normal, bright and inverse text.
      style.reverse = bg != 0;
      style.bold = (fg & 8) != 0;
      break;
  }
  return style;
}

CursorLook cursor_look(bool visible, int start, int stop) {
  if (!visible || start > 7 || start > stop) return CursorLook::hidden;
  return stop - start >= 3 ? CursorLook::block : CursorLook::underline;
}

std::vector<NoticeLine> small_window_notice(int width, int height) {
  const std::string text = "Please make this window at least 80 x 25 (now " + std::to_string(width) + " x " +
                           std::to_string(height) + ").";
  std::vector<NoticeLine> lines;
  if (width <= 0 || height <= 0) return lines;
  // Break at blanks; a word longer than the width is cut.
  std::vector<std::string> parts;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    // At width 5, "Please" leaves "Pleas" as a part and "e" to start the next line.
    while (static_cast<int>(word.size()) > width) {
      if (!line.empty()) parts.push_back(line), line.clear();
      parts.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (line.empty()) {
      line = word;
    } else if (static_cast<int>(line.size() + 1 + word.size()) <= width) {
      line += ' ' + word;
    } else {
      parts.push_back(line);
      line = word;
    }
  }
  if (!line.empty()) parts.push_back(line);
  // Parts beyond the height are dropped from the end, so top is never negative.
  const int shown = std::min<int>(static_cast<int>(parts.size()), height);
  const int top = (height - shown) / 2;
  for (int i = 0; i < shown; ++i) {
    const int len = static_cast<int>(parts[i].size());
    lines.push_back(NoticeLine{top + i, (width - len) / 2, parts[i]});
  }
  return lines;
}

}  // namespace velmar::platform
