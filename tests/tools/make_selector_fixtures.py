#!/usr/bin/env python3
# Writes the selector.utf files the registry's test programs load: one
# string as DataOutputStream.writeUTF writes it (a big-endian byte count,
# then the bytes). Run from the repository's top after changing a text:
#   tests/tools/make_selector_fixtures.py
import os
import struct

PROGRAMS = "tests/java-programs"
JOIN = ", \\\n\t"

GOOD = ("nextroot=9\n"
        "folder=Kept" + JOIN + "modifiable=Y" + JOIN + "removable=Y" + JOIN + "modifiableContent=Y\n"
        "suite=Good, vendor=V, root=s1_, num=1, preinstalled=N, removable=Y, install_time=1\n"
        "midlet=G, class=G\n"
        "endfolder=\n")

HANDWRITTEN = ("nextroot=7\n"
               "folder=Games" + JOIN + "modifiable=Y" + JOIN + "removable=N" + JOIN + "modifiableContent=Y\n"
               "suite=Chess\\, Deluxe" + JOIN + "real-name=Chess" + JOIN + "vendor=Back\\\\Slash Ltd" + JOIN
               + "root=s3_" + JOIN + "num=1" + JOIN + "preinstalled=N" + JOIN + "domain=untrusted" + JOIN
               + "removable=Y" + JOIN + "network=Y" + JOIN + "install_time=1165000000000" + JOIN
               + "version=1.0.2\n"
               "midlet=Chess" + JOIN + "class=chess.Main" + JOIN + "icon=/icons/chess.png\n"
               "endfolder=\n"
               "command=Install from web, i18n-name=12\n"
               "folder=Tools, colour=blue, hidden=Y\n"
               "endfolder=\n"
               "suite=Last, vendor=V, root=s4_, num=0, install_time=5")

DAMAGED = {
    "no-num": GOOD + "suite=B, vendor=V, root=s2_, install_time=2\nmidlet=M, class=M\n",
    "num-mismatch": GOOD + "suite=B, vendor=V, root=s2_, num=2, install_time=2\nmidlet=M, class=M\n",
    "root-empty": GOOD + "suite=B, vendor=V, root=, num=1, install_time=2\nmidlet=M, class=M\n",
    "root-outside": GOOD + "suite=B, vendor=V, root=../x, num=1, install_time=2\nmidlet=M, class=M\n",
    "bad-number": GOOD + "suite=B, vendor=V, root=s2_, num=1x, install_time=2\nmidlet=M, class=M\n",
    "root-twice": GOOD + "suite=B, vendor=V, root=s1_, num=1, install_time=2\nmidlet=M, class=M\n",
    "no-equals": GOOD + "suite=B, vendor V, root=s2_, num=1, install_time=2\nmidlet=M, class=M\n",
}


def utf(text):
    data = text.encode("utf-8")
    return struct.pack(">H", len(data)) + data


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


write(PROGRAMS + "/SelectorFiles.home/files/fixtures/handwritten.utf", utf(HANDWRITTEN))
damage = PROGRAMS + "/SelectorDamage.home/files/fixtures/"
for name, text in DAMAGED.items():
    write(damage + name + ".utf", utf(text))
whole = utf(GOOD)
write(damage + "good.utf", whole)
# The count promises more bytes than follow.
write(damage + "truncated.utf", whole[:-20])
# 0xC0 0x20 is no modified UTF-8.
write(damage + "bad-utf8.utf", whole[:30] + b"\xc0\x20" + whole[32:])
