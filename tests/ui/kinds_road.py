#!/usr/bin/python3
"""A t-test variable and a bars chart, added and set up by real input under
a real X server (Xvfb, XTEST through xdotool).

With the bundled CSV (time, signal), Data › Add two sample t-Test adds a row
to the definitions; "pt" typed straight after the menu item is its name.
Its First and Second lines' pop-ups clicked, "time" and "signal" picked with
the mouse: its "p value" and means lines show numbers. Graph › New Graph and
Commands › Bar, with the CSV's time and signal still selected, add a bars
command that takes them (time the positions, signal the values) and draws
at once; its opened row has its Position and Values lines, and "time" and
"signal" picked in them again leave the bars as they are; the window made short, the wheel turned over the bars' group tabs
scrolls the command list, and Commands › Histogram adds a row under the
tall open one that the list scrolls into sight. Saved through the save
panel, the document holds the t-test with its two columns and the bars
command with its position and value columns. Graph › New Graph chosen with
Alt (Option) held copies that graph whole, commands and all; chosen
without a key held the new graph has no command of its own.

    kinds_road.py AMBREL [SHOTS_FOLDER]"""
import os
import plistlib
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (changed_pixels, check, command_rows, dark_pixels, log_faults,  # noqa: E402
                     pick_from_pop_up, shot, shot_until)

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
# The Data menu's submenu of the t-tests and its two-sample test.
TTESTS, TWO_SAMPLE_TTEST = "Add t-Test", "Add two sample t-Test"
# A column pop-up's titled items: the row numbers ("#"), then the table's columns.
TIME_ITEM, SIGNAL_ITEM = 1, 2
# The Bar Type pop-up's items: vertical bars, vertical stairs, horizontal bars and stairs.
BARS_ITEM, STAIRS_ITEM = 0, 1


def control_middle(widgets, model, label, seconds=15):
    """The screen point of the middle of the labelled control, once it is in sight."""
    def placed():
        shown = widgets.now()
        return shown.get(label)
    box = model.display.wait_for(placed, seconds, f"the {label!r} line")
    x, y, w, h = box
    return model.at(x + w // 2, y + h // 2), box


def t_test(display, widgets, model):
    screens.submenu_titled(display, "Data", TTESTS, TWO_SAMPLE_TTEST, "01-t-test")
    display.type("pt")
    display.key("Return")
    display.settle(1.0)
    _, (x, y, w, h) = control_middle(widgets, model, "p value")
    left, top = model.at(x, y)
    box = (left + 2, top + 2, left + w - 2, top + h - 2)
    # Without its columns the test has no p value ("NaN").
    without, _ = shot(display, "k01-t-test-added")
    first, _ = control_middle(widgets, model, "First")
    pick_from_pop_up(display, "k02-first", first, TIME_ITEM)
    second, _ = control_middle(widgets, model, "Second")
    pick_from_pop_up(display, "k03-second", second, SIGNAL_ITEM)
    image = shot_until(display, "k04-t-test", lambda i: changed_pixels(without, i, box) > 40)
    check(changed_pixels(without, image, box) > 40, "the t-test's p value line shows no new number")
    check(dark_pixels(image, box) > 40, "the t-test's p value line is empty")


def bars(display, window, widgets, model, w, h):
    # "Bar": the bars at positions from a column ("Bars" draws bars of categories).
    # The CSV's two columns are still selected as it was opened: the new
    # command takes them (time the positions, signal the values) and draws.
    rows = screens.command_in_new_graph(display, "Bar", w, h, ("k05-graph", "k06-bars", "k07-bars"),
                                        "the bar command")
    graph_box = (975, 110, w - 10, rows[0][1] - 8)
    with Image.open(os.path.join(screens.SHOTS or display.folder, "k05-graph.png")) as picture:
        empty = np.asarray(picture.convert("RGB"), dtype=np.int16)
    drawn = shot_until(display, "k08-bars-opened", lambda i: changed_pixels(empty, i, graph_box) > 2000)
    check(changed_pixels(empty, drawn, graph_box) > 2000, "the bar added with time and signal selected draws no bars")
    # Picked again in the pop-ups, the same columns: the same bars.
    position, _ = control_middle(widgets, model, "Position")
    pick_from_pop_up(display, "k09-position", position, TIME_ITEM)
    values, _ = control_middle(widgets, model, "Values")
    pick_from_pop_up(display, "k10-values", values, SIGNAL_ITEM)
    again = shot_until(display, "k11-bars-drawn", lambda i: changed_pixels(drawn, i, graph_box) < 300)
    check(changed_pixels(drawn, again, graph_box) < 300, "the same columns picked in the pop-ups changed the bars")
    stairs_and_back(display, widgets, model)
    wheel_over_the_tabs(display, window, widgets, model, rows[0])
    added_under_the_tall_row(display, window, w)


def added_under_the_tall_row(display, window, w):
    """The window made shorter still, the bars' open row is taller than the
    list: Commands › Histogram adds the histogram's row under it, and the
    list scrolls to it: a closed row's box at the list's bottom."""
    display.xdotool("windowsize", "--sync", window, 1560, 480)
    display.settle(1.0)
    _, y, _, h = display.geometry(window)
    bottom = y + h

    def closed_row_at_the_bottom(image):
        return [r for r in command_rows(image, w, bottom) if r[3] > bottom - 40 and r[3] - r[1] < 60]
    before, _ = shot(display, "k19-before-histogram")
    check(not closed_row_at_the_bottom(before), "a closed row shows at the list's bottom before the histogram is added")
    screens.choose_titled(display, "Commands", screens.COMMANDS_MENU, "Histogram")
    added = shot_until(display, "k20-histogram-in-sight", closed_row_at_the_bottom, 10)
    check(closed_row_at_the_bottom(added), "the histogram's row added under the tall open row is out of sight")


def stairs_and_back(display, widgets, model):
    """Stairs have no bar widths: "Vertical Stairs" picked in the Bar Type
    pop-up takes the widths' lines out of the row, "Vertical Bars" picked
    again brings them back where they were."""
    _, (x, y, w, h) = control_middle(widgets, model, "Width Value")
    left, top = model.at(x, y)
    # The line: its title left of its field, and the field.
    line = (max(0, left - 200), top, left + w, top + h)
    display.xdotool("mousemove", 2, 2)
    display.settle(0.5)
    widths, _ = shot(display, "k12-bars-widths")
    bar_type, _ = control_middle(widgets, model, "Bar Type")
    pick_from_pop_up(display, "k13-bar-type", bar_type, STAIRS_ITEM)
    display.xdotool("mousemove", 2, 2)
    display.wait_for(lambda: "Width Value" not in widgets.now(), 15, "the widths' lines gone")
    stairs = shot_until(display, "k14-stairs", lambda i: changed_pixels(widths, i, line) > 100)
    check(changed_pixels(widths, stairs, line) > 100, "the Width Value line is still drawn for stairs")
    pick_from_pop_up(display, "k15-bar-type", bar_type, BARS_ITEM)
    # The pointer off the row, lest the pop-up it rests on stay lit.
    display.xdotool("mousemove", 2, 2)
    control_middle(widgets, model, "Width Value")
    again = shot_until(display, "k16-bars-again", lambda i: changed_pixels(widths, i, line) < 20)
    check(changed_pixels(stairs, again, line) > 100, "the Width Value line did not come back")
    check(changed_pixels(widths, again, line) < 20, "the Width Value line came back elsewhere or drawn otherwise")


def wheel_over_the_tabs(display, window, widgets, model, first_row):
    """The window made short, the bars' open row runs below the list's
    view: the wheel turned over its group tabs (a strip of the toolkit's
    own, laid over the canvas) scrolls the list, as it does between the
    settings' lines."""
    _, y, _, _ = display.geometry(window)
    display.xdotool("windowsize", "--sync", window, 1560, 560)
    display.settle(1.0)

    def strip():
        return next((box for label, box in widgets.now().items() if label.startswith(screens.GROUPS_LABEL)), None)
    sx, sy, sw, sh = display.wait_for(strip, 15, "the bars' group tabs")
    point = model.at(sx + sw // 2, sy + sh // 2)
    listed = (first_row[0] + 4, point[1] - 60, first_row[2] - 4, y + 560 - 10)
    # A scroll moves every line of the list; the tab under the pointer lit
    # by the hover changes a thousand pixels or so.
    before, _ = shot(display, "k17-short-window")
    display.xdotool("mousemove", *point)
    for _ in range(3):
        display.xdotool("click", 5)
    scrolled = shot_until(display, "k18-wheel-over-tabs", lambda i: changed_pixels(before, i, listed) > 5000, 5)
    check(changed_pixels(before, scrolled, listed) > 5000, "the wheel over the group tabs did not scroll the command list")


def saved(display, path):
    screens.save_through_panel(display, "ctrl+s", path)
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        content = plistlib.load(f)
    tests = [v for v in content.get("Parameters", {}).get("List", []) if v.get("Type") == "Two sample t-Test"]
    check(len(tests) == 1, f"the saved document holds {len(tests)} t-tests")
    return tests[0], screens.saved_graph_dicts(path, lambda value: value.get("Type") == "Bars")


def graphs_saved(path):
    return len(os.listdir(os.path.join(path, "Graphs")))


def new_graph_with_option(display, window, path, w, h):
    """Graph › New Graph chosen with Alt (Option) held copies the current
    graph whole: its command list shows the bars graph's rows, and the
    saved document holds one graph and one bars command more; chosen
    without a key held the new graph takes the style alone: no command row
    of its own, no bars command more."""
    display.xdotool("windowsize", "--sync", window, w, h)
    display.settle(1.0)
    screens.saved_by_keys(display, path, (700, 300))
    graphs, bars_before = graphs_saved(path), len(screens.saved_graph_dicts(path, lambda v: v.get("Type") == "Bars"))
    original = command_rows(shot(display, "k21-bars-graph")[0], w, h)
    display.xdotool("keydown", "alt")
    try:
        screens.choose(display, "Graph", "New Graph")
    finally:
        display.xdotool("keyup", "alt")
    copied = shot_until(display, "k22-copied-with-option", lambda i: len(command_rows(i, w, h)) == len(original), 10)
    check(len(command_rows(copied, w, h)) == len(original),
          f"the graph made with Alt held shows {len(command_rows(copied, w, h))} rows, not the copied graph's "
          f"{len(original)}")
    screens.saved_by_keys(display, path, (700, 300))
    bars_now = len(screens.saved_graph_dicts(path, lambda v: v.get("Type") == "Bars"))
    check(graphs_saved(path) == graphs + 1 and bars_now == bars_before + 1,
          f"after New Graph with Alt the document holds {graphs_saved(path)} graphs and {bars_now} bars commands, "
          f"not {graphs + 1} and {bars_before + 1}")
    screens.choose(display, "Graph", "New Graph")
    plain = shot_until(display, "k23-new-graph-plain", lambda i: len(command_rows(i, w, h)) < len(original), 10)
    check(len(command_rows(plain, w, h)) < len(original), "New Graph without a key held copied the graph's commands")
    screens.saved_by_keys(display, path, (700, 300))
    bars_plain = len(screens.saved_graph_dicts(path, lambda v: v.get("Type") == "Bars"))
    check(graphs_saved(path) == graphs + 2 and bars_plain == bars_now,
          f"after a plain New Graph the document holds {graphs_saved(path)} graphs and {bars_plain} bars commands")


def road(display):
    window, w, h, widgets, model = screens.start_logged(display, PROGRAM, [CSV])
    t_test(display, widgets, model)
    bars(display, window, widgets, model, w, h)
    test, bars_commands = saved(display, os.path.join(display.folder, "kinds.ambrl"))
    print("saved t-test:", test)
    print("saved bars:", bars_commands)
    check(test.get("Name") == "pt", f"the t-test is named {test.get('Name')!r}")
    path = os.path.join(display.folder, "kinds.ambrl")
    for key, column in (("First", "time"), ("Second", "signal")):
        place = test.get(key)
        check(screens.saved_column_at(path, place) == column, f"the t-test's {key} is {place!r}, not {column}")
    check(len(bars_commands) == 1, f"the saved graph holds {len(bars_commands)} bars commands")
    for key, column in (("Position", "time"), ("Values", "signal")):
        place = bars_commands[0].get(key)
        check(screens.saved_column_at(path, place) == column, f"the bars' {key} is {place!r}, not {column}")
    new_graph_with_option(display, window, path, w, h)


def main():
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
