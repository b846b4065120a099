#!/usr/bin/python3
# Seeds for converter_fuzz (converter lists in the current and both older
# forms, XML and binary, with wrong kinds and unknown entry types) and for
# importchain_fuzz (a chain of parser choices followed by text).
import os
import plistlib

here = os.path.dirname(os.path.abspath(__file__))

def entry(kind, **keys):
    d = {"Type": kind}
    d.update(keys)
    return d

current = {
    "Name": "csv", "Extension": "csv", "Version": "4.0b", "uuid": "A-B",
    "Entries": [
        entry("Header UI", **{"Only for First": True}),
        entry("Header Skip", Lines="1", Characters="0"),
        entry("Header Search", **{"Search Method": 2, "Search For": "DATA", "Then What": 3}),
        entry("Terminate UI", Choice=2, Text="END"),
        entry("Sub Header UI", Choice=3, Text="#"),
        entry("Search", Where=1, **{"Search For": "a\u21e5b", "Then What": 1}),
        entry("Record UI", **{"Skip Empty Lines": True}),
        entry("Number", Name="x", Choice=3, **{"Fixed Width": "-2", "Change": 2, "Converter": 5, "Scale by": "1/0"}),
        entry("Text", Name="t", **{"Map Strings": True, "Mapping": [{"Key": "a", "Value": "b"}], "Cross Line Boundary": True}),
        entry("Date", Name="d", Settings={"Format": "yyyy"}),
        entry("Skip", Lines="1e12", Characters="nan"),
        entry("Mask UI", **{"Mask Type": 4}),
        entry("Mask", Column=1, **{"Text Options": 4, "Text Match": "[a-"}),
        entry("Mask", Column=0, **{"Number Options": 11, "Number Logical": "v>"}),
        entry("Future Kind", Anything=[1, 2.5, b"\x00"]),
    ],
}
unversioned = {"Entries": [entry("Header Skip"), entry("Header UI"), entry("Number"), entry("Record UI")]}
v33 = {"Version": "3.3", "Entries": [entry("Header UI"), entry("Terminate UI"), entry("Record UI"), "junk"]}
wrong = [{"Name": 3, "Entries": "none"}, 7, {"Version": 2.0, "Entries": [[], {}]}]

folder = os.path.join(here, "corpus", "converter_fuzz")
os.makedirs(folder, exist_ok=True)
for name, value, fmt in [("current.xml", current, plistlib.FMT_XML), ("current.bin", [current], plistlib.FMT_BINARY),
                         ("unversioned.xml", unversioned, plistlib.FMT_XML), ("v33.bin", v33, plistlib.FMT_BINARY),
                         ("wrong.xml", wrong, plistlib.FMT_XML)]:
    with open(os.path.join(folder, name), "wb") as f:
        plistlib.dump(value, f, fmt=fmt)

folder = os.path.join(here, "corpus", "importchain_fuzz")
os.makedirs(folder, exist_ok=True)
seeds = {
    # count byte, then (kind, setting) pairs, then text
    "csv": bytes([3, 0, 0, 0, 0x40, 3, 0x80]) + b'1,"a ""b""",x\r\n2,,"open\nstill" ,y\n',
    "fixed": bytes([2, 1, 3, 1, 4]) + "ab\u20accd  ef\n\xff\xfe12345\n".encode("utf-8", "surrogateescape"),
    "until": bytes([2, 2, 0, 2, 7]) + b"a;b;c\nd\n;e\n",
    "search": bytes([0x82, 4, 0x01, 0, 1]) + b"# group\n1 2\n#\n3 4\n",
    "skip": bytes([2, 5, 9, 0, 2]) + b"x\n\x00\x00\ny z\n",
}
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
