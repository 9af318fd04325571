#!/usr/bin/env python3
# Writes N suites that differ only in name, Two01 to TwoNN, made from the
# packed test suite Two: each archive's manifest and descriptor carry the
# new name, the descriptor its archive's size. A batch of many small suites
# keeps an installer busy long enough for a key to reach it.
#   suite_copies.py SUITES OUT N
import os
import sys
import zipfile

suites, out, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
source = zipfile.ZipFile(os.path.join(suites, "Two.jar"))
with open(os.path.join(suites, "Two.jad")) as f:
    descriptor = f.read().splitlines()
for n in range(1, count + 1):
    name = "Two%02d" % n
    jar = os.path.join(out, name + ".jar")
    with zipfile.ZipFile(jar, "w", zipfile.ZIP_DEFLATED) as z:
        for info in source.infolist():
            data = source.read(info.filename)
            if info.filename == "META-INF/MANIFEST.MF":
                data = data.replace(b"MIDlet-Name: Two\r\n", b"MIDlet-Name: " + name.encode() + b"\r\n")
                data = data.replace(b"MIDlet-Name: Two\n", b"MIDlet-Name: " + name.encode() + b"\n")
            z.writestr(zipfile.ZipInfo(info.filename, info.date_time), data, zipfile.ZIP_DEFLATED)
    fields = {"MIDlet-Name": name, "MIDlet-Jar-URL": name + ".jar", "MIDlet-Jar-Size": str(os.path.getsize(jar))}
    lines = []
    for line in descriptor:
        key = line.split(":", 1)[0]
        lines.append("%s: %s" % (key, fields[key]) if key in fields else line)
    with open(os.path.join(out, name + ".jad"), "w") as f:
        f.write("\n".join(lines) + "\n")
