"""One connection of the SSL 3.0 test server: the server side of the
handshake (RFC 6101), the echo and HTTP modes, the checks of what the client
sends, and the scripted faults. README.md describes the plans and reports."""
import hashlib
import os
import random
import socket
import threading
import time

import ssl3_crypto as crypto

CHANGE_CIPHER_SPEC, ALERT, HANDSHAKE, APPLICATION_DATA = 20, 21, 22, 23
CLIENT_HELLO, SERVER_HELLO, CERTIFICATE, SERVER_KEY_EXCHANGE = 1, 2, 11, 12
CERTIFICATE_REQUEST, SERVER_HELLO_DONE, CLIENT_KEY_EXCHANGE, FINISHED = 13, 14, 16, 20
ALERT_NAMES = {
    0: "close_notify", 10: "unexpected_message", 20: "bad_record_mac", 30: "decompression_failure",
    40: "handshake_failure", 41: "no_certificate", 42: "bad_certificate", 43: "unsupported_certificate",
    44: "certificate_revoked", 45: "certificate_expired", 46: "certificate_unknown", 47: "illegal_parameter",
}
MAX_FRAGMENT = 1 << 14
# What the client must offer: suites 0x0005 and 0x0004, then null compression only.
EXPECTED_SUITES = bytes.fromhex("000400050004")
EXPECTED_COMPRESSION = bytes.fromhex("0100")
IDLE_SECONDS = 30

FAULTS = {"badmac", "shortheader", "shortbody", "len65535", "shortmac", "onebytealert", "closehs", "closedata",
          "badtype", "ske", "certreq", "badfinished", "datahs"}
KEY_VALUES = {
    "suite": {"3", "4", "5", "10"},
    "compression": {"0", "1"},
    "version": {"3.0", "3.1"},
    "session": {"new", "echo", "empty", "long33"},
    "chain": {"good", "unknownroot", "expired", "e3forged", "nokeyenc", "big40k", "twonames", "cnonly", "nocn",
              "cnwild"},
    "pack": {"0", "1"},
    "chunked": {"0", "1"},
}
# Faults that take the place of the server's first flight.
FIRST_FLIGHT_FAULTS = {"shortheader", "shortbody", "len65535", "badtype", "onebytealert", "datahs"}


class Eof(Exception):
    """The client closed the connection."""


class Stop(Exception):
    """The connection ends here; the report says why."""


def u16(n):
    return n.to_bytes(2, "big")


def u24(n):
    return n.to_bytes(3, "big")


def message(message_type, body):
    return bytes([message_type]) + u24(len(body)) + body


def alert_text(level, description):
    return "%d/%d %s" % (level, description, ALERT_NAMES.get(description, "unknown"))


def parse_plan(words):
    """The scenario and keys of a "next" command, or a ValueError."""
    if not words or words[0] not in ("echo", "http", "relay"):
        raise ValueError("scenario must be echo, http or relay")
    plan = {"scenario": words[0]}
    for word in words[1:]:
        key, _, value = word.partition("=")
        if key == "fault":
            if value not in FAULTS and not (value.startswith("fuzz:") and value[5:].isdigit()):
                raise ValueError("unknown fault " + value)
        elif key == "port":
            if not value.isdigit():
                raise ValueError("bad key " + word)
        elif value not in KEY_VALUES.get(key, ()):
            raise ValueError("bad key " + word)
        plan[key] = value
    return plan


class Connection:
    """One SSL connection: the handshake, then echo or HTTP, under a plan."""

    def __init__(self, server, sock, number, plan):
        self.server = server
        self.sock = sock
        self.number = number
        self.plan = plan
        self.fault = plan.get("fault", "")
        self.version = bytes([3, 1]) if plan.get("version") == "3.1" else bytes([3, 0])
        self.messages = b""  # every handshake message so far, for Finished
        self.pending = b""  # handshake bytes read but not yet taken as messages
        self.read_keys = self.write_keys = None
        self.read_seq = self.write_seq = 0
        self.close_sent = False
        self.send_lock = threading.Lock()
        self.done = False  # set by the server once the connection has ended
        self.report = {
            "scenario": plan["scenario"], "fault": self.fault or "none", "outcome": "closed",
            "alert_received": "none", "alert_sent": "none", "suite": 0, "resumed": 0, "session_id": "",
            "client_session_id": "", "client_random": "", "pre_master": "", "client_hello_ok": "none",
            "key_exchange_ok": "none", "client_finished_ok": "none", "record_version_ok": 1, "records_in": 0,
            "records_out": 0, "mac_ok": 1, "bytes_echoed": 0, "error": "none",
        }

    # ---- records

    def read_exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise Eof("end of stream after %d of %d bytes" % (len(data), n) if data else "end of stream")
            data += chunk
        return data

    def read_record(self):
        """(type, plaintext) of the client's next record, MAC checked."""
        header = self.read_exact(5)
        content_type, version, length = header[0], header[1:3], int.from_bytes(header[3:5], "big")
        number = self.report["records_in"]
        if not CHANGE_CIPHER_SPEC <= content_type <= APPLICATION_DATA:
            self.send_alert(2, 10)
            raise Stop("client record %d of type %d" % (number, content_type))
        if version != b"\x03\x00" and self.report["record_version_ok"] == 1:
            self.report["record_version_ok"] = "record %d has version %d.%d" % (number, version[0], version[1])
        if length > MAX_FRAGMENT + 2048:
            self.send_alert(2, 10)
            raise Stop("client record %d of length %d" % (number, length))
        body = self.read_exact(length)
        self.report["records_in"] += 1
        if self.read_keys:
            keys, cipher = self.read_keys
            body = cipher.process(body)
            if len(body) < keys.mac_size:
                self.mac_failed("record %d shorter than its MAC" % number)
            data, mac = body[:-keys.mac_size], body[-keys.mac_size:]
            if mac != keys.mac(keys.client_mac, self.read_seq, content_type, data):
                self.mac_failed("record %d (sequence %d) has a bad MAC" % (number, self.read_seq))
            self.read_seq += 1
            body = data
        if content_type == ALERT:
            self.alert_received(body)
        return content_type, body

    def mac_failed(self, reason):
        self.report["mac_ok"] = reason
        self.send_alert(2, 20)
        raise Stop(reason)

    def alert_received(self, body):
        if len(body) != 2:
            text = "malformed alert " + body.hex()
        else:
            text = alert_text(body[0], body[1])
        if self.report["alert_received"] == "none":
            self.report["alert_received"] = text
        if len(body) == 2 and body[1] == 0:
            return
        raise Stop("client sent alert " + text)

    def encode(self, content_type, data, bad_mac=False):
        """The record as sent: protected once change_cipher_spec was sent."""
        if self.write_keys:
            keys, cipher = self.write_keys
            mac = keys.mac(keys.server_mac, self.write_seq, content_type, data)
            if bad_mac:
                mac = mac[:-1] + bytes([mac[-1] ^ 0x01])
            data = cipher.process(data + mac)
            self.write_seq += 1
        return bytes([content_type]) + self.version + u16(len(data)) + data

    def send_raw(self, data, records=1):
        self.sock.sendall(data)
        self.report["records_out"] += records

    def send_record(self, content_type, data, bad_mac=False):
        # The relay's two directions both send: one record at a time.
        with self.send_lock:
            self.send_raw(self.encode(content_type, data, bad_mac))

    def send_alert(self, level, description):
        if self.report["alert_sent"] == "none":
            self.report["alert_sent"] = alert_text(level, description)
        if description == 0:
            self.close_sent = True
        try:
            self.send_record(ALERT, bytes([level, description]))
        except OSError:
            pass

    def send_change_cipher_spec(self, keys):
        self.send_record(CHANGE_CIPHER_SPEC, b"\x01")
        self.write_keys = (keys, keys.ciphers()[1])
        self.write_seq = 0

    def close_after_fault(self):
        """Half-close, then read what the client still says (its alert) until it closes."""
        try:
            self.sock.shutdown(socket.SHUT_WR)
        except OSError:
            pass
        self.drain()

    def drain(self):
        try:
            while True:
                self.read_record()
        except (Eof, Stop, OSError):
            pass

    # ---- handshake messages

    def next_message(self):
        """(type, body) of the next handshake message, which may span records."""
        while len(self.pending) < 4 or len(self.pending) < 4 + int.from_bytes(self.pending[1:4], "big"):
            content_type, data = self.read_record()
            if content_type != HANDSHAKE:
                self.send_alert(2, 10)
                raise Stop("record of type %d during the handshake" % content_type)
            self.pending += data
        length = 4 + int.from_bytes(self.pending[1:4], "big")
        message, self.pending = self.pending[:length], self.pending[length:]
        self.messages += message
        return message[0], message[4:]

    def expect_message(self, wanted, name):
        message_type, body = self.next_message()
        if message_type != wanted:
            self.send_alert(2, 10)
            raise Stop("message %d instead of %s" % (message_type, name))
        return body

    def read_change_cipher_spec(self, keys):
        content_type, data = self.read_record()
        if content_type != CHANGE_CIPHER_SPEC or data != b"\x01" or self.pending:
            self.send_alert(2, 10)
            raise Stop("no change_cipher_spec from the client")
        self.read_keys = (keys, keys.ciphers()[0])
        self.read_seq = 0

    def read_client_finished(self, master):
        expected = crypto.finished(self.messages, crypto.SENDER_CLIENT, master)
        body = self.expect_message(FINISHED, "Finished")
        if body != expected:
            self.report["client_finished_ok"] = "wrong hashes"
            self.send_alert(2, 40)
            raise Stop("the client's Finished is wrong")
        self.report["client_finished_ok"] = 1

    def send_finished(self, master):
        hashes = crypto.finished(self.messages, crypto.SENDER_SERVER, master)
        if self.fault == "badfinished":
            hashes = bytes([hashes[0] ^ 0xFF]) + hashes[1:]
        message = bytes([FINISHED]) + u24(len(hashes)) + hashes
        self.messages += message
        self.send_record(HANDSHAKE, message)

    # ---- the handshake

    def check_client_hello(self, body):
        """The client's random, session id and suites; client_hello_ok says what was wrong."""
        problems = []
        if len(body) < 35 or len(body) < 35 + body[34]:
            raise Stop("ClientHello too short")
        if body[0:2] != b"\x03\x00":
            problems.append("version %d.%d" % (body[0], body[1]))
        random_bytes, id_length = body[2:34], body[34]
        if id_length > 32:
            problems.append("session id of %d bytes" % id_length)
        session_id = body[35:35 + id_length]
        rest = body[35 + id_length:]
        suites = []
        if len(rest) >= 2:
            n = int.from_bytes(rest[:2], "big")
            suites = [int.from_bytes(rest[2 + i:4 + i], "big") for i in range(0, n - 1, 2)]
        tail = rest[2 + len(suites) * 2:]
        if rest[:len(EXPECTED_SUITES)] != EXPECTED_SUITES:
            problems.append("suites " + rest[:2 + 2 * len(suites)].hex())
        if tail[:2] != EXPECTED_COMPRESSION:
            problems.append("compression " + tail.hex())
        elif len(tail) > 2:
            problems.append("%d bytes after the compression methods" % (len(tail) - 2))
        self.report["client_hello_ok"] = "; ".join(problems) or 1
        self.report["client_random"] = random_bytes.hex()
        self.report["client_session_id"] = session_id.hex()
        return random_bytes, session_id, suites

    def choose_session(self, offered):
        """(session id to send, known session to resume or None)."""
        mode = self.plan.get("session")
        known = self.server.find_session(offered) if offered else None
        if mode == "new":
            return os.urandom(32), None
        if mode == "empty":
            return b"", None
        if mode == "long33":
            return os.urandom(33), None
        if mode == "echo":
            return offered, known
        return (offered, known) if known else (os.urandom(32), None)

    def server_hello(self, server_random, session_id, suite):
        compression = int(self.plan.get("compression", "0"))
        body = self.version + server_random + bytes([len(session_id)]) + session_id + u16(suite) + bytes([compression])
        return bytes([SERVER_HELLO]) + u24(len(body)) + body

    def server_flight(self, hello, client_random, server_random):
        """The records of ServerHello, Certificate, [faults], ServerHelloDone,
        as (records, offsets of framing bytes in their concatenation)."""
        chain = self.server.chains[self.plan.get("chain", "good")]
        messages = [hello, message(CERTIFICATE, u24(sum(3 + len(c) for c in chain))
                                   + b"".join(u24(len(c)) + c for c in chain))]
        if self.fault == "ske":
            messages.append(message(SERVER_KEY_EXCHANGE, self.server_key_exchange(client_random, server_random)))
        if self.fault == "certreq":
            issuer = crypto.certificate_issuer(chain[-1])
            messages.append(message(CERTIFICATE_REQUEST, b"\x01\x01" + u16(2 + len(issuer)) + u16(len(issuer)) + issuer))
        closing = self.fault == "closehs"
        if not closing:
            messages.append(message(SERVER_HELLO_DONE, b""))
        for m in messages:
            self.messages += m
        groups = [b"".join(messages)] if self.plan.get("pack") == "1" else messages
        records, framing, at = [], set(), 0
        for group in groups:
            starts, pos = set(), 0
            while pos < len(group):
                starts.update(range(pos, pos + 4))
                pos += 4 + int.from_bytes(group[pos + 1:pos + 4], "big")
            for chunk_start in range(0, len(group), MAX_FRAGMENT):
                chunk = group[chunk_start:chunk_start + MAX_FRAGMENT]
                framing.update(range(at, at + 5))
                framing.update(at + 5 + p - chunk_start for p in starts if chunk_start <= p < chunk_start + len(chunk))
                records.append(self.encode(HANDSHAKE, chunk))
                at += len(records[-1])
        if closing:
            records.append(self.encode(ALERT, b"\x01\x00"))
            self.report["alert_sent"] = alert_text(1, 0)
        return records, framing

    def server_key_exchange(self, client_random, server_random):
        """An export-style temporary 512-bit RSA key, signed with the server key."""
        modulus = (int.from_bytes(os.urandom(64), "big") | (1 << 511) | 1).to_bytes(64, "big")
        params = u16(len(modulus)) + modulus + u16(3) + b"\x01\x00\x01"
        signed = b"".join(h(client_random + server_random + params).digest()
                          for h in (hashlib.md5, hashlib.sha1))
        signature = self.server.key.sign_raw(signed)
        return params + u16(len(signature)) + signature

    def first_flight_fault(self, hello_record):
        """Sends what replaces the server's first flight, then closes."""
        body = hello_record[5:]
        if self.fault == "shortheader":
            self.send_raw(hello_record[:3])
        elif self.fault == "shortbody":
            self.send_raw(hello_record[:3] + u16(len(body) + 100) + body)
        elif self.fault == "len65535":
            self.send_raw(hello_record[:3] + u16(65535))
        elif self.fault == "badtype":
            self.send_raw(bytes([99]) + hello_record[1:])
        elif self.fault == "onebytealert":
            self.send_raw(bytes([ALERT]) + self.version + u16(1) + b"\x02")
        elif self.fault == "datahs":
            self.send_raw(bytes([APPLICATION_DATA]) + hello_record[1:])
        self.close_after_fault()
        raise Stop("fault " + self.fault)

    def send_fuzzed(self, records, framing):
        """Flips and cuts bytes of the flight with a seeded random. True when
        the handshake can go on: only message bodies were touched."""
        rng = random.Random(int(self.fault[5:]))
        stream = bytearray(b"".join(records))
        touched_framing = False
        what = []
        if rng.random() < 0.25:
            what.append("untouched")
        else:
            for _ in range(rng.randint(1, 4)):
                at = rng.randrange(len(stream))
                stream[at] ^= rng.randint(1, 255)
                touched_framing |= at in framing
                what.append("flip@%d" % at)
            if rng.random() < 0.5:
                cut = rng.randrange(len(stream))
                del stream[cut:]
                touched_framing = True
                what.append("cut@%d" % cut)
        self.report["fuzz"] = " ".join(what)
        self.send_raw(bytes(stream), len(records))
        if touched_framing:
            self.close_after_fault()
            raise Stop("fuzzed framing")

    def handshake(self):
        message_type, body = self.next_message()
        self.report["outcome"] = "handshake-failed"
        if message_type != CLIENT_HELLO:
            self.send_alert(2, 10)
            raise Stop("first message of type %d" % message_type)
        client_random, offered_id, suites = self.check_client_hello(body)
        session_id, known = self.choose_session(offered_id)
        if "suite" in self.plan:
            suite = int(self.plan["suite"])
        elif known:
            suite = known[1]
        else:
            suite = next((s for s in suites if s in crypto.SUITES), None)
            if suite is None:
                self.send_alert(2, 40)
                raise Stop("no common suite")
        server_random = int(time.time()).to_bytes(4, "big") + os.urandom(28)
        hello = self.server_hello(server_random, session_id, suite)
        self.report.update(suite=suite, session_id=session_id.hex())
        if self.fault in FIRST_FLIGHT_FAULTS:
            self.first_flight_fault(self.encode(HANDSHAKE, hello))
        if known:
            self.resume(hello, known, client_random, server_random, suite)
        else:
            master = self.full_handshake(hello, client_random, server_random, suite)
            known = (master, suite)
        if self.fault == "badfinished":
            self.drain()
            raise Stop("wrong server Finished sent")
        self.report["outcome"] = "handshake-ok"
        if session_id and len(session_id) <= 32:
            self.server.keep_session(session_id, known)

    def resume(self, hello, known, client_random, server_random, suite):
        master = known[0]
        self.report["resumed"] = 1
        self.messages += hello
        self.send_record(HANDSHAKE, hello)
        keys = self.derive(suite, master, client_random, server_random)
        self.send_change_cipher_spec(keys)
        self.send_finished(master)
        self.read_change_cipher_spec(keys)
        self.read_client_finished(master)

    def full_handshake(self, hello, client_random, server_random, suite):
        records, framing = self.server_flight(hello, client_random, server_random)
        if self.fault.startswith("fuzz:"):
            self.send_fuzzed(records, framing)
        else:
            self.send_raw(b"".join(records), len(records))
        if self.fault == "closehs":
            self.close_after_fault()
            raise Stop("close_notify instead of ServerHelloDone")
        body = self.expect_message(CLIENT_KEY_EXCHANGE, "ClientKeyExchange")
        pre_master = self.server.key.decrypt(body)
        if pre_master is None or len(pre_master) != 48:
            self.report["key_exchange_ok"] = "no 48-byte PKCS#1 block of %d bytes" % len(body)
            pre_master = os.urandom(48)
        elif pre_master[:2] != b"\x03\x00":
            self.report["key_exchange_ok"] = "pre-master version %d.%d" % (pre_master[0], pre_master[1])
        else:
            self.report["key_exchange_ok"] = 1
        self.report["pre_master"] = pre_master.hex()
        master = crypto.master_secret(pre_master, client_random, server_random)
        keys = self.derive(suite, master, client_random, server_random)
        self.read_change_cipher_spec(keys)
        self.read_client_finished(master)
        self.send_change_cipher_spec(keys)
        self.send_finished(master)
        return master

    def derive(self, suite, master, client_random, server_random):
        if suite not in crypto.SUITES:
            self.close_after_fault()
            raise Stop("suite %d has no keys here" % suite)
        return crypto.Keys(suite, master, client_random, server_random)

    # ---- after the handshake

    def application_records(self):
        """The client's application data records until it closes; answers close_notify."""
        while True:
            try:
                content_type, data = self.read_record()
            except Eof:
                return
            if content_type == ALERT:
                if not self.close_sent:
                    self.send_alert(1, 0)
                return
            if content_type != APPLICATION_DATA:
                self.send_alert(2, 10)
                raise Stop("record of type %d after the handshake" % content_type)
            yield data

    def send_data(self, data):
        for at in range(0, len(data), MAX_FRAGMENT):
            self.send_record(APPLICATION_DATA, data[at:at + MAX_FRAGMENT])

    def echo(self):
        first = True
        for data in self.application_records():
            if first and self.fault == "shortmac":
                # Three protected bytes, where a MAC alone needs 16 or 20.
                self.send_raw(bytes([APPLICATION_DATA]) + self.version + u16(3)
                              + self.write_keys[1].process(data[:3].ljust(3, b"x")))
                self.close_after_fault()
                return
            if first and self.fault == "badmac":
                self.send_record(APPLICATION_DATA, data, bad_mac=True)
            else:
                self.send_data(data)
            self.report["bytes_echoed"] += len(data)
            if first and self.fault == "closedata":
                self.send_alert(1, 0)
            first = False

    def http(self):
        pending = b""
        for data in self.application_records():
            pending += data
            while True:
                request = take_http_request(pending)
                if request is None:
                    break
                lines, content, pending = request
                self.report["http_request"] = lines[0]
                self.report["http_host"] = header(lines, "host")
                self.report["http_headers"] = ",".join(line.partition(":")[0] for line in lines[1:])
                parts = lines[0].split(" ")
                text = "path %s\n" % (parts[1] if len(parts) == 3 else "?")
                if content:
                    text += "body %d bytes\n" % len(content)
                body = text.encode("latin-1")
                if self.plan.get("chunked") == "1":
                    half = len(body) // 2
                    framed = b"".join(b"%x\r\n%s\r\n" % (len(c), c) for c in (body[:half], body[half:]))
                    self.send_data(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n"
                                   + framed + b"0\r\n\r\n")
                else:
                    self.send_data(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: %d\r\n\r\n"
                                   % len(body) + body)
                self.report["bytes_echoed"] += len(body)
                if header(lines, "connection").lower() == "close":
                    self.send_alert(1, 0)

    def relay(self):
        """Application data both ways to and from a plain TCP server on
        127.0.0.1 (key port); its end of stream is answered with close_notify."""
        upstream = socket.create_connection(("127.0.0.1", int(self.plan.get("port", "0"))))

        def back():
            try:
                while True:
                    data = upstream.recv(16384)
                    if not data:
                        break
                    self.send_data(data)
                    self.report["bytes_echoed"] += len(data)
            except OSError:
                pass
            self.send_alert(1, 0)
        answers = threading.Thread(target=back, daemon=True)
        answers.start()
        try:
            for data in self.application_records():
                upstream.sendall(data)
        finally:
            try:
                upstream.shutdown(socket.SHUT_WR)
            except OSError:
                pass
            answers.join(IDLE_SECONDS)
            upstream.close()

    def run(self):
        try:
            self.sock.settimeout(IDLE_SECONDS)
            self.handshake()
            if self.plan["scenario"] == "http":
                self.http()
            elif self.plan["scenario"] == "relay":
                self.relay()
            else:
                self.echo()
        except Stop as e:
            self.report["error"] = str(e)
        except Eof as e:
            if self.report["outcome"] != "closed":
                self.report["error"] = str(e)
        except (OSError, ValueError) as e:
            self.report["error"] = "%s: %s" % (type(e).__name__, e)
        finally:
            try:
                self.sock.close()
            except OSError:
                pass
            self.server.finished(self)


def header(lines, name):
    """The value of an HTTP header among the request's lines, or ""."""
    for line in lines[1:]:
        key, _, value = line.partition(":")
        if key.strip().lower() == name:
            return value.strip()
    return ""


def take_http_request(data):
    """(head lines, body, rest) of the first whole request in data, or None.
    A chunked body is returned decoded."""
    end = data.find(b"\r\n\r\n")
    if end < 0:
        return None
    lines = data[:end].decode("latin-1").split("\r\n")
    at = end + 4
    if header(lines, "transfer-encoding").lower() == "chunked":
        body = b""
        while True:
            line_end = data.find(b"\r\n", at)
            if line_end < 0:
                return None
            size = int(data[at:line_end].split(b";")[0], 16)
            at = line_end + 2
            if len(data) < at + size + 2:
                return None
            body += data[at:at + size]
            at += size + 2
            if size == 0:
                return lines, body, data[at:]
    length = header(lines, "content-length")
    length = int(length) if length.isdigit() else 0
    if len(data) < at + length:
        return None
    return lines, data[at:at + length], data[at + length:]
