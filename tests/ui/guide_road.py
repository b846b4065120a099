#!/usr/bin/python3
"""The guide's road to a bar chart with error bars (docs/application.md,
"A bar chart with error bars"), followed by its own words under a real X
server (Xvfb) with real input (XTEST through xdotool).

A CSV file of one's own (a text column "group", the numbers "value" and
"error") is opened as the program starts; Commands › Bar adds a row at the
list's foot, opened by its triangle. The graph draws nothing yet; "value"
picked in the Values pop-up draws the bars at once, before any Position is
set (the graph's ink grows); "group" picked in Position keeps them drawn;
"error" picked in Positive Error adds the error bars at once (more ink
again: red strokes with caps, the error style gone from "No Error" to
medium caps). The document saved through the
save panel holds the three columns in the bar's settings.

    guide_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder. Screenshots go to the folder when given (to be
looked at), else to the test's temporary folder."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (check, choose, command_rows, dark_pixels, open_command_row, pick_from_pop_up,  # noqa: E402
                     saved_graph_dicts, shot, shot_until, thumbnails)

PROGRAM = screens.road_arguments()
CSV = "group,value,error\nA,3.1,0.4\nB,5.2,0.6\nC,2.4,0.3\nD,4.0,0.5\n"
# The Bar among the Commands menu's items (from 0, the group's heading first).
BAR_ROW = 4
# The items of a column pop-up: "#" (the row numbers), then the table's columns.
GROUP_ITEM, VALUE_ITEM, ERROR_ITEM = 1, 2, 3


def ink(image, box):
    """Marks and lines: darker than 160 in every colour."""
    x0, y0, x1, y1 = box
    return int((image[y0:y1, x0:x1] < 160).all(axis=2).sum())


def red(image, box):
    """The error bars' ink: their colour is red by default."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    return int(((part[:, :, 0] > 150) & (part[:, :, 1] < 120) & (part[:, :, 2] < 120)).sum())


def bar_chart_with_error_bars(display):
    work = display.folder
    csv = os.path.join(work, "bars.csv")
    with open(csv, "w") as out:
        out.write(CSV)
    log = os.path.join(work, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    display.start([PROGRAM, csv], cwd=work)
    window = display.wait_window("Untitled")
    display.settle(2.0)
    x, y, w, h = display.geometry(window)
    started = shot_until(display, "g00-started", lambda i: dark_pixels(i, (0, 100, 800, h)) > 1000)
    check(dark_pixels(started, (0, 100, 800, h)) > 1000, "the table shows no cells of the CSV")
    choose(display, "Graph", 0)
    with_graph = shot_until(display, "g01-graph-added", lambda i: thumbnails(i) == 2)
    check(thumbnails(with_graph) == 2, "no new graph")
    listed = len(command_rows(with_graph, w, h))
    # 1. Commands › Bar, its row opened by its triangle.
    choose(display, "Commands", BAR_ROW)
    added = shot_until(display, "g02-bar-added", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == listed + 1, "the bar command has no row")
    row = rows[-1]
    list_top = rows[0][1]
    graph = (975, 110, w - 10, list_top - 8)
    open_command_row(display, row, "g03-bar-row")
    lines = screens.SettingLines(display, window, log, row[0], (row[0] + 100, h - 60), (list_top + 20, h - 100))
    empty, _ = shot(display, "g04-nothing-drawn")
    # 2. Values: the bars are drawn at once, at the row numbers.
    pick_from_pop_up(display, "g05-values-pop-up", lines.at("Values"), VALUE_ITEM)
    bars = shot_until(display, "g06-bars-drawn", lambda i: ink(i, graph) > ink(empty, graph) + 400)
    check(ink(bars, graph) > ink(empty, graph) + 400,
          f"the bar draws nothing with its values chosen and no position ({ink(bars, graph)} dark pixels, "
          f"{ink(empty, graph)} before)")
    # 3. Position: the groups.
    pick_from_pop_up(display, "g07-position-pop-up", lines.at("Position"), GROUP_ITEM)
    placed = shot_until(display, "g08-bars-by-group", lambda i: ink(i, graph) > ink(empty, graph) + 400)
    check(ink(placed, graph) > ink(empty, graph) + 400, "the bars went with the group column as their position")
    # 4. Positive Error: the error bars are added.
    pick_from_pop_up(display, "g09-error-pop-up", lines.at("Positive Error"), ERROR_ITEM)
    errors = shot_until(display, "g10-error-bars", lambda i: red(i, graph) > red(placed, graph) + 60)
    check(red(errors, graph) > red(placed, graph) + 60,
          f"no error bars drawn ({red(errors, graph)} red pixels, {red(placed, graph)} without them)")
    # The saved document holds the three columns in the bar's settings.
    path = os.path.join(work, "bars.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    graphs = saved_graph_dicts(path, lambda c: c.get("Type") == "Bars")
    check(len(graphs) == 1, f"the saved document holds {len(graphs)} bar commands, not 1")
    for setting, column in (("Values", "value"), ("Position", "group"), ("Positive Error", "error")):
        check(column in repr(graphs[0].get(setting)), f"the saved {setting} is {graphs[0].get(setting)!r}, not {column}")
    faults = screens.log_faults(display.program_log())
    check(not faults, "the program's log tells of faults: " + " | ".join(faults[:3]))


def main():
    screens.run_steps([bar_chart_with_error_bars], Display)


if __name__ == "__main__":
    main()
