#!/usr/bin/env python3
# Prints the suite registry file selector.utf as text, one entry a line,
# indented under its folder or suite, for scripts to compare:
#   selector_decode.py FILE
# The file is one string as DataOutputStream.writeUTF writes it: a
# big-endian byte count, then modified UTF-8. Its lines hold fields
# "key=value" split by unescaped commas; a backslash escapes the next
# character and an escaped line feed joins lines. Install times differ
# from run to run and print as "*". A missing file prints "(no registry)";
# a damaged one exits with status 1 and a line on stderr saying why.
import struct
import sys


class Damaged(Exception):
    pass


def modified_utf8(data):
    # Modified UTF-8 writes U+0000 as C0 80 and characters above U+FFFF as
    # two encoded surrogates; plain UTF-8 refuses both.
    try:
        text = data.replace(b"\xc0\x80", b"\x00").decode("utf-8", "surrogatepass")
        return text.encode("utf-16-le", "surrogatepass").decode("utf-16-le")
    except UnicodeError as e:
        raise Damaged("not modified UTF-8 at byte %d" % e.start)


def read_string(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 2:
        raise Damaged("%d bytes, no length" % len(data))
    (count,) = struct.unpack(">H", data[:2])
    if len(data) - 2 != count:
        raise Damaged("length %d, %d bytes follow" % (count, len(data) - 2))
    return modified_utf8(data[2:])


def lines_of_fields(text):
    # Yields each line as a list of raw fields, the escapes undone.
    fields, field, escaped = [], [], False
    for c in text:
        if c == "\\" and not escaped:
            escaped = True
            continue
        if c == "\n" and escaped:
            escaped = False
            continue
        if c == "," and not escaped:
            fields.append("".join(field))
            field = []
        elif c == "\n":
            fields.append("".join(field))
            yield fields
            fields, field = [], []
        elif c not in "\r\x1a" or escaped:
            field.append(c)
        escaped = False
    fields.append("".join(field))
    yield fields


def shown(value):
    # Control characters and the separators shown so one entry stays one line.
    out = []
    for c in value:
        if c in "\\,":
            out.append("\\" + c)
        elif c == "\n":
            out.append("\\n")
        elif ord(c) < 0x20 or ord(c) == 0x7F:
            out.append("\\u%04x" % ord(c))
        else:
            out.append(c)
    return "".join(out)


def decode(text):
    out = []
    depth = 0  # folders open
    in_suite = False
    for fields in lines_of_fields(text):
        pairs = []
        for field in fields:
            if "=" not in field:
                if field.strip() == "" and not pairs:
                    continue
                raise Damaged("field without \"=\": " + field.strip())
            key, value = field.split("=", 1)
            key, value = key.strip(), value.strip()
            if key == "install_time" and value.isdigit():
                value = "*"
            pairs.append((key, value))
        if not pairs:
            continue
        kind = pairs[0][0]
        if kind != "midlet":
            in_suite = False
        if kind == "endfolder":
            depth -= 1
            if depth < 0:
                raise Damaged("endfolder outside a folder")
        indent = "  " * (depth + (1 if kind == "midlet" and in_suite else 0))
        out.append(indent + ", ".join(k + "=" + shown(v) for k, v in pairs))
        if kind == "folder":
            depth += 1
        elif kind == "suite":
            in_suite = True
    if depth != 0:
        raise Damaged("%d folders left open" % depth)
    return out


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: selector_decode.py FILE\n")
        return 2
    try:
        text = read_string(argv[1])
    except FileNotFoundError:
        print("(no registry)")
        return 0
    except OSError as e:
        sys.stderr.write("%s: %s\n" % (argv[1], e.strerror))
        return 1
    except Damaged as e:
        sys.stderr.write("%s: damaged: %s\n" % (argv[1], e))
        return 1
    try:
        for line in decode(text):
            print(line)
    except Damaged as e:
        sys.stderr.write("%s: damaged: %s\n" % (argv[1], e))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
