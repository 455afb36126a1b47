"""The JSON control channel: one request per line, one answer per line, on its own loopback port.

A request is {"cmd": NAME, ...}; the answer is {"ok": true, ...} or {"ok": false, "error": TEXT}. The commands
are listed in README.md; COMMANDS below is the table."""

import asyncio
import base64
import json
import logging

import fastsend
from scripts import LONG_ACCESS_PATH, resolve_path

log = logging.getLogger("testcloud")

MAX_LINE_BYTES = 16 * 1024 * 1024
MAX_WAIT_S = 600


class CommandError(Exception):
    pass


def _session(cloud, request, path=LONG_ACCESS_PATH):
    """The session a command names by "conn", else the newest open one at the path."""
    if "conn" in request and request["conn"] is not None:
        session = cloud.sessions.get(request["conn"])
        if session is None:
            raise CommandError("no open connection %r" % request["conn"])
        return session
    candidates = [s for s in cloud.sessions.values() if s.path == resolve_path(request.get("path", path))]
    if not candidates:
        raise CommandError("no open connection at %s" % resolve_path(request.get("path", path)))
    return max(candidates, key=lambda s: s.id)


def cmd_ping(cloud, request):
    return {}


def cmd_info(cloud, request):
    return {"info": cloud.info()}


def cmd_reset(cloud, request):
    cloud.reset(tokens=bool(request.get("tokens", False)), events=bool(request.get("events", True)))
    return {"last": cloud.events.last_seq}


def cmd_set_options(cloud, request):
    try:
        cloud.scripts.set_options(request.get("options", {}))
    except ValueError as e:
        raise CommandError(str(e))
    return {"options": cloud.scripts.options}


def cmd_get_options(cloud, request):
    return {"options": cloud.scripts.options}


def cmd_queue_upgrade(cloud, request):
    answers = request.get("answers")
    if not isinstance(answers, list):
        raise CommandError("answers must be a list")
    count = request.get("count", 1)
    try:
        cloud.scripts.queue_upgrades(request.get("path", "longaccess"), request.get("mode", "any"),
                                     answers * count)
    except ValueError as e:
        raise CommandError(str(e))
    return {"pending": cloud.scripts.pending_upgrades()}


def cmd_queue_http(cloud, request):
    if not isinstance(request.get("path"), str) or not isinstance(request.get("answers"), list):
        raise CommandError("queue_http needs a path and a list of answers")
    try:
        cloud.scripts.queue_http(request["path"], request["answers"] * request.get("count", 1))
    except ValueError as e:
        raise CommandError(str(e))
    return {}


def cmd_set_http(cloud, request):
    if not isinstance(request.get("path"), str):
        raise CommandError("set_http needs a path")
    try:
        cloud.scripts.set_http(request["path"], request.get("answer"))
    except ValueError as e:
        raise CommandError(str(e))
    return {}


def cmd_send(cloud, request):
    session = _session(cloud, request)
    raw = bool(request.get("raw", False))
    fragments = int(request.get("fragments", 1))
    if "text" in request:
        session.send_text(request["text"], raw=raw, fragments=fragments)
    elif "json" in request:
        session.send_text(json.dumps(request["json"], separators=(",", ":")), raw=raw, fragments=fragments)
    elif "binary_b64" in request:
        session.send_binary(base64.b64decode(request["binary_b64"]), raw=raw, fragments=fragments)
    else:
        raise CommandError("send needs text, json or binary_b64")
    return {"conn": session.id}


def cmd_close(cloud, request):
    session = _session(cloud, request)
    if request.get("drop"):
        session.drop()
    elif "payload_b64" in request:
        session.close(payload=base64.b64decode(request["payload_b64"]))
    else:
        session.close(request.get("code", 1000), request.get("reason", ""))
    return {"conn": session.id}


def cmd_reset_connection(cloud, request):
    """Ends an open connection with a TCP reset (no close frame, no FIN)."""
    session = _session(cloud, request)
    session.log("close", by="server_reset", code=None)
    session.closing = True
    session.conn.reset()
    return {"conn": session.id}


def cmd_connections(cloud, request):
    return {"connections": [s.describe() for s in sorted(cloud.sessions.values(), key=lambda s: s.id)]}


def cmd_events(cloud, request):
    types = request.get("types")
    return {"events": cloud.events.since(int(request.get("since", 0)), types), "last": cloud.events.last_seq}


async def cmd_wait(cloud, request):
    match = request.get("match")
    if not isinstance(match, dict):
        raise CommandError("wait needs a match object")
    timeout_s = min(float(request.get("timeout_ms", 5000)) / 1000, MAX_WAIT_S)
    try:
        event = await cloud.events.wait(match, int(request.get("since", 0)), timeout_s)
    except ValueError as e:
        raise CommandError(str(e))
    if event is None:
        raise CommandError("timeout: no event matched %s" % json.dumps(match))
    return {"event": event}


async def cmd_send_paced(cloud, request):
    return await fastsend.send_paced(cloud, _session(cloud, request), request)


def cmd_tokens(cloud, request):
    return {"tokens": cloud.tokens.listing()}


def cmd_shutdown(cloud, request):
    cloud.stopped.set()
    return {}


COMMANDS = {
    "ping": cmd_ping, "info": cmd_info, "reset": cmd_reset, "set_options": cmd_set_options,
    "get_options": cmd_get_options, "queue_upgrade": cmd_queue_upgrade, "queue_http": cmd_queue_http,
    "set_http": cmd_set_http, "send": cmd_send, "close": cmd_close, "connections": cmd_connections,
    "events": cmd_events, "wait": cmd_wait, "tokens": cmd_tokens, "shutdown": cmd_shutdown,
    "reset_connection": cmd_reset_connection, "send_paced": cmd_send_paced,
}


async def execute(cloud, line):
    try:
        request = json.loads(line)
        if not isinstance(request, dict) or not isinstance(request.get("cmd"), str):
            raise CommandError("a request is a JSON object with a \"cmd\" text")
        handler = COMMANDS.get(request["cmd"])
        if handler is None:
            raise CommandError("unknown command %r" % request["cmd"])
        result = handler(cloud, request)
        if asyncio.iscoroutine(result):
            result = await result
        answer = {"ok": True}
        answer.update(result)
    except CommandError as e:
        answer = {"ok": False, "error": str(e)}
    except (ValueError, TypeError, KeyError) as e:
        answer = {"ok": False, "error": "bad request: %s" % e}
    return answer


async def serve_control(cloud, sock):
    server = await asyncio.start_server(lambda r, w: _client(cloud, r, w), sock=sock, limit=MAX_LINE_BYTES)
    return server


async def _client(cloud, reader, writer):
    try:
        while True:
            line = await reader.readline()
            if not line:
                break
            if not line.strip():
                continue
            answer = await execute(cloud, line)
            writer.write(json.dumps(answer, separators=(",", ":")).encode() + b"\n")
            await writer.drain()
    except (ConnectionError, asyncio.IncompleteReadError, asyncio.LimitOverrunError, ValueError):
        pass
    finally:
        writer.close()
