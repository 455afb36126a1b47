#!/usr/bin/python3
"""The local test cloud: long access (wss, and plain ws with transport encryption), the hijack probes and the
HTTP services the engine talks to, on loopback only, scripted and observed over a JSON control channel.

  /usr/bin/python3 testcloud.py --dir DIR [--time-limit S] [--watch-stdin] [--ip-san] [--verbose]

DIR holds the test PKI (made there when missing) and receives orvane-push.json for the ports chosen. When
everything listens, one line goes to standard output and nothing more after it:

  TESTCLOUD READY {"pid":..., "ports":{"control":..,"http":..,"access":..,"speech":..}, "settings":..., ...}

The cloud exits by itself after --time-limit seconds (default 300), on the "shutdown" command, on SIGTERM or
SIGINT, and, with --watch-stdin, when its standard input reaches end of file (so a test that dies takes its
cloud with it). Its log goes to DIR/testcloud.log (and standard error with --verbose)."""

import argparse
import asyncio
import json
import logging
import os
import signal
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "testpki"))

import control  # noqa: E402
import testpki  # noqa: E402
from cloud import Cloud  # noqa: E402

READY_PREFIX = "TESTCLOUD READY "
DEFAULT_TIME_LIMIT_S = 300
MAX_TIME_LIMIT_S = 24 * 3600

log = logging.getLogger("testcloud")


def _setup_logging(directory, verbose):
    handlers = [logging.FileHandler(os.path.join(directory, "testcloud.log"))]
    if verbose:
        handlers.append(logging.StreamHandler(sys.stderr))
    logging.basicConfig(level=logging.DEBUG if verbose else logging.INFO, handlers=handlers,
                        format="%(asctime)s %(name)s %(levelname)s %(message)s")


def _watch_stdin(loop, stopped):
    def on_readable():
        try:
            data = os.read(sys.stdin.fileno(), 4096)
        except OSError:
            data = b""
        if not data:
            loop.remove_reader(sys.stdin.fileno())
            log.info("standard input closed: stopping")
            stopped.set()

    loop.add_reader(sys.stdin.fileno(), on_readable)


async def run(args):
    pki = (testpki.load_pki(args.dir) if os.path.exists(os.path.join(args.dir, testpki.PKI_INDEX))
           else testpki.make_pki(args.dir, args.ip_san))
    cloud = Cloud(pki)
    loop = asyncio.get_running_loop()
    loop.set_exception_handler(lambda _, context: log.warning("asyncio: %s", context.get("message")))
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, cloud.stopped.set)
    if args.watch_stdin:
        _watch_stdin(loop, cloud.stopped)

    cloud.bind_all()
    control_server = await control.serve_control(cloud, cloud.bind_control())
    hosts = cloud.hosts()
    cloud.settings_path = testpki.write_settings(pki, hosts["http"], hosts["access"], hosts["speech"])
    await cloud.serve()

    ready = cloud.info()
    ready.update(pid=os.getpid(), time_limit=args.time_limit, log=os.path.join(pki["dir"], "testcloud.log"))
    sys.stdout.write(READY_PREFIX + json.dumps(ready, separators=(",", ":")) + "\n")
    sys.stdout.flush()
    log.info("ready: %s", json.dumps(ready["ports"]))

    try:
        await asyncio.wait_for(cloud.stopped.wait(), args.time_limit)
        log.info("stopping")
    except asyncio.TimeoutError:
        log.warning("time limit of %d s reached: stopping", args.time_limit)
    control_server.close()
    await cloud.shutdown()
    await control_server.wait_closed()
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description="Local test cloud (loopback only).")
    parser.add_argument("--dir", required=True, help="PKI and settings directory (made when missing)")
    parser.add_argument("--time-limit", type=int, default=DEFAULT_TIME_LIMIT_S,
                        help="exit after this many seconds (default %(default)s)")
    parser.add_argument("--watch-stdin", action="store_true", help="exit when standard input closes")
    parser.add_argument("--ip-san", action="store_true",
                        help="a new PKI's server certificate also names IP 127.0.0.1")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args(argv)
    if not 0 < args.time_limit <= MAX_TIME_LIMIT_S:
        parser.error("--time-limit must be 1..%d" % MAX_TIME_LIMIT_S)
    try:
        os.makedirs(args.dir, mode=0o700, exist_ok=True)
        _setup_logging(args.dir, args.verbose)
    except OSError as e:
        sys.stderr.write("testcloud: cannot use %s: %s\n" % (args.dir, e))
        return 2
    return asyncio.run(run(args))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
