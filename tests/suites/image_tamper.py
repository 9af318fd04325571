#!/usr/bin/env python3
# Changes a saved code image in place as anyone who can write the file can:
#   flip   one byte in the middle of the file
#   build  the header's first build word, as another build of the runtime wrote it
#   code   the first word of the first code page made an undefined instruction,
#          the page groups deflated again, the trailer offset and the CRC made
#          to match; the seal (the last 20 bytes) stays, for want of the key
#   image_tamper.py flip|build|code FILE
import struct
import sys
import zlib

SEAL = 20


def code_word(image):
    trailer = struct.unpack(">I", image[24:28])[0]
    body = zlib.decompressobj(-15).decompress(image[28:trailer])
    # The first page group: its relocation block, its page count, then the
    # first page's used length and bytes.
    relocations = struct.unpack(">I", body[0:4])[0]
    page = 4 + relocations + 4 + 4
    body = body[:page] + struct.pack("<I", 0xE7F000F0) + body[page + 4:]
    deflater = zlib.compressobj(3, zlib.DEFLATED, -15)
    packed = deflater.compress(body) + deflater.flush()
    header = image[:24] + struct.pack(">I", 28 + len(packed))
    tail = image[trailer:len(image) - SEAL - 4]
    out = header + packed + tail
    crc = zlib.crc32(out[28:]) & 0xFFFFFFFF
    return out + struct.pack(">I", crc) + image[len(image) - SEAL:]


mode, path = sys.argv[1], sys.argv[2]
with open(path, "rb") as f:
    image = bytearray(f.read())
if mode == "flip":
    image[len(image) // 2] ^= 0x01
elif mode == "build":
    image[4:8] = struct.pack(">I", (struct.unpack(">I", image[4:8])[0] + 1) & 0xFFFFFFFF)
elif mode == "code":
    image = code_word(bytes(image))
else:
    sys.exit("unknown change " + mode)
with open(path, "wb") as f:
    f.write(image)
