"""The cloud's side of the transport encryption of plain-ws connections: the RSA-wrapped AES key and its check
value, the token table, the Date-derived IV and the AES-CBC forms of text and binary frames.

Decoding is strict (exact base64url alphabet without "=", full PKCS#7 check), stricter than a client needs to
be, so that a client fault shows up as a failed decryption in the log instead of passing unnoticed."""

import base64
import binascii
import hashlib
import re
import secrets
import time
import zlib

from cryptography.hazmat.primitives import padding, serialization
from cryptography.hazmat.primitives.asymmetric import padding as asym_padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

# Refusal sub-codes, carried in WWW-Authenticate as {"status":{"code":N}}
SUB_AES_INVALID = 40110018  # the client drops its AES key and token
SUB_RSA_UNKNOWN = 40110020  # the client drops its stored public key
SUB_RSA_INVALID = 40110021  # likewise
SUB_USE_WSS = 40110022  # the client moves to wss for three days
SUB_NO_AUTHORIZATION = 40110001  # not one of the client's known codes: it drops both records

_B64URL = re.compile(r"[A-Za-z0-9_-]*")
_KEY_FORM = re.compile(rb"[0-9a-f]{16}")


def b64url_encode(data):
    return base64.urlsafe_b64encode(data).decode().rstrip("=")


def b64url_decode(text):
    """Base64url without "=" padding; raises ValueError for any other text."""
    if not _B64URL.fullmatch(text) or len(text) % 4 == 1:
        raise ValueError("not base64url without padding")
    return base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))


def crc32_hex(data):
    """CRC-32 (zlib's) written least significant byte first, lower-case hex."""
    return (zlib.crc32(data) & 0xFFFFFFFF).to_bytes(4, "little").hex()


def md5_hex(data):
    return hashlib.md5(data).hexdigest()


def iv_from_date(date_value):
    """IV = MD5 of the Date header's bytes as they arrived."""
    return hashlib.md5(date_value.encode("latin-1")).digest()


def aes_encrypt(key, iv, data):
    padder = padding.PKCS7(128).padder()
    padded = padder.update(data) + padder.finalize()
    encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    return encryptor.update(padded) + encryptor.finalize()


def aes_decrypt(key, iv, data):
    """Raises ValueError unless data is whole blocks ending in valid PKCS#7 padding."""
    if not data or len(data) % 16:
        raise ValueError("cipher text is not whole AES blocks")
    decryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).decryptor()
    padded = decryptor.update(data) + decryptor.finalize()
    unpadder = padding.PKCS7(128).unpadder()
    return unpadder.update(padded) + unpadder.finalize()


def aes_decrypt_no_padding(key, iv, data):
    if not data or len(data) % 16:
        raise ValueError("cipher text is not whole AES blocks")
    decryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).decryptor()
    return decryptor.update(data) + decryptor.finalize()


class Channel:
    """Key and IV of one connection; the IV restarts for every frame."""

    def __init__(self, key, iv):
        self.key = key
        self.iv = iv

    def encode_text(self, text):
        return b64url_encode(aes_encrypt(self.key, self.iv, text.encode()))

    def decode_text(self, wire_text):
        """Raises ValueError (bad base64url, padding or UTF-8)."""
        return aes_decrypt(self.key, self.iv, b64url_decode(wire_text)).decode("utf-8")

    def encode_binary(self, data):
        return aes_encrypt(self.key, self.iv, data)

    def decode_binary(self, data):
        return aes_decrypt(self.key, self.iv, data)


class KeyRing:
    """The RSA private keys by key id (the built-in default's and the key service's)."""

    def __init__(self, pki):
        self._keys = {}
        for entry in pki["rsa_keys"]:
            with open(entry["private_key_path"], "rb") as f:
                self._keys[entry["key_id"]] = serialization.load_pem_private_key(f.read(), password=None)

    def unwrap(self, key_id, wrapped):
        """The 16-byte AES key; raises KeyError for an unknown id, ValueError for a bad wrap."""
        private = self._keys[key_id]
        return private.decrypt(wrapped, asym_padding.PKCS1v15())


class TokenTable:
    """Encryption tokens handed out in challenges: token -> key, with the lifetime the challenge gave."""

    def __init__(self):
        self._tokens = {}

    def issue(self, key, lifetime_s):
        token = b64url_encode(secrets.token_bytes(24))
        self.remember(token, key, lifetime_s)
        return token

    def remember(self, token, key, lifetime_s):
        expires = time.time() + lifetime_s if lifetime_s is not None else None
        self._tokens[token] = (key, expires)

    def lookup(self, token):
        entry = self._tokens.get(token)
        if entry is None:
            return None
        key, expires = entry
        if expires is not None and time.time() > expires:
            return None
        return key

    def clear(self):
        self._tokens.clear()

    def listing(self):
        return [{"token": t, "key": k.decode("latin-1"), "expires_at": e} for t, (k, e) in self._tokens.items()]


class Refusal(Exception):
    """An upgrade the cloud refuses: HTTP status and, for 401, the sub-code."""

    def __init__(self, status, text, sub_code=None):
        super().__init__(text)
        self.status = status
        self.sub_code = sub_code


def open_channel(request, keyring, tokens):
    """Checks the transport-encryption headers of a plain-ws upgrade.

    Returns (Channel, info) or raises Refusal; info records how the key was found."""
    info = {"source": None, "key_id": None, "crc_ok": None, "token": None, "key": None}
    date = request.header("Date")
    token = request.header("YELM-Encryption-Token")
    key_header = request.header("YELM-Encryption-Key")
    crc = request.header("YELM-Encryption-CRC")
    if date is None:
        raise Refusal(400, "no Date header (the IV comes from it)")
    if token is not None and key_header is not None:
        raise Refusal(400, "both YELM-Encryption-Token and YELM-Encryption-Key")
    if token is not None:
        info.update(source="token", token=token)
        key = tokens.lookup(token)
        if key is None:
            raise Refusal(401, "unknown or expired encryption token", SUB_AES_INVALID)
    elif key_header is not None:
        info["source"] = "key"
        if not key_header.startswith("pubkeyid:") or ",key:" not in key_header:
            raise Refusal(401, "YELM-Encryption-Key is not pubkeyid:<id>,key:<b64url>", SUB_RSA_INVALID)
        key_id, _, wrapped64 = key_header[len("pubkeyid:"):].partition(",key:")
        info["key_id"] = key_id
        try:
            key = keyring.unwrap(key_id, b64url_decode(wrapped64))
        except KeyError:
            raise Refusal(401, "unknown public key id", SUB_RSA_UNKNOWN)
        except ValueError:
            raise Refusal(401, "the wrapped key does not decrypt", SUB_RSA_INVALID)
        info["key"] = key.decode("latin-1")
        if not _KEY_FORM.fullmatch(key):
            raise Refusal(401, "the AES key is not 16 lower-case hex characters", SUB_RSA_INVALID)
        info["crc_ok"] = crc == crc32_hex(key)
        if not info["crc_ok"]:
            raise Refusal(401, "YELM-Encryption-CRC does not match the key", SUB_RSA_INVALID)
    else:
        raise Refusal(400, "no transport-encryption headers")
    info["key"] = key.decode("latin-1")
    return Channel(key, iv_from_date(date)), info


def decode_authorization(channel, value):
    """The plain Authorization text of a plain-ws upgrade; raises ValueError."""
    try:
        return channel.decode_text(value)
    except (ValueError, binascii.Error, UnicodeDecodeError) as e:
        raise ValueError("Authorization does not decrypt: %s" % e)
