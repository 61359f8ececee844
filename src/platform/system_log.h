// The system log, where the program notes every failure a student is shown
// (a score not recorded, a quiz file that cannot be read, an access number
// not written, a printer failure) and an access number left used when a
// connection drops, so that the instructor can find out after the lesson:
// syslog(3) with the facility LOG_USER, which journald and rsyslog keep
// (`journalctl -t velmar-quiz`).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmar::platform {

class SystemLog {
 public:
  virtual ~SystemLog() = default;
  // One line, as made by log_line (which escapes what it is given).
  virtual void write(std::string_view line) = 0;
};

// Who the program runs for: the account's name (getpwuid of the real user;
// its number when it has no name) and the terminal on standard input
// (ttyname, "-" when it is none).
struct LogOrigin {
  std::string user;
  std::string terminal;
};
LogOrigin this_process_origin();

// "EVENT: user=ann tty=/dev/pts/3 file="C:\TESTER\BIO\CELLS.SCR" reason="disk full""
// with the given fields after user and tty, each value in quotes when it
// holds a blank or a quote (a quote in it doubled) and escaped (see
// escaped_text.h), so that one entry is one line whatever a file held.
struct LogField {
  std::string_view name;
  std::string_view value;  // UTF-8
};
std::string log_line(std::string_view event, const LogOrigin& origin, const std::vector<LogField>& fields);

// syslog(3): the identity "velmar-quiz" with the process id, LOG_USER,
// priority LOG_WARNING.
class Syslog final : public SystemLog {
 public:
  Syslog();
  ~Syslog() override;
  Syslog(const Syslog&) = delete;
  Syslog& operator=(const Syslog&) = delete;
  void write(std::string_view line) override;
};

// Keeps the lines, for tests.
class RecordingLog final : public SystemLog {
 public:
  void write(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

}  // namespace velmar::platform
