#!/usr/bin/env python3
# Makes damaged copies of a good suite (a descriptor and its JAR), each with
# one fault an installer must refuse with its reason:
#   size       the manifest's uncompressed size 0xffffffff in the directory
#   declared   a class member declared 0x7ffffff0 bytes (its data a few hundred)
#   many       65,000 empty members besides the suite's own
#   encrypted  a class member flagged encrypted
#   badclass   the first MIDlet's class file no class file
#   badmanifest  the manifest's MIDlet-Name not UTF-8
#   evil       MIDlet-1 naming ../../Evil
#   noclass    MIDlet-1 naming a class the JAR lacks
#   badutf8, utf16, binary  the descriptor not UTF-8: a bad byte pair,
#              UTF-16 with its byte order mark, or binary bytes
#   permission  the descriptor requiring a permission no domain knows
#   res_size, res_compressed, res_declared, res_encrypted  the good JAR and
#              a resource data.bin (2800 bytes deflated to a few dozen):
#              declared 0xfffffff0 bytes, its compressed size 0x7ffffff0,
#              declared 0x7ffffff0 bytes, or flagged encrypted
#   notmidlet, abstract, hidden  the misfit suite's MIDlet-1 naming its class
#              that is no MIDlet, its abstract MIDlet, or its MIDlet whose
#              constructor is not public
# Each NAME.jad names NAME.jar (a copy of the good one when the damage is the
# descriptor's), both written into OUT.
#   damage_suite.py GOOD.jad GOOD.jar MISFIT.jad MISFIT.jar OUT
import io
import re
import struct
import sys
import zipfile

jad_path, jar_path, misfit_jad_path, misfit_jar_path, out = sys.argv[1:6]
jad = open(jad_path, "rb").read()
good = open(jar_path, "rb").read()
members = zipfile.ZipFile(io.BytesIO(good))
manifest = members.read("META-INF/MANIFEST.MF")
first = re.search(rb"MIDlet-1:[^,]*,[^,]*, *(\S+)", jad).group(1).decode()


def rebuilt(replace=None, extra=0, added=None):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name in members.namelist():
            z.writestr(name, (replace or {}).get(name, members.read(name)))
        for name, data in (added or {}).items():
            z.writestr(name, data)
        for i in range(extra):
            z.writestr(zipfile.ZipInfo("e/%d" % i), b"")
    return buffer.getvalue()


# The central directory entry of member: offset of the field at `at` in it.
def patched(data, member, at, fmt, value):
    data = bytearray(data)
    end = data.rfind(b"PK\x05\x06")
    count, directory = struct.unpack("<H", data[end + 10:end + 12])[0], struct.unpack("<I", data[end + 16:end + 20])[0]
    p = directory
    for _ in range(count):
        name_length, extra, comment = struct.unpack("<HHH", data[p + 28:p + 34])
        if data[p + 46:p + 46 + name_length].decode() == member:
            struct.pack_into(fmt, data, p + at, value)
            if at == 8:  # the flags: the local header's too
                local = struct.unpack("<I", data[p + 42:p + 46])[0]
                struct.pack_into(fmt, data, local + 6, value)
        p += 46 + name_length + extra + comment
    return bytes(data)


def write(name, jar, descriptor=None):
    jar = jar if jar is not None else good
    open("%s/%s.jar" % (out, name), "wb").write(jar)
    descriptor = descriptor if descriptor is not None else jad
    descriptor = re.sub(rb"MIDlet-Jar-URL: .*", b"MIDlet-Jar-URL: %s.jar" % name.encode(), descriptor)
    descriptor = re.sub(rb"MIDlet-Jar-Size: \d+", b"MIDlet-Jar-Size: %d" % len(jar), descriptor)
    open("%s/%s.jad" % (out, name), "wb").write(descriptor)


cls = first.replace(".", "/") + ".class"
deflated = rebuilt()
write("size", patched(deflated, "META-INF/MANIFEST.MF", 24, "<I", 0xFFFFFFFF))
write("declared", patched(deflated, cls, 24, "<I", 0x7FFFFFF0))
write("many", rebuilt(extra=65000))
write("encrypted", patched(deflated, cls, 8, "<H", 1))
write("badclass", rebuilt({cls: b"\xca\xfe\xba\xbe not a class"}))
write("badmanifest", rebuilt({"META-INF/MANIFEST.MF": manifest.replace(b"MIDlet-Name: ", b"MIDlet-Name: \xc3\x28")}))
evil = manifest.replace((", " + first).encode(), b", ../../Evil")
write("evil", rebuilt({"META-INF/MANIFEST.MF": evil}), jad.replace((", " + first).encode(), b", ../../Evil"))
write("noclass", deflated, jad.replace((", " + first).encode(), b", NoSuchMain"))
write("badutf8", None, jad.replace(b"MIDlet-Name: ", b"MIDlet-Name: \xc3\x28"))
write("utf16", None, b"\xff\xfe" + jad.decode().encode("utf-16-le"))
write("binary", None, bytes(range(256)) * 4)
write("permission", None, jad.replace(b"MIDlet-Jar-URL:", b"MIDlet-Permissions: com.example.Unknown\nMIDlet-Jar-URL:"))
with_resource = rebuilt(added={"data.bin": b"resource data " * 200})
write("res_size", patched(with_resource, "data.bin", 24, "<I", 0xFFFFFFF0))
write("res_compressed", patched(with_resource, "data.bin", 20, "<I", 0x7FFFFFF0))
write("res_declared", patched(with_resource, "data.bin", 24, "<I", 0x7FFFFFF0))
write("res_encrypted", patched(with_resource, "data.bin", 8, "<H", 1))
misfit_jad = open(misfit_jad_path, "rb").read()
misfit_jar = open(misfit_jar_path, "rb").read()
misfit_main = re.search(rb"MIDlet-1:[^,]*,[^,]*, *(\S+)", misfit_jad).group(1)
for name, midlet in (("notmidlet", b"RefuserPlain"), ("abstract", b"RefuserAbstract"), ("hidden", b"RefuserHidden")):
    write(name, misfit_jar, misfit_jad.replace(b", " + misfit_main, b", " + midlet))
