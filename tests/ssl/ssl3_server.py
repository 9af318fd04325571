#!/usr/bin/env python3
"""An SSL 3.0 server for tests (RFC 6101; RSA key exchange, RC4 suites 4 and
5), which checks what its client sends and misbehaves on request.

Usage: ssl3_server.py --pki DIR --ready FILE [--log FILE] [--extra-ports N]
DIR is made by make_pki.sh. The server listens on two ephemeral ports of
127.0.0.1 (SSL and control) and writes "ssl=<port> control=<port>" to FILE.
README.md lists the control commands, the scenarios and the report's keys."""
import argparse
import os
import socket
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ssl3_crypto as crypto  # noqa: E402
from ssl3_connection import IDLE_SECONDS, KEY_VALUES, Connection, parse_plan  # noqa: E402


class Server:
    def __init__(self, pki, log):
        self.key = crypto.RsaKey(open(os.path.join(pki, "server.key.der"), "rb").read())
        self.chains = {}
        for name in KEY_VALUES["chain"]:
            folder = os.path.join(pki, "chains", name)
            count = len(os.listdir(folder))
            self.chains[name] = [open(os.path.join(folder, "%d.der" % i), "rb").read() for i in range(count)]
        self.log = log
        self.lock = threading.Condition()
        self.plan = {"scenario": "echo"}
        self.default_plan = {"scenario": "echo"}
        self.sessions = {}
        self.active = 0
        self.count = 0
        self.latest = None  # the connection accepted last
        self.stopped = threading.Event()

    def find_session(self, session_id):
        with self.lock:
            return self.sessions.get(session_id)

    def keep_session(self, session_id, state):
        with self.lock:
            self.sessions[session_id] = state

    def finished(self, connection):
        lines = report_lines(connection)
        with self.lock:
            self.active -= 1
            connection.done = True
            self.lock.notify_all()
            if self.log:
                with open(self.log, "a") as f:
                    f.write("connection %d: %s\n" % (connection.number, "; ".join(lines)))

    def accept_ssl(self, listener):
        while True:
            sock, _ = listener.accept()
            with self.lock:
                plan, self.plan = self.plan, dict(self.default_plan)
                self.active += 1
                self.count += 1
                self.latest = Connection(self, sock, self.count, plan)
                threading.Thread(target=self.latest.run, daemon=True).start()

    def control(self, sock):
        with sock, sock.makefile("rwb") as stream:
            for line in stream:
                words = line.decode("utf-8", "replace").split()
                answer = self.command(words)
                stream.write(("".join(a + "\n" for a in answer) + "end\n").encode())
                stream.flush()
                if words == ["quit"]:
                    self.stopped.set()
                    return

    def command(self, words):
        if not words:
            return ["error empty command"]
        name = words[0]
        if name in ("next", "default"):
            try:
                plan = parse_plan(words[1:])
            except ValueError as e:
                return ["error %s" % e]
            with self.lock:
                self.plan = plan
                if name == "default":
                    self.default_plan = dict(plan)
            return ["ok"]
        if name == "report":
            # The client has usually just closed its end: wait for the server's.
            with self.lock:
                self.lock.wait_for(lambda: self.active == 0, IDLE_SECONDS + 10)
                latest = self.latest
            return report_lines(latest) if latest else ["error no connection yet"]
        if name == "sessions":
            with self.lock:
                return [session_id.hex() for session_id in self.sessions]
        if name == "forget":
            with self.lock:
                self.sessions.clear()
            return ["ok"]
        if name == "quit":
            return ["ok"]
        return ["error unknown command " + name]

    def accept_control(self, listener):
        while True:
            sock, _ = listener.accept()
            threading.Thread(target=self.control, args=(sock,), daemon=True).start()


def report_lines(connection):
    """key=value lines of a connection's report; "state" says whether it has ended."""
    report = dict(connection.report)  # one atomic copy while the connection may run on
    report["state"] = "finished" if connection.done else "open"
    return ["%s=%s" % item for item in report.items()]


def listen():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    return listener


def main():
    parser = argparse.ArgumentParser(description="SSL 3.0 test server")
    parser.add_argument("--pki", required=True)
    parser.add_argument("--ready", required=True)
    parser.add_argument("--log")
    parser.add_argument("--extra-ports", type=int, default=0,
                        help="more SSL ports served alike, for clients that key sessions by port")
    args = parser.parse_args()
    server = Server(args.pki, args.log)
    ssl_listeners = [listen() for _ in range(1 + args.extra_ports)]
    control_listener = listen()
    for listener in ssl_listeners:
        threading.Thread(target=server.accept_ssl, args=(listener,), daemon=True).start()
    threading.Thread(target=server.accept_control, args=(control_listener,), daemon=True).start()
    ports = [listener.getsockname()[1] for listener in ssl_listeners]
    line = "ssl=%d control=%d" % (ports[0], control_listener.getsockname()[1])
    if args.extra_ports:
        line += " extra=" + ",".join(map(str, ports[1:]))
    temp = args.ready + ".tmp"
    with open(temp, "w") as f:
        f.write(line + "\n")
    os.rename(temp, args.ready)
    server.stopped.wait()


if __name__ == "__main__":
    main()
