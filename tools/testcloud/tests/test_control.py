"""The control channel, the cloud's lifetime and its loopback-only ports."""

import ipaddress
import json
import os
import re
import socket
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rawclient  # noqa: E402
from cloudproc import CloudProcess, Control, ControlError  # noqa: E402

EXIT_TIMEOUT_S = 30


def listening_addresses(pid):
    """Local addresses of the TCP sockets that process pid listens on, from /proc."""
    inodes = set()
    for fd in os.listdir("/proc/%d/fd" % pid):
        try:
            target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
        except OSError:
            continue
        m = re.fullmatch(r"socket:\[(\d+)\]", target)
        if m:
            inodes.add(m.group(1))
    found = []
    for table, v6 in (("/proc/net/tcp", False), ("/proc/net/tcp6", True)):
        with open(table) as f:
            for line in f.readlines()[1:]:
                fields = line.split()
                if fields[3] != "0A" or fields[9] not in inodes:
                    continue
                address, port = fields[1].split(":")
                raw = bytes.fromhex(address)
                raw = b"".join(raw[i:i + 4][::-1] for i in range(0, len(raw), 4))
                found.append((ipaddress.ip_address(raw), int(port, 16)))
    return found


class ControlTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cloud = CloudProcess()

    @classmethod
    def tearDownClass(cls):
        cls.cloud.stop()

    def test_every_port_listens_on_loopback_only(self):
        found = listening_addresses(self.cloud.info["pid"])
        ports = {port for _, port in found}
        self.assertTrue(set(self.cloud.ports.values()) <= ports, found)
        for address, _ in found:
            self.assertTrue(address.is_loopback, address)

    def test_bad_requests_get_errors_and_the_channel_stays_usable(self):
        for request in (b"not json\n", b"[1]\n", b'{"cmd":"nope"}\n', b'{"cmd":"queue_upgrade","answers":[{}]}\n',
                        b'{"cmd":"queue_upgrade","answers":[{"status":401}],"mode":"tcp"}\n',
                        b'{"cmd":"set_options","options":{"challenge":{"delay":1}}}\n'):
            with self.subTest(request):
                with socket.create_connection(("127.0.0.1", self.cloud.ports["control"]), timeout=10) as s:
                    f = s.makefile("rwb")
                    f.write(request + b'{"cmd":"ping"}\n')
                    f.flush()
                    first, second = json.loads(f.readline()), json.loads(f.readline())
                self.assertFalse(first["ok"])
                self.assertTrue(first["error"])
                self.assertTrue(second["ok"])

    def test_wait_times_out_or_wakes_on_the_event(self):
        since = self.cloud.last_seq()
        with self.assertRaisesRegex(ControlError, "timeout"):
            self.cloud.wait({"type": "http", "path": "/never"}, since, timeout_ms=200)

        other = Control(self.cloud.ports["control"])  # a second connection to the same cloud
        result = {}
        waiter = threading.Thread(target=lambda: result.update(
            event=other.wait({"type": "http", "path": "/gslb/"}, since, timeout_ms=20000)))
        waiter.start()
        try:
            sock = rawclient.connect(self.cloud.ports["http"])
            sock.sendall(b"GET /gslb/?protocol=ws&list=h&did=d HTTP/1.1\r\nHost: x\r\n\r\n")
            self.assertEqual(rawclient.read_head(sock)[0], 200)
            sock.close()
        finally:
            waiter.join()
            other.close()
        self.assertEqual(result["event"]["path"], "/gslb/")

    def test_reset_drops_scripts_but_keeps_the_sequence(self):
        self.cloud.call("queue_upgrade", answers=[{"status": 500}], count=3)
        self.cloud.call("set_options", options={"ignore_pings": True})
        before = self.cloud.last_seq()
        self.cloud.call("reset")
        self.assertEqual(self.cloud.call("queue_upgrade", answers=[])["pending"], [])
        self.assertFalse(self.cloud.call("get_options")["options"]["ignore_pings"])
        sock = rawclient.connect(self.cloud.ports["http"])
        sock.sendall(b"GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n")
        rawclient.read_head(sock)
        sock.close()
        self.assertGreater(self.cloud.wait({"type": "http"}, before)["seq"], before)

    def test_malformed_http_is_answered_400(self):
        sock = rawclient.connect(self.cloud.ports["http"])
        sock.sendall(b"NONSENSE\r\n\r\n")
        self.assertEqual(rawclient.read_head(sock)[0], 400)
        sock.close()


class LifetimeTest(unittest.TestCase):
    def test_time_limit_ends_the_cloud(self):
        cloud = CloudProcess(time_limit=2, watch_stdin=False)
        try:
            self.assertEqual(cloud.proc.wait(EXIT_TIMEOUT_S), 0)
        finally:
            cloud.stop()

    def test_end_of_stdin_ends_the_cloud(self):
        cloud = CloudProcess(watch_stdin=True)
        try:
            cloud.proc.stdin.close()
            self.assertEqual(cloud.proc.wait(EXIT_TIMEOUT_S), 0)
        finally:
            cloud.stop()

    def test_shutdown_command_and_sigterm(self):
        cloud = CloudProcess(watch_stdin=False)
        try:
            cloud.call("shutdown")
            self.assertEqual(cloud.proc.wait(EXIT_TIMEOUT_S), 0)
        finally:
            cloud.stop()
        cloud = CloudProcess(watch_stdin=False)
        try:
            cloud.proc.terminate()
            self.assertEqual(cloud.proc.wait(EXIT_TIMEOUT_S), 0)
        finally:
            cloud.stop()


if __name__ == "__main__":
    unittest.main()
