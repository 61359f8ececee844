// Pictures on a real terminal: which form the terminal can show (from the
// environment, else from its answers to a device-attributes and a kitty
// graphics query), its cell size in pixels, and the bytes that put a
// PictureFrame over the text and take it off again.
//
// Terminal::present calls update() after the text cells; when a picture
// comes off, or is replaced by a smaller one, the cells it covered are
// marked as changed (cover()), so that the screen writer sends them again
// and the text comes back exactly.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/pictures/picture_render.h"
#include "platform/pictures/pictures.h"
#include "platform/terminal/terminal_style.h"

namespace velmar::platform {

struct PicturesModule;

enum class PictureProtocol : std::uint8_t { none, sixel, kitty, symbols };

// The protocol the environment names (TERM, TERM_PROGRAM, KITTY_WINDOW_ID,
// TMUX...), or nothing when the terminal has to be asked. getenv: the
// environment's lookup (null for a variable that is not set).
std::optional<PictureProtocol> protocol_from_environment(
    const std::function<const char*(const char*)>& getenv);

// The queries sent when the environment does not tell: the text area's and
// a cell's size in pixels (only when asked for), the kitty graphics query
// and, last, device attributes (every terminal answers that one, so its
// answer ends the wait).
std::string probe_queries(bool ask_pixel_size);

// What the answers said. Bytes that were no answer (keys typed meanwhile)
// are kept in `other`, in order.
struct ProbeReplies {
  bool answered = false;  // the device-attributes answer came
  bool sixel = false;     // it lists 4
  bool kitty = false;     // the kitty query was answered OK
  int cell_width = 0, cell_height = 0;
  int area_width = 0, area_height = 0;
  std::string other;
};
ProbeReplies parse_probe_replies(std::string_view bytes);
// Whether `bytes` hold a complete device-attributes answer.
bool has_device_attributes(std::string_view bytes);

// How long the probe waits for the terminal's answers, seconds.
inline constexpr double kPictureProbeTimeout = 0.3;

class TerminalPictures {
 public:
  // Asks the terminal: queries written to out_fd, answers read from
  // in_fd (non-blocking) for at most `timeout` seconds; other bytes go to
  // keep (they are keys). colour / utf8: what the text output can show.
  PictureMode probe(int out_fd, int in_fd, double timeout, bool colour, bool utf8,
                    const std::function<void(std::string_view)>& keep);

  PictureProtocol protocol() const { return protocol_; }
  // The pixel size of one cell (a default when the terminal did not say).
  int cell_width() const { return cell_width_; }
  int cell_height() const { return cell_height_; }
  // A protocol other than none loads the picture encoders (the
  // velmar-pictures module) if they are not yet; when they cannot be loaded
  // the protocol is none and module_error() says why.
  void set_protocol(PictureProtocol protocol, int cell_width, int cell_height);
  const std::string& module_error() const { return module_error_; }

  // Before the text cells are sent: when the picture that is on the
  // terminal goes or changes, the cells it covered are marked in `shown`
  // as different from `page`, so they are written again.
  void uncover(const PictureLayer& layer, Page& shown, const Page& page) const;
  // After the text cells: the bytes that bring the terminal's picture up to
  // date with the layer ("" when it is). The screen writer must forget its
  // cursor and colours when this returns bytes.
  std::string update(const PictureLayer& layer, ColourModel model);
  // The terminal was cleared (or is being handed back): nothing is on it.
  void forget() { sent_.reset(); }
  // The bytes that take a picture off before the terminal is handed back.
  std::string release();
  // Input from the terminal on its way to the keys: after a probe whose
  // answers had not all come in time, the answers that come late are taken
  // out (up to the device-attributes answer, the last one), so that they
  // never become keys; a reply cut off at the end is held for the next
  // bytes. Otherwise the bytes pass unchanged.
  std::string filter_input(std::string_view bytes);

  // Whether the layer holds something other than what the terminal shows.
  bool pending(const PictureLayer& layer) const { return layer.shown() != sent_; }

 private:
  PictureProtocol protocol_ = PictureProtocol::none;
  int cell_width_ = 10, cell_height_ = 20;
  SymbolSet symbols_ = SymbolSet::blocks;
  bool utf8_ = true;  // the terminal takes UTF-8 (else cells are drawn as coloured blanks)
  std::shared_ptr<const PictureFrame> sent_;  // what the terminal shows
  bool answers_due_ = false;                  // a probe timed out before its answers came
  std::string late_;                          // the start of a late answer
  const PicturesModule* render_ = nullptr;    // the encoders, once loaded
  std::string module_error_;                  // why they could not be
};

}  // namespace velmar::platform
