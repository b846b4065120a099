#!/usr/bin/python3
"""The document window's parts sized by the user, under a real X server
(Xvfb) with real input (XTEST through xdotool).

A new document's window is 1300 x 770 (its menu bar included), its graph
332 x 219 points at the top right. The divider between the table and the graph, pressed a point or
two beside it and dragged, moves with the pointer; dragged past its limit
it stops there (the table keeps its least width, the command list below the
graph its least height). The window made larger gives the graph the width
and the height it gained, the table and the command list keep theirs; made
small (1000 x 600) it keeps the table and the graph at their least sizes. A
document made by the batch mode opens at a new window's size; its table
divider dragged and saved with Ctrl+S, opened again it is as large as it was
left, its dividers where they were.
The dividers are found on the screenshots as the lines of the split views'
divider colour.

    splits_road.py AMBREL [SHOTS_FOLDER]"""
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import check, shot  # noqa: E402

PROGRAM = screens.road_arguments()
SOURCE = os.getcwd()
CSV = os.path.join(SOURCE, "examples", "measurements.csv")
TEMPLATE = os.path.join(SOURCE, "examples", "signal.ambrls")
DIVIDER = (189, 189, 189)
# The model's limits: the left panel's width, the table's and the graph's
# least widths, the command list's least height.
LEFT_PANEL, TABLE_LEAST, GRAPH_LEAST, COMMANDS_LEAST = 250, 120, 200, 50


def is_divider(pixels):
    return (np.abs(pixels - DIVIDER).sum(axis=-1) < 6)


def vertical_divider(image, left, width, top, bottom):
    """The x of the divider line between table and graph: a column of the
    divider's colour from the split's top to its bottom."""
    band = image[top + 40:bottom - 40, left + 20:width - 20]
    columns = np.where(is_divider(band).all(axis=0))[0]
    check(len(columns) >= 1, "no divider between the table and the graph is shown")
    return left + 20 + int(columns[0])


def horizontal_divider(image, x, width, top, bottom):
    """The y of the divider between the graph and the command list right of x."""
    band = image[top + 20:bottom - 20, x + 4:width - 4]
    rows = np.where(is_divider(band).all(axis=1))[0]
    check(len(rows) >= 1, "no divider between the graph and the command list is shown")
    return top + 20 + int(rows[0])


class Layout:
    """Where the window's parts are on a screenshot of a window at the
    screen's top left (its content from `top`, below the menu bar and the
    strip of graphs)."""

    def __init__(self, display, name, width, height, left=LEFT_PANEL):
        self.image, self.path = shot(display, name)
        self.width, self.height = width, height
        # The graph's white area starts under the strip: the first white row right of the table.
        self.x = vertical_divider(self.image, left, width, 120, height)
        column = self.image[:height, self.x + 8]
        white = np.where((column > 250).all(axis=1))[0]
        check(len(white) > 0, f"no graph area right of the divider ({self.path})")
        self.top = int(white[0])
        self.y = horizontal_divider(self.image, self.x, width, self.top, height)
        self.graph = (width - self.x - 1, self.y - self.top)
        self.table = self.x - left
        self.commands = height - self.y - 1

    def __repr__(self):
        return f"table {self.table} wide, graph {self.graph[0]} x {self.graph[1]}, commands {self.commands} high"


def settled_layout(display, name, width, height, condition, what, left=LEFT_PANEL):
    """Screenshots until the layout meets the condition (the window's redraw
    follows its resize or drag), the last one checked."""
    last = None
    for attempt in range(30):
        try:
            last = Layout(display, name, width, height, left)
            if condition(last):
                return last
        except AssertionError:
            if attempt == 29:
                raise
        display.settle(0.3)
    raise AssertionError(f"{what}: {last} ({last.path if last else ''})")


def near(a, b, slack=2):
    return abs(a - b) <= slack


def kept_with_the_document(display):
    """A saved document's table divider dragged, saved, and shown again where it was left."""
    path = os.path.join(display.folder, "sized.ambrl")
    subprocess.run([PROGRAM, "-cmdline", CSV, "-script", TEMPLATE, "-output", path], cwd=display.folder, check=True,
                   capture_output=True, env=display.env, timeout=120)
    display.start([PROGRAM, path], cwd=display.folder)
    window = display.wait_window("sized.ambrl")
    # Made without a window, it opens at a new window's size, its left panel closed.
    display.settle(1)
    made = tuple(display.geometry(window)[2:])
    check(made == (1300, 770), f"the document made without a window opens at {made}, not a new window's 1300 x 770")
    display.xdotool("windowsize", "--sync", window, 1300, 800)
    display.settle(2)
    x0, y0, w, h = display.geometry(window)
    check((w, h) == (1300, 800), f"the document's window is {w} x {h}, not the 1300 x 800 it was made")
    right, bottom = x0 + w, y0 + h
    opened = settled_layout(display, "s10-document", right, bottom, lambda l: l.graph[1] > 100, "the document's graph",
                            0)
    mid = (opened.top + opened.y) // 2
    to = opened.x - 120 if opened.table - 120 >= TABLE_LEAST else opened.x + 120
    display.drag(opened.x + 1, mid, to, mid)
    moved = settled_layout(display, "s11-document-divider-dragged", right, bottom, lambda l: near(l.x, to - 1),
                           "the document's table divider did not follow the drag", 0)
    screens.saved_by_keys(display, path, ((opened.x + right) // 2, mid))
    display.key("ctrl+q")
    check(display.wait_exit(30) == 0, "the program did not quit with status 0\n" + display.program_log())
    display.start([PROGRAM, path], cwd=display.folder)
    window = display.wait_window("sized.ambrl")
    display.settle(2)
    # As large as it was left: the size kept is its content's, below the menu bar.
    x0, y0, w, h = display.geometry(window)
    check((w, h) == (1300, 800), f"the document opened again is {w} x {h}, not the 1300 x 800 it was saved at")
    again = settled_layout(display, "s12-document-opened-again", x0 + w, y0 + h, lambda l: l.graph[1] > 100,
                           "the document opened again shows no graph", 0)
    check(near(again.x, moved.x) and near(again.commands, moved.commands),
          f"the dividers did not come back where they were left: {moved} then {again}")
    display.key("ctrl+q")
    check(display.wait_exit(30) == 0, "the program did not quit with status 0\n" + display.program_log())


def main():
    display = Display(1700, 1100)
    try:
        display.start([PROGRAM], cwd=display.folder)
        window = display.wait_window("^Untitled$")
        display.settle(2)
        x0, y0, w, h = display.geometry(window)
        check((w, h) == (1300, 770) or w >= 1300, f"a new window is {w} x {h}, not 1300 x 770")
        # The window (its menu bar at its top) at the screen's top left.
        right, bottom = x0 + w, y0 + h

        first = settled_layout(display, "s00-new-window", right, bottom, lambda l: l.graph[1] > 100,
                               "a new window's graph is not shown")
        check(near(first.graph[0], 332) and near(first.graph[1], 219),
              f"a new window's graph is {first.graph[0]} x {first.graph[1]}, not 332 x 219")

        # The table's divider pressed two points right of its line, dragged 150 left.
        mid = (first.top + first.y) // 2
        display.drag(first.x + 2, mid, first.x + 2 - 150, mid)
        moved = settled_layout(display, "s01-divider-dragged", right, bottom,
                               lambda l: near(l.x, first.x - 150), "the table's divider did not follow the drag")
        check(near(moved.graph[0], first.graph[0] + 150), f"the graph did not widen with the drag: {moved}")

        # Past its limit: the table keeps its least width.
        display.drag(moved.x, mid, LEFT_PANEL + 10, mid)
        stopped = settled_layout(display, "s02-divider-at-limit", right, bottom,
                                 lambda l: l.x < moved.x, "the divider did not move toward the table")
        check(near(stopped.table, TABLE_LEAST), f"the divider went past the table's limit: {stopped}")

        # The graph's lower divider dragged up by 100 points: the command list grows.
        x_in = (stopped.x + right) // 2
        display.drag(x_in, stopped.y, x_in, stopped.y - 100)
        up = settled_layout(display, "s03-commands-dragged", right, bottom,
                            lambda l: near(l.y, stopped.y - 100), "the command list's divider did not follow the drag")
        check(near(up.graph[1], stopped.graph[1] - 100), f"the graph did not lose the height dragged: {up}")
        # Past the bottom: the command list keeps its least height.
        display.drag(x_in, up.y, x_in, bottom + 40)
        low = settled_layout(display, "s04-commands-at-limit", right, bottom,
                             lambda l: l.y > up.y, "the command list's divider did not move down")
        check(near(low.commands, COMMANDS_LEAST, 3), f"the divider went past the command list's limit: {low}")

        # The window made larger: the graph takes the width and the height it gained.
        display.xdotool("windowsize", window, 1600, 950)
        grown = settled_layout(display, "s05-window-larger", x0 + 1600, y0 + 950,
                               lambda l: l.graph[0] > low.graph[0] + 250 and l.graph[1] > low.graph[1] + 150,
                               "the graph did not grow with the window")
        check(near(grown.graph[0], low.graph[0] + 300, 3) and near(grown.graph[1], low.graph[1] + 180, 3),
              f"the graph did not take the 300 x 180 points the window gained: {low} then {grown}")
        check(near(grown.table, low.table, 3) and near(grown.commands, low.commands, 3),
              f"the table or the command list changed with the window: {low} then {grown}")

        # Small: every part keeps its least size, the table is still there.
        display.xdotool("windowsize", window, 1000, 600)
        small = settled_layout(display, "s06-window-small", x0 + 1000, y0 + 600,
                               lambda l: l.graph[0] < grown.graph[0], "the window did not become small")
        check(small.table >= TABLE_LEAST - 2, f"the small window hides the table: {small}")
        check(small.graph[0] >= GRAPH_LEAST - 2, f"the small window's graph is under its least width: {small}")
        check(small.commands >= COMMANDS_LEAST - 3, f"the small window's command list is under its least: {small}")

        screens.no_faults(display)
        display.key("ctrl+q")
        check(display.wait_exit(30) == 0, "the program did not quit with status 0\n" + display.program_log())
        kept_with_the_document(display)
    finally:
        display.close()


if __name__ == "__main__":
    main()
