#!/usr/bin/env python3
"""A scripted HTTP proxy on loopback for CONNECT tunnels, around a run.

Usage: tunnel_proxy.py COMMAND...  Starts Debian's tinyproxy (Basic
authentication, login vylo:s3cret) and this proxy, names this proxy with that
login in the run's registry (VYLO_TEST_REGISTRY), passes this proxy's control
port as -Dproxy.control, runs COMMAND and stops both. A machine without
tinyproxy skips the test (status 77).

Control port, one command per line, each answer ending with a line "end":
- "next relay": the next connection is relayed byte for byte to tinyproxy.
- "next tunnel STATUS": the next CONNECT is answered with the status line
  STATUS and a blank line, then relayed to the host and port it names.
- "next answer TEXT": the next CONNECT is answered with TEXT ("\\r", "\\n"
  and "\\xNN" escapes; "pad:N" adds N bytes of a header) and its end of
  stream, then the proxy waits for the client to close.
- "report": waits (up to 40 s) until the last connection ended, then gives
  its CONNECT head, one line each as "head: LINE", and "client_closed=1" when
  the client closed its end.
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

TINYPROXY = "/usr/bin/tinyproxy"
NETWORK_KEY = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvale\\VYlo Trel\\Network\\"


def listener():
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", 0))
    s.listen(8)
    return s


def free_port():
    s = listener()
    port = s.getsockname()[1]
    s.close()
    return port


def pump(source, target):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            target.sendall(data)
    except OSError:
        pass
    try:
        target.shutdown(socket.SHUT_WR)
    except OSError:
        pass


def read_head(sock):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(1)
        if not chunk:
            break
        data += chunk
    return data


def unescape(text):
    if text.startswith("pad:"):
        return "HTTP/1.1 200 OK\r\nX-Pad: " + "a" * int(text[4:]) + "\r\n\r\n"
    return text.encode("latin-1").decode("unicode_escape")


class Proxy:
    def __init__(self, tinyproxy_port):
        self.tinyproxy_port = tinyproxy_port
        self.plan = "tunnel HTTP/1.0 200 Connection established"
        self.head = b""
        self.client_closed = False
        self.done = threading.Event()
        self.done.set()

    def serve(self, sock):
        while True:
            client, _ = sock.accept()
            plan, self.plan = self.plan, "tunnel HTTP/1.0 200 Connection established"
            self.head, self.client_closed = b"", False
            self.done.clear()
            threading.Thread(target=self.connection, args=(client, plan), daemon=True).start()

    def connection(self, client, plan):
        try:
            kind, _, argument = plan.partition(" ")
            if kind == "relay":
                upstream = socket.create_connection(("127.0.0.1", self.tinyproxy_port))
                self.head = read_head(client)
                upstream.sendall(self.head)
                self.relay(client, upstream)
                return
            self.head = read_head(client)
            if kind == "answer":
                client.sendall(unescape(argument).encode("latin-1"))
                client.shutdown(socket.SHUT_WR)
                client.settimeout(40)
                try:
                    while client.recv(4096):
                        pass
                    self.client_closed = True
                except OSError:
                    pass
                return
            target = self.head.split(b"\r\n")[0].split(b" ")[1].decode("latin-1")
            host, _, port = target.rpartition(":")
            upstream = socket.create_connection((host, int(port)))
            client.sendall(argument.encode("latin-1") + b"\r\n\r\n")
            self.relay(client, upstream)
        except OSError:
            pass
        finally:
            client.close()
            self.done.set()

    def relay(self, client, upstream):
        back = threading.Thread(target=pump, args=(upstream, client), daemon=True)
        back.start()
        pump(client, upstream)
        self.client_closed = True
        back.join(40)
        upstream.close()

    def control(self, sock):
        while True:
            conn, _ = sock.accept()
            reader = conn.makefile("r", encoding="latin-1", newline="\n")
            for line in reader:
                line = line.rstrip("\n")
                if line.startswith("next "):
                    self.plan = line[5:]
                    answer = "ok\n"
                elif line == "report":
                    self.done.wait(40)
                    lines = self.head.decode("latin-1").split("\r\n")
                    answer = "".join("head: %s\n" % l for l in lines if l)
                    answer += "client_closed=%d\n" % self.client_closed
                else:
                    answer = "error unknown command\n"
                conn.sendall((answer + "end\n").encode("latin-1"))
            conn.close()


def main():
    if not os.access(TINYPROXY, os.X_OK):
        print("tunnel_proxy.py: tinyproxy missing (tools/setup.sh installs it)")
        sys.exit(77)
    scratch = tempfile.mkdtemp(prefix="vylo-tunnel-")
    tinyproxy = None
    try:
        tiny_port = free_port()
        with open(os.path.join(scratch, "tinyproxy.conf"), "w") as f:
            f.write("Port %d\nListen 127.0.0.1\nTimeout 30\nMaxClients 16\nAllow 127.0.0.1\n"
                    "BasicAuth vylo s3cret\nLogFile \"%s/tinyproxy.log\"\nLogLevel Info\n" % (tiny_port, scratch))
        tinyproxy = subprocess.Popen([TINYPROXY, "-d", "-c", os.path.join(scratch, "tinyproxy.conf")],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            try:
                socket.create_connection(("127.0.0.1", tiny_port), 0.5).close()
                break
            except OSError:
                time.sleep(0.05)
        proxy = Proxy(tiny_port)
        proxy_socket, control_socket = listener(), listener()
        threading.Thread(target=proxy.serve, args=(proxy_socket,), daemon=True).start()
        threading.Thread(target=proxy.control, args=(control_socket,), daemon=True).start()
        env = dict(os.environ)
        env["VYLO_EXTRA_ARGS"] = (env.get("VYLO_EXTRA_ARGS", "") + " -Dproxy.control=%d"
                                  % control_socket.getsockname()[1]).strip()
        env["VYLO_TEST_REGISTRY"] = ("[%s]\nProxyServer=127.0.0.1:%d\nProxyUser=vylo\nProxyPassword=s3cret\n"
                                     % (NETWORK_KEY, proxy_socket.getsockname()[1]))
        status = subprocess.call(sys.argv[1:], env=env)
        if status != 0:
            path = os.path.join(scratch, "tinyproxy.log")
            if os.path.exists(path):
                print("---- tinyproxy.log")
                print(open(path, errors="replace").read()[-3000:])
        sys.exit(status)
    finally:
        if tinyproxy is not None:
            tinyproxy.terminate()
            tinyproxy.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
