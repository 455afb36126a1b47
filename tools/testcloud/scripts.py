"""What tests script: queued upgrade answers, queued and fixed HTTP answers, and the behaviour options."""

import copy

LONG_ACCESS_PATH = "/speech/v1.0/longaccess"
PROBE_PATH = "/speech/v1.0/hijack_detect"
PATH_ALIASES = {"longaccess": LONG_ACCESS_PATH, "probe": PROBE_PATH}

_PROBE_DEFAULTS = {
    # "json": {"msg", "crc32"}; "not_json": a text that is no JSON; "binary": a binary frame; "none": nothing
    "hello_kind": "json",
    "hello_msg": "hello",
    "hello_crc32": None,  # None: the right CRC of hello_msg
    "status_code": None,  # None: 200 when the ack checks out, else 400
    "send_status": True,
}

DEFAULT_OPTIONS = {
    # Long access: PINGs get no PONG while this is set (it applies to open connections at once).
    "ignore_pings": False,
    # The plain-ws challenge, read when a connection is established.
    "challenge": {
        "send": True,  # False: withhold it
        "delay_ms": 0,
        "kind": "text",  # "binary": sent as a binary frame, which the client must not take
        "aes_token": True,  # True: a new token; False: none; a text: that token
        "token_expires_in": 86400,  # None: the member is left out
        "text": None,  # a text: sent (encrypted) instead of the built challenge
        "preface": [],  # texts sent (encrypted) before the challenge
        "close_on_bad_ack": True,
    },
    "probe": {"ws": dict(_PROBE_DEFAULTS), "wss": dict(_PROBE_DEFAULTS)},
    # HTTP services
    "token_expires_in": 3600,
    "rsa_key_lifetime_ms": 86400000,
    "cloud_control": {"version": 1, "requestInterval": 30, "linkWss": False,
                      "clear": {"httpdns": False, "publickey": False, "AESkey": False, "nmapcache": False,
                                "logcache": False}},
    "gslb_addresses": None,  # None: the access alias 127.0.0.2 when bound, else 127.0.0.1
    "device_sign": None,  # None: any non-empty device-token sign is accepted
}

# Members whose value is free-form: merged as a whole, not member by member.
_OPAQUE = {"cloud_control", "gslb_addresses", "preface", "text", "aes_token", "token_expires_in", "status_code",
           "hello_crc32", "device_sign"}


def _merge(target, changes, where):
    for key, value in changes.items():
        if key not in target:
            raise ValueError("unknown option %s%s" % (where, key))
        if isinstance(target[key], dict) and key not in _OPAQUE:
            if not isinstance(value, dict):
                raise ValueError("option %s%s takes an object" % (where, key))
            _merge(target[key], value, where + key + ".")
        else:
            target[key] = copy.deepcopy(value)


def resolve_path(path):
    return PATH_ALIASES.get(path, path)


class Scripts:
    def __init__(self):
        self.reset()

    def reset(self):
        self.options = copy.deepcopy(DEFAULT_OPTIONS)
        self._upgrades = []  # [(path, mode, answer)] in queue order
        self._http_queue = {}  # path -> [answer]
        self._http_fixed = {}  # path -> answer

    def set_options(self, changes):
        candidate = copy.deepcopy(self.options)
        _merge(candidate, changes, "")
        self.options = candidate

    def queue_upgrades(self, path, mode, answers):
        if mode not in ("ws", "wss", "any"):
            raise ValueError("mode must be ws, wss or any")
        for answer in answers:
            check_upgrade_answer(answer)
            self._upgrades.append((resolve_path(path), mode, answer))

    def take_upgrade(self, path, mode):
        for i, (p, m, answer) in enumerate(self._upgrades):
            if p == path and m in (mode, "any"):
                del self._upgrades[i]
                return answer
        return None

    def pending_upgrades(self):
        return [{"path": p, "mode": m, "answer": a} for p, m, a in self._upgrades]

    def queue_http(self, path, answers):
        for answer in answers:
            check_http_answer(answer)
        self._http_queue.setdefault(path, []).extend(answers)

    def set_http(self, path, answer):
        if answer is None:
            self._http_fixed.pop(path, None)
        else:
            check_http_answer(answer)
            self._http_fixed[path] = answer

    def take_http(self, path):
        queue = self._http_queue.get(path)
        if queue:
            return queue.pop(0)
        return self._http_fixed.get(path)


_UPGRADE_KEYS = {"action", "status", "sub_code", "www_authenticate", "headers", "omit_headers", "body", "delay_ms",
                 "hang_ms"}
_HTTP_KEYS = {"action", "status", "json", "body", "headers", "delay_ms", "hang_ms", "raw"}


def check_upgrade_answer(answer):
    if not isinstance(answer, dict) or not set(answer) <= _UPGRADE_KEYS:
        raise ValueError("bad upgrade answer %r (members: %s)" % (answer, ", ".join(sorted(_UPGRADE_KEYS))))
    action = answer.get("action", "answer")
    if action not in ("answer", "accept", "close", "reset", "hang"):
        raise ValueError("bad upgrade action %r" % action)
    if action == "answer" and not isinstance(answer.get("status"), int):
        raise ValueError("an upgrade answer needs an integer status or an action")


def check_http_answer(answer):
    if not isinstance(answer, dict) or not set(answer) <= _HTTP_KEYS:
        raise ValueError("bad HTTP answer %r (members: %s)" % (answer, ", ".join(sorted(_HTTP_KEYS))))
    if answer.get("action", "answer") not in ("answer", "service", "close", "reset", "hang"):
        raise ValueError("bad HTTP action %r" % answer.get("action"))
