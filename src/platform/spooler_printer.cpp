/*
 * Makes the CUPS printer by loading its module at once, within make_spooler_printer. If the load
 * fails, the caller gets an UnloadedPrinter, which reports itself not ready and answers start and
 * write with a device error made of the printer's description and the load error.
 */
#include "platform/spooler_printer.h"

#include <utility>

#include "platform/loadable_modules.h"
#include "platform/module_loader.h"

namespace velmar::platform {

namespace {

class UnloadedPrinter final : public Printer {
 public:
  UnloadedPrinter(std::string describe, std::string reason)
      : describe_(std::move(describe)), reason_(std::move(reason)) {}

  int status() override { return kPrinterNotReady; }
  Status start(std::string_view /*title*/) override { return failure(); }
  Status write(std::string_view /*bytes*/) override { return failure(); }
  // start never succeeds here, so there is no open printout whose end could fail.
  Status finish() override { return ok_status(); }
  void abandon() override {}
  bool printing() const override { return false; }
  std::string describe() const override { return describe_; }

 private:
  Status failure() const { return Error{ErrorCode::device_error, describe_ + ": " + reason_}; }

  const std::string describe_;
  const std::string reason_;
};

}  // namespace

std::unique_ptr<Printer> make_unloaded_printer(std::string describe, std::string reason) {
  return std::make_unique<UnloadedPrinter>(std::move(describe), std::move(reason));
}

std::unique_ptr<Printer> make_spooler_printer(std::string destination) {
  std::string error;
  const auto* module =
      load_own_module<CupsModule>(kCupsModuleFile, kCupsModuleEntry, kCupsModuleVersion, &error);
  if (module == nullptr) {
    // Described as "lp" for an empty destination, and for one named OFFICE as "lp:OFFICE".
    return make_unloaded_printer(destination.empty() ? "lp" : "lp:" + destination, error);
  }
  return module->make_printer(std::move(destination));
}

}  // namespace velmar::platform
