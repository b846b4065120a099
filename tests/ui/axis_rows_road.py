#!/usr/bin/python3
"""An extra axis, the style sheet's and the canvas's rows, and the axis
grid of a command's row, under a real X server (Xvfb) with real input
(XTEST through xdotool). Menu items are chosen by their titles, as the
frame log lists them.

With the bundled CSV: Graph › New Graph and Commands › Plot draw the
signal; Commands › Axis (the extra axis) adds an axis above the plot: new
numbers show over the plot's frame, the points inside it stay where they
were drawn (the plot narrows from the top only). The style sheet's row opens
on its sections (Fonts, Lines, Colors, Grid, Axes); on its Axes page
"None" picked in Tick Placement takes the tick details away. The canvas's
row shows Size, Title, Margins and Fill; its Add X Axis button adds a split
x axis, and an Axes tab with the stacking choice comes. The extra axis's
row then shows the axis grid, two columns of one row: a click on the second
column moves the axis onto the split axis (which has nothing to label yet:
its numbers leave the plot's top), and Edit › Undo puts it back. The split
axis's row shows where it sits among the axes.

    axis_rows_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import check, command_rows, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
# The Tick Placement pop-up's titled items: None, Outside, Inside, Across.
NONE_ITEM = 0
# The axis grid's cells: white 0.85 (217), the chosen one 0.55 (140).
CELL, CHOSEN = 217, 140


def commands_title(log, *titles):
    """The title the Commands menu gives the kind, of those it may go by."""
    rows = screens.menu_rows(log, "Commands")
    found = [t for t in titles if t in rows]
    check(found, f"the Commands menu has none of {titles}: {rows}")
    return found[0]


def graph_box(image, w):
    """The graph pane: the white block right of the table, above the command list."""
    white = (image == 255).all(axis=2)
    top, bottom = 100, 535
    cols = np.where(white[top:bottom, 960:w].sum(axis=0) > (bottom - top) * 0.5)[0]
    check(len(cols) > 100, "no graph pane on the screen")
    return 960 + int(cols.min()), top, 960 + int(cols.max()) + 1, bottom


def plot_frame_top(image, box):
    """The screen row of the plot frame's top edge: the first long dark line down the pane."""
    x0, y0, x1, y1 = box
    dark = (image[y0:y1, x0:x1].sum(axis=2) < 3 * 100).sum(axis=1)
    lines = np.where(dark > (x1 - x0) * 0.5)[0]
    check(len(lines) > 0, "no plot frame in the graph pane")
    return y0 + int(lines[0])


def ink_rows(image, box):
    x0, y0, x1, y1 = box
    return int((image[y0:y1, x0:x1].sum(axis=2) < 3 * 120).sum())


def control(widgets, model, display, label, seconds=15):
    box = display.wait_for(lambda: widgets.now().get(label), seconds, f"the {label!r} line")
    x, y, w, h = box
    return model.at(x + w // 2, y + h // 2)


def tabs(widgets):
    for label in widgets.now():
        if label.startswith(screens.GROUPS_LABEL):
            return label[len(screens.GROUPS_LABEL):].split(", ")
    return None


def open_row(display, w, h, index, name):
    image, _ = shot(display, name + "-rows")
    rows = command_rows(image, w, h)
    check(len(rows) > index, f"the command list shows {len(rows)} rows")
    screens.open_command_row(display, rows[index], name)
    display.settle(1.0)
    return rows[index]


def close_row(display, row):
    display.click(row[0] + 12, row[1] + 14)
    display.settle(1.0)


def extra_axis(display, log, w):
    screens.choose(display, "Graph", "New Graph")
    display.settle(1.5)
    screens.choose_logged(display, log, "Commands", "Plot")
    drawn = shot_until(display, "a01-plot", lambda i: ink_rows(i, graph_box(i, w)) > 2000)
    box = graph_box(drawn, w)
    top = plot_frame_top(drawn, box)
    above = (box[0], box[1], box[2], top - 1)
    screens.choose_logged(display, log, "Commands", commands_title(log, "Extra Axis"))
    added = shot_until(display, "a02-extra-axis", lambda i: plot_frame_top(i, box) > top + 8)
    moved = plot_frame_top(added, box)
    check(moved > top + 8, "the plot kept its top: the extra axis took no room above it")
    check(ink_rows(added, (box[0], box[1], box[2], moved - 1)) > ink_rows(drawn, above) + 100,
          "no numbers show above the plot")


def style_row(display, w, h, widgets, model):
    row = open_row(display, w, h, 0, "a03-style")
    shown = tabs(widgets)
    check(shown == ["Fonts", "Lines", "Colors", "Grid", "Axes"], f"the style sheet's tabs are {shown}")
    check("Main Font Style" in widgets.now(), "the Fonts page shows no Main Font Style line")
    lines = screens.SettingLines(display, model, display.env["AMBREL_FRAME_LOG"], row[0],
                                 (row[0] + 150, row[1] + 120), (row[1] + 60, 940))
    lines.open_group("Axes")
    check("Tick Size" in widgets.now(), "the Axes page shows no Tick Size line")
    shot(display, "a04-style-axes")
    screens.pick_from_pop_up(display, "a05-tick-placement", control(widgets, model, display, "Tick Placement"),
                             NONE_ITEM)
    display.xdotool("mousemove", 2, 2)
    display.wait_for(lambda: "Tick Size" not in widgets.now(), 15, "the tick details gone")
    shot(display, "a06-no-ticks")
    close_row(display, row)


def canvas_row(display, w, h, widgets, model):
    row = open_row(display, w, h, 1, "a07-canvas")
    shown = tabs(widgets)
    check(shown == ["Size", "Title", "Margins", "Fill"], f"the canvas's tabs are {shown}")
    display.click(*control(widgets, model, display, "Add X Axis"))
    display.wait_for(lambda: tabs(widgets) == ["Size", "Title", "Margins", "Fill", "Axes"], 15,
                     "the canvas's Axes tab")
    lines = screens.SettingLines(display, model, display.env["AMBREL_FRAME_LOG"], row[0],
                                 (row[0] + 150, row[1] + 120), (row[1] + 60, 940))
    lines.open_group("Axes")
    display.wait_for(lambda: "Stacking Choice" in widgets.now(), 15, "the Stacking Choice line")
    shot(display, "a08-canvas-axes")
    close_row(display, row)


def grid_cells(image, box):
    """The axis grid's cells inside the box: the runs of columns holding a
    cell's grey (plain or chosen), with which is chosen."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1]
    plain = (np.abs(part - CELL) <= 3).all(axis=2)
    chosen = (np.abs(part - CHOSEN) <= 3).all(axis=2)
    cells = []
    for a, b in screens.runs((plain | chosen).sum(axis=0) >= 12, 0):
        if b - a >= 10:
            cells.append((x0 + a, x0 + b, bool(chosen[:, a:b].sum() > plain[:, a:b].sum())))
    return cells


def extra_axis_grid(display, w, h, widgets, model):
    """The extra axis's row (the list's last) shows the axis grid on its
    Axes page, two columns (the main and the split x axis) of one row: a
    click on the second column moves the axis onto the split axis, whose
    empty range it does not label; Undo puts it back above the plot."""
    image, _ = shot(display, "a09-rows")
    rows = command_rows(image, w, h)
    row = rows[-1]
    screens.open_command_row(display, row, "a10-extra-axis")
    display.settle(1.0)
    check("Unit Conversion" in widgets.now(), "the last row is not the extra axis's")
    lines = screens.SettingLines(display, model, display.env["AMBREL_FRAME_LOG"], row[0],
                                 (row[0] + 150, row[1] + 120), (row[1] + 60, 940))
    lines.open_group("Axes")
    display.xdotool("mousemove", 2, 2)
    display.settle(0.8)
    opened, _ = shot(display, "a11-axis-grid")
    pane = graph_box(opened, w)
    # Above the main axes' plot (the pane's left part), where the extra axis's numbers stand.
    left_top = (pane[0] + 40, pane[1], (pane[0] + pane[2]) // 2 - 20, plot_frame_top(opened, pane) - 2)
    numbers = ink_rows(opened, left_top)
    check(numbers > 50, "the extra axis's numbers are not above the plot")
    area = (row[0], row[1], row[2], min(h, row[1] + 400))
    cells = grid_cells(opened, area)
    print("axis grid cells:", cells)
    check(len(cells) == 2, f"the plot's row shows {len(cells)} axis grid columns, not 2")
    check(cells[0][2] and not cells[1][2], "the main axes' cell is not the chosen one")
    display.click((cells[1][0] + cells[1][1]) // 2, _cell_middle_row(opened, cells[1], area))
    moved = shot_until(display, "a12-on-split-axis", lambda i: (lambda c: len(c) == 2 and c[1][2])(grid_cells(i, area)))
    now = grid_cells(moved, area)
    check(len(now) == 2 and now[1][2] and not now[0][2], "the click did not choose the split axis's cell")
    # The split axis draws nothing yet: the extra axis, on it now, has no range to label.
    check(ink_rows(moved, left_top) < numbers // 3, "the extra axis's numbers stayed above the main axes' plot")
    display.key("ctrl+z")
    back = shot_until(display, "a13-undone", lambda i: (lambda c: len(c) == 2 and c[0][2])(grid_cells(i, area)))
    check(grid_cells(back, area)[0][2], "Undo did not put the extra axis back on the main axes")
    back = shot_until(display, "a13-undone", lambda i: ink_rows(i, left_top) > numbers * 0.8)
    check(ink_rows(back, left_top) > numbers * 0.8, "the extra axis's numbers did not come back above the plot")
    close_row(display, row)


def _cell_middle_row(image, cell, area):
    x0, y0, x1, y1 = area
    a, b, _ = cell
    part = image[y0:y1, a:b]
    grey = ((np.abs(part - CELL) <= 3) | (np.abs(part - CHOSEN) <= 3)).all(axis=2).sum(axis=1)
    ys = np.where(grey >= (b - a) // 2)[0]
    check(len(ys) > 0, "the grid's cell has no rows")
    return y0 + int((ys.min() + ys.max()) // 2)


def split_axis_display(display, w, h):
    """The split axis's row (the fourth) shows where it sits among the axes:
    the second of two columns filled (0.55 grey), framed on the left and
    below. The main axis's row shows none while there are additional x axes
    only (its picture would be empty)."""
    # The list back at its top.
    display.xdotool("mousemove", 1100, 700)
    for _ in range(10):
        display.xdotool("click", 4)
    display.settle(1.0)
    row = open_row(display, w, h, 3, "a14-split-axis")
    image, _ = shot(display, "a15-split-axis-display")
    box = (row[0] + 20, row[1] + 28, row[0] + 110, row[1] + 80)
    x0, y0, x1, y1 = box
    filled = (np.abs(image[y0:y1, x0:x1] - CHOSEN) <= 3).all(axis=2)
    cols = np.where(filled.sum(axis=0) > 20)[0]
    check(len(cols) > 15, "the split axis's row shows no axis display")
    # Its column is the right one of the two: the filled band starts past the display's middle.
    middle = 30 + 30  # the display stands 30 points in, 60 wide
    check(x0 + cols.min() >= row[0] + middle - 2, "the display fills the main axis's column, not the split one's")
    close_row(display, row)


def road(display):
    window, w, h, widgets, model = screens.start_logged(display, PROGRAM, [CSV])
    log = display.env["AMBREL_FRAME_LOG"]
    extra_axis(display, log, w)
    style_row(display, w, h, widgets, model)
    canvas_row(display, w, h, widgets, model)
    extra_axis_grid(display, w, h, widgets, model)
    split_axis_display(display, w, h)


def main():
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
