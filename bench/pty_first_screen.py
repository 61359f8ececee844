#!/usr/bin/env python3
"""Milliseconds from starting a program on an 80 x 25 pseudo-terminal until
TEXT appears in what it writes (finer than polling a tmux screen).
    pty_first_screen.py TEXT COMMAND [ARGS...]
Prints the time, or fails after 20 s. The program is then sent SIGTERM."""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

def main():
    text = sys.argv[1].encode("utf-8")
    argv = sys.argv[2:]
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.environ.setdefault("TERM", "xterm-256color")
        os.execvp(argv[0], argv)
    seen = b""
    while True:
        left = 20 - (time.monotonic() - start)
        if left <= 0:
            print("timed out", file=sys.stderr)
            return 1
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            print("the program ended first", file=sys.stderr)
            return 1
        seen += chunk
        if text in seen:
            print("%.1f" % ((time.monotonic() - start) * 1000))
            break
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    return 0

if __name__ == "__main__":
    sys.exit(main())
