#!/usr/bin/env python3
"""Checks the SSL test server with a small SSL 3.0 client of its own: full
handshakes of both suites with data both ways, a resumption, a bad MAC from
the server, and RC4 against RFC 6229.
Usage: selftest.py (needs openssl for make_pki.sh; exits 77 without it)."""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import rc4  # noqa: E402
import ssl3_crypto as crypto  # noqa: E402


class Client:
    """Just enough SSL 3.0 to drive the server."""

    def __init__(self, port, session=None):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        self.session = session  # (id, master) to offer
        self.messages = b""
        self.pending = b""
        self.read_keys = self.write_keys = None
        self.read_seq = self.write_seq = 0

    def send(self, content_type, data):
        if self.write_keys:
            keys, cipher = self.write_keys
            data = cipher.process(data + keys.mac(keys.client_mac, self.write_seq, content_type, data))
            self.write_seq += 1
        self.sock.sendall(bytes([content_type, 3, 0]) + len(data).to_bytes(2, "big") + data)

    def read_exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise EOFError("server closed")
            data += chunk
        return data

    def receive(self):
        header = self.read_exact(5)
        body = self.read_exact(int.from_bytes(header[3:5], "big"))
        if self.read_keys:
            keys, cipher = self.read_keys
            body = cipher.process(body)
            data, mac = body[:-keys.mac_size], body[-keys.mac_size:]
            if mac != keys.mac(keys.server_mac, self.read_seq, header[0], data):
                self.send(21, b"\x02\x14")
                raise ValueError("Bad MAC")
            self.read_seq += 1
            body = data
        return header[0], body

    def message(self):
        while len(self.pending) < 4 or len(self.pending) < 4 + int.from_bytes(self.pending[1:4], "big"):
            content_type, data = self.receive()
            assert content_type == 22, "record type %d in the handshake" % content_type
            self.pending += data
        length = 4 + int.from_bytes(self.pending[1:4], "big")
        m, self.pending = self.pending[:length], self.pending[length:]
        self.messages += m
        return m[0], m[4:]

    def send_message(self, message_type, body):
        m = bytes([message_type]) + len(body).to_bytes(3, "big") + body
        self.messages += m
        self.send(22, m)

    def finished(self, sender, master):
        expected = crypto.finished(self.messages, sender, master)
        message_type, body = self.message()
        assert message_type == 20 and body == expected, "server Finished"

    def handshake(self):
        self.client_random = os.urandom(32)
        offered = self.session[0] if self.session else b""
        self.send_message(1, b"\x03\x00" + self.client_random + bytes([len(offered)]) + offered
                          + bytes.fromhex("0004000500040100"))
        _, hello = self.message()
        server_random = hello[2:34]
        self.session_id = hello[35:35 + hello[34]]
        suite = int.from_bytes(hello[35 + hello[34]:37 + hello[34]], "big")
        if self.session and self.session_id == offered:
            master = self.session[1]
            keys = crypto.Keys(suite, master, self.client_random, server_random)
            self.expect_change_cipher_spec(keys)
            self.finished(crypto.SENDER_SERVER, master)
            self.change_cipher_spec(keys)
            self.send_message(20, crypto.finished(self.messages, crypto.SENDER_CLIENT, master))
        else:
            _, certificates = self.message()
            n, e = crypto.certificate_public_key(certificates[6:6 + int.from_bytes(certificates[3:6], "big")])
            message_type, _ = self.message()
            assert message_type == 14, "ServerHelloDone"
            self.pre_master = b"\x03\x00" + os.urandom(46)
            self.send_message(16, crypto.rsa_encrypt(n, e, self.pre_master))
            master = crypto.master_secret(self.pre_master, self.client_random, server_random)
            keys = crypto.Keys(suite, master, self.client_random, server_random)
            self.change_cipher_spec(keys)
            self.send_message(20, crypto.finished(self.messages, crypto.SENDER_CLIENT, master))
            self.expect_change_cipher_spec(keys)
            self.finished(crypto.SENDER_SERVER, master)
        self.master = master

    def change_cipher_spec(self, keys):
        self.send(20, b"\x01")
        self.write_keys, self.write_seq = (keys, keys.ciphers()[0]), 0

    def expect_change_cipher_spec(self, keys):
        assert self.receive() == (20, b"\x01"), "change_cipher_spec"
        self.read_keys, self.read_seq = (keys, keys.ciphers()[1]), 0

    def echo(self, chunks):
        got = b""
        for chunk in chunks:
            self.send(23, chunk)
        while len(got) < sum(map(len, chunks)):
            content_type, data = self.receive()
            assert content_type == 23, "record type %d" % content_type
            got += data
        assert got == b"".join(chunks), "echo differs"

    def close(self):
        self.send(21, b"\x01\x00")
        assert self.receive() == (21, b"\x01\x00"), "close_notify answered"
        self.sock.close()


class Control:
    def __init__(self, port):
        self.stream = socket.create_connection(("127.0.0.1", port), timeout=60).makefile("rw")

    def ask(self, command):
        self.stream.write(command + "\n")
        self.stream.flush()
        lines = []
        for line in self.stream:
            if line.strip() == "end":
                return lines
            lines.append(line.strip())
        raise EOFError("control closed")

    def report(self):
        return dict(line.split("=", 1) for line in self.ask("report"))


def expect(report, **wanted):
    for key, value in wanted.items():
        if report.get(key) != str(value):
            raise AssertionError("report %s=%s, want %s\n%s" % (key, report.get(key), value, report))


def main():
    failed = rc4.check()
    if failed:
        print("\n".join(failed))
        return 1
    if shutil.which("openssl") is None:
        return 77
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["sh", os.path.join(HERE, "make_pki.sh"), work], check=True)
        ready = os.path.join(work, "ready")
        server = subprocess.Popen([sys.executable, os.path.join(HERE, "ssl3_server.py"), "--pki", work,
                                   "--ready", ready])
        try:
            deadline = time.time() + 60
            while not os.path.exists(ready) and server.poll() is None and time.time() < deadline:
                time.sleep(0.05)
            ports = dict(word.split("=") for word in open(ready).read().split())
            ssl_port = int(ports["ssl"])
            control = Control(int(ports["control"]))
            sessions = {}
            for suite in (5, 4):
                assert control.ask("next echo suite=%d" % suite) == ["ok"]
                client = Client(ssl_port)
                client.handshake()
                client.echo([b"a" * 2048, b"b" * 100, b"c" * 16000])
                client.close()
                expect(control.report(), outcome="handshake-ok", suite=suite, resumed=0, client_hello_ok=1, mac_ok=1,
                       key_exchange_ok=1, client_finished_ok=1, bytes_echoed=18148,
                       client_random=client.client_random.hex(), pre_master=client.pre_master.hex())
                sessions[suite] = (client.session_id, client.master)
            client = Client(ssl_port, sessions[5])
            client.handshake()
            client.echo([b"again"])
            client.close()
            expect(control.report(), outcome="handshake-ok", resumed=1, suite=5, session_id=sessions[5][0].hex())
            assert control.ask("next echo fault=badmac") == ["ok"]
            client = Client(ssl_port)
            client.handshake()
            try:
                client.echo([b"x"])
                raise AssertionError("a bad MAC went unnoticed")
            except ValueError:
                client.sock.close()
            expect(control.report(), outcome="handshake-ok", alert_received="2/20 bad_record_mac")
            assert control.ask("quit") == ["ok"]
            server.wait(30)
        finally:
            if server.poll() is None:
                server.terminate()
    print("ssl3 server self-test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
