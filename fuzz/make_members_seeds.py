#!/usr/bin/env python3
"""Writes the seeds of the targets that read folders and property lists:

  package_fuzz      document packages given as records (fuzz/FuzzMembers.h):
                    the document tests' sample package, that package filled
                    from a small data file by `ambrel -cmdline`, and the
                    oldest package form, written here
  packagecolumns_fuzz  the same seeds as package_fuzz
  folder_fuzz       a folder stack of an ASCII, a MATLAB and a netCDF data
                    file as records, and the same files in a zip and a tar
  ticket_fuzz       work tickets (XML and binary property lists)
  json_fuzz         JSON texts
  colorscheme_fuzz  "-cs" values

Run with Debian's Python, from the top of the tree after a build:
  mkdir -p /tmp/package-seed
  AMBREL_PACKAGE_SEED_DIR=/tmp/package-seed build/app/test_app_document --gtest_filter='*PackageRoundTrip*'
  /usr/bin/python3 fuzz/make_members_seeds.py /tmp/package-seed/sample.ambrl build/app/ambrel
"""
import io
import os
import plistlib
import struct
import subprocess
import sys
import tarfile
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def records(files):
    """files: (name, bytes) pairs -> one input of records."""
    out = bytearray()
    for name, data in files:
        out += name.encode() + b"\n" + struct.pack("<I", len(data)) + data
    return bytes(out)


def folder_files(folder):
    files = []
    for root, _, names in sorted(os.walk(folder)):
        for n in sorted(names):
            path = os.path.join(root, n)
            rel = os.path.relpath(path, folder)
            with open(path, "rb") as f:
                files.append((rel, f.read()))
    return files


# Targets that read the same inputs as another: packagecolumns_fuzz reads the
# column part of package_fuzz's packages.
SAME_SEEDS = {"package_fuzz": ["packagecolumns_fuzz"]}


def write(target, name, data):
    for each in [target] + SAME_SEEDS.get(target, []):
        os.makedirs(os.path.join(CORPUS, each), exist_ok=True)
        with open(os.path.join(CORPUS, each, name), "wb") as f:
            f.write(data)


def packages(sample, program):
    write("package_fuzz", "sample.rec", records(folder_files(sample)))
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data.csv")
        with open(data, "w") as f:
            f.write("x,y,label,when\n1,2.5,a,2024-01-02\n2,-3,b,2024-02-03\n3,,c,\n4,1e3,\"d, e\",2024-03-04\n")
        doc = os.path.join(tmp, "filled.ambrl")
        subprocess.run([program, "-cmdline", data, "-script", sample, "-output", doc], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        write("package_fuzz", "filled.rec", records(folder_files(doc)))


def oldest_package():
    layout = {"Column Names": ["#", "x", "y", "label"], "Animation": False, "Animation Duration": 2.5}
    parameters = [{"Name": "a", "Type": "Number", "Value": "1.5"}, {"Name": "t", "Type": "Text", "Value": "x"}]
    commands = [[{"Type": "Style Settings"}, {"Type": "Canvas Settings"},
                 {"Type": "Axis Settings", "Title Font Style": {"Font": 12}, "Axis Labels Font Color": "black",
                  "Line Width": 1.0}, {"Type": "Plot", "X": "x", "Y": "y"}]]
    content = [["1", "2", "3"], ["2.5", "-3", ""], ["a", "b", "c"]]
    files = [("Layout.plist", plistlib.dumps(layout)), ("Parameters.plist", plistlib.dumps(parameters)),
             ("Commands.plist", plistlib.dumps(commands)),
             ("Content.plist", plistlib.dumps(content, fmt=plistlib.FMT_BINARY))]
    write("package_fuzz", "oldest.rec", records(files))
    write("package_fuzz", "oldest-layout-only.rec", records(files[:1]))


def folders():
    members = [("a.qxascii", open(os.path.join(CORPUS, "ascii_fuzz", "all-kinds.qxascii"), "rb").read()),
               ("b.mat", open(os.path.join(CORPUS, "matlab_fuzz", "cube.mat"), "rb").read()),
               ("sub/c.nc", open(os.path.join(CORPUS, "netcdf_fuzz", "classic.nc"), "rb").read())]
    write("folder_fuzz", "stack.rec", b"s" + records(members))
    z = io.BytesIO()
    with zipfile.ZipFile(z, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in members:
            archive.writestr("folder/" + name, data)
        archive.writestr("../outside.txt", "refused")
    write("folder_fuzz", "folder.zip", b"z" + z.getvalue())
    t = io.BytesIO()
    with tarfile.open(fileobj=t, mode="w") as archive:
        for name, data in members:
            info = tarfile.TarInfo("folder/" + name)
            info.size = len(data)
            archive.addfile(info, io.BytesIO(data))
        link = tarfile.TarInfo("folder/link")
        link.type = tarfile.SYMTYPE
        link.linkname = "a.qxascii"
        archive.addfile(link)
    write("folder_fuzz", "folder.tar", b"t" + t.getvalue())


def tickets():
    ticket = {"Script": "template.ambrl", "Parameters": {"title": "From a ticket", "a": "2"},
              "Color Schemes": ["Default;color#1=red"], "File Names": ["data.csv", "missing.csv"]}
    write("ticket_fuzz", "ticket.plist", plistlib.dumps(ticket))
    write("ticket_fuzz", "ticket.bplist", plistlib.dumps(ticket, fmt=plistlib.FMT_BINARY))
    write("ticket_fuzz", "names-ticket.plist", plistlib.dumps({"Script": "other.ambrlticket"}))
    write("ticket_fuzz", "no-template.plist", plistlib.dumps({"File Names": ["data.csv"], "Parameters": {"x": 1}}))


def json_texts():
    texts = {
        "object.json": '{"a": 1, "b": [true, false, null], "c": {"d": "text \\u00e9\\n"}, "a": 2.5}',
        "numbers.json": "[0, -0.0, 1e308, -9223372036854775808, 18446744073709551615, 1e400, 0.1]",
        "nested.json": "[" * 40 + "]" * 40,
        "bad.json": '{"a": [1, 2}',
        "string.json": '"\\ud83d\\ude00 \\u0000 plain"',
    }
    for name, text in texts.items():
        write("json_fuzz", name, text.encode())


def colour_schemes():
    values = {
        "records.txt": b"\x03Fuzz;color#1=red;title#2=Two;range#3=1:2\nFuzz;value#1=4;;match#2=a;b",
        "bad.txt": b"\x02Fuzz;nokey=1;key#=2;color#9=blue;Title#1;color#-1=x;color#1=!\nOther;color#1=red\n ;",
    }
    for name, data in values.items():
        write("colorscheme_fuzz", name, data)


if __name__ == "__main__":
    if len(sys.argv) > 2:
        packages(sys.argv[1], sys.argv[2])
    oldest_package()
    folders()
    tickets()
    json_texts()
    colour_schemes()
