#!/usr/bin/env python3
"""An HTTP server for the installer's downloads, then the program's run.

Usage: install_server.py COMMAND...  Serves the suites packed into
the folders of $HTTP_SUITE_FILES (separated by ':', the first holding a
file wins) on 127.0.0.1 and 127.0.0.2 (one port, passed as -Dnet.http),
runs COMMAND and exits with its status. The first path part picks the
server's behaviour, the rest names the file; "%SERVER%" in a descriptor
becomes the server's URL, and status reports to notify.example.com come
here too. What the program should not see itself goes to a list that
"/events" answers (and empties):
  plain   the file                 retry   503 "Retry-After: 1" the first time
  busy    503 "Retry-After: " + the next path part, always (an event each time)
  auth    401 Basic unless user:pw digest  401 Digest
  403     403                      404     404
  gzip    the file with a Content-Encoding
  cut     half the file with its full length, then the end
  away    302 to the same file under auth/ on 127.0.0.2
  down    302 to the same file under heard/ at http://localhost
  along   302 to the same file under heard/, a path only (same server)
  heard   as auth, and whether credentials came goes to the events
  socket  302 to a socket: URL     big.jad a 1 MB descriptor
  filejar.jad  a descriptor naming a file:/// archive
  notify  a status report (POST): its body goes to the events
  stall   no answer for 20 s, then the end (the program cancels meanwhile)
  trickle the file, an archive in 20 pieces 0.3 s apart
  html    the file as "text/html", whatever it is; xhtml and wml likewise
          as an XHTML page (with a charset) and a WML deck
  huge.html  a page with a 1 MB href and 100,000 links
A name ending in "/" stands for its "index.html"; ".html" files go as "text/html".
COMMAND also finds the port in $INSTALL_SERVER_PORT.
"""
import os
import socket
import subprocess
import sys
import threading
import time

FOLDERS = os.environ.get("HTTP_SUITE_FILES", ".").split(":")
TYPES = {".jad": "text/vnd.sun.j2me.app-descriptor", ".jar": "application/java-archive", ".html": "text/html"}
PAGE_KINDS = {"html": "text/html", "xhtml": "application/xhtml+xml; charset=utf-8", "wml": "text/vnd.wap.wml"}
GOOD_AUTH = "Basic dXNlcjpwdw=="  # user:pw
events = []
retried = set()
lock = threading.Lock()
port = 0


def event(text):
    with lock:
        events.append(text)


def answer(c, code, reason, body=b"", headers=(), length=None):
    head = "HTTP/1.1 %d %s\r\n" % (code, reason)
    for h in headers:
        head += h + "\r\n"
    head += "Content-Length: %d\r\nConnection: close\r\n\r\n" % (len(body) if length is None else length)
    c.sendall(head.encode("latin-1") + body)


def read_request(c):
    data = b""
    while b"\r\n\r\n" not in data:
        more = c.recv(65536)
        if not more:
            return None
        data += more
    end = data.index(b"\r\n\r\n") + 4
    lines = data[:end].decode("latin-1").split("\r\n")
    fields = {}
    for line in lines[1:]:
        if ":" in line:
            k, v = line.split(":", 1)
            fields[k.strip().lower()] = v.strip()
    need = end + int(fields.get("content-length", "0"))
    while len(data) < need:
        more = c.recv(65536)
        if not more:
            break
        data += more
    method, path = lines[0].split(" ")[:2]
    return method, path, fields, data[end:need]


def file_bytes(name):
    for folder in FOLDERS:
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            break
    with open(path, "rb") as f:
        data = f.read()
    server = b"http://127.0.0.1:%d" % port
    return data.replace(b"%SERVER%", server).replace(b"http://notify.example.com/", server + b"/notify/")


def serve(c, local):
    request = read_request(c)
    if request is None:
        return
    method, path, fields, body = request
    parts = path.lstrip("/").split("/", 1)
    kind, name = parts[0], parts[1] if len(parts) > 1 else ""
    if kind == "events":
        with lock:
            text = "\n".join(events)
            events.clear()
        return answer(c, 200, "OK", text.encode("latin-1"))
    if kind == "notify":
        event("notify " + body.decode("latin-1"))
        return answer(c, 200, "OK")
    if kind == "big.jad":
        return answer(c, 200, "OK", b"X-Filler: 0123456789abcdef\n" * 40000, ["Content-Type: " + TYPES[".jad"]])
    if kind == "huge.html":
        page = b"<a href=" + b"a" * (1 << 20) + b".jad>Big</a>\n" + b"<a href=/plain/Two.jad>Two</a>\n" * 100000
        return answer(c, 200, "OK", page, ["Content-Type: text/html"])
    if kind == "filejar.jad":
        text = file_bytes("one.jad").replace(b"MIDlet-Jar-URL: one.jar", b"MIDlet-Jar-URL: file:///one.jar")
        return answer(c, 200, "OK", text, ["Content-Type: " + TYPES[".jad"]])
    if local == "127.0.0.2" or kind == "heard":
        event("%s asked for %s %s credentials" % (local, path, "with" if "authorization" in fields else "without"))
    if kind == "busy":
        event("busy " + name.split("/")[0])
        return answer(c, 503, "Busy", headers=["Retry-After: " + name.split("/")[0]])
    if kind == "retry" and path not in retried:
        retried.add(path)
        return answer(c, 503, "Busy", headers=["Retry-After: 1"])
    if kind in ("auth", "heard") and fields.get("authorization") != GOOD_AUTH:
        return answer(c, 401, "Who", headers=['WWW-Authenticate: Basic realm="suites"'])
    if kind == "digest":
        return answer(c, 401, "Who", headers=['WWW-Authenticate: Digest realm="suites", nonce="1"'])
    if kind in ("403", "404"):
        return answer(c, int(kind), "No")
    if kind == "away":
        return answer(c, 302, "Moved", headers=["Location: http://127.0.0.2:%d/auth/%s" % (port, name)])
    if kind == "down":
        return answer(c, 302, "Moved", headers=["Location: http://localhost:%d/heard/%s" % (port, name)])
    if kind == "along":
        return answer(c, 302, "Moved", headers=["Location: /heard/" + name])
    if kind == "stall":
        event("stalled")
        time.sleep(20)
        return None
    if kind == "socket":
        return answer(c, 302, "Moved", headers=["Location: socket://127.0.0.1:1"])
    if name == "" or name.endswith("/"):
        name += "index.html"
    try:
        data = file_bytes(name)
    except OSError:
        return answer(c, 404, "No")
    headers = ["Content-Type: " + TYPES.get(os.path.splitext(name)[1], "text/plain")]
    if kind in PAGE_KINDS:
        headers = ["Content-Type: " + PAGE_KINDS[kind]]
    if kind == "gzip":
        headers.append("Content-Encoding: gzip")
    if kind == "cut" and name.endswith(".jar"):
        return answer(c, 200, "OK", data[:len(data) // 2], headers, length=len(data))
    if kind == "trickle" and name.endswith(".jar"):
        answer(c, 200, "OK", b"", headers, length=len(data))
        piece = (len(data) + 19) // 20
        for at in range(0, len(data), piece):
            time.sleep(0.3)
            c.sendall(data[at:at + piece])
        return None
    answer(c, 200, "OK", data, headers)


def listen(address, wanted):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((address, wanted))
    s.listen(32)

    def run():
        while True:
            c, _ = s.accept()

            def one(c=c):
                try:
                    serve(c, address)
                except (OSError, ValueError):
                    pass
                finally:
                    c.close()
            threading.Thread(target=one, daemon=True).start()
    threading.Thread(target=run, daemon=True).start()
    return s.getsockname()[1]


def main():
    global port
    port = listen("127.0.0.1", 0)
    listen("127.0.0.2", port)
    env = dict(os.environ)
    env["INSTALL_SERVER_PORT"] = str(port)
    env["VYLO_EXTRA_ARGS"] = (env.get("VYLO_EXTRA_ARGS", "") + " -Dnet.http=%d" % port).strip()
    sys.exit(subprocess.call(sys.argv[1:], env=env))


if __name__ == "__main__":
    main()
