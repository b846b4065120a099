#!/usr/bin/python3
"""Writes the seed corpus of imageinput_fuzz into fuzz/corpus/imageinput_fuzz/.
The first byte chooses the reader (even: a saved setting, odd: a picture
file; 3: with the "qxg" ending). Seeds: saved settings with crop, anchors,
a drawing description, an archive that is not one, package names that try
to leave "Graphics"; picture files (PNG and TIFF from drawing_fuzz's seeds,
a JPEG by Pillow, a drawing file)."""
import io
import os
import plistlib

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "imageinput_fuzz")
DRAWINGS = os.path.join(HERE, "corpus", "drawing_fuzz")


def write(name, mode, body):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(bytes([mode]) + body)


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(DRAWINGS, "qxg_xml"), "rb") as f:
        graphic = plistlib.loads(f.read())
    base = {"Crop": "{{0.5, 0.5}, {0.8, 0.8}}", "X Anchor": 0.25, "Y Anchor": 2.0}
    write("setting_drawing", 0, plistlib.dumps(dict(base, **{"Graphic Size": "{30, 20}", "Data - Graphic": graphic})))
    write("setting_archive", 0, plistlib.dumps(dict(base, **{"Data - Bitmap": b"\x04\x0bstreamtyped\x81\xe8\x03"})))
    write("setting_pdf", 0, plistlib.dumps({"Data - PDF": b"%PDF-1.4\n", "Crop": "{{nan, 0}, {inf, 2}}"}))
    write("setting_file", 0, plistlib.dumps({"File": "../../etc/passwd", "Crop": "{{0, 0}, {1}}"}))
    write("setting_binary", 0, plistlib.dumps(dict(base, **{"File": "Graphic 1.png"}), fmt=plistlib.FMT_BINARY))
    for name in ("png", "tiff"):
        with open(os.path.join(DRAWINGS, name), "rb") as f:
            write("file_" + name, 1, f.read())
    jpeg = io.BytesIO()
    Image.new("RGB", (8, 4), (200, 30, 30)).save(jpeg, "JPEG", quality=80, progressive=True)
    write("file_jpeg", 1, jpeg.getvalue())
    write("file_qxg", 3, plistlib.dumps({"Size": "{30, 20}", "Graphic": graphic}))


if __name__ == "__main__":
    main()
