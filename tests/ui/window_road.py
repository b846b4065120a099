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

A narrow window keeps the command list inside it: a line plot added to the
graph's rows, the window made as small as it lets itself be, 1150 by 660,
900 by 600 and large again, each size taken on the screen: every command
row is whole (300 points wide) and ends inside the window's right edge; its
gear, at the row's right end, takes a click (its menu opens, Escape closes
it) and the list takes keys (the plot's row clicked and Delete takes it
away, Ctrl+Z brings it back).

A graph's page at its physical size: a line plot in a new graph, its Canvas
row's Drawing Size Method "Specified Size" and Drawing Size "2in, 1in"
typed: at 100 % the page is 144 by 72 points amid the backdrop; "Actual"
chosen in Drawing Magnification draws it at the screen's pixels per inch,
as wide as the display's width in pixels and millimetres (the program's
screen log) make 2 inches: 192 pixels on the server's 96 dpi.

    window_road.py AMBREL [SHOTS_FOLDER]"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (all_windows, changed_pixels, check, choose, command_rows, dark_pixels,  # noqa: E402
                     pick_from_pop_up, shot, shot_until)
from guide_road import Road  # noqa: E402
from guide_figures_road import CANVAS, page_size  # noqa: E402
from rows_road import GEAR, centre, part_box  # noqa: E402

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


# A command row's width, and where a click on its name selects it (from its left).
ROW_WIDTH, ROW_NAME = 300, 150


def rows_whole_inside(display, image, size, count, name):
    """The command rows on the screenshot of the window (at the screen's top
    left, of the size): `count` of them, each whole and inside its right edge."""
    rows = command_rows(image, *size)
    check(len(rows) == count, f"{name}: the command list shows {len(rows)} whole rows, not {count}: {rows}")
    for row in rows:
        check(row[2] - row[0] >= ROW_WIDTH - 2 and row[2] <= size[0] - 2,
              f"{name}: a command row spans x {row[0]} to {row[2]} in a window {size[0]} wide")
    return rows


def gear_takes_a_click(display, row, name):
    before = all_windows(display)
    display.click(*centre(part_box(row, GEAR)))
    _, _, lines = screens.popup_rows(display, before, name + "-gear-menu")
    check(len(lines) >= 2, f"{name}: the gear's menu shows {len(lines)} rows")
    display.key("Escape")
    display.wait_for(lambda: not (all_windows(display) - before), 10, f"{name}: the gear's menu closed")
    display.settle(0.5)


def list_takes_keys(display, row, size, count, name):
    """The plot's row (the last) clicked and Delete: the row goes; Ctrl+Z brings it back."""
    display.click(row[0] + ROW_NAME, row[1] + 14)
    display.settle(0.6)
    display.key("Delete")
    gone = shot_until(display, name + "-deleted", lambda i: len(command_rows(i, *size)) == count - 1)
    check(len(command_rows(gone, *size)) == count - 1, f"{name}: Delete did not take the selected row away")
    display.key("ctrl+z")
    back = shot_until(display, name + "-undone", lambda i: len(command_rows(i, *size)) == count)
    rows_whole_inside(display, back, size, count, name + " (undone)")


def narrow_window(display):
    window, w, h, _, _ = screens.start_logged(display, PROGRAM, [CSV], SIZE)
    least = least_size(display, window)
    opened, _ = shot(display, "n01-opened")
    count = len(command_rows(opened, w, h)) + 1
    choose(display, "Commands", "Plot")
    shot_until(display, "n02-plot-added", lambda i: len(command_rows(i, w, h)) == count)
    for size in (least, (1150, 660), (900, 600), SIZE):
        name = f"n03-{size[0]}x{size[1]}"
        image, shown = resized(display, window, size, name)
        check(shown == size, f"asked for {size}, the window is {shown}")
        rows = rows_whole_inside(display, image, size, count, name)
        gear_takes_a_click(display, rows[-1], name)
        list_takes_keys(display, rows[-1], size, count, name)
    screens.no_faults(display)


# The canvas's Drawing Magnification items that have a title, in order.
MAGNIFICATIONS = ("10%", "15%", "25%", "50%", "60%", "75%", "100%", "Actual", "150%", "200%", "300%", "400%",
                  "600%", "800%", "1000%")


def screen_width_logged(log):
    """The main screen's width in pixels and millimetres, as the program last read them."""
    with open(log) as f:
        found = re.findall(r"1 at [-\d.]+,[-\d.]+ ([\d.]+)x[\d.]+ ([\d.]+)mm;", f.read())
    check(found, "the program logged no screen")
    return float(found[-1][0]), float(found[-1][1])


def actual_size_page(display):
    screen_log = os.path.join(display.folder, "screens.log")
    display.env["AMBREL_SCREEN_LOG"] = screen_log
    road = Road(display, "p", "time,a\n" + "".join(f"{t},{(t * 37) % 11}\n" for t in range(20)))
    road.add("Plot", "plot")
    lines = road.open_row(CANVAS, "canvas")
    pick_from_pop_up(display, "p05-size-method", lines.at("Drawing Size Method"), 1)  # Specified Size
    display.settle(1.0)
    display.click(*lines.at("Drawing Size"))
    display.settle(0.6)
    display.key("ctrl+a")
    display.type("2in, 1in")
    display.key("Return")
    sized = shot_until(display, "p06-two-inches", lambda i: abs(page_size(i, road.graph)[0] - 144) <= 2)
    check(abs(page_size(sized, road.graph)[0] - 144) <= 2 and abs(page_size(sized, road.graph)[1] - 72) <= 2,
          f"at 100 % the 2 by 1 inch page is {page_size(sized, road.graph)} pixels, not 144 by 72")
    pixels, millimetres = screen_width_logged(screen_log)
    # A display that tells no size keeps 100 %.
    scale = pixels / 72 * 25.4 / millimetres if millimetres > 0 else 1
    print(f"the screen: {pixels:g} pixels, {millimetres:g} mm across: Actual is {scale * 100:.1f} %")
    pick_from_pop_up(display, "p07-magnification", lines.at("Drawing Magnification"), MAGNIFICATIONS.index("Actual"))
    wide, high = 144 * scale, 72 * scale
    actual = shot_until(display, "p08-actual", lambda i: abs(page_size(i, road.graph)[0] - wide) <= 2)
    shown = page_size(actual, road.graph)
    check(abs(shown[0] - wide) <= 2 and abs(shown[1] - high) <= 2,
          f"at Actual the 2 by 1 inch page is {shown} pixels, not {wide:.0f} by {high:.0f}")
    screens.no_faults(display)


def window_shape_and_name(display):
    window, _, _, _, model = screens.start_logged(display, PROGRAM, [CSV], SIZE)
    log = os.path.join(display.folder, "frames.log")
    menus_after_first_picture(display, log)
    named_after_the_file(display, log, window)
    keeps_its_shape(display, window, model)
    save_proposes_the_name(display, window)
    screens.no_faults(display)


def main():
    screens.run_steps([window_shape_and_name, narrow_window, actual_size_page], Display)


if __name__ == "__main__":
    main()
