"""The HTTP services, called with the standard library as the engine would call them."""

import base64
import hashlib
import http.client
import json
import os
import secrets
import ssl
import sys
import time
import unittest
import urllib.parse
import zlib

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clientcrypt  # noqa: E402
import rawclient  # noqa: E402
from cloudproc import CloudProcess  # noqa: E402

HEX = "abcdef1234567890"


def engine_form_encode(text):
    # The engine's rule: A-Z a-z 0-9 * - . _ kept, space as "+", every other byte as %XX.
    return "".join(c if c.isascii() and (c.isalnum() or c in "*-._") else "+" if c == " " else
                   "".join("%%%02X" % b for b in c.encode()) for c in text)


def rand(n):
    return "".join(secrets.choice(HEX) for _ in range(n))


class ServicesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cloud = CloudProcess()
        cls.settings = cls.cloud.settings()
        cls.tls = ssl.create_default_context(cadata=cls.settings["test_endpoints"]["trust_roots"][0])
        cls.oauth = cls.settings["oauth"]
        cls.anonymous = cls.cloud.info["anonymous"]

    @classmethod
    def tearDownClass(cls):
        cls.cloud.stop()

    def setUp(self):
        self.cloud.call("reset")
        self.since = self.cloud.last_seq()

    def request(self, method, target, body=None, headers=None, secure=True):
        """(status, body text, response headers) from the http port, over TLS unless secure is False."""
        port = self.cloud.ports["http"]
        if secure:
            conn = http.client.HTTPSConnection("localhost", port, context=self.tls, timeout=10)
        else:
            conn = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        try:
            all_headers = {"Date": clientcrypt.http_date()}
            all_headers.update(headers or {})
            conn.request(method, target, body=body, headers=all_headers)
            response = conn.getresponse()
            return response.status, response.read().decode(), dict(response.getheaders())
        finally:
            conn.close()

    def form_post(self, path, pieces):
        return self.request("POST", path, "&".join(pieces),
                            {"Content-Type": "application/x-www-form-urlencoded"})

    def last_http(self):
        return self.cloud.wait({"type": "http"}, self.since)

    # --- key service ---------------------------------------------------------------------------------------

    def test_key_service_hands_out_a_key_the_long_access_accepts(self):
        status, text, _ = self.request("GET", "/ws/session/rsa/public?client_id=c1&device_id=d1&key_length=2048")
        self.assertEqual(status, 200)
        answer = json.loads(text)
        self.assertEqual(answer["key_id"], self.cloud.info["service_key_id"])
        self.assertNotEqual(answer["key_id"], self.settings["test_endpoints"]["default_rsa_key_id"])
        self.assertGreater(answer["expire_at"], time.time() * 1000 + 3600 * 1000)
        self.assertTrue(answer["public_key"].startswith("-----BEGIN PUBLIC KEY-----\n"))

        key, date = clientcrypt.new_key(), clientcrypt.http_date()
        channel = clientcrypt.ClientChannel(key, date)
        headers = [("Authorization", channel.encode_text("auth")), ("Date", date)]
        headers += sorted(clientcrypt.key_headers(answer["public_key"], answer["key_id"], key).items())
        port = self.cloud.ports["access"]
        sock = rawclient.connect(port)
        try:
            sock.sendall(rawclient.upgrade_request("/speech/v1.0/longaccess", "127.0.0.1:%d" % port, headers)[0])
            status, _, rest = rawclient.read_head(sock)
            self.assertEqual(status, 101)
            opcode, payload, _ = rawclient.read_frame(sock, rest)
            challenge = json.loads(channel.decode_text(payload.decode()))
            self.assertEqual(challenge["header"]["name"], "ConnectionChallenge")
        finally:
            sock.close()

    def test_key_service_refuses_incomplete_queries(self):
        for query in ("client_id=c1&device_id=d1&key_length=1024", "client_id=c1&key_length=2048", ""):
            with self.subTest(query):
                status, text, _ = self.request("GET", "/ws/session/rsa/public?" + query)
                self.assertEqual(status, 400)
                self.assertIn("error", json.loads(text))

    # --- OAuth --------------------------------------------------------------------------------------------

    def oauth_query(self, grant, secret=None, pt="1", redirect=None):
        scope = base64.urlsafe_b64encode(b'{"d":"device-1"}').decode().rstrip("=")
        pieces = ["pt=" + pt] + (["scope_data=" + scope] if pt == "1" else [])
        pieces += ["client_id=" + self.oauth["client_id"],
                   "client_secret=" + (secret if secret is not None else engine_form_encode(
                       self.oauth["client_secret"])),
                   "redirect_uri=" + (redirect or engine_form_encode(self.oauth["redirect_url"]))]
        return "/oauth2/auth/token?" + "&".join(pieces + grant)

    def test_oauth_code_then_refresh(self):
        status, text, _ = self.request("GET", self.oauth_query(["grant_type=authorization_code",
                                                                "code=" + self.oauth["auth_code"]]))
        self.assertEqual(status, 200, text)
        tokens = json.loads(text)
        self.assertEqual(tokens["expires_in"], 3600)
        event = self.last_http()
        self.assertTrue(event["checks"]["client_secret_form_exact"])
        self.assertTrue(event["checks"]["param_order"])

        self.cloud.call("set_options", options={"token_expires_in": 700})
        status, text, _ = self.request("GET", self.oauth_query(
            ["grant_type=refresh_token", "refresh_token=" + tokens["refresh_token"]], pt="0"))
        self.assertEqual(status, 200, text)
        self.assertEqual(json.loads(text)["expires_in"], 700)
        self.assertNotEqual(json.loads(text)["access_token"], tokens["access_token"])

    def test_oauth_refusals(self):
        code = ["grant_type=authorization_code", "code=" + self.oauth["auth_code"]]
        cases = {
            "wrong secret": self.oauth_query(code, secret="nope"),
            "wrong code": self.oauth_query(["grant_type=authorization_code", "code=bad"]),
            "unknown refresh token": self.oauth_query(["grant_type=refresh_token", "refresh_token=bad"]),
            "no grant": self.oauth_query([]),
        }
        for name, target in cases.items():
            with self.subTest(name):
                status, text, _ = self.request("GET", target)
                self.assertEqual(status, 401)
                self.assertTrue(json.loads(text)["error"])

    def test_oauth_records_an_encoding_other_than_the_form_rule(self):
        # %20 and a literal "~" decode to the same secret, so the token is granted, but the check says so.
        secret = urllib.parse.quote(self.oauth["client_secret"], safe="~")
        status, _, _ = self.request("GET", self.oauth_query(["grant_type=authorization_code",
                                                             "code=" + self.oauth["auth_code"]], secret=secret))
        self.assertEqual(status, 200)
        self.assertFalse(self.last_http()["checks"]["client_secret_form_exact"])

    # --- device token and anonymous ----------------------------------------------------------------------

    def test_device_token_and_refresh(self):
        device = base64.urlsafe_b64encode(b"device-1").decode().rstrip("=")
        status, text, _ = self.form_post("/thirdparty/auth/token", ["client_id=c1", "device=" + device, "sign=s"])
        answer = json.loads(text)
        self.assertEqual((status, answer["code"]), (200, 0))
        refresh = answer["result"]["refresh_token"]
        status, text, _ = self.form_post("/thirdparty/refresh/token", [
            "client_id=c1", "device=" + device, "refresh_token=" + refresh, "sign=s"])
        self.assertEqual(json.loads(text)["code"], 0)
        for name, pieces in (("no sign", ["client_id=c1", "device=" + device, "sign="]),
                             ("order", ["device=" + device, "client_id=c1", "sign=s"]),
                             ("unknown refresh", ["client_id=c1", "device=" + device, "refresh_token=x", "sign=s"])):
            with self.subTest(name):
                path = "/thirdparty/refresh/token" if "refresh" in name else "/thirdparty/auth/token"
                status, text, _ = self.form_post(path, pieces)
                self.assertEqual(status, 200)
                self.assertNotEqual(json.loads(text)["code"], 0)
        status, text, _ = self.request("POST", "/thirdparty/auth/token", "client_id=c1&device=%s&sign=s" % device,
                                       {"Content-Type": "application/json"})
        self.assertNotEqual(json.loads(text)["code"], 0)

    def anonymous_pieces(self, nonce=None, sign_secret=None, cid="cid-1", did="did-1"):
        a = self.anonymous
        nonce = nonce or rand(8)
        plain = (nonce + a["api_key"]).encode()
        plain += b" " * (-len(plain) % 16)
        encryptor = Cipher(algorithms.AES(bytes.fromhex(a["aes_key"])), modes.CBC(bytes.fromhex(a["aes_iv"]))) \
            .encryptor()
        api_key = base64.urlsafe_b64encode(encryptor.update(plain) + encryptor.finalize()).decode().rstrip("=")
        digest = hashlib.sha1((nonce + cid + a["api_key"] + did + (sign_secret or a["sign_secret"])).encode())
        signature = (rand(3) + nonce + rand(5) + digest.hexdigest() + rand(2) +
                     "%08x" % zlib.adler32((nonce + did).encode()) + rand(3))
        self.assertEqual(len(signature), 69)
        return ["client_id=" + cid, "api_key=" + api_key, "device_id=" + did, "package_name=" + a["package_name"],
                "md5_sign=" + a["cert_md5"], "sha256_sign=" + a["cert_sha256"], "signature=" + signature]

    def test_anonymous_token_checks_the_signature_and_the_encrypted_api_key(self):
        status, text, _ = self.form_post("/anonymous/app/auth/token", ["grant_type=app_token"] +
                                         self.anonymous_pieces())
        answer = json.loads(text)
        self.assertEqual(answer["code"], 0, text)
        refresh = answer["result"]["refresh_token"]
        status, text, _ = self.form_post("/anonymous/app/refresh/token", [
            "grant_type=refresh_token", "refresh_token=" + refresh] + self.anonymous_pieces())
        self.assertEqual(json.loads(text)["code"], 0, text)

        pieces = self.anonymous_pieces()
        bad_key = [p if not p.startswith("api_key=") else "api_key=" + p[8:][::-1] for p in pieces]
        for name, body, check in (
                ("sign secret", self.anonymous_pieces(sign_secret="other"), "signature_sha1"),
                ("api key", bad_key, "api_key"),
                ("grant", ["grant_type=password"] + pieces, "grant_type")):
            with self.subTest(name):
                if name != "grant":
                    body = ["grant_type=app_token"] + body
                since = self.cloud.last_seq()
                status, text, _ = self.form_post("/anonymous/app/auth/token", body)
                self.assertEqual(status, 200)
                self.assertNotEqual(json.loads(text)["code"], 0)
                self.assertFalse(self.cloud.wait({"type": "http"}, since)["checks"][check])

    # --- cloud control, HTTP-DNS, tracking ---------------------------------------------------------------

    def test_cloud_control_default_fixed_and_queued_answers(self):
        target = "/yelm/v1.0/config?client_id=c1&did=d1&link=wss"
        status, text, _ = self.request("GET", target)
        self.assertEqual(status, 200)
        self.assertEqual(json.loads(text)["version"], 1)
        self.assertEqual(self.last_http()["query_pairs"][2], ["link", "wss"])

        fixed = {"version": 4, "requestInterval": 30, "linkWss": True, "clear": {"httpdns": True}}
        self.cloud.call("set_http", path="/yelm/v1.0/config", answer={"json": fixed})
        self.cloud.call("queue_http", path="/yelm/v1.0/config", answers=[{"status": 503, "body": "busy"}])
        self.assertEqual(self.request("GET", target)[:2], (503, "busy"))
        self.assertEqual(json.loads(self.request("GET", target)[1]), fixed)
        self.assertEqual(json.loads(self.request("GET", target)[1]), fixed)
        self.cloud.call("set_http", path="/yelm/v1.0/config", answer=None)
        self.assertEqual(json.loads(self.request("GET", target)[1])["version"], 1)
        self.assertEqual(self.request("GET", "/yelm/v1.0/config?client_id=c1&did=d1&link=tcp")[0], 400)

    def test_gslb_answers_the_access_alias(self):
        status, text, _ = self.request("GET", "/gslb/?protocol=ws&list=127.0.0.1&did=d1")
        self.assertEqual(status, 200)
        alias = self.cloud.info["access_alias"] or "127.0.0.1"
        self.assertEqual(json.loads(text), {"S": "Ok", "R": {"wifi": {"127.0.0.1": [alias]}}})
        self.cloud.call("set_options", options={"gslb_addresses": ["127.0.0.9", "127.0.0.1"]})
        self.assertEqual(json.loads(self.request("GET", "/gslb/?protocol=ws&list=h&did=d1")[1])["R"]["wifi"]["h"],
                         ["127.0.0.9", "127.0.0.1"])

    def test_track_upload(self):
        document = {"app_id": "a", "data": [{"type": "client.perf.log.keep-alive"}], "did": "d", "env": {}}
        status, _, _ = self.request("POST", "/track/perf", json.dumps(document, separators=(",", ":")),
                                    {"Content-Type": "application/json"})
        self.assertEqual(status, 200)
        self.assertEqual(self.last_http()["json"], document)
        status, _, _ = self.request("POST", "/track/perf", json.dumps(document),
                                    {"Content-Type": "application/json", "Content-Encoding": "gzip"})
        self.assertEqual(status, 400)
        status, _, _ = self.request("POST", "/track/perf", "{not json", {"Content-Type": "application/json"})
        self.assertEqual(status, 400)

    # --- scripting and transport ---------------------------------------------------------------------

    def test_scripted_http_answers(self):
        path = "/track/perf"
        body, headers = '{"data":[]}', {"Content-Type": "application/json"}
        self.cloud.call("queue_http", path=path, answers=[
            {"status": 204}, {"action": "close"}, {"action": "service", "delay_ms": 300},
            {"raw": "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"},
            {"status": 200, "json": {"a": 1}, "headers": {"Set-Cookie": "YELM-Encryption-Token=t; Max-Age=60"}}])
        self.assertEqual(self.request("POST", path, body, headers)[0], 204)
        with self.assertRaises(http.client.RemoteDisconnected):
            self.request("POST", path, body, headers)
        started = time.monotonic()
        self.assertEqual(self.request("POST", path, body, headers)[0], 200)
        self.assertGreaterEqual(time.monotonic() - started, 0.25)
        self.assertEqual(self.request("POST", path, body, headers)[:2], (200, "ok"))
        status, text, response_headers = self.request("POST", path, body, headers)
        self.assertEqual((status, json.loads(text)), (200, {"a": 1}))
        self.assertEqual(response_headers["Set-Cookie"], "YELM-Encryption-Token=t; Max-Age=60")
        actions = [e["action"] for e in self.cloud.events(self.since, types=["http"])]
        self.assertEqual(actions, ["answer", "close", "service", "answer", "answer"])

    def test_unknown_path_wrong_method_and_plain_http(self):
        self.assertEqual(self.request("GET", "/nothing/here")[0], 404)
        self.assertEqual(self.request("POST", "/gslb/?protocol=ws&list=h&did=d", "")[0], 405)
        status, _, _ = self.request("GET", "/gslb/?protocol=ws&list=h&did=d", secure=False)
        self.assertEqual(status, 200)
        self.assertFalse(self.cloud.events(self.since, types=["http"])[-1]["tls"])


if __name__ == "__main__":
    unittest.main()
