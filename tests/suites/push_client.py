#!/usr/bin/env python3
"""Connects to 127.0.0.1:PORT (retrying while nothing listens, up to 90 s),
sends LINE and a line feed, and prints the line that comes back.

  push_client.py PORT LINE
"""
import socket
import sys
import time


def main():
    port, line = int(sys.argv[1]), sys.argv[2]
    deadline = time.monotonic() + 90
    while True:
        try:
            s = socket.create_connection(("127.0.0.1", port), timeout=5)
            break
        except OSError:
            if time.monotonic() > deadline:
                print("nothing listens")
                return 1
            time.sleep(0.5)
    s.settimeout(90)
    s.sendall(line.encode() + b"\n")
    reply = b""
    while not reply.endswith(b"\n"):
        chunk = s.recv(100)
        if not chunk:
            break
        reply += chunk
    print(reply.decode(errors="replace").rstrip("\n") or "(closed without a reply)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
