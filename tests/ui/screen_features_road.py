#!/usr/bin/python3
"""What the screen shows beside the views, under a real X server (Xvfb, no
window manager) with real input (XTEST through xdotool): F11 makes the
document window cover the screen (its geometry the screen's, the table
filling it and the graph in its floating panel at the bottom right, the
View menu's item saying "Exit Full Screen"), Escape puts it back where and
as large as it was; a pointer resting on a command row's help button shows
its tool tip (a new popup window with text near the pointer); the X
server's own cursor (read through XFixes by a small helper this test
builds) is the resize arrows over the table's divider and the edges of its
column titles, the I-beam over a text field of a label's settings and the arrow over the table; Ctrl+T with
a label selected opens GTK's font chooser, a family typed and picked with
the keys, and the saved document holds the label's new font, which Ctrl+Z
takes back as one step.

The menus that change: a document saved earlier, closed, is listed first
in File > Open Recent and opens from there; a recent file deleted on disk
gives an alert and leaves the list; Clear Menu empties it (the list file
says so); the Window menu lists the three open windows with the front one
checked, and choosing another brings it to the front (the X server's
focus). The pointer over a graph: the crosshair while a rectangle is
dragged out to zoom, the arrow once it is released, the resize arrows over
the tick labels of the zoomed axis and while they are dragged to pan;
before any press the open hand over a label added to the graph and the
arrow over the empty plot area; a command's row pressed in the command
list and carried onto the other graph's card in the graph list (a real
press, moves and release) puts a copy of the command into that graph, as
the saved document says. A
picture of a kind the program cannot use, put on the clipboard by another
program (xclip), pasted through Edit > Paste: an alert says why, and the
table stays as it was.

    screen_features_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import plistlib
import shutil
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (all_windows, changed_pixels, check, choose, command_rows, dark_pixels,  # noqa: E402
                     log_faults, shot, shot_until, thumbnails)

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
TEMPLATE = os.path.join(os.getcwd(), "examples", "signal.ambrls")
TWO_GRAPHS = os.path.join(os.getcwd(), "examples", "two-graphs.ambrls")
# The File menu's Open Recent row and the Edit menu's Paste row (from 0).
OPEN_RECENT_ROW, PASTE_ROW = "Open Recent", "Paste"
HELPER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cursor_name.c")
# The Commands menu's rows: Points, and Label.
POINTS_ROW, LABEL_ROW = "Points", "Label"
SCREEN = (1600, 1000)
# The divider between the table and the graph's side, in the window of 1300
# points; the row of the table's column titles, the middle of the first
# title, and where the edges of the first titles lie.
DIVIDER_X = 967
TITLES_Y, FIRST_TITLE_X, TITLE_EDGES = 128, 337, range(370, 480, 2)
# The names the X server gives the arrow and the open hand.
ARROWS = ("", "default", "left_ptr")
OPEN_HAND = ("grab", "openhand")


def build_helper(folder):
    """The cursor helper, built with the system's compiler and X libraries."""
    path = os.path.join(folder, "cursor_name")
    subprocess.run(["cc", "-o", path, HELPER, "-lXfixes", "-lX11"], check=True)
    return path


def cursor_at(display, helper, x, y):
    """The name of the shape the X server shows with the pointer at the point."""
    display.xdotool("mousemove", "--sync", x, y)
    display.settle(0.2)
    read = subprocess.run([helper], env=display.env, capture_output=True, text=True, timeout=30)
    check(read.returncode == 0, f"the cursor helper failed: {read.stderr}")
    return read.stdout.strip()


def full_screen(display, window, screen_size):
    """F11 covers the screen, the graph in its panel; Escape gives the window back its place."""
    windowed = display.geometry(window)
    check(windowed[2:] != screen_size, "the window already covers the screen")
    entering = view_menu(display, "f00c-view-menu")
    before = all_windows(display)
    display.key("F11")
    display.wait_for(lambda: display.geometry(window)[2:] == screen_size, 15, "the window covering the screen")
    bottom, top = (0, 900, 400, 1000), (0, 40, 400, 140)

    def filled(image):
        # The table's rows with their numbers, not the server's black screen.
        return light_pixels(image, bottom) > 30000 and dark_pixels(image, bottom) > 300
    covering = shot_until(display, "f01-full-screen", filled)
    x, y, w, h = display.geometry(window)
    check((x, y) == (0, 0), f"the full-screen window is at {x}, {y}")
    # The table fills the screen: its rows reach the bottom, and its cells the top.
    check(filled(covering), "the table does not reach the screen's bottom")
    check(light_pixels(covering, top) > 30000 and dark_pixels(covering, top) > 200,
          "the table does not begin at the screen's top")
    # The graph in a floating panel at the bottom right, drawn.
    panels = [(win, display.geometry(win)) for win in all_windows(display) - before]
    panels = [(win, g) for win, g in panels if g[2] > 150 and g[3] > 100]
    check(len(panels) == 1, f"no single graph panel: {panels}")
    _, (px, py, pw, ph) = panels[0]
    check(px + pw > screen_size[0] - 40 and py + ph > screen_size[1] - 60,
          f"the graph's panel is not at the bottom right: {px, py, pw, ph}")
    panel_box = (px, py + 30, px + pw, py + ph)
    check(light_pixels(covering, panel_box) > pw * ph // 3 and dark_pixels(covering, panel_box) > 200,
          "the graph's panel draws no graph")
    # The View menu says what F11 does now: its last item's title changed.
    leaving = view_menu(display, "f02-view-menu-full")
    # The item's text runs may differ by a pixel in height (the check mark).
    rows = min(entering.shape[0], leaving.shape[0])
    check(changed_pixels(entering[:rows], leaving[:rows], (0, 0, entering.shape[1], rows)) > 30,
          "the View menu's item kept its title in full screen")
    display.key("Escape")
    display.wait_for(lambda: display.geometry(window) == windowed, 15, "the window back in its place")
    display.wait_for(lambda: not (all_windows(display) - before), 10, "the graph's panel gone")
    back = shot_until(display, "f03-windowed", lambda i: thumbnails(i) == 2)
    check(thumbnails(back) == 2, "the window's graph strip did not come back")
    return covering


def light_pixels(image, box):
    """What the window shows there, not the server's black screen beside it."""
    x0, y0, x1, y1 = box
    return int((image[y0:y1, x0:x1].max(axis=2) > 150).sum())


def view_menu(display, name):
    """The View menu opened by a click on its title, pictured and closed
    again by Escape: the picture of its last item (the full-screen one)."""
    centre, left = screens.menu_titles(display)["View"]
    display.click(centre, 12)
    display.settle(0.8)
    image, _ = shot(display, name)
    display.key("Escape")
    display.settle(0.5)
    # Its rows: text on the menu's light background below the bar; the last one.
    column = image[screens.MENU_BAR[1] + 6:, left + 8:left + 160]
    dark = (column.sum(axis=2) < 3 * 170).sum(axis=1)
    light = (column.min(axis=2) > 220).sum(axis=1)
    lines = screens.runs((dark > 0) & (light > 30), 3)
    check(len(lines) >= 3, f"the View menu shows {len(lines)} items")
    a, b = lines[-1]
    top = screens.MENU_BAR[1] + 6
    return image[top + a - 2:top + b + 2, left:left + 200]


def tool_tip(display, row):
    """A pointer resting on the row's help button shows its tip in a popup of its own."""
    before = all_windows(display)
    at = (row[2] - 15, row[1] + 14)
    display.xdotool("mousemove", "--sync", at[0] - 30, at[1])
    display.settle(0.3)
    display.xdotool("mousemove", "--sync", *at)
    tips = display.wait_for(lambda: [display.geometry(w) for w in all_windows(display) - before
                                     if display.geometry(w)[2] > 100], 10, "the tool tip")
    x, y, w, h = tips[0]
    image, _ = shot(display, "f04-tool-tip")
    check(abs(y - at[1]) < 60 and x < at[0] + 20 < x + w + 400, f"the tool tip is not near the pointer: {tips[0]}")
    # Its text: light ink on the tip's dark background, or dark on light.
    part = image[y + 4:y + h - 4, x + 4:x + w - 4]
    light = int((part.min(axis=2) > 200).sum())
    dark = int((part.max(axis=2) < 60).sum())
    check(min(light, dark) > 80, f"the tool tip shows no text ({light} light, {dark} dark pixels)")
    # Away from the button the tip goes.
    display.xdotool("mousemove", "--sync", 300, 300)
    display.wait_for(lambda: not [w for w in all_windows(display) - before if display.geometry(w)[2] > 100], 10,
                     "the tool tip gone")


def cursors(display, helper, row):
    """The shapes over the table, its divider and a text field of the label's
    settings, opened by the row's triangle."""
    check(cursor_at(display, helper, 300, 300) in ("", "default", "left_ptr"), "the table's pointer is not the arrow")
    check(cursor_at(display, helper, DIVIDER_X, 500) == "col-resize", "the divider shows no resize arrows")
    edges = [x for x in TITLE_EDGES if cursor_at(display, helper, x, TITLES_Y) == "col-resize"]
    check(edges, "no edge of the table's column titles shows the resize arrows")
    check(cursor_at(display, helper, FIRST_TITLE_X, TITLES_Y) != "col-resize",
          "the middle of a column title shows the resize arrows")
    # The row selected by a click on it, then opened by its triangle.
    display.click((row[0] + row[2]) // 2, (row[1] + row[3]) // 2)
    display.settle(0.8)
    shot(display, "f05-selected")
    display.click(row[0] + 12, row[1] + 14)
    display.settle(1.5)
    opened, _ = shot(display, "f06-label-opened")
    # The settings' text fields: white boxes in the opened row.
    found = []
    for y in range(row[3] + 10, row[3] + 300, 11):
        for x in range(row[0] + 100, row[2] - 10, 25):
            if (opened[y, x] > 250).all() and cursor_at(display, helper, x, y) == "text":
                found.append((x, y))
                break
        if found:
            break
    check(found, "no text field of the label's settings shows the I-beam")
    # Over the settings' background beside the fields the arrow shows.
    check(cursor_at(display, helper, row[0] + 5, found[0][1]) != "text", "the I-beam shows beside the fields")


def font_panel(display, work):
    """Ctrl+T with the label selected: GTK's font chooser; a family typed, picked with the keys; opened
    again, it starts on the label's font."""
    saved = os.path.join(work, "fonts.ambrl")
    before = all_windows(display)
    display.key("ctrl+t")
    chooser = display.wait_for(lambda: display.windows("Fonts"), 15, "the font chooser")
    display.settle(1.0)
    shot(display, "f07-font-chooser")
    display.type("Liberation Serif")
    display.settle(0.8)
    shot(display, "f08-family-typed")
    display.key("Down")
    display.key("Return")
    display.wait_for(lambda: not display.windows("Fonts"), 10, "the font chooser closed")
    check(all_windows(display) <= before | set(chooser), "a window stayed after the font chooser")
    display.settle(0.8)
    save(display, saved, first=True)
    check("LiberationSerif" in label_font(saved), f"the label's font did not change: {label_font(saved)}")
    # One undo step takes it back.
    display.key("ctrl+z")
    display.settle(0.8)
    save(display, saved, first=False)
    check("LiberationSerif" not in label_font(saved), f"Ctrl+Z did not take the font back: {label_font(saved)}")
    # Opened again, the chooser starts on the label's font: its row selected in sight at the list's
    # top, and its Select button keeps the font.
    font = label_font(saved)
    display.key("ctrl+t")
    chooser = display.wait_for(lambda: display.windows("^Fonts$"), 15, "the font chooser again")
    x, y, w, h = display.geometry(next(iter(chooser)))
    top_rows = (x + 8, y + 48, x + w - 8, y + 90)
    opened = screens.shot_until(display, "f09-chooser-on-the-font",
                                lambda i: screens.accent_pixels(i, top_rows) > 2000, seconds=10)
    check(screens.accent_pixels(opened, top_rows) > 2000,
          f"the chooser does not open on a selected face at its list's top ({screens.accent_pixels(opened, top_rows)})")
    display.click(x + w - 36, y + h - 16)
    display.wait_for(lambda: not display.windows("^Fonts$"), 10, "the font chooser closed by its Select button")
    display.settle(0.8)
    save(display, saved, first=False)
    check(label_font(saved) == font, f"the chooser did not open on the label's font {font}: {label_font(saved)}")


def save(display, path, first):
    """Ctrl+S: the first time through the save panel, then into the same file."""
    if first:
        screens.save_through_panel(display, "ctrl+s", path)
        return
    stamp = os.path.getmtime(path)
    display.key("ctrl+s")
    display.wait_for(lambda: os.path.getmtime(path) != stamp, 15, "the document saved again")


def label_font(saved):
    """The font names stored for the saved graphs' label commands."""
    import plistlib
    graphs = os.path.join(saved, "Graphs")
    names = []

    def walk(value, in_label=False):
        if isinstance(value, dict):
            is_label = in_label or "Label" in str(value.get("Type", ""))
            for key, entry in value.items():
                if key == "Name" and is_label and isinstance(entry, str) and entry.startswith("Liberation"):
                    names.append(entry)
                walk(entry, is_label)
        elif isinstance(value, list):
            for entry in value:
                walk(entry, in_label)
    for name in os.listdir(graphs):
        with open(os.path.join(graphs, name), "rb") as f:
            walk(plistlib.load(f))
    return " ".join(names)


def screen_features_road(display):
    work = display.folder
    helper = build_helper(work)
    display.start([PROGRAM, CSV], cwd=work)
    window = display.wait_window(screens.document_window(CSV))
    display.settle(2.0)
    x, y, w, h = display.geometry(window)
    shot_until(display, "f00-started", lambda i: dark_pixels(i, (0, 100, 800, h)) > 3000)
    screen_size = SCREEN
    choose(display, "Graph", "New Graph")
    with_graph = shot_until(display, "f00a-graph", lambda i: thumbnails(i) == 2)
    listed = len(command_rows(with_graph, w, h))
    full_screen(display, window, screen_size)
    choose(display, "Commands", LABEL_ROW)
    with_label = shot_until(display, "f00b-label", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(with_label, w, h)
    check(len(rows) == listed + 1, "the label has no row")
    tool_tip(display, rows[-1])
    cursors(display, helper, rows[-1])
    font_panel(display, work)
    screens.no_faults(display)


# ---- the menus that change ------------------------------------------------------------------

def open_recent(display, name):
    """File > Open Recent opened: its submenu's screenshot, box and rows."""
    before = all_windows(display)
    choose(display, "File", OPEN_RECENT_ROW, settle=0.3)
    return screens.popup_rows(display, before, name)


def window_menu(display, name):
    """The Window menu opened by a click on its title: its rows, and the row checked."""
    centre, _ = screens.menu_titles(display)["Window"]
    before = all_windows(display)
    display.click(centre, 12)
    image, box, rows = screens.popup_rows(display, before, name)
    # The check mark stands before the title: the checked row's ink begins further left.
    starts = [left for _, _, left in rows]
    checked = [i for i, left in enumerate(starts) if left < max(starts) - 8]
    return box, rows, checked


def pick(display, box, row):
    display.click(box[0] + 30, (row[0] + row[1]) // 2)
    display.settle(1.0)


def focused_title(display):
    return display.xdotool("getwindowfocus", "getwindowname").strip()


def recent_list(display):
    with open(os.path.join(display.home, ".local", "share", "Ambrel", "recent.plist"), "rb") as f:
        return plistlib.load(f)


def recent_and_windows(display):
    work = display.folder
    earlier, gone = os.path.join(work, "earlier.ambrl"), os.path.join(work, "gone.ambrl")
    display.start([PROGRAM, CSV], cwd=work)
    display.wait_window(screens.document_window(CSV))
    display.settle(2.0)
    screens.save_through_panel(display, "ctrl+s", earlier)
    display.wait_window("^earlier.ambrl$", 15)
    # A second document saved, then its file deleted; a third left untitled.
    display.key("ctrl+n")
    display.wait_for(lambda: len(display.windows("^Untitled$")) == 1, 15, "the second document's window")
    display.settle(1.5)
    screens.save_through_panel(display, "ctrl+s", gone)
    display.wait_window("^gone.ambrl$", 15)
    shutil.rmtree(gone)
    display.key("ctrl+n")
    display.wait_for(lambda: len(display.windows("^Untitled$")) == 1, 15, "the third document's window")
    display.settle(1.5)
    check(recent_list(display)[:2] == [gone, earlier], f"the saved documents are not listed: {recent_list(display)}")
    # The one saved earlier brought to the front from the Window menu, and closed.
    box, rows, checked = window_menu(display, "m01-window-menu-three")
    check(len(rows) == 3 and checked == [2], f"the Window menu shows {len(rows)} rows, {checked} checked")
    pick(display, box, rows[0])
    display.wait_for(lambda: focused_title(display) == "earlier.ambrl", 10, "earlier.ambrl in front")
    display.key("ctrl+w")
    display.wait_for(lambda: not display.windows("^earlier.ambrl$"), 15, "earlier.ambrl closed")
    display.settle(1.0)
    # Open Recent lists it (newest first, after the deleted one) and opens it.
    image, box, rows = open_recent(display, "m02-open-recent")
    check(len(rows) == 3, f"Open Recent shows {len(rows)} rows, not two files and Clear Menu")
    pick(display, box, rows[1])
    display.wait_window("^earlier.ambrl$", 15)
    display.wait_for(lambda: focused_title(display) == "earlier.ambrl", 10, "the reopened earlier.ambrl in front")
    # The file opened went first; the deleted one, after it, gives an alert and leaves the list.
    check(recent_list(display)[:2] == [earlier, gone], f"the reopened file is not first: {recent_list(display)}")
    image, box, rows = open_recent(display, "m03-open-recent-again")
    before = all_windows(display)
    pick(display, box, rows[1])
    screens.read_alert(display, before, "m04-missing-recent-alert", "a missing recent file")
    check(recent_list(display)[0] == earlier and gone not in recent_list(display),
          f"the missing file stayed in the list: {recent_list(display)}")
    # The windows list: the reopened document in front and checked; another chosen comes to the front.
    box, rows, checked = window_menu(display, "m05-window-menu")
    check(len(rows) == 3 and checked == [2], f"the Window menu shows {len(rows)} rows, {checked} checked")
    pick(display, box, rows[1])
    display.wait_for(lambda: focused_title(display) == "Untitled", 10, "the untitled document in front")
    box, rows, checked = window_menu(display, "m06-window-menu-switched")
    check(checked == [1], f"the Window menu checks row {checked} after the switch")
    display.key("Escape")
    display.settle(0.5)
    # Clear Menu empties the list, for this run and the next.
    image, box, rows = open_recent(display, "m07-before-clear")
    pick(display, box, rows[-1])
    check(recent_list(display) == [], f"Clear Menu left {recent_list(display)}")
    image, box, rows = open_recent(display, "m08-cleared")
    check(len(rows) == 1, f"the cleared Open Recent shows {len(rows)} rows")
    display.key("Escape")
    display.key("Escape")
    # The alert's message is told on the error output too; nothing else is.
    faults = [f for f in log_faults(display.program_log()) if "\u201Cgone.ambrl\u201D could not be found" not in f]
    check(not faults, "the program logged faults:\n" + "\n".join(faults))


# ---- the pointer over a graph, and a paste of what cannot be used ----------------------------

def cursor_now(helper, display):
    """The shape the X server shows, the pointer left where it is."""
    read = subprocess.run([helper], env=display.env, capture_output=True, text=True, timeout=30)
    check(read.returncode == 0, f"the cursor helper failed: {read.stderr}")
    return read.stdout.strip()


def held_drag(display, start, end, steps):
    """A press at the start carried to the end, the button still down."""
    display.xdotool("mousemove", "--sync", *start)
    display.settle(0.3)
    display.xdotool("mousedown", 1)
    for i in range(1, steps + 1):
        display.xdotool("mousemove", "--sync", start[0] + (end[0] - start[0]) * i // steps,
                        start[1] + (end[1] - start[1]) * i // steps)
        time.sleep(0.05)
    display.settle(0.4)


def graph_pointer_and_paste(display):
    helper = build_helper(display.folder)
    window, screen, (x0, y0, x1, y1) = screens.filled_document(display, PROGRAM, CSV, TEMPLATE, "m10-graph")
    gw, gh = x1 - x0, y1 - y0
    start, end = (x0 + gw // 4, y0 + gh // 5), (x0 + gw * 3 // 4, y0 + gh * 3 // 5)
    display.xdotool("mousemove", "--sync", *start)
    display.settle(0.3)
    check(cursor_now(helper, display) in ("", "default", "left_ptr"), "the graph's pointer is not the arrow")
    held_drag(display, start, end, 8)
    shot(display, "m11-zooming")
    check(cursor_now(helper, display) == "crosshair", "the zoom rectangle is not dragged under the crosshair")
    display.xdotool("mouseup", 1)
    display.settle(0.5)
    check(cursor_now(helper, display) in ("", "default", "left_ptr"), "the crosshair stayed after the zoom")
    zoomed = shot_until(display, "m12-zoomed", lambda i: changed_pixels(screen, i, (x0, y0, x1, y1)) > 1500)
    check(changed_pixels(screen, zoomed, (x0, y0, x1, y1)) > 1500, "the dragged rectangle did not zoom the graph")
    # The zoomed x axis's tick labels, below the plot's frame (its longest dark row in the lower half).
    dark = (zoomed[y0:y1, x0:x1] < 100).all(axis=2).sum(axis=1)
    labels = y0 + gh // 2 + int(np.argmax(dark[gh // 2:])) + 12
    display.xdotool("mousemove", "--sync", x0 + gw // 2 + 5, labels + 2)
    display.settle(0.3)
    display.xdotool("mousemove", "--sync", x0 + gw // 2, labels)
    display.wait_for(lambda: cursor_now(helper, display) == "col-resize", 10, "the resize arrows over the tick labels")
    held_drag(display, (x0 + gw // 2, labels), (x0 + gw // 2 - 60, labels), 12)
    shot(display, "m13-panning")
    check(cursor_now(helper, display) == "col-resize", "the tick labels are not dragged under the resize arrows")
    display.xdotool("mouseup", 1)
    display.settle(1.0)
    # A picture of a kind the program reads none of, from another program.
    owner = screens.own_clipboard(display, b"\xff\xd8\xff\xe0 a picture of another kind", "image/jpeg")
    try:
        display.xdotool("mousemove", "--sync", x0 // 2, (y0 + y1) // 2)
        before_paste, _ = shot(display, "m14-before-paste")
        before = all_windows(display)
        choose(display, "Edit", PASTE_ROW)
        screens.read_alert(display, before, "m15-unusable-paste-alert", "an unusable paste")
        after, _ = shot(display, "m16-after-paste")
        table = (0, 120, x0 - 10, 330)
        check(changed_pixels(before_paste, after, table) < 50, "the unusable paste changed the table")
    finally:
        screens.stop_process(owner)
    faults = [f for f in log_faults(display.program_log()) if "holds nothing Ambrel can paste" not in f]
    check(not faults, "the program logged faults:\n" + "\n".join(faults))


def graph_hover_shapes(display):
    """Before any press: the open hand over a label of the graph, the arrow over the empty plot."""
    helper = build_helper(display.folder)
    window, screen, (x0, y0, x1, y1) = screens.filled_document(display, PROGRAM, CSV, TEMPLATE, "m20-graph")
    gw, gh = x1 - x0, y1 - y0
    empty = (x0 + gw // 4, y0 + gh // 5)
    check(cursor_at(display, helper, *empty) in ARROWS, "the empty plot area's pointer is not the arrow")
    # Away from the graph, which shows no hover readout then.
    display.xdotool("mousemove", "--sync", x1 + 40, y0 - 40)
    display.settle(0.5)
    before, _ = shot(display, "m21-before-label")
    choose(display, "Commands", LABEL_ROW)
    display.xdotool("mousemove", "--sync", x1 + 40, y0 - 40)
    labelled = shot_until(display, "m22-label", lambda i: changed_pixels(before, i, (x0, y0, x1, y1)) > 100)
    # The label's ink: what it changed in the graph. Its text lies right of
    # the arrow: the ink of the right third, the pixel nearest its middle.
    changed = (np.abs(labelled[y0:y1, x0:x1] - before[y0:y1, x0:x1]).max(axis=2) > 60)
    ys, xs = np.nonzero(changed)
    check(len(xs) > 30, "the label did not appear on the graph")
    text = xs > xs.min() + (xs.max() - xs.min()) * 2 // 3
    xs, ys = xs[text], ys[text]
    cx, cy = xs.mean(), ys.mean()
    nearest = int(np.argmin((xs - cx) ** 2 + (ys - cy) ** 2))
    on_label = (x0 + int(xs[nearest]), y0 + int(ys[nearest]))
    # The pointer comes from the empty area, as a hand would bring it.
    check(cursor_at(display, helper, *empty) in ARROWS, "the arrow is gone after the label was added")
    display.xdotool("mousemove", "--sync", on_label[0] + 4, on_label[1] + 4)
    display.settle(0.2)
    shape = cursor_at(display, helper, *on_label)
    shot(display, "m23-over-label")
    check(shape in OPEN_HAND, f"the label shows {shape!r}, not the open hand")
    check(cursor_at(display, helper, *empty) in ARROWS, "the open hand stayed over the empty plot area")
    screens.no_faults(display)


# ---- a drag from one list to another ------------------------------------------------------------

def saved_command_types(path):
    """The types of the commands of the saved document's graphs, in the graph list's order."""
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        order = [entry["File Name"] for entry in plistlib.load(f).get("Drawing Views", []) if "File Name" in entry]
    graphs = []
    for name in order:
        with open(os.path.join(path, "Graphs", name + ".plist"), "rb") as f:
            commands = plistlib.load(f).get("Commands", [])
        graphs.append([c.get("Type") for c in commands if isinstance(c, dict)])
    return graphs


def card_centres(image):
    """The middles of the graph strip's cards, left to right."""
    row = image[72, :1300]
    return [((a + b) // 2, 72) for a, b in screens.runs((row > 245).all(axis=1), 2) if b - a > 60]


def command_dragged_to_another_graph(display):
    """A command's row pressed in the command list and carried onto the card
    of the other graph in the graph list: that graph holds a copy of the
    command in the saved document, the first graph keeps its own."""
    work = display.folder
    filled = os.path.join(work, "filled.ambrl")
    subprocess.run([PROGRAM, "-cmdline", CSV, "-script", TWO_GRAPHS, "-output", filled], cwd=work, check=True,
                   capture_output=True, env=display.env, timeout=120)
    before_types = saved_command_types(filled)
    check(len(before_types) == 2, f"the document has {len(before_types)} graphs, not two")
    display.start([PROGRAM, filled], cwd=work)
    window = display.wait_window("filled.ambrl")
    # Larger, and the graph's lower divider dragged up: the command list
    # tall enough to list the head commands' rows and the plotting command's below them.
    display.xdotool("windowsize", "--sync", window, 1300, 900)
    display.xdotool("windowmove", "--sync", window, 0, 0)
    display.settle(1.0)
    x, y, w, h = display.geometry(window)
    screens.room_for_commands(display, w, h, 560, "d00a-room-for-commands")
    rows_wanted = len(before_types[0]) - 1
    screen = shot_until(display, "d00-two-graphs",
                        lambda i: len(card_centres(i)) == 2 and len(command_rows(i, w, h)) >= rows_wanted)
    cards, rows = card_centres(screen), command_rows(screen, w, h)
    check(len(cards) == 2 and len(rows) >= rows_wanted, "no two graph cards and the command rows on the screen")
    # The last row: the plotting command's.
    row = rows[-1]
    start = ((row[0] + row[2]) // 2, (row[1] + row[3]) // 2)
    end = (cards[1][0], cards[1][1] + 15)
    held_drag(display, start, end, 16)
    shot(display, "d01-over-the-other-card")
    display.xdotool("mouseup", 1)
    display.settle(1.0)
    shot(display, "d02-dropped")
    stamp = os.path.getmtime(os.path.join(filled, "Content.plist"))
    display.key("ctrl+s")
    display.wait_for(lambda: os.path.getmtime(os.path.join(filled, "Content.plist")) != stamp, 15,
                     "the document saved")
    display.settle(0.5)
    after_types = saved_command_types(filled)
    check(after_types[0] == before_types[0], "the first graph's commands changed")
    added = list(after_types[1])
    for kind in before_types[1]:
        if kind in added:
            added.remove(kind)
    check(len(added) == 1 and added[0] in before_types[0],
          f"the other graph did not get the dragged command: {before_types} became {after_types}")
    screens.no_faults(display)


def main():
    screens.run_steps([screen_features_road, recent_and_windows, graph_pointer_and_paste, graph_hover_shapes,
                       command_dragged_to_another_graph], Display)


if __name__ == "__main__":
    main()
