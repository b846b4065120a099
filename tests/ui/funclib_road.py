#!/usr/bin/python3
"""The function library's editor and the template gallery's Import File…
and curator menu under a real X server (Xvfb) with real input (XTEST
through xdotool).

Function library: Data › Function Library… opens the editor; Add Function
makes a function whose name is typed at once; an expression that cannot be
read is said so in red and one that can clears it; a group renamed to
spaces keeps its name with the library's message; the library's file under
the test's home holds what was typed; the program started again lists the
function; Export… writes it to a file through the save chooser, the delete
key removes it, Import… of a file that holds no entry says so, and Import…
of the exported file brings the function back.

Template gallery: a test HTTP server here plays the example service and
logs the requests it gets. Import File… makes a new document and opens the
import chooser: a CSV chosen fills the new document's table (saved and read
back by the batch mode), a file that is no data is refused with a message.
In a pre-release build (the bundle's creation date set) the card's gear pops
up the curator menu: a category chosen sends the change and the card moves
to that category; "Open original document" opens the source document with
the desktop's default application (a recorder the test installs as the
handler of folders); "Remove From Server" sends the withdrawal and the card
goes.

    funclib_road.py AMBREL [SHOTS_FOLDER]"""
import base64
import http.server
import os
import plistlib
import shutil
import subprocess
import sys
import threading
import time
import urllib.parse

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import check, shot, shot_until  # noqa: E402
from import_alert_road import close_alert, said_once  # noqa: E402

PROGRAM = screens.road_arguments()
SOURCE = os.getcwd()
EXAMPLE = os.path.join(SOURCE, "examples", "lines.ambrls")
CSV = os.path.join(SOURCE, "examples", "xy.csv")
Window = screens.ModelWindow
MENU_BAR = screens.WINDOW_MENU_BAR

# The editor's content, down from its top: the list's first row, the
# buttons under the list, the two fields and the red message line.
FIRST_ROW = 40
ADD_FUNCTION, ADD_GROUP, DELETE = (60, 256), (176, 256), (270, 256)
IMPORT, EXPORT = (450, 256), (556, 256)
NAME_FIELD, EXPRESSION_FIELD = (300, 302), (300, 334)
MESSAGE = (12, 356, 600, 376)
LIST = (12, 30, 608, 240)


def library_file(display):
    return os.path.join(display.home, ".config", "ambrel", "Function Library.plist")


def read_library(display):
    path = library_file(display)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return plistlib.load(f)


def red(image, box):
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1].astype(int)
    return int(((region[:, :, 0] > 150) & (region[:, :, 1] < 100) & (region[:, :, 2] < 100)).sum())


def dark(image, box):
    return screens.dark_pixels(image, box)


def crop(image, box):
    x0, y0, x1, y1 = box
    return image[y0:y1, x0:x1]


def quit_program(display):
    display.key("ctrl+q")
    check(display.wait_exit(30) == 0, "the program did not quit with status 0\n" + display.program_log())


def start(display, argv=()):
    display.start([PROGRAM, *argv], cwd=display.folder)
    window = display.wait_window("Untitled")
    display.settle(1.5)
    return window


def open_editor(display):
    screens.choose(display, "Data", "Function Library…")
    window = display.wait_for(lambda: display.windows("^Function Library$"), 20, "the function library's editor")
    display.settle(1.0)
    return Window(display, window[0])


def through_chooser(display, open_it, title, path):
    """A chooser opened by `open_it`, the whole path typed, Return."""
    before = set(display.windows(title))
    open_it()
    chooser = display.wait_for(lambda: set(display.windows(title)) - before, 20, f"the chooser {title}")
    display.settle(1.0)
    display.key("ctrl+a" if title == "^Save$" else "ctrl+l")
    display.type(path)
    display.settle(0.5)
    display.key("Return")
    # The chooser's completion of a typed path may take the first Return.
    display.settle(1.5)
    if set(display.windows(title)) & chooser:
        display.key("Return")
    display.wait_for(lambda: not (set(display.windows(title)) & chooser), 15, f"the chooser {title} to close")
    display.settle(0.8)


def type_into(display, editor, field, text):
    editor.click(*field)
    display.key("ctrl+a")
    display.type(text)
    display.key("Return")
    display.settle(0.6)


# ---- the function library ------------------------------------------------------------------------

def function_library(display):
    start(display)
    editor = open_editor(display)
    empty, _ = shot(display, "f00-editor")
    check(dark(empty, editor.box(0, 0, editor.w, editor.h - MENU_BAR)) > 500, "the editor draws no controls")
    row = editor.box(LIST[0], FIRST_ROW - 10, LIST[2], FIRST_ROW + 10)
    message = editor.box(*MESSAGE)

    # A new function: its name is typed at once, into the name field.
    editor.click(*ADD_FUNCTION)
    display.type("sq")
    display.key("Return")
    named = shot_until(display, "f01-named", lambda i: dark(i, row) > 10)
    check(dark(named, row) > 10, "the list shows no row for the new function")
    check(read_library(display) == [{"Name": "sq", "Expression": "x"}],
          f"the library's file after the function was named: {read_library(display)}")

    # An expression that cannot be read: said in red; kept as typed, as the library keeps any text.
    type_into(display, editor, EXPRESSION_FIELD, "sqrt(x")
    refused = shot_until(display, "f02-bad-expression", lambda i: red(i, message) > 100)
    check(red(refused, message) > 100, "no message in red says that the expression cannot be read")
    # One that can: the message goes.
    type_into(display, editor, EXPRESSION_FIELD, "  x^2+1 ")
    good = shot_until(display, "f03-good-expression", lambda i: red(i, message) < 10)
    check(red(good, message) < 10, "the message stayed after the expression was mended")
    check(np.abs(crop(good, row) - crop(named, row)).sum() > 0, "the list does not show the new expression")
    check(read_library(display) == [{"Name": "sq", "Expression": "x^2+1"}],
          f"the library's file after the expression was mended: {read_library(display)}")

    # A group renamed to spaces keeps its name, with the library's message.
    editor.click(*ADD_GROUP)
    display.type("Mine")
    display.key("Return")
    display.settle(0.6)
    type_into(display, editor, NAME_FIELD, "   ")
    name = editor.box(NAME_FIELD[0] - 200, NAME_FIELD[1] - 10, NAME_FIELD[0] + 300, NAME_FIELD[1] + 10)
    kept = shot_until(display, "f04-group-name-refused", lambda i: red(i, message) > 100 and dark(i, name) > 10)
    check(red(kept, message) > 100, "no message says that a group's name can not be empty")
    check(dark(kept, name) > 10, "the name field does not show the group's name again")
    stored = read_library(display)
    check(stored == [{"Name": "sq", "Expression": "x^2+1"}, {"Name": "Mine", "Entries": []}],
          f"the library's file after the refused name: {stored}")
    # The group goes by its Delete button.
    editor.click(*DELETE)
    display.wait_for(lambda: read_library(display) == [{"Name": "sq", "Expression": "x^2+1"}], 10,
                     "the group to leave the library's file")
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Function Library$"), 15, "Escape to close the editor")
    screens.no_faults(display)
    quit_program(display)

    # Started again, the function is listed; Export… writes it to a file.
    start(display)
    editor = open_editor(display)
    again, _ = shot(display, "f05-kept")
    check(np.abs(crop(again, row) - crop(good, row)).sum() == 0, "the function is not listed after a restart")
    exported = os.path.join(display.folder, "sq.mbfunctions")
    through_chooser(display, lambda: editor.click(*EXPORT), "^Save$", exported)
    display.wait_for(lambda: os.path.exists(exported), 10, "the exported file")
    with open(exported, "rb") as f:
        check(plistlib.load(f) == {"Name": "sq", "Expression": "x^2+1"}, "the exported file is not the function")
    # The delete key in the list removes it.
    editor.click(100, FIRST_ROW)
    display.key("BackSpace")
    display.wait_for(lambda: read_library(display) == [], 10, "the delete key to empty the library")
    gone = shot_until(display, "f06-deleted", lambda i: dark(i, row) < 5)
    check(dark(gone, row) < 5, "the deleted function is still listed")
    # Import…: a file that holds no entry is left out and said so; the exported one comes back.
    notes = os.path.join(display.folder, "notes.mbfunctions")
    with open(notes, "w") as f:
        f.write("no property list here\n")
    through_chooser(display, lambda: editor.click(*IMPORT), "^Open$", notes)
    left_out = shot_until(display, "f07-import-refused", lambda i: red(i, message) > 100)
    check(red(left_out, message) > 100, "no message says that the file held no entry")
    check(read_library(display) == [], "the file without an entry changed the library")
    through_chooser(display, lambda: editor.click(*IMPORT), "^Open$", exported)
    display.wait_for(lambda: read_library(display) == [{"Name": "sq", "Expression": "x^2+1"}], 10,
                     "the imported function in the library's file")
    back = shot_until(display, "f08-imported", lambda i: dark(i, row) > 10 and red(i, message) < 10)
    check(dark(back, row) > 10 and red(back, message) < 10, "the imported function is not listed, or the message stayed")
    editor.click_up(560, 26)
    display.wait_for(lambda: not display.windows("^Function Library$"), 15, "Close to close the editor")
    screens.no_faults(display)
    quit_program(display)


# ---- the example service -----------------------------------------------------------------------

UUID = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"
CATEGORIES = {"1": "Line graphs", "2": "Statistics", "3": "Maps"}


class ExampleService:
    """The example service's list, thumbnails and curator scripts, served
    from this process; every request is logged, and a curator request
    changes the list the next list request sends."""

    def __init__(self, source_document):
        now = time.time()
        self.requests = []
        self.records = {UUID: {"Description": "Lines over time", "Type": 1, "Created": now - 3 * 86400,
                               "Updated": now - 3 * 86400, "Size": 24000}}
        self.source = source_document
        picture = Image.new("RGB", (170, 120), (0, 190, 0))
        path = os.path.join(os.path.dirname(source_document), "thumbnail.png")
        picture.save(path)
        with open(path, "rb") as f:
            self.thumbnail = f.read()
        service = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                service.requests.append(self.path)
                body, kind = service.answer(self.path)
                self.send_response(200 if body is not None else 404)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body or b"")))
                self.end_headers()
                self.wfile.write(body or b"")

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.address = f"http://127.0.0.1:{self.server.server_address[1]}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def answer(self, path):
        parts = urllib.parse.urlsplit(path)
        query = dict(urllib.parse.parse_qsl(parts.query))
        reply = {}
        if parts.path == "/scripts/Examples.php":
            reply = {"Response": dict(self.records), "Categories": CATEGORIES, "TimeStamp": time.time()}
        elif parts.path == "/scripts/ChangeCategoryForExample.php" and query.get("uuid") in self.records:
            record = dict(self.records[query["uuid"]], Type=int(query.get("category", "0")), Updated=time.time())
            self.records[query["uuid"]] = record
        elif parts.path == "/scripts/RemoveExample.php" and query.get("uuid") in self.records:
            self.records[query["uuid"]] = {"Removed": True}
        elif parts.path == "/scripts/PathInformationForExample.php":
            reply = {"Path": base64.b64encode(self.source.encode()).decode()}
        elif parts.path == f"/thumbnails/{UUID}.png":
            return self.thumbnail, "image/png"
        else:
            return None, "text/plain"
        return plistlib.dumps(reply), "application/xml"

    def asked(self, script):
        return [r for r in self.requests if r.startswith("/scripts/" + script)]

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def set_service(display, address):
    settings = os.path.join(display.home, ".config", "ambrel", "preferences.plist")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    with open(settings, "wb") as f:
        plistlib.dump({"Example Service Address": address}, f)


def pre_release_bundle(display):
    """The program's resources with a creation date: a pre-release build."""
    bundle = os.path.join(display.folder, "bundle")
    shipped = os.path.join(os.path.dirname(os.path.dirname(PROGRAM)), "share", "ambrel")
    check(os.path.isdir(shipped), f"no resources beside the program at {shipped}")
    shutil.copytree(shipped, bundle)
    with open(os.path.join(bundle, "Contents", "Library", "CreationDate.txt"), "w") as f:
        f.write("2026-12-31")
    display.env["AMBREL_BUNDLE"] = bundle


def default_application(display):
    """A recorder that the desktop opens folders (document packages) with:
    it writes the paths it is given into a file. Answers that file."""
    record = os.path.join(display.folder, "opened.txt")
    script = os.path.join(display.folder, "recorder.sh")
    with open(script, "w") as f:
        f.write(f'#!/bin/sh\nfor p in "$@"; do echo "$p" >> {record}; done\n')
    os.chmod(script, 0o755)
    applications = os.path.join(display.home, ".local", "share", "applications")
    os.makedirs(applications, exist_ok=True)
    with open(os.path.join(applications, "recorder.desktop"), "w") as f:
        f.write(f"[Desktop Entry]\nType=Application\nName=Recorder\nExec={script} %f\n"
                "MimeType=inode/directory;\nNoDisplay=true\n")
    with open(os.path.join(display.home, ".config", "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\ninode/directory=recorder.desktop\n")
    return record


def make_document(display):
    """A document package made by the batch mode from a bundled example."""
    made = os.path.join(display.folder, "made", "source.ambrl")
    os.makedirs(os.path.dirname(made))
    batch = subprocess.run([PROGRAM, "-cmdline", "-script", EXAMPLE, "-output", made], cwd=display.folder,
                           capture_output=True, text=True, timeout=120)
    check(batch.returncode == 0 and os.path.isdir(made), f"the batch mode made no document: {batch.stdout}{batch.stderr}")
    return made


def open_gallery(display):
    display.key("ctrl+shift+n")
    window = display.wait_for(lambda: display.windows("^Templates$"), 20, "the template gallery")
    display.settle(1.0)
    return Window(display, window[0])


# The gallery's content, down from its top: the category list's rows (24
# points each from the list's top), the service's first card (beside the
# Blank Document card) and its gear at its bottom left; the Import File…
# button up from the bottom.
CARDS_LEFT, CARDS_TOP = 184 + 196 + 12, 48
CARD = (CARDS_LEFT, CARDS_TOP, CARDS_LEFT + 196, CARDS_TOP + 202)
GEAR = (CARDS_LEFT + 18, CARDS_TOP + 202 - 18)
CATEGORY_X, CATEGORY_ROW = 80, 24
IMPORT_FILE = (72, 26)


def green(image, box):
    part = crop(image, box).astype(int)
    return int(((part[:, :, 1] > 150) & (part[:, :, 0] < 60) & (part[:, :, 2] < 60)).sum())



def untitled(display):
    return set(display.windows("^Untitled$"))


def import_through_gallery(display, path):
    """Import File… of the gallery: the gallery closes, a new untitled
    document opens its import chooser, where the path is typed. Answers the
    new document's window."""
    gallery = open_gallery(display)
    before = untitled(display)
    gallery.click_up(*IMPORT_FILE)
    chooser = display.wait_for(lambda: display.windows("^Open$"), 20, "the import chooser")
    check(not display.windows("^Templates$"), "the gallery stayed open over the import")
    new = untitled(display) - before
    check(len(new) == 1, f"Import File… did not make one new document ({len(new)})")
    display.settle(1.0)
    display.key("ctrl+l")
    display.type(path)
    display.settle(0.5)
    display.key("Return")
    # The chooser's completion of a typed path may take the first Return.
    display.settle(1.5)
    if set(display.windows("^Open$")) & set(chooser):
        display.key("Return")
    display.wait_for(lambda: not (set(display.windows("^Open$")) & set(chooser)), 15, "the chooser to close")
    display.settle(1.5)
    return next(iter(new))


def saved_columns(display, name):
    saved = os.path.join(display.folder, name)
    screens.save_through_panel(display, "ctrl+s", saved)
    with open(os.path.join(saved, "Content.plist"), "rb") as f:
        return plistlib.load(f).get("Columns", [])


def named_columns(columns):
    return [c.get("Name") for c in columns if c.get("Name")]


def gallery_import(display):
    service = ExampleService(make_document(display))
    try:
        set_service(display, service.address)
        start(display)
        # A CSV: the new document's table holds its columns.
        window = import_through_gallery(display, CSV)
        x, y, w, h = display.geometry(window)
        table = (x + 250, y + MENU_BAR + 120, x + 700, y + MENU_BAR + 200)
        filled = shot_until(display, "t00-imported", lambda i: dark(i, table) > 100)
        check(dark(filled, table) > 100, "the new document's table shows no imported values")
        names = named_columns(saved_columns(display, "imported.ambrl"))
        check([n for n in names if n != "#"][:2] == ["x", "y"], f"the saved document's columns are not the CSV's: {names}")
        # A file that holds no data it can read: nothing goes into the table.
        broken = os.path.join(display.folder, "broken.nc")
        with open(broken, "w") as f:
            f.write("no netCDF here\n")
        known = screens.all_windows(display)
        window = import_through_gallery(display, broken)
        # The alert says why nothing was read; it keeps the keyboard until closed.
        close_alert(display, known, "t01a-alert", "the file without data")
        said_once(display, "broken.nc", "was not read whole", "Nothing was read")
        x, y, w, h = display.geometry(window)
        table = (x + 250, y + MENU_BAR + 120, x + 700, y + MENU_BAR + 200)
        empty, _ = shot(display, "t01-refused")
        check(dark(empty, table) < 20, "the file that holds no data put something into the table")
        names = named_columns(saved_columns(display, "refused.ambrl"))
        check(not {"x", "y"} & set(names) and len(names) <= 3, f"the refused file left columns: {names}")
        screens.no_faults(display, told=["broken.nc"])
        quit_program(display)
    finally:
        service.stop()


def menu_rows(image, x, y):
    """The rows of text of a menu shown below the point (x, y): the lines of
    dark ink inside its light background (separators are lighter), at least
    as tall as a small letter (the menu's frame at its foot is thinner). A
    dark line across near the point is the frame's top (a menu placed below
    its button); what lies below the next one, the frame's foot, is not the
    menu's."""
    region = image[y + 10:y + 320, x - 95:x + 95]
    ink = (region.sum(axis=2) < 3 * 120).sum(axis=1)
    frames = screens.runs(ink > 0.8 * region.shape[1], 1)
    top = 0
    if frames and frames[0][0] < 20:
        top = frames.pop(0)[1]
    foot = frames[0][0] if frames else len(ink)
    region, ink = region[top:foot], ink[top:foot]
    light = (region.min(axis=2) > 230).sum(axis=1)
    return [(y + 10 + top + a, y + 10 + top + b)
            for a, b in screens.runs((ink > 0) & (light > 100), 4) if b - a >= 5]


def curator_choice(display, gallery, item, name):
    """The card's gear: its menu (the source document, the categories, the
    withdrawal), and the item (from 0) chosen."""
    x, y = gallery.at(*GEAR)
    display.click(x, y)
    image = shot_until(display, name, lambda i: len(menu_rows(i, x, y)) == 5, 20)
    rows = menu_rows(image, x, y)
    check(len(rows) == 5, f"the curator menu below ({x}, {y}) shows {len(rows)} rows, not 5 ({name})")
    a, b = rows[item]
    display.click(x - 40, (a + b) // 2)
    display.settle(1.0)
    return image, rows


def text_width(image, row, x):
    """How wide a menu row's text is."""
    a, b = row
    columns = np.where((image[a:b, x - 95:x + 95].sum(axis=2) < 3 * 120).any(axis=0))[0]
    return int(columns.max() - columns.min()) if len(columns) else 0


def category_counts(image, gallery):
    return crop(image, gallery.box(12, CARDS_TOP, 172, CARDS_TOP + 4 * CATEGORY_ROW))


def curator_menu(display):
    source = make_document(display)
    service = ExampleService(source)
    try:
        set_service(display, service.address)
        pre_release_bundle(display)
        opened = default_application(display)
        start(display)
        gallery = open_gallery(display)
        card = gallery.box(*CARD)
        shown = shot_until(display, "c00-card", lambda i: green(i, card) > 2000, 30)
        check(green(shown, card) > 2000, "the template's card does not show its picture")
        gear = gallery.box(GEAR[0] - 10, GEAR[1] - 10, GEAR[0] + 10, GEAR[1] + 10)
        check(dark(shown, gear) > 20, "the card shows no curator's gear in a pre-release build")

        # A category: the change is asked for, the list reloaded, the card in its new category.
        menu, rows = curator_choice(display, gallery, 2, "c01-menu")  # Statistics
        display.wait_for(lambda: service.asked("ChangeCategoryForExample.php"), 15, "the category change request")
        check(service.asked("ChangeCategoryForExample.php") == [
            f"/scripts/ChangeCategoryForExample.php?uuid={UUID}&category=2"],
            f"the category change asked for: {service.asked('ChangeCategoryForExample.php')}")
        moved = shot_until(display, "c02-category-changed",
                           lambda i: np.abs(category_counts(i, gallery) - category_counts(shown, gallery)).sum() > 0)
        check(np.abs(category_counts(moved, gallery) - category_counts(shown, gallery)).sum() > 0,
              "the category list's counts did not follow the change")
        gallery.click(CATEGORY_X, CARDS_TOP + 2 * CATEGORY_ROW + CATEGORY_ROW // 2)  # Statistics
        there = shot_until(display, "c03-in-statistics", lambda i: green(i, card) > 2000)
        check(green(there, card) > 2000, "the template is not shown under its new category")
        gallery.click(CATEGORY_X, CARDS_TOP + CATEGORY_ROW // 2)  # All
        shot_until(display, "c03-all", lambda i: green(i, card) > 2000)

        # The source document: opened with the desktop's default application.
        # Its menu has the check mark (a wider title) at the new category.
        again, again_rows = curator_choice(display, gallery, 0, "c04-menu")
        x = gallery.at(*GEAR)[0]
        before = [text_width(menu, row, x) for row in rows[1:3]]
        after = [text_width(again, row, x) for row in again_rows[1:3]]
        check(before[0] > after[0] + 6 and after[1] > before[1] + 6,
              f"the check mark did not move from the old category to the new one: {before} -> {after}")
        display.wait_for(lambda: os.path.exists(opened) and open(opened).read().strip(), 20,
                         "the source document opened by the default application")
        check(open(opened).read().split() == [source], f"the default application got {open(opened).read()!r}")
        check(service.asked("PathInformationForExample.php") == [f"/scripts/PathInformationForExample.php?uuid={UUID}"],
              f"the source request: {service.asked('PathInformationForExample.php')}")

        # Withdrawn: the request is sent and the card goes.
        curator_choice(display, gallery, 4, "c05-menu")
        display.wait_for(lambda: service.asked("RemoveExample.php"), 15, "the withdrawal request")
        check(service.asked("RemoveExample.php") == [f"/scripts/RemoveExample.php?uuid={UUID}"],
              f"the withdrawal asked for: {service.asked('RemoveExample.php')}")
        gone = shot_until(display, "c06-removed", lambda i: green(i, card) < 100)
        check(green(gone, card) < 100, "the withdrawn template's card is still shown")
        display.key("Escape")
        display.wait_for(lambda: not display.windows("^Templates$"), 15, "Escape to close the gallery")
        screens.no_faults(display)
        quit_program(display)
    finally:
        service.stop()


if __name__ == "__main__":
    screens.run_steps([function_library, gallery_import, curator_menu], Display)
