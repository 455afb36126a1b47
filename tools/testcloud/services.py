"""The cloud's HTTP services: the RSA key service, the three token services, cloud control, the HTTP-DNS
resolver and the tracking upload.

Each service checks the request as strictly as its form is fixed and answers what the client relies on; a
request that is wrong gets a refusal whose JSON body says why, and every check lands in the "http" event as
"checks" (name -> bool) and "errors" (texts), so a test can see exactly what the client got wrong."""

import hashlib
import json
import secrets
import time
import urllib.parse
import zlib

import litecrypt
import wire

def form_encode(text):
    """application/x-www-form-urlencoded as the client writes it: A-Z a-z 0-9 * - . _ kept, space as +."""
    out = []
    for b in text.encode():
        c = chr(b)
        if c.isascii() and (c.isalnum() or c in "*-._"):
            out.append(c)
        elif c == " ":
            out.append("+")
        else:
            out.append("%%%02X" % b)
    return "".join(out)


class Check:
    """Collects the checks of one request."""

    def __init__(self):
        self.checks = {}
        self.errors = []

    def expect(self, name, ok, error):
        self.checks[name] = bool(ok)
        if not ok:
            self.errors.append(error)
        return bool(ok)

    @property
    def ok(self):
        return not self.errors


def _pairs_dict(pairs):
    return {name: value for name, value in pairs}


def _issue_tokens(cloud):
    access, refresh = secrets.token_hex(16), secrets.token_hex(16)
    cloud.issued_access_tokens.add(access)
    cloud.issued_refresh_tokens.add(refresh)
    return {"access_token": access, "refresh_token": refresh,
            "expires_in": cloud.scripts.options["token_expires_in"]}


def _refusal(status, check, extra=None):
    body = {"error": "; ".join(check.errors)}
    body.update(extra or {})
    return status, body


def rsa_public(cloud, request, check):
    q = _pairs_dict(request.query_pairs())
    check.expect("client_id", q.get("client_id"), "client_id missing or empty")
    check.expect("device_id", q.get("device_id"), "device_id missing or empty")
    check.expect("key_length", q.get("key_length") == "2048", "key_length is not 2048")
    if not check.ok:
        return _refusal(400, check)
    key = next(k for k in cloud.pki["rsa_keys"] if k["role"] == "service")
    expire_at = int(time.time() * 1000) + cloud.scripts.options["rsa_key_lifetime_ms"]
    return 200, {"key_id": key["key_id"], "public_key": key["public_key"], "expire_at": expire_at}


def oauth_token(cloud, request, check):
    oauth = cloud.pki["oauth"]
    pairs = request.query_pairs()
    q = _pairs_dict(pairs)
    check.expect("pt", q.get("pt") in ("0", "1"), "pt is neither 0 nor 1")
    if q.get("pt") == "1":
        did = None
        try:
            scope = json.loads(litecrypt.b64url_decode(q.get("scope_data", "")))
            did = scope.get("d") if isinstance(scope, dict) else None
        except ValueError:
            pass
        check.expect("scope_data", isinstance(did, str), "scope_data is not base64url of {\"d\":<device id>}")
    else:
        check.expect("scope_data", "scope_data" not in q, "scope_data with pt=0")
    check.expect("client_id", q.get("client_id") == oauth["client_id"], "client_id does not match")
    secret = q.get("client_secret", "")
    check.expect("client_secret", urllib.parse.unquote_plus(secret) == oauth["client_secret"],
                 "client_secret does not match")
    check.checks["client_secret_form_exact"] = secret == form_encode(oauth["client_secret"])
    redirect = q.get("redirect_uri", "")
    check.expect("redirect_uri", urllib.parse.unquote_plus(redirect) == oauth["redirect_url"],
                 "redirect_uri does not match")
    check.checks["redirect_uri_form_exact"] = redirect == form_encode(oauth["redirect_url"])
    grant = q.get("grant_type")
    if grant == "authorization_code":
        check.expect("code", q.get("code") == oauth["auth_code"], "code does not match")
    elif grant == "refresh_token":
        check.expect("refresh_token", q.get("refresh_token") in cloud.issued_refresh_tokens,
                     "unknown refresh token")
    else:
        check.expect("grant_type", False, "grant_type is neither authorization_code nor refresh_token")
    names = [n for n, _ in pairs]
    expected = (["pt", "scope_data"] if q.get("pt") == "1" else ["pt"]) + ["client_id", "client_secret",
                                                                           "redirect_uri", "grant_type"]
    expected.append("code" if grant == "authorization_code" else "refresh_token")
    check.checks["param_order"] = names == expected
    if not check.ok:
        return _refusal(401, check)
    return 200, _issue_tokens(cloud)


def _form_post(request, check):
    check.expect("content_type", request.header("Content-Type") == "application/x-www-form-urlencoded",
                 "Content-Type is not application/x-www-form-urlencoded")
    check.expect("date", request.header("Date"), "no Date header")
    return wire.split_form(request.body.decode("latin-1"))


def device_token(cloud, request, check):
    refresh = request.path.endswith("/refresh/token")
    pairs = _form_post(request, check)
    q = _pairs_dict(pairs)
    names = [n for n, _ in pairs]
    expected = ["client_id", "device"] + (["refresh_token"] if refresh else []) + ["sign"]
    check.expect("param_order", names == expected, "body pieces are not %s" % "&".join(expected))
    try:
        did = litecrypt.b64url_decode(q.get("device", "")).decode()
    except (ValueError, UnicodeDecodeError):
        did = ""
    check.expect("device", did, "device is not base64url of the device id")
    check.expect("client_id", q.get("client_id"), "client_id missing or empty")
    sign = cloud.scripts.options["device_sign"]
    check.expect("sign", q.get("sign") == sign if sign is not None else q.get("sign"), "sign missing or wrong")
    if refresh:
        check.expect("refresh_token", q.get("refresh_token") in cloud.issued_refresh_tokens,
                     "unknown refresh token")
    if not check.ok:
        # A refusal the client reads from "code", not from the HTTP status.
        return 200, {"code": 40110003, "message": "; ".join(check.errors)}
    return 200, {"code": 0, "result": _issue_tokens(cloud)}


def _adler32_hex(data):
    return "%08x" % (zlib.adler32(data) & 0xFFFFFFFF)


def anonymous_token(cloud, request, check):
    anonymous = cloud.pki["anonymous"]
    refresh = request.path.endswith("/refresh/token")
    pairs = _form_post(request, check)
    q = _pairs_dict(pairs)
    names = [n for n, _ in pairs]
    expected = (["grant_type", "refresh_token"] if refresh else ["grant_type"]) + [
        "client_id", "api_key", "device_id", "package_name", "md5_sign", "sha256_sign", "signature"]
    check.expect("param_order", names == expected, "body pieces are not %s" % "&".join(expected))
    check.expect("grant_type", q.get("grant_type") == ("refresh_token" if refresh else "app_token"),
                 "wrong grant_type")
    if refresh:
        check.expect("refresh_token", q.get("refresh_token") in cloud.issued_refresh_tokens,
                     "unknown refresh token")
    cid, did = q.get("client_id", ""), q.get("device_id", "")
    check.expect("client_id", cid, "client_id missing or empty")
    signature = q.get("signature", "")
    nonce = signature[3:11]
    if check.expect("signature_length", len(signature) == 69, "signature is not 69 characters"):
        expected_sha1 = hashlib.sha1((nonce + cid + anonymous["api_key"] + did + anonymous["sign_secret"])
                                     .encode()).hexdigest()
        check.expect("signature_sha1", signature[16:56] == expected_sha1, "signature digest does not match")
        check.expect("signature_adler32", signature[58:66] == _adler32_hex((nonce + did).encode()),
                     "signature checksum does not match")
    plain = (nonce + anonymous["api_key"]).encode()
    plain += b" " * (-len(plain) % 16)
    try:
        got = litecrypt.aes_decrypt_no_padding(bytes.fromhex(anonymous["aes_key"]),
                                               bytes.fromhex(anonymous["aes_iv"]),
                                               litecrypt.b64url_decode(q.get("api_key", "")))
    except ValueError:
        got = None
    check.expect("api_key", got == plain, "api_key does not decrypt to nonce + api key")
    for name, member in (("package_name", "package_name"), ("md5_sign", "cert_md5"),
                         ("sha256_sign", "cert_sha256")):
        check.expect(name, q.get(name) == anonymous[member], "%s does not match" % name)
    if not check.ok:
        return 200, {"code": 40110004, "message": "; ".join(check.errors)}
    return 200, {"code": 0, "result": _issue_tokens(cloud)}


def cloud_control(cloud, request, check):
    q = _pairs_dict(request.query_pairs())
    check.expect("client_id", q.get("client_id"), "client_id missing or empty")
    check.expect("did", q.get("did"), "did missing or empty")
    check.expect("link", q.get("link") in ("ws", "wss"), "link is neither ws nor wss")
    names = [n for n, _ in request.query_pairs()]
    check.checks["param_order"] = names == ["client_id", "did", "link"]
    if not check.ok:
        return _refusal(400, check)
    return 200, cloud.scripts.options["cloud_control"]


def gslb(cloud, request, check):
    q = _pairs_dict(request.query_pairs())
    check.expect("protocol", q.get("protocol") in ("ws", "wss", "http", "https"), "bad protocol")
    check.expect("list", q.get("list"), "list missing or empty")
    check.expect("did", q.get("did"), "did missing or empty")
    if not check.ok:
        return _refusal(400, check)
    addresses = cloud.scripts.options["gslb_addresses"] or [cloud.access_alias or "127.0.0.1"]
    return 200, {"S": "Ok", "R": {"wifi": {host: list(addresses) for host in q["list"].split(",")}}}


def track(cloud, request, check):
    check.expect("content_type", request.header("Content-Type") == "application/json",
                 "Content-Type is not application/json")
    check.expect("date", request.header("Date"), "no Date header")
    check.expect("not_compressed", request.header("Content-Encoding") is None, "Content-Encoding present")
    try:
        document = json.loads(request.body)
    except ValueError:
        document = None
    check.expect("json", isinstance(document, dict) and isinstance(document.get("data"), list),
                 "body is not a JSON object with a \"data\" array")
    if not check.ok:
        return _refusal(400, check)
    return 200, {"code": 0}


SERVICES = {
    "/ws/session/rsa/public": ("GET", rsa_public),
    "/oauth2/auth/token": ("GET", oauth_token),
    "/thirdparty/auth/token": ("POST", device_token),
    "/thirdparty/refresh/token": ("POST", device_token),
    "/anonymous/app/auth/token": ("POST", anonymous_token),
    "/anonymous/app/refresh/token": ("POST", anonymous_token),
    "/yelm/v1.0/config": ("GET", cloud_control),
    "/gslb/": ("GET", gslb),
    "/track/perf": ("POST", track),
}


def service_answer(cloud, request):
    """(status, body object or text, Check) of the service behind the request's path."""
    check = Check()
    entry = SERVICES.get(request.path)
    if entry is None:
        check.expect("path", False, "no service at this path")
        return 404, {"error": "no service at %s" % request.path}, check
    method, handler = entry
    if not check.expect("method", request.method == method, "method is not %s" % method):
        return 405, {"error": "method is not %s" % method}, check
    status, body = handler(cloud, request, check)
    return status, body, check


def describe_body(request):
    """The request body for the log: text, and its JSON or form pieces when it has that form."""
    text = request.body.decode("utf-8", "replace")
    described = {"body": text}
    if text:
        try:
            described["json"] = json.loads(text)
        except ValueError:
            pass
        if "json" not in described and "=" in text:
            described["form"] = [[n, v] for n, v in wire.split_form(text)]
    return described
