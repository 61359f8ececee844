// Fitting the pages of a printout to sheets of paper: the options of a
// print job of text that make each page of the printout fill one sheet, for
// CUPS's text filter (texttopdf), whatever the paper size.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/printing/printer.h"

namespace velmar::platform {

// A sheet of paper and the margins the printer cannot print on, in points
// (1/72 inch).
struct Sheet {
  double width = 0;
  double length = 0;
  double top = 0;
  double bottom = 0;
  double left = 0;
  double right = 0;
};

// Whether the sheet leaves at least an inch each way to print on.
bool usable_sheet(const Sheet& sheet);

// The sheet assumed when the destination does not tell its default paper:
// as narrow as A4 and as short as Letter, with quarter-inch margins, so that
// a page laid out for it fits on either.
Sheet fallback_sheet();

// The job options (name, value) for pages of `format` on `sheet`:
//   "page-top", "page-bottom", "page-left", "page-right": the sheet's
//   margins, so that the filter counts with the same printable area;
//   "lpi": lines per inch so that format.lines + 1.5 lines fill the
//   printable length. The filter puts int(printable length x lpi) lines on
//   a sheet and starts a new sheet at a form feed; a page that filled the
//   sheet to the last line would push its form feed onto an empty sheet of
//   its own, so the sheet holds one line more than the page, with half a
//   line to spare either way for rounding;
//   "cpi": 10 characters per inch (the PC printer's pitch) when
//   format.columns fit the printable width at that pitch, else the pitch
//   that fits format.columns + 0.5, since the filter wraps a longer line
//   onto a line of its own.
// No options when format.lines is 0 (a printout not cut into pages).
// Numbers are written with a point whatever the locale.
std::vector<std::pair<std::string, std::string>> sheet_options(const PageFormat& format, const Sheet& sheet);

}  // namespace velmar::platform
