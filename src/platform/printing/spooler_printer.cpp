/*
 * Puts off loading the CUPS module until a printer is used. SpoolerPrinter holds only its
 * destination until status, start, write or end_page calls real(), which loads the module and
 * keeps the printer it makes, or an UnloadedPrinter carrying the load error. Later calls go to
 * that same object. finish, abandon, printing and describe never cause a load.
 */
#include "platform/printing/spooler_printer.h"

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
  Status start(std::string_view /*title*/, const PageFormat& /*format*/) override { return failure(); }
  Status write(std::string_view /*bytes*/) override { return failure(); }
  Status end_page() override { return failure(); }
  // Succeeds because start fails here, so no printout is ever open; the load error is reported by
  // start, write and end_page.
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

namespace {

// Loads the module, and makes its printer, only when the printer is first
// asked something: the program makes its printer at start-up, and most runs
// never print.
class SpoolerPrinter final : public Printer {
 public:
  explicit SpoolerPrinter(std::string destination) : destination_(std::move(destination)) {}

  int status() override { return real().status(); }
  Status start(std::string_view title, const PageFormat& format) override {
    return real().start(title, format);
  }
  Status write(std::string_view bytes) override { return real().write(bytes); }
  Status end_page() override { return real().end_page(); }
  // Before the first use there is no printout to finish, so this succeeds without loading the
  // module.
  Status finish() override { return real_ ? real_->finish() : ok_status(); }
  void abandon() override {
    if (real_) real_->abandon();
  }
  bool printing() const override { return real_ && real_->printing(); }
  std::string describe() const override { return destination_.empty() ? "lp" : "lp:" + destination_; }

 private:
  // The outcome is kept either way: after a failed load real_ holds the printer that reports the
  // error, so this object does not try the load again.
  Printer& real() {
    if (!real_) {
      std::string error;
      const auto* module =
          load_own_module<CupsModule>(kCupsModuleFile, kCupsModuleEntry, kCupsModuleVersion, &error);
      real_ =
          module != nullptr ? module->make_printer(destination_) : make_unloaded_printer(describe(), error);
    }
    return *real_;
  }

  const std::string destination_;
  // Null until real() is first called; finish, abandon and printing test it for that reason.
  std::unique_ptr<Printer> real_;
};

}  // namespace

std::unique_ptr<Printer> make_spooler_printer(std::string destination) {
  return std::make_unique<SpoolerPrinter>(std::move(destination));
}

}  // namespace velmar::platform
