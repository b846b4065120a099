#!/usr/bin/python3
"""A column group linked to a data object on disk, worked under a real X
server (Xvfb) with real input (XTEST through xdotool):

- The test writes a data object package ("readings.dobject": a text column
  "site" and the number columns "depth" and "temp") in the package's own
  format (binary property lists, little-endian doubles, SHA-256 checksums).
- The plus button's "Add Column Group" adds an empty group; Data › Group
  Data-Store Link… opens its link window, where the package's path typed
  into URL Name and Return link it: the object's three columns are listed.
  "Create All Columns" makes the group's data-store columns, whose cells
  show the object's values (copied from the table: the clipboard holds
  them).
- The "depth" column's settings opened in the column list: its Column
  Name pop-up lists the object's number columns, "depth" and "temp" (not
  the text column); "temp" chosen by its title, the column holds the
  temperatures. Its Digits pop-up's "2" shows them with two digits.
- The test rewrites the package as another program's save does (a whole
  new folder renamed into place): the table follows, the column holds the
  new temperatures. The package removed, the link window says in red that
  it is gone, and the column keeps what it held: its settings say "Not
  Connected" and its name pop-up shows the name in red.
- The site column's settings: read as numbers (the default) its names are
  red; its Column Type pop-up's "Text" shows them plain, "Date" opens the
  date settings under the main lines.

Nothing the program logs may tell of a fault.

    data_store_road.py AMBREL [SHOTS_FOLDER]"""
import hashlib
import os
import plistlib
import shutil
import struct
import subprocess
import sys
import time
import uuid

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import ModelWindow, all_windows, changed_pixels, check, shot, shot_until, wait_new_window  # noqa: E402

PROGRAM = screens.road_arguments()

SITES = ["Oslo", "Rome", "Lima", "Kyiv"]
DEPTHS = [1.5, 2.25, 3.0, 4.75]
TEMPS = [11.125, 12.5, 13.875, 14.0]
NEW_TEMPS = [21.5, 22.75, 23.0, 24.25, 25.5]

# The plus button's menu, its titled rows in order (separators are no rows).
PLUS_MENU = list(screens.PLUS_MENU)
# The Data menu's first rows, in order.
DATA_MENU_HEAD = ["Search and Replace\u2026", "Paste Special\u2026", "Merge Clipboard by Key\u2026",
                  "Database Links\u2026", "Data Store\u2026", "Save Columns as Data Object\u2026",
                  "Group Data-Store Link\u2026", "Function Library\u2026"]
# A number column's Digits pop-up: its tags are the counts of digits.
DIGITS_MENU = ["2 Digits", "3 Digits", "4 Digits", "5 Digits", "6 Digits", "8 Digits", "10 Digits", "15 Digits"]

# The table pane begins right of the column list; its strip of buttons runs
# along the window's bottom: the plus button first.
PANE_LEFT = 250
PLUS, BAR_MIDDLE = PANE_LEFT + 16, 12
# The link window's content (560 x 400 points), its places down from its top.
LINK_W, LINK_H = 560, 400
URL_FIELD = (270, 50)
INFO_LINE = (196, 72, 548, 92)
STRUCTURE = (12, 126, 548, 256)
CREATE_ALL = (87, 300)
CONNECT, CLOSE = (67, 349), (508, 349)


# ---- the package, written as the package format asks ------------------------------------------

def sha(data):
    return hashlib.sha256(data).hexdigest()


def write_package(path, columns):
    """The package of one table of the columns [(name, "String" or "Binary",
    values)], built beside `path` and renamed into place as a save does."""
    building = path + ".new"
    shutil.rmtree(building, ignore_errors=True)
    element = str(uuid.uuid4()).upper()
    os.makedirs(os.path.join(building, "Contents"))
    os.makedirs(os.path.join(building, element))
    with open(os.path.join(building, "Contents", "PkgInfo"), "w") as f:
        f.write("MBDsQxOb")
    now = time.time()
    structure, checksums, data_bytes = [], {}, 0
    for n, (name, kind, values) in enumerate(columns, 1):
        if kind == "String":
            file, data = f"{n}.strings", plistlib.dumps(values, fmt=plistlib.FMT_BINARY)
        else:
            file, data = f"{n}.little", struct.pack(f"<{len(values)}d", *values)
        with open(os.path.join(building, element, file), "wb") as f:
            f.write(data)
        checksums[file] = sha(data)
        data_bytes += len(data)
        structure.append({"File": file, "Rows": len(values), "Length": len(data), "Name": name, "Type": kind})
    info = plistlib.dumps({"UUID": element, "Size": data_bytes, "Created By": "road", "Structure": structure,
                           "Type": "Table", "Time": now}, fmt=plistlib.FMT_BINARY)
    with open(os.path.join(building, element, "DataElement.plist"), "wb") as f:
        f.write(info)
    checksums["DataElement.plist"] = sha(info)
    sums = plistlib.dumps(checksums, fmt=plistlib.FMT_BINARY)
    with open(os.path.join(building, element, "checksums.plist"), "wb") as f:
        f.write(sums)
    with open(os.path.join(building, element, "checksums.sha256"), "w") as f:
        f.write(sha(sums))
    short = [{"Type": s["Type"], "Name": s["Name"]} for s in structure]
    version = plistlib.dumps({"Type": "Table", "Structure": short, "Time": now,
                              "Content": {"Data": element, "SHA256": sha(sums)},
                              "Size": data_bytes + len(info) + len(sums)}, fmt=plistlib.FMT_BINARY)
    with open(os.path.join(building, "0.plist"), "wb") as f:
        f.write(version)
    description = plistlib.dumps({"Type": "Table", "Versions": [{"SHA256": sha(version), "Time": now}],
                                  "Structure": short}, fmt=plistlib.FMT_BINARY)
    with open(os.path.join(building, "DataObject.plist"), "wb") as f:
        f.write(description)
    with open(os.path.join(building, "DataObject.sha256"), "w") as f:
        f.write(sha(description))
    if os.path.exists(path):
        old = path + ".old"
        os.rename(path, old)
        os.rename(building, path)
        shutil.rmtree(old)
    else:
        os.rename(building, path)


def readings(temps):
    return [("site", "String", SITES[:len(temps)] + [f"S{n}" for n in range(len(SITES), len(temps))]),
            ("depth", "Binary", (DEPTHS + [9.5] * len(temps))[:len(temps)]), ("temp", "Binary", temps)]


# ---- choosing by title ------------------------------------------------------------------------

def row_of_title(rows, titles, title, what):
    """The text row of the title in an open menu whose titled rows are `titles`, in order."""
    check(len(rows) == len(titles), f"{what} shows {len(rows)} rows, not the {len(titles)} of {titles}")
    return rows[titles.index(title)]


def choose_in_menu_bar(display, menu, titles, title):
    """A menu of the menu bar opened, the row of the title (among its first rows `titles`) chosen."""
    screens.choose(display, menu, titles.index(title))


def pop_up_menu(display, at):
    """A click on the button at the point, the pointer then moved off the
    menu it opens (an item under the pointer shows its tooltip over the others)."""
    display.click(*at)
    display.settle(0.4)
    display.xdotool("mousemove", at[0] + 500, at[1])


def pop_up_choose(display, at, titles, title, name):
    """The pop-up button at the point pressed: its menu's titled rows are
    `titles`, and the row of the title is clicked."""
    before = all_windows(display)
    pop_up_menu(display, at)
    rows = screens.popup_rows_counted(display, before, name, len(titles))
    top, bottom, left = row_of_title(rows, titles, title, f"the pop-up of {name}")
    display.click(left + 8, (top + bottom) // 2)
    display.settle(1.0)


# ---- the road ----------------------------------------------------------------------------------

def clipboard(display):
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=display.env, capture_output=True,
                          text=True, timeout=10).stdout


class LinkWindow:
    """The group's link window on the screen; points of its content down from its top."""

    def __init__(self, display, before):
        self.display = display
        self.window, self.x, self.y, self.w, self.h = wait_new_window(display, before, what="the data-store link")
        check(display.windows("Data-Store Link"), "Group Data-Store Link… opened no window titled Data-Store Link")
        display.settle(1.5)
        # The content's top (under a menu bar of the window's own, or none),
        # found from the URL Name field's white face, 39 points down in it.
        image, _ = shot(display, "link-opened")
        column = image[self.y:self.y + 120, self.x + URL_FIELD[0]].min(axis=1)
        white = np.where(column > 250)[0]
        check(len(white) > 0, "the link window shows no URL Name field")
        self.top = self.y + int(white[0]) - 39

    def at(self, x, down):
        return self.x + x, self.top + down

    def box(self, box):
        x0, d0, x1, d1 = box
        return self.x + x0, self.top + d0, self.x + x1, self.top + d1

    def click(self, x, down):
        self.display.click(*self.at(x, down))
        self.display.settle(0.8)

    def type_into(self, at, text):
        self.click(*at)
        self.display.key("ctrl+a")
        self.display.type(text)
        self.display.key("Return")
        self.display.settle(1.5)


# The column list's rows (the window's content from the screen's top): the
# depth column's triangle, and in its opened settings the Column Name and
# Digits pop-ups (one line lower once the line "Not Connected" shows above
# them); the table's title of the depth column.
DEPTH_TRIANGLE = (24, 206)
NAME_POP_UP, DIGITS_POP_UP = (180, 234), (180, 257)
KEPT_NAME_POP_UP = (180, 257)
DEPTH_TITLE = (411, 144)
COLUMN_LIST = (0, 115, PANE_LEFT - 2, 450)
DEPTH_CELLS = (396, 158, 464, 260)
SITE_TRIANGLE, SITE_TYPE_POP_UP = (14, 180), (180, 254)
SITE_CELLS = (324, 158, 394, 240)


def copied_column(display, what, seconds=15):
    """The depth column chosen by its title and copied (Ctrl+C): its cells'
    numbers, once the clipboard holds them under the column's title."""
    def copy():
        display.click(*DEPTH_TITLE)
        display.settle(0.6)
        display.key("ctrl+c")
        display.settle(0.6)
        # The column's title, then a line a cell.
        lines = clipboard(display).splitlines()
        try:
            return [float(v) for v in lines[1:]] if len(lines) > 1 and lines[0] == "depth" else None
        except ValueError:
            return None
    return display.wait_for(copy, seconds, what)


def until_copied(display, values, what, seconds=20):
    """The depth column copied until it holds the values (the table follows a file in its own time)."""
    deadline = time.time() + seconds
    while True:
        got = copied_column(display, what)
        if got == values or time.time() > deadline:
            check(got == values, f"{what}: the column holds {got}, not {values}")
            return
        display.settle(1.0)


def open_link_window(display):
    before = all_windows(display)
    choose_in_menu_bar(display, "Data", DATA_MENU_HEAD, "Group Data-Store Link\u2026")
    return LinkWindow(display, before)


def linked_group(display, model, package):
    """An empty group from the plus button's menu, linked to the package in
    its link window, and its columns made there."""
    listed, _ = shot(display, "s01-opened")
    before = all_windows(display)
    pop_up_menu(display, model.up(PLUS, BAR_MIDDLE))
    _, _, rows = screens.popup_rows(display, before, "s02-plus-menu")
    top, bottom, left = row_of_title(rows, PLUS_MENU, "Add Column Group", "the plus button's menu")
    display.click(left + 8, (top + bottom) // 2)
    grouped = shot_until(display, "s03-group", lambda i: changed_pixels(listed, i, COLUMN_LIST) > 300)
    check(changed_pixels(listed, grouped, COLUMN_LIST) > 300, "Add Column Group added no group to the column list")

    link = open_link_window(display)
    empty, _ = shot(display, "s04-link-window")
    link.type_into(URL_FIELD, package)
    link.click(*CONNECT)
    structure = link.box(STRUCTURE)
    linked = shot_until(display, "s05-linked", lambda i: screens.ink(i, structure) > 300)
    check(screens.ink(linked, structure) > 300, "the link window lists no columns of the package")
    link.click(*CREATE_ALL)
    made, _ = shot(display, "s06-columns-made")
    check(changed_pixels(linked, made, structure) > 100, "Create All Columns did not mark the columns as the group's")
    link.click(*CLOSE)
    display.wait_for(lambda: link.window not in all_windows(display), 15, "the link window to close")


def text_column(display):
    """The site column's settings: its Column Type pop-up read as numbers
    (the default, the names in red as no numbers), Text shows them plain,
    Date opens the date settings under the main lines."""
    before, _ = shot(display, "s16-before-site")
    display.click(*SITE_TRIANGLE)
    opened = shot_until(display, "s17-site-settings", lambda i: changed_pixels(before, i, COLUMN_LIST) > 1500)
    check(changed_pixels(before, opened, COLUMN_LIST) > 1500, "the site column's settings did not open")
    check(screens.red(opened, SITE_CELLS) > 100, "the site column read as numbers does not show its names in red")
    pop_up_choose(display, SITE_TYPE_POP_UP, ["Number", "Text", "Date"], "Text", "s18-column-type")
    plain = shot_until(display, "s19-text", lambda i: screens.red(i, SITE_CELLS) < 20)
    check(screens.red(plain, SITE_CELLS) < 20, "the site column read as text still shows its names in red")
    check(screens.ink(plain, SITE_CELLS) > 100, "the site column read as text shows no names")
    pop_up_choose(display, SITE_TYPE_POP_UP, ["Number", "Text", "Date"], "Date", "s20-column-type")
    dated = shot_until(display, "s21-date", lambda i: changed_pixels(plain, i, COLUMN_LIST) > 3000)
    check(changed_pixels(plain, dated, COLUMN_LIST) > 3000, "Date opened no date settings in the site column's view")


def road(display):
    package = os.path.join(display.folder, "readings.dobject")
    write_package(package, readings(TEMPS))
    window, w, h, widgets, model = screens.start_logged(display, PROGRAM, [])
    linked_group(display, model, package)
    table, _ = shot(display, "s07-table")
    until_copied(display, DEPTHS, "the depth column made by the link")

    # The depth column's settings: its name pop-up lists the number columns
    # of the package (not the text column); temp chosen reads the temperatures.
    display.click(*DEPTH_TRIANGLE)
    opened = shot_until(display, "s08-settings", lambda i: changed_pixels(table, i, COLUMN_LIST) > 1500)
    check(changed_pixels(table, opened, COLUMN_LIST) > 1500, "the depth column's settings did not open")
    pop_up_choose(display, NAME_POP_UP, ["depth", "temp"], "temp", "s09-name-menu")
    until_copied(display, TEMPS, "the column given the name temp")
    shown, _ = shot(display, "s10-temp")

    # Two digits: the cells show the temperatures rounded to two digits.
    pop_up_choose(display, DIGITS_POP_UP, DIGITS_MENU, "2 Digits", "s11-digits-menu")
    rounded = shot_until(display, "s12-two-digits", lambda i: changed_pixels(shown, i, DEPTH_CELLS) > 40)
    check(changed_pixels(shown, rounded, DEPTH_CELLS) > 40, "2 Digits did not change the column's cells")

    # Another program saves the package anew: the table follows.
    write_package(package, readings(NEW_TEMPS))
    until_copied(display, NEW_TEMPS, "the column after the package was saved anew")
    shot(display, "s13-rewritten")

    # The package removed: the link window says so in red, the column keeps its cells.
    shutil.rmtree(package)
    display.settle(2.0)
    link = open_link_window(display)
    info = link.box(INFO_LINE)
    gone = shot_until(display, "s14-gone", lambda i: screens.red(i, info) > 40)
    check(screens.red(gone, info) > 40, "the link window does not say in red that the package is gone")
    link.click(*CLOSE)
    display.wait_for(lambda: link.window not in all_windows(display), 15, "the link window to close")
    until_copied(display, NEW_TEMPS, "the column after the package was removed")
    # Its settings say Not Connected, and the name no group offers is red.
    x, y = KEPT_NAME_POP_UP
    name = (x - 60, y - 9, x + 40, y + 9)
    kept = shot_until(display, "s15-kept", lambda i: screens.red(i, name) > 15)
    check(screens.red(kept, name) > 15, "the column's name pop-up does not show the name no group offers in red")
    check(changed_pixels(rounded, kept, (0, y - 32, PANE_LEFT - 2, y - 14)) > 100,
          "the column's settings do not say that it is not connected")
    text_column(display)
    faults = screens.log_faults(display.program_log())
    check(not faults, "the program logged faults: " + "\n".join(faults))


def main():
    screens.run_steps([road], Display)


if __name__ == "__main__":
    main()
