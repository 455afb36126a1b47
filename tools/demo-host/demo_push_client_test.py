"""The demo push client against a push pipe played here: it must print every push whole, short or long, a long
one arriving as one message or as pieces (byte 1 of each piece but the last set to 1)."""

import os
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

PIPE_NAME = "C18BBFA5-2E51-4C8B-8421-D1F43620389E_OrvanePush"
CLIENT = os.environ.get("DEMO_PUSH_CLIENT", "")


def varint(n):
    out = bytearray()
    while True:
        byte = n & 0x7F
        n >>= 7
        out.append(byte | (0x80 if n else 0))
        if not n:
            return bytes(out)


def push_request(instructions):
    """PushRequest{type 1, authorization "auth", instructions}."""
    text = instructions.encode()
    return b"\x08\x01" + b"\x12\x04auth" + b"\x1a" + varint(len(text)) + text


class DemoPushClientTest(unittest.TestCase):
    def test_pushes_of_every_length_are_printed_whole(self):
        pushes = [
            ("short", "{}\n", 1),
            ("over 128 KiB in one message", "a" * (300 * 1024) + "\n", 1),
            ("3 MiB in pieces", "b" * (3 * 1024 * 1024) + "\n", 4),
        ]
        with tempfile.TemporaryDirectory() as pipes:
            os.chmod(pipes, 0o755)
            server = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
            server.bind(os.path.join(pipes, PIPE_NAME))
            server.listen(1)
            server.settimeout(20)
            env = dict(os.environ, ORVANE_PIPE_DIR=pipes)
            client = subprocess.Popen([CLIENT, "--count", str(len(pushes)), "--seconds", "20"], env=env,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            output = []
            reader = threading.Thread(target=lambda: output.append(client.stdout.read()))
            reader.start()
            try:
                conn, _ = server.accept()
                conn.settimeout(20)
                conn.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1024 * 1024)  # the module's send buffer
                self.assertEqual(conn.recv(64)[:1], b"\x01")  # the name frame
                self.assertEqual(conn.recv(64), b"\x00\x00\x00\x00")  # the hello
                for _, instructions, pieces in pushes:
                    payload = push_request(instructions)
                    size = -(-len(payload) // pieces)
                    parts = [payload[i:i + size] for i in range(0, len(payload), size)]
                    for i, part in enumerate(parts):
                        conn.sendall(bytes([0, 1 if i + 1 < len(parts) else 0, 0, 0]) + part)
                self.assertEqual(client.wait(timeout=30), 0)
                conn.close()
            finally:
                if client.poll() is None:
                    client.kill()
                    client.wait()
                reader.join()
                server.close()
        text = output[0].decode(errors="replace")
        self.assertEqual(text.count("client: PushRequest type=1 authorization=<4 bytes>"), len(pushes), text[:2000])
        for what, instructions, _ in pushes:
            self.assertIn(instructions, text, what)


if __name__ == "__main__":
    CLIENT = sys.argv.pop(1) if len(sys.argv) > 1 else CLIENT
    unittest.main()
