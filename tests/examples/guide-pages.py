#!/usr/bin/python3
"""The help browser's pages of the guides as installed: a page for every
guide of the source (and the index), each link between them leading to a
page and heading that are there, each picture a PNG file beside them, and
no link left to a Markdown file.

    guide-pages.py PAGES_FOLDER DOCS_FOLDER"""
import os
import re
import sys
from urllib.parse import unquote


def fail(message):
    raise SystemExit("guide pages: " + message)


def main():
    pages, docs = sys.argv[1], sys.argv[2]
    guides = sorted(name[:-3] for name in os.listdir(docs) if name.endswith(".md"))
    expected = ["index"] + guides
    texts = {}
    for name in expected:
        path = os.path.join(pages, name + ".html")
        if not os.path.isfile(path):
            fail(f"{name}.html is missing in {pages}")
        with open(path, encoding="utf-8") as file:
            texts[name + ".html"] = file.read()
    anchors = {page: set(re.findall(r'\bid="([^"]+)"', text)) for page, text in texts.items()}
    pictures = 0
    for page, text in texts.items():
        for target in re.findall(r'<a href="([^"]*)"', text):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                continue
            file, _, anchor = unquote(target).partition("#")
            file = file or page
            if file.endswith(".md"):
                fail(f"{page} links to the Markdown file {file}")
            if file not in texts:
                fail(f"{page} links to {file}, which is not among the pages")
            if anchor and anchor not in anchors[file]:
                fail(f"{page} links to the heading #{anchor} of {file}, which has none of that name")
        for source in re.findall(r'<img src="([^"]*)"', text):
            path = os.path.join(pages, unquote(source))
            if not os.path.isfile(path):
                fail(f"{page} shows the picture {source}, which is not beside it")
            with open(path, "rb") as picture:
                if picture.read(8) != b"\x89PNG\r\n\x1a\n":
                    fail(f"{source} of {page} is no PNG picture")
            pictures += 1
    if pictures == 0:
        fail("no guide shows a picture")
    print(f"guide pages: {len(texts)} pages, {pictures} pictures, every link leads to its page")


if __name__ == "__main__":
    main()
