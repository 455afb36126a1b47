"""The test PKI: its command line, and orvane-push.json in exactly the form of docs/settings.md."""

import base64
import json
import os
import stat
import subprocess
import tempfile
import unittest

from cryptography import x509
from cryptography.hazmat.primitives.asymmetric import ec, rsa
from cryptography.hazmat.primitives.serialization import load_pem_public_key

PYTHON = "/usr/bin/python3"
TESTPKI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "testpki.py")


class SettingsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory(prefix="testpki-test-")
        pki_dir = os.path.join(cls.dir.name, "pki")
        out = subprocess.run([PYTHON, "-B", TESTPKI, pki_dir, "--http", "localhost:1001", "--access",
                              "127.0.0.1:1002", "--speech", "localhost:1003"], check=True, capture_output=True,
                             timeout=60)
        cls.summary = json.loads(out.stdout)
        cls.path = cls.summary["settings"]
        with open(cls.path) as f:
            cls.settings = json.load(f)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_members_and_hosts(self):
        s = self.settings
        self.assertEqual(set(s), {"account_profile_url", "oauth", "probe", "anonymous", "test_endpoints"})
        self.assertEqual(s["account_profile_url"], "https://localhost:1001/sso/profile?")
        self.assertEqual(set(s["oauth"]), {"client_id", "client_secret", "auth_code", "redirect_url"})
        self.assertEqual(set(s["test_endpoints"]), {"hosts", "trust_roots", "default_rsa_public_key",
                                                    "default_rsa_key_id"})
        hosts = s["test_endpoints"]["hosts"]
        self.assertEqual(hosts, {"account": "localhost:1001", "oauth_account": "localhost:1001",
                                 "cloud_control": "localhost:1001", "tracker": "localhost:1001",
                                 "http_dns": "localhost:1001", "access": "127.0.0.1:1002",
                                 "speech": "localhost:1003"})
        self.assertTrue(all(isinstance(v, str) and v for v in s["oauth"].values()))

    def test_file_is_private(self):
        mode = os.stat(self.path).st_mode
        self.assertEqual(stat.S_IMODE(mode), 0o600)
        self.assertEqual(os.stat(self.path).st_uid, os.getuid())
        self.assertEqual(stat.S_IMODE(os.stat(os.path.dirname(self.path)).st_mode), 0o700)

    def test_trust_root_signed_the_localhost_certificate(self):
        roots = self.settings["test_endpoints"]["trust_roots"]
        self.assertEqual(len(roots), 1)
        ca = x509.load_pem_x509_certificate(roots[0].encode())
        with open(os.path.join(self.summary["dir"], "server.pem"), "rb") as f:
            server = x509.load_pem_x509_certificate(f.read())
        self.assertEqual(server.issuer, ca.subject)
        ca.public_key().verify(server.signature, server.tbs_certificate_bytes,
                               ec.ECDSA(server.signature_hash_algorithm))
        names = server.extensions.get_extension_for_class(x509.SubjectAlternativeName).value
        self.assertEqual(names.get_values_for_type(x509.DNSName), ["localhost"])
        self.assertEqual(names.get_values_for_type(x509.IPAddress), [])

    def test_default_key_forms(self):
        pem = self.settings["test_endpoints"]["default_rsa_public_key"]
        lines = pem.split("\n")
        self.assertEqual(len(pem), 451)
        self.assertEqual(lines[0], "-----BEGIN PUBLIC KEY-----")
        self.assertEqual([len(line) for line in lines[1:8]], [64] * 6 + [8])
        self.assertEqual(lines[8:], ["-----END PUBLIC KEY-----", ""])
        key = load_pem_public_key(pem.encode())
        self.assertIsInstance(key, rsa.RSAPublicKey)
        self.assertEqual(key.key_size, 2048)
        key_id = self.settings["test_endpoints"]["default_rsa_key_id"]
        self.assertEqual(len(key_id), 24)
        self.assertEqual(len(base64.b64decode(key_id, validate=True)), 16)

    def test_probe_and_anonymous_forms(self):
        p = self.settings["probe"]
        self.assertEqual(set(p), {"Authorization", "DeviceId", "YELM-Encryption-CRC", "YELM-Encryption-Key",
                                  "YELM-Encryption-Token"})
        self.assertRegex(p["DeviceId"], r"^[0-9a-f]{32}$")
        self.assertRegex(p["YELM-Encryption-CRC"], r"^[0-9a-f]{8}$")
        self.assertRegex(p["YELM-Encryption-Key"], r"^pubkeyid:[A-Za-z0-9_-]{22},key:[A-Za-z0-9_-]{342}$")
        self.assertRegex(p["YELM-Encryption-Token"], r"^[A-Za-z0-9_-]{26}\.[A-Za-z0-9_-]{107}\.[A-Za-z0-9_-]{22}$")
        self.assertRegex(p["Authorization"], r"^[A-Za-z0-9_-]{555}$")
        a = self.settings["anonymous"]
        self.assertEqual(set(a), {"aes_key", "aes_iv"})
        self.assertRegex(a["aes_key"], r"^[0-9a-f]{32}$")
        self.assertRegex(a["aes_iv"], r"^[0-9a-f]{32}$")

    def test_ip_san_on_request_and_directory_reuse(self):
        pki_dir = os.path.join(self.dir.name, "ip")
        subprocess.run([PYTHON, "-B", TESTPKI, pki_dir, "--ip-san"], check=True, capture_output=True, timeout=60)
        with open(os.path.join(pki_dir, "server.pem"), "rb") as f:
            server = x509.load_pem_x509_certificate(f.read())
        names = server.extensions.get_extension_for_class(x509.SubjectAlternativeName).value
        self.assertEqual([str(a) for a in names.get_values_for_type(x509.IPAddress)], ["127.0.0.1"])
        with open(os.path.join(pki_dir, "ca.pem")) as f:
            ca_before = f.read()
        subprocess.run([PYTHON, "-B", TESTPKI, pki_dir], check=True, capture_output=True, timeout=60)
        with open(os.path.join(pki_dir, "ca.pem")) as f:
            self.assertEqual(f.read(), ca_before)


if __name__ == "__main__":
    unittest.main()
