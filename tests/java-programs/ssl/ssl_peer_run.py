#!/usr/bin/env python3
"""The SSL 3.0 test server on loopback, then the program's runs.

Usage: ssl_peer_run.py HOME RUNS COMMAND...  Makes a PKI with
tests/ssl/make_pki.sh, trusts its roots in HOME/roots (the build tree's home
of the program), starts tests/ssl/ssl3_server.py with a connection log,
passes its ports as -Dssl.port and -Dssl.control, runs COMMAND RUNS times
and then checks the log: no two handshakes of the runs share a client random
or a pre-master secret, nor a 16-byte piece of one. A machine without
openssl skips the test (status 77).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SSL_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ssl")


def wait_for(path, process):
    for _ in range(600):
        if os.path.exists(path):
            return open(path).read().split()
        if process.poll() is not None:
            raise RuntimeError("server ended with %d" % process.returncode)
        time.sleep(0.05)
    raise RuntimeError("the server did not start")


def log_values(path, key):
    values = []
    for line in open(path):
        for field in line.split():
            if field.startswith(key + "=") and len(field) > len(key) + 1:
                values.append(field[len(key) + 1:].lower())
    return values


def unrelated(values):
    """No value repeats, and no 16-byte piece of one appears in another."""
    seen = {}
    for n, value in enumerate(values):
        for i in range(0, len(value) - 31, 2):
            piece = value[i:i + 32]
            if seen.setdefault(piece, n) != n:
                return False
    return True


def main():
    home, runs, command = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    scratch = tempfile.mkdtemp(prefix="vylo-ssl-")
    server = None
    try:
        pki = os.path.join(scratch, "pki")
        made = subprocess.call(["sh", os.path.join(SSL_DIR, "make_pki.sh"), pki], stdout=subprocess.DEVNULL)
        if made == 77:
            sys.exit(77)
        if made != 0:
            raise RuntimeError("make_pki.sh failed")
        roots = os.path.join(home, "roots")
        shutil.rmtree(roots, ignore_errors=True)
        os.makedirs(roots)
        for name in ("root.der", "e3root.der"):
            shutil.copy(os.path.join(pki, name), roots)
        ready, log = os.path.join(scratch, "ready"), os.path.join(scratch, "connections.log")
        server = subprocess.Popen([sys.executable, os.path.join(SSL_DIR, "ssl3_server.py"), "--pki", pki,
                                   "--ready", ready, "--log", log])
        ports = dict(field.split("=", 1) for field in wait_for(ready, server))
        env = dict(os.environ)
        env["VYLO_EXTRA_ARGS"] = (env.get("VYLO_EXTRA_ARGS", "") + " -Dssl.port=%s -Dssl.control=%s"
                                  % (ports["ssl"], ports["control"])).strip()
        for _ in range(runs):
            status = subprocess.call(command, env=env)
            if status != 0:
                sys.exit(status)
        randoms, masters = log_values(log, "client_random"), log_values(log, "pre_master")
        print("ssl_peer_run.py: %d client randoms, %d pre-master secrets" % (len(randoms), len(masters)))
        if len(masters) < 2 * runs or not unrelated(randoms) or not unrelated(masters):
            print("ssl_peer_run.py: client randoms or pre-master secrets repeat across handshakes")
            sys.exit(1)
    finally:
        if server is not None:
            server.terminate()
            server.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
