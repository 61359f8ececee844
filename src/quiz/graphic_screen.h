// [F3]: one of the quiz's graphics on the picture screen, in the form the
// graphics probe found (pixels or character cells), with its colour scheme
// changed by [TAB]. The pixel form is the old 640 x 480 screen: the picture
// as drawn in a border of nested rectangles. The cell form has fewer dots
// than the picture has pixels: the picture's drawn part is enlarged as far
// as it fits a double box on rows 2-24 with its aspect kept.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pictures/pictures.h"
#include "quiz/quiz_run.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

// The colour scheme of the picture screen, kept for the whole attempt:
// scheme 1-11 (1-3 on a black-and-white display), its two colours swapped
// or not.
struct GraphicScheme {
  int scheme = 1;
  bool swapped = false;
};

// The two colours of a scheme: [0] for the picture's 0 bits, [1] for its 1
// bits.
std::array<platform::Rgb, 2> scheme_colours(const GraphicScheme& scheme);
// The same as PC colour numbers, for the cell form: near the scheme's
// colours, never the same two, and never the same pair as the scheme that
// one [TAB] earlier showed.
std::array<int, 2> scheme_text_colours(const GraphicScheme& scheme);
// [TAB]: swap the colours; when they were swapped, swap back and step to the
// next scheme (after the last, scheme 1).
void next_scheme(GraphicScheme& scheme, bool colour_display);

// The picture screen's bitmap. The pixel form: the 640 x 480 canvas (a
// border of nested rectangles, the full picture at (79, 49)) cut to text
// rows 3-24, in the scheme's colours. The cell form: the smallest rectangle
// around the picture's drawn pixels, over the largest box of cells inside
// rows 3-23 and columns 2-79 that keeps its aspect on cells of `cell`'s
// shape (centred; the double box around it is the caller's), in the
// scheme's text colours. image: the full picture's bytes, 60 a row.
platform::PictureFrame graphic_frame(platform::PictureMode mode, std::string_view image,
                                     const GraphicScheme& scheme, platform::CellShape cell = {});

// Shows graphic `name` (any extension is dropped; matched without regard to
// case) and waits; returns the key that ended it, "" after a beep (no
// graphics mode, an unknown name, an image that cannot be read).
// page_links: the graphic links (1-12) of the document page it came from.
std::string show_graphic(Program& program, QuizRun& run, GraphicScheme& scheme, std::string_view name,
                         const std::vector<int>& page_links);

}  // namespace velmar::quiz
