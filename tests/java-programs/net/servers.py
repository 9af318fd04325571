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
    env = dict(os.environ)
    env["VYLO_EXTRA_ARGS"] = " ".join([env.get("VYLO_EXTRA_ARGS", "")] + props).strip()
    sys.exit(subprocess.call(sys.argv[1:], env=env))


if __name__ == "__main__":
    main()
