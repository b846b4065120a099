#!/usr/bin/python3
"""A tour of the program's windows, menus, panels and settings under a real
X server (Xvfb) with real input (XTEST through xdotool): each is opened the
way a user opens it (a menu item, its key, a click on a triangle or a
button), judged by what it must show, the program's log checked for
errors and warnings, and closed again (Escape, its button, Cancel). A
window is judged by its controls as the program placed them (its frame
log, AMBREL_FRAME_LOG, tells GTK's widgets over the canvas and the
labelled fields the canvas draws): each lies inside the window's content
below its menu bar, and none is drawn over another. A menu, a settings
pane, a part of a window, or a window the log tells no control of (its
controls all drawn by the canvas without a label), is judged by its part
of the screen: ink and several colours, not a blank rectangle. A
screenshot of each stop goes into the shots folder, which the test prints.

    tour.py AMBREL [SHOTS_FOLDER]

The folder is $AMBREL_SHOTS, else the second argument, else a new
temporary folder (kept). Run from the source folder. The stops and
their outcome are listed at the end; any failed stop fails the test."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
import funclib_road  # noqa: E402
from screens import MENUS, all_windows, check, command_rows  # noqa: E402

# The road imported for its pre-release bundle takes the screenshots' folder: the tour keeps its own.
screens.SHOTS = None
PROGRAM = os.path.abspath(sys.argv[1])
SHOTS = os.path.abspath(os.environ.get("AMBREL_SHOTS") or (sys.argv[2] if len(sys.argv) > 2 else
                        tempfile.mkdtemp(prefix="ambrel-tour-")))
SOURCE = os.getcwd()
CSV = os.path.join(SOURCE, "examples", "measurements.csv")
TEMPLATE = os.path.join(SOURCE, "examples", "signal.ambrls")
# The add-command menu's items, top to bottom (the group's heading first).
KINDS = ("group", "plot", "points", "fit", "bar", "bars", "pivot", "pie", "stock", "plots", "nd-fit", "connect",
         "legend-plus", "box", "function", "label", "bracket", "range", "region", "text", "lines", "graphic",
         "histogram", "axis", "legend", "magnify", "note", "freehand")
OTHER_CSV = os.path.join(SOURCE, "examples", "xy.csv")
# The kinds a pre-release build's add-command menu adds to those, by their
# items' titles, each with a line its settings show first (and the other's do not).
PRE_RELEASE_KINDS = (("Scalar Field", "scalar-field", "Layout"),
                    ("Color Ramp Legend", "color-ramp-legend", "Drawing Command"))

# Kinds whose rows have no closed state: a note is an always-open text.
ALWAYS_OPEN = ("note",)

# Stops that still draw blank on the screen, and why.
KNOWN_BLANK = {}



def ink(image, box):
    """The dark pixels (text and marks, not the frames' grey) and the colours
    (to 1/16 of each channel) in the box."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1]
    dark = int((part.sum(axis=2) < 3 * 110).sum())
    colours = len(np.unique((part // 16).reshape(-1, 3), axis=0))
    return dark, colours


def frame_log(display):
    """The frame log the program writes its controls' places to (set before it starts)."""
    return os.path.join(display.folder, "frames.log")


def use_frame_log(display):
    display.env["AMBREL_FRAME_LOG"] = frame_log(display)
    return display


def shown_controls(display, offset, title):
    """The controls of the window opened under `title` as the frame log tells
    them since `offset` (bytes): {(kind, id): (x, y, w, h, label)} of those
    shown, in the window's content pixels (y downward)."""
    path, want = frame_log(display), title.replace(" ", "_")
    if not os.path.exists(path):
        return {}
    with open(path, "rb") as f:
        f.seek(offset)
        text = f.read().decode(errors="replace")
    placed = {}
    for line in text.splitlines():
        if not line.startswith(("widget=", "control=")):
            continue
        fields = dict(item.split("=", 1) for item in line.split() if "=" in item)
        if fields.get("window") != want:
            continue
        key = (line.split("=", 1)[0], fields["id"])
        placed.pop(key, None)
        if fields["shown"] == "1":
            placed[key] = tuple(int(fields[k]) for k in ("x", "y", "w", "h")) + (fields.get("label", ""),)
    return placed


def layout_faults(controls, width, height):
    """What is wrong with the controls' places in a content of that size: one
    outside it, or two drawn over each other (more than a border's pixel)."""
    faults = []
    boxes = list(controls.values())
    for x, y, w, h, label in boxes:
        if w <= 0 or h <= 0:
            continue
        if x < -1 or y < -1 or x + w > width + 1 or y + h > height + 1:
            faults.append(f"{label or 'a control'} at {x},{y} {w}x{h} lies outside the window's {width}x{height}")
    for i, (x, y, w, h, label) in enumerate(boxes):
        for x2, y2, w2, h2, label2 in boxes[i + 1:]:
            across = min(x + w, x2 + w2) - max(x, x2)
            down = min(y + h, y2 + h2) - max(y, y2)
            # A field's own two forms (drawn by the canvas, then edited over it) are one control.
            same = label and label == label2 and abs(x - x2) <= 2 and abs(y - y2) <= 2
            if across > 1 and down > 1 and not same:
                faults.append(f"{label or 'a control'} and {label2 or 'another'} are drawn over each other")
    return faults


def changed_box(before, after, margin=0):
    """The box around the pixels that differ between two screenshots, or none."""
    differs = (np.abs(before - after).sum(axis=2) > 30)
    rows, cols = np.where(differs.any(axis=1))[0], np.where(differs.any(axis=0))[0]
    if len(rows) == 0:
        return None
    h, w = differs.shape
    return (max(0, cols[0] - margin), max(0, rows[0] - margin), min(w, cols[-1] + 1 + margin),
            min(h, rows[-1] + 1 + margin))


def changed_box_in(before, after, area, margin=0):
    """changed_box within the area (x0, y0, x1, y1) of the screen."""
    x0, y0, x1, y1 = area
    box = changed_box(before[y0:y1, x0:x1], after[y0:y1, x0:x1], margin)
    return None if box is None else (box[0] + x0, box[1] + y0, box[2] + x0, box[3] + y0)


class Tour:
    def __init__(self, display):
        self.display = display
        self.stops = []
        self.log_seen = 0
        self.layout_seen = 0
        os.makedirs(SHOTS, exist_ok=True)

    def screen(self):
        return np.asarray(self.display.screenshot(os.path.join(self.display.folder, "screen.png")),
                          dtype=np.int16)

    def new_log(self):
        text = self.display.program_log()
        fresh, self.log_seen = text[self.log_seen:], len(text)
        return screens.log_faults(fresh)

    def stop(self, name, how, image, box, min_dark=150, min_colours=4, skip_top=0, known_blank=None, window=None):
        """Judges and keeps what the stop shows in the box (below its top
        `skip_top` pixels: a settings row's own band); a fault is noted, not
        raised. A stop that is a window of its own (its title given) is
        judged by its controls' places; another by its ink. A stop known to
        draw blank is kept and listed with its reason, not judged."""
        fault = None
        if box is None:
            fault = "nothing new appeared on the screen"
        else:
            x0, y0, x1, y1 = box
            Image.fromarray(image[y0:y1, x0:x1].astype(np.uint8)).save(os.path.join(SHOTS, name + ".png"))
            controls = self.window_controls(window) if window else {}
            if controls and not known_blank:
                faults = layout_faults(controls, x1 - x0, y1 - y0 - screens.MENU_BAR[1])
                fault = "; ".join(faults[:3]) if faults else None
            else:
                dark, colours = ink(image, (x0, min(y1, y0 + skip_top), x1, y1))
                if (dark < min_dark or colours < min_colours) and not known_blank:
                    fault = f"blank: {dark} dark pixels, {colours} colours in {box}"
        errors = self.new_log()
        if errors and not fault:
            fault = "the log says: " + " | ".join(errors[:3])
        self.stops.append((name, how, fault))
        note = fault or (f"known blank: {known_blank}" if known_blank else "")
        print(f"{'ok  ' if not fault else 'FAIL'} {name:28} {how}" + (f": {note}" if note else ""), flush=True)
        return fault is None

    def window_controls(self, title):
        """The window's controls the frame log placed since the last judged window."""
        controls = shown_controls(self.display, self.layout_seen, title)
        path = frame_log(self.display)
        self.layout_seen = os.path.getsize(path) if os.path.exists(path) else 0
        return controls

    def closed(self):
        """The log checked once the last stop's window has gone: a fault there is the stop's."""
        errors = self.new_log()
        if errors and self.stops and not self.stops[-1][2]:
            name, how, _ = self.stops[-1]
            self.stops[-1] = (name, how, "closing it, the log says: " + " | ".join(errors[:3]))
            print(f"FAIL {name:28} closing it: " + " | ".join(errors[:3]), flush=True)

    # ---- reaching things ----
    def new_window(self, before, seconds=15, title=None):
        """The geometry of a window that appeared since `before` (larger than a menu or tooltip)."""
        def found():
            names = set(self.display.windows(title)) if title else all_windows(self.display)
            for window in names - before:
                try:
                    x, y, w, h = self.display.geometry(window)
                except AssertionError:
                    continue
                if w > 150 and h > 80:
                    return (x, y, x + w, y + h)
            return None
        return self.display.wait_for(found, seconds, f"a new window{' named ' + title if title else ''}")

    def settled(self, seconds=0.6):
        self.display.settle(seconds)
        return self.screen()

    def new_sized(self, before):
        return any(self._sized(w) for w in all_windows(self.display) - before)

    def _sized(self, window):
        try:
            _, _, w, h = self.display.geometry(window)
            return w > 150 and h > 80
        except AssertionError:
            return False


def document_window(tour):
    d = tour.display
    d.start([PROGRAM, CSV], cwd=d.folder)
    window = d.wait_window(screens.document_window(CSV))
    x, y, w, h = d.geometry(window)
    image = tour.settled(2.0)
    tour.stop("document-window", "ambrel measurements.csv", image, (x, y, x + w, y + h), min_dark=3000)
    # The left panel below the graph strip: the column list in its upper half
    # (a row for the row numbers and one for each of the CSV's two columns).
    top = y + 115
    tour.stop("column-list", "the document window's left panel", image, (x, top, x + 250, top + (y + h - top) // 2),
              min_dark=300)
    return (x, y, w, h)


def variables(tour, window):
    """Data › Add Slider Variable: its row in the definitions list below the
    column list (its name field, value, slider, range and integer box); a
    name typed into the name field clicked, a click on the slider's track
    moves its value; Ctrl+Z takes the value, the name and the variable back
    and the list is empty again. Data › Add Date Variable the same way, its
    date field shown; Ctrl+Z."""
    d = tour.display
    x, y, w, h = window
    top = y + 115
    pane = (x, top + (y + h - top) // 2, x + 250, y + h)
    empty = tour.screen()
    for row, name, how in (("Add Slider Variable", "variable-slider", "Data › Add Slider Variable"),
                           ("Add Date Variable", "variable-date", "Data › Add Date Variable")):
        screens.choose(d, "Data", row, d.folder, settle=0.3)
        box = None
        deadline = time.time() + 10
        while time.time() < deadline and box is None:
            box = changed_box_in(empty, tour.settled(0.4), pane, 2)
        image = tour.settled(0.8)
        box = changed_box_in(empty, image, pane, 2)
        tour.stop(name, how, image, box, min_dark=150, known_blank=KNOWN_BLANK.get(name))
        check(box is not None, f"{how} showed no row in the definitions list")
        undo = 1
        if name == "variable-slider":
            # The keys are the table's until a click gives them to the name field.
            d.click(box[0] + 110, box[1] + 14)
            d.settle(0.3)
            d.type("gain")
            d.key("Return")
            undo += 1
            before = tour.settled(0.5)
            # The lines below the name: Value, then the slider (from 90 points into the row).
            value = (box[0] + 90, box[1] + 30, box[0] + 240, box[1] + 54)
            d.click(box[0] + 90 + 110, box[1] + 2 + 28 + 24 + 12)
            moved = tour.settled(0.8)
            check(screens.changed_pixels(before, moved, value) > 20, "a click on the slider's track left its value as it was")
            undo += 1
        for _ in range(undo):
            d.key("ctrl+z")
            d.settle(0.3)
        d.wait_for(lambda: changed_box_in(empty, tour.screen(), pane) is None, 10, f"Ctrl+Z to take the {name[9:]} variable back")
        tour.closed()


def menus(tour):
    d = tour.display
    titles = screens.menu_titles(d)
    for menu in MENUS:
        before = tour.screen()
        centre, left = titles[menu]
        d.click(centre, (screens.MENU_BAR[0] + screens.MENU_BAR[1]) // 2)
        after = tour.settled(0.8)
        tour.stop("menu-" + menu.lower(), f"a click on {menu}", after, changed_box(before, after, 4))
        d.key("Escape")
        d.settle(0.4)
        tour.closed()


def panel(tour, name, how, open_it, title, close_keys=("Escape",), ours=True):
    """A window opened by `open_it`, found by its title, judged, and closed by
    keys. One of GTK's own (`ours` false: a file chooser) has no controls of
    the program's to judge: its ink is."""
    d = tour.display
    before = all_windows(d)
    open_it()
    box = tour.new_window(before, title=title)
    image = tour.settled(1.0)
    tour.stop(name, how, image, box, min_dark=500, window=title.strip("^$") if ours else None)
    for key in close_keys:
        d.key(key)
    d.wait_for(lambda: not (set(d.windows(title)) - before), 10, f"the {title} window to close")
    d.settle(0.5)
    tour.closed()


def import_data(tour, window):
    """File › Import Data… (Ctrl+I): the table's import sheet shown as the file
    chooser; another bundled CSV typed as a path and imported into the table."""
    d = tour.display
    x, y, w, h = window
    table = (x + 200, y + 100, x + 830, y + 140)
    before_table = tour.screen()
    before = all_windows(d)
    d.key("ctrl+i")
    box = tour.new_window(before, title="Open")
    tour.stop("import-data-chooser", "File › Import Data… (Ctrl+I)", tour.settled(1.0), box, min_dark=500)
    d.key("ctrl+l")
    d.type(OTHER_CSV)
    d.key("Return")
    d.wait_for(lambda: not (set(d.windows("Open")) - before), 10, "the chooser to close")
    image = tour.settled(1.5)
    grown = changed_box(before_table[table[1]:table[3], table[0]:table[2]], image[table[1]:table[3], table[0]:table[2]])
    tour.stop("import-data-imported", "the CSV chosen in the import chooser", image,
              (x, y, x + w, y + h) if grown else None, min_dark=3000)


def export_data(tour, window):
    """File › Export Data…: the export's options sheet, Return on to the file
    chooser, Escape; with the pointer off every window a key still reaches
    the document (Shift+Ctrl+S shows its Save chooser). Again, a name typed,
    the table written."""
    d = tour.display
    target = os.path.join(d.folder, "table-export.txt")
    before = all_windows(d)
    screens.choose(d, "File", "Export Data…")
    tour.new_window(before, title="^Export Data$")
    d.key("Return")
    tour.new_window(before, title="Save")
    d.key("Escape")
    d.wait_for(lambda: not (set(d.windows("Save")) - before), 10, "the export's chooser to close")
    x, y, w, h = window
    d.xdotool("mousemove", x + w // 2, y + h + 40)
    d.settle(0.5)
    d.key("ctrl+shift+s")
    # Keys left to the display's root window would reach nothing there.
    d.wait_for(lambda: set(d.windows("Save Document")) - before, 10,
               "Shift+Ctrl+S typed after the export's chooser was cancelled to reach the document")
    d.key("Escape")
    d.wait_for(lambda: not (set(d.windows("Save Document")) - before), 10, "the Save Document chooser to close")
    d.settle(0.4)
    screens.choose(d, "File", "Export Data…")
    box = tour.new_window(before, title="^Export Data$")
    tour.stop("export-data-options", "File › Export Data…", tour.settled(1.0), box, min_dark=300)
    d.key("Return")
    box = tour.new_window(before, title="Save")
    tour.stop("export-data-chooser", "Export… in the options sheet", tour.settled(1.0), box, min_dark=500)
    d.key("ctrl+a")
    d.type(target)
    d.key("Return")
    written = d.wait_for(lambda: os.path.exists(target) and os.path.getsize(target) > 0, 15, "the exported table")
    check(written and os.path.getsize(target) > 100, "the exported table is empty")
    tour.closed()


def json_and_search(tour):
    """A JSON file opened through File › Open… in its viewer; File › Search
    Documents…; each closed with Ctrl+W."""
    d = tour.display
    sample = os.path.join(d.folder, "tour.json")
    with open(sample, "w") as f:
        f.write('{\n  "tour": [1, 2, 3],\n  "name": "sample"\n}\n')

    def open_json():
        screens.choose(d, "File", "Open…")
        d.wait_for(lambda: d.windows("^Open$"), 15, "the open panel")
        d.settle(1.0)
        d.key("ctrl+l")
        d.key("ctrl+a")  # the chooser may keep the path typed last
        d.type(sample)
        d.settle(0.5)  # the location's completion first
        d.key("Return")

    panel(tour, "json-viewer", "File › Open… of a JSON file, Ctrl+W", open_json, "^JSON - tour.json$",
          close_keys=("ctrl+w",))
    panel(tour, "search-documents", "File › Search Documents…, Ctrl+W",
          lambda: screens.choose(d, "File", "Search Documents…"), "^Search Documents$", close_keys=("ctrl+w",))


def command_settings(tour, window):
    """Every kind of the add-command menu: added through the menu, its row's
    triangle clicked, its settings judged, the addition undone; then the
    graph's axis row opened, its settings judged."""
    d = tour.display
    x, y, w, h = window
    base = command_rows(tour.screen(), w, h)
    check(base, "the command list shows no rows")
    # The command list's pane: across the rows, from the first row down.
    pane = (base[0][0] - 3, base[0][1] - 3, base[0][2] + 3, y + h)
    # The menu's items by their titles: the group's heading, the kinds, Group Selection.
    check(len(screens.COMMANDS_MENU) == len(KINDS) + 1, "the Commands menu's titles and the tour's kinds differ")
    for title, kind in zip(screens.COMMANDS_MENU[1:], KINDS[1:]):
        kind_settings(tour, window, base, pane, title, kind)
    # The graph's own rows: the style's and the canvas's (each opened by its
    # triangle and closed again the same way), then the main axis's, left open.
    for at, name in enumerate(("settings-style", "settings-canvas", "settings-main-axis")):
        before = tour.screen()
        row = command_rows(before, w, h)[at]
        d.click(row[0] + 12, row[1] + 14)
        after = tour.settled(1.0)
        tour.stop(name, f"the triangle of the graph's {name[9:].replace('-', ' ')} row", after,
                  changed_box_in(before, after, pane, 2), min_dark=100, skip_top=30)
        tour.closed()
        if name == "settings-main-axis":
            break
        # The list may have scrolled the opened row into view: its triangle is
        # found again near where it was.
        d.click(row[0] + 12, triangle_near(after, row[0] + 12, row[1] + 14))
        d.wait_for(lambda: len(command_rows(tour.screen(), w, h)) == len(base), 10, f"the {name[9:]} row to close")
        d.settle(0.5)


def kind_settings(tour, window, base, pane, title, kind, line=None):
    """The kind of the add-command menu's item of that title added, its row's
    triangle clicked, its settings judged in the command list's pane (the
    line named shown among them when given), the addition undone."""
    d = tour.display
    x, y, w, h = window
    name = "settings-" + kind
    before_windows = all_windows(d)
    offset = os.path.getsize(frame_log(d)) if line and os.path.exists(frame_log(d)) else 0
    listed_before = tour.screen()
    screens.choose(d, "Commands", title, d.folder, settle=0.2)
    added = None
    deadline = time.time() + 5
    while time.time() < deadline and added is None:
        listed = command_rows(tour.screen(), w, h)
        if len(listed) == len(base) + 1:
            added = listed[-1]
        elif tour.new_sized(before_windows):
            break
        time.sleep(0.2)
    if added is None:
        tour.stop(name, f"Commands › {kind.replace('-', ' ')}", tour.screen(), None)
        d.key("Escape")
        return
    if kind in ALWAYS_OPEN:
        # No triangle: the row comes open, judged against the list before it.
        before, how = listed_before, f"Commands › {kind.replace('-', ' ')}, its row open as added"
    else:
        before, how = tour.screen(), f"Commands › {kind.replace('-', ' ')}, its row's triangle"
        d.click(added[0] + 12, added[1] + 14)
    after = tour.settled(0.7)
    tour.stop(name, how, after,
              changed_box_in(before, after, pane, 2), min_dark=100, skip_top=0 if kind in ALWAYS_OPEN else 30,
              known_blank=KNOWN_BLANK.get(name))
    if line:
        widgets = screens.LabelledWidgets(frame_log(d))
        widgets.offset = offset
        d.wait_for(lambda: line in widgets.now(), 10, f"Commands › {title}'s settings showing their {line!r} line")
    if kind == "scalar-field":
        segment_choice(tour, added, h)
    d.key("ctrl+z")
    d.wait_for(lambda: len(command_rows(tour.screen(), w, h)) == len(base), 10, "the command to be undone")
    tour.closed()


# How far into its first and last segments a segmented control is looked at.
SEGMENT_END = 24


def pressed_grey(image, box):
    """Pixels of the darker grey GTK gives a pressed toggle button (Adwaita's about #d6d1cd)."""
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1].astype(int)
    return int(((region.min(axis=2) > 195) & (region.max(axis=2) < 225)).sum())


def segment_choice(tour, row, h):
    """The scalar field's colouring choice, a row of three segments, worked
    by a click on its last segment: that segment is shown chosen instead of
    the first, and Ctrl+Z (the choice's one undo step) shows the first
    chosen again."""
    d = tour.display
    window = d.windows(screens.document_window(CSV))[0]
    lines = screens.SettingLines(d, window, frame_log(d), row[0], (row[0] + 100, h - 60), (row[1] + 20, h - 100))
    lines.toggle_section("Coloring")
    _, y = lines.at("Display Coloring")
    # The segments sit where the line lays them out, each as wide as its title.
    x, _, width, _ = lines.widgets.now()["Display Coloring"]
    left = lines.window.at(x, 0)[0]
    first = (left + 2, y - 6, left + SEGMENT_END, y + 6)
    last = (left + width - SEGMENT_END, y - 6, left + width - 2, y + 6)

    def chosen_over(image, one, other):
        return pressed_grey(image, one) > 5 * max(1, pressed_grey(image, other))
    d.click(left + width - SEGMENT_END // 2, y)
    # The pointer off the segments, so that none shows it hovering.
    d.xdotool("mousemove", left - 60, y + 40)
    chosen = tour.settled(0.6)
    tour.stop("settings-scalar-field-segment", "a click on the last segment of the scalar field's Display Coloring",
              chosen, (left - 4, y - 12, left + width + 4, y + 12), min_dark=10)
    check(chosen_over(chosen, last, first), "the click on the last segment did not choose it")
    d.key("ctrl+z")
    undone = tour.settled(0.6)
    check(chosen_over(undone, first, last), "Ctrl+Z did not bring the first segment's choice back")


def pre_release_kinds(tour):
    """The kinds only a pre-release build's Commands menu offers (the
    program's resources with a creation date, as funclib_road makes them),
    on a display of its own: the scalar field, after the histogram, and the
    colour-ramp legend, after the legends; each added, opened and undone,
    the scalar field's segmented colouring choice clicked and undone first."""
    shown = tour.display
    d = tour.display = use_frame_log(Display())
    tour.log_seen = tour.layout_seen = 0
    try:
        funclib_road.pre_release_bundle(d)
        d.start([PROGRAM, CSV], cwd=d.folder)
        x, y, w, h = window = d.geometry(d.wait_window(screens.document_window(CSV)))
        base = command_rows(tour.settled(2.0), w, h)
        check(base, "the command list shows no rows")
        pane = (base[0][0] - 3, base[0][1] - 3, base[0][2] + 3, y + h)
        for title, kind, line in PRE_RELEASE_KINDS:
            kind_settings(tour, window, base, pane, title, kind, line)
    finally:
        d.close()
        tour.display = shown


def triangle_near(image, x, y, reach=40):
    """The middle of the dark run (a row's disclosure triangle) in the screen's
    column at x nearest to y, within `reach` pixels; y when there is none."""
    column = image[max(0, y - reach):y + reach, x - 4:x + 5]
    dark = (column.sum(axis=2) < 3 * 120).any(axis=1)
    found = [(a + b) // 2 + max(0, y - reach) for a, b in screens.runs(dark, 1)]
    return min(found, key=lambda at: abs(at - y)) if found else y


def graph_document(tour):
    """A document the batch mode filled from the CSV and a template, opened
    as the desktop's file manager opens it (the program started with it):
    its graph drawn in the window; Ctrl+Q quits without asking."""
    d = tour.display
    filled = os.path.join(d.folder, "signal.ambrl")
    subprocess.run([PROGRAM, "-cmdline", CSV, "-script", TEMPLATE, "-output", filled], cwd=d.folder, check=True,
                   capture_output=True, env=d.env, timeout=120)
    d.start([PROGRAM, filled], cwd=d.folder)
    tour.log_seen = 0
    window = d.wait_window("signal.ambrl")
    x, y, w, h = d.geometry(window)
    image = tour.settled(2.5)
    tour.stop("graph-document", "ambrel signal.ambrl", image, (x, y, x + w, y + h), min_dark=3000)
    open_recent(tour)
    unusable_paste(tour)
    before = all_windows(d)
    d.key("ctrl+q")
    if d.wait_exit(5) is None:
        # Laid out for this window, the document counts as changed: Don't Save.
        x0, y0, x1, y1 = tour.new_window(before)
        d.click(x0 + (x1 - x0) * 3 // 6, y1 - 22)
    check(d.wait_exit(20) == 0, "the program did not quit with status 0")
    tour.closed()


def full_screen(tour, window):
    """View › Enter Full Screen (F11): the document window covering the screen, Escape back."""
    d = tour.display
    windowed = window[2:]
    covering = lambda: [w for w in d.windows(screens.document_window(CSV)) if d.geometry(w)[2:] == (1600, 1000)]
    d.key("F11")
    d.wait_for(covering, 15, "the document window covering the screen")
    tour.stop("full-screen", "View › Enter Full Screen (F11)", tour.settled(1.5), (0, 0, 1600, 1000),
              min_dark=1500)
    d.key("Escape")
    d.wait_for(lambda: [w for w in d.windows(screens.document_window(CSV)) if d.geometry(w)[2:] == windowed], 15,
               "the document window back in its place")
    d.settle(0.8)
    tour.closed()


def about(tour):
    """Help › About Ambrel: its window, closed by its OK button."""
    d = tour.display
    before = all_windows(d)
    screens.choose(d, "Help", "About Ambrel")
    box = tour.new_window(before, title="About Ambrel")
    tour.stop("about", "Help › About Ambrel", tour.settled(0.8), box, min_dark=400)
    x0, y0, x1, y1 = box
    d.click(x1 - 52, y1 - 26)
    check(d.wait_for(lambda: not (set(d.windows("About Ambrel")) - before), 10, "OK to close the about window"),
          "the about window stayed")


def preferences_and_templates(tour):
    """Edit › Preferences… and File › New from Template… (with no example
    service here, the gallery shows the Blank Document card and the starter
    templates installed with the program), each closed by Escape."""
    d = tour.display
    panel(tour, "preferences", "Edit › Preferences… (Ctrl+,), Escape", lambda: d.key("ctrl+comma"), "^Preferences$")
    panel(tour, "template-gallery", "File › New from Template… (Shift+Ctrl+N), Escape",
          lambda: d.key("ctrl+shift+n"), "^Templates$")


def database_links_and_store(tour):
    """Data › Database Links… and Data › Data Store…, with no link script and
    no store here: the manager asks for a script address, the store's window
    says that there is no store; each closed by Escape."""
    d = tour.display
    panel(tour, "database-links", "Data › Database Links…, Escape", lambda: screens.choose(d, "Data", "Database Links…"),
          "^Database Links$")
    panel(tour, "data-store", "Data › Data Store…, Escape", lambda: screens.choose(d, "Data", "Data Store…"), "^Data Store$")


def data_sheets(tour):
    """The Data menu's sheets over the table: Search and Replace
    (Shift+Ctrl+F), Paste Special (Shift+Ctrl+V) of text another program
    copied, and the column merge that text pasted over a selected row opens;
    each closed by Escape."""
    d = tour.display
    # 16-pixel rows below the header; the row numbers' column at the left of the table.
    row_numbers, second_row = 285, 165

    def sheet(name, how, title, open_it):
        before = all_windows(d)
        open_it()
        box = tour.new_window(before, title=title)
        tour.stop(name, how, tour.settled(1.0), box, min_dark=400, window=title)
        x0, y0, x1, y1 = box
        # Without a window manager the keys go to the window under the pointer.
        d.xdotool("mousemove", "--sync", x0 + 60, y1 - 60)
        d.key("Escape")
        d.wait_for(lambda: not (set(d.windows(title)) - before), 10, f"the {title} sheet to close")
        d.settle(0.5)
        tour.closed()

    sheet("search-replace", "Data › Search and Replace… (Shift+Ctrl+F)", "Search and Replace",
          lambda: d.key("ctrl+shift+f"))
    owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"], stdin=subprocess.PIPE,
                             env=d.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True)
    owner.stdin.write(b"level\n(1,200)\n350 kg\n")
    owner.stdin.close()
    try:
        d.settle(1.0)
        sheet("paste-special", "Data › Paste Special… (Shift+Ctrl+V)", "Paste Special",
              lambda: d.key("ctrl+shift+v"))

        def paste_over_a_row():
            d.click(row_numbers, second_row)
            d.settle(0.8)
            d.key("ctrl+v")
        sheet("column-merge", "Edit › Paste over a selected row", "Merge into Columns", paste_over_a_row)
    finally:
        owner.kill()
        owner.wait()


def import_special(tour):
    """File › Import Special… (Shift+Ctrl+I): the desktop's chooser, the bundled
    CSV typed as a path, the Import Special sheet with the file's first lines,
    its rules and preview; Escape cancels it."""
    d = tour.display
    before = all_windows(d)
    d.key("ctrl+shift+i")
    tour.new_window(before, title="Open")
    d.settle(1.5)
    d.key("ctrl+l")
    d.type(CSV)
    d.settle(0.5)
    d.key("Return")
    d.wait_for(lambda: not (set(d.windows("Open")) - before), 15, "the chooser to close")
    box = tour.new_window(before, seconds=30, title="Import Special")
    tour.stop("import-special", "File › Import Special… (Shift+Ctrl+I), a CSV chosen", tour.settled(1.5), box,
              min_dark=3000)
    d.key("Escape")
    d.wait_for(lambda: not (set(d.windows("Import Special")) - before), 10, "the Import Special sheet to close")
    d.settle(0.5)
    tour.closed()


def cloud_windows(tour):
    """Graph › Cloud Images… and File › Share as Example…: with no online
    service set here, each says why it cannot work; Escape closes it."""
    d = tour.display
    for name, menu, row, title in (("cloud-images", "Graph", 1, "Cloud Images"),
                                   ("share-example", "File", 10, "Share as Example")):
        before = all_windows(d)
        screens.choose(d, menu, row, folder=d.folder)
        box = tour.new_window(before, title=f"^{title}$")
        tour.stop(name, f"{menu} › {title}…", tour.settled(1.0), box, min_dark=400, window=title)
        x0, y0, x1, y1 = box
        d.xdotool("mousemove", "--sync", x0 + 60, y1 - 80)
        d.key("Escape")
        d.wait_for(lambda: not (set(d.windows(f"^{title}$")) - before), 10, f"the {title} window to close")
        d.settle(0.5)
        tour.closed()


def data_object_and_scene(tour):
    """A data object made from the table's selected columns (Data › Save
    Columns as Data Object…) opens in its editor; File › Open 3D Scene… of
    the stored scene of every kind; each closed with Ctrl+W."""
    d = tour.display
    folder = os.path.join(d.folder, "tour.dobject")

    def save_columns():
        d.click(359, 128)  # the first data column's header
        d.settle(0.8)
        screens.choose(d, "Data", "Save Columns as Data Object…")
        d.wait_for(lambda: d.windows("^Save$"), 15, "the save chooser")
        d.settle(1.0)
        d.key("ctrl+a")
        d.type(folder)
        d.key("Return")

    panel(tour, "data-object", "Data › Save Columns as Data Object…, Ctrl+W", save_columns, "^tour.dobject$",
          close_keys=("ctrl+w",))

    def open_scene():
        screens.choose(d, "File", "Open 3D Scene…")
        d.wait_for(lambda: d.windows("^Open 3D Scene$"), 15, "the scene's chooser")
        d.settle(1.0)
        d.key("ctrl+l")
        d.type(os.path.join(SOURCE, "fuzz", "corpus", "scene", "every-kind.qxbin"))
        d.settle(0.5)
        d.key("Return")

    # The scene's first frame waits for the GPU device to start: the window's
    # part of the screen is judged once it shows something else than before.
    title = "^3D Scene - every-kind.qxbin$"
    before, screen = all_windows(d), tour.screen()
    open_scene()
    x0, y0, x1, y1 = box = tour.new_window(before, title=title)
    deadline = time.time() + 20
    image = tour.settled(1.0)
    while time.time() < deadline and changed_box_in(screen, image, (x0, y0 + 30, x1, y1 - 90)) is None:
        image = tour.settled(0.5)
    tour.stop("scene-view", "File › Open 3D Scene…, Ctrl+W", image, box, min_dark=500)
    scene_zoom(tour, box)
    d.key("ctrl+w")
    d.wait_for(lambda: not (set(d.windows(title)) - before), 10, "the scene's window to close")
    d.settle(0.5)
    tour.closed()


def scene_zoom(tour, scene):
    """The scene window's Zoom Window button: the zoom window, moved beside
    the scene (which shows the zoom box meanwhile); Escape closes it."""
    d = tour.display
    x0, y0, x1, y1 = scene
    before = all_windows(d)
    d.click(x0 + 467, y1 - 32)
    title = "^Zoom - every-kind.qxbin$"
    zx0, zy0, zx1, zy1 = tour.new_window(before, title=title)
    zoom = next(iter(set(d.windows(title)) - before))
    d.xdotool("windowmove", zoom, x1 + 10, y0)
    zx1, zy1 = x1 + 10 + zx1 - zx0, y0 + zy1 - zy0
    deadline = time.time() + 20
    image = tour.settled(1.0)
    while time.time() < deadline and ink(image, (x1 + 20, y0 + 30, zx1 - 10, zy1 - 120))[0] < 300:
        image = tour.settled(0.5)
    tour.stop("scene-zoom", "3D scene › Zoom Window, Escape", image, (x0, y0, zx1, max(y1, zy1)), min_dark=800)
    d.click(zx1 - 60, zy1 - 46)  # a bare place of the zoom window: the keys go there
    d.key("Escape")
    d.wait_for(lambda: zoom not in all_windows(d), 10, "the zoom window to close")
    d.xdotool("mousemove", "--sync", (x0 + x1) // 2, y0 + 10)
    d.settle(0.5)
    tour.closed()


def group_data_link(tour):
    """Data › Group Data-Store Link…: the link of the selection's column
    group; the tour's table holds none, and the window says so. Escape."""
    d = tour.display
    panel(tour, "group-data-link", "Data › Group Data-Store Link…, Escape", lambda: screens.choose(d, "Data", "Group Data-Store Link…"),
          "^Data-Store Link$")


def open_recent(tour):
    """File › Open Recent: the document just opened listed first, then Clear Menu."""
    d = tour.display
    before = tour.screen()
    screens.choose(d, "File", "Open Recent", folder=d.folder, settle=0.3)
    after = tour.settled(0.8)
    tour.stop("open-recent", "File › Open Recent", after, changed_box(before, after, 4))
    d.key("Escape")
    d.key("Escape")
    d.settle(0.5)
    tour.closed()


def unusable_paste(tour):
    """Edit › Paste (Ctrl+V) of a JPEG picture another program (xclip) copied: the alert says why; Return."""
    d = tour.display
    owner = screens.own_clipboard(d, b"\xff\xd8\xff\xe0 a picture of another kind", "image/jpeg")
    try:
        before = all_windows(d)
        d.key("ctrl+v")
        box = tour.new_window(before)
        image = tour.settled(0.8)
        # The alert's message is told on the error output too; nothing else may be.
        others = [line for line in tour.new_log() if "holds nothing Ambrel can paste" not in line]
        check(not others, "the paste logged: " + " | ".join(others[:3]))
        tour.stop("paste-unusable", "Ctrl+V of a JPEG picture, Return", image, box, min_dark=300)
        d.key("Return")
        d.wait_for(lambda: not tour.new_sized(before), 10, "the paste's alert to close")
        # Without a window manager no window takes the keys back after the alert.
        d.xdotool("windowfocus", "--sync", d.windows("^signal.ambrl$")[0])
    finally:
        screens.stop_process(owner)
    d.settle(0.5)


def alerts(tour):
    """Closing the changed document asks; Cancel keeps it. Quitting asks; Don't Save quits."""
    d = tour.display
    for key, name, button in (("ctrl+w", "alert-close", 2), ("ctrl+q", "alert-quit", 1)):
        before = all_windows(d)
        d.key(key)
        box = tour.new_window(before)
        tour.stop(name, key.replace("ctrl+", "Ctrl+").upper(), tour.settled(0.8), box, min_dark=300)
        x0, y0, x1, y1 = box
        d.click(x0 + (x1 - x0) * (2 * button + 1) // 6, y1 - 22)
        d.settle(1.0)
    status = d.wait_exit(20)
    check(status == 0, f"the program did not quit with status 0 after Don't Save: {status}")


def view_item(display, *titles):
    """Chooses the View menu's item by its title: the first of the titles
    (a toggle's, as the program may name it for its state) that the menu
    lists in the frame log."""
    rows = screens.menu_rows(frame_log(display), "View")
    title = next((t for t in titles if t in rows), None)
    check(title is not None, f"the View menu has none of {titles}: {rows}")
    screens.choose(display, "View", rows.index(title), count=len(rows))


def presenting(tour):
    """On a document of two graphs (its window, which the document stores no
    size for, at the corner and made large enough for its page): View ›
    Presentation › Present in Window (Shift+Ctrl+P) shows the graph over the
    screen, Escape closes it; View › Loupe, the pointer on a marker; a
    rectangle dragged over the graph crops it and the pointer under the x
    axis opens the cropping window."""
    d = tour.display
    doc = os.path.join(d.folder, "two.ambrls")
    shutil.copy(os.path.join(SOURCE, "examples", "two-graphs.ambrls"), doc)
    d.start([PROGRAM, doc], cwd=d.folder)
    tour.log_seen = 0
    window = d.wait_window("two.ambrls")
    # Room for the graph's page (400 by 260 points) in its pane, which
    # would show a larger page with scrollers.
    d.xdotool("windowsize", "--sync", window, 1380, 820)
    tour.settled(2.0)
    before = all_windows(d)
    d.key("ctrl+shift+p")
    tour.new_window(before, title="Presentation Window")
    tour.stop("presentation", "View › Presentation › Present in Window (Shift+Ctrl+P)", tour.settled(1.5),
              (0, 0, 1600, 1000), min_dark=1500)
    d.key("Escape")
    d.wait_for(lambda: not (set(d.windows("Presentation Window")) - before), 10, "Escape closing the presentation")
    tour.closed()
    # The hover readout (on as the program starts): the pointer on a marker
    # shows its bubble; View › Show Hover Information turns it off, and the
    # same move shows nothing, until it is turned on again.
    d.xdotool("mousemove", "--sync", 60, 300)
    away = tour.settled(1.0)
    d.xdotool("mousemove", "--sync", 1172, 247)
    d.xdotool("mousemove", "--sync", 1218, 211)
    shown = tour.settled(1.5)
    # The bubble is a grey box with light text: little of it is dark (the
    # marker's ring at its tail, as much as its box takes in).
    tour.stop("hover-readout", "the pointer on a marker", shown, changed_box_in(away, shown, (970, 100, 1380, 420), 4),
              min_dark=10)
    view_item(d, "Hide Hover Information", "Show Hover Information")  # off
    d.xdotool("mousemove", "--sync", 60, 300)
    d.settle(0.5)
    d.xdotool("mousemove", "--sync", 1172, 247)
    d.xdotool("mousemove", "--sync", 1218, 211)
    off = tour.settled(1.5)
    check(changed_box_in(away, off, (970, 100, 1380, 420)) is None,
          "View › Show Hover Information turned off, the pointer on a marker still shows a readout")
    view_item(d, "Show Hover Information", "Hide Hover Information")  # on again
    d.xdotool("mousemove", "--sync", 60, 300)
    d.settle(0.5)
    d.xdotool("mousemove", "--sync", 1172, 247)
    d.xdotool("mousemove", "--sync", 1218, 211)
    again = tour.settled(1.5)
    check(changed_box_in(away, again, (970, 100, 1380, 420)) is not None,
          "View › Show Hover Information turned on again, the pointer on a marker shows no readout")
    d.xdotool("mousemove", "--sync", 60, 300)
    d.settle(0.5)
    tour.closed()
    # The loupe: a magnifying glass over the graph, far more changed than the hover's bubble.
    view_item(d, "Loupe")
    d.xdotool("mousemove", "--sync", 1172, 247)
    d.xdotool("mousemove", "--sync", 1218, 211)
    magnified = tour.settled(1.5)
    glass = screens.changed_pixels(again, magnified, (0, 24, 1380, 820))
    check(glass > 8000, f"View › Loupe showed no loupe over the graph ({glass} pixels changed by it)")
    tour.stop("loupe", "View › Loupe, the pointer on a marker", magnified, (0, 0, 1380, 820), min_dark=1500)
    view_item(d, "Loupe")  # the loupe off again
    d.xdotool("mousemove", "--sync", 60, 300)
    d.settle(0.5)
    d.xdotool("mousemove", "--sync", 1172, 247)
    d.xdotool("mousemove", "--sync", 1218, 211)
    unmagnified = tour.settled(1.5)
    glass = screens.changed_pixels(again, unmagnified, (0, 24, 1380, 820))
    check(glass < 8000, f"View › Loupe chosen again left a loupe over the graph ({glass} pixels changed)")
    d.xdotool("mousemove", "--sync", 60, 300)
    d.settle(0.5)
    d.drag(1125, 148, 1257, 285)
    d.settle(1.0)
    d.xdotool("mousemove", "--sync", 1190, 339)
    d.xdotool("mousemove", "--sync", 1200, 344)
    # The window's band is an opaque grey, its slider white: its ticks, numbers and buttons are the dark ink.
    tour.stop("cropping-window", "a cropped axis, the pointer under it", tour.settled(1.5), (970, 326, 1380, 381),
              min_dark=400)
    d.xdotool("mousemove", "--sync", 60, 300)
    d.settle(1.0)
    tour.closed()
    before = all_windows(d)
    d.key("ctrl+q")
    if d.wait_exit(5) is None:
        x0, y0, x1, y1 = tour.new_window(before)
        d.click(x0 + (x1 - x0) * 3 // 6, y1 - 22)  # Don't Save
    check(d.wait_exit(20) == 0, "the program did not quit with status 0")
def look(tour):
    """The desktop's look: the program started again on a display of its own
    in dark mode (GTK_THEME=Adwaita:dark), its document window with
    Preferences over it; then at twice the display's scale (GDK_SCALE=2),
    Preferences. tests/ui/look_road.py checks them closely."""
    shown = tour.display
    for name, how, env, size, whole in (
            ("look-dark", "GTK_THEME=Adwaita:dark, Edit › Preferences…", {"GTK_THEME": "Adwaita:dark"}, (1600, 1000),
             True),
            ("look-2x", "GDK_SCALE=2, Edit › Preferences…", {"GDK_SCALE": "2"}, (3200, 2000), False)):
        d = tour.display = use_frame_log(Display(*size))
        tour.log_seen = tour.layout_seen = 0
        try:
            d.env.update(env)
            d.start([PROGRAM, CSV], cwd=d.folder)
            x, y, w, h = d.geometry(d.wait_window(screens.document_window(CSV)))
            tour.settled(2.0)
            before = all_windows(d)
            d.key("ctrl+comma")
            box = tour.new_window(before, title="^Preferences$")
            tour.stop(name, how, tour.settled(1.0), (x, y, x + w, y + h) if whole else box, min_dark=500)
            d.key("Escape")
            d.wait_for(lambda: not (set(d.windows("^Preferences$")) - before), 10, "Preferences to close")
            tour.closed()
        finally:
            d.close()
            tour.display = shown


def function_library_and_gallery_import(tour):
    """Data › Function Library…, closed by Escape; the template gallery's
    Import File…: a new document's import chooser, cancelled by Escape, and
    the empty document closed again."""
    d = tour.display
    panel(tour, "function-library", "Data › Function Library…, Escape", lambda: screens.choose(d, "Data", "Function Library…"),
          "^Function Library$")
    d.key("ctrl+shift+n")
    gallery = d.wait_for(lambda: d.windows("^Templates$"), 20, "the template gallery")[0]
    d.settle(1.0)
    gx, gy, gw, gh = d.geometry(gallery)
    untitled = set(d.windows("^Untitled$"))
    panel(tour, "gallery-import-chooser", "File › New from Template…, Import File…, Escape",
          lambda: d.click(gx + 72, gy + gh - 26), "^Open$", ours=False)
    # The import is the new document's: it is on the screen before its
    # chooser, but a loaded machine may show its window's name later. Left
    # open, it would cover the document whose menus the tour goes on with.
    made = d.wait_for(lambda: set(d.windows("^Untitled$")) - untitled, 20, "the imported-into document")
    for window in made:
        x, y, w, h = d.geometry(window)
        d.click(x + w // 2, y + 60)
        d.key("ctrl+w")
        d.wait_for(lambda: window not in d.windows("^Untitled$"), 10, "the imported-into document to close")


def main():
    # The help window, which loads the web engine, has a road of its own
    # (help_road.py): the tour's program keeps the sanitizer's leak check.
    display = use_frame_log(Display())
    started = time.time()
    tour = Tour(display)
    print("screenshots in", SHOTS, flush=True)
    fault = None
    try:
        window = document_window(tour)
        variables(tour, window)
        menus(tour)
        panel(tour, "open-chooser", "File › Open… (Ctrl+O), Escape", lambda: display.key("ctrl+o"), "Open",
              ours=False)
        import_data(tour, window)
        panel(tour, "save-chooser", "File › Save As… (Shift+Ctrl+S), Escape",
              lambda: display.key("ctrl+shift+s"), "Save Document", ours=False)
        panel(tour, "export-graph-chooser", "File › Export Graph… (Shift+Ctrl+E), Return",
              lambda: display.key("ctrl+shift+e"), "Export Graph", close_keys=("Return",), ours=False)
        # The name it proposed for the unnamed graph of the CSV's untitled document: the CSV's.
        display.wait_for(lambda: os.path.exists(os.path.join(display.folder, "measurements.pdf")), 10,
                         "the graph exported under the proposed name measurements.pdf")
        export_data(tour, window)
        command_settings(tour, window)
        data_sheets(tour)
        full_screen(tour, window)
        import_special(tour)
        about(tour)
        preferences_and_templates(tour)
        json_and_search(tour)
        database_links_and_store(tour)
        function_library_and_gallery_import(tour)
        cloud_windows(tour)
        data_object_and_scene(tour)
        group_data_link(tour)
        alerts(tour)
        graph_document(tour)
        presenting(tour)
        pre_release_kinds(tour)
        look(tour)
    except AssertionError as stopped:
        fault = str(stopped)
        # What the screen showed when the tour stopped, for the log's reader.
        try:
            display.screenshot(os.path.join(SHOTS, "stopped.png"))
        except Exception as unseen:  # the display itself may be what failed
            print("no picture of the stop:", unseen)
    finally:
        display.close()
    failed = [name for name, _, problem in tour.stops if problem]
    print(f"{len(tour.stops)} stops, {len(failed)} failed, {time.time() - started:.0f} s; screenshots in {SHOTS}")
    if fault:
        print("the tour stopped:", fault)
    sys.exit(1 if failed or fault else 0)


if __name__ == "__main__":
    main()
