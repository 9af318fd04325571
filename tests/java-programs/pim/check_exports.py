#!/usr/bin/python3
"""Runs PimExports on the VM and reads every export back with other programs:
vCards and vCalendars with python3-vobject, vCalendars and 2.1 cards also with
gammu's convertbackup. Each must be one object whose fields equal what
PimExports set.

Usage: check_exports.py EMULATOR RUNNER (EMULATOR may hold several words).
Exits 77 (skipped) where vobject or gammu is missing.
"""
import base64
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

try:
    import vobject
except ImportError:
    print("python3-vobject is not installed: skipped")
    sys.exit(77)
if shutil.which("gammu") is None:
    print("gammu is not installed: skipped")
    sys.exit(77)

PNG = bytes.fromhex("89504e470d0a1a0a0000000d4948445200000002000000020802000000fdd49a730000001249444154"
                    "789c63f8cfc0c000c20cff41000026e806fa12405fcc0000000049454e44ae426082")

# The fields PimExports sets, as (property, type names, value). vobject reads
# every version's text with 3.0 escapes, so values with "," or "\" are only
# in the 3.0 cards.
STORED = [
    ("N", set(), ("Smith", "Zo\u00eb", "", "Dr", "Jr")),
    ("ADR", {"WORK"}, ("", "", "1 Main St", "Town", "Region", "12345", "Land")),
    ("FN", set(), "Zo\u00eb Smith"),
    ("EMAIL", {"WORK"}, "zoe@example.com"),
    ("ORG", set(), ["Example"]),
    ("TEL", {"CELL"}, "+1 555 0100"),
    ("TEL", {"HOME"}, "555 0101"),
    ("TITLE", set(), "Engineer"),
    ("BDAY", set(), "20070802T120000Z"),
    ("NOTE", set(), "Met at the fair"),
    ("URL", set(), "http://example.com/"),
]
OTHER = [
    ("NICKNAME", set(), "Zo"),
    ("LABEL", {"HOME"}, "2 Side St"),
    ("EMAIL", {"PREF", "HOME"}, "zoe@example.org"),
    ("TEL", {"WORK", "FAX"}, "555 0102"),
    ("PHOTO;VALUE=URL", set(), "http://example.com/zoe.png"),
    ("X-VYLO-KEY-STR", set(), "key text"),
    ("KEY", set(), b"\x00\x01\x02\xff"),
    ("REV", set(), "20070803T120000Z"),
    ("UID", set(), "1f"),
]
HOSTILE = [
    ("NOTE", set(), "\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:x"),
    ("N", set(), ("Smith;Jones", "Ann", "", "", "")),
    ("TEL", set(), "555.123.4567"),
    ("PHOTO", set(), PNG),
]
# PimExports.OTHER_WRITER as read and written again (the store's lists keep
# no preferred mark on numbers).
OTHER_WRITER = [
    ("N", set(), ("Appleseed", "Johnny", "", "", "")),
    ("FN", set(), "Johnny Appleseed"),
    ("TEL", set(), "5551212"),
    ("EMAIL", set(), "johnny@example.com"),
    ("URL", set(), "http://example.com/"),
    ("BDAY", set(), "19800102T000000Z"),
    ("TEL", {"CELL"}, "+1-555-555-0100"),
    ("ORG", set(), ["Acme"]),
]
CARDS = {
    "contact VCARD/2.1": STORED,
    "contact VCARD/3.0": STORED,
    "other fields VCARD/2.1": OTHER + [("X-VYLO-CLASS", set(), "PRIVATE")],
    "other fields VCARD/3.0": OTHER + [("CLASS", set(), "PRIVATE")],
    "hostile VCARD/2.1": HOSTILE,
    # 3.0 text has no escape for CR: the note goes as Base64 (RFC 2425),
    # which vobject hands over as its bytes.
    "hostile VCARD/3.0": [("NOTE", set(), "\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:x".encode())] + HOSTILE[1:],
    "escapes VCARD/3.0": [("NOTE", set(), "a,b;c\\d"), ("FN", set(), " Ann, the 2nd "),
                          ("CATEGORIES", set(), ["Work", "Friends, old"])],
    "other writer VCARD/2.1": OTHER_WRITER,
    "other writer VCARD/3.0": OTHER_WRITER,
}
# vCalendar 1.0 has no text escapes, so its lines are compared as read,
# without vobject's iCalendar conversions.
CALENDARS = {
    "event": ("VEVENT", [
        ("SUMMARY", "Review\r\nof the year"), ("LOCATION", "Salle Zo\u00eb"), ("DESCRIPTION", "Bring the figures"),
        ("DTSTART", "20070802T120000Z"), ("DTEND", "20070802T130000Z"), ("DALARM", "20070802T114500Z"),
        ("CLASS", "PRIVATE"), ("RRULE", "W2 MO FR #10"), ("EXDATE", "20070806T120000Z;20070817T120000Z"),
    ]),
    "to-do": ("VTODO", [
        ("SUMMARY", "File the report"), ("DESCRIPTION", "Before noon"), ("DUE", "20070802T120000Z"),
        ("STATUS", "COMPLETED"), ("COMPLETED", "20070802T115900Z"), ("PRIORITY", "1"), ("CLASS", "PUBLIC"),
    ]),
}
# What gammu makes of them: lines of its backup file, a card's entries as
# "type = text". gammu takes "\;" in N for an element break, so the hostile
# card's name is left to vobject.
GAMMU = {
    "contact VCARD/2.1": ['LastName = "Smith"', 'FirstName = "Zo\u00eb"', 'FormalName = "Zo\u00eb Smith"',
                          'NumberMobile = "+1 555 0100"', 'Email = "zoe@example.com"', "Date = 20070802"],
    "hostile VCARD/2.1": ['Note = "\\r\\nEND:VCARD\\r\\nBEGIN:VCARD\\r\\nFN:x"', 'NumberGeneral = "555.123.4567"'],
    "event": ['Text = "Review\\r\\nof the year"', 'EventLocation = "Salle Zo\u00eb"',
              'Description = "Bring the figures"',
              "StartTime = 20070802T120000Z", "StopTime = 20070802T130000Z", "SilentAlarm = 20070802T114500Z",
              "Private = 1", "RepeatFrequency = 2", "RepeatDayOfWeek = 1", "RepeatDayOfWeek = 5",
              "RepeatCount = 10"],
    "to-do": ['Text = "File the report"', "DueTime = 20070802T120000Z", "Completed = yes"],
}

failures = []


def check(label, got, expected):
    got, expected = sorted(map(repr, got)), sorted(map(repr, expected))
    if got != expected:
        failures.append("%s:\n  missing %s\n  extra   %s" % (label, [f for f in expected if f not in got],
                                                           [f for f in got if f not in expected]))


def only_object(label, text, transform):
    objects = list(vobject.readComponents(text, transform=transform))
    if len(objects) != 1:
        failures.append("%s: %d objects read" % (label, len(objects)))
    return objects[0]


def card_fields(card):
    fields = []
    for line in card.getChildren():
        if line.name == "VERSION":
            continue
        name = line.name
        if line.params.get("VALUE") == ["URL"]:
            name += ";VALUE=URL"
        types = set(t.upper() for t in line.params.get("TYPE", []) + list(line.singletonparams))
        value = line.value
        if isinstance(value, vobject.vcard.Name):
            value = (value.family, value.given, value.additional, value.prefix, value.suffix)
        elif isinstance(value, vobject.vcard.Address):
            value = (value.box, value.extended, value.street, value.city, value.region, value.code,
                     value.country)
        fields.append((name, types, value))
    return fields


def calendar_fields(label, calendar, kind):
    items = list(calendar.getChildren())
    nested = [c for c in items if isinstance(c, vobject.base.Component)]
    if [c.name for c in nested] != [kind]:
        failures.append("%s: holds %s" % (label, [c.name for c in nested]))
        return []
    return [(line.name, line.value) for line in nested[0].getChildren()]


def gammu_lines(label, text, folder):
    source = os.path.join(folder, "in" + (".vcf" if "VCARD" in label else ".vcs"))
    backup = os.path.join(folder, "out.backup")
    with open(source, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    run = subprocess.run(["gammu", "convertbackup", source, backup], capture_output=True, text=True)
    if run.returncode != 0:
        failures.append("%s: gammu failed: %s" % (label, run.stdout + run.stderr))
        return []
    lines, entries = [], {}
    with open(backup, encoding="utf-8", errors="replace") as f:
        for line in f:
            entry = re.match(r"Entry(\d+)(Type|Text) = (.*)", line.strip())
            if entry:
                entries.setdefault(entry.group(1), {})[entry.group(2)] = entry.group(3)
            else:
                lines.append(line.strip())
    return lines + ["%s = %s" % (e.get("Type"), e.get("Text")) for e in entries.values()]


def main():
    emulator = shlex.split(sys.argv[1])
    runner = sys.argv[2]
    with tempfile.TemporaryDirectory() as home:
        run = subprocess.run(emulator + [runner, "-Dcom.vylo.ams.Main.program=PimExports"], capture_output=True,
                             env=dict(os.environ, VYLO_HOME=home), timeout=120)
        output = run.stdout.decode("utf-8", "replace")
        exports = dict(re.findall(r"^\[JAVA\]([^:\n]+): (\S+)$", output, re.M))
        if run.returncode != 0 or set(exports) != set(CARDS) | set(CALENDARS):
            print("PimExports failed (status %d):\n%s%s" % (run.returncode, output, run.stderr.decode()))
            return 1
        texts = dict((label, base64.b64decode(exports[label]).decode("utf-8")) for label in exports)
        for label, expected in CARDS.items():
            check(label, card_fields(only_object(label, texts[label], True)), expected)
        for label, (kind, expected) in CALENDARS.items():
            check(label, calendar_fields(label, only_object(label, texts[label], False), kind), expected)
        for label, expected in GAMMU.items():
            lines = gammu_lines(label, texts[label], home)
            missing = [line for line in expected if line not in lines]
            if missing:
                failures.append("%s: gammu read no %s in:\n%s" % (label, missing, "\n".join(lines)))
    for failure in failures:
        print(failure)
    print("%d exports read back, %d failures" % (len(CARDS) + len(CALENDARS), len(failures)))
    return 1 if failures else 0


sys.exit(main())
