#!/usr/bin/python3
# Seeds of mask_fuzz: saved row masks as XML property lists. Columns of the
# fuzz document: 1 numbers, 2 texts, 3 forty ones, 4 texts with repeats.
import pathlib
import plistlib

out = pathlib.Path(__file__).parent / "corpus" / "mask_fuzz"
out.mkdir(parents=True, exist_ok=True)


def line(column, tag, **settings):
    entry = {"Column": column, "Type": tag, "Range": "0,1", "Match": "*", "Value": "0", "Logical": "v!=0",
             "Inside Column": -2, "Text Variable": {"Selected": "Nothing"}, "Set Variable": {"Selected": "Nothing"}}
    entry.update(settings)
    return entry


seeds = {
    "two-lines-or": {"And Or": 2, "List": [line(1, 8, Value="1"), line(2, 4, Match="a*")]},
    "every-tag": {"And Or": 1, "List": [line(1 + t % 4, t, **{"Inside Column": 3}) for t in range(1, 16)]},
    "older-single-line": {"Column": 1, "Type": 3, "Value": "2"},
    "damaged": {"And Or": "x", "List": [{"Type": 99, "Column": 1e30}, "line", line(7, -4), {"Range": [1, 2]}]},
    "logical-and-sets": {"List": [line(1, 11, Logical="v>1"), line(4, 12, **{"Inside Column": 2}), line(2, 10, Match="[^a]\\*")]},
    "row-numbers": {"List": [line(0, 5, Value="3")]},
}
for name, value in seeds.items():
    (out / (name + ".plist")).write_bytes(plistlib.dumps(value))
