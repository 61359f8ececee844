/*
 * Checks the text of a log line, the origin found for the running process, and the datagram that
 * reaches the system log. The first two are plain calls. For the third a forked child is both
 * sender and receiver: it binds the log socket, logs one line, reads it back and passes it up a
 * pipe. Its exit status tells the parent whether to skip, fail or compare.
 */
#include "platform/system_log.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace velmar::platform {
namespace {

TEST(SystemLog, LineNamesUserTerminalAndFieldsOnOneLine) {
  struct Case {
    const char* name;
    LogOrigin origin;
    std::vector<LogField> fields;
    std::string line;
  };
  // A quote inside a quoted value is doubled, and an empty value becomes "" so that the field
  // still shows. The escape literal is split after \x1b because the compiler would take the
  // following c as another hex digit.
  const Case cases[] = {
      {"plain values stand bare",
       {"ann", "/dev/pts/3"},
       {{"file", "C:\\TESTER\\BIO\\CELLS.SCR"}},
       "score not recorded: user=ann tty=/dev/pts/3 file=C:\\TESTER\\BIO\\CELLS.SCR"},
      {"blanks and quotes are quoted",
       {"ann", "-"},
       {{"reason", "disk \"C\" full"}, {"empty", ""}},
       "score not recorded: user=ann tty=- reason=\"disk \"\"C\"\" full\" empty=\"\""},
      {"control bytes from a file are escaped",
       {"ann", "-"},
       {{"student",
         "EVE\x1b"
         "c\nX"}},
       "score not recorded: user=ann tty=- student=EVE\\x1bc\\x0aX"},
      {"UTF-8 stays", {"jo\xC3\xA3o", "-"}, {}, "score not recorded: user=jo\xC3\xA3o tty=-"},
  };
  for (const auto& c : cases) EXPECT_EQ(log_line("score not recorded", c.origin, c.fields), c.line) << c.name;
}

TEST(SystemLog, OriginNamesTheAccount) {
  const LogOrigin origin = this_process_origin();
  EXPECT_FALSE(origin.user.empty());
  EXPECT_FALSE(origin.terminal.empty());
  if (::isatty(STDIN_FILENO) == 0) {
    EXPECT_EQ(origin.terminal, "-");
  }
}

// The real syslog(3) call, caught where it sends its datagram: in a child
// with a mount namespace of its own, /dev is an empty tmpfs whose /dev/log
// is the test's socket. Needs the right to make the namespace (root).
TEST(SystemLog, SyslogSendsTheLineAsAUserWarning) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_fds[0]);
    if (::unshare(CLONE_NEWNS) != 0) ::_exit(77);
    // Without private propagation the tmpfs mounted next could spread to the parent namespace and
    // cover the real /dev.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(77);
    if (::mount("tmpfs", "/dev", "tmpfs", 0, "size=64k") != 0) ::_exit(77);
    const int sock = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "/dev/log");
    if (sock < 0 || ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(2);
    // If no datagram comes, recv gives up after five seconds and the child exits with 3 instead of
    // hanging the test.
    const timeval wait{5, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    {
      Syslog log;
      log.write("score not recorded: user=ann tty=-");
    }
    char datagram[1024];
    const ssize_t n = ::recv(sock, datagram, sizeof datagram, 0);
    if (n <= 0) ::_exit(3);
    // The pid goes first, on its own line, because the expected tag holds the child's pid, not the
    // parent's.
    const std::string text =
        std::to_string(::getpid()) + "\n" + std::string(datagram, static_cast<std::size_t>(n));
    (void)!::write(pipe_fds[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string text;
  char buf[1024];
  // Reading ends only when every write end is closed, so the parent closes its own copy first.
  for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // 77 means the namespace or a mount was refused; 2 (socket) and 3 (no datagram) fail below.
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace for the log socket";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const std::string child = text.substr(0, text.find('\n'));
  const std::string datagram = text.substr(text.find('\n') + 1);
  // <PRI> is facility * 8 + severity: LOG_USER (1) and LOG_WARNING (4).
  EXPECT_TRUE(datagram.starts_with("<12>")) << datagram;
  EXPECT_NE(datagram.find(" velmar-quiz[" + child + "]: score not recorded: user=ann tty=-"),
            std::string::npos)
      << datagram;
}

}  // namespace
}  // namespace velmar::platform
