#!/usr/bin/env python3
"""Figures of velmar-quiz-web, with the protocol tests' client
(tests/web/ws_client.py); see bench/README.md.

    bench/web_server.py [BUILD]      (default: build)

1. Key-to-screen latency: [TAB] on the welcome screen (the whole screen
   redrawn in the other colours), the time from the key to the end of the
   redrawn screen, through the server and straight on a pseudo-terminal;
   the medians and their difference.
2. Memory: the server's proportional set size with no session and with 64,
   per session (the quiz programs are not counted: they are other
   processes).
3. 64 sessions on one core (the server pinned to CPU 0): each runs a program
   that writes 2 MB of numbered lines as fast as it can and one that echoes
   500 messages; every byte must arrive, in order.
4. CPU of the server with 30 idle sessions over 60 s (VELMAR_BENCH_IDLE
   seconds), from /proc/PID/schedstat."""

import os
import pty
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "web"))
import ws_client as ws  # noqa: E402

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build"))
SERVER = os.path.join(build, "web", "velmar-quiz-web")
QUIZ = os.path.join(build, "velmar-quiz")
os.environ["VELMAR_WEB_ASSETS"] = os.path.join(build, "web", "assets")
work = tempfile.mkdtemp(prefix="velmar-web-bench-")
data = os.path.join(work, "data")
shutil.copytree(os.path.join(build, "demo", "TESTER"), os.path.join(data, "TESTER"))
WELCOME = b"Welcome to 'Velmar Quiz'"
# The welcome screen's last row: its redraw ends there.
PRESSES = 100


def stop(process):
    process.terminate()
    process.wait(20)


def redraw_times(send, read_until):
    """Milliseconds from each [TAB] to the end of the redrawn screen."""
    times = []
    for _ in range(PRESSES):
        start = time.perf_counter()
        send(b"\t")
        read_until()
        times.append((time.perf_counter() - start) * 1000)
        time.sleep(0.01)
    return times


def settle(read_some, quiet=0.15):
    """Reads until the output has been quiet for `quiet` seconds; the bytes."""
    out = b""
    while True:
        part = read_some(quiet)
        if not part:
            return out
        out += part


def latency():
    # Through the server.
    process, port = ws.start_server(SERVER, QUIZ, data)
    client = ws.connect(port)
    client.wait_for(ws_title := "Windows 95? Press [F1]")
    client.send(" ")
    client.wait_for(WELCOME)

    def read_ws(timeout):
        try:
            return client.receive(timeout)
        except TimeoutError:
            return b""

    settle(read_ws)
    # One [TAB] to learn the redraw's length in bytes, then each is read to it.
    client.send(b"\t")
    size = len(settle(read_ws))

    def ws_until():
        got = 0
        while got < size:
            got += len(client.receive(5))
    client.send(b"\t")
    settle(read_ws)
    through = redraw_times(client.send, ws_until)
    client.close()
    stop(process)

    # Straight on a pseudo-terminal.
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        os.execv(QUIZ, [QUIZ, "--drive", "C=" + data])

    def read_pty(timeout):
        ready, _, _ = select.select([fd], [], [], timeout)
        return os.read(fd, 65536) if ready else b""

    seen = b""
    while WELCOME not in seen or not seen.endswith(b""):
        part = read_pty(5)
        seen += part
        if b"Windows 95?" in seen and WELCOME not in seen:
            os.write(fd, b" ")
            seen = b"sent"
    settle(read_pty)
    os.write(fd, b"\t")
    size_pty = len(settle(read_pty))

    def pty_until():
        got = 0
        while got < size_pty:
            got += len(read_pty(5))
    os.write(fd, b"\t")
    settle(read_pty)
    direct = redraw_times(lambda b: os.write(fd, b), pty_until)
    os.kill(pid, 1)
    os.waitpid(pid, 0)
    m_through, m_direct = statistics.median(through), statistics.median(direct)
    print(f"latency: [TAB] redraw ({size} bytes) median {m_through:.2f} ms through the server, "
          f"{m_direct:.2f} ms straight; the server adds {m_through - m_direct:.2f} ms "
          f"(p90 {sorted(through)[int(PRESSES * 0.9)]:.2f} ms)")


def pss_kb(pid):
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Pss:"):
                return int(line.split()[1])
    return 0


def memory():
    process, port = ws.start_server(SERVER, QUIZ, data)
    first = ws.connect(port)
    first.wait_for("Windows 95?")
    first.close()
    time.sleep(0.5)
    before = pss_kb(process.pid)
    clients = [ws.connect(port) for _ in range(64)]
    for client in clients:
        client.wait_for("Windows 95?")
    time.sleep(0.5)
    after = pss_kb(process.pid)
    print(f"memory: server PSS {before} kB with no session, {after} kB with 64: "
          f"{(after - before) / 64:.1f} kB per session")
    for client in clients:
        client.close()
    stop(process)


def cpu_ns(pid):
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0])


def read_all_until_closed(clients, seconds):
    """Reads every client at once (as many browsers would) until each is closed."""
    chunks = {id(c): [] for c in clients}
    open_ = {c.sock: c for c in clients}
    end = time.monotonic() + seconds
    while open_ and time.monotonic() < end:
        ready, _, _ = select.select(list(open_), [], [], 1)
        for sock in ready:
            part = sock.recv(1 << 20)
            got = chunks[id(open_[sock])]
            got.append(part)
            # Done at the server's closing frame (or the connection's end).
            if not part or b"Reload to start again." in b"".join(got[-2:]):
                del open_[sock]
    for client in clients:
        client.buffer = b"".join(chunks[id(client)])
        try:
            while True:
                client.receive(0)
        except (ws.Closed, TimeoutError):
            pass


def one_core():
    lines = 200000  # "%06d\n": 1.4 MB
    writer = os.path.join(work, "writer.sh")
    with open(writer, "w") as f:
        f.write(f"#!/bin/sh\nstty raw -echo\nseq -f '%06.0f' 1 {lines}\nsleep 1\n")
    echo = os.path.join(work, "echo.sh")
    with open(echo, "w") as f:
        f.write("#!/bin/sh\nstty raw -echo\nexec cat\n")
    os.chmod(writer, 0o755)
    os.chmod(echo, 0o755)
    want = "".join(f"{i:06d}\n" for i in range(1, lines + 1)).encode()
    for name, program in (("output", writer), ("input", echo)):
        process, port = ws.start_server(SERVER, program, data)
        subprocess.run(["taskset", "-pc", "0", str(process.pid)], check=True, capture_output=True)
        clients = [ws.connect(port) for _ in range(64)]
        start = time.perf_counter()
        cpu_before = cpu_ns(process.pid)
        if name == "output":
            read_all_until_closed(clients, 180)
            took = time.perf_counter() - start
            bad = sum(1 for c in clients if c.screen.replace(b"\r\n", b"\n") != want)
            print(f"one core, output: 64 sessions x {len(want) / 1e6:.1f} MB in {took:.2f} s, "
                  f"{64 * len(want) / took / 1e6:.0f} MB/s, server CPU {(cpu_ns(process.pid) - cpu_before) / 1e6:.0f} ms; "
                  f"sessions with a byte lost or out of order: {bad}")
        else:
            messages = [f"<{i:04d}>".encode() for i in range(500)]
            want_echo = b"".join(messages)
            for message in messages:
                for client in clients:
                    client.send(message)
            for client in clients:
                client.wait_for(want_echo[-6:], 60)
            took = time.perf_counter() - start
            bad = sum(1 for c in clients if c.screen != want_echo)
            print(f"one core, input: 64 sessions x 500 messages echoed in {took:.2f} s; "
                  f"sessions with a message lost or out of order: {bad}")
            for client in clients:
                client.close()
        stop(process)


def idle_cpu():
    seconds = float(os.environ.get("VELMAR_BENCH_IDLE", "60"))
    process, port = ws.start_server(SERVER, QUIZ, data)
    clients = [ws.connect(port) for _ in range(30)]
    for client in clients:
        client.wait_for("Windows 95?")
    time.sleep(1)

    def cpu_ns():
        with open(f"/proc/{process.pid}/schedstat") as f:
            return int(f.read().split()[0])
    before = cpu_ns()
    time.sleep(seconds)
    used = (cpu_ns() - before) / 1e6
    print(f"idle: 30 sessions, server CPU {used:.2f} ms in {seconds:.0f} s "
          f"({used * 60 / seconds:.2f} ms per minute)")
    for client in clients:
        client.close()
    stop(process)


try:
    latency()
    memory()
    one_core()
    idle_cpu()
finally:
    shutil.rmtree(work, ignore_errors=True)
