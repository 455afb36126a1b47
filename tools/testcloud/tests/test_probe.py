"""The hijack probe over ws and wss, with the probe credentials of orvane-push.json."""

import asyncio
import binascii
import json
import os
import secrets
import ssl
import sys
import unittest

import websockets
from websockets.exceptions import InvalidStatusCode

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clientcrypt  # noqa: E402
from cloudproc import CloudProcess  # noqa: E402

PATH = "/speech/v1.0/hijack_detect"
RECV_TIMEOUT_S = 10


def crc(text):
    return binascii.crc32(text.encode()).to_bytes(4, "little").hex()


class ProbeTest(unittest.IsolatedAsyncioTestCase):
    @classmethod
    def setUpClass(cls):
        cls.cloud = CloudProcess()
        settings = cls.cloud.settings()
        cls.probe = settings["probe"]
        cls.tls = ssl.create_default_context(cadata=settings["test_endpoints"]["trust_roots"][0])

    @classmethod
    def tearDownClass(cls):
        cls.cloud.stop()

    def setUp(self):
        self.cloud.call("reset")
        self.since = self.cloud.last_seq()

    def url(self, mode):
        if mode == "ws":
            return "ws://127.0.0.1:%d%s" % (self.cloud.ports["access"], PATH)
        return "wss://localhost:%d%s" % (self.cloud.ports["speech"], PATH)

    def headers(self, **changes):
        headers = dict(self.probe, **{"Date": clientcrypt.http_date(), "Heartbeat-Client": "30"})
        headers.update(changes)
        return sorted(headers.items())

    def connect(self, mode, headers=None):
        return websockets.connect(self.url(mode), extra_headers=headers or self.headers(), compression=None,
                                  ping_interval=None, open_timeout=10, ssl=self.tls if mode == "wss" else None)

    async def recv(self, ws):
        return await asyncio.wait_for(ws.recv(), RECV_TIMEOUT_S)

    def ack(self, msg=None, checksum=None):
        msg = msg if msg is not None else "".join(secrets.choice("abcdef1234567890") for _ in range(118))
        return '{"type":"ack","id":%d,"msg":%s,"crc32":%s}' % (
            secrets.randbelow(32768), json.dumps(msg), json.dumps(checksum if checksum is not None else crc(msg)))

    async def test_probe_exchange_in_both_modes(self):
        for mode in ("wss", "ws"):
            with self.subTest(mode):
                since = self.cloud.last_seq()
                async with self.connect(mode) as ws:
                    hello = json.loads(await self.recv(ws))
                    self.assertEqual(hello["crc32"], crc(hello["msg"]))
                    await ws.send(self.ack())
                    self.assertEqual(json.loads(await self.recv(ws)), {"status": {"code": 200}})
                upgrade = self.cloud.wait({"type": "upgrade", "path": PATH}, since)
                self.assertEqual(upgrade["mode"], mode)
                self.assertTrue(upgrade["probe_credentials_ok"])
                probe = self.cloud.wait({"type": "probe", "stage": "ack"}, since)
                self.assertTrue(probe["ok"])
                self.assertEqual(probe["member_order"], ["type", "id", "msg", "crc32"])
                self.assertTrue(probe["compact"])
                self.cloud.wait({"type": "close", "by": "client"}, since)

    async def test_bad_acks_get_status_400(self):
        msg = "".join(secrets.choice("abcdef1234567890") for _ in range(118))
        cases = {
            "wrong crc": self.ack(msg, crc(msg).upper()),
            "short msg": self.ack("abc"),
            "msg outside the alphabet": self.ack("g" * 118),
            "id as text": '{"type":"ack","id":"1","msg":"%s","crc32":"%s"}' % (msg, crc(msg)),
            "not json": "ack",
        }
        for name, text in cases.items():
            with self.subTest(name):
                since = self.cloud.last_seq()
                async with self.connect("ws") as ws:
                    await self.recv(ws)
                    await ws.send(text)
                    self.assertEqual(json.loads(await self.recv(ws)), {"status": {"code": 400}})
                self.assertFalse(self.cloud.wait({"type": "probe", "stage": "ack"}, since)["ok"])

    async def test_wrong_or_missing_credentials_are_refused(self):
        for name, headers in (("wrong token", self.headers(**{"YELM-Encryption-Token": "x"})),
                              ("heartbeat", self.headers(**{"Heartbeat-Client": "90"})),
                              ("no device id", [h for h in self.headers() if h[0] != "DeviceId"])):
            with self.subTest(name):
                with self.assertRaises(InvalidStatusCode) as refused:
                    async with self.connect("wss", headers):
                        pass
                self.assertEqual(refused.exception.status_code, 401)
        upgrades = self.cloud.events(self.since, types=["upgrade"])
        self.assertEqual(upgrades[0]["probe_wrong_headers"], ["YELM-Encryption-Token"])
        self.assertFalse(upgrades[1]["heartbeat_ok"])
        self.assertEqual(upgrades[2]["probe_wrong_headers"], ["DeviceId"])

    async def test_a_hijacked_ws_path_can_be_simulated_per_mode(self):
        self.cloud.call("set_options", options={"probe": {"ws": {"hello_crc32": "00000000"}}})
        async with self.connect("wss") as ws:
            hello = json.loads(await self.recv(ws))
            self.assertEqual(hello["crc32"], crc(hello["msg"]))
        async with self.connect("ws") as ws:
            hello = json.loads(await self.recv(ws))
            self.assertNotEqual(hello["crc32"], crc(hello["msg"]))

        self.cloud.call("set_options", options={"probe": {"ws": {"hello_crc32": None, "status_code": 500}}})
        async with self.connect("ws") as ws:
            await self.recv(ws)
            await ws.send(self.ack())
            self.assertEqual(json.loads(await self.recv(ws)), {"status": {"code": 500}})

        self.cloud.call("set_options", options={"probe": {"ws": {"hello_kind": "binary"}}})
        async with self.connect("ws") as ws:
            self.assertIsInstance(await self.recv(ws), bytes)

        self.cloud.call("queue_upgrade", path="probe", mode="ws", answers=[{"status": 403}])
        with self.assertRaises(InvalidStatusCode) as refused:
            async with self.connect("ws"):
                pass
        self.assertEqual(refused.exception.status_code, 403)
        async with self.connect("wss") as ws:
            await self.recv(ws)

    def test_unknown_options_are_refused(self):
        from cloudproc import ControlError
        with self.assertRaises(ControlError):
            self.cloud.call("set_options", options={"probe": {"ws": {"helo_kind": "json"}}})


if __name__ == "__main__":
    unittest.main()
