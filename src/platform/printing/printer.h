// The printer: a status byte and printouts. On the PC this was LPT1 and its
// status register; here it is the system print spooler (CUPS), a file or a
// parallel-port device, chosen on the command line or in the settings file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace velmar::platform {

// The status byte a printer reports when it cannot take output: the register
// of a printer out of paper (bit 7 clear = busy, bit 5 set = paper out, bit 4
// set = selected, bit 3 clear = error, reserved bits 0-2 set). Never equal to
// the usual ready code.
inline constexpr int kPrinterNotReady = 0x37;
// The usual ready code (bits 7, 6, 4, 3 and 0-2 set).
inline constexpr int kPrinterReady = 223;

// How a printout is cut into pages: each page has `lines` lines (the top
// margin, the printed lines and the bottom margin of the page layout) of at
// most `columns` characters, and ends with end_page(). lines 0: one run of
// text, not cut into pages.
struct PageFormat {
  int lines = 0;
  int columns = 80;
};

// One printout at a time: start() it with a title and its page format,
// write() it in pieces as it is made, end_page() after each page, then
// finish() it, or abandon() it when the student gives up after a failure.
// The pieces are the program's text: code page 437 bytes with CR LF line
// ends, as they went to a PC printer; each printer converts them to what
// its destination takes.
//
// Any step may fail with an Error; the caller shows its printer dialog and
// then repeats the same step (the same piece for write()). A repeated piece
// is neither doubled nor lost: each printer makes sure of that, whatever
// part of the piece got through before the failure.
class Printer {
 public:
  virtual ~Printer() = default;
  // The status register byte (0-255): kPrinterReady while the printer can
  // take output, else a not-ready byte. Never blocks for long.
  virtual int status() = 0;

  // Starts a printout; `title` (code page 437) names it where the printer
  // keeps names, e.g. "Velmar Quiz: CURIE, MARIE - BIOLOGY CELLS". A
  // printout already started is finished first.
  virtual Status start(std::string_view title, const PageFormat& format) = 0;
  // Adds a piece of the printout (code page 437 bytes). Fails when no
  // printout is started.
  virtual Status write(std::string_view bytes) = 0;
  // Ends a page: what is written next goes on a new sheet. The spooler,
  // which lays the text out on sheets of its own paper size, gets a form
  // feed; a file and a device get nothing, since their pages are made by
  // counting lines (tractor paper). Fails when no printout is started.
  virtual Status end_page() = 0;
  // Ends the printout; what was written is printed. When this fails, the
  // printout is still open: finish() again or abandon() it.
  virtual Status finish() = 0;
  // Ends the printout and discards it as far as the printer can: a spooled
  // job is cancelled, a file loses the printout, a device just stops.
  virtual void abandon() = 0;
  virtual bool printing() const = 0;

  // Short human description, e.g. "file:/tmp/printer.out" or "lp".
  virtual std::string describe() const = 0;

  // Ends a printout left open (say by a restart of the program while
  // printing): finishes it, or abandons it when that fails.
  void close() {
    if (printing() && !finish().ok()) abandon();
  }
};

// "lp": the default destination of the system print spooler (CUPS);
// "lp:DEST": the destination DEST. One printout is one job of UTF-8 text,
// streamed as it is made, with a form feed after each page and the job's
// lines per inch, characters per inch and margins fitted to the
// destination's default paper, so that each page of the printout fills one
// sheet whatever the paper size; the status is kPrinterReady while the
// destination exists, is not stopped and accepts jobs, else
// kPrinterNotReady (also when no spooler answers within a second or two).
// "file:PATH": each printout is appended to PATH as UTF-8 text with LF line
// ends, under an exclusive lock held for the whole printout; the status is
// kPrinterReady while PATH can be opened for appending, else
// kPrinterNotReady.
// "device:PATH": a Linux parallel port device that gets the bytes as they
// are; the status is the register byte LPGETSTATUS gives, kPrinterNotReady
// when the device cannot be asked.
// Returns null for a bad spec, with the reason in *error when error is not
// null.
std::unique_ptr<Printer> make_printer(std::string_view spec, std::string* error);

// Code page 437 printer text as UTF-8 text with LF line ends: CR is dropped
// (CR LF becomes LF), LF, TAB and form feed stay, the other control bytes
// (printer escape codes and the like) are dropped.
std::string printer_text_to_utf8(std::string_view cp437);

}  // namespace velmar::platform
