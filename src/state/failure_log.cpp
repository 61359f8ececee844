/*
 * Writes events to the system log as single lines, and does nothing when no log is attached.
 * log_failure converts the reason to UTF-8 but passes the file name on as given; file_for_log
 * produces a name in a form ready for it.
 */
#include "state/failure_log.h"

#include "platform/codepage/cp437.h"

namespace velmar {

void log_event(Program& program, std::string_view event,
               const std::vector<std::pair<std::string_view, std::string_view>>& fields) {
  if (program.system_log == nullptr) return;
  std::vector<platform::LogField> named;
  named.reserve(fields.size());
  for (const auto& [name, value] : fields) named.push_back({name, value});
  program.system_log->write(platform::log_line(event, program.log_origin, named));
}

void log_failure(Program& program, std::string_view event, std::string_view file, std::string_view reason) {
  // Kept in a local because the field list holds only a view of it.
  const std::string why = text_for_log(reason);
  log_event(program, event, {{"file", file}, {"reason", why}});
}

std::string file_for_log(const Program& program, std::string_view dos_path) {
  auto host = program.io.files.resolve(dos_path, true);
  return host ? host->string() : text_for_log(dos_path);
}

std::string text_for_log(std::string_view cp437) { return platform::cp437::to_utf8(cp437); }

}  // namespace velmar
