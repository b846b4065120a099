#!/usr/bin/python3
"""Legends added from the Commands menu keep clear of each other, by real
input under a real X server (Xvfb, XTEST through xdotool).

A rising line of points is drawn from a CSV file's columns, then Legend is
chosen twice by its title in the Commands menu. Each legend takes a place
the points leave free, and the second keeps clear of the first: the
document saved through the save panel holds two legends placed in two
different places, and the graph shows two legend frames apart from each
other (two separate boxes of the legend's sample marker and text).

    legends_apart_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from guide_road import Road  # noqa: E402
from screens import check, command_rows, shot, shot_until  # noqa: E402

CSV = "x,rising\n" + "".join(f"{k},{k}\n" for k in range(11))


def placement(legend):
    """Where a saved legend stands: inside the plot at a corner, or right of
    the plot at a height."""
    where = legend.get("Graph Position")
    if where == 4:
        return ("right of the plot", legend.get("Vertical Position"))
    return ("inside", legend.get("Position"))


def two_legends(display):
    road = Road(display, "l", CSV)
    w, h = road.w, road.h
    # The CSV's two columns come in selected: Points draws the one against the other.
    before, _ = shot(display, "l02-before-points")
    listed = len(command_rows(before, w, h))
    screens.choose_titled(display, "Commands", screens.COMMANDS_MENU, "Points")
    shot_until(display, "l03-points", lambda i: len(command_rows(i, w, h)) == listed + 1)
    for n in (1, 2):
        shown, _ = shot(display, f"l0{3 + n}-before-legend-{n}")
        rows = len(command_rows(shown, w, h))
        screens.choose_titled(display, "Commands", screens.COMMANDS_MENU, "Legend")
        shot_until(display, f"l0{3 + n}-legend-{n}", lambda i: len(command_rows(i, w, h)) == rows + 1)
        display.settle(1.0)
    drawn, _ = shot(display, "l06-two-legends")

    path = os.path.join(display.folder, "two-legends.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    legends = screens.saved_graph_dicts(path, lambda d: d.get("Type") == "Legend")
    check(len(legends) == 2, f"the saved document holds {len(legends)} legends, not 2")
    places = [placement(legend) for legend in legends]
    check(places[0] != places[1], f"the two legends share one place: {places}")
    check(all(legend.get("Placed Off The Data") for legend in legends),
          f"a legend added from the menu is not marked as placed off the data: {legends}")
    # On screen: the graph's area holds two legend frames (boxes of thin dark
    # lines), in two places apart.
    rows = command_rows(drawn, w, h)
    graph = (975, 110, w - 10, rows[0][1] - 8)
    boxes = legend_boxes(drawn, graph)
    check(len(boxes) >= 2, f"the graph shows {len(boxes)} legend frames, not 2: {boxes}")
    a, b = boxes[:2]
    check(a[2] < b[0] or b[2] < a[0] or a[3] < b[1] or b[3] < a[1], f"the legend frames {a} and {b} overlap")
    screens.no_faults(display)


def legend_boxes(image, graph):
    """Small closed rectangles of dark lines (the legends' frames) in the
    region: each as (x0, y0, x1, y1), found from their top edges: a dark run
    40 to 200 pixels long whose ends both go down at least 12 pixels to a
    matching bottom edge."""
    x0, y0, x1, y1 = graph or (0, 0, image.shape[1], image.shape[0])
    dark = image[y0:y1, x0:x1].sum(axis=2) < 3 * 150
    boxes = []
    for y in range(dark.shape[0] - 12):
        row = dark[y]
        x = 0
        while x < row.size:
            if not row[x]:
                x += 1
                continue
            end = x
            while end + 1 < row.size and row[end + 1]:
                end += 1
            if 40 <= end - x <= 200:
                left, right = dark[y:, x], dark[y:, end]
                depth = 0
                while depth + 1 < left.size and left[depth + 1] and right[depth + 1]:
                    depth += 1
                if 12 <= depth <= 80 and dark[y + depth, x:end + 1].mean() > 0.9:
                    box = (x0 + x, y0 + y, x0 + end, y0 + y + depth)
                    if not any(abs(box[0] - b[0]) < 3 and abs(box[1] - b[1]) < 3 for b in boxes):
                        boxes.append(box)
            x = end + 1
    return boxes


def main():
    screens.run_steps([two_legends], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
