#!/usr/bin/python3
# Seeds of mapping_fuzz: saved interval and text mapping tables, the older
# text table form, damaged lists and pasted column data, as property lists.
import pathlib
import plistlib

out = pathlib.Path(__file__).parent / "corpus" / "mapping_fuzz"
out.mkdir(parents=True, exist_ok=True)


def interval(range_text, tag, text):
    return {"Range": range_text, "Type": tag, "Value": text}


seeds = {
    "intervals": {"Missing Value": "none", "Intervals": [interval("0,10", 1, "low"), interval("5,15", 2, "High"),
                                                         interval("-inf,0", 4, "neg"), interval("5,5", 3, "")]},
    "intervals-damaged": {"Intervals": [interval("5,1", 1, "reversed"), "line", {"Range": [1], "Type": "2", "Value": 3},
                                        interval("nan,1", 99, "x"), interval("1", 0, "all")]},
    "texts": {"Missing": "?", "Map": [{"Key": "a", "Value": "1"}, {"Key": "2*2", "Value": "b"}, {},
                                      {"Key": "a", "Value": "x"}, {"Key": "A"}]},
    "texts-older": [{"Match": "a", "Value": "1"}, {"Match": "B"}, "junk", {"Key": 3, "Value": ["v"]}, {}],
    "texts-not-a-list": {"Missing": 4, "Map": "rows"},
    "pasted-columns": [{"Properties": {"Name": "String", "Type": "String"}, "Strings": b"\x04\x0bstreamtyped\x81"},
                       {"Properties": {"Name": "Value", "Type": "Ascii"}, "Strings": b""},
                       {"Properties": "x"}, 7],
}
for name, value in seeds.items():
    (out / (name + ".plist")).write_bytes(plistlib.dumps(value))
