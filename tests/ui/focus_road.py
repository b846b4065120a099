#!/usr/bin/python3
"""A document made with the keys alone under a real X server (Xvfb), every
step a key typed through XTEST (xdotool): Ctrl+O opens a CSV, the Graph
menu (Alt+G) adds a graph and the Commands menu (Alt+C) a histogram by
its letter, h; F6 takes the keys from the table to the graph (a blue frame
round the graph area) and on to the command list, Tab walks the rows'
controls until the histogram's row has the keys (its outline in the focus
ring's blue), Up takes them and the selection to the row above and Down
back, Right opens it, Tab reaches its groups' tabs (Right opens the Line group, Left the
Data group again; the open tab is ringed while the strip has the keys)
and then its Data pop-up (the ring round it), Space
opens the list and Down and Return pick a column, drawn as bars; Ctrl+S
saves the document, whose histogram holds the column. Tab goes on to
Spacing, whose second item (Space, Down, Return) brings in a Step Size
line: Spacing keeps the keys and Tab goes on to Step Size. F6 once more comes round to
the table (the cell cursor on its first cell); Tab moves the cursor along
the row and, at its last column, leaves the table for the graph; Control+Tab
goes on to the command list and Shift+F6 back to the graph. The Menu key
opens the context menu of the cell under the cursor, Shift+F10 in the
command list that of the row with the keys; with the graph framed,
Shift+F10 opens the graph's at its middle, Escape closes it, and the Menu
key opens it again, where Down, Right into Graph Style, Down and Return
pick its grid, drawn and saved (Ctrl+S).

The graph's context menu (a right press on it) fits the screen: its
groups are rows that open their own menus, the Copy group among them.

    focus_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from import_alert_road import choose_through_chooser  # noqa: E402
from screens import all_windows, changed_pixels, check, shot, shot_until, thumbnails  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
FOCUS = (53, 132, 228)
# Down presses from the Commands menu's first row to the histogram's (Group first).
HISTOGRAM_DOWNS = 22
HISTOGRAM_GROUPS = ["Data", "Line", "Fill", "Legend"]  # no Axes tab while the graph has no split axes
# The graph area of a 1300 x 770 window (screen pixels, its frame included): right of the
# table, above the command list.
GRAPH = (965, 105, 1305, 333)
SCREEN_HEIGHT = 1000
# The table's first row (screen pixels): its two cells, and the second alone.
TABLE = (318, 136, 470, 160)
SECOND_CELL = (397, 136, 470, 160)


def focus_blue(image, box):
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1]
    return int((np.abs(part - np.array(FOCUS)).sum(axis=2) < 40).sum())


def outlined_rows(image, w, h, colour):
    """Rows of the command list outlined in the colour: their edges (runs over 150 long)."""
    region = image[110:h, 250:w]
    blue = np.abs(region - np.array(colour)).sum(axis=2) < 30
    return [110 + y for y in range(region.shape[0]) if any(b - a > 150 for a, b in screens.runs(blue[y], 1))]


def focused_rows(image, w, h):
    """Rows of the command list outlined in the focus ring's blue."""
    return outlined_rows(image, w, h, FOCUS)


def menu_by_keys(display, opener, downs, name):
    """Opens a menu of the bar by its letter and picks the row `downs` below its first by the arrows."""
    display.key(opener)
    display.settle(0.8)
    shot(display, name + "-open")
    for _ in range(downs):
        display.key("Down")
    display.settle(0.3)
    shot(display, name + "-row")
    display.key("Return")
    display.settle(1.0)


def tab_until(display, name, condition, most=40):
    """Tab, one press at a time, until the screenshot shows the condition; the screenshot."""
    for n in range(most):
        display.key("Tab")
        display.settle(0.25)
        image, _ = shot(display, f"{name}-{n + 1}")
        if condition(image):
            return image, n + 1
    check(False, f"{most} presses of Tab did not reach {name}")


def saved_histograms(path):
    return screens.saved_graph_dicts(path, lambda value: "Histogram" in str(value.get("Type", "")))


def keyboard_document(display):
    """Open, graph, histogram, its column and a save: keys only."""
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    display.start([PROGRAM], cwd=display.folder)
    display.wait_window("Untitled")
    display.settle(2.0)
    choose_through_chooser(display, "ctrl+o", CSV)
    window = display.wait_for(lambda: display.windows(screens.document_window(CSV)), 20, "the CSV's window")[-1]
    _, _, w, h = display.geometry(window)
    display.settle(1.5)
    table, _ = shot(display, "f01-table")
    menu_by_keys(display, "alt+g", 0, "f02-graph-menu")
    graph = shot_until(display, "f03-graph", lambda i: thumbnails(i) == 2)
    check(thumbnails(graph) == 2, "Alt+G and Return added no graph")
    # The Commands menu's letter "h" is the histogram's (its first letter, no other item's).
    display.key("alt+c")
    display.settle(0.8)
    shot(display, "f04-commands-menu-open")
    display.key("h")
    display.settle(1.0)
    added, _ = shot(display, "f05-histogram-added")
    rows = screens.command_rows(added, w, h)
    check(len(rows) >= 2, f"the command list shows {len(rows)} rows after the histogram was added")

    # F6: the graph has the keys, framed in blue; F6 again: the command list's first control.
    check(focus_blue(added, GRAPH) < 200, "the graph is framed before F6")
    display.key("F6")
    framed = shot_until(display, "f06-f6-graph", lambda i: focus_blue(i, GRAPH) > 600, 10)
    check(focus_blue(framed, GRAPH) > 600, "F6 from the table did not frame the graph")
    display.key("F6")
    listed = shot_until(display, "f07-f6-commands", lambda i: focus_blue(i, GRAPH) < 200, 10)
    check(focus_blue(listed, GRAPH) < 200, "the second F6 left the graph framed")
    commands = (250, rows[0][1] - 4, w, h)
    check(focus_blue(listed, commands) > 30, "the second F6 put no focus ring in the command list")

    # Tab along the rows' controls to the histogram's row (the last), Space opens it.
    _, last_top, _, last_bottom = rows[-1]

    def row_has_keys(image):
        # Its outline's top and bottom, and not the row above's (whose bottom lies next to its top).
        edges = focused_rows(image, w, h)
        return (any(abs(t - last_top) <= 2 for t in edges) and any(abs(t - last_bottom) <= 2 for t in edges) and
                not any(abs(t - rows[-2][1]) <= 2 for t in edges))
    on_row, _ = tab_until(display, "f08-tab-to-histogram", row_has_keys)
    # Up and Down from the row with the keys go to the row above and back, the
    # selection with them (its outline, in the selection's blue).
    def selected_row(image, row):
        edges = outlined_rows(image, w, h, screens.SELECTION)
        return any(abs(t - row[1]) <= 2 for t in edges) and any(abs(t - row[3]) <= 2 for t in edges)
    display.key("Up")
    up = shot_until(display, "f08b-up", lambda i: selected_row(i, rows[-2]), 10)
    check(selected_row(up, rows[-2]) and not selected_row(up, rows[-1]),
          "Up from the histogram's row did not move the keys and the selection to the row above")
    display.key("Down")
    down = shot_until(display, "f08c-down", lambda i: selected_row(i, rows[-1]), 10)
    check(selected_row(down, rows[-1]) and not selected_row(down, rows[-2]),
          "Down did not bring the keys and the selection back to the histogram's row")
    # Right opens the selected row.
    on_row = down
    display.key("Right")
    opened = shot_until(display, "f09-right-opens",
                        lambda i: changed_pixels(on_row, i, (rows[-1][0], rows[-1][3], rows[-1][2],
                                                               min(h, rows[-1][3] + 120))) > 1500, 10)
    check(changed_pixels(on_row, opened, (rows[-1][0], rows[-1][3], rows[-1][2], min(h, rows[-1][3] + 120))) > 1500,
          "Right on the selected row did not open the histogram's settings")
    display.settle(1.0)
    model = screens.ModelWindow(display, window)
    widgets = screens.LabelledWidgets(log)
    display.wait_for(lambda: widgets.now().get("Data"), 10, "the Data pop-up in the frame log")

    def pop_up():
        """The Data pop-up's box on the screen where it is now (the list scrolls to what has the keys)."""
        data = widgets.now().get("Data") or (0, 0, 0, 0)
        x, y = model.at(data[0], data[1])
        return (x - 3, y - 3, x + data[2] + 3, y + data[3] + 3)

    # The groups' tabs take the keys first (the ring round their strip); Right opens Line, Left Data again.
    groups = screens.GROUPS_LABEL + ", ".join(HISTOGRAM_GROUPS)
    display.wait_for(lambda: widgets.now().get(groups), 10, "the groups' tabs in the frame log")

    def strip_ringed(image):
        # The ring's top edge along the strip, where it is now (the list scrolls to what has the keys).
        sx, sy, sw, _ = widgets.now().get(groups) or (0, 0, 0, 0)
        gx, gy = model.at(sx, sy)
        return sw > 60 and focus_blue(image, (gx + 20, gy - 2, gx + sw - 20, gy + 8)) > 100
    strip, _ = tab_until(display, "f10-tab-to-groups", strip_ringed, most=12)
    # The open tab (Data, the first) has the ring itself, not only the strip's
    # empty end: its right side, between it and the Line tab, is ringed.
    sx, sy, sw, _ = widgets.now().get(groups)
    tx, ty, tw = screens.tab_places(HISTOGRAM_GROUPS, sw)[0]
    gx, gy = model.at(sx + tx, sy + ty)
    side = (gx + tw - 10, gy + 6, gx + tw + 2, gy + screens.TAB_ROW - 8)
    check(focus_blue(strip, side) > 10, "the open tab shows no focus ring while the strip has the keys")
    display.key("Right")
    display.wait_for(lambda: widgets.now().get("Data") is None, 10, "the Line group shown by Right")
    display.settle(0.5)
    shot(display, "f10b-right-opens-line")
    display.key("Left")
    display.wait_for(lambda: widgets.now().get("Data") is not None, 10, "the Data group shown again by Left")
    display.settle(0.5)
    ringed, _ = tab_until(display, "f10c-tab-to-data", lambda i: focus_blue(i, pop_up()) > 80)

    # Space opens its list; Down twice from the first item (none, time) and Return: signal.
    before = all_windows(display)
    display.key("space")
    display.wait_for(lambda: all_windows(display) - before, 10, "the Data pop-up's list")
    display.settle(0.8)
    shot(display, "f11-data-list")
    display.key("Down")
    display.key("Down")
    display.key("Return")
    drawn = shot_until(display, "f12-bars", lambda i: changed_pixels(ringed, i, GRAPH) > 300)
    check(changed_pixels(ringed, drawn, GRAPH) > 300, "the histogram of the chosen column is not drawn")
    # The pop-up keeps the keys (and its ring) once its column was picked.
    kept = shot_until(display, "f12b-ring-kept", lambda i: focus_blue(i, pop_up()) > 80, 5)
    check(focus_blue(kept, pop_up()) > 80, "the Data pop-up lost the keys when its column was picked")

    saved = os.path.join(display.folder, "keys.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    # The table's columns: the row numbers, time, signal.
    columns = [d.get("Data") for d in saved_histograms(saved)]
    check(columns == [2], f"the saved histogram's column is {columns}, not signal's")
    spacing_keeps_the_keys(display, model, widgets)

    # F6 goes on round to the table; Tab there moves the cell cursor, and at the last column leaves for the graph.
    display.key("F6")
    display.settle(0.5)
    back = shot_until(display, "f13-f6-table", lambda i: focus_blue(i, TABLE) > 100, 10)
    check(focus_blue(back, GRAPH) < 200, "F6 from the command list framed the graph, not the table")
    check(focus_blue(back, TABLE) > 100, "F6 round to the table shows no cell cursor in it")
    # Tab moves the cursor along its row: from time to signal, then out of the table to the graph.
    display.key("Tab")
    along = shot_until(display, "f14-tab-along-row", lambda i: focus_blue(i, SECOND_CELL) > 60, 10)
    check(focus_blue(along, SECOND_CELL) > 60, "Tab did not move the cell cursor to the row's second cell")
    # The Menu key opens the context menu of the cell under the cursor, at the cell.
    middle = ((SECOND_CELL[0] + SECOND_CELL[2]) // 2, (SECOND_CELL[1] + SECOND_CELL[3]) // 2)
    menu_by_context_key(display, "Menu", "f14b-cell-menu", middle)
    display.key("Tab")
    out = shot_until(display, "f15-tab-out-of-table", lambda i: focus_blue(i, GRAPH) > 600, 10)
    check(focus_blue(out, GRAPH) > 600, "Tab at the table's last column did not go on to the graph")
    # Control+Tab goes on to the command list as F6 does, Shift+F6 back to the graph.
    display.key("ctrl+Tab")
    listed = shot_until(display, "f16-ctrl-tab-commands", lambda i: focus_blue(i, GRAPH) < 200, 10)
    check(focus_blue(listed, GRAPH) < 200 and focus_blue(listed, (250, GRAPH[3], w, h)) > 30,
          "Control+Tab from the graph did not go on to the command list")
    # Shift+F10 there opens the menu of the row whose control has the keys, below the graph.
    menu_by_context_key(display, "shift+F10", "f16b-row-menu", None, below=GRAPH[3])
    display.key("shift+F6")
    again = shot_until(display, "f17-shift-f6-graph", lambda i: focus_blue(i, GRAPH) > 600, 10)
    check(focus_blue(again, GRAPH) > 600, "Shift+F6 from the command list did not go back to the graph")
    grid_by_the_context_menu_keys(display, again, saved)
    screens.no_faults(display)


def spacing_keeps_the_keys(display, model, widgets):
    """From the Data pop-up Tab goes down to Spacing; Space, Down and Return
    choose its second item, which brings in the Step Size line: the lines are
    laid out again, Spacing keeps the keys (its ring), and Tab goes on to Step Size."""
    def ring_on(name):
        def ringed(image):
            box = widgets.now().get(name)
            if not box:
                return False
            # Inside its own box: the ring of the line above or below lies outside it.
            x, y = model.at(box[0], box[1])
            return focus_blue(image, (x + 1, y + 1, x + box[2] - 1, y + box[3] - 1)) > 80
        return ringed
    chosen_from, _ = tab_until(display, "f12c-tab-to-spacing", ring_on("Spacing"), most=8)
    before = all_windows(display)
    display.key("space")
    display.wait_for(lambda: all_windows(display) - before, 10, "the Spacing pop-up's list")
    display.settle(0.5)
    display.key("Down")
    display.key("Return")
    display.wait_for(lambda: widgets.now().get("Step Size"), 10, "the Step Size line the choice brings in")

    def laid_out_again(image):
        # The new line drawn where Orientation was, and the ring on Spacing.
        x, y, bw, bh = widgets.now().get("Step Size")
        sx, sy = model.at(x, y)
        return changed_pixels(chosen_from, image, (sx, sy, sx + bw, sy + bh)) > 100 and ring_on("Spacing")(image)
    kept = shot_until(display, "f12d-spacing-kept", laid_out_again, 5)
    check(laid_out_again(kept), "Spacing lost the keys when its choice laid the lines out again")
    display.key("Tab")
    step = shot_until(display, "f12e-tab-to-step-size", ring_on("Step Size"), 5)
    check(ring_on("Step Size")(step), "Tab from Spacing did not go on to the Step Size line it brought in")
    # Shift+Tab back to Spacing: the keys out of the text for the panes' key (F6) that follows.
    display.key("shift+Tab")
    back = shot_until(display, "f12f-back-to-spacing", ring_on("Spacing"), 5)
    check(ring_on("Spacing")(back), "Shift+Tab from Step Size did not go back to Spacing")


def menu_by_context_key(display, key, name, at, below=0):
    """The key opens a context menu (its middle over `at`, its top there;
    with none, its top below `below`), and Escape closes it."""
    before = all_windows(display)
    display.key(key)
    _, (left, top, right, _), rows = screens.popup_rows(display, before, name)
    placed = left <= at[0] <= right and abs(top - at[1]) <= 20 if at else top > below
    check(len(rows) >= 2 and placed, f"{key} opened no menu at {at or below}: {len(rows)} rows at {(left, top, right)}")
    display.key("Escape")
    display.wait_for(lambda: not (all_windows(display) - before), 10, "Escape to close the context menu")


def grid_of(path):
    return [d.get("Grid X and/or Y") for d in screens.saved_graph_dicts(path, lambda v: "Grid X and/or Y" in v)]


def grid_by_the_context_menu_keys(display, framed, saved):
    """With the graph framed, Shift+F10 opens its context menu at the
    graph's middle and Escape closes it; the Menu key opens it again, Down
    and Right open its Graph Style group (its third row from the end), and
    Down and Return there choose Grid Lines' "x & y" (six rows below the
    first), which draws the grid and is saved."""
    middle = ((GRAPH[0] + GRAPH[2]) // 2, (GRAPH[1] + GRAPH[3]) // 2)
    plot = (GRAPH[0] + 10, GRAPH[1] + 10, GRAPH[2] - 10, GRAPH[3] - 10)
    grid_before = grid_of(saved)
    before = all_windows(display)
    display.key("shift+F10")
    _, (left, top, right, _), rows = screens.popup_rows(display, before, "f18-shift-f10-menu")
    check(left <= middle[0] <= right and middle[1] - 10 <= top <= middle[1] + 40 and len(rows) >= 4,
          f"Shift+F10 opened no menu of {len(rows)} rows at the graph's middle {middle}: {(left, top, right)}")
    display.key("Escape")
    display.wait_for(lambda: not (all_windows(display) - before), 10, "Escape to close the context menu")
    display.key("Menu")
    _, _, rows = screens.popup_rows(display, before, "f19-menu-key")
    for _ in range(len(rows) - 3):
        display.key("Down")
    display.settle(0.3)
    shot(display, "f20-on-graph-style")
    menu = all_windows(display) - before
    display.key("Right")
    display.wait_for(lambda: not (menu & all_windows(display)), 10, "Right to open the Graph Style group's menu")
    screens.popup_rows(display, before, "f21-graph-style")
    for _ in range(6):
        display.key("Down")
    display.settle(0.3)
    shot(display, "f22-on-grid-x-and-y")
    display.key("Return")
    display.wait_for(lambda: not (all_windows(display) - before), 10, "the menu to close once x & y was chosen")
    gridded = shot_until(display, "f23-grid", lambda i: changed_pixels(framed, i, plot) > 300)
    check(changed_pixels(framed, gridded, plot) > 300, "Grid Lines' x & y chosen by the keys drew no grid")
    check(focus_blue(gridded, GRAPH) > 600, "the graph lost the keys to its context menu")
    display.key("ctrl+s")
    display.wait_for(lambda: grid_of(saved) != grid_before, 10, "the saved document's grid to change")


def context_menu_fits(display):
    """The graph's context menu: inside the screen, its Copy group a row that opens a menu of its own."""
    display.start([PROGRAM, CSV], cwd=display.folder)
    display.wait_window(screens.document_window(CSV))
    display.settle(2.0)
    screens.choose(display, "Graph", "New Graph")
    graph = shot_until(display, "c01-graph", lambda i: thumbnails(i) == 2)
    screens.choose(display, "Commands", HISTOGRAM_DOWNS)
    shot_until(display, "c01-histogram", lambda i: changed_pixels(graph, i, GRAPH) > 300)
    before = all_windows(display)
    display.click((GRAPH[0] + GRAPH[2]) // 2, (GRAPH[1] + GRAPH[3]) // 2, button=3)
    image, (left, top, right, bottom), rows = screens.popup_rows(display, before, "c02-context-menu")
    check(0 <= top and bottom <= SCREEN_HEIGHT and len(rows) >= 4,
          f"the context menu at {(left, top, right, bottom)} with {len(rows)} rows does not fit the screen")
    # The last row is Copy's: chosen, it opens the Copy group's own menu.
    a, b, first = rows[-1]
    menu = all_windows(display) - before
    display.click(first + 10, (a + b) // 2)
    display.wait_for(lambda: not (menu & all_windows(display)), 10, "the context menu to give way to the Copy group's")
    _, _, copy_rows = screens.popup_rows(display, before, "c03-copy-group")
    check(len(copy_rows) >= 4, f"the Copy group's menu shows {len(copy_rows)} rows")
    display.key("Escape")
    screens.no_faults(display)


def main():
    screens.run_steps([keyboard_document, context_menu_fits], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
