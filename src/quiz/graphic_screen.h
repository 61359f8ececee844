// [F3]: one of the quiz's graphics on the picture screen, in the form the
// graphics probe found (pixels or character cells), with its colour scheme
// changed by [TAB].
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
// [TAB]: swap the colours; when they were swapped, swap back and step to the
// next scheme (after the last, scheme 1).
void next_scheme(GraphicScheme& scheme, bool colour_display);

// The picture screen's bitmap: the pixel form's 640 x 480 canvas (a border
// of nested rectangles, the full picture at (79, 49)) cut to text rows
// 3-24, or the cell form's 640 x 200 canvas (the half-height picture at
// (79, 8)) cut to rows 2-25. image: the picture's bytes, 60 a row.
platform::PictureFrame graphic_frame(platform::PictureMode mode, std::string_view image,
                                     const GraphicScheme& scheme);

// Shows graphic `name` (any extension is dropped; matched without regard to
// case) and waits; returns the key that ended it, "" after a beep (no
// graphics mode, an unknown name, an image that cannot be read).
// page_links: the graphic links (1-12) of the document page it came from.
std::string show_graphic(Program& program, QuizRun& run, GraphicScheme& scheme, std::string_view name,
                         const std::vector<int>& page_links);

}  // namespace velmar::quiz
