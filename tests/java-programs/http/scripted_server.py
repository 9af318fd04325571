#!/usr/bin/env python3
"""A scripted HTTP server on loopback, then the program's run.

Usage: scripted_server.py COMMAND...  Listens on a free port, runs COMMAND
with VYLO_EXTRA_ARGS extended by -Dnet.http=<port>, and exits with its
status. Every request is read whole (head, then its Content-Length or its
chunks). "/echo..." answers 200 with the exact request bytes as the body;
"/r/NAME" answers the bytes RESPONSES[NAME] and closes; "/k/NAME" answers
them and keeps the connection open until the client closes it, as a
keep-alive server does (a client that waits for the close never ends);
"/fuzz/SEED" one of them with random edits made from SEED.
"""
import os
import random
import socket
import subprocess
import sys
import threading

OK_HI = b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi"
RESPONSES = {
    "continue": b"HTTP/1.1 100 Continue\r\nX-First: 1\r\n\r\n" + OK_HI,
    "early-hints": b"HTTP/1.1 103 Early Hints\r\nLink: </s.css>\r\n\r\n" + OK_HI,
    "head": b"HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n",
    "to-close": b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nread until the server closes",
    "chunk-ext": (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                  b"5;name=value\r\nhello\r\n6\r\n world\r\n0\r\nTrailer: x\r\n\r\n"),
    "folded": b"HTTP/1.1 200 OK\r\nX-Long: one\r\n two\r\n\tthree\r\nContent-Length: 0\r\n\r\n",
    "dates": (b"HTTP/1.1 200 OK\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\nExpires: 13/1/2000\r\n"
              b"Content-Length: 0\r\n\r\n"),
    # malformed answers: each must give its own IOException
    "no-status": b"",
    "no-space": b"HTTP/1.1\r\n\r\n",
    "not-http": b"FTP/1.0 200 OK\r\n\r\n",
    "no-reason": b"HTTP/1.1 200\r\n\r\n",
    "bad-code": b"HTTP/1.1 2x0 OK\r\n\r\n",
    "long-code": b"HTTP/1.1 2000 OK\r\n\r\n",
    "no-colon": b"HTTP/1.1 200 OK\r\nBogus\r\n\r\n",
    "empty-key": b"HTTP/1.1 200 OK\r\n: v\r\n\r\n",
    "long-line": b"HTTP/1.1 200 OK\r\nX-Big: " + b"a" * 9000 + b"\r\n\r\n",
    "long-fold": b"HTTP/1.1 200 OK\r\nX-Big: a\r\n" + b" " + b"b" * 5000 + b"\r\n " + b"c" * 5000 + b"\r\n\r\n",
    "many-fields": b"HTTP/1.1 200 OK\r\n" + b"".join(b"X-%d: v\r\n" % i for i in range(101)) + b"\r\n",
    "interims": b"HTTP/1.1 102 Processing\r\n\r\n" * 9 + OK_HI,
    "no-chunk-size": b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
    "bad-chunk-size": b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n",
    "bad-chunk-end": b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhelloXX0\r\n\r\n",
    "cut-body": b"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc",
    "cut-head": b"HTTP/1.1 200 OK\r\nContent-Le",
    # answers whose end a client must see without the server closing
    "no-content": b"HTTP/1.1 204 No Content\r\nX-After: 1\r\n\r\n",
    "not-modified": b"HTTP/1.1 304 Not Modified\r\nETag: \"v1\"\r\nContent-Length: 42\r\n\r\n",
    "switching": b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\n\r\n",
    "head-chunked": b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
    "identity-chunked": (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: identity, chunked\r\n\r\n"
                         b"5\r\nhello\r\n0\r\n\r\n"),
    "negative-length": b"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nhello",
    # lengths a body's end cannot be trusted to, and equal repeats that can
    "length-twice": b"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 3\r\n\r\nhello",
    "length-unequal-list": b"HTTP/1.1 200 OK\r\nContent-Length: 5, 3\r\n\r\nhello",
    "length-huge": b"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nhello",
    "length-past-int": b"HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\nhello",
    "length-plus": b"HTTP/1.1 200 OK\r\nContent-Length: +5\r\n\r\nhello",
    "length-spaced": b"HTTP/1.1 200 OK\r\nContent-Length: 5 5\r\n\r\nhello",
    "length-empty": b"HTTP/1.1 200 OK\r\nContent-Length:\r\n\r\nhello",
    "length-trailing-comma": b"HTTP/1.1 200 OK\r\nContent-Length: 5,\r\n\r\nhello",
    "length-equal-list": b"HTTP/1.1 200 OK\r\nContent-Length: 5, 5\r\n\r\nhello",
    "length-repeated": b"HTTP/1.1 200 OK\r\nContent-Length: 5\r\ncontent-length: 05\r\n\r\nhello",
    "bare-status": b"HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nhi",
    # a megabyte for bench/http.sh, with a length and in chunks
    "mb": b"HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n" + bytes(range(256)) * 4096,
    "mb-chunked": (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                   + (b"4000\r\n" + bytes(range(256)) * 64 + b"\r\n") * 64 + b"0\r\n\r\n"),
}


FUZZ_BASES = ("continue", "early-hints", "to-close", "chunk-ext", "folded", "dates")
FUZZ_BYTES = b"\r\n :0123456789abcdefABCDEF;HTTP/1.\t\x00\xff"


def mutated(seed):
    """A valid answer with one to four random edits, the same for a seed."""
    r = random.Random(seed)
    data = bytearray(RESPONSES[r.choice(FUZZ_BASES)])
    for _ in range(r.randint(1, 4)):
        at = r.randrange(len(data) + 1)
        edit = r.randrange(5)
        if edit == 0 and at < len(data):
            data[at] = r.choice(FUZZ_BYTES)
        elif edit == 1:
            data[at:at] = bytes(r.choice(FUZZ_BYTES) for _ in range(r.randint(1, 8)))
        elif edit == 2:
            del data[at:at + r.randint(1, 8)]
        elif edit == 3:
            del data[at:]
        else:
            data[at:at] = data[at:at + r.randint(1, 40)] * r.randint(2, 4)
    return bytes(data)


def read_request(c):
    """The request's exact bytes and its path, or (None, None) at a close."""
    data = b""
    while b"\r\n\r\n" not in data:
        more = c.recv(65536)
        if not more:
            return None, None
        data += more
    end = data.index(b"\r\n\r\n") + 4
    head = data[:end].decode("latin-1")
    lines = head.split("\r\n")
    fields = {}
    for line in lines[1:]:
        if ":" in line:
            k, v = line.split(":", 1)
            fields[k.strip().lower()] = v.strip()

    def need(n):
        nonlocal data
        while len(data) < n:
            more = c.recv(65536)
            if not more:
                raise EOFError
            data += more

    if fields.get("transfer-encoding") == "chunked":
        at = end
        while True:
            while b"\r\n" not in data[at:]:
                need(len(data) + 1)
            eol = data.index(b"\r\n", at)
            size = int(data[at:eol].split(b";")[0], 16)
            at = eol + 2 + size + 2
            if size == 0:
                break
        need(at)
        end = at
    else:
        end += int(fields.get("content-length", "0"))
        need(end)
    return data[:end], lines[0].split(" ")[1]


def serve(c):
    request, path = read_request(c)
    if request is None:
        return
    if path.startswith("/r/"):
        c.sendall(RESPONSES[path[3:]])
    elif path.startswith("/k/"):
        c.sendall(RESPONSES[path[3:]])
        while c.recv(65536):
            pass
    elif path.startswith("/fuzz/"):
        c.sendall(mutated(int(path[6:])))
    else:
        c.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(request) + request)


def main():
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)

    def run():
        while True:
            c, _ = listener.accept()

            def one(c=c):
                try:
                    serve(c)
                except (OSError, EOFError, ValueError, IndexError):
                    pass
                finally:
                    c.close()
            threading.Thread(target=one, daemon=True).start()
    threading.Thread(target=run, daemon=True).start()
    env = dict(os.environ)
    prop = "-Dnet.http=%d" % listener.getsockname()[1]
    env["VYLO_EXTRA_ARGS"] = (env.get("VYLO_EXTRA_ARGS", "") + " " + prop).strip()
    sys.exit(subprocess.call(sys.argv[1:], env=env))


if __name__ == "__main__":
    main()
