#!/usr/bin/env python3
"""Writes the seed corpus of drawing_fuzz into fuzz/corpus/drawing_fuzz/:
qxg files (XML and binary property lists) with every node kind, a
pasteboard archive, small PNG, TIFF, JPEG and JPEG 2000 images, and content
files as the anchored image reads them (a "qxg" file, a PNG, a PDF)."""
import io
import os
import plistlib
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "drawing_fuzz")


def doubles(m, values):
    return {"Data": struct.pack("<%dd" % len(values), *values), "m": m, "n": len(values) // m,
            "VQType": "Double", "Endian": "Little"}


def png(w, h, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    raw = b"".join(b"\0" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def tiff(w, h, pixels):
    data = bytes(pixels)
    entries = [(256, 3, 1, w), (257, 3, 1, h), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 2),
               (273, 4, 1, 8), (277, 3, 1, 3), (278, 3, 1, h), (279, 4, 1, len(data)), (284, 3, 1, 1)]
    ifd_offset = 8 + len(data)
    out = b"II*\0" + struct.pack("<I", ifd_offset) + data + struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        out += struct.pack("<HHI", tag, kind, count) + (struct.pack("<HH", value, 0) if kind == 3 else struct.pack("<I", value))
    return out + struct.pack("<I", 0)


def typedstream_color():
    # streamtyped header, "@" group, an NSColor of space 2 with four floats.
    out = bytes([4, 11]) + b"streamtyped" + bytes([0x81, 0xe8, 0x03])
    out += bytes([0x84, 1]) + b"@"
    out += bytes([0x84, 0x84, 0x84, 7]) + b"NSColor" + bytes([0, 0x84, 0x84, 8]) + b"NSObject" + bytes([0, 0x85])
    out += bytes([0x84, 1]) + b"c" + bytes([2])
    out += bytes([0x84, 4]) + b"ffff" + b"".join(bytes([0x83]) + struct.pack("<f", v) for v in (1, 0, 0, 1))
    return out + bytes([0x86])


def floats(m, values):
    return {"Data": struct.pack("<%df" % len(values), *values), "m": m, "n": len(values) // m,
            "VQType": "Float", "Endian": "Little"}


def small_pdf():
    # One 20 x 10 page filling a blue square, with its cross-reference table.
    content = b"0 0 1 rg 0 0 10 10 re f"
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 20 10] /Contents 4 0 R >>",
               b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"]
    out = b"%PDF-1.4\n"
    offsets = []
    for i, body in enumerate(objects):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % (i + 1) + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    return out + b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)


def typedstream_pdf_rep(pdf):
    # An NSPDFImageRep (NSImageRep, NSObject) holding its PDF as NSData, laid
    # out as the archive encoder writes it: new strings and classes are
    # numbered in order and referred to as -110 + their number afterwards.
    def new_string(s):
        return bytes([0x84, len(s)]) + s

    def integer(v):
        return bytes([v & 0xff]) if -110 <= v <= 127 else bytes([0x81]) + struct.pack("<h", v)
    out = bytes([4, 11]) + b"streamtyped" + bytes([0x81, 0xe8, 0x03]) + new_string(b"@")
    out += bytes([0x84])  # the object
    for name in (b"NSPDFImageRep", b"NSImageRep", b"NSObject"):
        out += bytes([0x84]) + new_string(name) + integer(0)
    out += bytes([0x85])  # end of the class chain
    out += integer(-110)  # "@"
    out += bytes([0x84, 0x84]) + new_string(b"NSData") + integer(0) + integer(-107)  # NSObject
    size = str(len(pdf)).encode()
    out += new_string(b"i") + integer(len(pdf)) + new_string(b"[" + size + b"c]") + pdf
    return out + bytes([0x86, 0x86])


def leaves():
    # The special leaves, each read and drawn; the last ones are of a wrong
    # shape and are left out.
    stamp = {"Type": "Group", "Objects": [{"Type": "Circle", "Radius": 2.0, "Center": "{2, 2}"}]}
    rgb = doubles(5, [0, 1, 0, 0, 1, 1, 0, 0, 1, 0.5])
    cmyk = doubles(6, [0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 0.5, 1])
    objects = [
        {"Type": "Cubic Bezier", "Points": doubles(2, [0, 4, 0, 0, 10, 20, 20, 20, 30, 0, 0, 2, 0, 0, 5, 5]),
         "Style": {"Color": "RGB (0,0,1)", "Line Width": 1.0}, "Fill Curve": True},
        {"Type": "Repeated", "Object": stamp, "Offsets": floats(2, [10, 10, 20, 30, 40, 5]),
         "Size": "{4, 4}", "Center": "{2, 2}", "Description": "markers"},
        {"Type": "Color Gradient", "Colors": rgb, "Start": "{0, 0}", "End": "{20, 10}", "Frame": "{{0, 0}, {20, 10}}"},
        {"Type": "Color Gradient", "Colors": cmyk, "Start": "{0, 0}", "End": "{0, 10}", "Frame": "{{20, 0}, {20, 10}}"},
        {"Type": "Two Color Noise", "Foreground": "RGB (1,0,0)", "Background": "RGBA (0,0,1,0.5)", "Weight": 0.8,
         "Grain": 5.0, "Pixel": 1.0, "Inside": "{{40, 40}, {20, 12}}", "Offset": "{-3, 2}"},
        {"Type": "PDF", "PDF": typedstream_pdf_rep(small_pdf()), "Rectangle": "{{60, 0}, {20, 10}}"},
        {"Type": "Cubic Bezier", "Points": doubles(2, [0, 9, 0, 0, 1, 1])},
        {"Type": "Repeated", "Object": stamp, "Offsets": floats(2, [1, 2]), "Size": "{nan, 4}"},
        {"Type": "Color Gradient", "Colors": rgb, "Start": "{0, 0}", "End": "{1, 0}", "Frame": "{{0, 0}, {inf, 1}}"},
        {"Type": "Two Color Noise", "Foreground": "W (0)", "Background": "W (1)", "Weight": 1.5, "Grain": 5.0,
         "Pixel": 1.0, "Inside": "{{0, 0}, {4, 4}}", "Offset": "{0, 0}"},
        {"Type": "PDF", "PDF": typedstream_pdf_rep(b"%PDF-1.4 broken"), "Rectangle": "{{0, 0}, {5, 5}}"},
    ]
    return {"Size": "{100, 80}", "Graphic": {"Type": "Group", "Objects": objects, "Frame": "{{0, 0}, {100, 80}}"}}


def graphic():
    style = {"Color": "RGBA (1,0,0,0.5)", "Line Width": 2.0, "Pattern": "0, 3, 2", "Line Cap": "Round"}
    loops = doubles(2, [0, 4, 0, 0, 10, 0, 10, 10, 0, 0])
    objects = [
        {"Type": "Circle", "Radius": 4.0, "Center": "{10, 10}", "Style": style, "X Shift": 1.0, "X Linear": False},
        {"Type": "Ellipse", "First": 5.0, "Second": 2.0, "Angle": 0.3, "Center": "{30, 10}"},
        {"Type": "Rectangle", "Rectangle": "{{1, 2}, {3, 4}}", "Style": {"Color": "W (0.5)", "Fill": True}},
        {"Type": "Drawing Path", "Path": {"LoopForm": loops}, "Fill": True},
        {"Type": "Circles", "Points": doubles(3, [1, 2, 3, 4, 5, 6])},
        {"Type": "Lines", "Lines": doubles(4, [0, 0, 5, 5]), "Colors": doubles(3, [0, 1, 0])},
        {"Type": "CGPath", "CGPath": doubles(2, [0, 0, 1, 1, 2, 0, 3, 3, 4, 4, 3, 0, 1, 1, 2, 2, 3, 1, 4, 0])},
        {"Type": "Bitmap", "Rectangle": "{{50, 50}, {30, 20}}", "CG": png(2, 2, [255, 0, 0, 255] * 4),
         "Interpolation": "High"},
        {"Type": "Text", "String": "kept", "Position": "{1, 2}"},
        {"Type": "Group", "Objects": [], "Shift": "{5, 6}", "Scale X": -1.0, "Rotate": 0.5,
         "Rotate Around": "{1, 1}", "Alpha": 0.5, "Crop": {"Type": "Circle", "Radius": 3.0, "Center": "{0, 0}"}},
    ]
    return {"Size": "{100, 80}", "Graphic": {"Type": "Group", "Description": "Graph", "Objects": objects,
                                             "Frame": "{{0, 0}, {100, 80}}"}}


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "qxg_xml"), "wb") as f:
        plistlib.dump(graphic(), f, fmt=plistlib.FMT_XML)
    with open(os.path.join(OUT, "qxg_binary"), "wb") as f:
        plistlib.dump(graphic(), f, fmt=plistlib.FMT_BINARY)
    with open(os.path.join(OUT, "qxg_leaves"), "wb") as f:
        plistlib.dump(leaves(), f, fmt=plistlib.FMT_XML)
    with open(os.path.join(OUT, "png"), "wb") as f:
        f.write(b"\0" + png(3, 2, list(range(24))))
    with open(os.path.join(OUT, "tiff"), "wb") as f:
        f.write(b"\0" + tiff(2, 2, list(range(12))))
    with open(os.path.join(OUT, "archived_color"), "wb") as f:
        f.write(b"\1" + typedstream_color())
    # JPEG and JPEG 2000 through PIL (python3-pil).
    from PIL import Image
    picture = Image.new("RGB", (5, 3), (200, 40, 10))
    for name, form in (("jpeg", "JPEG"), ("jpeg2000", "JPEG2000")):
        out = io.BytesIO()
        picture.save(out, form)
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(b"\0" + out.getvalue())
    content = {"Size": "{4, 3}", "Graphic": graphic()}
    with open(os.path.join(OUT, "content_qxg"), "wb") as f:
        f.write(b"\2\1" + plistlib.dumps(content, fmt=plistlib.FMT_BINARY))
    with open(os.path.join(OUT, "content_png"), "wb") as f:
        f.write(b"\2\0" + png(3, 2, list(range(24))))
    with open(os.path.join(OUT, "content_pdf"), "wb") as f:
        f.write(b"\2\0" + small_pdf())


if __name__ == "__main__":
    main()
