/*
 * Builds one-line log entries and sends them to syslog. this_process_origin finds the user and the
 * terminal, log_line joins them with the event and its fields, and Syslog::write passes the
 * finished line on.
 */
#include "platform/system_log.h"

#include <pwd.h>
#include <syslog.h>
#include <unistd.h>

#include "platform/codepage/escaped_text.h"

namespace velmar::platform {

namespace {

std::string quoted(std::string_view value) {
  std::string text = escaped(value, true);
  // An empty value is written as a pair of quotes, so that the field still shows a value; an
  // equals sign also calls for quotes.
  if (!text.empty() && text.find_first_of(" \"=") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

LogOrigin this_process_origin() {
  LogOrigin origin;
  const uid_t uid = ::getuid();
  // getpwuid_r keeps the lookup free of shared static storage.
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr) {
    origin.user = found->pw_name;
  } else {
    // Reached as well when the lookup fails, for instance because the entry outgrows the buffer.
    origin.user = std::to_string(uid);
  }
  char tty[256];
  origin.terminal = ::ttyname_r(STDIN_FILENO, tty, sizeof tty) == 0 ? tty : "-";
  return origin;
}

std::string log_line(std::string_view event, const LogOrigin& origin, const std::vector<LogField>& fields) {
  std::string line =
      escaped(event, true) + ": user=" + quoted(origin.user) + " tty=" + quoted(origin.terminal);
  for (const LogField& f : fields) {
    line += ' ';
    line += f.name;
    line += '=';
    line += quoted(f.value);
  }
  return line;
}

Syslog::Syslog() { ::openlog("velmar-quiz", LOG_PID, LOG_USER); }

Syslog::~Syslog() { ::closelog(); }

void Syslog::write(std::string_view line) {
  // A string_view need not end in a zero byte, which "%s" relies on, so the line is copied.
  const std::string text(line);
  ::syslog(LOG_USER | LOG_WARNING, "%s", text.c_str());
}

}  // namespace velmar::platform
