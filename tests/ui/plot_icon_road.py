#!/usr/bin/python3
"""The line plot's row shows its own icon under a real X server (Xvfb,
XTEST through xdotool), on a CSV file of one's own.

Commands › Plot adds a row, opened by its triangle: its icon area shows the
plot's own icon, drawn from its settings, not the kind's picture (a blue
line over two axes): the line in its line style's colour, black at first.
"Solid Circle" picked in its Point Style pop-up (Markers tab) adds the
markers to the icon, and the Markers tab shows the markers' size but no
fill colour (a solid marker takes none); "Circle" brings the fill colour's
line and changes the icon again; "No Line" picked in its Line Style pop-up
(Line tab) takes the line out of the icon, the circles' outline keeping
the line's width.

    plot_icon_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from follow_road import expect  # noqa: E402
from guide_road import Road  # noqa: E402
from screens import check, opened_row_top, pick_from_pop_up, shot, shot_until  # noqa: E402

CSV = "x,y\n1,2\n2,4\n3,3\n4,5\n5,4\n"
# The icon area of a row: right of the disclosure triangle, in the row's
# band (screen pixels from the row box's left and top).
ICON = (23, 2, 55, 26)
# The marker pop-up's items (from 0, among its rows): No Point, Circle, Solid Circle, ...
CIRCLE, SOLID_CIRCLE = 1, 2
# The line style pop-up's first item: No Line.
NO_LINE = 0


def icon_pixels(image, left):
    """The icon area of the opened (selected) row, found by its selection mark."""
    top = opened_row_top(image, (left, 0, 0, 0))
    x0, y0, x1, y1 = left + ICON[0], top + ICON[1], left + ICON[2], top + ICON[3]
    return image[y0:y1, x0:x1].astype(int)


def differing(a, b):
    return int((np.abs(a - b).sum(axis=2) > 60).sum())


def painted(icon):
    """Pixels of the icon that are no grey of the row's face: coloured or dark ink."""
    spread = icon.max(axis=2) - icon.min(axis=2)
    return int(((spread > 40) | (icon.max(axis=2) < 180)).sum())


def blue(icon):
    """Pixels of the kind's picture's blue line."""
    r, g, b = icon[..., 0], icon[..., 1], icon[..., 2]
    return int(((b > r + 60) & (b > g + 30)).sum())


def icon_until(display, left, name, condition):
    image = shot_until(display, name, lambda i: condition(icon_pixels(i, left)), 10)
    return icon_pixels(image, left)


def road(display):
    r = Road(display, "pi", CSV)
    lines = r.add("Plot", "plot")
    left = r.opened[0]
    display.xdotool("mousemove", 2, 2)
    display.settle(0.5)
    image, _ = shot(display, "pi-icon-line")
    line = icon_pixels(image, left)
    check(painted(line) > 25, f"the plot's row shows no icon ({painted(line)} pixels of ink)")
    # Not the kind's picture: its blue line is not there.
    check(blue(line) < 4, f"the plot's row shows the kind's picture ({blue(line)} blue pixels), not its own icon")

    # A solid marker: the markers join the icon; their size shows, no fill colour.
    pick_from_pop_up(display, "pi-marker-pop-up", lines.at("Point Style", group="Markers"), SOLID_CIRCLE)
    display.xdotool("mousemove", 2, 2)
    expect(lines, "pi-solid-circle", ("Point Style", "Point Size"), ("Point Fill Color",))
    solid = icon_until(display, left, "pi-icon-solid-circle", lambda i: differing(line, i) > 15)
    check(differing(line, solid) > 15,
          f"the icon did not follow the marker ({differing(line, solid)} pixels changed)")

    # A circle takes a fill colour: its line comes back, and the icon changes again.
    pick_from_pop_up(display, "pi-marker-pop-up-2", lines.at("Point Style", group="Markers"), CIRCLE)
    display.xdotool("mousemove", 2, 2)
    expect(lines, "pi-circle", ("Point Size", "Point Fill Color"), ())
    circle = icon_until(display, left, "pi-icon-circle", lambda i: differing(solid, i) > 8)
    check(differing(solid, circle) > 8, f"the icon shows a solid circle still ({differing(solid, circle)} pixels)")

    # No line: the icon keeps only the markers; the circles' outline keeps the width's line.
    pick_from_pop_up(display, "pi-line-pop-up", lines.at("Line Style", group="Line"), NO_LINE)
    display.xdotool("mousemove", 2, 2)
    expect(lines, "pi-no-line", ("Line Style", "Line Width"), ())
    markers = icon_until(display, left, "pi-icon-no-line", lambda i: differing(circle, i) > 15)
    check(differing(circle, markers) > 15,
          f"the icon did not follow the line style ({differing(circle, markers)} pixels changed)")
    check(painted(markers) > 10, "the icon of the markers alone is empty")
    screens.no_faults(display)


def main():
    screens.road_arguments()
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
