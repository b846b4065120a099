#!/usr/bin/python3
"""Two more of the guide's worked roads (docs/application.md, "Worked
roads"), followed by their own words under a real X server (Xvfb) with real
input (XTEST through xdotool), each from a CSV file of one's own.

A histogram with a fitted curve: Commands › Histogram, its Data the column
of measurements: the bars are drawn. The row's gear › "Extract histogram
data as columns" adds the table's Location and Value columns, which follow
the bins. Commands › Fit, X the Location column, Y the Value column,
Function Type "Arbitrary" and the guide's bell curve typed as its
Expression: the fitted curve is drawn over the bars (pixels of the fit's
dark line inside the bars' blue, which were blue before).

A graph sized for a journal: a line plot, then the graph's Canvas row:
Drawing Size Method "Specified Size" and Drawing Size "85mm, 60mm" typed
(the graph on the screen is a page of that size, 241 by 170 points, amid
a backdrop); File › Export
Graph… with PNG chosen in the format list and 300 in the resolution
pop-up writes a PNG of 1004 by 709 pixels that says 300 dpi, and as PDF a
page whose MediaBox is 240.9 by 170.1 points.

    guide_figures_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder. Screenshots go to the folder when given (to be
looked at), else to the test's temporary folder."""
import os
import re
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import all_windows, changed_pixels, check, pick_from_pop_up, shot, shot_until  # noqa: E402
from guide_road import PLOT_ROW, Road  # noqa: E402
import copy_export_road as export  # noqa: E402
from PIL import Image  # noqa: E402

PROGRAM = screens.road_arguments()
HISTOGRAM_ROW, FIT_ROW = 22, 3
# "Arbitrary" among the titled items of the fit's Function Type pop-up, and
# the guide's bell curve: every name but x is a constant the fit finds.
ARBITRARY_ITEM = 6
GAUSSIAN = "a*exp(-((x-c)/s)^2/2)"
# The gear's place in a row (points from its left) and the histogram's
# gear menu's "Extract histogram data as columns" (its second row).
GEAR, EXTRACT_ITEM = 254, 1
# The graph's own rows under a new graph: Style, Canvas, Axes.
CANVAS = 1
MM = 72 / 25.4


def bar_blue(image, box):
    """The histogram's fill: a light blue (about 150, 160, 230)."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    return (part[:, :, 2] > 200) & (part[:, :, 2] - part[:, :, 0] > 50) & (part[:, :, 1] < 200)


def dark(image, box):
    x0, y0, x1, y1 = box
    return (image[y0:y1, x0:x1] < 110).all(axis=2)


# The view's backdrop around a graph of a size of its own.
BACKDROP = 127


def page_size(image, box):
    """The width and height of the graph's page amid the backdrop: the longest
    runs of other pixels through the box's middle (a stray backdrop-grey
    pixel of the graph's own ink does not cut them)."""
    x0, y0, x1, y1 = box
    other = (np.abs(image[y0:y1, x0:x1] - BACKDROP) > 3).any(axis=2)

    def longest(line):
        return max((b - a for a, b in screens.runs(line, 3)), default=0)
    return longest(other[(y1 - y0) // 2]), longest(other[:, (x1 - x0) // 2])


def gear_item(display, road, item, name):
    """Clicks the item (from 0) of the opened row's gear menu."""
    left, top = road.opened
    before = all_windows(display)
    display.click(left + GEAR + 9, top + 14)
    _, _, rows = screens.popup_rows(display, before, name)
    check(len(rows) > item, f"the gear's menu shows {len(rows)} rows, not more than {item}")
    a, b, x = rows[item]
    display.click(x + 8, (a + b) // 2)
    display.settle(1.5)


def histogram_with_a_fitted_curve(display):
    rng = np.random.default_rng(7)
    sizes = np.round(rng.normal(10, 2, 300), 2)
    road = Road(display, "h", "size\n" + "".join(f"{v}\n" for v in sizes))
    # Room for the fit's tall row (its table and readouts above its settings).
    display.xdotool("windowsize", "--sync", road.window, 1560, 980)
    display.settle(0.8)
    _, _, road.w, road.h = display.geometry(road.window)
    screens.room_for_commands(display, road.w, road.h, 600, "h-room")
    # 1. Commands › Histogram, Data: the measurements ("#", size).
    lines = road.add(HISTOGRAM_ROW, "histogram")
    empty, _ = shot(display, "h04-nothing-drawn")
    pick_from_pop_up(display, "h05-data-pop-up", lines.at("Data"), 1)
    bars = shot_until(display, "h06-bars", lambda i: bar_blue(i, road.graph).sum() > 2000)
    blue = bar_blue(bars, road.graph)
    check(blue.sum() > 2000, f"the histogram draws no bars ({blue.sum()} blue pixels)")
    # 2. The gear's "Extract histogram data as columns": Location and Value in the table.
    table = (220, 100, 900, 130)
    before, _ = shot(display, "h07-before-extract")
    gear_item(display, road, EXTRACT_ITEM, "h08-gear-menu")
    extracted = shot_until(display, "h09-extracted", lambda i: changed_pixels(before, i, table) > 200)
    check(changed_pixels(before, extracted, table) > 200, "no columns were added to the table's header")
    # 3. Commands › Fit: X Location, Y Value ("#", size, Location, Value), the function type.
    lines = road.add(FIT_ROW, "fit")
    pick_from_pop_up(display, "h10-x-pop-up", lines.at("X"), 2)
    pick_from_pop_up(display, "h11-y-pop-up", lines.at("Y"), 3)
    pick_from_pop_up(display, "h12-type-pop-up", lines.at("Function Type"), ARBITRARY_ITEM)
    display.click(*lines.at("Expression"))
    display.settle(0.6)
    display.key("ctrl+a")
    display.type(GAUSSIAN)
    display.key("Return")
    # The fit's line: dark pixels away from what was dark with the bars alone
    # (their outlines, the axes), across the bars' columns, some of them
    # where the bars' blue was.
    ys, xs = np.nonzero(blue)
    x0, y0 = road.graph[0], road.graph[1]
    across = (x0 + int(xs.min()), y0, x0 + int(xs.max()) + 1, road.graph[3])
    was_dark = screens.near(dark(bars, across), 1)
    inside = blue[:, xs.min():xs.max() + 1] & ~screens.near(~blue, 2)[:, xs.min():xs.max() + 1]

    def curve(image):
        new = dark(image, across) & ~was_dark
        return int(new.sum()), int((new & inside).sum())
    fitted = shot_until(display, "h13-curve-over-bars", lambda i: curve(i)[0] > 150 and curve(i)[1] > 20)
    drawn, over = curve(fitted)
    check(drawn > 150 and over > 20,
          f"no fitted curve over the bars ({drawn} new dark pixels across them, {over} inside them)")
    faults = screens.log_faults(display.program_log())
    check(not faults, "the program's log tells of faults: " + " | ".join(faults[:3]))


def graph_sized_for_a_journal(display):
    road = Road(display, "j", "time,a\n" + "".join(f"{t},{(t * 37) % 11}\n" for t in range(20)))
    road.add(PLOT_ROW, "plot")
    # 1. The Canvas row: Specified Size, 85 mm by 60 mm.
    lines = road.open_row(CANVAS, "canvas")
    pick_from_pop_up(display, "j05-size-method", lines.at("Drawing Size Method"), 1)  # Size of the View, Specified Size
    display.settle(1.0)
    before, _ = shot(display, "j06-before-size")
    display.click(*lines.at("Drawing Size"))
    display.settle(0.6)
    display.key("ctrl+a")
    display.type("85mm, 60mm")
    display.key("Return")
    # On the screen the graph is a page of its own size: white, 241 by 170 points, amid a backdrop.
    sized = shot_until(display, "j07-sized", lambda i: abs(page_size(i, road.graph)[0] - 85 * MM) <= 2)
    wide, high = page_size(sized, road.graph)
    check(abs(wide - 85 * MM) <= 2 and abs(high - 60 * MM) <= 2,
          f"the graph on the screen is {wide} by {high} points, not {85 * MM:.0f} by {60 * MM:.0f}")
    # 3. Export Graph…: PNG chosen in the format list and 300 dpi; then a
    # name typed with ".pdf" (names that do not begin one another: the
    # chooser's completion of a typed name would take the Return).
    for typed, fmt, dpi in (("figure", "PNG", "300"), ("page.pdf", None, None)):
        export.open_export_chooser(display, os.path.join(display.folder, typed))
        if fmt:
            export.pick(display, export.FORMAT_LIST, export.FORMATS.index(fmt), "j08-formats")
            export.pick(display, export.RESOLUTION_POP_UP, export.RESOLUTIONS.index(dpi), "j09-resolutions")
            display.click(400, 14)  # back in the name, where Return saves
        shot(display, f"j10-{typed}-chosen")
        display.key("Return")
        written = os.path.join(display.folder, typed if "." in typed else f"{typed}.png")
        display.wait_for(lambda: os.path.exists(written) and os.path.getsize(written) > 0, 20, f"the exported {written}")
        display.settle(1.0)
    picture = Image.open(os.path.join(display.folder, "figure.png"))
    dpi = picture.info.get("dpi", (0, 0))
    check(abs(dpi[0] - 300) < 1 and abs(dpi[1] - 300) < 1, f"the PNG says {dpi} dpi, not 300")
    wide, high = 85 * MM * 300 / 72, 60 * MM * 300 / 72
    check(abs(picture.size[0] - wide) <= 1 and abs(picture.size[1] - high) <= 1,
          f"the PNG is {picture.size[0]} by {picture.size[1]} pixels, not {wide:.0f} by {high:.0f}")
    with open(os.path.join(display.folder, "page.pdf"), "rb") as f:
        boxes = re.findall(rb"/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\]", f.read())
    check(len(boxes) == 1, f"the PDF has {len(boxes)} pages' boxes, not 1")
    x0, y0, x1, y1 = (float(v) for v in boxes[0])
    check(abs(x1 - x0 - 85 * MM) < 0.5 and abs(y1 - y0 - 60 * MM) < 0.5,
          f"the PDF's page is {x1 - x0:.1f} by {y1 - y0:.1f} points, not {85 * MM:.1f} by {60 * MM:.1f}")
    faults = screens.log_faults(display.program_log())
    check(not faults, "the program's log tells of faults: " + " | ".join(faults[:3]))


def main():
    screens.run_steps([histogram_with_a_fitted_curve, graph_sized_for_a_journal], Display)


if __name__ == "__main__":
    main()
