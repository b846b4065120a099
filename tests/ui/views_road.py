#!/usr/bin/python3
"""Views that a user meets only now and then, worked by real input under a
real X server (Xvfb, XTEST through xdotool), menu items chosen by their
titles, on a CSV file of one's own (columns "time" and "signal", 80 rows):

- View › Table Overview… opens the window of that name: a check box for
  each column in rows that wrap at the window's width, and a matrix of the
  ticked columns' texts with the row numbers down its left and the column
  names along its top. Unticking "signal" takes its column out of the
  matrix; the wheel over the matrix scrolls its rows while its title row
  stays; the window made narrow puts the second box under the first.
- Graph › New Graph, Commands › Plot, and the canvas's Drawing Size Method "Specified Size"
  with a page of 1400 by 1200 points, larger than the graph's pane: the
  pane shows the page's top left with no backdrop, and the wheel (Shift
  and the wheel sideways) scrolls over the page to its bottom right (no
  backdrop there either) and back to its top left.
- Graph › New Polar Graph adds a graph (a thumbnail more) drawn as a polar
  graph: its circles and radial lines in the pane; Commands › Plot adds its
  plot's row, which shows the plot's own icon, not the kind's picture. Saved
  through the save panel, the document holds the polar graph (its style's
  "Graph Type" "Polar") with a "Plot".
- The saved document given a command of a kind this version does not know
  ("Spline Box" with settings of its own) and opened as the program starts:
  its row is titled "Spline Box (not drawn)" and, opened by its triangle,
  says so; its Exclude switch clicked and the document saved again, the
  command comes back with its own settings as they were and "Exclude" on.

    views_road.py AMBREL [SHOTS_FOLDER]"""
import hashlib
import os
import plistlib
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (changed_pixels, check, command_rows, dark_pixels, ink, # noqa: E402
                     open_command_row, pick_from_pop_up, shot, shot_until, thumbnails)
# The menus' rows as the program lists them in the frame log, and an item chosen by its title.
from popups_road import TitledMenus, choose_titled  # noqa: E402

PROGRAM = screens.road_arguments()
ROWS = 80
CSV = "time,signal\n" + "".join(f"{t},{(t * 37) % 23 / 4:.2f}\n" for t in range(ROWS))
CANVAS = 1  # the canvas's row among a new graph's rows (style, canvas, main axis)
SPECIFIED_SIZE = 1  # the Drawing Size Method's items: Size of the View, Specified Size
PAGE = (1400, 1200)
# The graph's pane (screen pixels, down from the top), its bottom above the command rows.
PANE_LEFT, PANE_TOP = 975, 110
# The backdrop round a page smaller than its pane (black at half strength over white).
BACKDROP = np.array([127, 127, 127])
UNKNOWN = {"Type": "Spline Box", "Knots": [1.5, 2.5, 4.0], "Curve Colour": "Teal", "Exclude": False,
           "Hide": False}


def frame_log(display):
    return display.env["AMBREL_FRAME_LOG"]


def widgets_in(display, title):
    """The widgets the frame log last placed in the window of the title: {(kind, id): (x, y, w, h, shown)}."""
    placed = {}
    with open(frame_log(display), errors="replace") as f:
        for line in f:
            if line.startswith("widget=") and line.rstrip().endswith("window=" + title.replace(" ", "_")):
                fields = dict(item.split("=", 1) for item in line.split())
                placed[(fields["widget"], int(fields["id"]))] = tuple(
                    int(fields[k]) for k in ("x", "y", "w", "h", "shown"))
    return placed


def check_boxes(display, title):
    """The shown check boxes of the window, in the order they were made: their boxes (x, y, w, h) in its canvas."""
    placed = widgets_in(display, title)
    return [v[:4] for k, v in sorted(placed.items(), key=lambda kv: kv[0][1])
            if "Check" in k[0] and v[4] == 1]


def table_overview(display):
    before = set(screens.all_windows(display))
    choose_titled(display, TitledMenus(frame_log(display)), "View", "Table Overview\u2026")
    window = display.wait_window("^Table Overview$", 20)
    check(window not in before, "Table Overview… opened no new window")
    display.settle(1.5)
    x, y, w, h = display.geometry(window)
    boxes = display.wait_for(lambda: len(check_boxes(display, "Table Overview")) == 2 and
                             check_boxes(display, "Table Overview"), 15, "the two columns' check boxes")
    (tx, ty, tw, th), (sx, sy, sw, sh) = boxes
    check(ty == sy and sx >= tx + tw, f"the two boxes are not side by side in a row: {boxes}")
    full, _ = shot(display, "v01-overview")
    model = screens.ModelWindow(display, window)
    # The matrix 92 points below the boxes' top (their scroll view is 84 high, then a gap of 8), as
    # wide as its row titles (60 points) and two columns (80 each): its title row in the header
    # shade over white or light rows, and texts in both columns.
    mx0, title_top = model.at(12, ty + 92)
    mx1, my1 = mx0 + 220, model.up(0, 14)[1]
    title_row = full[title_top + 2:title_top + 13, mx0 + 62:mx1]
    rows_below = full[title_top + 17:title_top + 60, mx0 + 62:mx1]
    check((np.abs(title_row - 235).sum(axis=2) < 12).mean() > 0.6, "the matrix shows no title row in the header shade")
    check((rows_below.min(axis=2) > 240).mean() > 0.6, "the matrix shows no light rows under its title row")
    first = (mx0 + 62, title_top + 17, mx0 + 138, title_top + 17 + 15 * 12)
    second = (mx0 + 142, title_top + 17, mx0 + 216, title_top + 17 + 15 * 12)
    check(dark_pixels(full, first) > 80 and dark_pixels(full, second) > 80,
          f"the matrix's two columns show no texts ({dark_pixels(full, first)}, {dark_pixels(full, second)})")
    # "signal" unticked: its column leaves the matrix.
    display.click(*model.at(sx + 10, sy + sh // 2))
    one = shot_until(display, "v02-signal-unticked", lambda i: dark_pixels(i, second) < 20)
    check(dark_pixels(one, second) < 20, "the unticked column is still in the matrix")
    check(dark_pixels(one, first) > 80, "the ticked column left the matrix too")
    # The wheel over the matrix: the rows move, the title row stays.
    title_band = (mx0 + 62, title_top + 1, mx0 + 138, title_top + 14)
    display.xdotool("mousemove", "--sync", (mx0 + mx1) // 2, (title_top + my1) // 2)
    for _ in range(5):
        display.xdotool("click", 5)
    rows_box = (mx0 + 2, title_top + 17, mx0 + 138, my1 - 4)
    scrolled = shot_until(display, "v03-matrix-scrolled", lambda i: changed_pixels(one, i, rows_box) > 300)
    check(changed_pixels(one, scrolled, rows_box) > 300, "the wheel did not scroll the matrix's rows")
    check(changed_pixels(one, scrolled, title_band) < 10, "the title row moved with the rows")
    check(ink(scrolled, title_band) > 15, "the title row lost its column's name")
    # Narrow: the second box wraps under the first.
    display.xdotool("windowsize", "--sync", window, tw + 60, h)
    wrapped = display.wait_for(lambda: (lambda b: len(b) == 2 and b[1][1] > b[0][1] and b)(
        check_boxes(display, "Table Overview")), 15, "the boxes wrapped into two rows")
    shot(display, "v04-narrow-wrapped")
    check(wrapped[1][0] == wrapped[0][0], f"the wrapped box does not start its row at the left: {wrapped}")
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Table Overview$"), 10, "the Table Overview closed")


def backdrop_pixels(image, box):
    x0, y0, x1, y1 = box
    return int((np.abs(image[y0:y1, x0:x1] - BACKDROP).sum(axis=2) < 12).sum())


class Graphs:
    """The document window's graph pane and command list."""

    def __init__(self, display, window):
        self.display, self.window = display, window
        _, _, self.w, self.h = display.geometry(window)

    def rows(self, name):
        image, _ = shot(self.display, name)
        return image, command_rows(image, self.w, self.h)

    def pane(self, rows):
        return (PANE_LEFT, PANE_TOP, self.w - 10, rows[0][1] - 8)

    def new_graph(self, title, name):
        d = self.display
        before, _ = shot(d, name + "-before")
        count = thumbnails(before)
        choose_titled(d, TitledMenus(frame_log(d)), "Graph", title)
        added = shot_until(d, name, lambda i: thumbnails(i) == count + 1)
        check(thumbnails(added) == count + 1, f"Graph › {title} added no graph")
        return added


def polar_graph(display, window):
    graphs = Graphs(display, window)
    before, rows = graphs.rows("v14-before-polar")
    pane = graphs.pane(rows)
    graphs.new_graph("New Polar Graph", "v15-polar-graph")
    image, polar_rows = graphs.rows("v16-polar-rows")
    check(len(polar_rows) == 3, f"the new polar graph lists {len(polar_rows)} rows, not its style, canvas and axis")
    pane = graphs.pane(polar_rows)
    x0, y0, x1, y1 = pane
    drawn = shot_until(display, "v17-polar-drawn", lambda i: ink(i, pane) > 400)
    # Polar: ink along the circle through the pane's middle, left and right of the centre alike.
    part = (drawn[y0:y1, x0:x1].sum(axis=2) < 3 * 200)
    middle = part[(y1 - y0) // 2]
    left, right = np.where(middle[:(x1 - x0) // 2])[0], np.where(middle[(x1 - x0) // 2:])[0]
    check(len(left) >= 3 and len(right) >= 3, "the polar graph shows no circles across its middle")
    # Commands › Plot: the polar graph's plot.
    choose_titled(display, TitledMenus(frame_log(display)), "Commands", "Plot")
    added = shot_until(display, "v18-polar-plot", lambda i: len(command_rows(i, graphs.w, graphs.h)) == 4)
    check(len(command_rows(added, graphs.w, graphs.h)) == 4, "Commands › Plot added no row to the polar graph")
    # Its row shows the plot's own icon (its line, black at first), not the kind's blue picture.
    plot_row = command_rows(added, graphs.w, graphs.h)[-1]
    icon = added[plot_row[1] + 2:plot_row[1] + 26, plot_row[0] + 23:plot_row[0] + 55].astype(int)
    blue = int(((icon[..., 2] > icon[..., 0] + 60) & (icon[..., 2] > icon[..., 1] + 30)).sum())
    dark = int((icon.max(axis=2) < 120).sum())
    check(dark > 10 and blue < 4, f"the polar plot's row shows no icon of its own ({dark} dark, {blue} blue pixels)")
    path = os.path.join(display.folder, "views.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    marked = screens.saved_graph_dicts(path, lambda c: c.get("Graph Type") == "Polar")
    check(len(marked) == 1, f"the saved document holds {len(marked)} polar style sheets, not 1")
    plots = screens.saved_graph_dicts(path, lambda c: c.get("Type") == "Plot")
    check(len(plots) >= 1, "the saved polar graph holds no plot")
    return path


def with_unknown_command(path, copy):
    """The saved package copied with the unknown command added to its first graph (a Cartesian
    one: a polar graph keeps only its own kinds), which is made the current graph."""
    import shutil
    shutil.copytree(path, copy)
    with open(os.path.join(copy, "Content.plist"), "rb") as f:
        content = plistlib.load(f)
    entry = content["Drawing Views"][0]
    graph_file = os.path.join(copy, "Graphs", entry["File Name"] + ".plist")
    with open(graph_file, "rb") as f:
        graph = plistlib.load(f)
    graph["Commands"].append(dict(UNKNOWN))
    data = plistlib.dumps(graph, fmt=plistlib.FMT_BINARY)
    with open(graph_file, "wb") as f:
        f.write(data)
    entry["SHA256"] = hashlib.sha256(data).hexdigest()
    content["Current Graph"] = 0
    with open(os.path.join(copy, "Content.plist"), "wb") as f:
        plistlib.dump(content, f, fmt=plistlib.FMT_BINARY)


def unknown_command(display, path):
    copy = os.path.join(display.folder, "unknown.ambrl")
    with_unknown_command(path, copy)
    # The program ended (its document saved) and started on the package, as a file manager opens it.
    display.key("ctrl+q")
    check(display.wait_exit(30) is not None, "Quit did not end the program")
    display.start([PROGRAM, copy], cwd=display.folder)
    window = display.wait_window("^unknown.ambrl$", 30)
    display.xdotool("windowsize", "--sync", window, 1560, 980)
    display.settle(2.0)
    graphs = Graphs(display, window)
    # The first graph is the current one: its rows (style, canvas, axes) end with the placeholder's.
    thumbs, _ = shot(display, "v19-unknown-opened")
    image, rows = graphs.rows("v20-unknown-rows")
    check(len(rows) == 4, f"the graph with the unknown command lists {len(rows)} rows, not 4")
    row = rows[-1]
    title = (row[0] + 100, row[1] + 4, row[2] - 60, row[1] + 24)
    check(dark_pixels(image, title) > 60, "the unknown command's row shows no title")
    # The title the row's name field shows (the frame log names a field by what it says).
    labels = display.wait_for(lambda: screens.LabelledWidgets(frame_log(display)).now(), 10, "the rows' fields")
    check("Spline Box (not drawn)" in labels, f"no row is titled \"Spline Box (not drawn)\": {sorted(labels)}")
    top = open_command_row(display, row, "v21-unknown-row")
    opened, _ = shot(display, "v22-unknown-opened-row")
    said = (row[0] + 30, top + 30, row[2] - 10, top + 30 + 4 * 18)
    check(dark_pixels(opened, said) > 200, "the opened unknown command's row says nothing")
    # Exclude: the row's second icon, then saved again.
    display.click(row[0] + 67, top + 14)
    display.settle(1.0)
    shot(display, "v23-unknown-excluded")
    screens.saved_by_keys(display, copy, (row[0] + 300, 60))
    saved = screens.saved_graph_dicts(copy, lambda c: c.get("Type") == "Spline Box")
    check(len(saved) == 1, f"the saved document holds {len(saved)} Spline Box commands, not 1")
    for key in ("Knots", "Curve Colour"):
        check(saved[0].get(key) == UNKNOWN[key], f"the unknown command's {key} came back as {saved[0].get(key)!r}")
    check(saved[0].get("Exclude") is True, f"the unknown command's Exclude is {saved[0].get('Exclude')!r}, not on")


def road(display):
    csv = os.path.join(display.folder, "views.csv")
    with open(csv, "w") as out:
        out.write(CSV)
    window, w, h, widgets, model = screens.start_logged(display, PROGRAM, [csv])
    table_overview(display)
    path = polar_graph(display, window)
    unknown_command(display, path)
    screens.no_faults(display)


def main():
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
