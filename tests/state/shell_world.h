// A small world for the tests of the program state and of the layers that
// run on it (ui, quiz, shell): a temporary folder as drive C:, the headless
// console, a virtual clock, a key script, and a keyboard that keeps a copy
// of the visible screen each time the program waits, so a test can look at
// every screen the program showed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage/cp437.h"
#include "platform/files/file_system.h"
#include "platform/headless.h"
#include "platform/printing/printer.h"
#include "platform/temp_folder.h"
#include "state/program.h"

namespace velmar::test {

namespace fs = std::filesystem;

class WatchingKeyboard : public platform::Keyboard {
 public:
  WatchingKeyboard(platform::ScriptedKeyboard& script, const platform::Console& console)
      : script_(script), console_(console) {}
  std::string read_key() override { return script_.read_key(); }
  std::string wait_key(double seconds) override {
    seen.push_back(console_.visible());
    return script_.wait_key(seconds);
  }
  void pause(double seconds) override {
    seen.push_back(console_.visible());
    paused += seconds;
    script_.pause(seconds);
  }
  void present() override { shown.push_back(console_.visible()); }

  std::vector<platform::Page> seen;   // the visible page at each wait
  std::vector<platform::Page> shown;  // the visible page at each present()
  double paused = 0;

 private:
  platform::ScriptedKeyboard& script_;
  const platform::Console& console_;
};

// Text of a stored page, as UTF-8, and an attribute of it.
inline std::string page_text(const platform::Page& page, int row, int col, int length) {
  return platform::text_at(page, row, col, length);
}
inline std::uint8_t page_attr(const platform::Page& page, int row, int col) {
  return platform::attr_at(page, row, col);
}
inline bool page_shows(const platform::Page& page, std::string_view text) {
  for (int row = 1; row <= platform::kRows; ++row) {
    if (page_text(page, row, 1, platform::kCols).find(text) != std::string::npos) return true;
  }
  return false;
}

struct ShellWorld {
  explicit ShellWorld(bool single_page = false, std::string command_line = {})
      : console(single_page),
        files(std::map<char, fs::path>{{'C', folder.path()}}, 'C'),
        printer(platform::make_printer("file:" + (folder.path() / "PRINTER.OUT").string(), nullptr)),
        program{Io{console, keys, clock, files, *printer}, std::move(command_line)} {}

  void make_dirs(const std::string& relative) { fs::create_directories(folder.path() / relative); }
  void write(const std::string& relative, const std::string& bytes) { folder.write(relative, bytes); }
  // The screens seen at waits that show the text, in order.
  std::vector<const platform::Page*> screens_with(std::string_view text) const {
    std::vector<const platform::Page*> out;
    for (const auto& page : keys.seen) {
      if (page_shows(page, text)) out.push_back(&page);
    }
    return out;
  }

  platform::testing::TempFolder folder;
  platform::VirtualClock clock;
  platform::ScriptedKeyboard script{clock};
  platform::Console console;
  WatchingKeyboard keys{script, console};
  platform::FileSystem files;
  std::unique_ptr<platform::Printer> printer;
  Program program;
};

}  // namespace velmar::test
