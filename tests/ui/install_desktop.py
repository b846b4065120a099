#!/usr/bin/python3
"""`cmake --install` puts the desktop's entry, the icon and the document
types where the desktop looks, and the types name the documents' endings:
the shared MIME database built from the installed package maps `.ambrl`
and `.ambrls` to them, and the entry opens files of those types but does not
claim folders.
The starter templates the template gallery offers are installed where the
program looks for them beside its folder (share/doc/ambrel), with their
guide and every picture it names.

    install_desktop.py BUILD_FOLDER"""
import configparser
import glob
import os
import re
import subprocess
import sys
import tempfile

build = sys.argv[1]
with tempfile.TemporaryDirectory() as prefix:
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
    share = os.path.join(prefix, "share")
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(os.path.join(share, "applications", "org.ambrel.Ambrel.desktop"))
    desktop = entry["Desktop Entry"]
    failures = []
    if desktop.get("Exec", "").split()[0:1] != ["ambrel"] or "%F" not in desktop.get("Exec", ""):
        failures.append("the entry does not run ambrel with the files: " + desktop.get("Exec", ""))
    if not os.path.isfile(os.path.join(prefix, "bin", "ambrel")):
        failures.append("the program is not installed")
    icon = os.path.join(share, "icons", "hicolor", "scalable", "apps", desktop.get("Icon", "") + ".svg")
    if not os.path.isfile(icon):
        failures.append("the entry's icon is not installed: " + icon)
    # The database the desktop builds from the installed types.
    subprocess.run(["update-mime-database", os.path.join(share, "mime")], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    globs = open(os.path.join(share, "mime", "globs2")).read().split("\n")
    types = desktop.get("MimeType", "").split(";")
    for ending, kind in (("*.ambrl", "application/x-ambrel-package"), ("*.ambrls", "application/x-ambrel-document")):
        if not any(line.endswith(f":{kind}:{ending}") for line in globs):
            failures.append(f"{ending} is not of the type {kind} in the built database")
        if kind not in types:
            failures.append(f"the entry does not open {kind}")
    # A saved package is a folder, which the desktop types inode/directory
    # whatever its name; an entry claiming that type becomes the handler of
    # every folder wherever no default is set for folders.
    if "inode/directory" in types:
        failures.append("the entry claims every folder (inode/directory)")
    docs = os.path.join(share, "doc", "ambrel")
    starters = glob.glob(os.path.join(docs, "examples", "gallery", "*.ambrls"))
    if not starters:
        failures.append("no starter template is installed in " + os.path.join(docs, "examples", "gallery"))
    guide = os.path.join(docs, "docs", "gallery.md")
    if not os.path.isfile(guide):
        failures.append("the starter templates' guide is not installed")
    else:
        pictures = re.findall(r"!\[[^]]*\]\((images/gallery/[^)]+)\)", open(guide).read())
        if len(pictures) < len(starters):
            failures.append(f"the guide names {len(pictures)} pictures for {len(starters)} starter templates")
        for picture in pictures:
            if not os.path.isfile(os.path.join(docs, "docs", picture)):
                failures.append("a starter template's picture is not installed: " + picture)
    for failure in failures:
        print("FAIL", failure)
    sys.exit(1 if failures else 0)
