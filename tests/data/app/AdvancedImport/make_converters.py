#!/usr/bin/python3
# Writes converter lists in the two older forms and in the current one, as
# another program's preferences would hold them, with Python's plistlib.
import plistlib

def entry(kind, **keys):
    d = {"Type": kind}
    d.update(keys)
    return d

unversioned = {
    "Name": "old log",
    "Extension": "log",
    "Entries": [
        entry("Header Skip", Lines="2", Characters="0"),
        entry("Header UI"),
        entry("Number", Name="x", Choice=1, Include=True),
        entry("Text", Name="label", Choice=6, Include=True),
        entry("Record UI"),
    ],
}

version33 = {
    "Name": "tabbed",
    "Version": "3.3",
    "uuid": "11111111-2222-3333-4444-555555555555",
    "Entries": [
        entry("Header UI"),
        entry("Terminate UI", Choice=2, Text="END"),
        entry("Record UI"),
        entry("Number", Name="v", Choice=4),
        entry("Mask UI"),
        entry("Mask", Column=0),
    ],
}

# Wrong kinds everywhere: a number for the name, a dictionary for the list,
# a text where a tag belongs; a list element that is no converter.
damaged = [
    {"Name": 7, "Entries": {"Type": "Header UI"}, "Version": "4.0b"},
    "not a converter",
    {"Version": "4.0b", "Entries": [entry("Header UI"), entry("Record UI"),
                                    entry("Number", Choice="three", **{"Fixed Width": [1]}),
                                    entry("Sparkline", Colour="red")]},
]

with open("unversioned.plist", "wb") as f:
    plistlib.dump(unversioned, f, fmt=plistlib.FMT_XML)
with open("version33.plist", "wb") as f:
    plistlib.dump(version33, f, fmt=plistlib.FMT_BINARY)
with open("damaged-list.plist", "wb") as f:
    plistlib.dump(damaged, f, fmt=plistlib.FMT_XML)
