#!/usr/bin/python3
"""Mapping columns made and edited on a real X server (Xvfb) with real
input (XTEST through xdotool).

From the plus menu: in the template's document (its scatter command draws
"signal" against "time"), the table's plus button pops up the kinds of
column and "Add Map Text Column..." (chosen by its title) adds a mapping
column of "time" with its settings open; "mapped" typed straight after
names it. Its Keys, Values pop-up set to "Number to Number", three rows
typed into its table's key and value fields (0 to 5, 0.25 to 7, 0.5 to 9)
give its cells 5, 7 and 9 in the first rows, as the column copied from its
title shows; the second row's remove button takes 7 out, and one Ctrl+Z
puts only that row back. The scatter's Y pop-up set to "mapped" draws the
graph anew, a value typed anew redraws it, and the saved document holds
the table's rows and the scatter drawing "mapped" against "time". Its
Method set to "Intervals", two lines typed (0,0.5 "low" and, after the
plus button, 0.5,1 "high") give the column those texts; the second line's
minus button takes "high" out and one Ctrl+Z puts it back.

From a Map shortcut: with a table read from a CSV whose columns are "time",
a second "time" and "label", the first column's gear menu has "Map" with
the second "time" column's group-mates; "label" chosen there adds a text
mapping column named "label" right after the first "time", whose cells are
the labels of the matching times; one Ctrl+Z takes it out. Then
"Add Category Interpolation Column..." with "kind" (a, b, a, b) chosen in
the table places its rows at 1, 2, 1, 2, and a spread of 0.5 typed into
its Spread field moves each category's two rows either side of its place.
The text column "label" opened, its Value Type set to Map: its map table
shows key and value fields; two rows typed show an empty row under them,
the first row's remove button takes it out and one Ctrl+Z puts it back.

The map table's own menu: a text column of b, a, c, b set to Map; its gear
menu's "Make sure all entries are mapped" gives a row to each text (a, b,
c), "Set Value to 1,2,3,...." numbers them; with 9 and 10 typed over the
first two values and the third cleared, "Sort entries by value" orders
them as texts (b 10, a 9, c last without a value) in the saved document,
and one Ctrl+Z gives back the order before the sort.

A plot action: in the template's document with a function command of 2x+1,
"Add Plot Action Column..." with "time" chosen gives a column whose Command
pop-up lists the graph; the graph's row opens its submenu of the function
command, which, chosen there, gives the column the values 2x+1 at each row's
time; the saved document holds the column with its x column.

    mapping_road.py AMBREL [SHOTS_FOLDER]

Run from the source folder."""
import os
import plistlib
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screens  # noqa: E402
from display import Display  # noqa: E402
from lists_road import (CSV, GEAR_X, PANEL, SIZE, TEMPLATE, TRIANGLE_X, content_of, name_fields, saved_columns, template_document,  # noqa: E402
                        undone, window_of)
from screens import ModelWindow, changed_pixels, check, command_rows, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()

PLUS_MENU = screens.PLUS_MENU
# A number column's gear menu (its submenus are rows of their own).
GEAR_MENU = ("Convert to Text column", "Convert to Date column", "Convert to Binary column", "Sort (Increasing)",
             "Sort (Decreasing)", "Fill empty rows with previous non-empty row", "Map", "Expression shortcuts",
             "Number from column", "No Clients", "Lock Column", "Add Note", "Help")
# A column pop-up: the row numbers, then the table's columns.
COLUMN_POP_UP = ("#", "time", "mapped", "signal")
# A text column's Value Type pop-up, below its row's name field.
VALUE_TYPES = ("None", "Row", "Sorted #", "Sequence #", "Map")
VALUE_TYPE_BELOW_NAME = 28
METHODS = ("Table", "Key and Value Columns", "Intervals")
MAPPING_TYPES = ("Text to Text", "Text to Number", "Number to Text", "Number to Number")
# The table pane begins right of the left panel; its strip of buttons runs
# along the window's bottom, the plus button first.
PLUS, BAR_MIDDLE = 250 + 16, 12
OVER_TABLE = (700, 500)
# The table's column titles (the window at the screen's top left): time's,
# and the new column's, right after it.
TIME_TITLE, MAPPED_TITLE = (336, 128), (417, 128)
SECOND_TITLE = MAPPED_TITLE
# A settings line's pop-up (right of its label), and the Keys, Values
# line's middle above the middle of the table's first key field.
POP_UP_X, KEYS_VALUES_ABOVE_KEY, LINE = 160, 45, 24


def clipboard(display):
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=display.env, capture_output=True,
                          text=True, timeout=10).stdout


def row_of(titles, title):
    check(title in titles, f"no {title!r} among {titles}")
    return titles.index(title)


def choose_in_menu(display, at, name, titles, title, button=1):
    """Opens the menu at the point and clicks the item with the title: the
    menu must show as many rows as the titles it is known to hold."""
    before = screens.all_windows(display)
    display.click(*at, button=button)
    _, _, rows = screens.popup_rows(display, before, name)
    check(len(rows) == len(titles), f"the menu of {name} shows {len(rows)} rows, not the {len(titles)} of {titles}")
    top, bottom, left = rows[row_of(titles, title)]
    display.click(left + 8, (top + bottom) // 2)
    display.settle(0.8)
    shot(display, name + "-chosen")
    return before


def copied_column(display, title_at, before):
    """The texts of the column whose title is at the point (clicked, Ctrl+C),
    its title first, once the clipboard holds something other than `before`.
    A click that only ends the editing of a field (the keys stay there) is
    followed by another."""
    display.key("Escape")
    for attempt in range(3):
        display.click(*title_at)
        display.settle(0.6)
        display.key("ctrl+c")
        try:
            display.wait_for(lambda: clipboard(display) not in (before, ""), 3, "the column copied")
            break
        except AssertionError:
            shot(display, f"copy-missed-{attempt}")
            # The keys taken back from a field of the column list by a click on the list's empty part.
            display.click(100, 420)
            display.settle(0.6)
    copied = clipboard(display)
    check(copied not in (before, ""),
          f"the column's title clicked and Ctrl+C copied nothing new: {copied[:40]!r}, before {before[:40]!r}")
    return copied.split("\n")


class Lines:
    """The labelled controls of the window (the frame log's), as screen points."""

    def __init__(self, display, log, window):
        self.display, self.widgets = display, screens.LabelledWidgets(log)
        self.model = ModelWindow(display, window)

    def middle(self, label, seconds=15):
        try:
            x, y, w, h = self.display.wait_for(lambda: self.widgets.now().get(label), seconds, f"the {label!r} control")
        except AssertionError:
            raise AssertionError(f"no control labelled {label!r} in sight; the labelled ones: "
                                 f"{sorted(self.widgets.now())}")
        return self.model.at(x + w // 2, y + h // 2)

    def shown(self, label):
        return label in self.widgets.now()

    def gone(self, label):
        return label not in self.widgets.now()


def cell_box(row):
    """The mapped column's cell in the row (from 1), right after time's."""
    return (398, 140 + 16 * (row - 1), 462, 156 + 16 * (row - 1))


def shows_text(image, row):
    return screens.dark_pixels(image, cell_box(row)) > 15


def field_box(lines, label):
    """The screen box of the labelled control."""
    x, y, w, h = lines.widgets.now()[label]
    left, top = lines.model.at(x, y)
    return (left, top, left + w, top + h)


def typed_into(display, at, text):
    display.click(*at)
    display.settle(0.3)
    display.key("ctrl+a")
    display.type(text)
    display.key("Return")
    display.settle(0.5)


def saved_scatter(path):
    scatter = screens.saved_graph_dicts(path, lambda d: d.get("Type") == "Scatter")
    check(len(scatter) == 1, f"the saved document holds {len(scatter)} scatter commands")
    return tuple(screens.saved_column_at(path, scatter[0].get(key)) for key in ("X", "Y"))


# ---- from the plus menu ----------------------------------------------------------------------

def from_plus_menu(display):
    log = os.environ.get("MAPPING_FRAME_LOG") or os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    path = template_document(display, "plus")
    window = display.wait_window("plus.ambrl")
    lines = Lines(display, log, window)
    model = lines.model
    opened = shot_until(display, "01-opened", lambda i: len(name_fields(i, bottom=400)) >= 3)
    panel = (0, PANEL[1], PANEL[2], 600)

    # "time" chosen in the table (its title clicked): the column the user looks at.
    display.click(*TIME_TITLE)
    display.settle(0.8)
    # The plus button's menu: the mapping column by its title; its settings open with its table.
    choose_in_menu(display, model.up(PLUS, BAR_MIDDLE), "02-plus-menu", PLUS_MENU, "Add Map Text Column...")
    key = lines.middle("Key 1")
    display.type("mapped")
    display.key("Return")
    added = shot_until(display, "03-map-column", lambda i: changed_pixels(opened, i, panel) > 1500)
    check(changed_pixels(opened, added, panel) > 1500, "the mapping column's settings did not open")
    check(lines.shown("Missing") and lines.shown("Value 1"), "the mapping column shows no table to type into")

    # Numbers to numbers (the Keys, Values pop-up, the line above the table's titles).
    choose_in_menu(display, (POP_UP_X, key[1] - KEYS_VALUES_ABOVE_KEY), "04-types", MAPPING_TYPES,
                   "Number to Number")
    # Three rows typed into the table: each key typed makes a new empty row under it.
    for row, (typed_key, typed_value) in enumerate((("0", "5"), ("0.25", "7"), ("0.5", "9")), start=1):
        typed_into(display, lines.middle(f"Key {row}"), typed_key)
        typed_into(display, lines.middle(f"Value {row}"), typed_value)
    shot(display, "05-rows-typed")
    check(lines.shown("Key 4"), "no empty row under the three typed")
    values = copied_column(display, MAPPED_TITLE, clipboard(display))
    check(values[:6] == ["mapped", "5", "7", "9", "", ""], f"the mapped column holds {values[:6]}")

    # The second row's remove button takes its row out; one Ctrl+Z puts only it back.
    display.click(*lines.middle("Remove Row 2"))
    display.settle(0.8)
    shot(display, "06-row-removed")
    removed = copied_column(display, MAPPED_TITLE, "\n".join(values))
    check(removed[:4] == ["mapped", "5", "", "9"], f"after the second row's removal the column holds {removed[:4]}")
    undone(display, OVER_TABLE)
    shot(display, "07-removal-undone")
    back = copied_column(display, MAPPED_TITLE, "\n".join(removed))
    check(back[:4] == ["mapped", "5", "7", "9"], f"after Ctrl+Z the column holds {back[:4]}")

    # The scatter's Y pop-up: "mapped" is drawn against "time".
    w, h = SIZE
    listed = shot_until(display, "08-command-rows", lambda i: len(command_rows(i, w, h)) >= 4)
    rows = command_rows(listed, w, h)
    row = rows[-1]  # the scatter's
    graph = (row[0] + 10, 110, w - 10, rows[0][1] - 8)
    display.click((row[0] + row[2]) // 2, (row[1] + row[3]) // 2)
    display.settle(0.8)
    display.click(row[0] + 12, row[1] + 14)
    settings = screens.SettingLines(display, window, log, row[0], (row[0] + 100, h - 60), (rows[0][1] + 20, h - 100))
    y_at = settings.at("Y", group="Data")
    before, _ = shot(display, "09-scatter-opened")
    choose_in_menu(display, y_at, "10-y-pop-up", COLUMN_POP_UP, "mapped")
    drawn = shot_until(display, "11-mapped-drawn", lambda i: changed_pixels(before, i, graph) > 1500)
    check(changed_pixels(before, drawn, graph) > 1500, "the graph was not drawn anew with the mapped column")
    # A value typed anew in the table is drawn anew.
    typed_into(display, lines.middle("Value 3"), "6")
    redrawn = shot_until(display, "12-value-retyped", lambda i: changed_pixels(drawn, i, graph) > 100)
    check(changed_pixels(drawn, redrawn, graph) > 100, "the graph does not follow a value typed into the table")
    screens.saved_by_keys(display, path, OVER_TABLE)
    check(saved_scatter(path) == ("time", "mapped"), f"the saved scatter draws {saved_scatter(path)}")
    mapped = saved_columns(path).get("mapped", {})
    rows_saved = mapped.get("Table", {}).get("Map")
    check(mapped.get("Type") == "Map Text" and mapped.get("Mapping Type") == 4 and
          rows_saved == [{"Key": "0", "Value": "5"}, {"Key": "0.25", "Value": "7"}, {"Key": "0.5", "Value": "6"}],
          f"the saved mapping column: type {mapped.get('Type')}, keys and values {mapped.get('Mapping Type')}, "
          f"rows {rows_saved}")

    # By intervals (the Method pop-up, the line above Keys, Values): two lines
    # typed, the second removed by its minus button and put back by one Ctrl+Z.
    choose_in_menu(display, (POP_UP_X, key[1] - KEYS_VALUES_ABOVE_KEY - LINE), "13-methods", METHODS, "Intervals")
    interval, text = lines.middle("Interval"), lines.middle("Text")
    typed_into(display, interval, "0,0.5")
    typed_into(display, text, "low")
    display.click(*lines.middle("Add Interval"))
    display.settle(0.8)
    typed_into(display, (interval[0], interval[1] + LINE), "0.5,1")
    typed_into(display, (text[0], text[1] + LINE), "high")
    # The texts in the mapped column's cells (read off the screen: the keys
    # stay with the line's text field, where Ctrl+C would copy its text).
    both = shot_until(display, "14-intervals", lambda i: shows_text(i, 4), 10)
    check(all(shows_text(both, row) for row in (1, 2, 4)), "the column shows no texts of the two intervals")
    remove = lines.middle("Remove Interval")
    display.click(remove[0], min(remove[1], interval[1]) + LINE)
    one = shot_until(display, "15-interval-removed", lambda i: not shows_text(i, 4), 10)
    check(not shows_text(one, 4) and shows_text(one, 1), "the second interval's removal left its text in row 4")
    undone(display, OVER_TABLE)
    again = shot_until(display, "16-removal-undone", lambda i: shows_text(i, 4), 10)
    check(shows_text(again, 4) and screens.changed_pixels(both, again, cell_box(4)) < 10,
          "Ctrl+Z did not put the second interval's text back in row 4")
    screens.no_faults(display)


# ---- from a Map shortcut ---------------------------------------------------------------------

KEYED = "time,time,label,kind\n0,0.5,half,a\n0.25,0,zero,b\n0.5,0.25,quarter,a\n0.75,1,one,b\n"
# The titles of "kind" (the last column) and of the column made right of it.
KIND_TITLE, PLACES_TITLE = (572, 128), (642, 128)


def from_map_shortcut(display):
    csv_path = os.path.join(display.folder, "keyed.csv")
    with open(csv_path, "w") as f:
        f.write(KEYED)
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    display.start([PROGRAM, csv_path], cwd=display.folder)
    lines = Lines(display, log, window_of(display, screens.document_window(csv_path)))
    listed = shot_until(display, "20-keyed", lambda i: len(name_fields(i, bottom=400)) >= 5)
    fields = name_fields(listed, bottom=400)
    check(len(fields) == 5, f"the column list shows {len(fields)} rows, not #, time, time, label and kind")
    first = fields[1]
    # The first column's gear menu, its Map submenu: the second time's group-mate.
    windows = choose_in_menu(display, (GEAR_X, (first[0] + first[1]) // 2), "21-gear-menu", GEAR_MENU, "Map")
    _, _, rows = screens.popup_rows(display, windows, "22-map-submenu")
    check(len(rows) == 2, f"the Map submenu shows {len(rows)} rows, not label and kind")
    top, bottom, left = rows[row_of(("label", "kind"), "label")]
    display.click(left + 8, (top + bottom) // 2)
    added = shot_until(display, "23-mapped", lambda i: len(name_fields(i, bottom=400)) >= 6)
    check(len(name_fields(added, bottom=400)) == 6, "choosing label in the Map submenu added no column")
    values = copied_column(display, SECOND_TITLE, clipboard(display))
    check(values[:5] == ["label", "zero", "quarter", "half", ""],
          f"the column after the first time holds {values[:5]}, not the labels of the matching times")
    undone(display, OVER_TABLE)
    back = shot_until(display, "24-undone", lambda i: len(name_fields(i, bottom=400)) == 5)
    check(len(name_fields(back, bottom=400)) == 5, "Ctrl+Z left the mapping column")
    again = copied_column(display, SECOND_TITLE, "\n".join(values))
    check(again[:3] == ["time", "0.5", "0"], f"after Ctrl+Z the second column holds {again[:3]}")

    # Category places of "kind" from the plus menu: a, b, a, b at 1, 2, 1, 2,
    # and with a spread of 0.5 each category's two rows either side of its place.
    display.click(*KIND_TITLE)
    display.settle(0.8)
    choose_in_menu(display, lines.model.up(PLUS, BAR_MIDDLE), "25-plus-menu", PLUS_MENU,
                   "Add Category Interpolation Column...")
    display.type("place")
    display.key("Return")
    places = copied_column(display, PLACES_TITLE, "\n".join(again))
    check(places[:5] == ["place", "1", "2", "1", "2"], f"the category places of kind are {places[:5]}")
    typed_into(display, lines.middle("Spread"), "0.5")
    shot(display, "26-spread")
    spread = copied_column(display, PLACES_TITLE, "\n".join(places))
    check(spread[:5] == ["place", "0.875", "1.875", "1.125", "2.125"], f"with a spread of 0.5 the places are {spread[:5]}")

    # The text column's own map table: "label" opened by its triangle, its
    # Value Type set to Map; two rows typed, the first removed by its button
    # and put back by one Ctrl+Z.
    label = name_fields(shot(display, "27-before-label")[0], bottom=400)[3]
    display.click(TRIANGLE_X, (label[0] + label[1]) // 2)
    display.settle(1.0)
    choose_in_menu(display, (80, (label[0] + label[1]) // 2 + VALUE_TYPE_BELOW_NAME), "28-value-types", VALUE_TYPES,
                   "Map")
    for row, (typed_key, typed_value) in enumerate((("half", "0.5"), ("zero", "0")), start=1):
        typed_into(display, lines.middle(f"Key {row}"), typed_key)
        typed_into(display, lines.middle(f"Value {row}"), typed_value)
    typed = shot_until(display, "29-map-rows", lambda i: lines.shown("Key 3"), 10)
    check(lines.shown("Key 3"), "two rows typed into the text column's map table show no empty row under them")
    key_box = field_box(lines, "Key 1")
    display.click(*lines.middle("Remove Row 1"))
    display.wait_for(lambda: not lines.shown("Key 3"), 10, "the removed row to go")
    removed, _ = shot(display, "30-map-row-removed")
    check(changed_pixels(typed, removed, key_box) > 20, "the first row's key still shows after its removal")
    undone(display, OVER_TABLE)
    display.wait_for(lambda: lines.shown("Key 3"), 10, "the removed row to come back")
    back = shot_until(display, "31-map-row-back", lambda i: changed_pixels(typed, i, key_box) < 10, 10)
    check(changed_pixels(typed, back, key_box) < 10, "Ctrl+Z did not put the first row's key back")
    screens.no_faults(display)


# ---- the map table's own menu ----------------------------------------------------------------

KINDS_CSV = "kind,value\nb,1\na,2\nc,3\nb,4\n"


def saved_map(path):
    """The (key, value) pairs of the saved text column "kind"'s map table, in their order."""
    column = saved_columns(path).get("kind")
    check(column is not None, "the saved document holds no column kind")

    def find(value):
        if isinstance(value, dict):
            if isinstance(value.get("Map"), list):
                return value["Map"]
            for inner in value.values():
                found = find(inner)
                if found is not None:
                    return found
        return None
    entries = find(column) or []
    return [(e.get("Key"), e.get("Value")) for e in entries if isinstance(e, dict)]


def map_table_menu(display):
    """A text column of b, a, c, b: its Value Type set to Map, the gear
    menu's "Make sure all entries are mapped" adds a row for each text (a,
    b and c, in that order, and the empty row under them), "Set Value to
    1,2,3,...." numbers them; 9 and 10 typed over a's and b's values and c's
    cleared, "Sort entries by value" orders them as texts (10, 9, then c
    without a value), as the saved document shows; one Ctrl+Z gives back the
    order before the sort."""
    csv_path = os.path.join(display.folder, "kinds.csv")
    with open(csv_path, "w") as f:
        f.write(KINDS_CSV)
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    display.start([PROGRAM, csv_path], cwd=display.folder)
    lines = Lines(display, log, window_of(display, screens.document_window(csv_path)))
    listed = shot_until(display, "40-kinds", lambda i: len(name_fields(i, bottom=400)) >= 3)
    fields = name_fields(listed, bottom=400)
    check(len(fields) == 3, f"the column list shows {len(fields)} rows, not #, kind and value")
    kind = (fields[1][0] + fields[1][1]) // 2
    display.click(TRIANGLE_X, kind)
    display.settle(1.0)
    choose_in_menu(display, (80, kind + VALUE_TYPE_BELOW_NAME), "41-value-types", VALUE_TYPES, "Map")
    display.wait_for(lambda: lines.shown("Key 1"), 10, "the map table")

    def from_gear(title, name):
        before = screens.all_windows(display)
        display.click(GEAR_X, kind)
        screens.choose_listed_row(display, log, before, title, name)

    from_gear("Make sure all entries are mapped", "42-all-mapped")
    display.wait_for(lambda: lines.shown("Key 4"), 10, "a row for each of the column's three texts")
    check(not lines.shown("Key 5"), "the column's three texts gave more than three rows")
    from_gear("Set Value to 1,2,3,....", "43-numbered")
    for row, value in ((1, "9"), (2, "10")):
        typed_into(display, lines.middle(f"Value {row}"), value)
    display.click(*lines.middle("Value 3"))
    display.settle(0.3)
    display.key("ctrl+a", "BackSpace", "Return")
    display.settle(0.5)
    path = os.path.join(display.folder, "kinds.ambrl")
    display.xdotool("mousemove", "--sync", *OVER_TABLE)
    screens.save_through_panel(display, "ctrl+s", path)
    before_sort = saved_map(path)
    check(before_sort == [("a", "9"), ("b", "10"), ("c", None)],
          f"the map table before the sort holds {before_sort}, not a 9, b 10 and c without a value")
    from_gear("Sort entries by value", "44-by-value")
    shot(display, "45-sorted")
    screens.saved_by_keys(display, path, OVER_TABLE)
    check(saved_map(path) == [("b", "10"), ("a", "9"), ("c", None)],
          f"sorted by value the map table holds {saved_map(path)}, not b 10, a 9, then c (values compared as texts)")
    undone(display, OVER_TABLE)
    shot(display, "46-sort-undone")
    screens.saved_by_keys(display, path, OVER_TABLE)
    check(saved_map(path) == before_sort, f"after Ctrl+Z the map table holds {saved_map(path)}, not {before_sort}")
    screens.no_faults(display)


# ---- a plot action ---------------------------------------------------------------------------

def with_function(path):
    """The template's document with a function command, 2x+1, after its scatter."""
    content = content_of(path)
    content.setdefault("Parameters", {})["Parameters Open"] = True
    for graph in content.get("Drawing Views", []):
        graph.pop("SHA256", None)  # its graph file is changed here
        name = os.path.join(path, "Graphs", graph["File Name"] + ".plist")
        with open(name, "rb") as f:
            stored = plistlib.load(f)
        stored["Commands"].append({"Type": "Function", "Function": "2*x+1"})
        with open(name, "wb") as f:
            plistlib.dump(stored, f, fmt=plistlib.FMT_BINARY)
    with open(os.path.join(path, "Content.plist"), "wb") as f:
        plistlib.dump(content, f, fmt=plistlib.FMT_BINARY)


def plot_action(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    work = display.folder
    path = os.path.join(work, "function.ambrl")
    subprocess.run([PROGRAM, "-cmdline", CSV, "-script", TEMPLATE, "-output", path], cwd=work, check=True,
                   capture_output=True, env=display.env, timeout=120)
    with_function(path)
    display.start([PROGRAM, path], cwd=work)
    window = window_of(display, "function.ambrl")
    lines = Lines(display, log, window)
    shot_until(display, "30-opened", lambda i: len(name_fields(i, bottom=400)) >= 3)
    display.click(*TIME_TITLE)
    display.settle(0.8)
    choose_in_menu(display, lines.model.up(PLUS, BAR_MIDDLE), "31-plus-menu", PLUS_MENU, "Add Plot Action Column...")
    display.type("fx")
    display.key("Return")
    shot(display, "32-plot-action")
    check(lines.shown("Column"), "the plot action's settings show no x column")
    # Its command pop-up lists the graph as a heading, its function command under it.
    choose_in_menu(display, lines.middle("Function Command"), "33-commands", ("Nothing", "signal", "Function"),
                   "Function")
    display.settle(0.4)
    values = copied_column(display, MAPPED_TITLE, clipboard(display))
    check(values[:5] == ["fx", "1", "1.5", "2", "2.5"], f"the plot action of 2x+1 at time holds {values[:5]}")
    screens.saved_by_keys(display, path, OVER_TABLE)
    saved = saved_columns(path).get("fx", {})
    check(saved.get("Type") == "Plot Action" and screens.saved_column_at(path, saved.get("Column")) == "time",
          f"the saved plot action: {saved.get('Type')}, x {saved.get('Column')}")
    screens.no_faults(display)


def main():
    screens.run_steps([from_plus_menu, from_map_shortcut, map_table_menu, plot_action], Display)


if __name__ == "__main__":
    main()
