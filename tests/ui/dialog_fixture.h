// A whole Program on the headless console for dialog tests: scripted keys
// watched at every wait, a printer whose status the test sets, and drive C:
// on a scratch folder.
#pragma once

#include <deque>
#include <string>

#include "platform/files/file_system.h"
#include "platform/headless.h"
#include "platform/printing/printer.h"
#include "platform/temp_folder.h"
#include "state/program.h"

namespace velmar::ui::testing {

class StatusPrinter : public platform::Printer {
 public:
  int status_value = 223;
  std::deque<int> coming;  // statuses returned before status_value, in order
  int reads = 0;
  int status() override {
    ++reads;
    if (coming.empty()) return status_value;
    const int value = coming.front();
    coming.pop_front();
    return value;
  }
  platform::Status start(std::string_view /*title*/, const platform::PageFormat& /*format*/) override {
    return platform::ok_status();
  }
  platform::Status write(std::string_view /*bytes*/) override { return platform::ok_status(); }
  platform::Status end_page() override { return platform::ok_status(); }
  platform::Status finish() override { return platform::ok_status(); }
  void abandon() override {}
  bool printing() const override { return false; }
  std::string describe() const override { return "test printer"; }
};

struct DialogFixture {
  platform::testing::TempFolder folder;
  platform::Console con;
  platform::VirtualClock clock;
  platform::ScriptedKeyboard script{clock};
  platform::WatchingKeyboard keys{con, script};
  platform::FileSystem files{{{'C', folder.path()}}, 'C'};
  StatusPrinter printer;
  Program program;

  explicit DialogFixture(bool single_page = false)
      : con(single_page), program{Io{con, keys, clock, files, printer}, std::string()} {}
};

}  // namespace velmar::ui::testing
