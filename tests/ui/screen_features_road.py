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

    screen_features_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (all_windows, changed_pixels, check, choose, command_rows, dark_pixels,  # noqa: E402
                     log_faults, shot, shot_until, thumbnails)

PROGRAM = os.path.abspath(sys.argv[1])
screens.SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
HELPER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cursor_name.c")
# The Commands menu's rows: Points, and Label.
POINTS_ROW, LABEL_ROW = 2, 15
SCREEN = (1600, 1000)
# The divider between the table and the graph's side, in the window of 1300
# points; the row of the table's column titles, the middle of the first
# title, and where the edges of the first titles lie.
DIVIDER_X = 967
TITLES_Y, FIRST_TITLE_X, TITLE_EDGES = 128, 337, range(370, 480, 2)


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
    check(changed_pixels(entering, leaving, (0, 0, entering.shape[1], entering.shape[0])) > 30,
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
    """Ctrl+T with the label selected: GTK's font chooser; a family typed, picked with the keys."""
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
    window = display.wait_window("Untitled")
    display.settle(2.0)
    x, y, w, h = display.geometry(window)
    shot_until(display, "f00-started", lambda i: dark_pixels(i, (0, 100, 800, h)) > 3000)
    screen_size = SCREEN
    choose(display, "Graph", 0)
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
    faults = log_faults(display.program_log())
    check(not faults, "the program logged faults:\n" + "\n".join(faults))


def main():
    screens.run_steps([screen_features_road], Display)


if __name__ == "__main__":
    main()
