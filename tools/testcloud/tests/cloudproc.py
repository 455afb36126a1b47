"""Starts the test cloud as a child process for the cloud's own tests and talks to its control channel.

Kept apart from the cloud's code on purpose: the tests reach the cloud only through its process, its ports and
its control channel, as the engine's tests will."""

import json
import os
import select
import shutil
import socket
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CLOUD = os.path.join(os.path.dirname(HERE), "testcloud.py")
PYTHON = "/usr/bin/python3"
READY_PREFIX = "TESTCLOUD READY "
READY_TIMEOUT_S = 30
STOP_TIMEOUT_S = 10


class ControlError(Exception):
    pass


class Control:
    """One connection to the control channel (opened at the first call)."""

    def __init__(self, port):
        self._port = port
        self._sock = None
        self._file = None

    def call(self, cmd, timeout=30, **fields):
        """One control round trip; raises ControlError for an answer with "ok" false."""
        if self._sock is None:
            self._sock = socket.create_connection(("127.0.0.1", self._port), timeout=timeout)
            self._file = self._sock.makefile("rwb")
        self._sock.settimeout(timeout)
        request = dict(fields, cmd=cmd)
        self._file.write(json.dumps(request).encode() + b"\n")
        self._file.flush()
        line = self._file.readline()
        if not line:
            raise ControlError("control channel closed")
        answer = json.loads(line)
        if not answer.get("ok"):
            raise ControlError(answer.get("error"))
        return answer

    def wait(self, match, since=0, timeout_ms=10000):
        return self.call("wait", match=match, since=since, timeout_ms=timeout_ms,
                         timeout=timeout_ms / 1000 + 10)["event"]

    def events(self, since=0, types=None):
        return self.call("events", since=since, types=types)["events"]

    def last_seq(self):
        return self.call("events", since=1 << 62)["last"]

    def close(self):
        if self._sock is not None:
            self._file.close()
            self._sock.close()
            self._sock = None


class CloudProcess:
    def __init__(self, time_limit=240, extra_args=(), watch_stdin=True):
        self.dir = tempfile.mkdtemp(prefix="testcloud-test-")
        args = [PYTHON, "-B", CLOUD, "--dir", os.path.join(self.dir, "cloud"), "--time-limit", str(time_limit)]
        if watch_stdin:
            args.append("--watch-stdin")
        args.extend(extra_args)
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=None)
        self.info = self._read_ready()
        self.control = Control(self.ports["control"])

    def _read_ready(self):
        deadline = time.monotonic() + READY_TIMEOUT_S
        buffered = b""
        fd = self.proc.stdout.fileno()
        while b"\n" not in buffered:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                self.stop()
                raise RuntimeError("the cloud did not become ready in %d s" % READY_TIMEOUT_S)
            chunk = os.read(fd, 65536)
            if not chunk:
                self.stop()
                raise RuntimeError("the cloud exited before it was ready")
            buffered += chunk
        line = buffered.split(b"\n")[0].decode()
        if not line.startswith(READY_PREFIX):
            self.stop()
            raise RuntimeError("unexpected first line: %r" % line)
        return json.loads(line[len(READY_PREFIX):])

    @property
    def ports(self):
        return self.info["ports"]

    def settings(self):
        with open(self.info["settings"]) as f:
            return json.load(f)

    def call(self, cmd, timeout=30, **fields):
        return self.control.call(cmd, timeout, **fields)

    def wait(self, match, since=0, timeout_ms=10000):
        return self.control.wait(match, since, timeout_ms)

    def events(self, since=0, types=None):
        return self.control.events(since, types)

    def last_seq(self):
        return self.control.last_seq()

    def stop(self):
        """Asks the cloud to stop, then closes its stdin; kills it only if it ignores both."""
        try:
            if self.proc.poll() is None and hasattr(self, "control"):
                try:
                    self.call("shutdown", timeout=5)
                except (OSError, ControlError, ValueError):
                    pass
                self.control.close()
            if self.proc.stdin:
                self.proc.stdin.close()
            try:
                self.proc.wait(STOP_TIMEOUT_S)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
            self.proc.stdout.close()
        finally:
            shutil.rmtree(self.dir, ignore_errors=True)
        return self.proc.returncode
