// A quiz file of arbitrary bytes, taken with arbitrary keys at arbitrary
// times on the headless console with a virtual clock: whatever the file
// holds and whatever the student presses, the attempt runs as the program
// would run it. It ends by itself, asks to restart or end the program, or
// waits for a key when the keys run out; it never crashes, never reads
// outside its memory and never spins without waiting.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/files/file_system.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/printing/printer.h"
#include "platform/temp_folder.h"
#include "quiz/take_quiz.h"
#include "state/error_recovery.h"
#include "state/program.h"

namespace {

namespace fs = std::filesystem;
using namespace velmar;

// The keys a student may press: answers, letters and digits of names and
// numbers, and every key the screens act on.
void add_key(platform::ScriptedKeyboard& script, FuzzedDataProvider& input) {
  namespace scan = platform::scan;
  static const int extended[] = {scan::f1,   scan::f2,   scan::f3,        scan::f4,     scan::f5,
                                 scan::f6,   scan::f7,   scan::f8,        scan::f9,     scan::f10,
                                 scan::home, scan::up,   scan::page_up,   scan::left,   scan::right,
                                 scan::end,  scan::down, scan::page_down, scan::insert, scan::del};
  static const char typed[] = "123456789ABCDEFYNZ \r\x1b\b\t-*";
  if (input.ConsumeIntegralInRange(0, 15) == 0) script.after(input.ConsumeIntegralInRange(1, 4000) / 10.0);
  if (input.ConsumeBool()) {
    script.ext(input.PickValueInArray(extended));
  } else {
    script.key(std::string(1, typed[input.ConsumeIntegralInRange<std::size_t>(0, sizeof typed - 2)]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const platform::testing::TempFolder drive;  // C:, with the course C:\TESTER\BIO
  FuzzedDataProvider input(data, size);
  const bool colour = input.ConsumeBool();
  const EntryMode entry_mode = input.ConsumeBool() ? EntryMode::normal : EntryMode::no_lock_out;
  const int key_count = input.ConsumeIntegralInRange(0, 300);

  platform::VirtualClock clock;
  platform::ScriptedKeyboard keys{clock};
  for (int k = 0; k < key_count; ++k) add_key(keys, input);
  drive.write("TESTER/BIO/CELLS.QIZ", input.ConsumeRemainingBytesAsString());
  std::error_code ignored;
  fs::remove(drive / "TESTER/BIO/CELLS.SCR", ignored);

  platform::Console console;
  platform::FileSystem files(std::map<char, fs::path>{{'C', drive.path()}}, 'C');
  if (!files.change_directory("C:\\TESTER").ok()) return 0;
  auto printer = platform::make_printer("file:" + (drive / "PRINTER.OUT").string(), nullptr);
  Program program{Io{console, keys, clock, files, *printer}};
  ShellState& s = program.shell;
  s.colour_display = colour ? ColourDisplay::colour : ColourDisplay::monochrome;
  s.data_drive = "C:";
  s.data_dir = "\\TESTER";
  s.course_name = "BIO";
  s.quiz_name = "CELLS";
  s.entry_mode = entry_mode;
  s.fill_in_limit = 20;
  try {
    quiz::take_quiz(program);
  } catch (const platform::ScriptExhausted&) {
  } catch (const RestartProgram&) {
  } catch (const EndProgram&) {
  }
  fs::remove(drive / "PRINTER.OUT", ignored);
  return 0;
}
