#!/usr/bin/env python3
# Prints the records of a "certs.dat" (the trusted roots' stored flags),
# one a line: the root's key hash, or its name when a names file gives one,
# then "true" or "false". Each record is the key hash as writeUTF writes
# it (a 2-byte big-endian length, then modified UTF-8) and one byte, any
# non-zero byte reading true. No header, no count. A missing file prints
# "(no certs.dat)"; a cut-off record exits with status 1 and says where.
#   certs_decode.py FILE [NAMES]   NAMES: lines of "name keyhash"
import struct
import sys


def records(data):
    at = 0
    while at < len(data):
        if at + 2 > len(data):
            raise ValueError("a length cut off at byte %d" % at)
        (count,) = struct.unpack(">H", data[at:at + 2])
        end = at + 2 + count
        if end + 1 > len(data):
            raise ValueError("a record cut off at byte %d" % at)
        yield data[at + 2:end].decode("utf-8"), data[end] != 0
        at = end + 1


def main(argv):
    names = {}
    if len(argv) > 2:
        with open(argv[2]) as f:
            for line in f:
                name, key = line.split()
                names[key] = name
    try:
        with open(argv[1], "rb") as f:
            data = f.read()
    except FileNotFoundError:
        print("(no certs.dat)")
        return 0
    try:
        lines = ["%s %s" % (names.get(key, key), "true" if flag else "false") for key, flag in records(data)]
    except ValueError as e:
        print("damaged certs.dat: %s" % e, file=sys.stderr)
        return 1
    # The runtime writes its table's order, which is no order: sorted.
    print("\n".join(sorted(lines)) if lines else "(no records)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
