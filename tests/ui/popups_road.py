#!/usr/bin/python3
"""Pop-up lists that fit the screen and list a group's columns, under a
real X server (Xvfb) with real input (XTEST through xdotool). Menu items
and list rows are chosen by their titles, which the frame log gives as the
program lists them (menu=... rows=..., and menu_focus=... for the row that
has the keys).

Groups: with a CSV of a treatment and two number columns, the two number
columns' titles clicked (the second with Shift) and Commands › Group
Selection put them in a group. Data › Add Variable from Data › Add Number
from Column adds a variable whose Column pop-up lists the group's title
and, below it, its two columns; "dose" clicked there is the variable's
column (its value line shows a number, the saved document names dose).
Data › Add t-Test › Add two sample t-Test adds a test whose First and
Second pop-ups take "value" and "dose" from the group the same way: its p
value shows, the saved test names both columns.

A long list: Graph › New Graph and Commands › Pivot add a pivot, its row
titled as the menu names the kind; Rows and Values take treatment and value. Its
Value Type list is taller than the screen: its window stays inside the
screen, the wheel over it scrolls its rows, and Down (the list scrolling
to the row with the keys) reaches "Mean and Standard Error", which Return
chooses: the graph draws the error bars (its picture changes), and the
saved pivot holds the statistic's tag.

    popups_road.py AMBREL [SHOTS_FOLDER]"""
import os
import plistlib
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (all_windows, changed_pixels, check, command_rows, dark_pixels, # noqa: E402
                     popup_rows, shot, shot_until)

PROGRAM = screens.road_arguments()
SCREEN = (1600, 1000)
TABLE = ("treatment,value,dose\n" + "".join(f"{t},{v},{d}\n" for t, v, d in [
    ("A", 4.1, 1), ("A", 5.3, 2), ("A", 4.7, 3), ("B", 7.9, 1), ("B", 8.6, 2), ("B", 7.2, 4),
    ("C", 2.2, 5), ("C", 3.1, 2), ("C", 2.8, 3)]))
# The middle of the column titles' band (down from the content's top), and
# of the first data column's title; the columns are 71 points apart.
TITLES_Y, FIRST_TITLE_X, COLUMN_STEP = 107, 360, 71
# The statistic's tag of "Mean and Standard Error" in the pivot's Value Type.
MEAN_AND_ERROR = "Mean and Standard Error"


class TitledMenus:
    """The menus' rows as the program lists them in the frame log."""

    def __init__(self, log):
        self.log = log

    def lines(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()

    def rows(self, menu, since=0):
        """The rows of the menu (its title, blanks as _) last listed after line `since`."""
        found = None
        for line in self.lines()[since:]:
            if line.startswith(f"menu={menu.replace(' ', '_')} rows="):
                found = line.split(" rows=", 1)[1].split("|")[:-1]
        return found

    def row_of(self, menu, title):
        rows = self.rows(menu)
        check(rows is not None, f"the program listed no {menu} menu")
        check(title in rows, f"no {title!r} in the {menu} menu: {rows}")
        return rows.index(title)

    def focused(self, since):
        """The title of the list's row that last took the keys after line `since`."""
        titles = [line[len("menu_focus="):] for line in self.lines()[since:] if line.startswith("menu_focus=")]
        return titles[-1] if titles else None


def choose_titled(display, menus, menu, title, settle=1.0):
    screens.choose(display, menu, menus.row_of(menu, title), settle=settle)


def submenu_titled(display, menus, menu, submenu, title, name):
    screens.submenu_item(display, menu, menus.row_of(menu, submenu), menus.row_of(submenu, title), name)


def open_list(display, menus, at, name):
    """Clicks the pop-up at the point; the titles of the list it opened, the
    list's screenshot, box and text rows, and the log's length before."""
    since = len(menus.lines())
    before = all_windows(display)
    display.click(*at)
    titles = display.wait_for(lambda: menus.rows("list", since), 10, f"the list of {name}")
    image, box, rows = popup_rows(display, before, name)
    return titles, image, box, rows, since


def pick_titled(display, menus, at, title, name, dx=40, ink=170):
    """Clicks the pop-up at the point and, in the list that opens, the row
    of the title (a group's member shows indented under its group's title).
    The list's rows on the screen are its titled rows in order (the none
    row shows no title), as pick_from_pop_up finds them: rows with pixels
    darker than `ink`, clicked `dx` right of where the titles begin (a
    narrow list, a column pop-up's, wants less; its grey "#" a paler ink)."""
    titles, image, (_, _, right, _), rows, _ = open_list(display, menus, at, name)
    titled = [t.strip() for t in titles if t.strip()]
    check(title in titled, f"the list of {name} has no {title!r}: {titles}")
    label = sorted(first for _, _, first in rows)[len(rows) // 2]
    dark = image.sum(axis=2) < 3 * ink
    lines = [(a, b) for a, b, first in rows if dark[a:b, label + 2:right].any()]
    check(len(lines) == len(titled), f"the list of {name} shows {len(lines)} titled rows, the program lists {titled}")
    a, b = lines[titled.index(title)]
    display.click(label + dx, (a + b) // 2)
    display.settle(1.0)
    return titles


def control(display, widgets, label, seconds=15):
    """The box of the labelled control (canvas pixels), once it is in sight."""
    return display.wait_for(lambda: widgets.now().get(label), seconds, f"the {label!r} line")


def middle(model, box):
    x, y, w, h = box
    return model.at(x + w // 2, y + h // 2)


def line_box(model, box):
    """A control's line on the screen: its title left of it and the control."""
    x, y, w, h = box
    left, top = model.at(x, y)
    return max(0, left - 200), top, left + w, top + h


def saved(path):
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        return plistlib.load(f)


def grouped(display, menus, model):
    """The value and dose columns put in a group from their titles."""
    for column, keys in ((2, None), (3, "shift")):
        x, y = model.at(FIRST_TITLE_X + COLUMN_STEP * (column - 1), TITLES_Y)
        if keys:
            display.xdotool("keydown", keys)
        display.click(x, y)
        if keys:
            display.xdotool("keyup", keys)
        display.settle(0.6)
    shot(display, "p01-two-columns-selected")
    choose_titled(display, menus, "Commands", "Group Selection")
    shot(display, "p02-grouped")


def added_variable(display, menus, submenu, title, name):
    display.key("Escape")
    display.settle(0.4)
    submenu_titled(display, menus, "Data", submenu, title, name)
    display.type(name)
    display.key("Return")
    display.settle(1.0)


def members_in_variables(display, menus, widgets, model):
    added_variable(display, menus, "Add Variable from Data", "Add Number from Column", "nd")
    box = control(display, widgets, "Column")
    empty, _ = shot(display, "p03-number-from-column")
    titles = pick_titled(display, menus, middle(model, box), "dose", "p04-column-list")
    listed = [t.strip() for t in titles]
    group = listed.index("Group of columns") if "Group of columns" in listed else -1
    check(group >= 0 and listed[group + 1:group + 3] == ["value", "dose"] and
          titles[group + 1].startswith("    "), f"the Column list shows no group with its two columns: {titles}")
    value_line = display.wait_for(lambda: widgets.now().get("Value"), 10, "the variable's Value line")
    vbox = line_box(model, value_line)
    shown = shot_until(display, "p05-dose-chosen", lambda i: changed_pixels(empty, i, vbox) > 30, 10)
    check(changed_pixels(empty, shown, vbox) > 30, "the variable's value line shows nothing new after dose was chosen")

    added_variable(display, menus, "Add t-Test", "Add two sample t-Test", "tt")
    first = control(display, widgets, "First")
    p_value = line_box(model, control(display, widgets, "p value"))
    without, _ = shot(display, "p06-t-test")
    pick_titled(display, menus, middle(model, first), "value", "p07-first-list")
    pick_titled(display, menus, middle(model, control(display, widgets, "Second")), "dose", "p08-second-list")
    tested = shot_until(display, "p09-t-test-set", lambda i: changed_pixels(without, i, p_value) > 40, 10)
    check(changed_pixels(without, tested, p_value) > 40, "the t-test's p value line shows no number")


def pivot(display, menus, window, widgets, model, w, h):
    choose_titled(display, menus, "Graph", "New Graph")
    graph = shot_until(display, "p10-new-graph", lambda i: screens.thumbnails(i) == 2)
    listed = command_rows(graph, w, h)
    choose_titled(display, menus, "Commands", "Pivot")
    added = shot_until(display, "p11-pivot-added", lambda i: len(command_rows(i, w, h)) == len(listed) + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == len(listed) + 1, "the pivot has no row")
    screens.open_command_row(display, rows[-1], "p12-pivot-row")
    graph_box = (975, 110, w - 10, rows[0][1] - 8)
    pick_titled(display, menus, middle(model, control(display, widgets, "Rows")), "treatment", "p13-rows-list")
    pick_titled(display, menus, middle(model, control(display, widgets, "Values")), "value", "p14-values-list")
    display.xdotool("mousemove", 2, 2)
    bars = shot_until(display, "p15-pivot-bars", lambda i: dark_pixels(i, graph_box) > 500, 10)
    check(dark_pixels(bars, graph_box) > 500, "the pivot draws no bars")

    # The Value Type line scrolled to the list's top, below the graph: the
    # room above it and below it each less than its list needs.
    lines = screens.SettingLines(display, window, widgets.log, rows[0][0], (rows[0][0] + 150, h - 60),
                                 (rows[0][1] + 10, rows[0][1] + 60))
    lines.at("Value Type")
    value_type = control(display, lines.widgets, "Value Type")
    titles, opened, box, listed_rows, since = open_list(display, menus, middle(model, value_type), "p16-value-type-list")
    check(MEAN_AND_ERROR in titles, f"the Value Type list has no {MEAN_AND_ERROR!r}: {titles}")
    # The list's own window: inside the screen, though its rows are more than the screen holds.
    lx, ly, lw, lh = box[0], box[1], box[2] - box[0], box[3] - box[1]
    print("the Value Type list's window:", (lx, ly, lw, lh), "rows:", len(titles))
    check(ly >= 0 and ly + lh <= SCREEN[1], f"the Value Type list runs off the screen: {(lx, ly, lw, lh)}")
    # Its rows would take more than its window holds: they scroll.
    pitch = (listed_rows[-1][0] - listed_rows[0][0]) / max(1, len(listed_rows) - 1)
    check(len(titles) * pitch > lh, f"the Value Type list's {len(titles)} rows all fit in {lh} pixels")
    # The wheel over it scrolls its rows.
    inside = (box[0], box[1], box[2], box[3])
    display.xdotool("mousemove", (box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
    for _ in range(3):
        display.xdotool("click", 5)
    wheeled = shot_until(display, "p17-wheeled", lambda i: changed_pixels(opened, i, inside) > 2000, 5)
    check(changed_pixels(opened, wheeled, inside) > 2000, "the wheel over the Value Type list did not scroll it")
    # Down from row to row until the row with the keys is the statistic's; the list follows it.
    for _ in range(len(titles) + 2):
        if menus.focused(since) == MEAN_AND_ERROR:
            break
        display.key("Down")
        time.sleep(0.15)
    display.settle(0.5)
    check(menus.focused(since) == MEAN_AND_ERROR,
          f"Down never brought the keys to {MEAN_AND_ERROR!r} (last: {menus.focused(since)!r})")
    reached, _ = shot(display, "p18-mean-and-error-reached")
    check(changed_pixels(wheeled, reached, inside) > 2000, "the list did not scroll to the row with the keys")
    display.key("Return")
    display.xdotool("mousemove", 2, 2)
    errors = shot_until(display, "p19-error-bars", lambda i: changed_pixels(bars, i, graph_box) > 200, 10)
    check(changed_pixels(bars, errors, graph_box) > 200, f"choosing {MEAN_AND_ERROR!r} did not change the graph")
    return rows


def road(display):
    csv = os.path.join(display.folder, "treatments.csv")
    with open(csv, "w") as f:
        f.write(TABLE)
    window, w, h, widgets, model = screens.start_logged(display, PROGRAM, [csv])
    menus = TitledMenus(widgets.log)
    display.wait_for(lambda: menus.rows("Commands"), 15, "the menus in the frame log")
    grouped(display, menus, model)
    members_in_variables(display, menus, widgets, model)
    pivot(display, menus, window, widgets, model, w, h)

    path = os.path.join(display.folder, "popups.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    content = saved(path)
    columns = [c.get("Type") for c in content.get("Columns", [])]
    check(columns.count("Open Collapser") == 1, f"the saved table holds no column group: {columns}")
    variables = content.get("Parameters", {}).get("List", [])
    kinds = {v.get("Name"): v for v in variables}
    print("saved variables:", {k: {x: v.get(x) for x in ("Type", "Column", "First", "Second")} for k, v in kinds.items()})
    check("nd" in kinds and screens.saved_column_at(path, kinds["nd"].get("Column")) == "dose",
          f"the number from column does not name dose: {kinds.get('nd')}")
    check("tt" in kinds, "the saved document holds no t-test tt")
    for key, column in (("First", "value"), ("Second", "dose")):
        place = kinds["tt"].get(key)
        check(screens.saved_column_at(path, place) == column, f"the t-test's {key} is {place!r}, not {column}")
    pivots = screens.saved_graph_dicts(path, lambda v: v.get("Type") in ("Analysis", "Pivot"))
    check(len(pivots) == 1, f"the saved graph holds {len(pivots)} pivots")
    print("saved pivot's Value Type:", pivots[0].get("Value Type"))
    screens.no_faults(display)


def main():
    screens.run_steps([road], lambda: Display(*SCREEN))


if __name__ == "__main__":
    main()
