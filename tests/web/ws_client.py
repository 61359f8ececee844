"""A small WebSocket client for the protocol tests and benchmarks of
velmar-quiz-web: it speaks the protocol by hand (RFC 6455), so a test can
also send what no browser would (garbage, huge frames, half a handshake)."""

import base64
import os
import select
import socket
import ssl
import struct
import subprocess
import time


class Closed(Exception):
    def __init__(self, code, reason):
        super().__init__(f"closed {code} {reason!r}")
        self.code = code
        self.reason = reason


def connect(port, origin="auto", host="127.0.0.1", timeout=10, tls=False, host_header=None, extra=()):
    """Opens a WebSocket to the server (over TLS without checking the
    certificate when `tls`), with `host_header` for the Host header (default
    HOST:PORT) and the `extra` header lines; returns the client, or raises
    ConnectionRefusedError (with the status line) when the handshake is
    refused."""
    sock = socket.create_connection((host.strip("[]"), port), timeout=timeout)
    if tls:
        context = ssl.create_default_context()
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
        sock = context.wrap_socket(sock, server_hostname=host)
    key = base64.b64encode(os.urandom(16)).decode()
    lines = [
        "GET /session HTTP/1.1",
        f"Host: {host}:{port}" if host_header is None else f"Host: {host_header}",
        "Upgrade: websocket",
        "Connection: Upgrade",
        f"Sec-WebSocket-Key: {key}",
        "Sec-WebSocket-Version: 13",
    ]
    if origin == "auto":
        origin = f"{'https' if tls else 'http'}://{host}:{port}"
    if origin is not None:
        lines.append(f"Origin: {origin}")
    lines.extend(extra)
    sock.sendall(("\r\n".join(lines) + "\r\n\r\n").encode())
    reply = b""
    while b"\r\n\r\n" not in reply:
        part = sock.recv(4096)
        if not part:
            sock.close()
            raise ConnectionRefusedError("closed during the handshake")
        reply += part
    head, rest = reply.split(b"\r\n\r\n", 1)
    if not head.startswith(b"HTTP/1.1 101"):
        sock.close()
        raise ConnectionRefusedError(head.split(b"\r\n")[0].decode(errors="replace"))
    return Client(sock, rest)


class Client:
    def __init__(self, sock, pending=b""):
        self.sock = sock
        self.buffer = pending
        self.screen = b""  # every byte of program output so far

    def send_frame(self, payload, opcode=0x2, fin=True, mask=True, length=None):
        """One frame; `length` may lie about the payload's length."""
        first = (0x80 if fin else 0) | opcode
        n = len(payload) if length is None else length
        head = bytes([first])
        bit = 0x80 if mask else 0
        if n < 126:
            head += bytes([bit | n])
        elif n < 65536:
            head += bytes([bit | 126]) + struct.pack(">H", n)
        else:
            head += bytes([bit | 127]) + struct.pack(">Q", n)
        if mask:
            key = os.urandom(4)
            head += key
            payload = bytes(b ^ key[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(head + payload)

    def send(self, data):
        self.send_frame(data.encode() if isinstance(data, str) else data)

    def _fill(self, timeout):
        pending = isinstance(self.sock, ssl.SSLSocket) and self.sock.pending()
        ready, _, _ = select.select([self.sock], [], [], 0 if pending else timeout)
        if not ready and not pending:
            return False
        part = self.sock.recv(65536)
        if not part:
            raise Closed(1006, "")
        self.buffer += part
        return True

    def _frame(self):
        """One whole frame from the buffer, or None."""
        b = self.buffer
        if len(b) < 2:
            return None
        n = b[1] & 0x7F
        at = 2
        if n == 126:
            if len(b) < 4:
                return None
            n = struct.unpack(">H", b[2:4])[0]
            at = 4
        elif n == 127:
            if len(b) < 10:
                return None
            n = struct.unpack(">Q", b[2:10])[0]
            at = 10
        if len(b) < at + n:
            return None
        self.buffer = b[at + n:]
        return b[0] & 0x0F, b[at:at + n]

    def receive(self, timeout=10):
        """The next data frame's payload; raises Closed at a close frame."""
        deadline = time.monotonic() + timeout
        while True:
            frame = self._frame()
            if frame is not None:
                opcode, payload = frame
                if opcode == 0x8:
                    code = struct.unpack(">H", payload[:2])[0] if len(payload) >= 2 else 1005
                    raise Closed(code, payload[2:].decode(errors="replace"))
                if opcode in (0x1, 0x2, 0x0):
                    self.screen += payload
                    return payload
                continue  # ping, pong
            left = deadline - time.monotonic()
            if left <= 0 or not self._fill(left):
                raise TimeoutError("no frame")

    def wait_for(self, text, timeout=10):
        """Reads output until `text` (bytes or str) has appeared in it."""
        want = text.encode() if isinstance(text, str) else text
        deadline = time.monotonic() + timeout
        while want not in self.screen:
            self.receive(max(0.01, deadline - time.monotonic()))

    def wait_closed(self, timeout=15):
        """Reads until the server closes; returns (code, reason)."""
        deadline = time.monotonic() + timeout
        try:
            while True:
                self.receive(max(0.01, deadline - time.monotonic()))
        except Closed as closed:
            return closed.code, closed.reason

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


def start_server(server, quiz, data, *extra, env=None, cwd=None, listen="127.0.0.1:0", assets=None):
    """Starts velmar-quiz-web on a free port; returns (process, port)."""
    assets = assets or os.environ.get("VELMAR_WEB_ASSETS")
    args = [server, "--listen", listen, "--quiz", quiz, "--data", data]
    if assets:
        args += ["--assets", assets]
    process = subprocess.Popen(args + list(extra), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=env, cwd=cwd)
    line = process.stdout.readline().decode()
    if "listening on" not in line:
        process.kill()
        raise RuntimeError("server did not start: " + line + process.stderr.read().decode())
    port = int(line.strip().rstrip("/").rsplit(":", 1)[1])
    return process, port
