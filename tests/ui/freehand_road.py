#!/usr/bin/python3
"""Drawing with the freehand command under a real X server (Xvfb) with real
input (XTEST through xdotool).

A document of the bundled CSV with a graph of its points (made by the batch
mode), opened: Commands › Freehand (the last kind, above Group Selection) adds the command,
its row opened by its triangle shows the editor's square at the top of its
settings; Suggest Ranges gives the editor the graph's data area. A click in
the empty editor places the first point; presses a little beyond the
curve's end, dragged away, draw it on point by point: the editor shows the
stroke with its points, and so does the graph. Ctrl+S saves it and the
saved graph holds the command's points; Ctrl+Z takes the last stretch
back in the editor and in the graph, and the document saved again holds one
point less. Full Backdrop, picked in the Background pop-up, draws the graph's
points under the curve in the editor. The settings scrolled to their foot,
the point table's second row clicked shows its texts in the cells under
the table; a new "XY" typed there with Return moves the point, in the graph
and in the editor, and the saved document holds the typed text; Ctrl+Z
takes it back. The wheel over the point table scrolled sideways floats the
rows' labels at its left edge, gone a second after the wheel rests; floated
again and clicked, it goes at once. The log tells of no faults.

    freehand_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (changed_pixels, check, choose, command_rows, pick_from_pop_up, shot,  # noqa: E402
                     shot_until)

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
TEMPLATE = os.path.join(os.getcwd(), "examples", "signal.ambrls")
# The opened row: its band, then the panel, whose editor square (260 points)
# lies 8 points below the band, 20 points in from the row's left edge.
ROW_BAND, EDITOR_TOP, EDITOR_LEFT, EDITOR_SIDE = 28, 8, 20, 260
# Under it the suggest button, then the strip of the settings' groups' tabs
# and the lines (22 points each) of the group shown, in the command's order:
# the backdrop's is the Data tab's third (under the editor's x and y
# ranges, which it goes with).
FREEHAND_GROUPS = ["Data", "Line", "Fill", "Axes"]
BUTTON, BACKGROUND_LINE = 24, 2
# At the panel's foot, up from its bottom: a margin, the three cells (XY,
# Before, After; lines 22 high, each after a title 44 wide), a gap, and the
# points list (rows 20 high, 8 of them).
FOOT, CELL, CELLS, CELL_TITLE, LIST_ROW, LIST_ROWS = 8, 22, 3, 44, 20, 8
# The stroke, in points of the editor from its top left: the first point,
# then where each stretch is pressed (a little beyond the end) and released.
FIRST = (40, 200)
STRETCHES = (((60, 185), (130, 120)), ((150, 110), (200, 170)), ((215, 185), (235, 60)))


def ink(image, box):
    """Lines and marks (the selected point's grey squares too): darker than 170 in every colour."""
    x0, y0, x1, y1 = box
    return int((image[y0:y1, x0:x1] < 170).all(axis=2).sum())


def drag(display, start, end, steps=12):
    """A press at the start, the pointer moved to the end in steps, the release."""
    display.xdotool("mousemove", "--sync", *start)
    display.settle(0.2)
    display.xdotool("mousedown", 1)
    for i in range(1, steps + 1):
        t = i / steps
        display.xdotool("mousemove", "--sync", round(start[0] + (end[0] - start[0]) * t),
                        round(start[1] + (end[1] - start[1]) * t))
        display.settle(0.03)
    display.xdotool("mouseup", 1)
    display.settle(0.5)


def saved_points(path):
    """The rows of the saved freehand command's points ("Entries")."""
    found = screens.saved_graph_dicts(path, lambda d: d.get("Type") == "Freehand")
    check(len(found) == 1, f"the saved document holds {len(found)} freehand commands, not one")
    return found[0].get("Entries", [])


def saved_ranges(path):
    """The editor's saved ranges, suggested from the graph: not the start's 0 … 1."""
    found = screens.saved_graph_dicts(path, lambda d: d.get("Type") == "Freehand")[0]
    ranges = []
    for key in ("X Range", "Y Range"):
        low, high = (float(v) for v in str(found[key]).split(","))
        ranges.append((low, high))
    check(ranges != [(0, 1), (0, 1)], "Suggest Ranges left the editor's ranges at 0 … 1")
    return ranges


def freehand_drawn(display):
    window, _, _ = screens.filled_document(display, PROGRAM, CSV, TEMPLATE, "f00-started")
    # The window made larger gives the graph the room; its lower divider
    # dragged up gives the command list under it room for the row's settings,
    # the table's divider dragged right leaves the graph about as wide as the
    # editor's backdrop shows it well.
    display.xdotool("windowsize", "--sync", window, 1300, 900)
    display.xdotool("windowmove", "--sync", window, 0, 0)
    display.settle(2.0)
    x, y, w, h = display.geometry(window)
    screens.room_for_commands(display, w, h, 560, "f00a-room-for-commands")
    screens.widen_table(display, w, h, w - 330, "f00a-table-widened")
    before = shot_until(display, "f00b-resized", lambda i: len(command_rows(i, w, h)) > 0)
    listed = command_rows(before, w, h)
    table = screens.table_divider(before, w, h)
    check(table is not None, "no divider between the table and the graph")
    # The graph's area: right of the table, above the command list.
    graph = (x + table + 10, y + 110, x + w - 10, listed[0][1] - 8)
    # The kinds' last, above the menu's closing Group Selection.
    choose(display, "Commands", -2)
    added = shot_until(display, "f01-added", lambda i: len(command_rows(i, w, h)) == len(listed) + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == len(listed) + 1, "Commands › Freehand added no row to the command list")
    row = rows[-1]
    top = screens.open_command_row(display, row, "f02-row")
    left = row[0] + EDITOR_LEFT
    editor_top = top + ROW_BAND + EDITOR_TOP
    editor = (left + 2, editor_top + 2, left + EDITOR_SIDE - 2, editor_top + EDITOR_SIDE - 2)
    opened, _ = shot(display, "f03-opened")
    # An empty editor: a white square with its grey frame.
    face = opened[editor[1]:editor[3], editor[0]:editor[2]]
    check((face > 245).all(axis=2).mean() > 0.97, "the opened settings show no empty editor at their top")
    check(ink(opened, graph) > 500, "the graph is not to be seen above the command list")
    # The editor shows the graph's data area.
    display.click(left + 75, editor_top + EDITOR_SIDE + 4 + 12)
    display.settle(0.8)
    graph_before, _ = shot(display, "f03a-ranges-suggested")

    def at(point):
        return left + point[0], editor_top + point[1]

    # The first point: a click in the empty editor.
    display.click(*at(FIRST))
    first = shot_until(display, "f04-first-point", lambda i: ink(i, editor) > 10)
    check(ink(first, editor) > 10, "a click in the empty editor placed no point")
    drawn = [first]
    for n, (press, release) in enumerate(STRETCHES, 1):
        drag(display, at(press), at(release))
        last = drawn[-1]
        drawn.append(shot_until(display, f"f05-stretch-{n}", lambda i: changed_pixels(last, i, editor) > 100))
        check(changed_pixels(last, drawn[-1], editor) > 100, f"dragging stretch {n} drew nothing in the editor")
    stroke = drawn[-1]
    # The stroke runs from the first point to the last release: ink near both, and along the way.
    for name, point in (("first point", FIRST), ("last release", STRETCHES[-1][1]), ("middle", STRETCHES[0][1])):
        px, py = at(point)
        check(ink(stroke, (px - 6, py - 6, px + 7, py + 7)) > 8, f"the editor's stroke does not reach its {name}")
    graph_ink = changed_pixels(graph_before, stroke, graph)
    check(graph_ink > 150, f"the graph does not draw the stroke ({graph_ink} pixels changed)")

    # Saved with Ctrl+S: the graph holds the command's points, the first one where the click was.
    saved = os.path.join(display.folder, "filled.ambrl")
    screens.saved_by_keys(display, saved, at((130, 20)))
    points = saved_points(saved)
    check(len(points) == 1 + len(STRETCHES), f"the saved command holds {len(points)} points, not {1 + len(STRETCHES)}")
    fx, fy = (float(v) for v in points[0]["XY"].split(","))
    (x0, x1), (y0, y1) = saved_ranges(saved)
    # The editor's ranges across its square, y upward.
    want = (x0 + (x1 - x0) * FIRST[0] / EDITOR_SIDE, y0 + (y1 - y0) * (1 - FIRST[1] / EDITOR_SIDE))
    check(abs(fx - want[0]) < 0.03 * abs(x1 - x0) and abs(fy - want[1]) < 0.03 * abs(y1 - y0),
          f"the first point is saved at {fx},{fy}, not where it was clicked ({want[0]:.3g},{want[1]:.3g})")
    check(all("Before" in p and "After" in p for p in points[1:]), "the drawn stretches were saved without their handles")

    # Ctrl+Z takes the last stretch back, in the editor and in the graph.
    display.xdotool("mousemove", "--sync", *at((130, 20)))
    display.key("ctrl+z")
    undone = shot_until(display, "f06-undone", lambda i: changed_pixels(stroke, i, editor) > 100
                        and changed_pixels(stroke, i, graph) > 30)
    check(changed_pixels(stroke, undone, editor) > 100, "Ctrl+Z changed nothing in the editor")
    px, py = at(STRETCHES[-1][1])
    check(ink(undone, (px - 6, py - 6, px + 7, py + 7)) < ink(stroke, (px - 6, py - 6, px + 7, py + 7)),
          "Ctrl+Z left the last stretch's end in the editor")
    check(changed_pixels(stroke, undone, graph) > 30, "Ctrl+Z did not take the last stretch out of the graph")
    screens.saved_by_keys(display, saved, at((130, 20)))
    check(len(saved_points(saved)) == len(STRETCHES), "the document saved after Ctrl+Z does not hold one point less")

    # Full Backdrop in the Background pop-up: the graph's points drawn under the curve, to trace over.
    lines_top = editor_top + EDITOR_SIDE + 4 + BUTTON + 4
    plain, _ = shot(display, "f07-before-backdrop")
    # The backdrop is on the Data tab: the strip of tabs first, then the page's lines.
    tab = screens.tab_middle(FREEHAND_GROUPS, "Data")
    display.click(row[0] + tab[0], lines_top + tab[1])
    display.settle(0.8)
    lines_top += screens.strip_height(FREEHAND_GROUPS)
    pick_from_pop_up(display, "f07a-background-menu", (row[0] + 220, lines_top + BACKGROUND_LINE * 22 + 11), 3)
    traced = shot_until(display, "f08-backdrop", lambda i: ink(i, editor) > ink(plain, editor) + 300)
    check(ink(traced, editor) > ink(plain, editor) + 300, "Full Backdrop shows nothing of the graph in the editor")
    list_top, list_bottom = point_typed(display, row, graph, saved, (row[0] + 100, y + h - 60))
    row_labels_float(display, row, list_top, list_bottom)
    screens.no_faults(display)


def panel_bottom(image, row):
    """The opened row's foot: the last line of its selection frame inside the row."""
    column = image[:, row[0] + 100]
    marks = np.where(np.abs(column.astype(int) - screens.SELECTION).sum(axis=1) < 30)[0]
    check(len(marks) > 0, "the opened row's frame is not to be seen")
    return int(marks[-1])


def point_typed(display, row, graph, saved, over_lines):
    """The second point's "XY" typed in the cell under the points list."""
    # The wheel over the settings' lines scrolls the command list to the panel's foot.
    display.xdotool("mousemove", "--sync", *over_lines)
    for _ in range(25):
        display.xdotool("click", 5)
    display.settle(1.0)
    scrolled, _ = shot(display, "f09-settings-foot")
    bottom = panel_bottom(scrolled, row)
    list_bottom = bottom - FOOT - CELLS * CELL - 4
    list_top = list_bottom - LIST_ROW * LIST_ROWS
    cells_y = list_bottom + 4 + CELL // 2
    xy_cell = (row[0] + 20 + CELL_TITLE + 40, cells_y)
    cell_box = (row[0] + 20 + CELL_TITLE + 4, cells_y - 5, row[2] - 20, cells_y + 5)
    display.click(row[0] + 60, list_top + LIST_ROW + LIST_ROW // 2)
    chosen = shot_until(display, "f10-second-point-chosen", lambda i: ink(i, cell_box) > 30)
    check(ink(chosen, cell_box) > 30, "the XY cell shows no text for the chosen point")
    before_points = saved_points(saved)
    display.click(*xy_cell)
    display.settle(0.4)
    display.key("ctrl+a")
    display.type("14,-1.2")
    display.key("Return")
    moved = shot_until(display, "f11-point-typed", lambda i: changed_pixels(chosen, i, graph) > 30)
    check(changed_pixels(chosen, moved, graph) > 30, "the typed point did not move the curve in the graph")
    screens.saved_by_keys(display, saved, over_lines)
    points = saved_points(saved)
    check(len(points) == len(before_points) and points[1].get("XY") == "14,-1.2",
          f"the saved points are {points}, the second not at the typed 14,-1.2")
    display.key("ctrl+z")
    back = shot_until(display, "f12-typed-undone", lambda i: changed_pixels(chosen, i, graph) < 10)
    check(changed_pixels(chosen, back, graph) < 10, "Ctrl+Z left the typed point in the graph")
    screens.saved_by_keys(display, saved, over_lines)
    check(saved_points(saved)[1].get("XY") == before_points[1].get("XY"),
          "the document saved after Ctrl+Z does not hold the point as it was")
    return list_top, list_bottom


def row_labels_float(display, row, list_top, list_bottom):
    """The wheel over the point table, scrolled sideways: the row window shows the rows' labels at its left edge.

    A scroll of a table at its left edge shows no window; once the table is
    scrolled to the right, the next wheel scroll floats the labels of the
    rows in sight (their XY) over the table's left edge, dark with light
    text, until a second after the wheel rests."""
    table_left = row[0] + 20
    over = (table_left + 120, list_top + 2 * LIST_ROW)
    display.xdotool("mousemove", "--sync", *over)
    for _ in range(4):
        display.xdotool("click", 7)
    display.settle(2.0)
    sideways, _ = shot(display, "f13-table-scrolled-sideways")
    # The window's place: from 10 points left of the table, 26 wide (the last
    # row, the one for a new point, has an empty label), 5 above and below
    # its scroll view. Its half-black face shows grey where nothing composes
    # it with the screen under it.
    strip = (table_left - 7, list_top + 6, table_left + 13, list_bottom - 6)

    def dark(image):
        x0, y0, x1, y1 = strip
        area = image[y0:y1, x0:x1]
        return float(((area > 90) & (area < 150)).all(axis=2).mean())

    def light_on_dark(image):
        x0, y0, x1, y1 = strip
        return int((image[y0:y1, x0 + 8:x1] > 200).all(axis=2).sum())

    check(dark(sideways) < 0.2, "the point table's left edge is dark before the wheel scroll")
    # Back to the left a step at a time: the table shows all its rows, so only a sideways wheel scrolls it.
    display.xdotool("click", "--repeat", "3", "--delay", "60", 6)
    floating, _ = shot(display, "f14-row-window")
    check(dark(floating) > 0.5, f"no row window at the table's left edge after the wheel ({dark(floating):.2f} dark)")
    check(light_on_dark(floating) > 20, "the row window shows no labels")
    display.settle(1.6)
    gone, _ = shot(display, "f15-row-window-gone")
    check(dark(gone) < 0.2, f"the row window is still to be seen 1.6 s after the wheel rested ({dark(gone):.2f} dark)")

    # Floated again, then clicked: it goes at once, before its second is up.
    display.xdotool("mousemove", "--sync", *over)
    for _ in range(4):
        display.xdotool("click", 7)
    display.settle(1.5)
    display.xdotool("click", "--repeat", "2", "--delay", "60", 6)
    again, _ = shot(display, "f16-row-window-again")
    check(dark(again) > 0.5, f"no row window after the second wheel scroll ({dark(again):.2f} dark)")
    # One more wheel step keeps it up; at once the pointer on it and a click.
    display.xdotool("click", 6, "mousemove", "--sync", table_left + 2, (list_top + list_bottom) // 2, "click", 1)
    clicked, _ = shot(display, "f17-row-window-clicked")
    check(dark(clicked) < 0.2, f"the row window clicked is still to be seen ({dark(clicked):.2f} dark)")


if __name__ == "__main__":
    screens.run_steps([freehand_drawn], Display)
