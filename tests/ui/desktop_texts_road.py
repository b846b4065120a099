#!/usr/bin/python3
"""What the menus name and where the small windows live on this desktop,
and the template gallery's slide shows and folder view, under a real X
server (Xvfb) with real input (XTEST through xdotool). Menu items are
chosen by their titles: the test knows each menu's titles, checks that the
menu shows as many rows, and picks the row of the title it wants.

- Help › Examples lists the examples installed with the program, in name
  order; "lines.ambrls" chosen opens as a new untitled document whose
  graph is drawn.
- The desktop's file manager is a recorder registered for folders through
  the MIME associations of the test's own data and configuration folders
  ("Recorder"): File › My Templates offers "Open in Recorder" first, and
  choosing it hands the recorder the templates folder.
- View › Scratch Pad and Help › Community… open the two small windows
  without a menu bar of their own (their heights are their content's); the
  Window menu lists them after the documents, and each chosen there comes
  to the front (the X server's focus); the document chosen there takes it
  back, and the gallery's shortcut works from it.
- The gallery (a test HTTP server plays the example service, a thumbnail
  of a green and a blue frame): the card's picture slides from one frame
  to the other. Below the categories the folder view of the user's two
  templates: its label names the folder and the count, the pointer at its
  left shows one template and at its right the other, and a click opens the
  shown one as a new untitled document.

    desktop_texts_road.py AMBREL [SHOTS_FOLDER]"""
import os
import shutil
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
import prefs_templates_road as gallery_road  # noqa: E402
from funclib_road import default_application  # noqa: E402
from screens import (MENU_BAR, ModelWindow, all_windows, changed_pixels, check, click_menu_row, # noqa: E402
                     menu_titles, open_bar_menu, popup_rows, runs, shot, shot_until)

PROGRAM = screens.road_arguments()
SOURCE = os.getcwd()
CSV = os.path.join(SOURCE, "examples", "xy.csv")
BUNDLED_EXAMPLES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(PROGRAM))), "share", "ambrel",
                                "Contents", "Library", "Examples")
# The recorder the test registers as the desktop's application for folders.
FILE_MANAGER = "Recorder"

# The menus' titles as the program makes them (separators are no rows; the
# program's own Templates item shows only when it ships templates).
FILE_MENU = ["New", "Open…", "Save", "Save As…", "Export Graph…", "Import Data…", "Import Special…",
             "Export Data…", "New from Template…", "Search Documents…", "Share as Example…", "Open Data Object…",
             "Open 3D Scene…", "Open Recent", "My Templates", "Print…", "Save Movie Frames…", "Create Movie…",
             "Close", "Quit"]
VIEW_MENU = ["Show Hover Information", "Loupe", "Presentations", "Scratch Pad", "Quick Look", "Table Overview\u2026",
             "Enter Full Screen"]
HELP_MENU = ["Ambrel Help", "About Ambrel", "Community…", "Examples"]
# The small windows' content sizes (the scratch pad's and the community window's layouts).
PAD_SIZE, COMMUNITY_SIZE = (440, 400), (640, 280)

# The gallery's folder view: below the categories, 160 wide, its picture
# 120 high over a label 20 high, up from the window's bottom.
FOLDER_LEFT, FOLDER_BOTTOM, FOLDER_W, LABEL_H, PICTURE_H = 12, 52, 160, 20, 120


def bar_menu_rows(display, menu, name):
    """Opens a menu of the menu bar; its left edge, the top of its rows and
    the (start, end) lines of its rows' text."""
    centre, left = menu_titles(display)[menu]
    open_bar_menu(display, menu, centre, left)
    top = MENU_BAR[1] + 6
    image, _ = shot(display, name)
    column = image[top:, left + 8:left + 80]
    dark = (column.sum(axis=2) < 3 * 170).sum(axis=1)
    light = (column.min(axis=2) > 220).sum(axis=1)
    lines = runs((dark > 0) & (light > 30), 3)
    # The menu's rows lie at most a separator's gap apart: what comes after
    # a wider gap is the window below the menu.
    for i in range(1, len(lines)):
        if lines[i][0] - lines[i - 1][1] > 60:
            return left, top, lines[:i]
    return left, top, lines


def choose_titled(display, menu, titles, title, name):
    """The item of that title in a menu of the menu bar, chosen with the mouse."""
    left, top, lines = bar_menu_rows(display, menu, name)
    check(len(lines) == len(titles), f"the {menu} menu shows {len(lines)} rows, not the {len(titles)} of {titles}")
    click_menu_row(display, left, top, lines[titles.index(title)])
    display.settle(1.0)


def choose_in_submenu(display, before, titles, title, name):
    """The item of that title in the submenu that opened (the rightmost menu
    not among `before`), chosen once its row lights under the pointer."""
    _, box, rows = popup_rows(display, before, name)
    check(len(rows) == len(titles), f"the submenu ({name}) shows {len(rows)} rows, not the {len(titles)} of {titles}")
    a, b, x = rows[titles.index(title)]
    screens.point_at_menu_row(display, (x + 20, (a + b) // 2), (box[0] + 4, a - 4, box[0] + 60, a - 1))
    display.xdotool("click", 1)
    display.settle(1.0)


def document_windows(display):
    """The documents' windows: the CSV's and the untitled ones (one with
    unsaved changes is "*Untitled")."""
    return set(display.windows("^\\*?Untitled")) | set(display.windows(screens.document_window(CSV)))


def focused(display):
    return display.xdotool("getwindowfocus", "getwindowname").strip()


def make_template(source, target):
    return subprocess.Popen([PROGRAM, "-cmdline", "-script", source, "-output", target], cwd=SOURCE,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


def graph_drawn(display, window, name):
    """Dark pixels in the graph area, right of the table, of a document window."""
    x, y, w, h = display.geometry(window)
    box = (x + w - 345, y + screens.WINDOW_MENU_BAR + 90, x + w - 5, y + screens.WINDOW_MENU_BAR + 300)
    image = shot_until(display, name, lambda i: screens.dark_pixels(i, box) > 300, 30)
    return screens.dark_pixels(image, box)


def examples_menu(display):
    """Help › Examples › lines.ambrls: an untitled document with its graph."""
    examples = sorted(n for n in os.listdir(BUNDLED_EXAMPLES) if not n.startswith("."))
    check("lines.ambrls" in examples, f"the program's examples are not installed beside it: {examples}")
    documents = document_windows(display)
    before = all_windows(display)
    choose_titled(display, "Help", HELP_MENU, "Examples", "e00-help")
    # The first example, highlighted as the submenu opens, keeps no picture:
    # its graph is drawn and previewed beside the submenu; the panel is no menu.
    panel = display.wait_for(lambda: [w for w in all_windows(display) - before
                                      if display.geometry(w)[2] >= 320 and display.geometry(w)[3] >= 240], 30,
                             "the preview of the first example")
    choose_in_submenu(display, before | set(panel), examples, "lines.ambrls", "e01-examples")
    made = display.wait_for(lambda: document_windows(display) - documents, 30, "the example's document")
    check(graph_drawn(display, next(iter(made)), "e02-example-opened") > 300, "the example's document draws no graph")


def my_templates_folder(display, record, templates):
    """File › My Templates › Open in Recorder: the recorder is handed the folder."""
    before = all_windows(display)
    choose_titled(display, "File", FILE_MENU, "My Templates", "m00-file")
    titles = ["Open in " + FILE_MANAGER] + sorted(os.path.splitext(n)[0] for n in os.listdir(templates))
    choose_in_submenu(display, before, titles, "Open in " + FILE_MANAGER, "m01-my-templates")
    display.wait_for(lambda: os.path.exists(record) and open(record).read().strip(), 15, "the file manager's call")
    handed = open(record).read().split()
    check(handed == [templates], f"the file manager was handed {handed}, not {templates}")


def small_windows(display, document):
    """The scratch pad and the community window: no menu bar of their own,
    listed in the Window menu, brought to the front from there."""
    choose_titled(display, "View", VIEW_MENU, "Scratch Pad", "w00-view")
    pad = display.wait_window("^Scratch$", 20)
    choose_titled(display, "Help", HELP_MENU, "Community…", "w01-help")
    community = display.wait_window("^Community$", 20)
    display.settle(1.0)
    # Without a window manager nothing places it: off the document's menu bar.
    display.xdotool("windowmove", community, 620, 420)
    display.settle(1.0)
    for window, size, what in ((pad, PAD_SIZE, "scratch pad"), (community, COMMUNITY_SIZE, "community window")):
        _, _, w, h = display.geometry(window)
        check((w, h) == size, f"the {what} is {w} x {h}: not its content's {size[0]} x {size[1]} (a menu bar of its own?)")
    shot(display, "w02-small-windows")
    # Listed as they opened: the CSV's document first, then the untitled ones.
    name = lambda w: display.xdotool("getwindowname", w).strip()
    documents = [name(document)] + sorted(name(w) for w in document_windows(display) - {document})
    window_menu = documents + ["Scratch", "Community"]
    for title in ("Scratch", "Community", "Scratch"):
        choose_titled(display, "Window", window_menu, title, f"w03-window-{title.lower()}")
        display.wait_for(lambda: focused(display) == title, 10, f"{title} in front from the Window menu")
    # The document from the same menu, its shortcuts working again there.
    title = display.xdotool("getwindowname", document).strip()
    choose_titled(display, "Window", window_menu, title, "w04-window-document")
    display.wait_for(lambda: focused(display) == title, 10, f"{title} in front from the Window menu")


def slide_show(display, gallery):
    """The service's card: its thumbnail's green frame, then its blue one (and back)."""
    left, top = gallery_road.CARDS_LEFT, gallery_road.CARDS_TOP
    picture = gallery.box(left + 14, top + 14, left + gallery_road.CARD_W - 14, top + 122)
    part = lambda image: gallery_road.crop(image, picture).astype(int)  # noqa: E731
    green = lambda image: int(((part(image)[:, :, 1] > 150) & (part(image)[:, :, 0] < 60)  # noqa: E731
                               & (part(image)[:, :, 2] < 60)).sum())
    blue = lambda image: int(((part(image)[:, :, 2] > 190) & (part(image)[:, :, 0] < 80)  # noqa: E731
                              & (part(image)[:, :, 1] < 100)).sum())
    shot_until(display, "g01-card", lambda i: green(i) + blue(i) > 3000, 30)
    seen = []
    deadline = time.time() + 12
    while time.time() < deadline:
        image, _ = shot(display, "g02-slide")
        seen.append((green(image), blue(image)))
        if any(g > 3000 and b < 300 for g, b in seen) and any(b > 3000 and g < 300 for g, b in seen):
            break
        time.sleep(0.25)
    check(any(g > 3000 and b < 300 for g, b in seen), f"the card never shows its green frame alone: {seen[-5:]}")
    check(any(b > 3000 and g < 300 for g, b in seen), f"the card never slides to its blue frame: {seen[-5:]}")


def folder_view(display, gallery):
    """The user's templates below the categories, flipped by the pointer, opened by a click."""
    picture = gallery.box_up(FOLDER_LEFT + 4, FOLDER_BOTTOM + LABEL_H + PICTURE_H - 4, FOLDER_LEFT + FOLDER_W - 4,
                             FOLDER_BOTTOM + LABEL_H + 4)
    label = gallery.box_up(FOLDER_LEFT, FOLDER_BOTTOM + LABEL_H, FOLDER_LEFT + FOLDER_W, FOLDER_BOTTOM)
    middle = FOLDER_BOTTOM + LABEL_H + PICTURE_H // 2
    display.xdotool("mousemove", "--sync", *gallery.up(FOLDER_LEFT + 10, middle))
    first = shot_until(display, "g03-folder-first", lambda i: screens.dark_pixels(i, picture) > 20)
    check(screens.dark_pixels(first, label) > 40, "the folder view shows no label")
    check(screens.dark_pixels(first, picture) > 20, "the folder view shows no template")
    display.xdotool("mousemove", "--sync", *gallery.up(FOLDER_LEFT + FOLDER_W - 10, middle))
    second = shot_until(display, "g04-folder-second", lambda i: changed_pixels(first, i, picture) > 200)
    check(changed_pixels(first, second, picture) > 200, "the pointer across the folder view shows no other template")
    back_left = gallery.up(FOLDER_LEFT + 10, middle)
    display.xdotool("mousemove", "--sync", *back_left)
    again = shot_until(display, "g05-folder-first-again", lambda i: changed_pixels(first, i, picture) < 50)
    check(changed_pixels(first, again, picture) < 50, "the pointer back at the left does not show the first template")
    documents = document_windows(display)
    display.xdotool("click", 1)
    made = display.wait_for(lambda: document_windows(display) - documents, 30, "the folder view's template document")
    display.wait_for(lambda: not display.windows("^Templates$"), 15, "the gallery to close")
    check(graph_drawn(display, next(iter(made)), "g06-from-folder") > 300, "the template from the folder draws no graph")


def road(display):
    record = default_application(display)
    templates = os.path.join(display.home, ".local", "share", "Ambrel", "Templates")
    os.makedirs(templates)
    # Two templates made by the batch mode, their pictures the graphs it draws.
    sources = (("lines.ambrls", "Lines"), ("scatter.ambrls", "Scatter"))
    made = [make_template(os.path.join(SOURCE, "examples", source), os.path.join(templates, name + ending))
            for source, name in sources for ending in (".ambrl", ".png")]
    server, service, address = gallery_road.serve_examples(display.folder)
    try:
        for batch in made:
            out, _ = batch.communicate(timeout=120)
            check(batch.returncode == 0, f"the batch mode made no template: {out.decode(errors='replace')}")
        for _, name in sources:
            os.makedirs(os.path.join(templates, name + ".ambrl", "QuickLook"))
            os.rename(os.path.join(templates, name + ".png"),
                      os.path.join(templates, name + ".ambrl", "QuickLook", "Preview.png"))
        gallery_road.set_service(display, address)
        display.start([PROGRAM, CSV], cwd=display.folder)
        document = display.wait_window(screens.document_window(CSV))
        display.settle(2.0)
        examples_menu(display)
        my_templates_folder(display, record, templates)
        small_windows(display, document)
        gallery = ModelWindow(display, gallery_road.open_gallery(display))
        slide_show(display, gallery)
        folder_view(display, gallery)
        screens.no_faults(display)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(service, ignore_errors=True)


def main():
    screens.run_steps([road], Display)


if __name__ == "__main__":
    main()
