#!/usr/bin/python3
"""The start without files when the preferences ask for the template
gallery ("Open Template Window On Launch"), under a real X server (Xvfb)
with real input (XTEST through xdotool).

A test HTTP server here plays the example service (as for the gallery's own
road). Started without files, the program shows the gallery and no untitled
document; the card's Open button makes a new untitled document from the
template, its graph drawn, and Ctrl+Q then quits. Started so again, the
gallery closed by its Close button before anything was chosen leaves a
blank untitled document to work in.

The first start on a fresh account (no preferences at all, no example
service): the gallery shows the Blank Document card and the starter
templates installed with the program, with their pictures; a starter's
Open makes a document with its graph drawn, the Blank Document card's Open
a new empty one. The log tells of no faults.

    launch_gallery_road.py AMBREL [SHOTS_FOLDER]"""
import os
import plistlib
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
import prefs_templates_road as gallery_road  # noqa: E402
from screens import check, shot  # noqa: E402

PROGRAM = screens.road_arguments()
# The gallery's Close button, up from its bottom right (as its own road has it).
CLOSE = (772, 26)
CARD_W, CARD_H, TOP = gallery_road.CARD_W, gallery_road.CARD_H, gallery_road.CARDS_TOP


def card_left(slot):
    """The left edge of the first row's card `slot` (0: Blank Document)."""
    return gallery_road.BLANK_LEFT + slot * (CARD_W + 12)


def card_picture(gallery, slot):
    """Inside the picture's rounded outline."""
    return gallery.box(card_left(slot) + 14, TOP + 14, card_left(slot) + CARD_W - 14, TOP + 122)


def blank_page(gallery):
    """Inside the Blank Document card's page, below its folded corner."""
    return gallery.box(card_left(0) + 62, TOP + 36, card_left(0) + 120, TOP + 116)


def ink(image, box):
    """Pixels that are not white: a graph's thin lines and small text count, antialiased as they are."""
    part = gallery_road.crop(image, box).astype(int)
    return int((part.sum(axis=2) < 3 * 245).sum())


def card_text(gallery, slot):
    return gallery.box(card_left(slot) + 6, TOP + 132, card_left(slot) + CARD_W - 6, TOP + 172)


def press_open(gallery, slot):
    gallery.click(card_left(slot) + CARD_W - 40, TOP + CARD_H - 18)


def ask_for_gallery(display, address):
    """The preferences: the gallery at a start without files, and the example service."""
    path = gallery_road.settings_file(display)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        plistlib.dump({"Open Template Window On Launch": True, "Example Service Address": address}, f)


def started_in_gallery(display, name):
    """Started without files: the gallery, with its card, and no document."""
    display.start([PROGRAM], cwd=display.folder)
    window = display.wait_for(lambda: display.windows("^Templates$"), 20, "the template gallery at the start")
    display.settle(1.5)
    check(not display.windows("^Untitled$"), "the start made an untitled document beside the gallery")
    gallery = screens.ModelWindow(display, window[0])
    shown, card = gallery_road.card_shown(display, gallery, name)
    check(gallery_road.dark(shown, card) > 100, "the gallery's card shows no title")
    return gallery


def gallery_makes_document(display):
    server, folder, address = gallery_road.serve_examples(display.folder)
    try:
        ask_for_gallery(display, address)
        gallery = started_in_gallery(display, "g00-gallery-at-start")
        document = gallery_road.new_document_from(display, gallery, "button")
        check(gallery_road.graph_ink(display, document, "g01-document-from-gallery") > 300,
              "the document the gallery made draws no graph")
        screens.no_faults(display)
        display.key("ctrl+q")
        check(display.wait_exit(30) == 0, "the program did not quit with status 0\n" + display.program_log())
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)


def gallery_closed_leaves_blank_document(display):
    server, folder, address = gallery_road.serve_examples(display.folder)
    try:
        ask_for_gallery(display, address)
        gallery = started_in_gallery(display, "g02-gallery-again")
        gallery.click_up(*CLOSE)
        display.wait_for(lambda: display.windows("^Untitled$"), 20, "a blank document after the gallery's Close")
        shot(display, "g03-gallery-closed")
        check(not display.windows("^Templates$"), "the gallery stayed open after its Close")
        check(display.program.poll() is None, "the program ended when the gallery closed")
        display.key("ctrl+q")
        check(display.wait_exit(30) == 0, "the program did not quit with status 0\n" + display.program_log())
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)


def fresh_start(display, name):
    """The program started on an account with no preferences file: the
    gallery, its Blank Document card and starter cards with pictures."""
    display.LAUNCH_PREFERENCES = {}
    check(not os.path.exists(gallery_road.settings_file(display)), "the fresh account has a preferences file")
    display.start([PROGRAM], cwd=display.folder)
    window = display.wait_for(lambda: display.windows("^Templates$"), 20, "the template gallery at a first start")
    display.settle(1.5)
    check(not display.windows("^Untitled$"), "the first start made an untitled document beside the gallery")
    gallery = screens.ModelWindow(display, window[0])
    # The starter cards' pictures are graphs: axes, ticks, labels in black.
    image = screens.shot_until(display, name, lambda i: ink(i, card_picture(gallery, 2)) > 1200, seconds=30)
    check(gallery_road.dark(image, card_text(gallery, 0)) > 60, "the Blank Document card shows no title")
    check(ink(image, blank_page(gallery)) < 5, "the Blank Document card's page is not blank")
    check(ink(image, card_picture(gallery, 0)) < 900, "the Blank Document card shows more than an empty page")
    for slot in (1, 2):
        check(ink(image, card_picture(gallery, slot)) > 1200, f"the starter card {slot} shows no picture of its graph")
        check(gallery_road.dark(image, card_text(gallery, slot)) > 60, f"the starter card {slot} shows no title")
    return gallery


def first_start_offers_starters(display):
    gallery = fresh_start(display, "g10-first-start")
    press_open(gallery, 1)
    document = display.wait_for(lambda: display.windows("^Untitled$"), 30, "a document from the starter template")
    display.settle(2.0)
    check(gallery_road.graph_ink(display, document[0], "g11-starter-document") > 300,
          "the document the starter template made draws no graph")
    screens.no_faults(display)
    display.key("ctrl+q")
    check(display.wait_exit(30) == 0, "the program did not quit with status 0\n" + display.program_log())


def first_start_blank_document(display):
    gallery = fresh_start(display, "g12-first-start-again")
    press_open(gallery, 0)
    document = display.wait_for(lambda: display.windows("^Untitled$"), 30, "a blank document from its card")
    display.wait_for(lambda: not display.windows("^Templates$"), 15, "the gallery to close for the blank document")
    display.settle(1.5)
    shot(display, "g13-blank-document")
    check(len(document) == 1, f"the Blank Document card made {len(document)} windows")
    screens.no_faults(display)
    display.key("ctrl+q")
    check(display.wait_exit(30) == 0, "the program did not quit with status 0\n" + display.program_log())


if __name__ == "__main__":
    screens.run_steps([gallery_makes_document, gallery_closed_leaves_blank_document, first_start_offers_starters,
                       first_start_blank_document], Display)
