// A whole Program on the headless console for dialog tests: scripted keys,
// a printer whose status the test sets, and drive C: on a scratch folder.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless.h"
#include "platform/printer.h"
#include "platform/temp_folder.h"
#include "shell/program.h"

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
  platform::Status open() override { return platform::ok_status(); }
  platform::Status write(std::string_view) override { return platform::ok_status(); }
  void close() override {}
  std::string describe() const override { return "test printer"; }
};

// Notes the screen each time the program waits for a key.
class SnapshotKeyboard : public platform::Keyboard {
 public:
  struct Seen {
    int visible_page, active_page;
    platform::Page page;  // the visible page
    unsigned long beeps;
  };
  SnapshotKeyboard(platform::Console& con, platform::ScriptedKeyboard& inner)
      : con_(con), inner_(inner) {}
  std::string read_key() override { return inner_.read_key(); }
  std::string wait_key(double s) override {
    seen.push_back({con_.visible_page(), con_.active_page(), con_.visible(), con_.beep_count()});
    return inner_.wait_key(s);
  }
  void pause(double s) override { inner_.pause(s); }
  std::vector<Seen> seen;

 private:
  platform::Console& con_;
  platform::ScriptedKeyboard& inner_;
};

struct DialogFixture {
  platform::testing::TempFolder folder;
  platform::Console con;
  platform::VirtualClock clock;
  platform::ScriptedKeyboard script{clock};
  SnapshotKeyboard keys{con, script};
  platform::FileSystem files{{{'C', folder.path()}}, 'C'};
  StatusPrinter printer;
  Program program;

  explicit DialogFixture(bool single_page = false)
      : con(single_page), program{Io{con, keys, clock, files, printer}, std::string()} {}
};

}  // namespace velmar::ui::testing
