"""velmar-quiz-web at the protocol level, with a client of its own
(ws_client.py): what a browser would send and much that no browser would.

Usage: protocol_test.py SERVER QUIZ QUIZFILE DEMO_DIR ASSETS"""

import http.client
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import ws_client as ws

SERVER, QUIZ, QUIZFILE, DEMO, ASSETS = sys.argv[1:6]
os.environ["VELMAR_WEB_ASSETS"] = ASSETS
ENDED = "The quiz program has ended. Reload to start again."
TITLE = "Windows 95? Press [F1]"

work = tempfile.mkdtemp(prefix="velmar-web-proto-")
data = os.path.join(work, "data")
shutil.copytree(os.path.join(DEMO, "TESTER"), os.path.join(data, "TESTER"))
failures = []


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def children(pid):
    """(pid, state) of the server's child processes."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append((int(entry), fields[0]))
    return found


def wait_no_children(pid, seconds=15):
    end = time.monotonic() + seconds
    while children(pid):
        check(time.monotonic() < end, f"quiz programs left: {children(pid)}")
        time.sleep(0.05)


def open_fds(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def wait_fds_at_most(pid, count, seconds=5):
    """The server closes a dropped connection's socket and pty on its next
    turns of the event loop, after the quiz program is reaped: wait for
    that rather than counting at once."""
    end = time.monotonic() + seconds
    while open_fds(pid) > count and time.monotonic() < end:
        time.sleep(0.05)
    return open_fds(pid)


def case(function):
    """Runs one case against a fresh server, reports it, and stops that server."""
    def run():
        try:
            function()
            print("ok:", function.__doc__.strip().splitlines()[0])
        except Exception as error:  # noqa: BLE001 (any failure is reported)
            failures.append(function.__name__)
            print(f"FAILED: {function.__name__}: {error!r}")
    run()
    return function


class Server:
    def __init__(self, *extra, quiz=QUIZ, data_dir=data, **start):
        self.process, self.port = ws.start_server(SERVER, quiz, data_dir, *extra, **start)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(15)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.process.wait()

    def alive(self):
        """The server still serves a new session."""
        check(self.process.poll() is None, "the server ended")
        client = ws.connect(self.port)
        client.wait_for(TITLE)
        client.close()


def head(port, request, host="127.0.0.1"):
    """Sends one raw request; returns the status of the answer (0 for none)."""
    sock = socket.create_connection((host, port), timeout=10)
    sock.sendall(request)
    reply = b""
    try:
        while b"\r\n" not in reply:
            part = sock.recv(4096)
            if not part:
                break
            reply += part
    except (ConnectionResetError, TimeoutError):
        pass
    sock.close()
    fields = reply.split(b"\r\n", 1)[0].split()
    return int(fields[1]) if len(fields) > 1 and fields[1].isdigit() else 0


def get_status(port, host_line):
    request = b"GET / HTTP/1.1\r\n" + (b"Host: " + host_line.encode() + b"\r\n" if host_line is not None else b"")
    return head(port, request + b"Connection: close\r\n\r\n")


def refused_status(port, **connect):
    """The status a WebSocket handshake was refused with (None: accepted)."""
    try:
        ws.connect(port, **connect).close()
        return None
    except ConnectionRefusedError as refused:
        fields = str(refused).split()
        return int(fields[1]) if len(fields) > 1 and fields[1].isdigit() else 0


def quiz_files_sound():
    for quiz in ("BIOLOGY/CELLS.QIZ", "BIOLOGY/PLANTS.QIZ", "HISTORY/ROME.QIZ"):
        subprocess.run([QUIZFILE, "check", os.path.join(data, "TESTER", quiz)], check=True,
                       stdout=subprocess.DEVNULL)
    scores = os.path.join(data, "TESTER/BIOLOGY/CELLS.SCR")
    if os.path.exists(scores):
        subprocess.run([QUIZFILE, "scores", scores], check=True, stdout=subprocess.DEVNULL)


@case
def session_relays_both_ways():
    """a session: the title screen, keys back, the end with its message"""
    with Server() as server:
        client = ws.connect(server.port)
        client.wait_for(TITLE)
        client.send(" ")
        client.wait_for("Welcome to 'Velmar Quiz'")
        client.send_frame(b"\x1b", opcode=0x1)  # a text frame is taken as well
        client.wait_for("Goodbye.")
        frames = []
        try:
            while True:
                frames.append(client.receive(10))
        except ws.Closed as closed:
            check((closed.code, closed.reason) == (1000, ENDED), f"closed with {closed.code} {closed.reason}")
        for frame in frames:
            frame.decode("utf-8")  # the program's output is UTF-8, whole in every frame
        client.close()
        wait_no_children(server.process.pid)


@case
def frames_are_whole_utf8():
    """program output split into frames only between UTF-8 sequences"""
    script = os.path.join(work, "wide.sh")
    with open(script, "w") as f:
        # 40000 box-drawing characters at once: far more than one frame.
        f.write("#!/bin/sh\nprintf '\\342\\225\\220%.0s' $(seq 40000)\nsleep 0.5\n")
    os.chmod(script, 0o755)
    with Server(quiz=script) as server:
        client = ws.connect(server.port)
        frames = []
        try:
            while True:
                frames.append(client.receive(10))
        except ws.Closed as closed:
            check(closed.code == 1000, f"closed with {closed.code}")
        check(len(frames) > 1, "one frame only")
        for frame in frames:
            frame.decode("utf-8")  # raises on a cut sequence
        check(b"".join(frames).count("═".encode()) == 40000, "characters lost")


@case
def garbage_from_the_browser():
    """garbage frames, bad frames and huge frames end that connection alone"""
    with Server() as server:
        keep = ws.connect(server.port)
        keep.wait_for(TITLE)
        fds = open_fds(server.process.pid)
        # Random bytes as keys: the program takes them, the server stays.
        # The keys may well end the program, and the server then closes
        # that session while they are still being sent.
        client = ws.connect(server.port)
        client.wait_for(TITLE)
        try:
            for _ in range(50):
                client.send(os.urandom(200))
        except (BrokenPipeError, ConnectionResetError):
            pass
        client.close()
        # Frames the protocol forbids: a reserved opcode, a bad close.
        for frame in ({"opcode": 0x3}, {"opcode": 0x8, "payload": b"\x03"}):
            client = ws.connect(server.port)
            payload = frame.pop("payload", b"hello")
            client.send_frame(payload, **frame)
            code, _ = client.wait_closed()
            check(code != 1000, f"a bad frame {frame} was taken")
            client.close()
        # A message over the limit, whole or in fragments.
        for parts in ([b"x" * 5000], [b"y" * 3000, b"z" * 3000]):
            client = ws.connect(server.port)
            client.wait_for(TITLE)
            for i, part in enumerate(parts):
                client.send_frame(part, opcode=0x2 if i == 0 else 0x0, fin=i == len(parts) - 1)
            code, reason = client.wait_closed()
            check(code == 1009, f"{len(parts)} part(s) over the limit: closed with {code} {reason}")
            client.close()
        # A frame that announces a terabyte (and brings 8 KiB of it), and a
        # handshake cut short.
        client = ws.connect(server.port)
        client.send_frame(b"", length=1 << 40, mask=False)
        client.sock.sendall(b"\0" * 8192)
        code, _ = client.wait_closed()
        check(code == 1009, f"a terabyte frame: closed with {code}")
        client.close()
        half = socket.create_connection(("127.0.0.1", server.port))
        half.sendall(b"GET /session HTTP/1.1\r\nHost: x\r\nUpgrade: webso")
        server.alive()
        half.close()
        keep.send(" ")
        keep.wait_for("Welcome to 'Velmar Quiz'")
        keep.close()
        wait_no_children(server.process.pid)
        check(wait_fds_at_most(server.process.pid, fds) <= fds, "file descriptors left open")


@case
def two_hundred_dropped_at_once():
    """200 connections opened and dropped at once: no program, no zombie, no descriptor left"""
    with Server() as server:
        pid = server.process.pid
        fds = open_fds(pid)
        clients = []
        for _ in range(200):
            try:
                clients.append(ws.connect(server.port))
            except ConnectionRefusedError:
                pass
        check(len(clients) == 200, f"only {len(clients)} handshakes")
        for client in clients:
            client.close()
        wait_no_children(pid)
        now = wait_fds_at_most(pid, fds)
        check(now <= fds, f"descriptors: {now} now, {fds} before")
        server.alive()


@case
def origins():
    """only the server's own origin, or one allowed, may open a session"""
    with Server("--allow-origin", "https://quiz.example.org") as server:
        for origin in ("http://evil.example.org", None, f"https://127.0.0.1:{server.port}", "null"):
            status = refused_status(server.port, origin=origin)
            check(status == 403, f"origin {origin}: {status}")
        for origin in ("auto", "https://quiz.example.org", f"HTTP://127.0.0.1:{server.port}"):
            client = ws.connect(server.port, origin=origin)
            client.wait_for(TITLE)
            client.close()


@case
def host_names():
    """only a Host the server answers to is served: a rebound name gets 421 and no program"""
    with Server("--server-name", "Quiz.Example.org") as server:
        port = server.port
        for host, want in ((f"127.0.0.1:{port}", 200), ("127.0.0.1", 200), (f"localhost:{port}", 200),
                           ("LOCALHOST", 200), ("localhost.", 200), (f"QUIZ.example.org:{port}", 200),
                           ("quiz.example.org:443", 200),  # behind a proxy on another port
                           (f"rebind.example:{port}", 421), ("rebind.example", 421),
                           (f"[::1]:{port}", 421), (f"127.0.0.1.rebind.example:{port}", 421),
                           (f"127.0.0.1:{port}:1", 421), ("127.0.0.1:x", 421), ("", 421), (None, 421)):
            status = get_status(port, host)
            check(status == want, f"Host {host!r}: {status}, not {want}")
        # A page at http://rebind.example:PORT, its name resolving to the
        # server: the browser sends its own origin, which then matches the Host.
        status = refused_status(port, host_header=f"rebind.example:{port}", origin=f"http://rebind.example:{port}")
        check(status == 421, f"a rebound page's session: {status}")
        check(not children(server.process.pid), "a quiz program was started for it")
        client = ws.connect(port, host_header="quiz.example.org", origin="http://quiz.example.org")
        client.wait_for(TITLE)
        client.close()
    if socket.has_ipv6:
        try:
            v6 = Server(listen="[::1]:0")
        except RuntimeError:
            return  # no IPv6 loopback on this machine
        with v6:
            for host, want in ((f"[::1]:{v6.port}", 200), ("[::1]", 200), (f"localhost:{v6.port}", 200),
                               (f"127.0.0.1:{v6.port}", 421), (f"rebind.example:{v6.port}", 421)):
                status = head(v6.port, f"GET / HTTP/1.1\r\nHost: {host}\r\n\r\n".encode(), host="::1")
                check(status == want, f"IPv6 listener, Host {host!r}: {status}, not {want}")
            client = ws.connect(v6.port, host="[::1]")
            client.wait_for(TITLE)
            client.close()


@case
def overlong_request_heads():
    """an over-long request target gets 414, an over-long header 431, and no program starts"""
    with Server() as server:
        port = server.port
        host = f"Host: 127.0.0.1:{port}\r\n".encode()
        cases = ((b"GET /" + b"a" * 9000 + b" HTTP/1.1\r\n" + host + b"\r\n", 414),
                 (b"GET /?v=" + b"a" * 9000 + b" HTTP/1.1\r\n" + host + b"\r\n", 414),
                 (b"GET / HTTP/1.1\r\n" + host + b"User-Agent: " + b"u" * 9000 + b"\r\n\r\n", 431),
                 (b"GET / HTTP/1.1\r\n" + host + b"Cookie: " + b"c" * 9000 + b"\r\n\r\n", 431),
                 (b"GET /page.js?" + b"v" * 8000 + b" HTTP/1.1\r\n" + host + b"\r\n", 200))  # just fits
        for request, want in cases:
            status = head(port, request)
            check(status == want, f"{request[:40]!r}...: {status}, not {want}")
        status = refused_status(port, extra=["Cookie: " + "c" * 9000])
        check(status == 431, f"an upgrade with an over-long header: {status}")
        check(not children(server.process.pid), "a quiz program was started for it")
        head(port, b"GET / HTTP/1.1\r\n" + host + b"X-Big: " + b"x" * 40000 + b"\r\n\r\n")
        server.alive()


@case
def text_frames_checked():
    """a text message that is not UTF-8 closes its session with 1007, none of it taken as keys"""
    keys = os.path.join(work, "keys.log")
    script = os.path.join(work, "keys.py")
    with open(script, "w") as f:
        f.write("#!/usr/bin/env python3\nimport os, sys, tty\ntty.setraw(0)\nos.write(1, b'ready\\r\\n')\n"
                f"log = open({keys!r}, 'a')\n"
                "while data := os.read(0, 4096):\n"
                "    log.write(data.hex() + '\\n'); log.flush(); os.write(1, b'got ' + data.hex().encode() + b'\\r\\n')\n")
    os.chmod(script, 0o755)
    with Server(quiz=script) as server:
        client = ws.connect(server.port)
        client.wait_for("ready")
        # UTF-8 split between fragments, and a long message of it, are whole keys.
        client.send_frame("caf".encode() + b"\xc3", opcode=0x1, fin=False)
        client.send_frame(b"\xa9", opcode=0x0)
        client.wait_for("got " + "café".encode().hex())
        client.send_frame("é".encode() * 2000, opcode=0x1)
        client.wait_for("c3a9" * 10)
        client.close()
        for parts in ([b"ab\xff"], [b"ab\xc3"], [b"\xed\xa0\x80"], [b"ab", b"\xc0\xaf"]):
            client = ws.connect(server.port)
            client.wait_for("ready")
            for i, part in enumerate(parts):
                client.send_frame(part, opcode=0x1 if i == 0 else 0x0, fin=i == len(parts) - 1)
            code, reason = client.wait_closed()
            check(code == 1007, f"{parts}: closed with {code} {reason}")
            client.close()
        wait_no_children(server.process.pid)
        with open(keys) as f:
            taken = f.read()
        check("6162" not in taken and "eda080" not in taken, f"broken text reached the program: {taken!r}")
        client = ws.connect(server.port)  # the server goes on
        client.wait_for("ready")
        client.close()


@case
def relative_paths():
    """--data, --quiz and --assets given relative to the folder the server starts in"""
    with Server(quiz=os.path.relpath(QUIZ, work), data_dir="./data/", cwd=work,
                assets=os.path.relpath(ASSETS, work)) as server:
        check(get_status(server.port, "127.0.0.1") == 200, "the page not served")
        client = ws.connect(server.port)
        client.wait_for(TITLE)
        client.send(" ")
        client.wait_for("Welcome to 'Velmar Quiz'")
        client.close()


@case
def session_limit():
    """past --max-sessions a tab is told so, and a freed place is taken again"""
    with Server("--max-sessions", "2") as server:
        first = ws.connect(server.port)
        second = ws.connect(server.port)
        first.wait_for(TITLE)
        second.wait_for(TITLE)
        third = ws.connect(server.port)
        code, reason = third.wait_closed()
        check(code == 4001 and "All quiz places are taken" in reason, f"closed with {code} {reason}")
        check(len(children(server.process.pid)) == 2, "a third program was started")
        first.close()
        end = time.monotonic() + 10
        while len(children(server.process.pid)) > 1:
            check(time.monotonic() < end, "the closed session kept its place")
            time.sleep(0.05)
        server.alive()
        second.close()


@case
def idle_timeout():
    """a tab that sends nothing for --idle-timeout seconds is ended; one that types is not"""
    with Server("--idle-timeout", "2") as server:
        quiet = ws.connect(server.port)
        busy = ws.connect(server.port)
        busy.wait_for(TITLE)
        start = time.monotonic()
        busy.send(" ")
        busy.wait_for("Welcome")
        code, reason = quiet.wait_closed(10)
        took = time.monotonic() - start
        check((code, reason) == (1000, ENDED), f"closed with {code} {reason}")
        check(1.5 < took < 8, f"ended after {took:.1f} s")
        time.sleep(0.5)
        busy.send(" ")  # still there, its clock restarted by the key
        busy.close()


@case
def program_that_ends_at_once():
    """a quiz program that fails at once or crashes: the page is told, the server goes on"""
    crash = os.path.join(work, "crash.sh")
    with open(crash, "w") as f:
        f.write("#!/bin/sh\necho about to crash\nkill -SEGV $$\n")
    os.chmod(crash, 0o755)
    for quiz, folder, text in ((QUIZ, os.path.join(work, "missing"), "data folder"),
                               (crash, data, "about to crash")):
        with Server(quiz=quiz, data_dir=folder) as server:
            for _ in range(3):
                client = ws.connect(server.port)
                client.wait_for(text)
                code, reason = client.wait_closed()
                check((code, reason) == (1000, ENDED), f"closed with {code} {reason}")
                client.close()
            wait_no_children(server.process.pid)
            check(server.process.poll() is None, "the server ended")


@case
def sigterm_with_sessions_open():
    """SIGTERM with 30 sessions open: each program ends on SIGHUP, then the server"""
    with Server() as server:
        clients = [ws.connect(server.port) for _ in range(30)]
        for client in clients:
            client.wait_for(TITLE)
        # Some of them in the middle of the password dialog of CELLS.
        for client in clients[:10]:
            client.send(" ")
            client.wait_for("Welcome")
            client.send("\r")
            client.wait_for("choose course")
            client.send("\r")
            client.wait_for("CELLS")
            client.send("\r")
            client.wait_for("Enter password")
        check(len(children(server.process.pid)) == 30, "not 30 programs")
        start = time.monotonic()
        server.process.send_signal(signal.SIGTERM)
        for client in clients:
            code, reason = client.wait_closed(15)
            check((code, reason) == (1000, ENDED), f"closed with {code} {reason}")
        status = server.process.wait(15)
        took = time.monotonic() - start
        check(status == 0, f"exit status {status}")
        check(took < 10, f"the server took {took:.1f} s to end")
        quiz_files_sound()


@case
def serves_its_own_files_only():
    """the page and its scripts from a fixed table; nothing else"""
    with Server() as server:
        def get(path, method="GET"):
            conn = http.client.HTTPConnection("127.0.0.1", server.port, timeout=10)
            conn.request(method, path)
            reply = conn.getresponse()
            body = reply.read()
            conn.close()
            return reply.status, reply.getheader("Content-Type"), body
        status, kind, body = get("/")
        check(status == 200 and kind.startswith("text/html") and b"page.js" in body, f"/: {status} {kind}")
        for path in ("/xterm.js", "/addon-image.js", "/page.js", "/xterm.css", "/page.css", "/page.js?v=1"):
            check(get(path)[0] == 200, f"{path} not served")
        for path in ("/../../../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/index.htm", "/LICENSE.xterm",
                     "/etc/passwd", "/web.toml.example", "/assets/page.js"):
            status, _, body = get(path)
            check(status == 404 and b"root:" not in body, f"{path}: {status}")
        check(get("/", "POST")[0] in (404, 405), "POST served")


@case
def tls():
    """with --tls-cert and --tls-key: the page over HTTPS, sessions over WSS only"""
    cert, key = os.path.join(work, "cert.pem"), os.path.join(work, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost",
                    "-days", "1", "-keyout", key, "-out", cert], check=True, capture_output=True)
    with Server("--tls-cert", cert, "--tls-key", key) as server:
        client = ws.connect(server.port, tls=True)
        client.wait_for(TITLE)
        client.close()
        try:
            ws.connect(server.port, timeout=3).close()
            check(False, "a session without TLS")
        except (ConnectionRefusedError, ConnectionResetError, TimeoutError, OSError):
            pass
        # The http origin of the same host is not the server's own.
        try:
            ws.connect(server.port, tls=True, origin=f"http://127.0.0.1:{server.port}").close()
            check(False, "an http origin was let in over TLS")
        except ConnectionRefusedError:
            pass


def start_fails(*args):
    result = subprocess.run([SERVER, *args], capture_output=True, text=True, timeout=10)
    return result.returncode, result.stderr


@case
def refuses_to_start_badly():
    """a missing or unusable quiz program, bad options: a one-line message and no server"""
    for args, want in ((["--quiz", os.path.join(work, "nothing")], 1),
                       (["--quiz", work], 1),
                       (["--quiz", QUIZ, "--assets", os.path.join(work, "none")], 1),
                       (["--quiz", QUIZ, "--tls-cert", "x.pem"], 2),
                       (["--quiz", QUIZ, "--max-sessions", "0"], 2),
                       (["--quiz", QUIZ, "--server-name", "quiz.example.org:8080"], 2),
                       (["--listen", "localhost"], 2),
                       (["--bogus"], 2)):
        code, message = start_fails("--listen", "127.0.0.1:0", *args)
        check(code == want and message.count("\n") == 1 and message.startswith("velmar-quiz-web: "),
              f"{args}: status {code}, {message!r}")


shutil.rmtree(work, ignore_errors=True)
sys.exit(1 if failures else 0)
