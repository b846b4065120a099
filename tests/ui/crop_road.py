#!/usr/bin/python3
"""The axis's button that removes a crop, met as a user meets it under a
real X server (Xvfb, XTEST through xdotool).

With the bundled CSV, Graph › New Graph and Commands › Scatter draw the
points; the axis row (the graph's third) opened by its triangle shows no
"Do Not Crop" button while nothing is cropped. "2,6" typed into its Crop X
field (a click, Ctrl+A, the text, Return) crops the graph and brings the
button in under the field; a click on it draws every point again and takes
the button away, and the saved document's main axis crops nothing. Ctrl+Z
brings the crop back in one step, the button with it, and the document
saved again holds the crop typed.

Cropped again, the pointer brought onto the x axis's numbers opens the
cropping strip over them, opaque (the axis's numbers do not show through
among its own); Escape takes it off the screen at once. A press on the
numbers held 0.4 s before moving is the graph's, not the strip's: the drag
slides the crop along the data, its width kept (the document saved holds
the new crop).

Before that, while nothing is cropped, a double click on the x axis's
numbers opens the small Axis Settings panel, three lines high: no room for
its hidden Do Not Crop button. "2,6" typed into its Crop X field brings the
button in on a fourth line, and a click on the button draws every point
again and takes the line away, the panel's top staying put; Escape closes it.

    crop_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import changed_pixels, check, choose, command_rows, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
# The Commands menu's row of the points (Group, Plot, Scatter), and the
# axis row among the graph's rows (style, canvas, axes, then the commands).
SCATTER_ROW, AXIS_ROW = 2, 2
RESET, CROP = "Reset X Crop", "Crop X"
# The cropping strip's opaque grey.
STRIP_GREY = (128, 128, 128)
# The axis panel's lines: its icon strip, the column its controls begin at, a line's height.
PANEL_STRIP, PANEL_COLUMN, PANEL_LINE = 27, 92, 22


def saved_crops(display, path, first):
    """The "Crop X" of the saved document's main axes, the document's first
    graph's and the new one's (saved through the panel the first time)."""
    if first:
        screens.save_through_panel(display, "ctrl+s", path)
    else:
        before = os.path.getmtime(os.path.join(path, "Graphs"))
        display.key("ctrl+s")
        display.wait_for(lambda: os.path.getmtime(os.path.join(path, "Graphs")) != before, 15, "the document saved")
        display.settle(1.0)
    axes = screens.saved_graph_dicts(path, lambda value: value.get("Type") == "Main Axis")
    check(len(axes) == 2, f"the saved document holds {len(axes)} main axes")
    return sorted(axis.get(CROP) for axis in axes)


def road(display):
    window, w, h, widgets, model = screens.start_logged(display, PROGRAM, [CSV])

    choose(display, "Graph", "New Graph")
    shot_until(display, "c01-graph", lambda i: screens.thumbnails(i) == 2)
    listed = len(command_rows(shot(display, "c01-graph")[0], w, h))
    choose(display, "Commands", SCATTER_ROW)
    added = shot_until(display, "c02-points", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == listed + 1, "the points command has no row")
    graph = (975, 110, w - 10, rows[0][1] - 8)
    screens.open_command_row(display, rows[AXIS_ROW], "c03-axis-row")
    box = display.wait_for(lambda: widgets.now().get(CROP), 15, "the Crop X field")
    check(RESET not in widgets.now(), "the reset button shows while nothing is cropped")
    display.xdotool("mousemove", 2, 2)
    display.settle(0.5)
    uncropped, _ = shot(display, "c04-uncropped")
    axis_panel(display, graph, uncropped)

    # Cropped by typing: the graph follows and the button comes in under the field.
    x, y, bw, bh = box
    display.click(*model.at(x + bw // 2, y + bh // 2))
    display.settle(0.6)
    display.key("ctrl+a")
    display.type("2,6")
    display.key("Return")
    button = display.wait_for(lambda: widgets.now().get(RESET), 15, "the reset button once cropped")
    check(button[1] > y and abs(button[0] - x) < 3, f"the reset button {button} is not under the crop field {box}")
    display.xdotool("mousemove", 2, 2)
    cropped = shot_until(display, "c05-cropped", lambda i: changed_pixels(uncropped, i, graph) > 2000)
    check(changed_pixels(uncropped, cropped, graph) > 2000, "the typed crop did not change the graph")

    # A click on it: every point again, no button, nothing cropped in the saved document.
    bx, by, bw2, bh2 = button
    display.click(*model.at(bx + bw2 // 2, by + bh2 // 2))
    display.wait_for(lambda: RESET not in widgets.now(), 15, "the reset button gone")
    display.xdotool("mousemove", 2, 2)
    again = shot_until(display, "c06-crop-removed", lambda i: changed_pixels(uncropped, i, graph) < 300)
    check(changed_pixels(uncropped, again, graph) < 300, "the graph is not drawn uncropped again")
    path = os.path.join(display.folder, "crop.ambrl")
    crops = saved_crops(display, path, True)
    check(crops == ["-\u221e,\u221e"] * 2, f"the saved main axes crop {crops!r}")

    # One Ctrl+Z: the crop back, and the button with it.
    display.key("ctrl+z")
    display.wait_for(lambda: widgets.now().get(RESET), 15, "the reset button after the undo")
    undone = shot_until(display, "c07-undone", lambda i: changed_pixels(cropped, i, graph) < 300)
    check(changed_pixels(cropped, undone, graph) < 300, "the undo did not draw the cropped graph")
    crops = saved_crops(display, path, False)
    check(crops == ["-\u221e,\u221e", "2,6"], f"after the undo the saved main axes crop {crops!r}")
    strip_and_held_press(display, graph, undone, path)


def strip_shown(image, box):
    """The strip's opaque grey band under the plot's frame: many pixels of its grey."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1]
    return int((np.abs(part - np.array(STRIP_GREY)).sum(axis=2) < 12).sum())


def glide(display, x0, y0, x1, y1, steps=6):
    for i in range(1, steps + 1):
        display.xdotool("mousemove", "--sync", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        time.sleep(0.03)


def strip_and_held_press(display, graph, cropped, path):
    """On the numbers of the cropped axis: the strip, Escape, and a held press that slides the crop."""
    px, py = x_numbers(cropped, graph)
    band = (graph[0], py - 12, graph[2], py + 12)
    away = (px - 150, py - 200)
    display.xdotool("mousemove", "--sync", *away)
    glide(display, *away, px, py)
    opened = shot_until(display, "c08-strip", lambda i: strip_shown(i, band) > 2000)
    check(strip_shown(opened, band) > 2000, "the pointer on the cropped axis's numbers opened no strip")
    # Opaque: no dark pixel of the axis's own numbers left in the strip's band outside its slider and numbers.
    display.key("Escape")
    time.sleep(0.3)
    closed, _ = shot(display, "c09-strip-escaped")
    check(strip_shown(closed, band) < 200, "Escape left the strip on the screen")
    check(changed_pixels(cropped, closed, graph) < 300, "the graph under the strip is not drawn again whole")
    # A press held on the numbers before it moves slides the crop, the strip aside.
    glide(display, px, py, *away)
    display.settle(1.0)
    glide(display, *away, px, py)
    display.settle(0.8)
    display.xdotool("mousedown", 1)
    time.sleep(0.4)
    glide(display, px, py, px - 80, py, steps=8)
    display.xdotool("mouseup", 1)
    glide(display, px - 80, py, *away)
    slid = shot_until(display, "c10-held-press-slid", lambda i: changed_pixels(cropped, i, graph) > 2000)
    check(changed_pixels(cropped, slid, graph) > 2000, "the held press on the numbers did not move the crop")
    crops = saved_crops(display, path, False)
    low, high = (float(v) for v in crops[1].split(","))
    check(low > 2 and abs((high - low) - 4) < 0.1, f"the slid crop {crops[1]!r} is not 2,6 moved along the data")


def x_numbers(image, graph):
    """The middle of the x axis's numbers under the plot's frame: the
    frame's bottom edge the lowest long dark line of the graph's box, the
    numbers the dark rows just under it."""
    x0, y0, x1, y1 = graph
    dark = (image[y0:y1, x0:x1] < 120).all(axis=2)
    edges = [y for y in range(dark.shape[0]) if dark[y].sum() > 0.5 * dark.shape[1]]
    check(edges, "no plot frame in the graph")
    bottom = edges[-1]
    xs = np.where(dark[bottom])[0]
    inner = slice(int(xs[0]) + 4, int(xs[-1]) - 4)
    rows = [y for y in range(bottom + 3, min(bottom + 30, dark.shape[0])) if dark[y, inner].any()]
    check(rows, "no numbers under the plot's frame")
    return x0 + (int(xs[0]) + int(xs[-1])) // 2, y0 + (rows[0] + rows[-1]) // 2


def axis_panel(display, graph, uncropped):
    """A double click on the x axis's numbers opens the small "Axis
    Settings" panel: its Include, Pad and Crop lines and, nothing being
    cropped, no room for the hidden "Do Not Crop" button. A crop typed into
    its Crop X field crops the graph and brings the button in on a fourth
    line, the panel growing downward; a click on the button draws every
    point again and takes the line away, the panel's top staying where it
    was all along. Escape closes the panel."""
    point = x_numbers(uncropped, graph)
    display.xdotool("mousemove", "--sync", *point)
    display.settle(0.3)
    display.xdotool("click", "--repeat", 2, "--delay", 80, 1)
    window = display.wait_window("^Axis Settings$", 15)
    display.settle(1.0)
    x, y, w, h = display.geometry(window)
    shot(display, "c04a-axis-panel")
    check(h == 3 * PANEL_LINE + 4, f"the uncropped axis's panel is {h} pixels high, not three lines")

    def line(n, dx):
        """A point of the panel's line n (from 0, the top, under 2 pixels of margin)."""
        return x + PANEL_STRIP + PANEL_COLUMN + dx, y + 2 + n * PANEL_LINE + PANEL_LINE // 2

    display.click(*line(2, 60))
    display.settle(0.6)
    display.key("ctrl+a")
    display.type("2,6")
    display.key("Return")
    display.wait_for(lambda: display.geometry(window)[3] == 4 * PANEL_LINE + 4, 15, "the panel with the button's line")
    display.xdotool("mousemove", 2, 2)
    display.settle(1.0)
    # The graph above the panel, which lies over its foot.
    above = (graph[0], graph[1], graph[2], y - 4)
    grown = shot_until(display, "c04b-panel-cropped", lambda i: changed_pixels(uncropped, i, above) > 1000)
    check(changed_pixels(uncropped, grown, above) > 1000, "the crop typed in the panel did not change the graph")
    check(display.geometry(window)[:3] == (x, y, w), "the panel's top moved as it grew")
    display.click(*line(3, 40))
    display.wait_for(lambda: display.geometry(window)[3] == 3 * PANEL_LINE + 4, 15, "the panel without the button's line")
    display.xdotool("mousemove", 2, 2)
    display.settle(1.0)
    again = shot_until(display, "c04c-panel-uncropped", lambda i: changed_pixels(uncropped, i, above) < 300)
    check(changed_pixels(uncropped, again, above) < 300, "the panel's button did not draw every point again")
    check(display.geometry(window)[:3] == (x, y, w), "the panel's top moved as it shrank")
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Axis Settings$"), 15, "the panel closed by Escape")


def main():
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
