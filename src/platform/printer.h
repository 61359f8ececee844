// The printer: a status byte and a character channel. On the PC this was
// LPT1 and its status register; here it is a file or a parallel-port device
// chosen on the command line.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace velmar::platform {

class Printer {
 public:
  virtual ~Printer() = default;
  // The status register byte (0-255). 223 is the usual "ready" value.
  virtual int status() = 0;
  virtual Status open() = 0;
  virtual Status write(std::string_view bytes) = 0;
  virtual void close() = 0;
  // Short human description, e.g. "file:/tmp/printer.out".
  virtual std::string describe() const = 0;
};

// "file:PATH": reports 223 while PATH can be opened for appending, else 0x37
// (busy, paper out, error: not ready); output is appended to PATH.
// "device:PATH": a Linux parallel port device; the status is the register
// byte LPGETSTATUS gives, 0x37 when the device cannot be asked. Returns null
// for a bad spec, with the reason in *error when error is not null.
std::unique_ptr<Printer> make_printer(std::string_view spec, std::string* error);

}  // namespace velmar::platform
