#!/usr/bin/python3
"""A command's settings under their groups' tabs, and its note's popover,
under a real X server (Xvfb) with real input (XTEST through xdotool).

Group tabs: with the bundled CSV and a graph, Commands › Histogram adds a
histogram whose row, opened by its triangle, shows GTK's notebook tabs over
its settings (the frame log names a strip of GTK toggle buttons read out as "Settings:
Data, Line, Fill, Legend, Axes"), Data open first with its Data pop-up in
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (TAB_ROW, all_windows, changed_pixels, check, choose, command_rows, log_faults,  # noqa: E402
                     pick_from_pop_up, shot, shot_until, tab_middle, thumbnails)

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
# The histogram among the Commands menu's rows (Group first).
HISTOGRAM_ROW, FUNCTION_ROW = 22, 14
HISTOGRAM_GROUPS = ["Data", "Line", "Fill", "Legend", "Axes"]
# The gear's place in a row (points from its left), and the note popover's size.
GEAR = 254
NOTE_SIZE = (320, 120)


def saved_histograms(path):
    return screens.saved_graph_dicts(path, lambda value: "Histogram" in str(value.get("Type", "")))


def saved_functions(path):
    return screens.saved_graph_dicts(path, lambda value: "Function" in str(value.get("Type", "")))


def group_tabs(display, window, log, row, top, w, h):
    """The histogram's groups: tabs on the screen, a page each."""
    widgets = screens.LabelledWidgets(log)
    model = screens.ModelWindow(display, window)
    label = screens.GROUPS_LABEL + ", ".join(HISTOGRAM_GROUPS)

    def placed(name):
        return widgets.now().get(name)
    strip = display.wait_for(lambda: placed(label), 10, "the settings' tabs in the frame log")
    with open(log) as f:
        kinds = [line.split()[0] for line in f if line.startswith("widget=") and label.replace(" ", "_") in line]
    check("widget=GtkFixed" in kinds, f"the tabs are shown by {kinds}, not GTK's buttons")
    sx, sy, sw, sh = strip
    check(sh == screens.strip_height(HISTOGRAM_GROUPS) == TAB_ROW, f"the tabs' strip is {sh} high, not one row")
    check(placed("Data") is not None, "the Data pop-up is not in sight on the Data tab, open first")
    opened, _ = shot(display, "g03-data-tab")
    pick_from_pop_up(display, "g04-data-pop-up", (row[0] + 230, top + screens.first_line_middle(HISTOGRAM_GROUPS)),
                     2)  # signal
    graph = (975, 110, w - 10, row[1] - 8)
    drawn = shot_until(display, "g05-bars", lambda i: changed_pixels(opened, i, graph) > 300)
    check(changed_pixels(opened, drawn, graph) > 300, "the histogram of the chosen column is not drawn")

    def tab(title):
        x, y = tab_middle(HISTOGRAM_GROUPS, title)
        return model.at(sx + x, sy + y)
    under = top + screens.ROW_BAND + TAB_ROW
    page = (row[0], under + 2, row[2], under + 5 * screens.SETTING_LINE)
    display.click(*tab("Fill"))
    fill = display.wait_for(lambda: placed("Fill") if placed("Data") is None else None, 10, "the Fill page")
    check(fill is not None, "the Fill tab did not show the fill's lines")
    filled, _ = shot(display, "g06-fill-tab")
    check(changed_pixels(drawn, filled, page) > 200, "the page under the strip did not change with the tab")
    display.click(*tab("Data"))
    display.wait_for(lambda: placed("Data") is not None and placed("Fill") is None, 10, "the Data page again")
    back, _ = shot(display, "g07-data-again")
    check(changed_pixels(drawn, back, page) < 40, "the Data tab does not show the data's lines as before")
    # Chosen last, the Fill tab is the one the row opens on again.
    display.click(*tab("Fill"))
    display.wait_for(lambda: placed("Fill") is not None, 10, "the Fill page")
    display.click(row[0] + 12, top + 14)
    display.wait_for(lambda: placed("Fill") is None, 10, "the row closed")
    display.settle(0.8)
    # Closed, the row is back where it was added.
    top = screens.open_command_row(display, row, "g08-opened-again")
    display.wait_for(lambda: placed("Fill") is not None, 10, "the row opened again on the Fill tab")
    check(placed("Data") is None, "the row opened again shows the Data page")
    return top


def row_box(display, name, left, top, w, h):
    """The screenshot and the box of the command row whose left edge and top are these."""
    image, _ = shot(display, name)
    boxes = [b for b in command_rows(image, w, h) if abs(b[0] - left) <= 2 and abs(b[1] - top) <= 3]
    check(len(boxes) == 1, f"the row at {left},{top} is not to be seen ({command_rows(image, w, h)})")
    return image, boxes[0]


def short_pages(display, window, log, row, top, w, h):
    """A short group's page is followed by the row's bottom edge, a long one's lines all held."""
    widgets = screens.LabelledWidgets(log)
    model = screens.ModelWindow(display, window)
    label = screens.GROUPS_LABEL + ", ".join(HISTOGRAM_GROUPS)
    strip = display.wait_for(lambda: widgets.now().get(label), 10, "the settings' tabs in the frame log")
    sx, sy, sw, sh = strip

    def lowest_line():
        """The bottom edge (screen) of the lowest control in sight under the strip."""
        bottoms = [model.at(0, y + ch)[1] for name, (x, y, cw, ch) in widgets.now().items()
                   if y > sy + sh and not name.startswith(screens.GROUPS_LABEL)]
        return max(bottoms) if bottoms else None

    def click_tab(title):
        x, y = tab_middle(HISTOGRAM_GROUPS, title)
        display.click(*model.at(sx + x, sy + y))
    click_tab("Data")
    display.wait_for(lambda: widgets.now().get("Data"), 10, "the Data page")
    display.settle(0.8)
    _, (_, _, _, long_bottom) = row_box(display, "g07b-data-page", row[0], top, w, h)
    click_tab("Legend")
    display.wait_for(lambda: widgets.now().get("Data") is None and widgets.now().get("Legend"), 10,
                     "the Legend page")
    display.settle(0.8)
    _, (_, _, _, bottom) = row_box(display, "g07c-legend-page", row[0], top, w, h)
    last = lowest_line()
    check(last is not None, "the Legend page shows no line")
    # The page's last line, then its 2 points of margin and the row's border.
    check(0 <= bottom - last <= 12, f"the row ends at {bottom}, {bottom - last} pixels under its last line at {last}")
    check(long_bottom - bottom >= 2 * screens.SETTING_LINE,
          f"the Legend page's row ({bottom}) is not shorter than the Data page's ({long_bottom})")
    click_tab("Data")
    display.wait_for(lambda: widgets.now().get("Data"), 10, "the Data page again")
    display.settle(0.8)
    _, (_, _, _, again) = row_box(display, "g07d-data-again", row[0], top, w, h)
    check(abs(again - long_bottom) <= 2, f"back on the Data page the row ends at {again}, not {long_bottom}")


def rename_row(display, log, hist_row, w, h):
    """A double click on the histogram's title, a name typed and Return: the row's name, saved and undone."""
    widgets = screens.LabelledWidgets(log)
    before, _ = shot(display, "g13-before-naming")
    rows = [r for r in command_rows(before, w, h) if abs(r[0] - hist_row[0]) <= 2]
    check(len(rows) >= 1, "the histogram's row is not to be seen")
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
    named, _ = shot(display, "g15-row-named")
    band = (hist_row[0] + 100, top + 4, hist_row[2] - 50, top + 24)
    check(changed_pixels(before, named, band) > 80, "the row's title on the screen did not change")
    saved = os.path.join(display.folder, "note.ambrl")
    screens.saved_by_keys(display, saved, (hist_row[0] + 150, top + 14))
    legends = [d.get("Legend") for d in saved_histograms(saved)]
    check(len(legends) == 1 and "Rainfall" in str(legends[0]), f"the saved histogram's legend is {legends}")
    display.key("ctrl+z")
    display.wait_for(lambda: widgets.now().get("Histogram of signal"), 10, "the row's title back after Ctrl+Z")
    undone, _ = shot(display, "g16-name-undone")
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
    window = display.wait_window("Untitled")
    display.settle(2.0)
    _, _, w, h = display.geometry(window)
    choose(display, "Graph", 0)
    graph = shot_until(display, "g01-graph", lambda i: thumbnails(i) == 2)
    listed = len(command_rows(graph, w, h))
    choose(display, "Commands", HISTOGRAM_ROW)
    added = shot_until(display, "g02-added", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == listed + 1, "the histogram has no row")
    row = rows[-1]
    top = screens.open_command_row(display, row, "g02b-histogram")
    top = group_tabs(display, window, log, row, top, w, h)
    short_pages(display, window, log, row, top, w, h)
    note_popover(display, w, h, row, top)
    rename_row(display, log, row, w, h)
    faults = log_faults(display.program_log())
    check(not faults, "the program logged faults:\n" + "\n".join(faults))


def main():
    screens.run_steps([groups_road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
