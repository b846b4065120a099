#!/usr/bin/python3
"""Writes the seeds of tokenpasteboard_fuzz into fuzz/corpus/tokenpasteboard_fuzz/:
binary property lists as "KRTokenInputPboard" holds them (with Python's
plistlib), and a few that the reader must refuse."""
import os
import plistlib

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "tokenpasteboard_fuzz")
os.makedirs(out, exist_ok=True)

seeds = {
    "copied-labels": ["Legend: ", {"Label": "n", "Coming from Command Number": 1, "Coming from Command Type": "Plot"},
                      " and ", {"Label": "nn", "Command Number": 2, "Serial Number": 102}],
    "dragged-own": [{"Label": "t", "Coming from Serial Number": 101, "Coming from Command Number": 0,
                     "Coming from Command Type": "Label"}],
    "formats": [{"Label": "n", "Command Number": 0, "Digits": 3, "Scientific": True},
                {"Label": "nnn", "Command Number": 3, "Digits": 2, "Fixed": True, "Skip Leading Zero": True},
                {"Label": "n", "Currency": True, "Thousands": True, "Cents": True},
                {"Label": "n", "Currency": True, "Only Millions": True},
                {"Label": "n", "Map": "2*x+sqrt(x)"}, {"Label": "n", "Map": "x*y"},
                {"Label": "t", "Text Expression": "Ignore _ and ^"}],
    "dates": [{"Label": "d", "Date Format": tag} for tag in (1, 2, 15, 24, 29, 99, -5)],
    "references": [{"Label": "old", "Command Number": 5, "Location in Copy list": 0, "Serial Number": 7},
                   {"Label": "n", "Inside the command": "YES"}, {"Label": "n", "Command Number": -1},
                   {"Column": 2, "Column Serial": 12, "Column Name": "Mass", "No Format": "YES"},
                   {"Column": "old name", "Label": "old name"},
                   {"Parameter": "speed", "Label": "speed", "Digits": 4}],
    "empty": [],
    "refused-key": [{"Label": "n", "Script": "x"}],
    "refused-kind": [{"Label": "n", "Command Number": "1"}],
    "refused-dictionary": {"Label": "n"},
}
for name, value in seeds.items():
    with open(os.path.join(out, name + ".bplist"), "wb") as f:
        plistlib.dump(value, f, fmt=plistlib.FMT_BINARY)
with open(os.path.join(out, "refused-xml.plist"), "wb") as f:
    plistlib.dump(["a"], f, fmt=plistlib.FMT_XML)
