/*
 * Fills in two start-up settings from a small text file and from the current directory, with a
 * fallback for each when nothing usable is found.
 */
#include "ui/start_settings.h"

#include "state/error_recovery.h"

namespace velmar::ui {

int parse_printer_code(std::string_view text) {
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string_view::npos) return 0;
  if (text[at] == '+') ++at;
  int value = 0;
  std::size_t digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at] - '0');
    // Tested after each digit, so value never passes 2559 and a long run of digits cannot
    // overflow: "256" stops here and gives 0.
    if (value > 255) return 0;
    ++at;
    ++digits;
  }
  return digits == 0 ? 0 : value;
}

void read_start_settings(Program& program, std::string& data_drive, std::string& data_dir) {
  auto& files = program.io.files;
  auto& code = program.shell.printer_ready_code;
  if (code == 0) {
    std::string text;
    install_handler(program, Handler::flag_text_error);
    guarded_value<std::string>(
        program, [&] { return files.read_text("PRINTER.DAT", 256); }, text);
    remove_handlers(program);
    code = static_cast<std::int16_t>(parse_printer_code(text));
  }
  const char drive = data_drive.empty() ? '\0' : data_drive[0];
  const auto full = files.full_current_directory(drive);
  if (!full.ok() || full->size() < 3) return;  // an unknown drive keeps what was there
  // "C:\TESTER" splits into "C:" and "\TESTER"; the size check above guarantees a directory of at
  // least one character.
  data_drive = full->substr(0, 2);
  data_dir = full->substr(2);
}

}  // namespace velmar::ui
