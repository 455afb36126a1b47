"""The cloud's state and its listening ports.

Every service port takes TLS and plain connections alike (the first byte tells: 0x16 starts a TLS handshake),
so the same port serves https and http, wss and ws, whichever scheme the engine's environment picks. The port
kinds only tell apart what the engine reaches under which host: "http" (account, cloud control, tracking,
HTTP-DNS), "access" (plain-ws long access and probe) and "speech" (wss long access and probe)."""

import asyncio
import errno
import json
import logging
import socket
import ssl
import struct

import litecrypt
import services
import sessions
import wire
from events import EventLog
from scripts import LONG_ACCESS_PATH, PROBE_PATH, Scripts

log = logging.getLogger("testcloud")

FIRST_BYTE_TIMEOUT_S = 10
TLS_HANDSHAKE_TIMEOUT_S = 5
REQUEST_TIMEOUT_S = 30
READ_LIMIT_BYTES = 1024 * 1024
ACCESS_ALIAS = "127.0.0.2"  # a second loopback address, so that an HTTP-DNS answer is visible in the log
PORT_ATTEMPTS = 20


class Conn:
    """One accepted TCP connection, after TLS when the client started with TLS."""

    def __init__(self, conn_id, kind, tls, local, peer, reader, writer):
        self.id = conn_id
        self.kind = kind
        self.tls = tls
        self.local = local
        self.peer = peer
        self.reader = reader
        self.writer = writer

    def write(self, data):
        if not self.writer.is_closing():
            self.writer.write(data)

    async def drain(self):
        await self.writer.drain()

    def close(self):
        if not self.writer.is_closing():
            self.writer.close()

    def reset(self):
        """Closes with a TCP reset instead of a FIN."""
        sock = self.writer.get_extra_info("socket")
        if sock is not None:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.writer.transport.abort()


class Cloud:
    def __init__(self, pki):
        self.pki = pki
        self.keyring = litecrypt.KeyRing(pki)
        self.tokens = litecrypt.TokenTable()
        self.events = EventLog()
        self.scripts = Scripts()
        self.sessions = {}  # conn id -> open WsSession
        self.issued_access_tokens = set()
        self.issued_refresh_tokens = set()
        self.ports = {}
        self.settings_path = None
        self.access_alias = None
        self.stopped = asyncio.Event()
        self._listeners = []
        self._tasks = set()
        self._next_id = 0
        self._ssl = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self._ssl.minimum_version = ssl.TLSVersion.TLSv1_2
        self._ssl.load_cert_chain(pki["server_cert_path"], pki["server_key_path"])
        self._ssl.set_alpn_protocols(["http/1.1"])

    def new_id(self):
        self._next_id += 1
        return self._next_id

    def hosts(self):
        """host:port of each kind, as orvane-push.json names them (secure URLs need the name localhost)."""
        return {"http": "localhost:%d" % self.ports["http"], "access": "127.0.0.1:%d" % self.ports["access"],
                "speech": "localhost:%d" % self.ports["speech"]}

    def info(self):
        default_key = next(k for k in self.pki["rsa_keys"] if k["role"] == "default")
        service_key = next(k for k in self.pki["rsa_keys"] if k["role"] == "service")
        return {
            "ports": dict(self.ports), "hosts": self.hosts(), "access_alias": self.access_alias,
            "dir": self.pki["dir"], "settings": self.settings_path, "ca": self.pki["ca_cert_path"],
            "other_ca": self.pki["other_ca_cert_path"], "default_key_id": default_key["key_id"],
            "service_key_id": service_key["key_id"], "oauth": self.pki["oauth"], "probe": self.pki["probe"],
            "anonymous": self.pki["anonymous"],
        }

    def reset(self, tokens, events=True):
        self.scripts.reset()
        if events:
            self.events.clear()
        if tokens:
            self.tokens.clear()
            self.issued_access_tokens.clear()
            self.issued_refresh_tokens.clear()

    # --- listening -------------------------------------------------------------------------------------------

    def bind_all(self):
        """Binds the three service ports on 127.0.0.1 and, where the host has them, on ::1 (localhost may resolve
        there) and, for the access port, on 127.0.0.2. Nothing listens beyond loopback."""
        for kind in ("http", "access", "speech"):
            for _ in range(PORT_ATTEMPTS):
                socks = self._bind_kind(kind)
                if socks is not None:
                    self._listeners.extend((kind, s) for s in socks)
                    break
            else:
                raise OSError("no free port for %s" % kind)

    def _bind_kind(self, kind):
        main = _listen_socket(socket.AF_INET, ("127.0.0.1", 0))
        port = main.getsockname()[1]
        socks = [main]
        extras = [(socket.AF_INET6, ("::1", port))]
        if kind == "access":
            extras.append((socket.AF_INET, (ACCESS_ALIAS, port)))
        for family, address in extras:
            try:
                socks.append(_listen_socket(family, address))
                if address[0] == ACCESS_ALIAS:
                    self.access_alias = ACCESS_ALIAS
            except OSError as e:
                if e.errno == errno.EADDRINUSE:
                    for s in socks:
                        s.close()
                    return None
                # No IPv6 or no such loopback alias here: serve without it.
        self.ports[kind] = port
        return socks

    def bind_control(self):
        sock = _listen_socket(socket.AF_INET, ("127.0.0.1", 0))
        self.ports["control"] = sock.getsockname()[1]
        return sock

    async def serve(self):
        loop = asyncio.get_running_loop()
        for kind, sock in self._listeners:
            self._spawn(self._accept_loop(loop, kind, sock))

    def _spawn(self, coro):
        task = asyncio.get_running_loop().create_task(coro)
        self._tasks.add(task)
        task.add_done_callback(self._tasks.discard)
        return task

    async def _accept_loop(self, loop, kind, sock):
        while True:
            client, _ = await loop.sock_accept(sock)
            client.setblocking(False)
            self._spawn(self._serve_connection(loop, kind, client))

    async def shutdown(self):
        for _, sock in self._listeners:
            sock.close()
        for task in list(self._tasks):
            task.cancel()
        await asyncio.gather(*self._tasks, return_exceptions=True)

    # --- one connection ----------------------------------------------------------------------------------------

    async def _serve_connection(self, loop, kind, sock):
        conn_id = self.new_id()
        local, peer = sock.getsockname()[0], "%s:%d" % sock.getpeername()[:2]
        try:
            tls = await _starts_with_tls(loop, sock)
        except (asyncio.TimeoutError, ConnectionError, OSError):
            sock.close()
            return
        if tls is None:
            sock.close()
            return
        reader = asyncio.StreamReader(limit=READ_LIMIT_BYTES)
        protocol = asyncio.StreamReaderProtocol(reader)
        try:
            if tls:
                transport, _ = await loop.connect_accepted_socket(
                    lambda: protocol, sock, ssl=self._ssl, ssl_handshake_timeout=TLS_HANDSHAKE_TIMEOUT_S)
            else:
                transport, _ = await loop.connect_accepted_socket(lambda: protocol, sock)
        except (ssl.SSLError, ConnectionError, OSError, asyncio.TimeoutError) as e:
            self.events.add("tls_error", conn=conn_id, port_kind=kind, local_addr=local, error=str(e))
            sock.close()
            return
        writer = asyncio.StreamWriter(transport, protocol, reader, loop)
        conn = Conn(conn_id, kind, tls, local, peer, reader, writer)
        try:
            try:
                request = await asyncio.wait_for(wire.read_request(reader), REQUEST_TIMEOUT_S)
            except wire.WireError as e:
                self.events.add("bad_request", conn=conn_id, port_kind=kind, error=str(e))
                conn.write(wire.response_bytes(400, [("Content-Type", "text/plain")], str(e)))
                await conn.drain()
                return
            except asyncio.TimeoutError:
                return
            if request is None:
                return
            if request.path in (LONG_ACCESS_PATH, PROBE_PATH) or request.header("Upgrade") is not None:
                await sessions.handle_upgrade(self, conn, request)
            else:
                await self._answer_http(conn, request)
        except (ConnectionError, OSError, asyncio.IncompleteReadError):
            pass
        finally:
            conn.close()

    async def _answer_http(self, conn, request):
        status, body, check = services.service_answer(self, request)
        scripted = self.scripts.take_http(request.path)
        event = {
            "conn": conn.id, "method": request.method, "path": request.path, "query": request.query,
            "query_pairs": [[n, v] for n, v in request.query_pairs()], "tls": conn.tls, "port_kind": conn.kind,
            "headers": [[n, wire.text_of(v)] for n, v in request.headers], "checks": check.checks, "errors": check.errors,
            "service_status": status, "scripted": scripted,
        }
        event.update(services.describe_body(request))
        action = scripted.get("action", "answer") if scripted else "service"
        if scripted and action == "answer":
            status = scripted.get("status", 200)
            body = scripted["json"] if "json" in scripted else scripted.get("body", "")
        event["status"] = status if action in ("answer", "service") else None
        event["action"] = action
        self.events.add("http", **event)
        if scripted and scripted.get("delay_ms"):
            await asyncio.sleep(scripted["delay_ms"] / 1000)
        if action == "close":
            conn.close()
            return
        if action == "reset":
            conn.reset()
            return
        if action == "hang":
            try:
                await asyncio.wait_for(conn.reader.read(), scripted.get("hang_ms", sessions.HANG_DEFAULT_MS) / 1000)
            except asyncio.TimeoutError:
                pass
            return
        if scripted and "raw" in scripted:
            conn.write(scripted["raw"].encode("latin-1"))
        else:
            headers = [("Content-Type", "application/json" if not isinstance(body, str) else "text/plain"),
                       ("Connection", "close")]
            for name, value in (scripted or {}).get("headers", {}).items():
                headers = [h for h in headers if h[0].lower() != name.lower()]
                if value is not None:
                    headers.append((name, value))
            text = body if isinstance(body, str) else json.dumps(body, separators=(",", ":"))
            conn.write(wire.response_bytes(status, headers, text))
        await conn.drain()


def _listen_socket(family, address):
    sock = socket.socket(family, socket.SOCK_STREAM)
    try:
        if family == socket.AF_INET6:
            sock.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
        sock.bind(address)
        sock.listen(64)
        sock.setblocking(False)
    except OSError:
        sock.close()
        raise
    return sock


async def _starts_with_tls(loop, sock):
    """True when the client's first byte opens a TLS handshake; None when it closed without sending."""
    readable = loop.create_future()
    loop.add_reader(sock.fileno(), lambda: readable.done() or readable.set_result(None))
    try:
        await asyncio.wait_for(readable, FIRST_BYTE_TIMEOUT_S)
    finally:
        loop.remove_reader(sock.fileno())
    first = sock.recv(1, socket.MSG_PEEK)
    if not first:
        return None
    return first[0] == 0x16
