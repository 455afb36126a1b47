"""The cloud's log of everything it saw and did, readable and awaitable over the control channel.

Each event is a JSON object with "seq" (1, 2, ... for the life of the process, also across resets), "time"
(Unix seconds, float) and "type". Waiters are woken on every new event; nobody polls."""

import asyncio
import json
import logging
import time

log = logging.getLogger("testcloud")
LOG_LINE_CHARS = 2000

MAX_EVENTS = 50000


def _lookup(event, dotted):
    value = event
    for part in dotted.split("."):
        if isinstance(value, dict) and part in value:
            value = value[part]
        elif isinstance(value, list) and part.isdigit() and int(part) < len(value):
            value = value[int(part)]
        else:
            return _MISSING
    return value


_MISSING = object()


def matches(event, match):
    """True when every dotted path of match has the given value in event.

    A value may also be {"$contains": text} (substring of a string value), {"$exists": bool} or
    {"$ne": value}."""
    for path, expected in match.items():
        actual = _lookup(event, path)
        if isinstance(expected, dict) and len(expected) == 1 and next(iter(expected)).startswith("$"):
            op, arg = next(iter(expected.items()))
            if op == "$exists":
                if (actual is not _MISSING) != bool(arg):
                    return False
            elif op == "$contains":
                if not isinstance(actual, str) or arg not in actual:
                    return False
            elif op == "$ne":
                if actual is _MISSING or actual == arg:
                    return False
            else:
                raise ValueError("unknown match operator %s" % op)
        elif actual is _MISSING or actual != expected:
            return False
    return True


class EventLog:
    def __init__(self):
        self._events = []
        self._seq = 0
        self._changed = asyncio.Condition()

    @property
    def last_seq(self):
        return self._seq

    def add(self, type_, **fields):
        self._seq += 1
        event = {"seq": self._seq, "time": time.time(), "type": type_}
        event.update(fields)
        self._events.append(event)
        log.info("%s", json.dumps(event, default=str)[:LOG_LINE_CHARS])
        if len(self._events) > MAX_EVENTS:
            del self._events[: len(self._events) - MAX_EVENTS]
        asyncio.get_running_loop().create_task(self._notify())
        return event

    async def _notify(self):
        async with self._changed:
            self._changed.notify_all()

    def clear(self):
        self._events.clear()

    def since(self, seq, types=None):
        return [e for e in self._events if e["seq"] > seq and (not types or e["type"] in types)]

    def find(self, match, since):
        for event in self._events:
            if event["seq"] > since and matches(event, match):
                return event
        return None

    async def wait(self, match, since, timeout_s):
        """The first event after since that matches; None when none came within the time-out."""
        deadline = asyncio.get_running_loop().time() + timeout_s
        async with self._changed:
            while True:
                event = self.find(match, since)
                if event is not None:
                    return event
                left = deadline - asyncio.get_running_loop().time()
                if left <= 0:
                    return None
                try:
                    await asyncio.wait_for(self._changed.wait(), left)
                except asyncio.TimeoutError:
                    pass
