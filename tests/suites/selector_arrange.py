#!/usr/bin/env python3
# Rewrites a selector.utf whose suites all lie in the root, as the tests
# need it and as a user could have arranged it: suites moved into folders,
# hidden, protected or renamed, raw text included (control characters).
#   selector_arrange.py FILE STEP...
# STEP is one of
#   folder:PATH=SUITE,...  a folder (PATH "A/B" lies in folder A, made
#                          first) holding the named suites; SUITE may be empty
#   hidden:SUITE           the suite gets hidden=Y
#   protected:SUITE        the suite gets removable=N
#   name:SUITE=TEXT        the suite is called TEXT (Python escapes such
#                          as \x07 and \uffff are decoded)
#   fixed:PATH             the folder may be neither renamed, moved nor deleted
# Suites are named by their "suite=" name in the file as it was. Folders
# are made in a file whose suites all lie in the root; without folder
# steps the file keeps its order.
import struct
import sys

sys.path.insert(0, __import__("os").path.dirname(__file__))
from selector_decode import read_string  # noqa: E402


def records(text):
    # Whole records: a line and the lines an escaped line feed joins to it.
    out, current = [], ""
    lines = text.split("\n")
    for line in lines[:-1] if text.endswith("\n") else lines:
        current += line + "\n"
        if not line.endswith("\\"):
            out.append(current)
            current = ""
    return out


def escaped(value):
    return value.replace("\\", "\\\\").replace(",", "\\,")


def main(argv):
    path, steps = argv[1], argv[2:]
    text = read_string(path)
    header, blocks, order = [], {}, []
    for record in records(text):
        kind = record.split("=", 1)[0]
        if kind == "suite":
            name = record.split("=", 1)[1].split(",", 1)[0].strip()
            blocks[name] = [record]
            order.append(name)
        elif kind == "midlet":
            blocks[order[-1]].append(record)
        else:
            header.append(record)
    folders, placed, fixed = {}, set(), set()
    for step in steps:
        what, arg = step.split(":", 1)
        if what == "folder":
            folder, names = arg.split("=", 1)
            folders[folder] = [n for n in names.split(",") if n]
            placed.update(folders[folder])
        elif what in ("hidden", "protected"):
            key = "hidden=Y" if what == "hidden" else "removable=N"
            first = blocks[arg][0]
            if what == "protected":
                first = first.replace("removable=Y", "removable=N")
            else:
                first = first[:-1] + ", \\\n\t" + key + "\n"
            blocks[arg][0] = first
        elif what == "name":
            suite, new = arg.split("=", 1)
            new = new.encode("latin-1", "backslashreplace").decode("unicode_escape")
            first = blocks[suite][0]
            blocks[suite][0] = "suite=" + escaped(new) + first[len("suite=" + suite):]
        elif what == "fixed":
            fixed.add(arg)
    if not folders:
        # the file's own order, folders included
        out = []
        for record in records(text):
            kind = record.split("=", 1)[0]
            if kind == "suite":
                out.extend(blocks[record.split("=", 1)[1].split(",", 1)[0].strip()])
            elif kind != "midlet":
                out.append(record)
        write(path, out)
        return 0
    out = [r for r in header if not r.startswith(("folder=", "endfolder="))]
    for name in order:
        if name not in placed:
            out.extend(blocks[name])

    def emit(prefix):
        for folder in folders:
            parent, _, leaf = folder.rpartition("/")
            if parent != prefix:
                continue
            flag = "N" if folder in fixed else "Y"
            out.append("folder=%s, \\\n\tmodifiable=%s, \\\n\tremovable=%s, \\\n\tmodifiableContent=Y\n"
                       % (escaped(leaf), flag, flag))
            emit(folder)
            for name in folders[folder]:
                out.extend(blocks[name])
            out.append("endfolder=\n")

    emit("")
    write(path, out)
    return 0


def write(path, records):
    data = "".join(records).encode("utf-8", "surrogatepass").replace(b"\x00", b"\xc0\x80")
    with open(path, "wb") as f:
        f.write(struct.pack(">H", len(data)) + data)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
