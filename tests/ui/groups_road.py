#!/usr/bin/python3
"""A command's settings under their groups' tabs, and its note's popover,
under a real X server (Xvfb) with real input (XTEST through xdotool).

Group tabs: with the bundled CSV and a graph, Commands › Histogram adds a
histogram whose row, opened by its triangle, shows GTK's notebook tabs over
its settings (the frame log names a strip of GTK toggle buttons read out as "Settings:
Data, Line, Fill, Legend": no Axes tab while the graph has no split axes), Data open first with its Data pop-up in
sight; the signal column picked there draws bars. The Fill tab clicked
shows the fill's lines in place of the data's (the Data pop-up gone from
the log, the Fill line's control placed), the picture under the strip
changed; the Data tab clicked brings the data's lines back; the row closed
and opened again opens on the tab chosen last.

Short pages: the Legend tab clicked, the row's box ends right after the
page's last line (no stretch as tall as the longest page under it); the
Data tab clicked again, the box grows to hold the data's lines.

Note popover: the row closed, a function added; its gear menu "Add Note" opens the note beside
its row's note button, a window of its own of the note's size with a text
view taking the keys; the typed note stays when Escape closes the popover,
the saved document holds it, and one Ctrl+Z takes the whole note away.

Naming a row: a double click on the histogram's row title opens it for
typing; "Rainfall" and Return name the row (its title on the screen, read
out under its name in the frame log), the saved document's histogram holds
the name as its legend, and one Ctrl+Z gives the row its title back.

    groups_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (TAB_ROW, all_windows, changed_pixels, check, choose, command_rows, # noqa: E402
                     pick_from_pop_up, shot, shot_until, tab_middle, thumbnails)

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
# The histogram among the Commands menu's rows (Group first).
HISTOGRAM_ROW, FUNCTION_ROW = "Histogram", "Function"
HISTOGRAM_GROUPS = ["Data", "Line", "Fill", "Legend"]
# The gear's place in a row (points from its left), and the note popover's size.
GEAR = 254
NOTE_SIZE = (320, 120)


def saved_histograms(path):
    return screens.saved_graph_dicts(path, lambda value: "Histogram" in str(value.get("Type", "")))


def saved_functions(path):
    return screens.saved_graph_dicts(path, lambda value: "Function" in str(value.get("Type", "")))


def changed_between(a, box_a, b, box_b):
    """Pixels that differ between a box of one picture and a box of the same size in another."""
    (ax, ay, ax1, ay1), (bx, by) = box_a, box_b[:2]
    w, h = ax1 - ax, ay1 - ay
    return int((np.abs(a[ay:ay + h, ax:ax + w] - b[by:by + h, bx:bx + w]).sum(axis=2) > 30).sum())


class RowTabs:
    """The opened row's strip of tabs as the frame log places it now: the
    list may scroll when a shorter page makes it shorter, so every place is
    read again from the log."""

    def __init__(self, display, window, log, row):
        self.display, self.row = display, row
        self.widgets = screens.LabelledWidgets(log)
        self.model = screens.ModelWindow(display, window)
        self.label = screens.GROUPS_LABEL + ", ".join(HISTOGRAM_GROUPS)

    def placed(self, name):
        return self.widgets.now().get(name)

    def strip(self):
        return self.display.wait_for(lambda: self.placed(self.label), 10, "the settings' tabs in the frame log")

    def top(self):
        """The row box's top on the screen: the row band over the strip."""
        sx, sy, _, _ = self.strip()
        return self.model.at(sx, sy)[1] - screens.ROW_BAND

    def tab(self, title):
        sx, sy, _, _ = self.strip()
        x, y = tab_middle(HISTOGRAM_GROUPS, title)
        return self.model.at(sx + x, sy + y)

    def page(self):
        """The screen box of the page's first five lines, under the strip."""
        under = self.top() + screens.ROW_BAND + TAB_ROW
        return (self.row[0], under + 2, self.row[2], under + 5 * screens.SETTING_LINE)


def group_tabs(display, window, log, row, top, w, h):
    """The histogram's groups: tabs on the screen, a page each."""
    tabs = RowTabs(display, window, log, row)
    placed = tabs.placed
    tabs.strip()
    with open(log) as f:
        kinds = [line.split()[0] for line in f if line.startswith("widget=") and tabs.label.replace(" ", "_") in line]
    check("widget=GtkFixed" in kinds, f"the tabs are shown by {kinds}, not GTK's buttons")
    sh = tabs.strip()[3]
    check(sh == screens.strip_height(HISTOGRAM_GROUPS) == TAB_ROW, f"the tabs' strip is {sh} high, not one row")
    check(placed("Data") is not None, "the Data pop-up is not in sight on the Data tab, open first")
    opened, _ = shot(display, "g03-data-tab")
    pick_from_pop_up(display, "g04-data-pop-up", (row[0] + 230, top + screens.first_line_middle(HISTOGRAM_GROUPS)),
                     2)  # signal
    graph = (975, 110, w - 10, row[1] - 8)
    drawn = shot_until(display, "g05-bars", lambda i: changed_pixels(opened, i, graph) > 300)
    check(changed_pixels(opened, drawn, graph) > 300, "the histogram of the chosen column is not drawn")
    data_page = tabs.page()
    display.click(*tabs.tab("Fill"))
    fill = display.wait_for(lambda: placed("Fill") if placed("Data") is None else None, 10, "the Fill page")
    check(fill is not None, "the Fill tab did not show the fill's lines")
    display.settle(0.6)
    filled, _ = shot(display, "g06-fill-tab")
    check(changed_between(drawn, data_page, filled, tabs.page()) > 200, "the page under the strip did not change with the tab")
    display.click(*tabs.tab("Data"))
    display.wait_for(lambda: placed("Data") is not None and placed("Fill") is None, 10, "the Data page again")
    display.settle(0.6)
    back, _ = shot(display, "g07-data-again")
    check(changed_between(drawn, data_page, back, tabs.page()) < 40, "the Data tab does not show the data's lines as before")
    return tabs


def close_row_on(display, tabs, title):
    """The row's tab chosen, then the row closed and opened again: it opens on that tab."""
    placed = tabs.placed
    display.click(*tabs.tab(title))
    display.wait_for(lambda: placed(title) is not None, 10, f"the {title} page")
    display.settle(0.6)
    display.click(tabs.row[0] + 12, tabs.top() + 14)
    display.wait_for(lambda: placed(title) is None, 10, "the row closed")
    display.settle(0.8)
    # Closed, the row is back where it was added.
    top = screens.open_command_row(display, tabs.row, "g08-opened-again")
    display.wait_for(lambda: placed(title) is not None, 10, f"the row opened again on the {title} tab")
    check(placed("Data") is None, "the row opened again shows the Data page")
    return top


def row_bottom(display, name, tabs, h):
    """The screenshot and the screen row of the opened row's bottom edge:
    the first row of the border's colour down its left margin under the strip;
    None when the box goes on past the window's bottom."""
    image, _ = shot(display, name)
    # Left of the lines' titles, where no control's frame lies.
    x = tabs.row[0] + 20
    start = tabs.top() + screens.ROW_BAND + TAB_ROW
    column = image[start:h, x]
    edge = np.where((np.abs(column - screens.ROW_BORDER).sum(axis=1) < 12) |
                    (np.abs(column - screens.SELECTION).sum(axis=1) < 12))[0]
    return image, (start + int(edge[0]) if len(edge) else None)


def short_pages(display, tabs, w, h):
    """A short group's page is followed by the row's bottom edge, a long one's lines all held."""
    placed = tabs.placed
    sh = tabs.strip()[3]

    def lowest_line():
        """The bottom edge (screen) of the lowest control of the row in sight
        under the strip (the left panel's controls, right of which the row
        stands, left out)."""
        strip_y = tabs.strip()[1]
        bottoms = [tabs.model.at(0, y + ch)[1] for name, (x, y, cw, ch) in tabs.widgets.now().items()
                   if y > strip_y + sh and not name.startswith(screens.GROUPS_LABEL)
                   and tabs.model.at(x, 0)[0] >= tabs.row[0]]
        return max(bottoms) if bottoms else None

    def holds_its_lines(name):
        _, bottom = row_bottom(display, name, tabs, h)
        last = lowest_line()
        check(last is not None, "the Data page shows no line")
        check(bottom is None or bottom >= last, f"the row ends at {bottom}, over its page's line at {last}")
        return (bottom if bottom is not None else h) - tabs.top()
    data_height = holds_its_lines("g07b-data-page")
    display.click(*tabs.tab("Legend"))
    display.wait_for(lambda: placed("Data") is None and placed("Legend"), 10, "the Legend page")
    display.settle(0.8)
    _, bottom = row_bottom(display, "g07c-legend-page", tabs, h)
    last = lowest_line()
    check(bottom is not None and last is not None, f"the Legend page's row has no bottom edge ({bottom}) or no line")
    # The page's last line, then its 2 points of margin and the row's border.
    check(0 <= bottom - last <= 12, f"the row ends at {bottom}, {bottom - last} pixels under its last line at {last}")
    check(data_height - (bottom - tabs.top()) >= 2 * screens.SETTING_LINE,
          f"the Legend page's row ({bottom - tabs.top()} high) is not shorter than the Data page's ({data_height})")
    display.click(*tabs.tab("Data"))
    display.wait_for(lambda: placed("Data"), 10, "the Data page again")
    display.settle(0.8)
    holds_its_lines("g07d-data-again")


def rename_row(display, log, hist_row, w, h):
    """A double click on the histogram's title, a name typed and Return: the row's name, saved and undone."""
    widgets = screens.LabelledWidgets(log)
    before, _ = shot(display, "g13-before-naming")
    rows = [r for r in command_rows(before, w, h) if abs(r[0] - hist_row[0]) <= 2 and abs(r[1] - hist_row[1]) <= 3]
    check(len(rows) == 1, "the histogram's row is not to be seen where it was added")
    top = rows[0][1]
    title = (hist_row[0] + 140, top + 14)
    display.xdotool("mousemove", "--sync", *title)
    display.xdotool("click", "--repeat", "2", "--delay", "80", "1")
    display.settle(0.8)
    shot(display, "g14-title-editing")
    display.key("ctrl+a")
    display.type("Rainfall")
    display.key("Return")
    display.wait_for(lambda: widgets.now().get("Rainfall"), 10, "the row read out under its new name")
    band = (hist_row[0] + 100, top + 4, hist_row[2] - 50, top + 24)
    # The name is read out as the model takes it; the row's repaint follows.
    named = shot_until(display, "g15-row-named", lambda i: changed_pixels(before, i, band) > 80)
    check(changed_pixels(before, named, band) > 80, "the row's title on the screen did not change")
    saved = os.path.join(display.folder, "note.ambrl")
    screens.saved_by_keys(display, saved, (hist_row[0] + 150, top + 14))
    legends = [d.get("Legend") for d in saved_histograms(saved)]
    check(len(legends) == 1 and "Rainfall" in str(legends[0]), f"the saved histogram's legend is {legends}")
    display.key("ctrl+z")
    display.wait_for(lambda: widgets.now().get("Histogram of signal"), 10, "the row's title back after Ctrl+Z")
    undone = shot_until(display, "g16-name-undone", lambda i: changed_pixels(before, i, band) < 40)
    check(changed_pixels(before, undone, band) < 40, "after Ctrl+Z the row does not show its title as before")


def note_popover(display, w, h, hist_row, hist_top):
    """The gear's Add Note: the popover beside the note button, typed into, one undo step."""
    # The histogram's row closed; a function (whose gear menu is short) added under it.
    display.click(hist_row[0] + 12, hist_top + 14)
    display.settle(1.0)
    closed, _ = shot(display, "g09-closed")
    listed = len(command_rows(closed, w, h))
    choose(display, "Commands", FUNCTION_ROW)
    added = shot_until(display, "g09b-function", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == listed + 1, "the function has no row")
    row = rows[-1]
    top = row[1]
    before = all_windows(display)
    display.click(row[0] + GEAR + 9, top + 14)
    _, _, lines = screens.popup_rows(display, before, "g10-gear-menu")
    check(len(lines) >= 2, f"the gear's menu shows {len(lines)} rows")
    # "Add Note" is the row above "Help", the last.
    add = lines[-2]
    display.click(add[2] + 10, (add[0] + add[1]) // 2)

    def sized(window):
        try:
            _, _, w, h = display.geometry(window)
        except AssertionError:
            return False
        return abs(w - NOTE_SIZE[0]) <= 2 and abs(h - NOTE_SIZE[1]) <= 2
    popover = display.wait_for(lambda: next((w for w in all_windows(display) - before if sized(w)), None), 15,
                               "the note's popover")
    px, py, pw, ph = display.geometry(popover)
    # The note button sits in the 30 pixels right of the row's box; the
    # popover lies beside it, on its right where the screen has room, else on its left.
    button = (row[2] + 3, row[2] + 24)
    beside = abs(px - button[1]) < 14 or abs(px + pw - button[0]) < 14
    check(beside and py <= top + 30 and py + ph >= top,
          f"the popover at {px},{py} ({pw}x{ph}) is not beside the row's note button ({button}, {top})")
    display.settle(0.8)
    empty, _ = shot(display, "g11-note-open")
    display.type("Binned by decade")
    typed = shot_until(display, "g12-note-typed",
                       lambda i: changed_pixels(empty, i, (px, py, px + pw, py + ph)) > 100, 10)
    check(changed_pixels(empty, typed, (px, py, px + pw, py + ph)) > 100, "the typed note does not show")
    display.key("Escape")
    display.wait_for(lambda: popover not in all_windows(display), 10, "the popover closed by Escape")
    display.settle(0.8)
    saved = os.path.join(display.folder, "note.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    notes = [f.get("Comment Note") for f in saved_functions(saved)]
    check(notes == ["Binned by decade"], f"the saved function's note is {notes}")
    display.xdotool("mousemove", "--sync", row[0] + 150, top + 14)
    display.key("ctrl+z")
    display.settle(1.0)
    screens.saved_by_keys(display, saved, (row[0] + 150, top + 14))
    notes = [f.get("Comment Note") for f in saved_functions(saved)]
    check(notes == [None], f"after one Ctrl+Z the saved note is {notes}")


def groups_road(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    display.start([PROGRAM, CSV], cwd=display.folder)
    window = display.wait_window(screens.document_window(CSV))
    display.settle(2.0)
    _, _, w, h = display.geometry(window)
    choose(display, "Graph", "New Graph")
    graph = shot_until(display, "g01-graph", lambda i: thumbnails(i) == 2)
    listed = len(command_rows(graph, w, h))
    choose(display, "Commands", HISTOGRAM_ROW)
    added = shot_until(display, "g02-added", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == listed + 1, "the histogram has no row")
    row = rows[-1]
    top = screens.open_command_row(display, row, "g02b-histogram")
    tabs = group_tabs(display, window, log, row, top, w, h)
    short_pages(display, tabs, w, h)
    top = close_row_on(display, tabs, "Fill")
    note_popover(display, w, h, row, top)
    rename_row(display, log, row, w, h)
    screens.no_faults(display)


def main():
    screens.run_steps([groups_road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
