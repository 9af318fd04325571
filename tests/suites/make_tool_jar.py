#!/usr/bin/env python3
"""Writes a MIDlet archive of exactly SIZE bytes holding only a manifest:
the ZIP comment takes up what the manifest leaves.
   make_tool_jar.py PATH SIZE"""
import io
import sys
import zipfile

MANIFEST = b"""Manifest-Version: 1.0
MIDlet-Name: Tool
MIDlet-Version: 2.0
MIDlet-Vendor: Vylo Tests
MIDlet-1: Tool, /icon.png, ToolMain
MIDlet-2: Extra, , ExtraMain
MicroEdition-Profile: MIDP-2.0
MicroEdition-Configuration: CLDC-1.1
"""


def archive(comment):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
        z.writestr("META-INF/MANIFEST.MF", MANIFEST)
        z.comment = comment
    return out.getvalue()


def main():
    path, size = sys.argv[1], int(sys.argv[2])
    bare = len(archive(b""))
    if size < bare:
        sys.exit(f"an archive needs at least {bare} bytes")
    data = archive(b"x" * (size - bare))
    assert len(data) == size
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
