"""Long access in both modes, driven by an independent client (python3-websockets and raw sockets)."""

import asyncio
import base64
import hashlib
import json
import os
import ssl
import sys
import unittest
import uuid

import websockets
from websockets.exceptions import ConnectionClosed, InvalidHandshake, InvalidStatusCode

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clientcrypt  # noqa: E402
import rawclient  # noqa: E402
from cloudproc import CloudProcess, ControlError  # noqa: E402

PATH = "/speech/v1.0/longaccess"
AUTH = "DO-TOKEN-V1 app_id:1234,scope_data:eyJkIjoiZGlkLTEifQ,access_token:tok-\u00e9-1"
RECV_TIMEOUT_S = 10


def encoded_sub_code(code):
    return "%7B%22status%22%3A%7B%22code%22%3A" + str(code) + "%7D%7D"


class LongAccessBase(unittest.IsolatedAsyncioTestCase):
    @classmethod
    def setUpClass(cls):
        cls.cloud = CloudProcess()
        settings = cls.cloud.settings()["test_endpoints"]
        cls.default_key = (settings["default_rsa_public_key"], settings["default_rsa_key_id"])
        cls.tls = ssl.create_default_context(cadata=settings["trust_roots"][0])

    @classmethod
    def tearDownClass(cls):
        cls.cloud.stop()

    def setUp(self):
        self.cloud.call("reset")
        self.since = self.cloud.last_seq()

    @property
    def ws_url(self):
        return "ws://127.0.0.1:%d%s" % (self.cloud.ports["access"], PATH)

    @property
    def wss_url(self):
        return "wss://localhost:%d%s" % (self.cloud.ports["speech"], PATH)

    def plain_headers(self, key=None, token=None, auth=AUTH, date=None, crc=None, key_pair=None):
        """Upgrade headers of a plain-ws attempt, and the client's channel for its frames."""
        key = key or clientcrypt.new_key()
        date = date or clientcrypt.http_date()
        channel = clientcrypt.ClientChannel(key, date)
        headers = {"Client-Connection-Id": uuid.uuid4().hex, "Content-Type": "application/json", "Date": date,
                   "Heartbeat-Client": "90"}
        if auth is not None:
            headers["Authorization"] = channel.encode_text(auth)
        if token is not None:
            headers["YELM-Encryption-Token"] = token
        else:
            headers.update(clientcrypt.key_headers(*(key_pair or self.default_key), key, crc))
        return sorted(headers.items()), channel

    def connect(self, url, headers, **kwargs):
        return websockets.connect(url, extra_headers=headers, compression=None, ping_interval=None,
                                  open_timeout=10, ssl=self.tls if url.startswith("wss") else None, **kwargs)

    async def recv(self, ws):
        return await asyncio.wait_for(ws.recv(), RECV_TIMEOUT_S)

    async def plain_session(self, ws, channel):
        """Reads the challenge and answers it with the ack and a GlobalConfig, as the engine does."""
        since = self.cloud.last_seq()
        challenge = json.loads(channel.decode_text(await self.recv(ws)))
        md5 = hashlib.md5(challenge["payload"]["challenge"].encode()).hexdigest()
        await ws.send(channel.encode_text(json.dumps(
            {"header": {"id": uuid.uuid4().hex, "name": "ConnectionChallengeAck", "namespace": "Settings"},
             "payload": {"challenge_md5": md5}})))
        await ws.send(channel.encode_text(GLOBAL_CONFIG))
        self.cloud.wait({"type": "challenge_ack", "ok": True}, since)
        return challenge


GLOBAL_CONFIG = json.dumps({"header": {"id": "0" * 32, "name": "GlobalConfig", "namespace": "Settings"},
                            "payload": {"sdk": {"lang": "CPP", "version": 2000063}}})
INSTRUCTION = {"header": {"namespace": "General", "name": "Push", "id": "i1", "dialog_id": "d1"},
               "payload": {"instructions": [], "msg_meta": {"x": "\u00fc"}}}


class PlainWsTest(LongAccessBase):
    async def test_key_exchange_challenge_and_encrypted_frames_both_ways(self):
        headers, channel = self.plain_headers()
        async with self.connect(self.ws_url, headers) as ws:
            challenge = await self.plain_session(ws, channel)
            self.assertEqual(challenge["header"]["namespace"], "Settings")
            self.assertEqual(challenge["header"]["name"], "ConnectionChallenge")
            self.assertTrue(challenge["header"]["id"])
            self.assertTrue(challenge["payload"]["aes_token"])
            self.assertEqual(challenge["payload"]["token_expires_in"], 86400)

            upgrade = self.cloud.wait({"type": "upgrade", "path": PATH}, self.since)
            self.assertEqual(upgrade["mode"], "ws")
            self.assertEqual(upgrade["port_kind"], "access")
            self.assertEqual(upgrade["authorization"], AUTH)
            self.assertEqual(upgrade["encryption"]["source"], "key")
            self.assertEqual(upgrade["encryption"]["key_id"], self.default_key[1])
            self.assertTrue(upgrade["encryption"]["crc_ok"])
            config = self.cloud.wait({"type": "frame", "dir": "in", "name": "Settings.GlobalConfig"}, self.since)
            self.assertTrue(config["decrypt_ok"])
            self.assertEqual(config["json"], json.loads(GLOBAL_CONFIG))

            # Client to cloud: binary frames are raw cipher text under the same key and IV.
            audio = os.urandom(1000)
            await ws.send(channel.encode_binary(audio))
            got = self.cloud.wait({"type": "frame", "dir": "in", "opcode": "binary"}, self.since)
            self.assertEqual(base64.b64decode(got["binary_b64"]), audio)

            # Cloud to client: an instruction, a fragmented text and a binary frame, all encrypted.
            self.cloud.call("send", json=INSTRUCTION)
            self.assertEqual(json.loads(channel.decode_text(await self.recv(ws))), INSTRUCTION)
            self.cloud.call("send", text="x" * 5000, fragments=3)
            self.assertEqual(channel.decode_text(await self.recv(ws)), "x" * 5000)
            self.cloud.call("send", binary_b64=base64.b64encode(audio).decode())
            self.assertEqual(channel.decode_binary(await self.recv(ws)), audio)
            # raw: what the script gives goes out as it is, so an undecryptable frame can be sent.
            self.cloud.call("send", text="not encrypted", raw=True)
            self.assertEqual(await self.recv(ws), "not encrypted")

    async def test_text_frame_that_does_not_decrypt_is_logged_as_such(self):
        headers, channel = self.plain_headers()
        async with self.connect(self.ws_url, headers) as ws:
            await self.plain_session(ws, channel)
            await ws.send("bm90IGNpcGhlcg")  # base64url, but not whole AES blocks
            got = self.cloud.wait({"type": "frame", "dir": "in", "decrypt_ok": False}, self.since)
            self.assertIsNone(got["text"])
            self.assertEqual(got["wire_text"], "bm90IGNpcGhlcg")

    async def test_token_from_the_challenge_replaces_the_key_headers_later(self):
        key = clientcrypt.new_key()
        headers, channel = self.plain_headers(key=key)
        async with self.connect(self.ws_url, headers) as ws:
            token = (await self.plain_session(ws, channel))["payload"]["aes_token"]
        self.since = self.cloud.last_seq()
        # A new connection: same key, new Date (so a new IV), token instead of key and check value.
        headers, channel = self.plain_headers(key=key, token=token)
        self.assertNotIn("YELM-Encryption-Key", dict(headers))
        async with self.connect(self.ws_url, headers) as ws:
            await self.plain_session(ws, channel)
        upgrade = self.cloud.wait({"type": "upgrade", "path": PATH}, self.since)
        self.assertEqual(upgrade["encryption"]["source"], "token")
        self.assertEqual(upgrade["authorization"], AUTH)
        self.assertEqual(upgrade["encryption"]["key"], key.decode())

    async def test_key_problems_are_refused_with_their_sub_codes(self):
        wrong_key = "".join("0123456789ABCDEF"[b % 16] for b in os.urandom(16)).encode()
        other_date = "Mon, 1 Jan 2001 00:00:00 GMT"
        cases = [
            ("wrong check value", dict(crc="00000000"), 401, 40110021),
            ("unknown key id", dict(key_pair=(self.default_key[0], "AAAAAAAAAAAAAAAAAAAAAA==")), 401, 40110020),
            ("key not 16 lower-case hex", dict(key=wrong_key), 401, 40110021),
            ("unknown token", dict(token="no-such-token"), 401, 40110018),
            ("no Authorization", dict(auth=None), 401, 40110001),
        ]
        for name, kwargs, status, sub_code in cases:
            with self.subTest(name):
                headers, _ = self.plain_headers(**kwargs)
                with self.assertRaises(InvalidStatusCode) as refused:
                    async with self.connect(self.ws_url, headers):
                        pass
                self.assertEqual(refused.exception.status_code, status)
                self.assertEqual(refused.exception.headers.get("WWW-Authenticate"), encoded_sub_code(sub_code))
        with self.subTest("Authorization under another IV"):
            headers, _ = self.plain_headers()
            other = clientcrypt.ClientChannel(b"0" * 16, other_date)
            headers = [(n, other.encode_text(AUTH) if n == "Authorization" else v) for n, v in headers]
            with self.assertRaises(InvalidStatusCode) as refused:
                async with self.connect(self.ws_url, headers):
                    pass
            self.assertEqual(refused.exception.headers.get("WWW-Authenticate"), encoded_sub_code(40110018))
        for name, drop in (("no Date", "Date"), ("no encryption headers", "YELM-Encryption-Key")):
            with self.subTest(name):
                headers, _ = self.plain_headers()
                headers = [(n, v) for n, v in headers if n != drop]
                with self.assertRaises(InvalidStatusCode) as refused:
                    async with self.connect(self.ws_url, headers):
                        pass
                self.assertEqual(refused.exception.status_code, 400)

    async def test_wrong_challenge_ack_is_recorded_and_closes_the_connection(self):
        headers, channel = self.plain_headers()
        async with self.connect(self.ws_url, headers) as ws:
            await self.recv(ws)
            await ws.send(channel.encode_text(json.dumps(
                {"header": {"id": "1", "name": "ConnectionChallengeAck", "namespace": "Settings"},
                 "payload": {"challenge_md5": "0" * 32}})))
            with self.assertRaises(ConnectionClosed) as closed:
                await self.recv(ws)
            self.assertEqual(closed.exception.rcvd.code, 1008)
        ack = self.cloud.wait({"type": "challenge_ack"}, self.since)
        self.assertFalse(ack["ok"])

    async def test_challenge_options(self):
        with self.subTest("delayed"):
            self.cloud.call("set_options", options={"challenge": {"delay_ms": 600}})
            headers, channel = self.plain_headers()
            async with self.connect(self.ws_url, headers) as ws:
                opened = asyncio.get_running_loop().time()
                await self.plain_session(ws, channel)
                self.assertGreaterEqual(asyncio.get_running_loop().time() - opened, 0.5)
        with self.subTest("withheld, junk first"):
            self.cloud.call("set_options", options={"challenge": {"delay_ms": 0, "send": False, "preface": ["junk"]}})
            since = self.cloud.last_seq()
            headers, channel = self.plain_headers()
            async with self.connect(self.ws_url, headers) as ws:
                self.assertEqual(channel.decode_text(await self.recv(ws)), "junk")
                await ws.send(channel.encode_text("after"))
                self.cloud.wait({"type": "frame", "dir": "in", "text": "after"}, since)
            self.assertEqual(self.cloud.events(since, types=["challenge"]), [])
        with self.subTest("no token, no lifetime"):
            self.cloud.call("set_options", options={"challenge": {"send": True, "preface": [], "aes_token": False}})
            headers, channel = self.plain_headers()
            async with self.connect(self.ws_url, headers) as ws:
                challenge = await self.plain_session(ws, channel)
            self.assertNotIn("aes_token", challenge["payload"])
            self.assertNotIn("token_expires_in", challenge["payload"])
        with self.subTest("as a binary frame"):
            self.cloud.call("set_options", options={"challenge": {"kind": "binary"}})
            headers, channel = self.plain_headers()
            async with self.connect(self.ws_url, headers) as ws:
                frame = await self.recv(ws)
                self.assertIsInstance(frame, bytes)
                self.assertIn("ConnectionChallenge", channel.decode_binary(frame).decode())


class WssTest(LongAccessBase):
    async def test_wss_session_carries_plain_frames_without_a_challenge(self):
        headers = [("Authorization", AUTH), ("Client-Connection-Id", uuid.uuid4().hex), ("Heartbeat-Client", "90")]
        async with self.connect(self.wss_url, headers) as ws:
            await ws.send(GLOBAL_CONFIG)
            got = self.cloud.wait({"type": "frame", "dir": "in", "name": "Settings.GlobalConfig"}, self.since)
            self.assertEqual(got["json"], json.loads(GLOBAL_CONFIG))
            self.cloud.call("send", json=INSTRUCTION)
            self.assertEqual(json.loads(await self.recv(ws)), INSTRUCTION)
        upgrade = self.cloud.wait({"type": "upgrade", "path": PATH}, self.since)
        self.assertEqual(upgrade["mode"], "wss")
        self.assertEqual(upgrade["port_kind"], "speech")
        self.assertEqual(upgrade["authorization"], AUTH)
        self.assertEqual(self.cloud.events(self.since, types=["challenge"]), [])

    async def test_a_client_trusting_another_ca_fails_and_the_cloud_records_it(self):
        with open(self.cloud.info["other_ca"]) as f:
            other = ssl.create_default_context(cadata=f.read())
        with self.assertRaises(ssl.SSLCertVerificationError):
            async with websockets.connect(self.wss_url, ssl=other, open_timeout=10):
                pass
        self.cloud.wait({"type": "tls_error", "port_kind": "speech"}, self.since)

    async def test_certificate_names_localhost_only(self):
        with self.assertRaises(ssl.SSLCertVerificationError):
            async with websockets.connect("wss://127.0.0.1:%d%s" % (self.cloud.ports["speech"], PATH),
                                          ssl=self.tls, open_timeout=10):
                pass

    async def test_ping_is_answered_unless_pings_are_ignored(self):
        headers = [("Authorization", AUTH)]
        async with self.connect(self.wss_url, headers) as ws:
            await asyncio.wait_for(await ws.ping(b"p1"), RECV_TIMEOUT_S)
            self.assertTrue(self.cloud.wait({"type": "ping"}, self.since)["answered"])
            self.cloud.call("set_options", options={"ignore_pings": True})
            since = self.cloud.last_seq()
            unanswered = await ws.ping(b"p2")
            self.assertFalse(self.cloud.wait({"type": "ping"}, since)["answered"])
            # Frames keep their order: had a PONG gone out, the client would have read it before this text.
            self.cloud.call("send", text="after ping")
            self.assertEqual(await self.recv(ws), "after ping")
            self.assertFalse(unanswered.done())
            unanswered.cancel()

    async def test_close_by_the_cloud(self):
        for name, request, code in (("code 1000", dict(code=1000), 1000),
                                    ("code with reason", dict(code=4001, reason="bye"), 4001),
                                    ("empty close payload", dict(payload_b64=""), 1005),
                                    ("tcp drop", dict(drop=True), 1006)):
            with self.subTest(name):
                since = self.cloud.last_seq()
                async with self.connect(self.wss_url, [("Authorization", AUTH)]) as ws:
                    self.cloud.wait({"type": "upgrade", "answer.status": 101}, since)
                    self.cloud.call("close", **request)
                    with self.assertRaises(ConnectionClosed):
                        await self.recv(ws)
                    self.assertEqual(ws.close_code, code)

    async def test_reset_of_an_open_connection(self):
        since = self.cloud.last_seq()
        async with self.connect(self.wss_url, [("Authorization", AUTH)]) as ws:
            self.cloud.wait({"type": "upgrade", "answer.status": 101}, since)
            self.cloud.call("reset_connection")
            with self.assertRaises(ConnectionClosed):
                await self.recv(ws)
            self.assertEqual(ws.close_code, 1006)
        self.assertEqual(self.cloud.wait({"type": "close"}, since)["by"], "server_reset")

    async def test_client_close_code_is_recorded(self):
        async with self.connect(self.wss_url, [("Authorization", AUTH)]) as ws:
            await ws.close(code=4321, reason="done")
        got = self.cloud.wait({"type": "close", "by": "client"}, self.since)
        self.assertEqual(got["code"], 4321)
        self.assertEqual(got["reason"], "done")

    async def test_send_without_a_connection_is_an_error(self):
        with self.assertRaises(ControlError):
            self.cloud.call("send", text="nobody")


class ScriptedUpgradeTest(LongAccessBase):
    """Every scripted answer, read with a bare socket so that the exact head is seen."""

    def exchange(self, answer, mode="ws", headers=(("Authorization", "x"),)):
        self.cloud.call("queue_upgrade", answers=[answer], mode=mode)
        port = self.cloud.ports["access" if mode == "ws" else "speech"]
        sock = rawclient.connect(port, tls_context=self.tls if mode == "wss" else None)
        request, key = rawclient.upgrade_request(PATH, "127.0.0.1:%d" % port, headers)
        sock.sendall(request)
        try:
            return rawclient.read_head(sock) + (key,)
        finally:
            sock.close()

    def test_refusals(self):
        cases = [
            ({"status": 401, "sub_code": 40110018}, 401, encoded_sub_code(40110018)),
            ({"status": 401, "sub_code": 40110020}, 401, encoded_sub_code(40110020)),
            ({"status": 401, "sub_code": 40110021}, 401, encoded_sub_code(40110021)),
            ({"status": 401, "sub_code": 40110022}, 401, encoded_sub_code(40110022)),
            ({"status": 401, "www_authenticate": "{\"status\":{\"code\":40110018}}"}, 401,
             "{\"status\":{\"code\":40110018}}"),
            ({"status": 401, "www_authenticate": "not json"}, 401, "not json"),
            ({"status": 401}, 401, None),
            ({"status": 426}, 426, None),
            ({"status": 500}, 500, None),
            ({"status": 429}, 429, None),
            ({"status": 403}, 403, None),
            ({"status": 503}, 503, None),
        ]
        for mode in ("ws", "wss"):
            for answer, status, www in cases:
                with self.subTest(mode=mode, answer=answer):
                    got, headers, _, _ = self.exchange(answer, mode)
                    self.assertEqual(got, status)
                    self.assertEqual(rawclient.header(headers, "WWW-Authenticate"), www)

    def test_malformed_switching_answers(self):
        cases = [
            ({"status": 101, "omit_headers": ["Connection"]}, None, "websocket", True),
            ({"status": 101, "headers": {"Connection": "keep-alive"}}, "keep-alive", "websocket", True),
            ({"status": 101, "omit_headers": ["Sec-WebSocket-Accept"]}, "Upgrade", "websocket", False),
            ({"status": 101, "omit_headers": ["Upgrade"]}, "Upgrade", None, True),
        ]
        for answer, connection, upgrade, has_accept in cases:
            with self.subTest(answer=answer):
                status, headers, _, key = self.exchange(answer)
                self.assertEqual(status, 101)
                self.assertEqual(rawclient.header(headers, "Connection"), connection)
                self.assertEqual(rawclient.header(headers, "Upgrade"), upgrade)
                accept = base64.b64encode(hashlib.sha1((key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11").encode())
                                          .digest()).decode()
                self.assertEqual(rawclient.header(headers, "Sec-WebSocket-Accept"), accept if has_accept else None)
                self.assertIsNone(rawclient.header(headers, "Sec-WebSocket-Protocol"))
                self.assertIsNone(rawclient.header(headers, "Sec-WebSocket-Extensions"))

    async def test_an_independent_client_rejects_the_malformed_101(self):
        self.cloud.call("queue_upgrade", answers=[{"status": 101, "omit_headers": ["Connection"]}])
        with self.assertRaises(InvalidHandshake):
            async with websockets.connect(self.ws_url, open_timeout=10):
                pass

    def test_closed_and_reset_sockets(self):
        status, _, rest, _ = self.exchange({"action": "close"})
        self.assertIsNone(status)
        self.assertEqual(rest, b"")
        try:
            status, _, rest, _ = self.exchange({"action": "reset"})
            self.assertIsNone(status)
        except ConnectionResetError:
            pass
        status, _, _, _ = self.exchange({"action": "hang", "hang_ms": 200})
        self.assertIsNone(status)

    async def test_queue_is_per_mode_and_counted(self):
        self.cloud.call("queue_upgrade", answers=[{"status": 503}], mode="wss", count=2)
        async with self.connect(self.ws_url, self.plain_headers()[0]):
            pass  # a ws upgrade does not take a wss answer
        for _ in range(2):
            with self.assertRaises(InvalidStatusCode) as refused:
                async with self.connect(self.wss_url, [("Authorization", AUTH)]):
                    pass
            self.assertEqual(refused.exception.status_code, 503)
        async with self.connect(self.wss_url, [("Authorization", AUTH)]):
            pass
        answers = [e["answer"]["status"] for e in self.cloud.events(self.since, types=["upgrade"])]
        self.assertEqual(answers, [101, 503, 503, 101])

    def test_upgrade_log_keeps_headers_as_received(self):
        headers = (("Authorization", "DO-TOKEN-V1 a"), ("Heartbeat-Client", "75"), ("Z-Last", " spaced "))
        self.exchange({"status": 401}, "wss", headers)
        upgrade = self.cloud.wait({"type": "upgrade"}, self.since)
        self.assertEqual(upgrade["headers"][-3:], [["Authorization", "DO-TOKEN-V1 a"], ["Heartbeat-Client", "75"],
                                                   ["Z-Last", "spaced"]])
        self.assertEqual(upgrade["header_lines"][-3:], ["Authorization:DO-TOKEN-V1 a", "Heartbeat-Client:75",
                                                        "Z-Last: spaced "])
        self.assertEqual(upgrade["authorization"], "DO-TOKEN-V1 a")
        self.assertEqual(upgrade["answer"]["status"], 401)

    def test_unmasked_client_frame_is_a_protocol_error(self):
        port = self.cloud.ports["speech"]
        sock = rawclient.connect(port, tls_context=self.tls)
        try:
            request, _ = rawclient.upgrade_request(PATH, "localhost:%d" % port, [("Authorization", "a")])
            sock.sendall(request)
            status, _, rest = rawclient.read_head(sock)
            self.assertEqual(status, 101)
            sock.sendall(rawclient.frame(0x1, b"hello", masked=False))
            opcode, payload, _ = rawclient.read_frame(sock, rest)
            self.assertEqual(opcode, 0x8)
            self.assertEqual(int.from_bytes(payload[:2], "big"), 1002)
        finally:
            sock.close()
        self.cloud.wait({"type": "protocol_error", "code": 1002}, self.since)


if __name__ == "__main__":
    unittest.main()
