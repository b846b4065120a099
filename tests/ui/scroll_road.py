#!/usr/bin/python3
"""A graph whose page is larger than its pane, under a real X server (Xvfb)
with real input (XTEST through xdotool):

- Graph › New Graph, Commands › Points, and the canvas's Drawing Size
  Method "Specified Size" with a page of 1400 by 1200 points typed in its
  Drawing Size field: the pane shows the page's top left at its own size
  with no backdrop, and scrollers along the pane's right and bottom edges
  with a knob in each, at the track's top and left (found by their grey).
- The wheel (xdotool click 5) scrolls down the page: the picture moves and
  the vertical knob goes down its track; Shift and the wheel scroll it
  sideways and the horizontal knob follows.
- Scrolled, a right-click on a marker in the pane hits that point: the
  graph's context menu names the coordinates under the press, those of a
  data point of the part scrolled to (a scroll offset forgotten would name
  a place some 750 points away); the pointer over the marker shows its
  read-out.
- The canvas's Drawing Magnification "25%": the page fits the pane again,
  drawn in its middle over the backdrop, and the scrollers are gone.

    scroll_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys

import numpy as np
from scipy import ndimage

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (changed_pixels, check, command_rows, menu_rows, open_command_row,  # noqa: E402
                     pick_from_pop_up, shot, shot_until, thumbnails)
from popups_road import TitledMenus, choose_titled  # noqa: E402

PROGRAM = screens.road_arguments()
ROWS = 80
# Points over the whole page: a few of them land in any part the pane shows.
SIGNAL = lambda t: (t * 37) % 23 / 4  # noqa: E731
CSV = "time,signal\n" + "".join(f"{t},{SIGNAL(t):.2f}\n" for t in range(ROWS))
CANVAS = 1  # the canvas's row among a new graph's rows (style, canvas, main axis)
SPECIFIED_SIZE = 1  # the Drawing Size Method's items: Size of the View, Specified Size
PAGE = (1400, 1200)
PANE_LEFT, PANE_TOP = 975, 110  # the graph's pane (screen pixels, down from the top)
SCROLLER = 15  # a classic scroller's thickness
BACKDROP = np.array([127, 127, 127])  # black at half strength over white


def frame_log(display):
    return display.env["AMBREL_FRAME_LOG"]


def backdrop_pixels(image, box):
    x0, y0, x1, y1 = box
    return int((np.abs(image[y0:y1, x0:x1] - BACKDROP).sum(axis=2) < 12).sum())


def knobs(image, box):
    """The scrollers' knobs inside the box (left, top, right, bottom): the
    boxes of the large patches of one dark neutral grey, the vertical one
    (taller than wide) and the horizontal one (wider than tall), each None
    when absent."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1]
    grey = (part.max(axis=2) - part.min(axis=2) < 6) & (part.mean(axis=2) > 55) & (part.mean(axis=2) < 110)
    labels, count = ndimage.label(grey)
    found = {"vertical": None, "horizontal": None}
    for sl in ndimage.find_objects(labels):
        h, w = sl[0].stop - sl[0].start, sl[1].stop - sl[1].start
        if h * w < 150 or grey[sl].mean() < 0.8:
            continue
        knob = (x0 + sl[1].start, y0 + sl[0].start, x0 + sl[1].stop, y0 + sl[0].stop)
        if h > 2 * w and 5 <= w <= SCROLLER:
            found["vertical"] = knob
        elif w > 2 * h and 5 <= h <= SCROLLER:
            found["horizontal"] = knob
    return found["vertical"], found["horizontal"]


def marks_in(image, box):
    """The screen points of dark marks (markers) inside the box."""
    x0, y0, x1, y1 = box
    ys, xs = np.where((image[y0:y1, x0:x1] < 110).all(axis=2))
    return [(x0 + int(x), y0 + int(y)) for x, y in zip(xs, ys)]


def choose_in_pop_up(display, log, at, title, name):
    """Clicks the pop-up button at the point and its item of that title."""
    before = screens.all_windows(display)
    display.click(*at)
    screens.choose_listed_row(display, log, before, title, name)


def road(display):
    csv = os.path.join(display.folder, "scroll.csv")
    with open(csv, "w") as out:
        out.write(CSV)
    window, w, h, widgets, model = screens.start_logged(display, PROGRAM, [csv])
    _, _, w, h = display.geometry(window)
    log = frame_log(display)

    def rows(name):
        image, _ = shot(display, name)
        return image, command_rows(image, w, h)

    before, _ = shot(display, "s00-before")
    count = thumbnails(before)
    choose_titled(display, TitledMenus(log), "Graph", "New Graph")
    added = shot_until(display, "s01-new-graph", lambda i: thumbnails(i) == count + 1)
    check(thumbnails(added) == count + 1, "Graph › New Graph added no graph")
    listed = len(rows("s02-rows")[1])
    choose_titled(display, TitledMenus(log), "Commands", "Points")
    shot_until(display, "s03-points", lambda i: len(command_rows(i, w, h)) == listed + 1)
    image, listed_rows = rows("s04-rows")
    check(len(listed_rows) == listed + 1, "Commands › Points added no row")

    # The canvas's size typed in its row.
    top = open_command_row(display, listed_rows[CANVAS], "s05-canvas")
    lines = screens.SettingLines(display, window, log, listed_rows[CANVAS][0],
                                 (listed_rows[CANVAS][0] + 200, h - 60), (listed_rows[0][1] + 20, h - 100))
    pick_from_pop_up(display, "s06-size-method", lines.at("Drawing Size Method"), SPECIFIED_SIZE)
    display.settle(1.0)
    display.click(*lines.at("Drawing Size"))
    display.settle(0.6)
    display.key("ctrl+a")
    display.type(f"{PAGE[0]}, {PAGE[1]}")
    display.key("Return")
    display.settle(1.0)
    display.click(listed_rows[CANVAS][0] + 12, top + 14)  # closed again: the pane keeps its size
    display.settle(1.0)
    image, listed_rows = rows("s07-canvas-closed")
    x0, y0 = PANE_LEFT, PANE_TOP

    # Scrollers at the pane's right and bottom edges, their knobs at the top and the left.
    area = (x0, y0, w + 20, listed_rows[0][1])
    page = shot_until(display, "s08-large-page", lambda i: None not in knobs(i, area))
    down_knob, across_knob = knobs(page, area)
    check(down_knob is not None, "no vertical scroller with a knob at the pane's right edge")
    check(across_knob is not None, "no horizontal scroller with a knob at the pane's bottom edge")
    check(down_knob[1] - y0 < 12 and across_knob[0] - x0 < 12,
          f"the knobs are not at the page's top left: {down_knob} {across_knob}")
    check(down_knob[0] > across_knob[2] and across_knob[1] > down_knob[3], "the knobs are not at the right and the bottom")
    inside = (x0 + 2, y0 + 2, down_knob[0] - 6, across_knob[1] - 6)
    x1, y1 = down_knob[2] + 3, across_knob[3] + 3
    check(x1 - x0 < PAGE[0] and y1 - y0 < PAGE[1], f"the pane {(x0, y0, x1, y1)} is not smaller than the page")
    check(backdrop_pixels(page, inside) < 1500, "a backdrop shows round a page larger than its pane")

    # The wheel: down the page, then sideways with Shift.
    display.xdotool("mousemove", "--sync", (x0 + x1) // 2, (y0 + y1) // 2)
    for _ in range(15):
        display.xdotool("click", 5)
    lower = lambda i: (knobs(i, area)[0] or (0, 0))[1] > down_knob[1] + 10  # noqa: E731
    down = shot_until(display, "s09-scrolled-down", lambda i: changed_pixels(page, i, inside) > 2000 and lower(i))
    check(changed_pixels(page, down, inside) > 2000, "the wheel did not scroll the large page")
    check(lower(down), f"the vertical knob did not go down: {knobs(down, area)[0]}")
    display.xdotool("keydown", "shift")
    for _ in range(15):
        display.xdotool("click", 5)
    display.xdotool("keyup", "shift")
    further = lambda i: (knobs(i, area)[1] or (0, 0))[0] > across_knob[0] + 10  # noqa: E731
    side = shot_until(display, "s10-scrolled-right", lambda i: changed_pixels(down, i, inside) > 200 and further(i))
    check(changed_pixels(down, side, inside) > 200, "Shift and the wheel did not scroll the page sideways")
    check(further(side), f"the horizontal knob did not go right: {knobs(side, area)[1]}")

    # A marker of the scrolled page, hit by a right-click.
    display.xdotool("mousemove", "--sync", 5, 5)
    display.settle(1.0)
    still, _ = shot(display, "s11-pointer-away")
    inner = (x0 + 40, y0 + 40, inside[2] - 40, inside[3] - 40)
    marks = marks_in(still, inner)
    check(len(marks) > 10, "no markers in the scrolled pane")
    # The middle of a marker: the mean of the marks near the first one found.
    fx, fy = marks[len(marks) // 2]
    near = [(x, y) for x, y in marks if abs(x - fx) < 6 and abs(y - fy) < 6]
    mx, my = sum(x for x, _ in near) // len(near), sum(y for _, y in near) // len(near)
    before_menu = screens.all_windows(display)
    display.xdotool("mousemove", "--sync", mx, my)
    display.settle(0.8)
    display.xdotool("click", 3)
    screens.popup_rows(display, before_menu, "s12-point-menu")
    titles = [r for r in menu_rows(log, "list") if r]
    # The graph's own item names the coordinates under the press: those of the marker's point.
    said = [t for t in titles if t.startswith("(x,y) = (")]
    check(len(said) == 1, f"the menu names no coordinates under the press: {titles}")
    x, y = (float(v) for v in said[0][len("(x,y) = ("):-1].split(","))
    t = round(x)
    check(0 <= t < ROWS and abs(x - t) < 0.3 and abs(y - SIGNAL(t)) < 0.08,
          f"the press on a marker at ({mx}, {my}) names ({x}, {y}), no point of the data")
    check(t > 30, f"the press names the point at time {t}, not one of the part scrolled to")
    display.key("Escape")
    display.settle(0.6)
    # The pointer's read-out over the same marker (its text names row, x and y: looked at in the shot).
    display.xdotool("mousemove", "--sync", mx - 30, my - 30)
    display.xdotool("mousemove", "--sync", mx, my)
    near = (max(0, mx - 200), max(0, my - 120), mx + 200, my + 120)
    readout = shot_until(display, "s13-readout", lambda i: changed_pixels(still, i, near) > 300, 10)
    check(changed_pixels(still, readout, near) > 300, "the pointer over the marker shows no read-out")

    # Magnified to 25 % the page (350 by 300) fits the pane: it stands in
    # the pane's middle over a backdrop, and the scrollers go.
    display.xdotool("mousemove", "--sync", 5, 5)
    top = open_command_row(display, listed_rows[CANVAS], "s14-canvas")
    lines = screens.SettingLines(display, window, log, listed_rows[CANVAS][0],
                                 (listed_rows[CANVAS][0] + 200, h - 60), (listed_rows[0][1] + 20, h - 100))
    choose_in_pop_up(display, log, lines.at("Drawing Magnification"), "25%", "s15-magnification")
    display.click(listed_rows[CANVAS][0] + 12, top + 14)
    display.settle(1.0)
    fits = lambda i: knobs(i, area) == (None, None) and backdrop_pixels(i, inside) > 20000  # noqa: E731
    quarter = shot_until(display, "s16-quarter-size", fits)
    check(knobs(quarter, area) == (None, None), f"scrollers stay round a page that fits: {knobs(quarter, area)}")
    check(backdrop_pixels(quarter, inside) > 20000, "no backdrop round the page magnified to 25 %")
    screens.no_faults(display)


def main():
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
