#!/usr/bin/python3
"""The guide's worked roads (docs/application.md, "Worked roads"),
followed by their own words under a real X server (Xvfb) with real input
(XTEST through xdotool), each from a CSV file of one's own.

A bar chart with error bars: a CSV file of one's own (a text column "group", the numbers "value" and
"error") is opened as the program starts; Commands › Bar adds a row at the
list's foot, opened by its triangle. The graph draws nothing yet; "value"
picked in the Values pop-up draws the bars at once, before any Position is
set (the graph's ink grows); "group" picked in Position keeps them drawn;
"error" picked in Positive Error adds the error bars at once (more ink
again: red strokes with caps, the error style gone from "No Error" to
medium caps). The document saved through the save panel holds the three
columns in the bar's settings.

A box plot by group: Commands › Box, "size" in Values and the text column
"group" in Locations: the boxes are drawn (the graph's ink grows).

A line plot of several columns with a legend: Commands › Plot twice, each
row closed before the next is added, X "time" and Y "a", then "b": each
changes the graph's picture; Commands › Legend draws the legend's entries
over the graph.

    guide_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder. Screenshots go to the folder when given (to be
looked at), else to the test's temporary folder."""
import os
import sys
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (changed_pixels, check, choose, command_rows, dark_pixels, ink, open_command_row,  # noqa: E402
                     pick_from_pop_up, red, saved_graph_dicts, shot, shot_until, thumbnails)

PROGRAM = screens.road_arguments()
CSV = "group,value,error\nA,3.1,0.4\nB,5.2,0.6\nC,2.4,0.3\nD,4.0,0.5\n"
# The items of a column pop-up: "#" (the row numbers), then the table's columns.
GROUP_ITEM, VALUE_ITEM, ERROR_ITEM = 1, 2, 3


# The first row's number in the table (screen pixels, the window at the screen's top left).
FIRST_ROW_NUMBER = (256, 149)


class Road:
    """The program started on a CSV file of one's own (written into the
    display's folder) with a frame log, a new graph added: commands are added
    through the Commands menu, their rows opened and their lines found."""

    def __init__(self, display, name, text):
        self.display, self.name = display, name
        work = display.folder
        csv = os.path.join(work, name + ".csv")
        with open(csv, "w") as out:
            out.write(text)
        self.log = os.path.join(work, name + "-frames.log")
        display.env["AMBREL_FRAME_LOG"] = self.log
        display.start([PROGRAM, csv], cwd=work)
        self.window = display.wait_window(screens.document_window(csv))
        display.settle(2.0)
        _, _, self.w, self.h = display.geometry(self.window)
        started = shot_until(display, name + "-00-started", lambda i: dark_pixels(i, (0, 100, 800, self.h)) > 1000)
        check(dark_pixels(started, (0, 100, 800, self.h)) > 1000, "the table shows no cells of the CSV")
        choose(display, "Graph", "New Graph")
        with_graph = shot_until(display, name + "-01-graph-added", lambda i: thumbnails(i) == 2)
        check(thumbnails(with_graph) == 2, "no new graph")
        self.graph, self.opened = None, None
        self.columns_deselected = False

    def add(self, title, what, titles=None):
        """The command of the Commands menu's item of that title added; its
        row opened by its triangle: the row and the lines of its settings.
        The screen before the command is kept as `before`."""
        display, w, h = self.display, self.w, self.h
        self.close_opened()
        if not self.columns_deselected:
            # The CSV's columns come in selected, and a new command would take
            # them: a click on the first row's number selects that row instead,
            # and each command here starts without columns.
            display.click(*FIRST_ROW_NUMBER)
            display.settle(0.6)
            self.columns_deselected = True
        before, _ = shot(display, f"{self.name}-{what}-before")
        self.before = before
        listed = len(command_rows(before, w, h))
        screens.choose_titled(display, "Commands", titles or screens.COMMANDS_MENU, title)
        added = shot_until(display, f"{self.name}-{what}-added", lambda i: len(command_rows(i, w, h)) == listed + 1)
        rows = command_rows(added, w, h)
        check(len(rows) == listed + 1, f"the {what} command has no row")
        return self.open(rows, rows[-1], what)

    def open_row(self, index, what, close=True):
        """The row at the index (from 0, the list's order: the graph's own
        rows first) opened by its triangle, the row opened before closed
        (left open too with `close` false): the lines of its settings."""
        if close:
            self.close_opened()
        rows = command_rows(shot(self.display, f"{self.name}-{what}-rows")[0], self.w, self.h)
        check(len(rows) > index, f"the command list shows {len(rows)} rows, not more than {index}")
        return self.open(rows, rows[index], what)

    def close_opened(self):
        if self.opened:
            # The row opened before is closed by its triangle: the rows below it move up.
            # The list may have moved since (a pane given back its room): the open
            # row is found again as the one row taller than a closed one.
            left, top = self.opened
            image = shot(self.display, f"{self.name}-before-closing")[0]
            rows = command_rows(image, self.w, self.h)
            tall = [r for r in rows if r[3] - r[1] > 40]
            if len(tall) == 1:
                left, top = tall[0][0], tall[0][1]
            elif (header := selected_row_top(image, left, self.h)) is not None:
                # Taller than the list (its foot out of sight, as a box's
                # statistics make it): its selection frame's top is its heading.
                top = header
            self.display.click(left + 12, top + 14)
            self.display.settle(1.0)
            self.opened = None

    def open(self, rows, row, what):
        display, h = self.display, self.h
        self.graph = (975, 110, self.w - 10, rows[0][1] - 8)
        self.opened = (row[0], open_command_row(display, row, f"{self.name}-{what}-row"))
        # The wheel over the lines' controls (pop-ups, fields, the tab strip),
        # which leave it to the list, as a user turns it.
        return screens.SettingLines(display, self.window, self.log, row[0], (row[0] + 200, h - 60),
                                    (rows[0][1] + 20, h - 100))


def selected_row_top(image, left, h):
    """The top of the selected command row's blue frame, found down its left
    edge at the row's left end; None when no row there is selected."""
    column = np.asarray(image[110:h, left + 1], dtype=np.int16)
    blue = np.abs(column - np.array(screens.SELECTION)).sum(axis=1) < 12
    found = np.flatnonzero(blue)
    return 110 + int(found[0]) - 1 if found.size else None


def bar_chart_with_error_bars(display):
    road = Road(display, "g", CSV)
    # 1. Commands › Bar, its row opened by its triangle.
    lines = road.add("Bar", "bar")
    graph = road.graph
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
    pick_from_pop_up(display, "g09-error-pop-up", lines.at("Positive Error", group="Error bars"), ERROR_ITEM)
    errors = shot_until(display, "g10-error-bars", lambda i: red(i, graph) > red(placed, graph) + 60)
    check(red(errors, graph) > red(placed, graph) + 60,
          f"no error bars drawn ({red(errors, graph)} red pixels, {red(placed, graph)} without them)")
    # The saved document holds the three columns in the bar's settings.
    path = os.path.join(display.folder, "bars.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    graphs = saved_graph_dicts(path, lambda c: c.get("Type") == "Bars")
    check(len(graphs) == 1, f"the saved document holds {len(graphs)} bar commands, not 1")
    for setting, column in (("Values", "value"), ("Position", "group"), ("Positive Error", "error")):
        saved = screens.saved_column_at(path, graphs[0].get(setting))
        check(saved == column, f"the saved {setting} is {graphs[0].get(setting)!r} ({saved}), not {column}")
    screens.no_faults(display)


def box_plot_by_group(display):
    """The box plot's road: Commands › Box, Values the measurements,
    Locations the groups' text column: a box for each of the three groups."""
    road = Road(display, "b", "group,size\n" + "".join(f"{g},{v}\n" for g, vs in
                                                       (("A", (3, 4, 5, 6, 9)), ("B", (5, 6, 7, 8, 12)),
                                                        ("C", (2, 2.5, 3, 4, 6))) for v in vs))
    lines = road.add("Box", "box")
    empty, _ = shot(display, "b04-nothing-drawn")
    pick_from_pop_up(display, "b05-values-pop-up", lines.at("Values"), 2)  # "#", group, size
    pick_from_pop_up(display, "b06-locations-pop-up", lines.at("Locations"), 1)  # group
    boxes = shot_until(display, "b07-boxes", lambda i: ink(i, road.graph) > ink(empty, road.graph) + 300)
    check(ink(boxes, road.graph) > ink(empty, road.graph) + 300,
          f"the box command draws no boxes by group ({ink(boxes, road.graph)} dark pixels, "
          f"{ink(empty, road.graph)} before)")
    screens.no_faults(display)


def lines_with_a_legend(display):
    """The line plot's road: a Plot for each of two columns against the time,
    then Commands › Legend: the legend's entries are drawn in the graph, in
    a corner the lines keep clear of (b rises into the upper right one)."""
    road = Road(display, "p", "time,a,b\n" + "".join(f"{t},{t * t % 7},{t}\n" for t in range(10)))
    drawn = None
    for n, item in enumerate((2, 3)):  # "#", time, a, b
        lines = road.add("Plot", f"plot{n}")
        # A new plot takes the table's first two number columns (time and a);
        # its Y column is then chosen. Against the graph before the command,
        # the picture changes: the new line (and the axes it rescales).
        before = road.before
        pick_from_pop_up(display, f"p-plot{n}-x", lines.at("X"), 1)
        pick_from_pop_up(display, f"p-plot{n}-y", lines.at("Y"), item)
        drawn = shot_until(display, f"p-plot{n}-drawn", lambda i: changed_pixels(before, i, road.graph) > 300)
        check(changed_pixels(before, drawn, road.graph) > 300, f"plot {n + 1} draws no line")
    check(ink(drawn, road.graph) > 600, f"the graph shows {ink(drawn, road.graph)} dark pixels for two lines")
    screens.choose_titled(display, "Commands", screens.COMMANDS_MENU, "Legend")
    legend = shot_until(display, "p-legend", lambda i: changed_pixels(drawn, i, road.graph) > 150)
    check(changed_pixels(drawn, legend, road.graph) > 150, "the legend draws nothing in the graph")
    # Where the legend appeared the lines drew (next to) nothing before.
    x0, y0, _, _ = road.graph
    part = (np.abs(drawn.astype(int) - legend.astype(int)).sum(axis=2) > 30)[road.graph[1]:road.graph[3],
                                                                            road.graph[0]:road.graph[2]]
    ys, xs = np.nonzero(part)
    frame = (x0 + int(xs.min()), y0 + int(ys.min()), x0 + int(xs.max()) + 1, y0 + int(ys.max()) + 1)
    check(ink(drawn, frame) < 15, f"the legend {frame} covers {ink(drawn, frame)} dark pixels of the lines")
    screens.no_faults(display)


def main():
    screens.run_steps([bar_chart_with_error_bars, box_plot_by_group, lines_with_a_legend], Display)


if __name__ == "__main__":
    main()
