#include "platform/terminal/terminal_pictures.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <ctime>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/codepage/cp437.h"
#include "platform/loadable_modules.h"
#include "platform/module_loader.h"
#include "platform/pictures/block_symbols.h"
#include "platform/pictures/pc_colours.h"
#include "platform/pictures/picture_render.h"
#include "platform/terminal/tty_io.h"

namespace velmar::platform {

namespace {

constexpr const char* kKittyQuery = "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\";
constexpr unsigned kKittyImage = 5110;

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The numbers of a "CSI ... final" answer between its introducer and final byte.
std::vector<int> numbers(std::string_view params) {
  std::vector<int> out;
  int value = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      out.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  out.push_back(any ? value : 0);
  return out;
}

std::string move_to(int row, int col) {
  return "\033[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

// Perceived lightness, enough to tell which of two colours is the lighter.
int lightness(Rgb c) { return 3 * c.r + 6 * c.g + c.b; }

// SGR for a symbol cell in PC colours. Without colours the lighter of the
// two is the terminal's foreground: a cell whose foreground is the darker
// is shown in reverse.
std::string cell_colours(const SymbolCell& cell, ColourModel model) {
  if (model == ColourModel::none) {
    const bool darker = lightness(pc_colour_rgb(cell.fg)) < lightness(pc_colour_rgb(cell.bg));
    return darker ? "\033[0;7m" : "\033[0m";
  }
  // ANSI numbers 0-7; the PC's bright bit (8) picks the bright set.
  const int fg = ansi_colour(cell.fg & 7), bg = ansi_colour(cell.bg & 7);
  if (model == ColourModel::eight) {
    return std::string("\033[0;") + ((cell.fg & 8) ? "1;" : "") + std::to_string(30 + fg) + ";" +
           std::to_string(40 + bg) + "m";
  }
  return "\033[0;" + std::to_string((cell.fg & 8) ? 90 + fg : 30 + fg) + ";" +
         std::to_string((cell.bg & 8) ? 100 + bg : 40 + bg) + "m";
}

// A terminal that takes no UTF-8 has no block symbols: each cell becomes a
// blank in the colour that covers most of it.
SymbolCell as_blank(SymbolCell cell) {
  if (std::popcount(static_cast<unsigned>(quarters_of(cell.glyph).value_or(0))) >= 2) cell.bg = cell.fg;
  cell.fg = cell.bg;
  cell.glyph = U' ';
  return cell;
}

std::string symbol_bytes(const PicturesModule& render, const PictureFrame& frame, ColourModel model,
                         SymbolSet symbols, bool utf8) {
  // Eight colours have no bright backgrounds: a cell whose background
  // would be the bright one of the two is drawn the other way round, which
  // only the quarter symbols can be.
  if (model == ColourModel::eight && symbols == SymbolSet::blocks) symbols = SymbolSet::quadrants;
  const std::vector<SymbolCell> cells = render.render_symbols(frame, frame.cols, frame.rows, symbols);
  std::string out;
  std::optional<SymbolCell> last;
  for (int r = 0; r < frame.rows; ++r) {
    out += move_to(frame.top_row + r, frame.left_col);
    for (int c = 0; c < frame.cols; ++c) {
      // The bottom-right cell is left alone: writing it may scroll.
      if (frame.top_row + r == kRows && frame.left_col + c == kCols) break;
      SymbolCell cell = cells[static_cast<std::size_t>(r) * frame.cols + c];
      // The bright colour in front, where it stays bright (a scheme of a
      // bright and a dark grey does not become black on black).
      if (model == ColourModel::eight && (cell.bg & 8) && !(cell.fg & 8)) {
        if (const auto q = quarters_of(cell.glyph)) {
          cell.glyph = quarter_block(~*q);
          std::swap(cell.fg, cell.bg);
        }
      }
      if (!utf8) cell = as_blank(cell);
      if (!last || last->fg != cell.fg || last->bg != cell.bg) out += cell_colours(cell, model);
      cp437::append_utf8(out, cell.glyph);
      last = cell;
    }
  }
  out += "\033[0m";
  return out;
}

// Where a reply that has not ended yet starts at the end of `bytes`
// (npos: none): an unfinished kitty answer, or "ESC [" with only the
// parameter characters of an answer after it.
std::size_t unfinished_reply(std::string_view bytes) {
  const std::size_t esc = bytes.rfind('\033');
  if (esc == std::string_view::npos) return esc;
  const std::string_view tail = bytes.substr(esc);
  if (starts_with(tail, "\033_")) return esc;
  if (!starts_with(tail, "\033[") || tail.size() < 2) return std::string_view::npos;
  const bool params_only = std::all_of(tail.begin() + 2, tail.end(),
                                       [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == '?'; });
  return params_only ? esc : std::string_view::npos;
}

// The answers in `pending` up to a reply that has not ended; those bytes
// are taken out of it, the rest stays.
ProbeReplies take_answers(std::string& pending) {
  std::size_t held = pending.rfind("\033_G");
  // An unfinished kitty answer runs to its ESC \, which the last ESC may be.
  if (held == std::string::npos || pending.find("\033\\", held) != std::string::npos) {
    held = unfinished_reply(pending);
  }
  if (held == std::string::npos) held = pending.size();
  ProbeReplies replies = parse_probe_replies(std::string_view(pending).substr(0, held));
  pending.erase(0, held);
  return replies;
}

}  // namespace

std::optional<PictureProtocol> protocol_from_environment(
    const std::function<const char*(const char*)>& getenv) {
  auto var = [&](const char* name) -> std::string_view {
    const char* value = getenv(name);
    return value ? std::string_view(value) : std::string_view();
  };
  const std::string_view term = var("TERM"), program = var("TERM_PROGRAM");
  // A multiplexer shows its own screen: only text reaches the terminal.
  if (!var("TMUX").empty() || starts_with(term, "screen") || starts_with(term, "tmux"))
    return PictureProtocol::symbols;
  if (term == "linux" || term == "dumb") return PictureProtocol::symbols;
  if (!var("KITTY_WINDOW_ID").empty() || term == "xterm-kitty" || term == "xterm-ghostty" ||
      program == "ghostty" || !var("KONSOLE_VERSION").empty())
    return PictureProtocol::kitty;
  if (starts_with(term, "foot") || starts_with(term, "mlterm") || program == "WezTerm")
    return PictureProtocol::sixel;
  return std::nullopt;
}

std::string probe_queries(bool ask_pixel_size) {
  std::string out = ask_pixel_size ? "\033[14t\033[16t" : "";
  return out + kKittyQuery + "\033[c";
}

bool has_device_attributes(std::string_view bytes) {
  for (std::size_t at = bytes.find("\033[?"); at != std::string_view::npos;
       at = bytes.find("\033[?", at + 1)) {
    std::size_t end = at + 3;
    while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
    if (end < bytes.size() && bytes[end] == 'c') return true;
  }
  return false;
}

ProbeReplies parse_probe_replies(std::string_view bytes) {
  ProbeReplies replies;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::string_view rest = bytes.substr(i);
    if (starts_with(rest, "\033_G")) {
      const std::size_t end = rest.find("\033\\");
      if (end == std::string_view::npos) break;
      if (rest.substr(0, end).find(";OK") != std::string_view::npos) replies.kitty = true;
      i += end + 2;
      continue;
    }
    if (starts_with(rest, "\033[")) {
      std::size_t end = 2;
      const bool private_answer = end < rest.size() && rest[end] == '?';
      if (private_answer) ++end;
      while (end < rest.size() && ((rest[end] >= '0' && rest[end] <= '9') || rest[end] == ';')) ++end;
      if (end < rest.size() && (rest[end] == 'c' || rest[end] == 't')) {
        const std::vector<int> n =
            numbers(rest.substr(private_answer ? 3 : 2, end - (private_answer ? 3 : 2)));
        if (rest[end] == 'c' && private_answer) {
          replies.answered = true;
          replies.sixel = std::find(n.begin() + 1, n.end(), 4) != n.end();
        } else if (rest[end] == 't' && n.size() == 3 && n[0] == 4) {
          replies.area_height = n[1];
          replies.area_width = n[2];
        } else if (rest[end] == 't' && n.size() == 3 && n[0] == 6) {
          replies.cell_height = n[1];
          replies.cell_width = n[2];
        }
        if (rest[end] == 'c' || rest[end] == 't') {
          i += end + 1;
          continue;
        }
      }
    }
    replies.other += bytes[i];
    ++i;
  }
  return replies;
}

PictureMode TerminalPictures::probe(int out_fd, int in_fd, double timeout, bool colour, bool utf8,
                                    const std::function<void(std::string_view)>& keep) {
  winsize ws{};
  int cell_width = 0, cell_height = 0;
  int cols = kCols, rows = kRows;
  if (ioctl(out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
      cell_width = ws.ws_xpixel / ws.ws_col;
      cell_height = ws.ws_ypixel / ws.ws_row;
    }
  }
  const auto getenv = [](const char* name) { return std::getenv(name); };
  std::optional<PictureProtocol> protocol = protocol_from_environment(getenv);
  const bool ask_size = cell_width <= 0 && protocol != PictureProtocol::symbols;
  if (!protocol || ask_size) {
    write_fully(out_fd, probe_queries(ask_size));
    std::string answers;
    const double deadline = steady_seconds() + timeout;
    while (!has_device_attributes(answers) && read_some_before(in_fd, deadline, answers)) {
    }
    // Answers still due: a reply cut off at the end waits for the rest.
    answers_due_ = !has_device_attributes(answers);
    late_ = answers;
    ProbeReplies replies = take_answers(late_);
    if (!answers_due_) {
      replies.other += late_;
      late_.clear();
    }
    if (!replies.other.empty()) keep(replies.other);
    if (!protocol) {
      protocol = replies.kitty   ? PictureProtocol::kitty
                 : replies.sixel ? PictureProtocol::sixel
                                 : PictureProtocol::symbols;
    }
    if (cell_width <= 0 && replies.cell_width > 0 && replies.cell_height > 0) {
      cell_width = replies.cell_width;
      cell_height = replies.cell_height;
    } else if (cell_width <= 0 && replies.area_width > 0 && replies.area_height > 0) {
      cell_width = replies.area_width / cols;
      cell_height = replies.area_height / rows;
    }
  }
  // No colours and no block characters: nothing a picture could be made of.
  if (*protocol == PictureProtocol::symbols && !colour && !utf8) protocol = PictureProtocol::none;
  const char* term = std::getenv("TERM");
  // The Linux console's fonts hold code page 437's blocks, not the quadrants.
  symbols_ = utf8 && !(term && std::strcmp(term, "linux") == 0) ? SymbolSet::blocks : SymbolSet::halves;
  utf8_ = utf8;
  set_protocol(*protocol, cell_width, cell_height);
  switch (protocol_) {
    case PictureProtocol::sixel:
    case PictureProtocol::kitty: return PictureMode::pixels;
    case PictureProtocol::symbols: return PictureMode::cells;
    case PictureProtocol::none: break;
  }
  return PictureMode::none;
}

std::string TerminalPictures::filter_input(std::string_view bytes) {
  if (!answers_due_) return std::string(bytes);
  late_.append(bytes);
  ProbeReplies replies = take_answers(late_);
  if (replies.answered) {
    answers_due_ = false;
    replies.other += late_;
    late_.clear();
  }
  return replies.other;
}

void TerminalPictures::set_protocol(PictureProtocol protocol, int cell_width, int cell_height) {
  protocol_ = protocol;
  // The encoders are loaded with the first protocol that needs them; without
  // them no picture can be shown.
  if (protocol_ != PictureProtocol::none && render_ == nullptr) {
    render_ = load_own_module<PicturesModule>(kPicturesModuleFile, kPicturesModuleEntry,
                                              kPicturesModuleVersion, &module_error_);
    if (render_ == nullptr) protocol_ = PictureProtocol::none;
  }
  // A sane cell when the terminal did not say (or said something absurd).
  if (cell_width >= 4 && cell_width <= 64 && cell_height >= 8 && cell_height <= 128) {
    cell_width_ = cell_width;
    cell_height_ = cell_height;
  }
}

void TerminalPictures::uncover(const PictureLayer& layer, Page& shown, const Page& page) const {
  if (!sent_ || layer.shown() == sent_) return;
  // kitty keeps the cells under an image: deleting it uncovers them.
  if (protocol_ == PictureProtocol::kitty) return;
  const auto& next = layer.shown();
  const bool same_place = next && next->top_row == sent_->top_row && next->rows == sent_->rows &&
                          next->left_col == sent_->left_col && next->cols == sent_->cols;
  if (same_place) return;
  const int first_col = std::max(sent_->left_col, 1) - 1;
  const int end_col = std::min(sent_->left_col - 1 + sent_->cols, kCols);
  for (int r = std::max(sent_->top_row, 1); r < sent_->top_row + sent_->rows && r <= kRows; ++r) {
    for (int c = first_col; c < end_col; ++c) {
      Cell& cell = shown[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)];
      cell.ch = static_cast<std::uint8_t>(
          page[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)].ch ^ 1);
    }
  }
}

std::string TerminalPictures::update(const PictureLayer& layer, ColourModel model) {
  const auto& next = layer.shown();
  if (next == sent_) return {};
  std::string out;
  if (!next) {
    out = release();
  } else {
    const std::string place = move_to(next->top_row, next->left_col);
    switch (protocol_) {
      case PictureProtocol::sixel:
        out = place + render_->render_sixel(*next, next->cols, next->rows, cell_width_, cell_height_);
        break;
      case PictureProtocol::kitty:
        out = place +
              render_->render_kitty(*next, next->cols, next->rows, cell_width_, cell_height_, kKittyImage);
        break;
      case PictureProtocol::symbols: out = symbol_bytes(*render_, *next, model, symbols_, utf8_); break;
      case PictureProtocol::none: break;
    }
  }
  sent_ = next;
  return out;
}

std::string TerminalPictures::release() {
  const bool kitty = sent_ && protocol_ == PictureProtocol::kitty;
  sent_.reset();
  return kitty ? render_->delete_kitty(kKittyImage) : std::string();
}

}  // namespace velmar::platform
