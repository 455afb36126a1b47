"""Paced, batched sends of many text frames on one open WebSocket connection, for benchmarks.

A frame is made from a template by replacing each placeholder with its sequence number, encrypted when the
session's mode asks for it and framed, a batch at a time, just before it is due; the frames of a batch go out
in one write. Each frame's send time (CLOCK_MONOTONIC nanoseconds, the clock every process on the machine
shares) is taken right before that write, so a receiver that stamps arrival on the same clock measures the
whole trip. Nothing is logged per frame: one "paced_send" event sums the run up."""

import asyncio
import socket
import time

import wire

MAX_FRAMES = 1000000
MAX_BATCH = 1024
# Frames are written once the transport holds less than this; more waits for the peer to read.
HIGH_WATER_BYTES = 4 * 1024 * 1024


class _QuietIn:
    """Replaces a session's handling of received data frames by a count while a run goes on: at tens of
    thousands of acknowledgements a second, decrypting and logging each would slow the sender itself."""

    def __init__(self, session):
        self.session = session
        self.count = 0
        self.saved = session.on_message

    async def on_message(self, kind, payload, fragments):
        self.count += 1

    def __enter__(self):
        self.session.on_message = self.on_message
        return self

    def __exit__(self, *exc):
        self.session.on_message = self.saved


def _encoder(session):
    channel = getattr(session, "channel", None)
    if channel is None:
        return lambda text: wire.frame_bytes(wire.OP_TEXT, text.encode())
    return lambda text: wire.frame_bytes(wire.OP_TEXT, channel.encode_text(text).encode())


async def send_paced(cloud, session, request):
    """{"template", "placeholder" ("@SEQ@"), "first" (0), "count", "rate" (frames/s, 0: as fast as the
    transport takes them), "batch" (1: at most this many frames per write), "quiet" (true), "stamps" (true)}
    -> {"sent", "stamps_ns" (one per frame, when asked), "acks_in" (data frames received meanwhile), "elapsed_ns"}"""
    template = request["template"]
    placeholder = request.get("placeholder", "@SEQ@")
    if not isinstance(template, str) or placeholder not in template:
        raise ValueError("the template must hold the placeholder")
    first = int(request.get("first", 0))
    count = int(request["count"])
    rate = float(request.get("rate", 0))
    batch = max(1, min(int(request.get("batch", 1)), MAX_BATCH))
    if not 0 < count <= MAX_FRAMES or rate < 0:
        raise ValueError("count must be 1..%d and rate not negative" % MAX_FRAMES)
    parts = template.split(placeholder)
    encode = _encoder(session)
    transport = session.conn.writer.transport
    sock = session.conn.writer.get_extra_info("socket")
    if sock is not None:
        # A frame waits for nothing: no coalescing with the previous one while its acknowledgement is due.
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    period_ns = int(1e9 / rate) if rate > 0 else 0
    stamps = [] if request.get("stamps", True) else None
    quiet = _QuietIn(session) if request.get("quiet", True) else None

    sent = 0
    start = time.monotonic_ns()
    if quiet:
        quiet.__enter__()
    try:
        while sent < count:
            if session.conn.writer.is_closing():
                break
            due = min(count, batch + sent)
            if period_ns:
                now = time.monotonic_ns()
                # Every frame whose time has come, at most one batch.
                ready = min(due, sent + 1 + (now - start - sent * period_ns) // period_ns)
                if ready <= sent:
                    await asyncio.sleep((start + sent * period_ns - now) / 1e9)
                    continue
                due = ready
            data = b"".join(encode(str(first + i).join(parts)) for i in range(sent, due))
            stamp = time.monotonic_ns()
            transport.write(data)
            if stamps is not None:
                stamps.extend([stamp] * (due - sent))
            sent = due
            if transport.get_write_buffer_size() > HIGH_WATER_BYTES:
                await session.conn.drain()
            else:
                await asyncio.sleep(0)  # the loop also reads what the peer sends meanwhile
    finally:
        if quiet:
            quiet.__exit__()
    elapsed = time.monotonic_ns() - start
    acks = quiet.count if quiet else None
    session.log("paced_send", first=first, sent=sent, rate=rate, batch=batch, elapsed_ns=elapsed, acks_in=acks)
    answer = {"sent": sent, "acks_in": acks, "elapsed_ns": elapsed}
    if stamps is not None:
        answer["stamps_ns"] = stamps
    return answer
