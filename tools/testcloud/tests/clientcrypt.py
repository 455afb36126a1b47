"""The client side of the transport encryption, written for the tests from the protocol, not from the cloud's
code: key wrapping, check value, Date-derived IV and the frame forms."""

import base64
import binascii
import email.utils
import hashlib
import secrets

from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric import padding as rsa_padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

HEX = "abcdef1234567890"


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def unb64url(text):
    return base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))


def crc32_lsb_hex(data):
    return binascii.crc32(data).to_bytes(4, "little").hex()


def http_date():
    # The client's form: day of the month without zero fill.
    text = email.utils.formatdate(usegmt=True)
    day, rest = text.split(", ", 1)
    return "%s, %s" % (day, rest.lstrip("0"))


def new_key():
    return "".join(secrets.choice(HEX) for _ in range(16)).encode()


def _pad(data):
    n = 16 - len(data) % 16
    return data + bytes([n]) * n


def _unpad(data):
    n = data[-1]
    if not 1 <= n <= 16 or data[-n:] != bytes([n]) * n:
        raise ValueError("bad padding")
    return data[:-n]


class ClientChannel:
    def __init__(self, key, date):
        self.key = key
        self.date = date
        self.iv = hashlib.md5(date.encode()).digest()

    def _enc(self, data):
        e = Cipher(algorithms.AES(self.key), modes.CBC(self.iv)).encryptor()
        return e.update(_pad(data)) + e.finalize()

    def _dec(self, data):
        d = Cipher(algorithms.AES(self.key), modes.CBC(self.iv)).decryptor()
        return _unpad(d.update(data) + d.finalize())

    def encode_text(self, text):
        return b64url(self._enc(text.encode()))

    def decode_text(self, wire):
        return self._dec(unb64url(wire)).decode()

    def encode_binary(self, data):
        return self._enc(data)

    def decode_binary(self, data):
        return self._dec(data)


def key_headers(public_pem, key_id, key, crc=None):
    public = serialization.load_pem_public_key(public_pem.encode())
    wrapped = public.encrypt(key, rsa_padding.PKCS1v15())
    return {"YELM-Encryption-Key": "pubkeyid:%s,key:%s" % (key_id, b64url(wrapped)),
            "YELM-Encryption-CRC": crc if crc is not None else crc32_lsb_hex(key)}
