#!/usr/bin/env python3
"""Debian's nginx and tinyproxy on loopback, then the program's run.

Usage: real_servers.py COMMAND...  Starts nginx (serving a descriptor and an
archive from a scratch folder) and tinyproxy (Basic authentication) with
configs of their own on free ports, names the proxy in the run's registry
(VYLO_TEST_REGISTRY) and nginx's port as -Dnet.nginx, runs COMMAND and
stops both. A machine without them skips the test (status 77).
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import zipfile

NGINX = "/usr/sbin/nginx"
TINYPROXY = "/usr/bin/tinyproxy"
NETWORK_KEY = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvale\\VYlo Trel\\Network\\"


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def wait_listening(port, process):
    for _ in range(200):
        if process.poll() is not None:
            raise RuntimeError("server ended with %d" % process.returncode)
        try:
            socket.create_connection(("127.0.0.1", port), 0.5).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError("no server on port %d" % port)


def main():
    if not (os.access(NGINX, os.X_OK) and os.access(TINYPROXY, os.X_OK)):
        print("real_servers.py: nginx or tinyproxy missing (tools/setup.sh installs them)")
        sys.exit(77)
    scratch = tempfile.mkdtemp(prefix="vylo-http-")
    servers = []
    try:
        www = os.path.join(scratch, "www")
        os.makedirs(www)
        with zipfile.ZipFile(os.path.join(www, "app.jar"), "w") as z:
            z.writestr("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\nMIDlet-Name: App\n")
            z.writestr("data.bin", bytes(range(256)) * 16)
        jar_size = os.path.getsize(os.path.join(www, "app.jar"))
        with open(os.path.join(www, "app.jad"), "w") as f:
            f.write("MIDlet-Name: App\nMIDlet-Jar-URL: app.jar\nMIDlet-Jar-Size: %d\n" % jar_size)
        nginx_port, proxy_port = free_port(), free_port()
        with open(os.path.join(scratch, "nginx.conf"), "w") as f:
            f.write("""daemon off; master_process off; worker_processes 1;
pid %(d)s/nginx.pid; error_log %(d)s/nginx.log;
events { worker_connections 64; }
http {
  access_log %(d)s/access.log;
  client_body_temp_path %(d)s/body; proxy_temp_path %(d)s/proxy; fastcgi_temp_path %(d)s/fastcgi;
  uwsgi_temp_path %(d)s/uwsgi; scgi_temp_path %(d)s/scgi;
  types { text/vnd.sun.j2me.app-descriptor jad; application/java-archive jar; }
  server { listen 127.0.0.1:%(p)d; root %(d)s/www; }
}
""" % {"d": scratch, "p": nginx_port})
        with open(os.path.join(scratch, "tinyproxy.conf"), "w") as f:
            f.write("Port %d\nListen 127.0.0.1\nTimeout 30\nMaxClients 16\nAllow 127.0.0.1\n"
                    "BasicAuth vylo s3cret\nLogFile \"%s/tinyproxy.log\"\nLogLevel Info\n" % (proxy_port, scratch))
        servers.append(subprocess.Popen([NGINX, "-p", scratch, "-c", os.path.join(scratch, "nginx.conf")]))
        wait_listening(nginx_port, servers[-1])
        servers.append(subprocess.Popen([TINYPROXY, "-d", "-c", os.path.join(scratch, "tinyproxy.conf")],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_listening(proxy_port, servers[-1])
        env = dict(os.environ)
        env["VYLO_EXTRA_ARGS"] = (env.get("VYLO_EXTRA_ARGS", "") + " -Dnet.nginx=%d" % nginx_port).strip()
        env["VYLO_TEST_REGISTRY"] = ("[%s]\nProxyServer=127.0.0.1:%d\nProxyUser=vylo\nProxyPassword=s3cret\n"
                                     % (NETWORK_KEY, proxy_port))
        status = subprocess.call(sys.argv[1:], env=env)
        if status != 0:
            for log in ("nginx.log", "tinyproxy.log"):
                path = os.path.join(scratch, log)
                if os.path.exists(path):
                    print("---- " + log)
                    print(open(path, errors="replace").read()[-3000:])
        sys.exit(status)
    finally:
        for p in servers:
            p.terminate()
            p.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
