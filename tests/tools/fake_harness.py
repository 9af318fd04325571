#!/usr/bin/env python3
"""A small test harness on loopback for the runtime's test runner.

Serves a queue of suites at /test/getNextApp.jad, one descriptor per
request; each descriptor's archive URL, install-notify URL and result URL
("Harness-Result-URL") point back here, and its archive size is the size
of the file served. Once the queue is empty it answers 404. Every request
and every POST body goes to the log, one line each, after the seconds
since the start:
    12.345 GET /test/getNextApp.jad 200 TckAlpha
    12.400 POST /test/notify/1 "900 Success"

    fake_harness.py --port-file F --log L [--fail N]... [--no-listen] JAD[:JAR]...

JAR, when given, is served as the suite's archive in place of the one the
descriptor names (beside it). --fail N answers the N-th request (from 1)
with 500. The chosen port is written to F once the harness listens.
--no-listen holds the port without listening: every connection is
refused, and no other server can take the port meanwhile.
"""
import argparse
import http.server
import os
import threading
import time


class Harness:
    def __init__(self, suites, fail, log_path):
        self.queue = list(suites)
        self.archives = {}
        self.fail = set(fail)
        self.count = 0
        self.start = time.monotonic()
        self.log_file = open(log_path, "a", buffering=1)
        self.lock = threading.Lock()

    def log(self, text):
        self.log_file.write("%.3f %s\n" % (time.monotonic() - self.start, text))

    def descriptor(self, base, jad, jar):
        name = os.path.splitext(os.path.basename(jad))[0]
        self.archives[name] = jar
        lines = []
        with open(jad, encoding="utf-8") as f:
            for line in f.read().splitlines():
                key = line.split(":", 1)[0].strip()
                if key in ("MIDlet-Jar-URL", "MIDlet-Jar-Size", "MIDlet-Install-Notify", "Harness-Result-URL"):
                    continue
                lines.append(line)
        lines.append("MIDlet-Jar-URL: %s/test/%s.jar" % (base, name))
        lines.append("MIDlet-Jar-Size: %d" % os.path.getsize(jar))
        lines.append("MIDlet-Install-Notify: %s/test/notify/%s" % (base, name))
        lines.append("Harness-Result-URL: %s/test/result/%s" % (base, name))
        return name, ("\n".join(lines) + "\n").encode("utf-8")


def handler_for(harness):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def answer(self, status, body=b"", kind="text/plain", note=""):
            harness.log("%s %s %d%s" % (self.command, self.path, status, note))
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def failed(self):
            harness.count += 1
            return harness.count in harness.fail

        def do_GET(self):
            with harness.lock:
                if self.failed():
                    return self.answer(500)
                base = "http://127.0.0.1:%d" % self.server.server_address[1]
                if self.path.split("?")[0] == "/test/getNextApp.jad":
                    if not harness.queue:
                        return self.answer(404)
                    jad, jar = harness.queue.pop(0)
                    name, body = harness.descriptor(base, jad, jar)
                    return self.answer(200, body, "text/vnd.sun.j2me.app-descriptor", " " + name)
                if self.path.startswith("/test/") and self.path.endswith(".jar"):
                    jar = harness.archives.get(self.path[len("/test/"):-len(".jar")])
                    if jar is not None:
                        with open(jar, "rb") as f:
                            return self.answer(200, f.read(), "application/java-archive")
                return self.answer(404)

        def do_POST(self):
            with harness.lock:
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length).decode("utf-8", "replace")
                if self.failed():
                    return self.answer(500, note=" %r" % body)
                return self.answer(200, note=' "%s"' % body.strip())

        def log_message(self, *args):
            pass

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--fail", type=int, action="append", default=[])
    parser.add_argument("--no-listen", action="store_true")
    parser.add_argument("suites", nargs="*")
    args = parser.parse_args()
    suites = []
    for item in args.suites:
        jad, _, jar = item.partition(":")
        suites.append((jad, jar or os.path.splitext(jad)[0] + ".jar"))
    harness = Harness(suites, args.fail, args.log)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler_for(harness),
                                             bind_and_activate=not args.no_listen)
    if args.no_listen:
        server.server_bind()
    with open(args.port_file + ".tmp", "w") as f:
        f.write("%d\n" % server.server_address[1])
    os.rename(args.port_file + ".tmp", args.port_file)
    if args.no_listen:
        threading.Event().wait()
    server.serve_forever()


if __name__ == "__main__":
    main()
