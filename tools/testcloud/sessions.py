"""The two WebSocket endpoints: the long access (wss, or plain ws with transport encryption and the challenge)
and the hijack probe (plain JSON over ws and wss)."""

import asyncio
import base64
import json
import re
import secrets
import struct
import urllib.parse

import litecrypt
import wire
from litecrypt import Refusal
from scripts import LONG_ACCESS_PATH, PROBE_PATH

# How long the cloud waits for a peer that owes it something before it gives up on the connection.
CLOSE_HANDSHAKE_TIMEOUT_S = 5
HANG_DEFAULT_MS = 60000
PROBE_ACK_TIMEOUT_S = 20

_PROBE_MSG = re.compile(r"[a-f0-9]{118}")


def www_authenticate(sub_code):
    """The refusal sub-code as the cloud sends it: URL-encoded {"status":{"code":N}}."""
    return urllib.parse.quote(json.dumps({"status": {"code": sub_code}}, separators=(",", ":")), safe="")


def _json_or_none(text):
    try:
        return json.loads(text)
    except (ValueError, TypeError):
        return None


def _full_name(message):
    header = message.get("header") if isinstance(message, dict) else None
    if isinstance(header, dict) and isinstance(header.get("namespace"), str) and isinstance(header.get("name"), str):
        return header["namespace"] + "." + header["name"]
    return None


async def _hold_until_peer_leaves(conn, limit_ms):
    try:
        await asyncio.wait_for(conn.reader.read(), limit_ms / 1000)
    except (asyncio.TimeoutError, ConnectionError):
        pass


async def perform_scripted(conn, request, answer):
    """Puts a scripted upgrade answer on the wire (anything but "accept")."""
    action = answer.get("action", "answer")
    if action == "close":
        conn.close()
        return
    if action == "reset":
        conn.reset()
        return
    if action == "hang":
        await _hold_until_peer_leaves(conn, answer.get("hang_ms", HANG_DEFAULT_MS))
        conn.close()
        return
    status = answer["status"]
    if status == 101:
        headers = wire.switching_headers(request)
        body = answer.get("body", "")
    else:
        headers = [("Content-Type", "text/plain")]
        if "sub_code" in answer:
            headers.append(("WWW-Authenticate", www_authenticate(answer["sub_code"])))
        body = answer.get("body", "scripted refusal")
    if "www_authenticate" in answer:
        headers = [h for h in headers if h[0].lower() != "www-authenticate"]
        headers.append(("WWW-Authenticate", answer["www_authenticate"]))
    omit = {name.lower() for name in answer.get("omit_headers", [])}
    headers = [h for h in headers if h[0].lower() not in omit]
    for name, value in answer.get("headers", {}).items():
        headers = [h for h in headers if h[0].lower() != name.lower()]
        if value is not None:
            headers.append((name, value))
    conn.write(wire.response_bytes(status, headers, body))
    await conn.drain()
    if status == 101:
        # Whatever the client makes of this answer, the cloud does not speak WebSocket on it.
        await _hold_until_peer_leaves(conn, answer.get("hang_ms", HANG_DEFAULT_MS))
    conn.close()


def refusal_bytes(refusal):
    headers = [("Content-Type", "application/json")]
    if refusal.sub_code is not None:
        headers.append(("WWW-Authenticate", www_authenticate(refusal.sub_code)))
    return wire.response_bytes(refusal.status, headers, json.dumps({"error": str(refusal)}))


async def handle_upgrade(cloud, conn, request):
    mode = "wss" if conn.tls else "ws"
    event = {
        "conn": conn.id, "path": request.path, "mode": mode, "port_kind": conn.kind, "local_addr": conn.local,
        "request_line": "%s %s %s" % (request.method, request.target, request.version),
        "headers": [[n, wire.text_of(v)] for n, v in request.headers],
        "header_lines": [wire.text_of(line) for line in request.header_lines],
        "authorization": None,
    }
    refusal = None
    problems = wire.upgrade_problems(request)
    if problems:
        refusal = Refusal(400, "; ".join(problems))
    channel = None
    if request.path == LONG_ACCESS_PATH:
        channel, auth_refusal = _check_long_access(cloud, request, mode, event)
        refusal = refusal or auth_refusal
    elif request.path == PROBE_PATH:
        refusal = refusal or _check_probe(cloud, request, event)
    else:
        refusal = Refusal(404, "no WebSocket endpoint at this path")

    script = cloud.scripts.take_upgrade(request.path, mode)
    event["scripted"] = script
    if script is not None and script.get("action") != "accept":
        event["answer"] = {"status": script.get("status"), "action": script.get("action", "answer")}
        cloud.events.add("upgrade", **event)
        if script.get("delay_ms"):
            await asyncio.sleep(script["delay_ms"] / 1000)
        await perform_scripted(conn, request, script)
        return
    if script is not None and script.get("delay_ms"):
        await asyncio.sleep(script["delay_ms"] / 1000)
    if refusal is not None:
        event["answer"] = {"status": refusal.status, "sub_code": refusal.sub_code, "reason": str(refusal)}
        cloud.events.add("upgrade", **event)
        conn.write(refusal_bytes(refusal))
        await conn.drain()
        conn.close()
        return

    event["answer"] = {"status": 101}
    cloud.events.add("upgrade", **event)
    conn.write(wire.response_bytes(101, wire.switching_headers(request)))
    await conn.drain()
    if request.path == LONG_ACCESS_PATH:
        session = LongAccessSession(cloud, conn, request.path, mode, channel)
    else:
        session = ProbeSession(cloud, conn, request.path, mode)
    await session.run()


def _check_long_access(cloud, request, mode, event):
    """(channel or None, refusal or None); fills the event's encryption and authorization members."""
    authorization = request.header("Authorization")
    if mode == "wss":
        event["authorization"] = wire.text_of(authorization) if authorization is not None else None
        if not authorization:
            return None, Refusal(401, "no Authorization header", litecrypt.SUB_NO_AUTHORIZATION)
        return None, None
    try:
        channel, info = litecrypt.open_channel(request, cloud.keyring, cloud.tokens)
    except Refusal as refusal:
        event["encryption"] = {"error": str(refusal)}
        return None, refusal
    event["encryption"] = info
    if not authorization:
        return channel, Refusal(401, "no Authorization header", litecrypt.SUB_NO_AUTHORIZATION)
    try:
        event["authorization"] = litecrypt.decode_authorization(channel, authorization)
    except ValueError as e:
        return channel, Refusal(401, str(e), litecrypt.SUB_AES_INVALID)
    return channel, None


def _check_probe(cloud, request, event):
    expected = cloud.pki["probe"]
    wrong = sorted(name for name, value in expected.items() if request.header(name) != value)
    event["probe_credentials_ok"] = not wrong
    event["probe_wrong_headers"] = wrong
    event["heartbeat_ok"] = request.header("Heartbeat-Client") == "30"
    event["date_present"] = request.header("Date") is not None
    if wrong or not event["heartbeat_ok"] or not event["date_present"]:
        return Refusal(401, "probe credentials wrong: %s" % ", ".join(
            wrong + ([] if event["heartbeat_ok"] else ["Heartbeat-Client"]) +
            ([] if event["date_present"] else ["Date"])))
    return None


class WsSession:
    """One open WebSocket connection: the frame loop, PING/PONG, the close handshake and server sends."""

    def __init__(self, cloud, conn, path, mode):
        self.cloud = cloud
        self.conn = conn
        self.id = conn.id
        self.path = path
        self.mode = mode
        self.closing = False
        self._tasks = []

    def describe(self):
        return {"conn": self.id, "path": self.path, "mode": self.mode, "port_kind": self.conn.kind}

    def spawn(self, coro):
        self._tasks.append(asyncio.get_running_loop().create_task(coro))

    def log(self, type_, **fields):
        return self.cloud.events.add(type_, conn=self.id, path=self.path, mode=self.mode, **fields)

    def write_message(self, opcode, payload, fragments=1):
        self.conn.write(wire.message_frames(opcode, payload, fragments))

    def close(self, code=wire.CLOSE_NORMAL, reason="", payload=None):
        """Starts the close handshake; the connection is dropped if the peer does not answer in time."""
        if self.closing:
            return
        self.closing = True
        if payload is None:
            payload = wire.close_payload(code, reason) if code is not None else b""
        self.conn.write(wire.frame_bytes(wire.OP_CLOSE, payload))
        self.log("close", by="server", code=code, payload_b64=base64.b64encode(payload).decode())
        self.spawn(self._drop_later())

    async def _drop_later(self):
        await asyncio.sleep(CLOSE_HANDSHAKE_TIMEOUT_S)
        self.conn.close()

    def drop(self):
        self.log("close", by="server_drop", code=None)
        self.conn.close()

    async def run(self):
        self.cloud.sessions[self.id] = self
        reader = wire.MessageReader(self.conn.reader)
        try:
            await self.on_open()
            while True:
                kind, payload, fragments = await reader.next()
                if kind == "close":
                    self._on_close_frame(payload)
                    break
                if kind == "ping":
                    answered = not self.cloud.scripts.options["ignore_pings"]
                    if answered:
                        self.conn.write(wire.frame_bytes(wire.OP_PONG, payload))
                    self.log("ping", answered=answered, payload_len=len(payload))
                elif kind == "pong":
                    self.log("pong", payload_len=len(payload))
                else:
                    await self.on_message(kind, payload, fragments)
                await self.conn.drain()
        except wire.ProtocolError as e:
            self.log("protocol_error", code=e.code, error=str(e))
            self.close(e.code, str(e)[:100])
            await self._drain_quietly()
        except (asyncio.IncompleteReadError, ConnectionError, OSError):
            if not self.closing:
                self.log("close", by="tcp", code=None)
        finally:
            self.cloud.sessions.pop(self.id, None)
            for task in self._tasks:
                task.cancel()
            self.conn.close()

    async def _drain_quietly(self):
        try:
            await self.conn.drain()
        except (ConnectionError, OSError):
            pass

    def _on_close_frame(self, payload):
        code = struct.unpack("!H", payload[:2])[0] if len(payload) >= 2 else None
        reason = payload[2:].decode("utf-8", "replace")
        self.log("close", by="client", code=code, reason=reason, payload_len=len(payload))
        if not self.closing:
            self.closing = True
            self.conn.write(wire.frame_bytes(wire.OP_CLOSE, payload[:2]))

    async def on_open(self):
        pass

    async def on_message(self, kind, payload, fragments):
        pass


class LongAccessSession(WsSession):
    def __init__(self, cloud, conn, path, mode, channel):
        super().__init__(cloud, conn, path, mode)
        self.channel = channel  # None in wss mode
        self.expected_md5 = None
        self.challenge_id = None
        self.ack_seen = False
        self.challenge_options = dict(cloud.scripts.options["challenge"])

    def describe(self):
        d = super().describe()
        d.update(challenge_id=self.challenge_id, ack_seen=self.ack_seen)
        return d

    async def on_open(self):
        if self.channel is not None:
            self.spawn(self._challenge(self.challenge_options))

    async def _challenge(self, options):
        if options["delay_ms"]:
            await asyncio.sleep(options["delay_ms"] / 1000)
        if self.closing:
            return
        for text in options["preface"]:
            self.send_text(text)
        if not options["send"]:
            return
        self.challenge_id = "ch-%d" % self.id
        challenge = secrets.token_hex(8)
        payload = {"challenge": challenge}
        token = options["aes_token"]
        if token is True:
            token = self.cloud.tokens.issue(self.channel.key, options["token_expires_in"])
        elif isinstance(token, str):
            self.cloud.tokens.remember(token, self.channel.key, options["token_expires_in"])
        if token:
            payload["aes_token"] = token
            if options["token_expires_in"] is not None:
                payload["token_expires_in"] = options["token_expires_in"]
        self.expected_md5 = litecrypt.md5_hex(challenge.encode())
        text = options["text"] or json.dumps(
            {"header": {"namespace": "Settings", "name": "ConnectionChallenge", "id": self.challenge_id},
             "payload": payload}, separators=(",", ":"))
        self.log("challenge", id=self.challenge_id, challenge=challenge, aes_token=payload.get("aes_token"),
                 token_expires_in=payload.get("token_expires_in"), kind=options["kind"])
        if options["kind"] == "binary":
            self.send_binary(text.encode())
        else:
            self.send_text(text)
        await self._drain_quietly()

    def send_text(self, text, raw=False, fragments=1):
        wire_text = text if raw or self.channel is None else self.channel.encode_text(text)
        self.write_message(wire.OP_TEXT, wire_text.encode(), fragments)
        message = _json_or_none(text)
        self.log("frame", dir="out", opcode="text", text=text, json=message, name=_full_name(message),
                 wire_len=len(wire_text), raw=raw, fragments=fragments)

    def send_binary(self, data, raw=False, fragments=1):
        wire_data = data if raw or self.channel is None else self.channel.encode_binary(data)
        self.write_message(wire.OP_BINARY, wire_data, fragments)
        self.log("frame", dir="out", opcode="binary", binary_b64=base64.b64encode(data).decode(),
                 wire_len=len(wire_data), raw=raw, fragments=fragments)

    async def on_message(self, kind, payload, fragments):
        if kind == "binary":
            data, ok = payload, True
            if self.channel is not None:
                try:
                    data = self.channel.decode_binary(payload)
                except ValueError:
                    data, ok = None, False
            self.log("frame", dir="in", opcode="binary", decrypt_ok=ok, wire_len=len(payload),
                     binary_b64=base64.b64encode(data).decode() if data is not None else None,
                     fragments=fragments)
            return
        wire_text = payload.decode("utf-8")
        text, ok = wire_text, True
        if self.channel is not None:
            try:
                text = self.channel.decode_text(wire_text)
            except ValueError:
                text, ok = None, False
        message = _json_or_none(text) if text is not None else None
        name = _full_name(message)
        self.log("frame", dir="in", opcode="text", decrypt_ok=ok, text=text, json=message, name=name,
                 wire_len=len(wire_text), wire_text=None if ok and self.channel is None else wire_text,
                 fragments=fragments)
        if self.channel is not None and name == "Settings.ConnectionChallengeAck" and not self.ack_seen:
            self._check_ack(message)

    def _check_ack(self, message):
        self.ack_seen = True
        payload = message.get("payload")
        got = payload.get("challenge_md5") if isinstance(payload, dict) else None
        ok = self.expected_md5 is not None and got == self.expected_md5
        self.log("challenge_ack", ok=ok, expected=self.expected_md5, got=got)
        if not ok and self.challenge_options["close_on_bad_ack"]:
            self.close(wire.CLOSE_POLICY, "bad challenge ack")


class ProbeSession(WsSession):
    def __init__(self, cloud, conn, path, mode):
        super().__init__(cloud, conn, path, mode)
        self.options = dict(cloud.scripts.options["probe"][mode])
        self.stage = "open"

    def send_text(self, text, raw=True, fragments=1):
        self.write_message(wire.OP_TEXT, text.encode(), fragments)
        self.log("frame", dir="out", opcode="text", text=text, json=_json_or_none(text), name=None,
                 wire_len=len(text.encode()), raw=True, fragments=fragments)

    def send_binary(self, data, raw=True, fragments=1):
        self.write_message(wire.OP_BINARY, data, fragments)
        self.log("frame", dir="out", opcode="binary", binary_b64=base64.b64encode(data).decode(),
                 wire_len=len(data), raw=True, fragments=fragments)

    async def on_open(self):
        kind = self.options["hello_kind"]
        msg = self.options["hello_msg"]
        if kind == "json":
            crc = self.options["hello_crc32"] or litecrypt.crc32_hex(msg.encode())
            self.send_text(json.dumps({"msg": msg, "crc32": crc}, separators=(",", ":")))
        elif kind == "not_json":
            self.send_text("hello, not json")
        elif kind == "binary":
            self.send_binary(msg.encode())
        self.stage = "hello_sent" if kind != "none" else "silent"
        self.spawn(self._ack_deadline())

    async def _ack_deadline(self):
        await asyncio.sleep(PROBE_ACK_TIMEOUT_S)
        if self.stage == "hello_sent":
            self.log("probe", stage="timeout", ok=False)
            self.close(wire.CLOSE_POLICY, "no ack")

    async def on_message(self, kind, payload, fragments):
        text = payload.decode("utf-8") if kind == "text" else None
        self.log("frame", dir="in", opcode=kind, text=text, json=_json_or_none(text), name=None,
                 wire_len=len(payload), fragments=fragments,
                 binary_b64=base64.b64encode(payload).decode() if kind == "binary" else None)
        if self.stage != "hello_sent" or kind != "text":
            return
        self.stage = "status_sent"
        pairs = None
        try:
            pairs = json.loads(text, object_pairs_hook=lambda p: p)
        except ValueError:
            pass
        ack = dict(pairs) if isinstance(pairs, list) else {}
        checks = {
            "json": isinstance(pairs, list),
            "type": ack.get("type") == "ack",
            "id": isinstance(ack.get("id"), int) and not isinstance(ack.get("id"), bool),
            "msg": isinstance(ack.get("msg"), str) and bool(_PROBE_MSG.fullmatch(ack["msg"])),
            "crc32": isinstance(ack.get("msg"), str) and ack.get("crc32") == litecrypt.crc32_hex(
                ack["msg"].encode()),
        }
        ok = all(checks.values())
        status = self.options["status_code"] if self.options["status_code"] is not None else (200 if ok else 400)
        self.log("probe", stage="ack", ok=ok, checks=checks,
                 member_order=[k for k, _ in pairs] if isinstance(pairs, list) else None,
                 compact=text == json.dumps(json.loads(text, object_pairs_hook=lambda p: dict(p)),
                                            separators=(",", ":")) if checks["json"] else False,
                 id=ack.get("id"), status_sent=status if self.options["send_status"] else None)
        if self.options["send_status"]:
            self.send_text(json.dumps({"status": {"code": status}}, separators=(",", ":")))
