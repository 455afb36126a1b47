"""A bare socket client for what a WebSocket library hides: exact response heads, refusals that end in a closed
socket, and frames that break the protocol on purpose."""

import base64
import os
import socket
import struct

TIMEOUT_S = 10


def connect(port, host="127.0.0.1", tls_context=None, server_name="localhost"):
    sock = socket.create_connection((host, port), timeout=TIMEOUT_S)
    if tls_context is not None:
        sock = tls_context.wrap_socket(sock, server_hostname=server_name)
    return sock


def upgrade_request(path, host, headers, key=None):
    key = key or base64.b64encode(os.urandom(16)).decode()
    lines = ["GET %s HTTP/1.1" % path, "Host: %s" % host, "Upgrade: websocket", "Connection: Upgrade",
             "Sec-WebSocket-Key: %s" % key, "Sec-WebSocket-Version: 13"]
    lines += ["%s:%s" % (n, v) for n, v in headers]  # no blank after the colon, as the engine writes them
    return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1"), key


def read_head(sock):
    """(status, [(name, value)], bytes after the head); status None when the socket closed first."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            return None, [], data
        data += chunk
    head, rest = data.split(b"\r\n\r\n", 1)
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split(" ")[1])
    headers = []
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers.append((name, value.strip()))
    return status, headers, rest


def header(headers, name):
    for n, v in headers:
        if n.lower() == name.lower():
            return v
    return None


def frame(opcode, payload, masked=True, fin=True):
    head = bytes([(0x80 if fin else 0) | opcode])
    mask_bit = 0x80 if masked else 0
    n = len(payload)
    if n < 126:
        head += bytes([mask_bit | n])
    elif n < 65536:
        head += bytes([mask_bit | 126]) + struct.pack("!H", n)
    else:
        head += bytes([mask_bit | 127]) + struct.pack("!Q", n)
    if not masked:
        return head + payload
    mask = os.urandom(4)
    return head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload))


def read_frame(sock, buffered=b""):
    """(opcode, payload, rest) of one server frame; the cloud never masks."""
    data = buffered

    def need(n):
        nonlocal data
        while len(data) < n:
            chunk = sock.recv(65536)
            if not chunk:
                raise EOFError("closed")
            data += chunk

    need(2)
    opcode, n = data[0] & 0x0F, data[1] & 0x7F
    offset = 2
    if n == 126:
        need(4)
        n, offset = struct.unpack("!H", data[2:4])[0], 4
    elif n == 127:
        need(10)
        n, offset = struct.unpack("!Q", data[2:10])[0], 10
    need(offset + n)
    return opcode, data[offset:offset + n], data[offset + n:]
