// The parts of the program that need big libraries (libcups for the print
// spooler, libchafa for pictures) live in shared modules beside the
// program, loaded the first time a printout or a picture needs them, so
// that starting the program does not load those libraries at all.
//
// Each module has one C entry point that returns its table of functions.
// Module and program come from the same build; the version in the table
// guards against a module left over from another one: it comes first in
// every table, so it can be read before anything else in it.
//
// The programs carry their own copy of the C++ standard library; a module
// uses the shared one. Strings, vectors and the printer object cross
// between them as they are (same compiler, same layout, memory from
// malloc on both sides). The module code throws nothing of its own; an
// out-of-memory exception would still be caught by the program, as the
// two copies match exceptions by their type's name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/pictures/picture_render.h"
#include "platform/printing/printer.h"

namespace velmar::platform {

inline constexpr int kCupsModuleVersion = 1;
inline constexpr const char* kCupsModuleFile = "velmar-cups.so";
inline constexpr const char* kCupsModuleEntry = "velmar_cups_module";

struct CupsModule {
  int version = 0;
  std::unique_ptr<Printer> (*make_printer)(std::string destination) = nullptr;
};

inline constexpr int kPicturesModuleVersion = 2;
inline constexpr const char* kPicturesModuleFile = "velmar-pictures.so";
inline constexpr const char* kPicturesModuleEntry = "velmar_pictures_module";

struct PicturesModule {
  int version = 0;
  std::vector<SymbolCell> (*render_symbols)(const PictureFrame& frame, int cols, int rows,
                                            SymbolSet symbols) = nullptr;
  std::string (*render_sixel)(const PictureFrame& frame, int cols, int rows, int cell_width,
                              int cell_height) = nullptr;
  std::string (*render_kitty)(const PictureFrame& frame, int cols, int rows, int cell_width, int cell_height,
                              unsigned id) = nullptr;
  std::string (*delete_kitty)(unsigned id) = nullptr;
};

}  // namespace velmar::platform
