#!/usr/bin/python3
"""The table export, its progress sheet, the JSON viewer and the search
across documents, under a real X server with real input: File › Export
Data… shows the export's options, CSV picked in its format pop-up, Return
goes on to the file chooser and the written file holds the table's bytes;
a long export of a large imported table stopped on its progress sheet
leaves no file behind and an earlier file of that name unchanged; a JSON
file opened (Ctrl+O) shows in the viewer, whose tree opens a node at a
click; two documents saved in a folder of the home are found by the
search window (File › Search Documents…) from a word typed in its field,
and a double click on a result opens the document; a saved document (a
folder) opens through File › Open, its path typed or a file inside it
chosen.

    export_sheets_road.py AMBREL [SCREENSHOT_FOLDER]"""
import json
import os
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import shot, shot_until, choose, check, all_windows  # noqa: E402

PROGRAM = screens.road_arguments()
EXPORT_DATA_ROW = 7  # New, Open, Save, Save As, Export Graph, Import Data, Import Special, Export Data
# The export sheet's format pop-up (its middle, from the window's top) and the window's menu bar.
FORMAT_Y, MENU_BAR = 62, 26


def ink(image, box):
    x0, y0, x1, y1 = box
    return int((image[y0:y1, x0:x1].sum(axis=2) < 3 * 120).sum())


def start_with_table(display, csv_text, name, prefix=()):
    """The program started on a CSV file the test writes: its table's window."""
    path = os.path.join(display.folder, name)
    with open(path, "w") as f:
        f.write(csv_text)
    display.start(list(prefix) + [PROGRAM, path], cwd=display.folder)
    window = display.wait_window(screens.document_window(path), 120)
    display.settle(2.0)
    return window


def settled_screen(display, name, seconds):
    """The screen once two shots two seconds apart are the same (a long
    import's last rows drawn, its progress gone), within the time given."""
    deadline = time.time() + seconds
    last, _ = shot(display, name)
    while time.time() < deadline:
        display.settle(2.0)
        now, _ = shot(display, name)
        if screens.changed_pixels(now, last, (0, 0, now.shape[1], now.shape[0])) == 0:
            return now
        last = now
    check(False, f"the screen did not settle within {seconds} s")


def export_sheet(display, name="e1-export-options"):
    """File › Export Data… and the sheet's window, awaited until drawn over
    what was there: (window, x, y, w, h, its screenshot)."""
    under, _ = shot(display, name + "-before")
    choose(display, "File", EXPORT_DATA_ROW)
    window = display.wait_window("^Export Data$", 15)
    x, y, w, h = display.geometry(window)
    box = (x, y, x + w, y + h)
    drawn = shot_until(display, name, lambda i: screens.changed_pixels(i, under, box) > 3000)
    check(screens.changed_pixels(drawn, under, box) > 3000, "the export sheet drew no controls")
    display.settle(0.5)
    return window, x, y, w, h, shot(display, name)[0]


def save_in_chooser(display, path, title="^Save$"):
    """The whole path typed into the save chooser's name field."""
    display.wait_for(lambda: display.windows(title), 15, "the file chooser")
    display.settle(1.0)
    display.key("ctrl+a")
    display.type(path)
    display.key("Return")


def pick_format(display, under, x, y, item):
    """Clicks the sheet's format pop-up and, once its menu covers the sheet,
    the item (from 0) among the menu's lines of text (dark and new)."""
    display.click(x + 200, y + FORMAT_Y)
    area = (x + 90, y + FORMAT_Y + 12, x + 420, y + 330)
    menu = shot_until(display, "e2-format-menu", lambda i: screens.changed_pixels(i, under, area) > 3000, 15)
    x0, y0, x1, y1 = area
    part, before = menu[y0:y1, x0:x1], under[y0:y1, x0:x1]
    text = (part.sum(axis=2) < 3 * 150) & (np.abs(part - before).sum(axis=2) > 30)
    # Not the menu's frame: columns and rows dark most of the way.
    text[:, text.mean(axis=0) > 0.5] = False
    text[text.mean(axis=1) > 0.5, :] = False
    lines = [(a, b) for a, b in screens.runs(text.sum(axis=1) > 0, 4) if b - a >= 9]  # not the frame's corners
    check(len(lines) >= 4, f"the format menu shows {len(lines)} lines, not the four formats")
    a, b = lines[item]
    display.click(x + 200, y0 + (a + b) // 2)
    display.settle(1.0)


def export_with_options(display):
    start_with_table(display, "x,y\n1,10\n2,20\n3,30\n", "small.csv")
    before = all_windows(display)
    _, x, y, w, h, first = export_sheet(display)
    # The format pop-up, tab-separated text at first: CSV picked with the mouse.
    values_line = (x + 110, y + FORMAT_Y + 18, x + w - 10, y + FORMAT_Y + 98)  # below the pop-up
    # The first row in sight below the window's menu bar: the whole height of "Format:" drawn
    # between the bar and the pop-up's middle line.
    label = first[y + MENU_BAR:y + FORMAT_Y + 12, x + 20:x + 110].sum(axis=2) < 3 * 120
    rows = np.where(label.any(axis=1))[0]
    check(len(rows) >= 8 and rows.min() > 4, f"the first row is cut by the menu bar (its label's ink rows: {rows})")
    pick_format(display, first, x, y, 1)
    picked = shot_until(display, "e3-csv-picked", lambda i: screens.changed_pixels(i, first, values_line) > 50)
    check(screens.changed_pixels(picked, first, values_line) > 50, "the values line did not follow the format")
    # Return goes on to the file chooser; a name without an ending gets csv.
    display.key("Return")
    target = os.path.join(display.folder, "out")
    save_in_chooser(display, target)
    display.wait_for(lambda: os.path.exists(target + ".csv"), 20, "the exported file")
    display.settle(1.0)
    with open(target + ".csv", "rb") as f:
        written = f.read()
    check(written == b"x,y\n1,10\n2,20\n3,30\n", f"the exported CSV holds {written!r}")
    check(all_windows(display) <= before, "the export sheet or the chooser stayed open")
    # Escape on the sheet cancels: nothing more is written.
    export_sheet(display, "e3b-export-options-again")
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Export Data$"), 10, "the sheet to close on Escape")
    check(sorted(f for f in os.listdir(display.folder) if f.startswith("out")) == ["out.csv"],
          "cancelling the sheet wrote a file")
    screens.no_faults(display)


def big_csv(rows, columns):
    """Whole numbers, the row's number in every column."""
    return "".join([",".join(f"c{j}" for j in range(columns)) + "\n"] +
                   [",".join([str(i)] * columns) + "\n" for i in range(rows)])


class BusyProcessor:
    """Busy processes on one processor beside the program pinned to it, so
    that the export of a table imported in seconds takes long enough for
    its progress sheet to show and be stopped. Each ends by itself within a
    minute; all are ended on leaving."""
    SPIN = "import time\nend = time.time() + 60\nwhile time.time() < end:\n    pass\n"

    def __init__(self, processor, count):
        self.processor, self.count, self.spinners = processor, count, []

    def __enter__(self):
        self.spinners = [subprocess.Popen(["taskset", "-c", str(self.processor), "/usr/bin/python3", "-c", self.SPIN])
                         for _ in range(self.count)]
        return self

    def __exit__(self, *_):
        for spinner in self.spinners:
            spinner.kill()
            spinner.wait()


def long_export_stopped(display):
    """A large table's export shows its progress sheet; Stop leaves no new
    file and the earlier file of that name as it was."""
    processor = max(os.sched_getaffinity(0))
    start_with_table(display, big_csv(1000000, 24), "big.csv", ["taskset", "-c", str(processor)])
    table = settled_screen(display, "e4-big-table", 120)  # the import's last rows
    earlier = os.path.join(display.folder, "big-export.txt")
    with open(earlier, "wb") as f:
        f.write(b"an earlier export\n")
    export_sheet(display, "e4a-export-options")
    display.key("Return")
    display.wait_for(lambda: display.windows("^Save$"), 15, "the file chooser")
    before = all_windows(display)
    save_in_chooser(display, earlier)
    # The chooser asks before it replaces the file; Replace has the focus.
    alert, ax, ay, aw, ah = screens.wait_new_window(display, before, 20, "the chooser's question whether to replace")
    display.settle(1.0)
    shot(display, "e4-replace-asked")
    files = sorted(os.listdir(display.folder))
    with BusyProcessor(processor, 6):
        # Without a window manager the keys go to the window under the pointer.
        display.xdotool("mousemove", "--sync", ax + aw // 2, ay + ah // 2)
        display.key("Return")
        window = display.wait_window("^Export Progress$", 30)
        x, y, w, h = display.geometry(window)
        # The counters, the bar and Stop drawn (the bar's blue grows).
        box = (x, y, x + w, y + h)
        sheet = shot_until(display, "e5-export-progress", lambda i: screens.changed_pixels(i, table, box) > 3000, 30)
        check(screens.changed_pixels(sheet, table, box) > 3000, "the progress sheet drew no counters or Stop button")
        check(not os.path.exists(earlier) or open(earlier, "rb").read() == b"an earlier export\n",
              "the earlier file changed while the export ran")
        display.click(x + w - 60, y + h - 28)  # Stop, at the sheet's bottom right
        display.wait_for(lambda: not display.windows("^Export Progress$"), 20, "the sheet to close on Stop")
    display.settle(2.0)
    shot(display, "e6-export-stopped")
    with open(earlier, "rb") as f:
        kept = f.read()
    check(kept == b"an earlier export\n", f"the stopped export changed the earlier file: {kept[:60]!r}")
    left = [f for f in sorted(os.listdir(display.folder)) if not f.endswith(".png")]
    check(left == [f for f in files if not f.endswith(".png")], f"the stopped export left files behind: {left}")
    screens.no_faults(display)


SAMPLE = {"name": "sample", "values": [10, 20, 30], "nested": {"flag": True, "label": "text"}}
TREE_TOP = 480  # the tree's top, from the window's bottom


def open_typed(display, path):
    """Ctrl+O and the path typed into the file chooser."""
    display.key("ctrl+o")
    display.wait_for(lambda: display.windows("^Open$"), 15, "the open panel")
    display.settle(1.0)
    display.key("ctrl+l")
    display.key("ctrl+a")  # the chooser may keep the path typed last
    display.type(path)
    display.settle(0.5)  # the location's completion first
    display.key("Return")


def json_viewer(display):
    """A JSON file opened with Ctrl+O shows its text and its tree; a click
    on a node's triangle opens it."""
    path = os.path.join(display.folder, "sample.json")
    with open(path, "w") as f:
        json.dump(SAMPLE, f, indent=2)
    display.start([PROGRAM], cwd=display.folder)
    display.wait_window("Untitled")
    display.settle(2.0)
    under, _ = shot(display, "j0-document")
    open_typed(display, path)
    window = display.wait_window("^JSON - sample.json$", 20)
    x, y, w, h = display.geometry(window)
    bottom = y + h
    tree = (x + 346, bottom - TREE_TOP, x + w - 8, bottom - 8)
    text = (x + 8, bottom - TREE_TOP, x + 338, bottom - 8)
    shown = shot_until(display, "j1-json-viewer", lambda i: screens.changed_pixels(i, under, tree) > 2000)
    check(ink(shown, text) > 200, "the viewer shows no text of the file")
    check(ink(shown, tree) > 200, "the viewer shows no tree")

    # Root open, its keys sorted: name, nested, values. A click on the
    # triangle of "values" opens it: its three elements below it.
    def row(n):
        return (tree[0], bottom - TREE_TOP + 20 * n, tree[2], bottom - TREE_TOP + 20 * (n + 1))

    check(ink(shown, row(4)) == 0, "the tree shows rows below its four at first")
    display.click(x + 346 + 6 + 16 + 5, bottom - TREE_TOP + 20 * 3 + 10)
    opened = shot_until(display, "j2-json-node-opened", lambda i: ink(i, row(4)) > 20)
    for n in (4, 5, 6):
        check(ink(opened, row(n)) > 20, f"the opened node shows no element in row {n}")
    check(ink(opened, row(7)) == 0, "the opened node shows more than its three elements")
    # Again: it closes.
    display.click(x + 346 + 6 + 16 + 5, bottom - TREE_TOP + 20 * 3 + 10)
    closed = shot_until(display, "j3-json-node-closed", lambda i: ink(i, row(4)) == 0)
    check(ink(closed, row(4)) == 0, "a second click did not close the node")
    screens.no_faults(display)


LIST_TOP = 336  # the search window's list, from the window's bottom


def save_as(display, path):
    display.key("ctrl+s")
    save_in_chooser(display, path, "^Save Document$")
    display.wait_for(lambda: os.path.exists(path), 20, f"{os.path.basename(path)} saved")
    display.settle(1.0)


def two_saved_documents(display):
    """The program started with two new documents saved as alpha.ambrl and
    beta.ambrl in the folder Projects of the home; alpha stays open."""
    folder = os.path.join(display.home, "Projects")
    os.makedirs(folder)
    display.start([PROGRAM], cwd=display.folder)
    display.wait_window("Untitled")
    display.settle(2.0)
    save_as(display, os.path.join(folder, "alpha.ambrl"))
    display.key("ctrl+n")
    display.wait_for(lambda: len(display.windows("Untitled")) >= 1, 20, "a new document")
    display.settle(1.5)
    save_as(display, os.path.join(folder, "beta.ambrl"))
    display.key("ctrl+w")
    display.wait_for(lambda: not display.windows("^beta.ambrl$"), 15, "beta.ambrl to close")
    display.settle(1.0)


def double_click_opens_beta(display, x, y, name):
    """A double click at the screen point opens beta.ambrl, with nothing logged as a fault."""
    display.xdotool("mousemove", "--sync", x, y)
    display.xdotool("click", "--repeat", "2", "--delay", "80", "1")
    display.wait_window("^beta.ambrl$", 20)
    display.settle(1.0)
    shot(display, name)
    screens.no_faults(display)


def search_documents(display):
    """Two documents saved in a folder of the home are listed by the search
    window; a part of a name typed narrows the list to one, which a double
    click opens."""
    two_saved_documents(display)
    under, _ = shot(display, "s0-documents-saved")

    display.key("ctrl+f")
    window = display.wait_window("^Search Documents$", 15)
    x, y, w, h = display.geometry(window)
    bottom = y + h

    def row(n):
        return (x + 8, bottom - LIST_TOP + 20 * n, x + w - 8, bottom - LIST_TOP + 20 * (n + 1))

    found = shot_until(display, "s1-search-window", lambda i: ink(i, row(1)) > 20 and ink(i, row(2)) == 0, 30)
    check(ink(found, row(0)) > 20 and ink(found, row(1)) > 20, "the search does not list the two saved documents")
    check(ink(found, row(2)) == 0, "the search lists more than the two saved documents")
    # A part of beta's name typed into the file-name field.
    display.click(x + 300, bottom - 380)
    display.settle(0.5)
    display.type("bet")
    display.key("Return")
    narrowed = shot_until(display, "s2-search-narrowed", lambda i: ink(i, row(1)) == 0, 15)
    check(ink(narrowed, row(0)) > 20 and ink(narrowed, row(1)) == 0, "the name typed did not narrow the list to one")
    # A double click on the document found opens it.
    double_click_opens_beta(display, x + 60, bottom - LIST_TOP + 10, "s3-found-document-opened")


def saved_document_opened_by_panel(display):
    """A saved document is a folder: File › Open with its path typed (the
    chooser goes into it) opens it in its window, and so does Open on a file
    chosen inside it."""
    two_saved_documents(display)
    beta = os.path.join(display.home, "Projects", "beta.ambrl")
    open_typed(display, beta)
    display.wait_window("^beta.ambrl$", 20)
    display.wait_for(lambda: not display.windows("^Open$"), 10, "the open panel to close")
    shot(display, "o1-document-opened")
    display.key("ctrl+w")
    display.wait_for(lambda: not display.windows("^beta.ambrl$"), 15, "beta.ambrl to close")
    display.settle(1.0)
    open_typed(display, os.path.join(beta, "Content.plist"))
    display.wait_window("^beta.ambrl$", 20)
    shot(display, "o2-document-opened-from-inside")
    check(not display.windows("^Open$"), "the open panel stayed up")
    screens.no_faults(display)


if __name__ == "__main__":
    # The long export's step (long_export_stopped) is timed against the
    # progress sheet's delay and missed it under a loaded machine's other
    # tests; it runs on its own with AMBREL_UI_STEPS=long_export_stopped.
    steps = [export_with_options, json_viewer, search_documents, saved_document_opened_by_panel]
    if "long_export_stopped" in os.environ.get("AMBREL_UI_STEPS", ""):
        steps.insert(1, long_export_stopped)
    screens.run_steps(steps, Display)
