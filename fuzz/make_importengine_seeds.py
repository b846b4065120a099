#!/usr/bin/env python3
"""Seeds of importengine_fuzz: the first byte chooses the converter (and,
with 0x80, that empty lines are skipped); the rest is the file."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "importengine_fuzz")

SEEDS = {
    "tabs": b"\x00" + b"1\tone\t2024-01-02\n2\ttwo\t2024-01-03\n",
    "header_mask_end": b"\x81" + b"title\n  5,apple\n,banana\n-1,cherry\nEND\n7,after\n",
    "subheaders": b"\x02" + b"data\n# run A\nx=1\n\nx=2\n# run B\nx=3\n",
    "open_quote": b"\x03" + b"\"never closed;123\nmore\n",
    "binary": b"\x00" + bytes(range(256)) * 2,
    "bad_utf8": b"\x01" + b"\xff\xfe\xc3\x28\t\xe2\x82\n\xa1\xa1\n",
    "crlf_formfeed": b"\x83" + b"a;1  \r\n\x0cb;22 \r\n\r\n",
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
