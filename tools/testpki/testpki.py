#!/usr/bin/python3
"""Test PKI made at test time: a CA, a server certificate for "localhost", the transport RSA key pairs with
their key ids, the test credentials, and the orvane-push.json that points the engine at the local test cloud.

Everything lives in one private directory (mode 0700, files 0600). The directory's pki.json indexes it; the
cloud loads it with load_pki(). Nothing here is a real secret: every value is drawn anew for each directory.

Command line:
  testpki.py DIR [--ip-san] [--http HOST:PORT --access HOST:PORT --speech HOST:PORT]
makes the PKI in DIR (unless it is there already) and, when the three hosts are given, writes
DIR/orvane-push.json. It prints a JSON summary on stdout.
"""

import argparse
import base64
import datetime
import ipaddress
import json
import os
import secrets
import string
import sys

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec, rsa
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

PKI_INDEX = "pki.json"
SETTINGS_NAME = "orvane-push.json"
B64URL_ALPHABET = string.ascii_letters + string.digits + "-_"
HEX_ALPHABET = "0123456789abcdef"

# Validity window of the certificates: long enough for any test run, short enough to be obviously a test.
CERT_BACKDATE = datetime.timedelta(hours=1)
CERT_LIFETIME = datetime.timedelta(days=2)


def _random_text(alphabet, count):
    return "".join(secrets.choice(alphabet) for _ in range(count))


def _write_private(path, data):
    if isinstance(data, str):
        data = data.encode()
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "wb") as f:
        f.write(data)
    os.chmod(path, 0o600)


def _key_pem(key):
    return key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                             serialization.NoEncryption())


def _name(common_name):
    return x509.Name([x509.NameAttribute(NameOID.ORGANIZATION_NAME, "Orvane test PKI"),
                      x509.NameAttribute(NameOID.COMMON_NAME, common_name)])


def _make_ca(common_name, now):
    key = ec.generate_private_key(ec.SECP256R1())
    cert = (x509.CertificateBuilder()
            .subject_name(_name(common_name))
            .issuer_name(_name(common_name))
            .public_key(key.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(now - CERT_BACKDATE)
            .not_valid_after(now + CERT_LIFETIME)
            .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
            .add_extension(x509.KeyUsage(digital_signature=True, content_commitment=False, key_encipherment=False,
                                         data_encipherment=False, key_agreement=False, key_cert_sign=True,
                                         crl_sign=True, encipher_only=False, decipher_only=False), critical=True)
            .add_extension(x509.SubjectKeyIdentifier.from_public_key(key.public_key()), critical=False)
            .sign(key, hashes.SHA256()))
    return key, cert


def _make_server_cert(ca_key, ca_cert, ip_san, now):
    key = ec.generate_private_key(ec.SECP256R1())
    names = [x509.DNSName("localhost")]
    if ip_san:
        names.append(x509.IPAddress(ipaddress.ip_address("127.0.0.1")))
    cert = (x509.CertificateBuilder()
            .subject_name(_name("localhost"))
            .issuer_name(ca_cert.subject)
            .public_key(key.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(now - CERT_BACKDATE)
            .not_valid_after(now + CERT_LIFETIME)
            .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
            .add_extension(x509.SubjectAlternativeName(names), critical=False)
            .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
            .add_extension(x509.KeyUsage(digital_signature=True, content_commitment=False, key_encipherment=False,
                                         data_encipherment=False, key_agreement=True, key_cert_sign=False,
                                         crl_sign=False, encipher_only=False, decipher_only=False), critical=True)
            .add_extension(x509.SubjectKeyIdentifier.from_public_key(key.public_key()), critical=False)
            .add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(ca_key.public_key()), critical=False)
            .sign(ca_key, hashes.SHA256()))
    return key, cert


def _make_transport_key(role, directory):
    key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    # The key id is 24 characters of standard base64 (16 bytes), the form of the built-in default id.
    key_id = base64.b64encode(secrets.token_bytes(16)).decode()
    private_file = "rsa-%s.key" % role
    _write_private(os.path.join(directory, private_file), _key_pem(key))
    public_pem = key.public_key().public_bytes(serialization.Encoding.PEM,
                                               serialization.PublicFormat.SubjectPublicKeyInfo).decode()
    return {"role": role, "key_id": key_id, "private_key": private_file, "public_key": public_pem}


def _probe_credentials():
    # The forms the probe endpoint expects; the values are random for each PKI.
    key_id = _random_text(B64URL_ALPHABET, 22)
    return {
        "Authorization": _random_text(B64URL_ALPHABET, 555),
        "DeviceId": _random_text(HEX_ALPHABET, 32),
        "YELM-Encryption-CRC": _random_text(HEX_ALPHABET, 8),
        "YELM-Encryption-Key": "pubkeyid:" + key_id + ",key:" + _random_text(B64URL_ALPHABET, 342),
        "YELM-Encryption-Token": ".".join(_random_text(B64URL_ALPHABET, n) for n in (26, 107, 22)),
    }


def make_pki(directory, ip_san=False):
    """Makes a complete PKI in directory (created when missing) and returns its index (see load_pki)."""
    os.makedirs(directory, mode=0o700, exist_ok=True)
    os.chmod(directory, 0o700)
    now = datetime.datetime.now(datetime.timezone.utc)

    ca_key, ca_cert = _make_ca("Orvane test CA", now)
    server_key, server_cert = _make_server_cert(ca_key, ca_cert, ip_san, now)
    # A CA that signed nothing here: trusting only it must make every TLS handshake fail.
    _, other_ca_cert = _make_ca("Orvane unrelated test CA", now)

    pem = serialization.Encoding.PEM
    _write_private(os.path.join(directory, "ca.pem"), ca_cert.public_bytes(pem))
    _write_private(os.path.join(directory, "ca.key"), _key_pem(ca_key))
    _write_private(os.path.join(directory, "server.pem"), server_cert.public_bytes(pem))
    _write_private(os.path.join(directory, "server.key"), _key_pem(server_key))
    _write_private(os.path.join(directory, "other-ca.pem"), other_ca_cert.public_bytes(pem))

    index = {
        "ca_cert": "ca.pem",
        "ca_key": "ca.key",
        "server_cert": "server.pem",
        "server_key": "server.key",
        "other_ca_cert": "other-ca.pem",
        "server_ip_san": bool(ip_san),
        # "default" stands in for the built-in key; "service" is what the key service hands out.
        "rsa_keys": [_make_transport_key("default", directory), _make_transport_key("service", directory)],
        "oauth": {
            "client_id": "".join(secrets.choice(string.digits) for _ in range(18)),
            # Characters that form-encoding must change, so that a missing or wrong encoding is caught.
            "client_secret": secrets.token_urlsafe(18) + "~+/ =",
            "auth_code": secrets.token_hex(16),
            "redirect_url": "https://localhost/oauth/callback?state=test&x=1",
        },
        "probe": _probe_credentials(),
        "anonymous": {
            "aes_key": secrets.token_hex(16),
            "aes_iv": secrets.token_hex(16),
            # Not part of orvane-push.json: engine configuration keys the tests set themselves.
            "api_key": secrets.token_urlsafe(15),
            "sign_secret": secrets.token_hex(16),
            "package_name": "org.orvane.test",
            "cert_md5": secrets.token_hex(16),
            "cert_sha256": secrets.token_hex(32),
        },
    }
    _write_private(os.path.join(directory, PKI_INDEX), json.dumps(index, indent=1, sort_keys=True) + "\n")
    return load_pki(directory)


def load_pki(directory):
    """Reads the index of a PKI directory; adds "dir", absolute paths ("*_path") and the CA PEM text."""
    with open(os.path.join(directory, PKI_INDEX)) as f:
        index = json.load(f)
    index["dir"] = os.path.abspath(directory)
    for name in ("ca_cert", "ca_key", "server_cert", "server_key", "other_ca_cert"):
        index[name + "_path"] = os.path.join(index["dir"], index[name])
    for key in index["rsa_keys"]:
        key["private_key_path"] = os.path.join(index["dir"], key["private_key"])
    with open(index["ca_cert_path"]) as f:
        index["ca_pem"] = f.read()
    return index


def transport_key(index, role):
    return next(k for k in index["rsa_keys"] if k["role"] == role)


def settings_document(index, http_host, access_host, speech_host):
    """The orvane-push.json document (docs/settings.md) for a cloud reachable at the three hosts."""
    default_key = transport_key(index, "default")
    anonymous = index["anonymous"]
    return {
        # The account web service's profile address, which every service-token request carries.
        "account_profile_url": "https://%s/sso/profile?" % http_host,
        "oauth": dict(index["oauth"]),
        "probe": dict(index["probe"]),
        "anonymous": {"aes_key": anonymous["aes_key"], "aes_iv": anonymous["aes_iv"]},
        "test_endpoints": {
            "hosts": {
                "account": http_host,
                "oauth_account": http_host,
                "cloud_control": http_host,
                "tracker": http_host,
                "http_dns": http_host,
                "access": access_host,
                "speech": speech_host,
            },
            "trust_roots": [index["ca_pem"]],
            "default_rsa_public_key": default_key["public_key"],
            "default_rsa_key_id": default_key["key_id"],
        },
    }


def write_settings(index, http_host, access_host, speech_host, path=None):
    """Writes orvane-push.json (mode 0600, as the engine requires) and returns its path."""
    path = path or os.path.join(index["dir"], SETTINGS_NAME)
    document = settings_document(index, http_host, access_host, speech_host)
    _write_private(path, json.dumps(document, indent=2, sort_keys=True) + "\n")
    return path


def main(argv):
    parser = argparse.ArgumentParser(description="Make the test PKI and orvane-push.json.")
    parser.add_argument("dir")
    parser.add_argument("--ip-san", action="store_true", help="also name IP 127.0.0.1 in the server certificate")
    parser.add_argument("--http", help="host:port of the HTTP services (account, cloud control, ...)")
    parser.add_argument("--access", help="host:port of the plain-ws long access and probe")
    parser.add_argument("--speech", help="host:port of the wss long access and probe")
    args = parser.parse_args(argv)
    if os.path.exists(os.path.join(args.dir, PKI_INDEX)):
        index = load_pki(args.dir)
    else:
        index = make_pki(args.dir, args.ip_san)
    summary = {"dir": index["dir"], "ca": index["ca_cert_path"]}
    hosts = (args.http, args.access, args.speech)
    if any(hosts):
        if not all(hosts):
            parser.error("--http, --access and --speech go together")
        summary["settings"] = write_settings(index, *hosts)
    print(json.dumps(summary))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
