// Pictures over the text screen. A picture is a one-bit bitmap in two
// colours that covers a band of whole text rows; the program puts it on the
// console's picture layer and takes it off again, and whoever shows the
// console (the terminal, or a test looking at the layer) draws it over the
// text of those rows.
//
// What a display can show is found by a probe: pixels (the terminal draws
// images: sixel or the kitty graphics protocol), character cells (block
// and quadrant symbols in the nearest of the 16 colours) or nothing. The
// terminal installs its probe; without one (the headless console) the
// layer answers with the mode a test set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velmar::platform {

enum class PictureMode : std::uint8_t { none, pixels, cells };

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// One picture as shown: width x height pixels, one byte each (0 or 1, rows
// top to bottom), drawn in colours[0] and colours[1], scaled onto the text
// cells of rows top_row .. top_row + rows - 1 and columns left_col ..
// left_col + cols - 1 (from 1; by default all 80 columns).
struct PictureFrame {
  PictureMode mode = PictureMode::none;
  int width = 0, height = 0;
  std::vector<std::uint8_t> bits;
  Rgb colours[2] = {};
  int top_row = 1, rows = 0;
  int left_col = 1, cols = 80;

  std::uint8_t at(int x, int y) const { return bits[static_cast<std::size_t>(y) * width + x]; }
};

// The size of a text cell on the display in pixels (a usual terminal
// font's when the display does not say): what a picture drawn in cells
// needs to keep its aspect.
struct CellShape {
  int width = 10, height = 20;
  bool operator==(const CellShape&) const = default;
};

class PictureLayer {
 public:
  // The probe the display answers with; none installed: the mode set below.
  void set_probe(std::function<PictureMode()> probe) { probe_ = std::move(probe); }
  void set_mode(PictureMode mode) { mode_ = mode; }
  // Asks the display what it can show (may take a short while on a real
  // terminal); the answer is kept as mode().
  PictureMode probe() {
    if (probe_) mode_ = probe_();
    return mode_;
  }
  PictureMode mode() const { return mode_; }
  // The display's cell, as its probe found it.
  void set_cell_shape(CellShape shape) { cell_shape_ = shape; }
  CellShape cell_shape() const { return cell_shape_; }

  // Puts a picture up (replacing one that is up) or takes it off.
  void show(PictureFrame frame) {
    shown_ = std::make_shared<const PictureFrame>(std::move(frame));
    ++generation_;
  }
  void hide() {
    if (!shown_) return;
    shown_.reset();
    ++generation_;
  }
  // The picture that is up, or null; shared so that a snapshot keeps it.
  const std::shared_ptr<const PictureFrame>& shown() const { return shown_; }
  // Moves whenever a picture goes up, changes or comes off.
  unsigned long generation() const { return generation_; }

 private:
  std::function<PictureMode()> probe_;
  PictureMode mode_ = PictureMode::none;
  CellShape cell_shape_;
  std::shared_ptr<const PictureFrame> shown_;
  unsigned long generation_ = 0;
};

}  // namespace velmar::platform
