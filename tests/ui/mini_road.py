#!/usr/bin/python3
"""The mini panel under a real X server (Xvfb) with real input (XTEST
through xdotool): the small floating panel a double click on a drawn
command opens with the command's compact settings.

Line plot: the bundled CSV, a graph and a line plot added through the
menus, which takes the table's first two number columns (time and signal)
and draws the line at once. A double click on the drawn line opens a window
titled "Line and Point style", 20 points above the pointer and centred on
it, over the document, its names and controls drawn, the plot's row icon
at the top of the strip left of them. A marker picked in its Marker pop-up
(the keyboard in the pop-up's menu) draws markers in the graph and shows the panel's Size and Fill lines;
a size typed into its Size field (a click, Ctrl+A, typing, Return) draws
bigger markers. Ctrl+Z takes the size back, then the markers, the graph
each time as it was; Escape closes the panel, and the log holds no faults.

Histogram: a histogram of the signal column added the same way; a double
click on its outline opens the "Histogram" panel, its row icon in the
strip; Smooth picked in its Bars
pop-up draws a smooth curve and shows the kernel width's slider, which,
dragged to its end, draws a wider curve; Ctrl+Z gives the curve of before
the drag back. Escape closes the panel; a second double click opens it
again, in a new window.

    mini_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (SETTING_LINE, all_windows, changed_pixels, check, choose, command_rows,  # noqa: E402
                     pick_from_pop_up, shot, shot_until)

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
# The Commands menu's rows (Group first).
PLOT_ROW, HISTOGRAM_ROW = "Plot", "Histogram"
# Their settings' groups, in order.
PLOT_GROUPS = ["Data", "Markers", "Line", "Fill", "Error bars", "Labels", "Legend", "Axes"]
HISTOGRAM_GROUPS = ["Data", "Line", "Fill", "Legend", "Axes"]
# The panel's content: the icon strip, then a line per setting from the top,
# its name and its control right of it.
STRIP, LINE, NAME_LEFT, CONTROL_LEFT, CONTROL_WIDTH = 27, 24, 6, 82, 132
PLOT_PANEL = (STRIP + 220, 4 * LINE + 2 * 6)  # Line, Marker, Size and Fill
HISTOGRAM_PANEL = (STRIP + 220, 3 * LINE + 6)  # Line, Bars, and the step or the width


def ink(image, box):
    """Marks and lines: darker than 160 in every colour."""
    x0, y0, x1, y1 = box
    return int((image[y0:y1, x0:x1] < 160).all(axis=2).sum())


class Panel:
    """The mini panel on the screen, found by its title."""

    def __init__(self, display, title):
        self.display = display
        self.window = display.wait_window(f"^{title}$", 15)
        display.settle(1.0)
        self.x, self.y, self.w, self.h = display.geometry(self.window)

    def control(self, line):
        """The middle of the control of a line (from 0, the top)."""
        return self.x + STRIP + CONTROL_LEFT + CONTROL_WIDTH // 2, self.y + line * LINE + LINE // 2

    def name_box(self, line):
        return (self.x + STRIP + NAME_LEFT, self.y + line * LINE + 3, self.x + STRIP + CONTROL_LEFT - 4,
                self.y + (line + 1) * LINE - 3)

    def control_box(self, line):
        x, y = self.control(line)
        return x - CONTROL_WIDTH // 2, y - LINE // 2 + 3, x + CONTROL_WIDTH // 2, y + LINE // 2 - 3

    def box(self):
        return self.x, self.y, self.x + self.w, self.y + self.h

    def rest_pointer(self):
        """The pointer onto the icon strip, off the graph's hover readout and the controls."""
        self.display.xdotool("mousemove", "--sync", self.x + STRIP // 2, self.y + self.h // 2)
        self.display.settle(0.8)


def new_graph_with(display, command_row, name):
    """The CSV's document with a new graph and a command of the Commands
    menu added: the window's size, the command's row, the graph's box (right
    of the table, above the list) and the screenshot before the command."""
    display.start([PROGRAM, CSV], cwd=display.folder)
    window = display.wait_window(screens.document_window(CSV))
    display.settle(2.0)
    _, _, w, h = display.geometry(window)
    choose(display, "Graph", "New Graph")
    graph = shot_until(display, name + "-graph", lambda i: screens.thumbnails(i) == 2)
    listed = command_rows(graph, w, h)
    choose(display, "Commands", command_row)
    added = shot_until(display, name + "-added", lambda i: len(command_rows(i, w, h)) == len(listed) + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == len(listed) + 1, f"the {name} command has no row")
    return w, h, rows[-1], (975, 110, w - 10, rows[0][1] - 8), graph


def open_row(display, row, name, groups):
    """Selects the row and opens it by its triangle: a function giving the
    middle of the control of the lines (from 0) of its first group's page,
    under the strip of its groups' tabs."""
    top = screens.open_command_row(display, row, name)
    return lambda n: (row[0] + 230, top + screens.first_line_middle(groups) + n * SETTING_LINE)


def drawn_point(before, after, box):
    """A pixel of what was drawn between the two screenshots, in the middle
    of the graph's box (clear of the axes' numbers), nearest its centre."""
    x0, y0, x1, y1 = box
    mx, my = (x1 - x0) // 5, (y1 - y0) // 5
    part = after[y0 + my:y1 - my, x0 + mx:x1 - mx]
    new = (np.abs(part - before[y0 + my:y1 - my, x0 + mx:x1 - mx]).sum(axis=2) > 150) & (part < 140).all(axis=2)
    ys, xs = np.where(new)
    check(len(xs) > 20, f"nothing was drawn in the graph ({len(xs)} pixels)")
    i = int(np.argmin(np.abs(xs - part.shape[1] // 2) + np.abs(ys - part.shape[0] // 2) * 0.2))
    return x0 + mx + int(xs[i]), y0 + my + int(ys[i])


def double_click(display, point):
    display.xdotool("mousemove", "--sync", *point)
    display.settle(0.3)
    display.xdotool("click", "--repeat", 2, "--delay", 80, 1)


def check_placed(panel, point, size, name):
    """Centred on the pointer, its bottom 20 points above it, of the size of its lines."""
    px, py = point
    print(f"{name}: the panel at {panel.x},{panel.y} {panel.w}x{panel.h}, the pointer at {px},{py}")
    check((panel.w, panel.h) == size, f"{name}: the panel is {panel.w}x{panel.h}, not {size[0]}x{size[1]}")
    check(abs(panel.x + panel.w / 2 - px) <= 1, f"{name}: the panel is not centred on the pointer")
    check(abs(panel.y + panel.h - (py - 20)) <= 1, f"{name}: the panel's bottom is not 20 points above the pointer")


def check_drawn(display, panel, under, lines, name):
    """The panel covers the document where it lies, and draws its frame,
    the names of the lines and their controls' faces."""
    image, _ = shot(display, name)
    x0, y0, x1, y1 = panel.box()
    covered = changed_pixels(under, image, panel.box())
    check(covered > 0.3 * panel.w * panel.h, f"{name}: the panel does not cover the document ({covered} pixels)")
    frame = image[y0, x0:x1]
    check(int((frame.max(axis=1) < 200).sum()) > 0.8 * panel.w, f"{name}: the panel's frame is not drawn")
    for n in range(lines):
        names = ink(image, panel.name_box(n))
        check(names > 20, f"{name}: line {n} shows no name ({names} pixels of ink)")
        cx0, cy0, cx1, cy1 = panel.control_box(n)
        face = image[cy0:cy1, cx0:cx1]
        light = int((face.min(axis=2) > 200).sum())
        check(light > 0.3 * face.shape[0] * face.shape[1], f"{name}: the control of line {n} has no face")
    return image


def check_icon(image, panel, name):
    """The strip left of the panel's lines shows the command's row icon at
    its top: pixels of its own against the strip's ground, none below it."""
    x0, y0 = panel.x + 2, panel.y + 2
    strip = image[y0:panel.y + panel.h - 2, x0:panel.x + STRIP - 2].astype(int)
    ground = np.median(strip[34:].reshape(-1, 3), axis=0)
    drawn = np.abs(strip - ground).sum(axis=2) > 60
    icon, under = int(drawn[:30].sum()), int(drawn[34:].sum())
    print(f"{name}: the strip's icon {icon} pixels, {under} under it")
    check(icon > 40, f"{name}: the panel's strip shows no icon ({icon} pixels)")
    check(under < 5, f"{name}: the strip shows {under} pixels below its icon")


def choose_in_pop_up(display, panel, line, downs, name):
    """Opens the pop-up of a line and picks an item with the keyboard: the
    arrow down `downs` times from the first item (the focus begins there;
    separators take none), Return."""
    before = all_windows(display)
    display.click(*panel.control(line))
    display.wait_for(lambda: [w for w in all_windows(display) - before if display.geometry(w)[3] > 30], 10,
                     f"the menu of {name}")
    display.settle(0.6)
    for _ in range(downs):
        display.key("Down")
        display.settle(0.15)
    shot(display, name + "-menu")
    display.key("Return")
    display.wait_for(lambda: not [w for w in all_windows(display) - before if display.geometry(w)[3] > 30], 10,
                     f"the menu of {name} closed")


def escape_closes(display, panel, title, name):
    display.key("Escape")
    gone = display.wait_for(lambda: not display.windows(f"^{title}$"), 10, f"the {title} panel closed")
    check(gone, f"{name}: Escape did not close the panel")
    check(display.windows(screens.document_window(CSV)), f"{name}: the document's window went with the panel")


def same(a, b, box, tolerance=60):
    return changed_pixels(a, b, box) < tolerance


# ---- the line plot's panel ------------------------------------------------------------------

def line_plot_panel(display):
    # The new plot takes the table's first two number columns, time and signal, and draws at once.
    w, h, row, box, empty = new_graph_with(display, PLOT_ROW, "m01-plot")
    drawn = shot_until(display, "m06-line", lambda i: ink(i, box) > ink(empty, box) + 300)
    point = drawn_point(empty, drawn, box)
    double_click(display, point)
    panel = Panel(display, "Line and Point style")
    check_placed(panel, point, PLOT_PANEL, "line plot")
    lines = check_drawn(display, panel, drawn, 2, "m07-panel")
    check_icon(lines, panel, "line plot")
    check(ink(lines, panel.name_box(2)) < 5, "without a marker the panel shows the marker's size")
    panel.rest_pointer()
    drawn, _ = shot(display, "m07b-pointer-on-panel")

    # A marker: the first after No Point. The graph draws it, the panel its size and fill.
    choose_in_pop_up(display, panel, 1, 1, "m08-marker")
    marked = shot_until(display, "m09-markers", lambda i: ink(i, box) > ink(drawn, box) + 400)
    check(ink(marked, box) > ink(drawn, box) + 400, "the marker picked in the panel is not drawn")
    check(ink(marked, panel.name_box(2)) > 20, "with a marker the panel does not show its size")
    panel.rest_pointer()
    marked, _ = shot(display, "m09b-markers")

    # A size typed into the panel's field: bigger markers.
    display.click(*panel.control(2))
    display.settle(0.5)
    display.key("ctrl+a")
    display.type("12")
    display.key("Return")
    # Size 12 markers outline more than the default ones, though their white
    # fill now hides more of the line: at least a quarter as much ink again as
    # the markers themselves added (the plot's size depends on the axis titles,
    # so the gain is judged against the markers' own ink).
    markers_ink = ink(marked, box) - ink(drawn, box)
    grown = lambda i: ink(i, box) - ink(marked, box) > max(150, markers_ink // 4)
    bigger = shot_until(display, "m10-size", grown)
    check(grown(bigger), "the size typed into the panel does not draw bigger markers "
          f"(markers {markers_ink} pixels of ink, the size added {ink(bigger, box) - ink(marked, box)})")

    # Ctrl+Z takes the size back, then the marker.
    panel.rest_pointer()
    display.key("ctrl+z")
    undone = shot_until(display, "m11-size-undone", lambda i: same(i, marked, box))
    check(same(undone, marked, box), "Ctrl+Z did not give the markers their size back")
    display.key("ctrl+z")
    unmarked = shot_until(display, "m12-marker-undone", lambda i: same(i, drawn, box))
    check(same(unmarked, drawn, box), "Ctrl+Z did not take the markers away")
    escape_closes(display, panel, "Line and Point style", "line plot")
    shot(display, "m13-closed")
    screens.no_faults(display)


# ---- the histogram's panel ------------------------------------------------------------------

def histogram_panel(display):
    w, h, row, box, _ = new_graph_with(display, HISTOGRAM_ROW, "h01-histogram")
    line = open_row(display, row, "h02-histogram-row", HISTOGRAM_GROUPS)
    empty, _ = shot(display, "h03-empty")
    pick_from_pop_up(display, "h04-data", line(0), 2)  # signal
    drawn = shot_until(display, "h05-bars", lambda i: ink(i, box) > ink(empty, box) + 300)
    point = drawn_point(empty, drawn, box)
    double_click(display, point)
    panel = Panel(display, "Histogram")
    check_placed(panel, point, HISTOGRAM_PANEL, "histogram")
    check_icon(check_drawn(display, panel, drawn, 2, "h06-panel"), panel, "histogram")
    panel.rest_pointer()
    drawn, _ = shot(display, "h06b-pointer-on-panel")

    # Smooth: past Line, Steps, Bars, Spaced, Left and Right Half Bars.
    choose_in_pop_up(display, panel, 1, 6, "h07-bar-type")
    # The panel shows the kernel width's line once it has drawn again (later than the graph in a slow build).
    smooth = shot_until(display, "h08-smooth", lambda i: changed_pixels(i, drawn, box) > 500
                        and ink(i, panel.name_box(2)) > 20)
    check(changed_pixels(smooth, drawn, box) > 500, "Smooth picked in the panel does not redraw the histogram")
    check(ink(smooth, panel.name_box(2)) > 20, "the smooth curve's panel shows no kernel width")
    panel.rest_pointer()
    smooth, _ = shot(display, "h08b-smooth")

    # The kernel width's slider dragged to its end: a wider curve.
    cx, cy = panel.control(2)
    left = cx - CONTROL_WIDTH // 2
    knob = left + int(CONTROL_WIDTH * (0.05 - 0.01) / (0.1 - 0.01))
    display.drag(knob, cy, left + CONTROL_WIDTH + 20, cy, steps=12)
    wider = shot_until(display, "h09-wider", lambda i: changed_pixels(i, smooth, box) > 300)
    check(changed_pixels(wider, smooth, box) > 300, "the slider dragged in the panel does not redraw the curve")
    panel.rest_pointer()
    display.key("ctrl+z")
    back = shot_until(display, "h10-undone", lambda i: same(i, smooth, box))
    check(same(back, smooth, box), "Ctrl+Z did not give the curve of before the drag back")
    escape_closes(display, panel, "Histogram", "histogram")

    # Opened again: a new window, in its place.
    display.settle(0.5)
    double_click(display, drawn_point(empty, back, box))
    again = Panel(display, "Histogram")
    check(again.window != panel.window, "the panel came back in the window that closed")
    escape_closes(display, again, "Histogram", "histogram again")
    screens.no_faults(display)


def main():
    screens.run_steps([line_plot_panel, histogram_panel], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
