#!/usr/bin/env python3
"""Writes into FOLDER the suites the manager's install cases serve besides
the packed ones, made from them:
  Two2.jad, Two2.jar  Two at version 1.3, with an install report address
  Junk.jad, Junk.jar  Two's descriptor naming an archive that is no ZIP
Usage: served_variants.py SUITES FOLDER"""
import os
import sys
import zipfile


def descriptor(text, **changes):
    lines = []
    for line in text.splitlines():
        key = line.split(":", 1)[0]
        if key in changes:
            line = "%s: %s" % (key, changes.pop(key))
        lines.append(line)
    lines += ["%s: %s" % kv for kv in changes.items()]
    return "\n".join(lines) + "\n"


def main():
    suites, folder = sys.argv[1:3]
    with open(os.path.join(suites, "Two.jad")) as f:
        jad = f.read()
    newer = os.path.join(folder, "Two2.jar")
    with zipfile.ZipFile(os.path.join(suites, "Two.jar")) as old, zipfile.ZipFile(newer, "w") as new:
        for item in old.infolist():
            data = old.read(item.filename)
            if item.filename == "META-INF/MANIFEST.MF":
                data = data.replace(b"MIDlet-Version: 1.2", b"MIDlet-Version: 1.3")
            new.writestr(item, data)
    with open(os.path.join(folder, "Two2.jad"), "w") as f:
        f.write(descriptor(jad, **{"MIDlet-Version": "1.3", "MIDlet-Jar-URL": "Two2.jar",
                                   "MIDlet-Jar-Size": str(os.path.getsize(newer)),
                                   "MIDlet-Install-Notify": "http://notify.example.com/two"}))
    junk = b"This is a text, not a ZIP archive.\n" * 20
    with open(os.path.join(folder, "Junk.jar"), "wb") as f:
        f.write(junk)
    with open(os.path.join(folder, "Junk.jad"), "w") as f:
        f.write(descriptor(jad, **{"MIDlet-Jar-URL": "Junk.jar", "MIDlet-Jar-Size": str(len(junk))}))


if __name__ == "__main__":
    main()
