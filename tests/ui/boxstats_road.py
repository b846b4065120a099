#!/usr/bin/python3
"""The box's statistics of every group, and the simple bars' hatches as
pictures, by real input under a real X server (Xvfb, XTEST through xdotool).

  - boxes: on a CSV of a category column and a number column, Commands ›
    Box adds a box, its row is opened, "value" is chosen for its Values and
    "kind" for its Locations in their pop-ups: under the short statistics
    the table of every group shows a row per category, its cells (read out
    cell by cell in the frame log) the statistics of each group. The table
    lies inside the row's frame, though its columns are wider than the row.
    Typing "10%, 90%" into Percentages adds two columns at the table's end,
    seen after the table is turned sideways (Shift and the wheel); a click
    on the second row and Ctrl+C put that row, under the columns' titles,
    on the clipboard; a click at the start of the bar under the table
    brings its first columns back.
  - hatches: Commands › Simple Bars adds bars; on the Fill tab "Pattern" is
    chosen for the Style, and the first "Pattern Type" pop-up, opened, lists
    the six hatches by their titles with a pattern beside each (the pixels
    right of the titles hold lines), and its closed face shows the chosen
    hatch's pattern too.

    boxstats_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from guide_road import Road  # noqa: E402
from ndfit_panel_road import clipboard_text, pick_column  # noqa: E402
from popups_road import TitledMenus, open_list, pick_titled  # noqa: E402
from screens import check, shot  # noqa: E402

CSV = "kind,value\na,1\na,2\na,3\na,4\na,5\na,100\nb,10\nb,20\nb,30\n"
TABLE = "Group Statistics"
TITLES = ("Category", "#", "Minimum", "1st Quartile", "Median", "Mean", "3rd Quartile", "Maximum", "IQR")
# (row, title): the cell's text; type 7 percentiles for 10% and 90%.
CELLS = {(1, "Category"): "a", (2, "Category"): "b", (1, "#"): "6", (2, "#"): "3",
         (1, "Minimum"): "1", (2, "Minimum"): "10", (1, "1st Quartile"): "2", (2, "1st Quartile"): "15"}
PERCENT_CELLS = {(1, "10%"): "1.5", (1, "90%"): "52.5", (2, "10%"): "12", (2, "90%"): "28"}


def table_in_sight(widgets):
    """The table's titles and cells in sight: {column: title}, {(row, column): text}
    and each one's box (canvas pixels) by the same keys."""
    titles, cells, boxes = {}, {}, {}
    for label, box in widgets.now().items():
        if not label.startswith(TABLE + " ") or ": " not in label:
            continue
        where, text = label[len(TABLE) + 1:].split(": ", 1)
        if where.startswith("title "):
            column = int(where[len("title "):])
            titles[column] = text
            boxes[("title", column)] = box
        elif "," in where:
            row, column = (int(n) for n in where.split(","))
            cells[(row, column)] = text
            boxes[(row, column)] = box
    return titles, cells, boxes


def by_title(titles, cells):
    return {(row, titles[column]): text for (row, column), text in cells.items() if column in titles}


def framed_picture(dark):
    """Whether the dark pixels hold a framed picture: two runs of some 24
    pixels, one above the other by 12 to 15 rows, with ink between them
    (a text has no such long strokes)."""
    runs = []
    for y in range(dark.shape[0]):
        for a, b in screens.runs(dark[y], 0):
            if 20 <= b - a <= 30:
                runs.append((y, a, b))
    for y, a, b in runs:
        for y2, a2, b2 in runs:
            if 11 <= y2 - y <= 15 and abs(a2 - a) <= 1 and dark[y + 2:y2 - 1, a + 2:b - 2].sum() > 6:
                return True
    return False


def inside_the_row(lines, image):
    """The scroller over the table lies inside the row's frame: the
    selection's blue edges left and right of it, on its rows' height."""
    scroller = lines.widgets.now().get(TABLE + " Scroller")
    check(scroller is not None, "the table's scroller is not whole in sight")
    sx, sy, sw, sh = scroller
    left, right = lines.window.at(sx, 0)[0], lines.window.at(sx + sw, 0)[0]
    middle = lines.window.at(0, sy + sh // 2)[1]
    band = np.asarray(image[middle], dtype=np.int32)
    blue = np.flatnonzero(np.abs(band - np.array(screens.SELECTION)).sum(axis=1) < 40)
    print("table scroller", (left, right), "row frame", blue.tolist()[:3], blue.tolist()[-3:])
    check(blue[blue < left].size and blue[blue >= right].size,
          f"the row's frame is not on both sides of the table ({left}..{right}): blue at {blue.tolist()}")


def boxes(display):
    road = Road(display, "b", CSV)
    menus = TitledMenus(road.log)
    lines = road.add("Box", "b01-box")
    pick_column(display, menus, lines.at("Values", group="Data"), "value", "b02-values")
    pick_column(display, menus, lines.at("Locations"), "kind", "b03-locations")
    lines.at(f"{TABLE} title 1: Category")
    display.xdotool("mousemove", 2, 2)
    display.settle(0.8)
    image, _ = shot(display, "b04-group-table")
    titles, cells, placed = table_in_sight(lines.widgets)
    print("titles in sight:", titles, "cells:", cells)
    check(titles and titles.get(1) == "Category", f"the table's first column is not the categories: {titles}")
    shown = by_title(titles, cells)
    check(not [r for (r, _) in cells if r > 2], f"the table shows more rows than the two groups: {cells}")
    for key, text in CELLS.items():
        if key[1] in titles.values():
            check(shown.get(key) == text, f"the cell of row {key[0]} under {key[1]!r} reads {shown.get(key)!r}, not {text!r}")
    check(len(titles) < len(TITLES), f"all {len(titles)} columns fit in the row: the table should be wider than it")
    for column, title in titles.items():
        check(TITLES[column - 1] == title, f"column {column} is titled {title!r}, not {TITLES[column - 1]!r}")

    inside_the_row(lines, image)

    # Two percentages: two columns at the end, seen once the table is turned sideways.
    display.click(*lines.at("Percentages"))
    display.key("ctrl+a")
    display.type("10%, 90%")
    display.key("Return")
    display.settle(1.0)
    lines.at(f"{TABLE} title 1: Category")
    titles, cells, placed = table_in_sight(lines.widgets)
    x, y, w, h = placed[(2, 1)]
    over = lines.window.at(x + w // 2, y + h // 2)
    display.xdotool("mousemove", *over)
    for _ in range(30):
        display.xdotool("keydown", "shift")
        display.xdotool("click", "5")
        display.xdotool("keyup", "shift")
    display.xdotool("mousemove", 2, 2)
    display.settle(1.0)
    turned, _ = shot(display, "b05-percentage-columns")
    titles, cells, placed = table_in_sight(lines.widgets)
    print("after the percentages, titles in sight:", titles, "cells:", cells)
    check(titles.get(10) == "10%" and titles.get(11) == "90%", f"the last columns are not the percentages: {titles}")
    check(12 not in titles, f"a column after the percentages: {titles}")
    shown = by_title(titles, cells)
    for key, text in PERCENT_CELLS.items():
        check(shown.get(key) == text, f"the cell of row {key[0]} under {key[1]!r} reads {shown.get(key)!r}, not {text!r}")

    # The second row chosen by a click, copied with Ctrl+C.
    x, y, w, h = placed[(2, 11)]
    display.click(*lines.window.at(x + w // 2, y + h // 2))
    display.settle(0.6)
    shot(display, "b06-row-chosen")
    display.key("ctrl+c")
    display.settle(1.0)
    text = clipboard_text(display)
    print("clipboard:", repr(text))
    got = [line.split("\t") for line in text.strip("\n").split("\n")]
    check(len(got) == 2, f"the clipboard holds {len(got)} lines, not the titles and the chosen row: {text!r}")
    check(got[0] == list(TITLES) + ["10%", "90%"], f"the copied titles are {got[0]}")
    check(got[1][0] == "b" and got[1][-1] == "28" and got[1][1] == "3", f"the copied row is {got[1]}")

    # A click at the left end of the bar under the table brings its first columns back.
    sx, sy, sw, sh = lines.widgets.now()[TABLE + " Scroller"]
    display.click(*lines.window.at(sx + 3, sy + sh - 4))
    display.settle(0.8)
    display.xdotool("mousemove", 2, 2)
    shot(display, "b07-bar-clicked")
    titles, _, _ = table_in_sight(lines.widgets)
    check(titles.get(1) == "Category" and 11 not in titles, f"after a click on the bar's start the table shows {titles}")

    screens.no_faults(display)


def hatches(display):
    road = Road(display, "h", CSV)
    menus = TitledMenus(road.log)
    lines = road.add("Bars", "h01-bars")
    pick_titled(display, menus, lines.at("Style", group="Fill"), "Pattern", "h02-style")
    at = lines.at("Pattern Type 1")
    titles, image, (left, top, right, bottom), rows, _ = open_list(display, menus, at, "h03-hatches")
    titled = [t.strip() for t in titles if t.strip()]
    print("hatch titles:", titled)
    for title in ("Falling Diagonals", "Rising Diagonals", "Diagonal Cross", "Horizontal Lines", "Vertical Lines", "Grid"):
        check(title in titled, f"the hatches' list has no {title!r}: {titled}")
    # Each row: its title, then its pattern in its framed box (a box of
    # dark edges some 24 pixels long, lines inside it).
    dark = image.astype(np.int32).sum(axis=2) < 3 * 110
    pictured = sum(1 for a, b, first in rows if framed_picture(dark[a - 2:b + 2, left:right]))
    check(pictured >= 6, f"{pictured} of the {len(rows)} rows show a pattern beside their titles")
    display.key("Escape")
    display.settle(0.6)
    x, y = at

    def face(name):
        closed, _ = shot(display, name)
        return np.asarray(closed[y - 10:y + 10, x - 120:x + 160], dtype=np.int32).sum(axis=2) < 3 * 110

    before = face("h04-face-before")
    pick_titled(display, menus, at, "Grid", "h05-grid")
    after = face("h06-face")
    check(framed_picture(before) and framed_picture(after), "the closed pop-up shows no pattern")
    check((before != after).sum() > 20, "the closed pop-up shows the same picture for another hatch")
    screens.no_faults(display)


def main():
    screens.road_arguments()
    screens.run_steps([boxes, hatches], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
