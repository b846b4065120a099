#!/usr/bin/python3
"""The document window's shape and name under a real X server (Xvfb) with
real input (XTEST through xdotool), on the bundled CSV opened as the
program starts:

- the document goes by the CSV's name ("measurements", marked "*" while
  unsaved) in its title and in the Window menu, whose item of that title
  brings it to the front;
- the window tells the window manager a least size at which the left
  panel, the table and the graph pane stay side by side (WM_NORMAL_HINTS),
  and is not made smaller than it: made smaller, it keeps that size, the
  table's two columns and the graph's command rows still on the screen;
- made small and large again, the table shows its columns as it did
  before (their titles and cells where they were);
- File > Save proposes "measurements.ambrl": Return in the save panel
  saves it under that name, which the title then shows;
- the menu bar's menus, made after the window's first picture is painted
  (the bar shows their titles in it), are there once it is: opened by its
  title, the File menu shows every row the program lists for it.

    window_road.py AMBREL [SHOTS_FOLDER]"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import changed_pixels, check, dark_pixels, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
NAME = "measurements"
SIZE = (1560, 980)
# The table pane begins right of the left panel: its column titles' band
# (down from the content's top, the window's menu bar excluded) and its cells.
TITLES = (98, 116)
TABLE = (250, TITLES[0], 900, 500)
# The least size the window may be asked to take, below the least it sets.
TINY = (300, 200)


def least_size(display, window):
    """The least size the window gives the window manager (its WM_NORMAL_HINTS)."""
    hints = subprocess.run(["xprop", "-id", window, "WM_NORMAL_HINTS"], env=display.env, capture_output=True,
                           text=True).stdout
    found = re.search(r"minimum size: (\d+) by (\d+)", hints)
    check(found, f"the window sets no least size: {hints!r}")
    return int(found.group(1)), int(found.group(2))


def resized(display, window, size, name):
    display.xdotool("windowsize", "--sync", window, *size)
    display.settle(2.0)
    image, _ = shot(display, name)
    return image, display.geometry(window)[2:]


def title_of(display, window):
    return display.xdotool("getwindowname", window).strip()


def named_after_the_file(display, log, window):
    title = title_of(display, window)
    check(title.lstrip("*") == NAME, f"the CSV's document is titled {title!r}, not after the file ({NAME!r})")
    rows = screens.menu_rows(log, "Window")
    check(title in rows, f"the Window menu does not list the document as {title!r}: {rows}")
    before = screens.all_windows(display)
    screens.choose_logged(display, log, "Window", title)
    display.settle(1.0)
    check(screens.all_windows(display) <= before, "the Window menu's item opened another window")
    check(title_of(display, window) == title, "the document's window changed its title from the Window menu")


def keeps_its_shape(display, window, model):
    x0, y0 = model.at(0, 0)
    table = (x0 + TABLE[0], y0 + TABLE[1], x0 + TABLE[2], y0 + TABLE[3])
    wide, _ = shot(display, "w01-wide")
    check(dark_pixels(wide, table) > 2000, "the table shows no cells before the window is resized")
    least = least_size(display, window)
    # Sensible: room for the three panes, yet a window that fits a small screen.
    check(600 <= least[0] <= 800 and 400 <= least[1] <= 600, f"the window's least size is {least}")
    small, size = resized(display, window, TINY, "w02-made-small")
    check(size == least, f"asked for {TINY}, the window is {size}, not its least size {least}")
    # At its least size the table still shows both columns' titles and the graph pane its rows.
    titles = (x0 + TABLE[0] + 60, y0 + TITLES[0], x0 + least[0] - 205, y0 + TITLES[1])
    check(len(screens.runs(((small[titles[1]:titles[3], titles[0]:titles[2]] < 120).all(axis=2)).any(axis=0), 12))
          >= 2, "at its least size the table shows fewer than two column titles")
    graph_pane = (x0 + least[0] - 200, y0 + 100, x0 + least[0], y0 + least[1] - 24)
    check(dark_pixels(small, graph_pane) > 200, "at its least size the graph pane shows nothing")
    again, size = resized(display, window, SIZE, "w03-large-again")
    check(size == SIZE, f"the window did not grow back to {SIZE}: {size}")
    again = shot_until(display, "w03-large-again", lambda i: changed_pixels(wide, i, table) < 50, 10)
    check(changed_pixels(wide, again, table) < 50,
          f"made small and large again, the table is not shown as before "
          f"({changed_pixels(wide, again, table)} pixels differ)")


def save_proposes_the_name(display, window):
    display.key("ctrl+s")
    display.wait_for(lambda: display.windows("Save Document"), 15, "the save panel")
    display.settle(1.5)
    shot(display, "w04-save-panel")
    display.key("Return")
    saved = os.path.join(display.folder, NAME + ".ambrl")
    display.wait_for(lambda: os.path.exists(saved), 15, f"the document saved under the proposed {NAME}.ambrl")
    display.wait_for(lambda: title_of(display, window) == NAME + ".ambrl", 10, "the saved document's title")
    shot(display, "w05-saved")


def menus_after_first_picture(display, log):
    with open(log, errors="replace") as f:
        opened = [line for line in f if line.startswith("first_frame_us=") and re.search(r"opened=\*?" + NAME + "$", line.rstrip())]
    check(opened, f"the frame log names no first painted frame of {NAME!r}")
    rows = screens.menu_rows(log, "File")
    centre, left = screens.menu_titles(display)["File"]
    screens.open_bar_menu(display, "File", centre, left)
    image, _ = shot(display, "w00-file-menu")
    shown = screens.menu_lines(image, left)
    display.key("Escape")
    display.settle(0.5)
    check(len(shown) == len(rows), f"the File menu shows {len(shown)} rows, not the {len(rows)} it has")


def window_shape_and_name(display):
    window, _, _, _, model = screens.start_logged(display, PROGRAM, [CSV], SIZE)
    log = os.path.join(display.folder, "frames.log")
    menus_after_first_picture(display, log)
    named_after_the_file(display, log, window)
    keeps_its_shape(display, window, model)
    save_proposes_the_name(display, window)
    screens.no_faults(display)


def main():
    screens.run_steps([window_shape_and_name], Display)


if __name__ == "__main__":
    main()
