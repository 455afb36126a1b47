"""HTTP/1.1 requests and responses and RFC 6455 frames, written out by hand so that any answer, malformed ones
included, can be put on the wire on purpose. Header bytes are handled as latin-1, so every byte survives."""

import asyncio
import base64
import hashlib
import struct

WS_GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"

MAX_HEAD_BYTES = 256 * 1024  # request line and headers together
MAX_BODY_BYTES = 16 * 1024 * 1024
MAX_WS_PAYLOAD_BYTES = 64 * 1024 * 1024

REASONS = {
    101: "Switching Protocols", 200: "OK", 201: "Created", 204: "No Content", 301: "Moved Permanently",
    400: "Bad Request", 401: "Unauthorized", 403: "Forbidden", 404: "Not Found", 405: "Method Not Allowed",
    408: "Request Timeout", 426: "Upgrade Required", 429: "Too Many Requests", 500: "Internal Server Error",
    502: "Bad Gateway", 503: "Service Unavailable",
}


class WireError(Exception):
    """The peer broke HTTP framing; the connection is answered with 400 (when possible) and closed."""


class Request:
    def __init__(self, method, target, version, header_lines, headers):
        self.method = method
        self.target = target
        self.version = version
        self.header_lines = header_lines  # the raw lines, in arrival order
        self.headers = headers  # [(name, value)] in arrival order, value without surrounding blanks
        self.body = b""
        path, sep, query = target.partition("?")
        self.path = path
        self.query = query if sep else None

    def header(self, name):
        """The first value of a header (names compare case-insensitively), or None."""
        lower = name.lower()
        for n, v in self.headers:
            if n.lower() == lower:
                return v
        return None

    def header_count(self, name):
        lower = name.lower()
        return sum(1 for n, _ in self.headers if n.lower() == lower)

    def query_pairs(self):
        """The query as [(name, raw value)], split at "&" and the first "=", nothing decoded."""
        return split_form(self.query or "")


def text_of(value):
    """A header text (held as latin-1, byte for byte) as the UTF-8 text its sender most likely meant."""
    try:
        return value.encode("latin-1").decode("utf-8")
    except UnicodeDecodeError:
        return value


def split_form(text):
    pairs = []
    if not text:
        return pairs
    for piece in text.split("&"):
        name, _, value = piece.partition("=")
        pairs.append((name, value))
    return pairs


async def read_request(reader):
    """Reads one request; None when the peer closed before sending anything."""
    try:
        head = await reader.readuntil(b"\r\n\r\n")
    except asyncio.IncompleteReadError as e:
        if not e.partial.strip():
            return None
        raise WireError("connection closed inside the request head")
    except asyncio.LimitOverrunError:
        raise WireError("request head too long")
    lines = head[:-4].decode("latin-1").split("\r\n")
    parts = lines[0].split(" ")
    if len(parts) != 3 or not parts[2].startswith("HTTP/1."):
        raise WireError("bad request line")
    headers = []
    for line in lines[1:]:
        name, sep, value = line.partition(":")
        if not sep or not name or name != name.strip() or any(c in name for c in " \t"):
            raise WireError("bad header line")
        headers.append((name, value.strip(" \t")))
    request = Request(parts[0], parts[1], parts[2], lines[1:], headers)
    try:
        request.body = await _read_body(reader, request)
    except (ValueError, asyncio.IncompleteReadError, asyncio.LimitOverrunError):
        raise WireError("bad or truncated body")
    return request


async def _read_body(reader, request):
    encoding = (request.header("Transfer-Encoding") or "").lower()
    if encoding == "chunked":
        body = b""
        while True:
            size_line = await reader.readuntil(b"\r\n")
            size = int(size_line.split(b";")[0].strip(), 16)
            if size == 0:
                await reader.readuntil(b"\r\n")  # no trailers are expected
                return body
            if len(body) + size > MAX_BODY_BYTES:
                raise WireError("body too long")
            body += await reader.readexactly(size)
            await reader.readexactly(2)
    length = request.header("Content-Length")
    if length is None:
        return b""
    if not length.isdigit() or int(length) > MAX_BODY_BYTES:
        raise WireError("bad Content-Length")
    try:
        return await reader.readexactly(int(length))
    except asyncio.IncompleteReadError:
        raise WireError("connection closed inside the body")


def response_bytes(status, headers=(), body=b"", reason=None):
    """A complete response. Content-Length is added for every status but 1xx, unless the caller gave one."""
    if isinstance(body, str):
        body = body.encode()
    reason = reason if reason is not None else REASONS.get(status, "Status")
    lines = ["HTTP/1.1 %d %s" % (status, reason)]
    names = set()
    for name, value in headers:
        lines.append("%s: %s" % (name, value))
        names.add(name.lower())
    if status >= 200 and "content-length" not in names:
        lines.append("Content-Length: %d" % len(body))
    return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1") + body


def accept_value(key):
    digest = hashlib.sha1((key + WS_GUID).encode("latin-1")).digest()
    return base64.b64encode(digest).decode()


def upgrade_problems(request):
    """What makes an upgrade request unacceptable under RFC 6455 4.2.1; empty when it is fine."""
    problems = []
    if request.method != "GET":
        problems.append("method is not GET")
    if request.version != "HTTP/1.1":
        problems.append("version is not HTTP/1.1")
    if (request.header("Upgrade") or "").lower() != "websocket":
        problems.append("Upgrade is not websocket")
    tokens = [t.strip().lower() for t in (request.header("Connection") or "").split(",")]
    if "upgrade" not in tokens:
        problems.append("Connection lacks upgrade")
    if request.header("Sec-WebSocket-Version") != "13":
        problems.append("Sec-WebSocket-Version is not 13")
    key = request.header("Sec-WebSocket-Key") or ""
    try:
        if len(base64.b64decode(key, validate=True)) != 16:
            problems.append("Sec-WebSocket-Key is not 16 bytes")
    except ValueError:
        problems.append("Sec-WebSocket-Key is not base64")
    if request.header("Host") is None:
        problems.append("no Host header")
    return problems


def switching_headers(request):
    """The headers of a correct 101 answer, as an ordered list that scripts may trim or change."""
    return [("Upgrade", "websocket"), ("Connection", "Upgrade"),
            ("Sec-WebSocket-Accept", accept_value(request.header("Sec-WebSocket-Key") or ""))]


# RFC 6455 opcodes
OP_CONT, OP_TEXT, OP_BINARY, OP_CLOSE, OP_PING, OP_PONG = 0x0, 0x1, 0x2, 0x8, 0x9, 0xA
OPCODE_NAMES = {OP_CONT: "continuation", OP_TEXT: "text", OP_BINARY: "binary", OP_CLOSE: "close",
                OP_PING: "ping", OP_PONG: "pong"}

# RFC 6455 close codes used here
CLOSE_NORMAL, CLOSE_PROTOCOL, CLOSE_BAD_DATA, CLOSE_POLICY, CLOSE_TOO_BIG = 1000, 1002, 1007, 1008, 1009


class ProtocolError(Exception):
    def __init__(self, code, text):
        super().__init__(text)
        self.code = code


def frame_bytes(opcode, payload=b"", fin=True):
    """One server frame (servers never mask)."""
    head = bytes([(0x80 if fin else 0) | opcode])
    n = len(payload)
    if n < 126:
        head += bytes([n])
    elif n < 65536:
        head += bytes([126]) + struct.pack("!H", n)
    else:
        head += bytes([127]) + struct.pack("!Q", n)
    return head + payload


def message_frames(opcode, payload, fragments=1):
    """A message as one frame or split into up to `fragments` frames (continuations after the first)."""
    fragments = max(1, min(fragments, max(1, len(payload))))
    if fragments == 1:
        return frame_bytes(opcode, payload)
    step = -(-len(payload) // fragments)
    pieces = [payload[i:i + step] for i in range(0, len(payload), step)]
    out = b""
    for i, piece in enumerate(pieces):
        out += frame_bytes(opcode if i == 0 else OP_CONT, piece, fin=(i == len(pieces) - 1))
    return out


def close_payload(code, reason=""):
    return struct.pack("!H", code) + reason.encode()


async def read_frame(reader):
    """One client frame as (fin, opcode, payload); checks what RFC 6455 requires of a client frame."""
    b0, b1 = await reader.readexactly(2)
    fin, rsv, opcode = bool(b0 & 0x80), b0 & 0x70, b0 & 0x0F
    masked, n = bool(b1 & 0x80), b1 & 0x7F
    if n == 126:
        (n,) = struct.unpack("!H", await reader.readexactly(2))
    elif n == 127:
        (n,) = struct.unpack("!Q", await reader.readexactly(8))
    if rsv:
        raise ProtocolError(CLOSE_PROTOCOL, "reserved bits set (no extension was agreed)")
    if opcode not in OPCODE_NAMES:
        raise ProtocolError(CLOSE_PROTOCOL, "unknown opcode %d" % opcode)
    if not masked:
        raise ProtocolError(CLOSE_PROTOCOL, "client frame not masked")
    if opcode >= OP_CLOSE and (n > 125 or not fin):
        raise ProtocolError(CLOSE_PROTOCOL, "bad control frame")
    if n > MAX_WS_PAYLOAD_BYTES:
        raise ProtocolError(CLOSE_TOO_BIG, "frame too big")
    mask = await reader.readexactly(4)
    data = await reader.readexactly(n)
    return fin, opcode, _unmask(data, mask)


def _unmask(data, mask):
    n = len(data)
    key = int.from_bytes((mask * (n // 4 + 1))[:n], "big")
    return (int.from_bytes(data, "big") ^ key).to_bytes(n, "big")


class MessageReader:
    """Joins fragmented data messages; hands control frames over as they come."""

    def __init__(self, reader):
        self._reader = reader
        self._opcode = None
        self._parts = []
        self.fragment_count = 0

    async def next(self):
        """(kind, payload, fragments): kind is "text", "binary", "ping", "pong" or "close"."""
        while True:
            fin, opcode, payload = await read_frame(self._reader)
            if opcode >= OP_CLOSE:
                return OPCODE_NAMES[opcode], payload, 1
            if opcode == OP_CONT:
                if self._opcode is None:
                    raise ProtocolError(CLOSE_PROTOCOL, "continuation without a message")
            else:
                if self._opcode is not None:
                    raise ProtocolError(CLOSE_PROTOCOL, "new message inside a fragmented one")
                self._opcode = opcode
            self._parts.append(payload)
            if sum(len(p) for p in self._parts) > MAX_WS_PAYLOAD_BYTES:
                raise ProtocolError(CLOSE_TOO_BIG, "message too big")
            if not fin:
                continue
            kind = OPCODE_NAMES[self._opcode]
            data, count = b"".join(self._parts), len(self._parts)
            self._opcode, self._parts = None, []
            if kind == "text":
                try:
                    data.decode("utf-8")
                except UnicodeDecodeError:
                    raise ProtocolError(CLOSE_BAD_DATA, "text message is not UTF-8")
            return kind, data, count
