#!/usr/bin/env python3
"""Writes the hostile seeds of archive_fuzz into fuzz/corpus/archive_fuzz/: a
zip bomb, a zip whose entry declares 4 GiB and holds one byte, GNU sparse tars
(a real size of 1 TiB, and a small one ending in a hole) and a zip with an
entry named "input", the name the fuzz target gives the archive it reads."""
import io
import os
import struct
import zipfile

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "archive_fuzz")


def octal(n, width):
    return ("%0*o" % (width - 1, n)).encode() + b"\0"


def number(n, width):
    # base-256 where octal does not fit, as GNU tar writes it
    return octal(n, width) if n < 8 ** (width - 1) else bytes([0x80]) + n.to_bytes(width - 1, "big")


def sparse_member(name, regions, realsize, payload):
    """An old-style GNU sparse member: the regions' bytes stored one after
    the other, the map (up to four regions) and the real size in the header."""
    h = bytearray(512)
    h[0:len(name)] = name.encode()
    h[100:108] = octal(0o644, 8)
    h[108:116] = octal(0, 8)
    h[116:124] = octal(0, 8)
    h[124:136] = number(len(payload), 12)
    h[136:148] = octal(0, 12)
    h[156:157] = b"S"
    h[257:265] = b"ustar  \0"
    for i, (offset, size) in enumerate(regions):
        h[386 + 24 * i:398 + 24 * i] = number(offset, 12)
        h[398 + 24 * i:410 + 24 * i] = number(size, 12)
    h[483:495] = number(realsize, 12)
    h[148:156] = b" " * 8
    h[148:156] = ("%06o" % sum(h)).encode() + b"\0 "
    return bytes(h) + payload + bytes((512 - len(payload) % 512) % 512)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(HERE, exist_ok=True)

    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("zeros.bin", bytes(1 << 20))
    write("bomb.zip", buf.getvalue())

    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("big.bin", b"x")
    data = bytearray(buf.getvalue())
    struct.pack_into("<I", data, 22, 0xFFFFFFFE)
    struct.pack_into("<I", data, data.find(b"PK\x01\x02") + 24, 0xFFFFFFFE)
    write("size-liar.zip", bytes(data))

    write("sparse-1tib.tar", sparse_member("huge.bin", [(0, 5)], 1 << 40, b"hello") + bytes(1024))
    write("sparse-hole-at-end.tar",
          sparse_member("small.bin", [(0, 5), (4096, 5)], 65536, b"helloworld") + bytes(1024))

    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        z.writestr("input", "replaced")
        z.writestr("other.txt", "other")
    write("names-itself.zip", buf.getvalue())


if __name__ == "__main__":
    main()
