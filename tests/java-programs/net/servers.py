#!/usr/bin/env python3
"""Servers on loopback for the socket programs, then the program's run.

Usage: servers.py COMMAND...  Starts the servers on free ports, runs COMMAND
with VYLO_EXTRA_ARGS extended by -Dnet.<server>=<port> for each, and exits
with its status. Servers:
  echo    sends back what it reads, closes at the end of the stream
  sink    reads to the end of the stream, answers "<count> <checksum>\\n"
  source  sends SIZE bytes of the shared pattern, then closes
  holder  accepts and sends nothing; counts connections the peer ended
  stats   answers "<ended holder connections>\\n" and closes
  closed  a port nobody listens on
  trap    listens and accepts nothing: a connection waiting on it when
          COMMAND ends fails the run (an open that must not happen)
and a DNS responder on UDP, named by VYLO_DNS_SERVERS: "echo.vylo.test" is
127.0.0.1, "silent.vylo.test" gets no answer, every other name NXDOMAIN.
"""
import os
import socket
import subprocess
import sys
import threading

SIZE = 1 << 20
ended = 0
ended_lock = threading.Lock()


def pattern(n):
    """The bytes both sides make: x = x * 1103515245 + 12345, byte = x >> 16."""
    out = bytearray(n)
    x = 1
    for i in range(n):
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        out[i] = (x >> 16) & 255
    return bytes(out)


def checksum(data, start=0):
    """Position-weighted sum, as the programs compute it."""
    s = start
    for i, b in enumerate(data):
        s = (s + b * (i % 251 + 1)) & 0x7FFFFFFF
    return s


def echo(c):
    while True:
        data = c.recv(65536)
        if not data:
            break
        c.sendall(data)


def sink(c):
    chunks = []
    while True:
        data = c.recv(65536)
        if not data:
            break
        chunks.append(data)
    data = b"".join(chunks)
    c.sendall(("%d %d\n" % (len(data), checksum(data))).encode())


SOURCE = pattern(SIZE)


def source(c):
    c.sendall(SOURCE)


def holder(c):
    global ended
    try:
        while c.recv(65536):
            pass
    except OSError:
        pass
    with ended_lock:
        ended += 1


def stats(c):
    with ended_lock:
        c.sendall(("%d\n" % ended).encode())


def serve(name, handler):
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)

    def run():
        while True:
            c, _ = listener.accept()

            def one(c=c):
                try:
                    handler(c)
                except OSError:
                    pass
                finally:
                    c.close()
            threading.Thread(target=one, daemon=True).start()
    threading.Thread(target=run, daemon=True).start()
    return "-Dnet.%s=%d" % (name, listener.getsockname()[1])


def dns_responder():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))

    def run():
        while True:
            q, peer = s.recvfrom(512)
            at, labels = 12, []
            while at < len(q) and q[at]:
                labels.append(q[at + 1:at + 1 + q[at]].decode("latin-1"))
                at += 1 + q[at]
            end = at + 5  # the root label, type and class
            name = ".".join(labels).lower()
            if name == "silent.vylo.test" or end > len(q):
                continue
            found = name == "echo.vylo.test" and q[end - 4:end - 2] == b"\x00\x01"
            reply = (q[:2] + (b"\x81\x80" if found else b"\x81\x83") + q[4:6] +
                     (b"\x00\x01" if found else b"\x00\x00") + b"\x00\x00\x00\x00" + q[12:end])
            if found:
                reply += b"\xc0\x0c\x00\x01\x00\x01\x00\x00\x00\x3c\x00\x04\x7f\x00\x00\x01"
            s.sendto(reply, peer)
    threading.Thread(target=run, daemon=True).start()
    return "127.0.0.1:%d" % s.getsockname()[1]


def closed_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return "-Dnet.closed=%d" % port


def main():
    props = [serve(n, h) for n, h in
             (("echo", echo), ("sink", sink), ("source", source), ("holder", holder), ("stats", stats))]
    props.append(closed_port())
    trap = socket.socket()
    trap.bind(("127.0.0.1", 0))
    trap.listen(8)
    props.append("-Dnet.trap=%d" % trap.getsockname()[1])
    env = dict(os.environ)
    env["VYLO_DNS_SERVERS"] = dns_responder()
    env["VYLO_EXTRA_ARGS"] = " ".join([env.get("VYLO_EXTRA_ARGS", "")] + props).strip()
    status = subprocess.call(sys.argv[1:], env=env)
    trap.setblocking(False)
    try:
        trap.accept()
        print("servers.py: a connection reached the trap port")
        status = status or 1
    except BlockingIOError:
        pass
    sys.exit(status)


if __name__ == "__main__":
    main()
