#!/usr/bin/env python3
"""Writes the runtime home of the PermissionSets program: a "policy.utf" in
the security root (File.basedir /appdb/), one length-prefixed UTF-8 string
per line as DataOutputStream.writeUTF writes them.
Usage: make_policy_cases.py HOME"""
import os
import struct
import sys

SECURITY = "files/appdb"

# Domains the program builds sets of: "xdom" and "mdom" take one mode for
# everything, "opts" the option forms, and "tckma" one group; "tckma    "
# (four spaces) can never be named by a header, which is trimmed.
POLICY = [
    "# the policy of the PermissionSets test",
    "",
    "X:xdom",
    "\t*",
    "M:mdom",
    "\t*",
    "AO(O):opts",
    "\tjavax.microedition.io.Connector.*",
    "Ss(s):opts",
    "\tMessaging",
    "oN(o):opts",
    "\tjavax.microedition.pim.*",
    "N(N):opts",
    "\tjavax.microedition.io.Connector.comm",
    "A(A):opts",
    "\tjavax.microedition.io.PushRegistry",
    "AS:opts",
    "\tjavax.microedition.io.Connector.socket",
    "AS(S):opts",
    "a header without a colon",
    "\tjavax.microedition.io.Connector.ssl",
    "  # an indented comment",
    "\t   javax.microedition.io.Connector.rtsp   ",
    "AS(S):elsewhere",
    "\tjavax.microedition.io.Connector.https",
    "AN(S):tckma    ",
    "\tLocalConnectivity",
    "A(A):opts",
]
# A last entry cut off in its middle: reading stops there, quietly.
CUT_OFF = "\tjavax.microedition.io.Connector.https"


def utf(text):
    data = text.encode("utf-8")
    return struct.pack(">H", len(data)) + data


def main():
    home = sys.argv[1]
    os.makedirs(os.path.join(home, SECURITY), exist_ok=True)
    with open(os.path.join(home, SECURITY, "policy.utf"), "wb") as f:
        f.write(b"".join(utf(line) for line in POLICY))
        f.write(utf(CUT_OFF)[:12])


if __name__ == "__main__":
    main()
