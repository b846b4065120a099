#!/usr/bin/python3
"""The start without files when the preferences ask for the template
gallery ("Open Template Window On Launch"), under a real X server (Xvfb)
with real input (XTEST through xdotool).

A test HTTP server here plays the example service (as for the gallery's own
road). Started without files, the program shows the gallery and no untitled
document; the card's Open button makes a new untitled document from the
template, its graph drawn, and Ctrl+Q then quits. Started so again, the
gallery closed by its Close button before anything was chosen leaves no
window to work in: the program ends with status 0. The log tells of no
faults.

    launch_gallery_road.py AMBREL [SHOTS_FOLDER]"""
import os
import plistlib
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
import prefs_templates_road as gallery_road  # noqa: E402
from screens import check, log_faults, shot  # noqa: E402

PROGRAM = screens.road_arguments()
# The gallery's Close button, up from its bottom right (as its own road has it).
CLOSE = (772, 26)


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
        faults = log_faults(display.program_log())
        check(not faults, "the program's log tells of faults: " + " | ".join(faults[:3]))
        display.key("ctrl+q")
        check(display.wait_exit(30) == 0, "the program did not quit with status 0\n" + display.program_log())
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)


def gallery_closed_ends(display):
    server, folder, address = gallery_road.serve_examples(display.folder)
    try:
        ask_for_gallery(display, address)
        gallery = started_in_gallery(display, "g02-gallery-again")
        gallery.click_up(*CLOSE)
        status = display.wait_exit(20)
        shot(display, "g03-gallery-closed")
        check(status == 0, f"closing the gallery with no document did not end the program with 0: {status}\n"
              + display.program_log())
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    screens.run_steps([gallery_makes_document, gallery_closed_ends], Display)
