#!/usr/bin/env python3
# Writes a security policy file: each argument one line, as
# DataOutputStream.writeUTF writes a string (a 2-byte big-endian length,
# then the UTF-8 bytes). "\t" in an argument stands for a tab.
#   policy_file.py FILE LINE...
import struct
import sys


def main(argv):
    with open(argv[1], "wb") as out:
        for line in argv[2:]:
            data = line.replace("\\t", "\t").encode("utf-8")
            out.write(struct.pack(">H", len(data)) + data)


if __name__ == "__main__":
    main(sys.argv)
