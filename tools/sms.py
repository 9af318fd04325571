#!/usr/bin/env python3
"""Feed and read the loopback message store of a Vylo home.

The store is <home>/sms: messages waiting to be read lie in "in/", the
messages Vylo sent in "out/", one file per segment (platform/sms_store.h).

  sms.py [--home DIR] inject --from NUMBER [--port P] [--source-port P]
         (--text TEXT | --hex HEX) [--coding 0|1|2]
         [--concat REF SEQ TOTAL] [--header HEX] [--time SECONDS]
      Writes one segment into in/. --text is sent as GSM 7-bit (coding 0)
      when it fits the alphabet, else as UCS-2 (2); --hex is 8-bit data (1)
      unless --coding says otherwise (the hex is then septets or UCS-2 bytes).
      --port adds the 16-bit port element, --concat the concatenation
      element (8-bit reference up to 255, else the 16-bit one). --header
      replaces the whole header with raw hex (hostile headers).
      Prints the file's path.
  sms.py [--home DIR] list [--decode]
      Prints the records of out/, oldest first: file, number, coding, header
      and data hex; --decode adds the ports, the concatenation and the text.
  sms.py [--home DIR] clear
      Removes every record of in/ and out/.

The home is --home, else $VYLO_HOME, else ~/.vylo.
"""
import argparse
import os
import sys
import time

DEFAULT = ("@\u00a3$\u00a5\u00e8\u00e9\u00f9\u00ec\u00f2\u00c7\n\u00d8\u00f8\r\u00c5\u00e5"
           "\u0394_\u03a6\u0393\u039b\u03a9\u03a0\u03a8\u03a3\u0398\u039e\x1b\u00c6\u00e6\u00df\u00c9"
           " !\"#\u00a4%&'()*+,-./0123456789:;<=>?"
           "\u00a1ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00c4\u00d6\u00d1\u00dc\u00a7"
           "\u00bfabcdefghijklmnopqrstuvwxyz\u00e4\u00f6\u00f1\u00fc\u00e0")
EXTENSION = {0x14: "^", 0x28: "{", 0x29: "}", 0x2F: "\\", 0x3C: "[", 0x3D: "~", 0x3E: "]", 0x40: "|",
             0x65: "\u20ac"}


def gsm_septets(text):
    """The text as GSM septets, one per byte, or None when it does not fit."""
    out = bytearray()
    reverse = {c: code for code, c in EXTENSION.items()}
    for c in text:
        if c in DEFAULT and c != "\x1b":
            out.append(DEFAULT.index(c))
        elif c in reverse:
            out += bytes([0x1B, reverse[c]])
        else:
            return None
    return bytes(out)


def gsm_text(septets):
    out, escape = [], False
    for s in septets:
        if escape:
            out.append(EXTENSION.get(s, DEFAULT[s & 0x7F]))
            escape = False
        elif s == 0x1B:
            escape = True
        else:
            out.append(DEFAULT[s & 0x7F])
    return "".join(out)


def store(home):
    home = home or os.environ.get("VYLO_HOME") or os.path.join(os.path.expanduser("~"), ".vylo")
    root = os.path.join(home, "sms")
    for d in ("in", "out"):
        os.makedirs(os.path.join(root, d), mode=0o700, exist_ok=True)
    return root


def inject(args):
    if (args.text is None) == (args.hex is None):
        sys.exit("sms.py inject: give --text or --hex")
    if args.hex is not None:
        data = bytes.fromhex(args.hex)
        coding = 1 if args.coding is None else args.coding
    else:
        septets = gsm_septets(args.text)
        coding = args.coding if args.coding is not None else (0 if septets is not None else 2)
        if coding == 0 and septets is None:
            sys.exit("sms.py inject: the text is not in the GSM alphabet")
        data = septets if coding == 0 else args.text.encode("utf-16-be") if coding == 2 else args.text.encode()
    if args.header is not None:
        header = bytes.fromhex(args.header)
    else:
        header = bytearray()
        if args.port is not None:
            source = args.source_port if args.source_port is not None else 0
            header += bytes([0x05, 4, args.port >> 8, args.port & 255, source >> 8, source & 255])
        if args.concat:
            ref, seq, total = args.concat
            if ref > 255:
                header += bytes([0x08, 4, ref >> 8, ref & 255, total, seq])
            else:
                header += bytes([0x00, 3, ref, total, seq])
    stamp = args.time if args.time is not None else int(time.time())
    text = "number %s\ncoding %d\nheader %s\ndata %s\ntime %d\n" % (args.number, coding, bytes(header).hex(),
                                                                    data.hex(), stamp)
    inbox = os.path.join(store(args.home), "in")
    name = "%020d-%d.sms" % (time.time_ns(), os.getpid())
    temp = os.path.join(inbox, ".tmp-" + name)
    with open(temp, "w") as f:
        f.write(text)
    os.rename(temp, os.path.join(inbox, name))  # readers see whole records only
    print(os.path.join(inbox, name))


def read_record(path):
    fields = {}
    with open(path) as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition(" ")
            fields[key] = value
    return fields


def describe(fields):
    header = bytes.fromhex(fields.get("header", ""))
    notes, at = [], 0
    while at + 2 <= len(header) and at + 2 + header[at + 1] <= len(header):
        ident, size, body = header[at], header[at + 1], header[at + 2:at + 2 + header[at + 1]]
        if ident == 0x05 and size >= 4:
            notes.append("port %d from %d" % (body[0] << 8 | body[1], body[2] << 8 | body[3]))
        elif ident == 0x00 and size >= 3:
            notes.append("part %d/%d ref %d" % (body[2], body[1], body[0]))
        elif ident == 0x08 and size >= 4:
            notes.append("part %d/%d ref %d" % (body[3], body[2], body[0] << 8 | body[1]))
        at += 2 + size
    data = bytes.fromhex(fields.get("data", ""))
    coding = fields.get("coding")
    if coding == "0":
        notes.append("text %r" % gsm_text(data))
    elif coding == "2":
        notes.append("text %r" % data.decode("utf-16-be", "replace"))
    return "; ".join(notes)


def list_out(args):
    outbox = os.path.join(store(args.home), "out")
    for name in sorted(n for n in os.listdir(outbox) if n.endswith(".sms") and not n.startswith(".")):
        fields = read_record(os.path.join(outbox, name))
        line = "%s number=%s coding=%s service=%s header=%s data=%s" % (
            name, fields.get("number", ""), fields.get("coding", ""), fields.get("service", ""),
            fields.get("header", ""), fields.get("data", ""))
        if args.decode:
            line += " | " + describe(fields)
        print(line)


def clear(args):
    root = store(args.home)
    for d in ("in", "out"):
        for name in os.listdir(os.path.join(root, d)):
            os.remove(os.path.join(root, d, name))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--home", help="the Vylo home (default $VYLO_HOME, else ~/.vylo)")
    commands = parser.add_subparsers(dest="command", required=True)
    feed = commands.add_parser("inject", help="write a message into in/")
    feed.add_argument("--from", dest="number", default="", help="the sender's number")
    feed.add_argument("--port", type=int, help="destination port (16-bit port element)")
    feed.add_argument("--source-port", type=int, help="source port (default 0)")
    feed.add_argument("--text", help="text data")
    feed.add_argument("--hex", help="data bytes in hex")
    feed.add_argument("--coding", type=int, choices=(0, 1, 2), help="0 GSM 7-bit, 1 8-bit, 2 UCS-2")
    feed.add_argument("--concat", type=int, nargs=3, metavar=("REF", "SEQ", "TOTAL"))
    feed.add_argument("--header", help="the whole user data header in hex")
    feed.add_argument("--time", type=int, help="receive time, seconds since 1970")
    feed.set_defaults(run=inject)
    listing = commands.add_parser("list", help="list the records of out/")
    listing.add_argument("--decode", action="store_true", help="add ports, parts and text")
    listing.set_defaults(run=list_out)
    commands.add_parser("clear", help="empty in/ and out/").set_defaults(run=clear)
    args = parser.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()
