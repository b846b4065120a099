#!/usr/bin/python3
"""The settings a user types into and picks on the screen, under a real X
server (Xvfb) with real input (XTEST through xdotool): the bundled CSV
opened as the program starts, a graph and a points command added through
the menus and its columns chosen; the marker size typed into its field in
the command's settings (a click on the field, the text selected, typed
over, Backspace, Ctrl+A, Ctrl+X to the clipboard, which another program
reads, Ctrl+V, Return) and the graph drawing bigger markers, then a size
typed and the field left by Tab, the editing going on in the next field,
and a size typed and dropped by Escape, the field showing the setting's
size again; the point colour picked in GTK's colour chooser opened by a
click on the setting's colour well and the markers drawn in it, redone in
the very colour picked; a line plot added through the add-command menu, its
columns chosen, both commands drawn, its colour well showing the colour its
line is drawn in, blue picked there and one Ctrl+Z bringing that colour back; a cell of the data table edited (a
double click, typing, Return) and the graph following. Each change is
undone with Ctrl+Z and redone with Shift+Ctrl+Z, the screen checked each
time. Last, the document saved (the line plot's row left open, saved
open) and opened again with a second y axis, the plot's row open as saved: the
points' label rotation picked from its menu's own items and a click on
their axis grid's upper cell moving them to the second y axis, the saved document holding both; an
extra axis added and its automatic number format picked from its menu, the
axis drawn in it, saved and undone, and its label rotation turned by a real
drag on its dial (the large dial floating around it while the button is
held, gone once it is let go), saved and undone.

The pivot's result (a step of its own), after the canvas's Axes page
showed its Stacking Choice line only once Add X Axis split an axis off (and
no longer after Ctrl+Z), the foreground's gradient kind read whole as the
background's, and the new graph's background
made a gradient of three colours in the canvas's settings, its middle stop
dragged along the gradient's strip and recoloured through its well, saved
and undone: a pivot command added through the
Commands menu, its row opened and the list scrolled with the wheel to the
settings' foot, where the result table's scroll view lies under the
summary line, empty; the time column picked in its Rows pop-up, the foot
again shows the summary line and the table's cells (the row groups and
their counts) in the table's rectangle.

The axis's page (a step of its own): the dates CSV opened, a line plot
added to a new graph and its X set to the row numbers in its row, the main
axis's row opened showing the number formats; the date column picked in
the plot's X pop-up switches the open axis row to its dates' page, and
Ctrl+Z brings the number formats back.

    settings_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder. Screenshots go to the folder when given (to be
looked at), else to the test's temporary folder."""
import math
import os
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (SETTING_LINE, all_windows, changed_pixels, check, choose,  # noqa: E402
                     choose_points_columns, command_rows, dark_pixels, ink, pick_from_pop_up, red,
                     reddish, shot, shot_until, thumbnails)

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
# A date column ("day") and a number column.
DATES_CSV = os.path.join(os.getcwd(), "examples", "dates.csv")

# The extra axis among the add-command menu's items (from 0, the group's
# heading first).
EXTRA_AXIS_ROW = "Extra Axis"
# The line plot's groups (their tabs, in order), and its line style among
# the lines of its Line group.
PLOT_GROUPS = ["Data", "Markers", "Line", "Fill", "Error bars", "Labels", "Legend", "Axes"]
PLOT_LINE_STYLE_LINE = 0
# The pivot among the add-command menu's items, and its settings' foot, up
# from the row's bottom: a margin, the result table (200 points high, 20 in
# from the row's left, 10 from its right), a gap, the summary line.
PIVOT_ROW = 6
PIVOT_FOOT, PIVOT_TABLE, PIVOT_LEFT, PIVOT_RIGHT, PIVOT_GAP, PIVOT_SUMMARY = 8, 200, 20, 10, 4, 18
# The table's signal column, and the middle of its rows (from 1).
SIGNAL_COLUMN_X = 420


def table_row_y(row):
    return 149 + 16 * (row - 1)


def graph_box(w, list_top):
    """The graph area: right of the table, above the command list."""
    return (975, 110, w - 10, list_top - 8)


def tint(image, box):
    """The median colour of the reddish pixels, as red, green, blue."""
    part, mask = reddish(image, box)
    return tuple(int(v) for v in np.median(part[mask], axis=0)) if mask.any() else None


def scroll_list(display, x, y, steps):
    """The wheel over the command list: each step moves it 40 points (up for
    negative steps)."""
    display.xdotool("mousemove", "--sync", x, y)
    for _ in range(abs(steps)):
        display.xdotool("click", 5 if steps > 0 else 4)
    display.settle(0.8)


def start_logged(display, document, title, log_name="frames.log"):
    """The program started on the document with a frame log of its own (the
    road finds setting lines by the names it logs): its window and the log."""
    log = os.path.join(display.folder, log_name)
    display.env["AMBREL_FRAME_LOG"] = log
    display.start([PROGRAM, document], cwd=display.folder)
    window = display.wait_window(title)
    display.settle(2.0)
    return window, log


def settings_road(display):
    work = display.folder
    window, log = start_logged(display, CSV, screens.document_window(CSV))
    x, y, w, h = display.geometry(window)
    # The CSV named on the command line is imported: the table shows its cells.
    started = shot_until(display, "s00-started", lambda i: dark_pixels(i, (0, 100, 800, h)) > 3000)
    check(dark_pixels(started, (0, 100, 800, h)) > 3000, "the table shows no cells of the CSV")
    choose(display, "Graph", "New Graph")
    with_graph = shot_until(display, "s01-graph-added", lambda i: thumbnails(i) == 2)
    check(thumbnails(with_graph) == 2, "no new graph")
    listed = len(command_rows(with_graph, w, h))
    choose(display, "Commands", "Points")
    with_points = shot_until(display, "s02-points-added", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(with_points, w, h)
    check(len(rows) == listed + 1, "the points command has no row")
    row = rows[-1]
    display.click((row[0] + row[2]) // 2, (row[1] + row[3]) // 2)
    display.settle(1.0)
    top = choose_points_columns(display, row, rows[0][1], w)
    box = graph_box(w, rows[0][1])
    drawn, _ = shot(display, "s03-points-drawn")
    lines = screens.SettingLines(display, window, log, row[0], (row[0] + 100, h - 60), (rows[0][1] + 20, h - 100))
    marker_size(display, lines.at("Point Size", group="Markers"), box, drawn)
    marker_colour(display, lines.at("Point Color", 180, group="Markers"), box)
    saved = os.path.join(work, "settings.ambrl")
    points_settings(display, lines, box, saved)
    # The points command's row closed again by its triangle, back at the list's top.
    lines.at("X", group="Data")
    # The pages differ in height, so the list may have scrolled: the row's top found again.
    top = lines.row_top()
    display.click(row[0] + 12, top + 14)
    closed = shot_until(display, "s14-points-closed", lambda i: len(command_rows(i, w, h)) == listed + 1, 10)
    line_plot(display, window, log, closed, w, h, box, saved)
    cell_edit(display, box)
    rotation_and_axis(display, saved, listed)


def undo_and_redo(display, name, before, after, same):
    """Ctrl+Z brings back what the screen showed before the change, and
    Shift+Ctrl+Z what it showed after it."""
    display.key("ctrl+z")
    undone = shot_until(display, name + "-undone", lambda i: same(i, before), 10)
    check(same(undone, before), f"Ctrl+Z did not undo the {name}")
    display.key("ctrl+shift+z")
    redone = shot_until(display, name + "-redone", lambda i: same(i, after), 10)
    check(same(redone, after), f"Shift+Ctrl+Z did not redo the {name}")


def editor_pixels(image, box):
    """The field editor's frame: GTK's accent blue."""
    x0, y0, x1, y1 = box
    return int((np.abs(image[y0:y1, x0:x1] - (53, 132, 228)).sum(axis=2) < 40).sum())


def clipboard_text(display):
    read = subprocess.run(["xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-o"], env=display.env,
                          capture_output=True, text=True, timeout=30)
    return read.stdout


def marker_size(display, at, box, drawn):
    """A click on the marker size's field selects its text ("point"); typed
    over: 123, Backspace, then Ctrl+A and Ctrl+X cut the 12 to the clipboard
    (another program reads it there), Ctrl+V puts it back, and Return ends
    the edit: the markers grow, drawn once the edit ends."""
    field = (at[0] - 110, at[1] - 9, at[0] + 60, at[1] + 9)
    display.click(*at)
    display.settle(0.6)
    editing, _ = shot(display, "s05-size-field-clicked")
    display.type("123")
    display.key("BackSpace")
    display.settle(0.6)
    typed, _ = shot(display, "s06-size-typed")
    check(changed_pixels(editing, typed, field) > 20, "the typed text does not show in the field")
    display.key("ctrl+a")
    display.key("ctrl+x")
    display.settle(0.6)
    cut, _ = shot(display, "s06a-size-cut")
    check(clipboard_text(display) == "12", f"Ctrl+X did not put 12 on the clipboard: {clipboard_text(display)!r}")
    check(changed_pixels(typed, cut, field) > 10, "Ctrl+X left the text in the field")
    display.key("ctrl+v")
    display.settle(0.6)
    pasted, _ = shot(display, "s06b-size-pasted")
    check(changed_pixels(typed, pasted, field) < 10, "Ctrl+V did not bring the 12 back")
    check(changed_pixels(drawn, pasted, box) < 50, "the graph changed before the edit ended")
    display.key("Return")
    # The box holds the axes' numbers too, and the larger circles cover each
    # other: a fifth more ink is well above what a redraw of the same size moves.
    shot_until(display, "s07-size-entered", lambda i: ink(i, box) > ink(drawn, box) * 1.2)
    display.settle(0.5)
    bigger, _ = shot(display, "s07-size-entered")  # once the graph is drawn whole
    check(ink(bigger, box) > ink(drawn, box) * 1.2,
          f"the markers did not grow: ink {ink(drawn, box)} before, {ink(bigger, box)} after")

    def same(image, reference):
        return changed_pixels(image, reference, box) < 30
    undo_and_redo(display, "s08-size", drawn, bigger, same)
    # Tab also takes the typed size, and the editing goes on in the next field.
    display.click(*at)
    display.settle(0.6)
    display.type("20")
    display.key("Tab")
    biggest = shot_until(display, "s08a-size-tabbed", lambda i: ink(i, box) > ink(bigger, box) * 1.2)
    check(ink(biggest, box) > ink(bigger, box) * 1.2, "Tab did not take the typed marker size")
    # The next field of the row, within the eight lines below the size's.
    below = (at[0] - 110, at[1] + 12, at[0] + 60, min(at[1] + 12 + 8 * SETTING_LINE, biggest.shape[0]))
    check(editor_pixels(biggest, below) > 40, "the editing did not go on in the next field")
    check(changed_pixels(bigger, biggest, field) > 10, "the field left by Tab does not show the size taken")
    display.key("Escape")
    display.key("ctrl+z")
    shot_until(display, "s08b-tab-undone", lambda i: same(i, bigger), 10)
    # Escape drops a typed size: the field shows the setting's size again and the graph stays.
    display.settle(0.6)
    shown, _ = shot(display, "s08c-before-escape")
    display.click(*at)
    display.settle(0.6)
    display.type("33")
    display.settle(0.6)
    typed, _ = shot(display, "s08d-typed-before-escape")
    check(changed_pixels(shown, typed, field) > 20, "the size typed before Escape does not show in the field")
    display.key("Escape")
    display.settle(0.8)
    escaped, _ = shot(display, "s08e-escaped")
    check(changed_pixels(shown, escaped, field) < 10, "after Escape the field does not show the setting's size")
    check(same(escaped, bigger), "Escape changed the graph")


def is_red(part):
    return (part[:, :, 0] > 200) & (part[:, :, 1] < 60) & (part[:, :, 2] < 60)


def is_blue(part):
    return (part[:, :, 2] > 170) & (part[:, :, 0] < 60) & (part[:, :, 1] < 130)


def pick_red(display, at, name, swatch=is_red):
    """A click on the colour well at the point opens GTK's colour chooser; a
    red swatch (or one the test tells) picked and Select, the chooser closed."""
    before = all_windows(display)
    display.click(*at)
    screens.pick_in_colour_chooser(display, before, name, swatch)


def marker_colour(display, at, box):
    """A click on the point colour's well opens GTK's colour chooser; a red
    swatch picked and Select: the markers are drawn red."""
    black, _ = shot(display, "s09-before-colour")
    pick_red(display, at, "s10-colour")
    shot_until(display, "s12-colour-chosen", lambda i: red(i, box) > 1000)
    display.settle(0.5)
    coloured, _ = shot(display, "s12-colour-chosen")  # once the graph is drawn whole
    check(red(black, box) == 0 and red(coloured, box) > 1000,
          f"the markers are not drawn in the colour picked ({red(coloured, box)} red pixels)")

    def same(image, reference):
        # As many red pixels (within a tenth), none when there were none.
        return abs(red(image, box) - red(reference, box)) <= red(reference, box) // 10
    undo_and_redo(display, "s13-colour", black, coloured, same)
    # Redone in the very colour picked: the same marks, pixel for pixel.
    display.settle(0.5)
    redone, _ = shot(display, "s13-colour-redone")
    check(tint(redone, box) == tint(coloured, box) and changed_pixels(redone, coloured, box) < 30,
          f"the redone markers are {tint(redone, box)}, picked {tint(coloured, box)} "
          f"({changed_pixels(redone, coloured, box)} pixels differ)")


def saved_settings(path, setting):
    """The settings of the saved document's commands that hold the setting,
    by their setting names (a list, one per command)."""
    return screens.saved_graph_dicts(path, lambda value: setting in value)


def save(display, path):
    """Ctrl+S: the first time through the save panel, then into the same file."""
    if not os.path.exists(path):
        screens.save_through_panel(display, "ctrl+s", path)
        return
    stamp = os.path.getmtime(path)
    display.key("ctrl+s")
    display.wait_for(lambda: os.path.getmtime(path) != stamp, 15, "the document saved again")
    display.settle(0.5)


def pick_last_item(display, name, at):
    """Clicks the pop-up button at the point and the last line of text of the
    menu shown below it."""
    x, y = at
    before, _ = shot(display, name + "-before")
    display.click(x, y)

    def text_rows(image):
        part = image[y + 12:y + 300, x - 60:x + 60]
        changed = np.abs(part.astype(int) - before[y + 12:y + 300, x - 60:x + 60]).sum(axis=2) > 60
        dark = (part.sum(axis=2) < 3 * 120) & changed
        rows = np.where(dark.sum(axis=1) > 2)[0]
        return screens.runs(np.isin(np.arange(part.shape[0]), rows), 3) if len(rows) else []
    menu = shot_until(display, name, lambda i: len(text_rows(i)) >= 2, 10)
    rows = text_rows(menu)
    check(len(rows) >= 2, f"the pop-up menu shows {len(rows)} lines of text ({name})")
    a, b = rows[-1]
    display.settle(0.5)
    # The keys go down the menu's entries to the last one.
    for _ in range(len(rows) - 1):
        display.key("Down")
    display.settle(0.3)
    display.key("Return")
    display.settle(1.0)


def click_last_item(display, name, at):
    """Clicks the pop-up button at the point, then the middle of the last
    line of text on the face of the menu shown below it. Without a
    compositor the menu's shadow is a black band round its face: a click
    there falls outside the menu and closes it, so only the rows of the
    menu's light face count (the first light block below the button, not
    the settings under the band)."""
    x, y = at
    display.click(x, y)

    def lines(image):
        part = image[y + 8:y + 300, x - 60:x + 60]
        ink = part.sum(axis=2) < 3 * 150
        face = (part.min(axis=2) > 230).sum(axis=1) > 40
        blocks = [b for b in screens.runs(face, 3) if b[1] - b[0] > 30]
        if not blocks:
            return []
        top, bottom = blocks[0]
        return [r for r in screens.runs(ink.any(axis=1) & face, 4) if top <= r[0] and r[1] <= bottom]
    found = lines(shot_until(display, name, lambda i: len(lines(i)) >= 2, 10))
    check(len(found) >= 2, f"the pop-up menu shows {len(found)} lines of text ({name})")
    a, b = found[-1]
    display.click(x, y + 8 + (a + b) // 2)
    display.settle(1.0)


def points_of(path):
    """The saved settings of the points command (the one with a marker scheme)."""
    found = saved_settings(path, "Point Marker Scheme")
    check(len(found) == 1, f"the saved document holds {len(found)} points commands")
    return found[0]


def points_settings(display, lines, box, saved):
    """Settings of kinds that had no control before, each changed on its line
    with real input: the legend text typed into its field, the colour
    method and the marker scheme picked from their pop-ups, the label font
    chosen in GTK's font chooser opened by the font button. The saved
    document holds each value; one Ctrl+Z takes the font back."""
    line = lines.at
    save(display, saved)
    before = points_of(saved)
    start, _ = shot(display, "s13a-before-settings")
    at = line("Legend", group="Legend")
    display.click(*at)
    display.settle(0.6)
    display.key("ctrl+a")
    display.type("Signal trace")
    display.key("Return")
    display.settle(0.8)
    typed, _ = shot(display, "s13b-legend-typed")
    field = (at[0] - 60, at[1] - 9, at[0] + 60, at[1] + 9)
    check(changed_pixels(start, typed, field) > 20, "the legend's field does not show the typed text")
    # Its menu: None, a line, then Create Color Scheme, clicked: a new
    # scheme variable, chosen. The marker scheme's pop-up below is worked by keys.
    method = line("Point Color Method", group="Markers")
    # The pop-up's face, wherever its line lays it out (as wide as its longest choice).
    px, _, pw, _ = lines.widgets.now()["Point Color Method"]
    left = lines.window.at(px, 0)[0]
    pop_up = (left, method[1] - 9, left + pw, method[1] + 9)
    unpicked, _ = shot(display, "s13c-colour-method-before")
    click_last_item(display, "s13c-colour-method-pop-up", method)
    picked = shot_until(display, "s13d-colour-method-picked", lambda i: changed_pixels(unpicked, i, pop_up) > 20, 10)
    check(changed_pixels(unpicked, picked, pop_up) > 20, "the colour method's pop-up still shows None")
    pick_last_item(display, "s13e-marker-scheme-pop-up", line("Point Marker Scheme", group="Markers"))
    shot(display, "s13f-marker-scheme-picked")
    # The font button is the right half of the label font's line.
    display.click(*line("Label Font", 255, group="Labels"))
    chooser = display.wait_for(lambda: display.windows("Fonts"), 15, "the font chooser")
    display.settle(1.0)
    shot(display, "s13g-font-chooser")
    display.type("Liberation Serif")
    display.settle(0.8)
    display.key("Down")
    display.key("Return")
    display.wait_for(lambda: not display.windows("Fonts"), 10, "the font chooser closed")
    display.settle(1.0)
    shot(display, "s13h-font-chosen")
    save(display, saved)
    after = points_of(saved)
    check("Signal trace" in str(after.get("Legend")), f"the saved legend is {after.get('Legend')!r}")
    for setting in ("Point Color Method", "Point Marker Scheme"):
        check(after.get(setting) != before.get(setting), f"the saved {setting} did not change: {after.get(setting)!r}")
    method = after.get("Point Color Method")
    check(isinstance(method, dict) and method.get("Type") == "Color Scheme",
          f"the saved colour method is not a colour scheme: {method!r}")
    font = str(after.get("Label Font"))
    check("LiberationSerif" in font, f"the saved label font is {font}")
    # One Ctrl+Z takes the font back, and only the font.
    display.key("ctrl+z")
    display.settle(1.0)
    save(display, saved)
    undone = points_of(saved)
    check("LiberationSerif" not in str(undone.get("Label Font")), f"Ctrl+Z left the font: {undone.get('Label Font')}")
    check(undone.get("Point Marker Scheme") == after.get("Point Marker Scheme"), "Ctrl+Z took more than the font back")


def plot_line_style(display, at, box, both, saved):
    """The line plot's line style picked from its pop-up: No Line, the line
    goes from the graph and the saved document holds no line; Ctrl+Z brings
    the solid line back, in the saved document too."""
    pick_from_pop_up(display, "s23a-line-style-pop-up", at, 0)  # No Line
    # The line, in the second series' colour, goes: its pixels change.
    no_line = shot_until(display, "s23b-no-line", lambda i: changed_pixels(i, both, box) > 300)
    check(changed_pixels(no_line, both, box) > 300, "the line plot still draws its line after No Line")
    save(display, saved)
    styles = [entry["Line Style"] for entry in saved_settings(saved, "Line Style")]
    check(any(isinstance(s, dict) and s.get("Type") == 1 for s in styles), f"the saved line styles are {styles}")
    display.key("ctrl+z")
    pop_up = (at[0] - 70, at[1] - 9, at[0] + 60, at[1] + 9)
    # The graph and the pop-up each show the undone choice (the pop-up may follow a frame later).
    back = shot_until(display, "s23c-line-back", lambda i: changed_pixels(i, both, box) < 30
                      and changed_pixels(i, both, pop_up) < 5, 10)
    check(changed_pixels(back, both, box) < 30, "Ctrl+Z did not bring the line back")
    check(changed_pixels(back, both, pop_up) < 5, "after Ctrl+Z the line style's pop-up does not show the solid line")
    save(display, saved)
    styles = [entry["Line Style"] for entry in saved_settings(saved, "Line Style")]
    check(not any(isinstance(s, dict) and s.get("Type") == 1 for s in styles), f"after Ctrl+Z the saved line styles are {styles}")


def bluish(image, box):
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    return part, (part[:, :, 2] - part[:, :, 0] > 60) & (part[:, :, 2] > 120)


def line_colour(display, at, box, before):
    """The line plot's colour well shows the colour its line is drawn in:
    the style sheet's first line colour, which the points let go of when
    their colour was picked. Blue picked in the colour chooser draws the
    line blue, and one Ctrl+Z draws it in the style's colour again, the well
    showing that colour too."""
    well = (at[0] - 15, at[1] - 4, at[0] + 15, at[1] + 4)
    style_red = np.array([228, 28, 28])
    shown = np.median(before[well[1]:well[3], well[0]:well[2]].reshape(-1, 3), axis=0)
    check(np.abs(shown - style_red).max() < 12, f"the line colour's well shows {shown}, not the line's {style_red}")
    check(bluish(before, box)[1].sum() == 0, "the graph shows blue before any is picked")
    pick_red(display, at, "s23d-line-colour", is_blue)
    recoloured = shot_until(display, "s23e-line-blue", lambda i: bluish(i, box)[1].sum() > 100)
    check(bluish(recoloured, box)[1].sum() > 100, "the line is not drawn in the colour picked")
    display.key("ctrl+z")
    back = shot_until(display, "s23f-line-colour-undone", lambda i: changed_pixels(i, before, box) < 30, 10)
    check(changed_pixels(back, before, box) < 30,
          f"one Ctrl+Z did not draw the line in its own colour again ({changed_pixels(back, before, box)} pixels differ)")
    check(changed_pixels(back, before, well) < 5, "after Ctrl+Z the well does not show the line's colour")


def line_plot(display, window, log, closed, w, h, box, saved):
    """A line plot through the add-command menu, which takes the table's
    first two number columns: the line joins the markers, both drawn; its Y
    column chosen in its settings moves the line, and chosen back draws it
    as before."""
    listed = len(command_rows(closed, w, h))
    choose(display, "Commands", "Plot")
    added = shot_until(display, "s15-plot-added", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == listed + 1, "the line plot has no row")
    # Undone and redone: the row goes and comes back.
    display.key("ctrl+z")
    undone = shot_until(display, "s16-plot-undone", lambda i: len(command_rows(i, w, h)) == listed, 10)
    check(len(command_rows(undone, w, h)) == listed, "Ctrl+Z did not take the line plot away")
    display.key("ctrl+shift+z")
    redone = shot_until(display, "s17-plot-redone", lambda i: len(command_rows(i, w, h)) == listed + 1, 10)
    check(len(command_rows(redone, w, h)) == listed + 1, "Shift+Ctrl+Z did not bring the line plot back")
    # The new plot joins the points of time and signal at once, in a colour
    # of its own beside the points' (a second series is told apart).
    made = shot_until(display, "s18-plot-made", lambda i: changed_pixels(closed, i, box) > 300)
    check(changed_pixels(closed, made, box) > 300, "the new line plot draws no line")
    check(red(made, box) >= red(closed, box) * 0.8, "the points are no longer drawn beside the line")
    row = command_rows(redone, w, h)[-1]
    top = screens.open_command_row(display, row, "s19-plot")

    def line(n):
        return (row[0] + 230, top + screens.first_line_middle(PLOT_GROUPS) + n * SETTING_LINE)

    def same(image, reference):
        return changed_pixels(image, reference, box) < 30
    opened, _ = shot(display, "s20-plot-opened")
    # Y against the row numbers moves the line; Y back to signal draws it as it was.
    pick_from_pop_up(display, "s21-plot-y-rows", line(1), 0)  # the row numbers
    points_only = shot_until(display, "s22-plot-against-rows", lambda i: changed_pixels(i, opened, box) > 300)
    check(changed_pixels(points_only, opened, box) > 300, "the Y pop-up did not move the line")
    pick_from_pop_up(display, "s23-plot-y-pop-up", line(1), 2)  # signal
    both = shot_until(display, "s24-both-drawn", lambda i: same(i, opened))
    check(same(both, opened), "the line of the chosen columns is not the one the new plot drew")
    # The Y pop-up shows the undone and redone choice, and the graph follows.
    y_pop_up = (row[0] + 160, line(1)[1] - 9, row[2] - 10, line(1)[1] + 9)

    def same_with_pop_up(image, reference):
        return same(image, reference) and changed_pixels(image, reference, y_pop_up) < 5
    undo_and_redo(display, "s23-plot-y-column", points_only, both, same_with_pop_up)
    # The line style is on the Line group's page: its tab clicked first.
    tab = screens.tab_middle(PLOT_GROUPS, "Line")
    display.click(row[0] + tab[0], top + screens.ROW_BAND + tab[1])
    display.settle(0.8)
    on_line_tab, _ = shot(display, "s22b-line-tab")
    # The Line page is shorter than the Data page: the list may have scrolled the row down.
    top = screens.opened_row_top(on_line_tab, row)
    check(changed_pixels(on_line_tab, both, box) < 30, "the Line tab changed the graph")
    plot_line_style(display, line(PLOT_LINE_STYLE_LINE), box, on_line_tab, saved)
    # The colour's well, on the line under the style's, is narrower than the
    # other controls: its middle, 20 points into the line's control.
    _, well_y = line(PLOT_LINE_STYLE_LINE + 1)
    well_x = control_left(log, screens.ModelWindow(display, window), "Line Color") + 20
    line_colour(display, (well_x, well_y), box, on_line_tab)
    tab = screens.tab_middle(PLOT_GROUPS, "Data")
    display.click(row[0] + tab[0], top + screens.ROW_BAND + tab[1])
    display.settle(0.5)
    # The row is left open: the document is saved with it open, and it
    # opens open again (the taller Data page may have scrolled the list).
    shown, _ = shot(display, "s24a-plot-left-open")
    rows = command_rows(shown, w, h)
    # The plot's row is the last: taller than a title, or reaching out of sight.
    check(len(rows) == listed or rows[-1][3] - rows[-1][1] > 40, "the line plot's row is no longer open")


def cell_edit(display, box):
    """A double click on a cell of the signal column opens its editor, the
    text selected; 3 and Return store it (and open the next row's cell,
    which Escape leaves unchanged): the graph takes the point up to 3."""
    before, _ = shot(display, "s24-before-cell")
    cell = (SIGNAL_COLUMN_X, table_row_y(5))
    display.xdotool("mousemove", "--sync", *cell)
    display.xdotool("click", "--repeat", 2, "--delay", 80, 1)
    display.settle(0.8)
    opened, _ = shot(display, "s25-cell-editor")
    display.type("3")
    display.key("Return")
    display.settle(0.5)
    display.key("Escape")
    after = shot_until(display, "s26-cell-edited", lambda i: changed_pixels(before, i, box) > 1000)
    check(changed_pixels(before, after, box) > 1000, "the graph did not follow the edited cell")
    x0, y0 = cell
    check(changed_pixels(before, after, (x0 - 40, y0 - 7, x0 + 40, y0 + 7)) > 20, "the cell does not show its new value")

    def same(image, reference):
        return changed_pixels(image, reference, box) < 30
    undo_and_redo(display, "s27-cell", before, after, same)


def with_second_y_axis(path):
    """The saved graph with a second y axis after its main axis, as the
    program writes one (no menu adds one)."""
    import plistlib
    graphs = os.path.join(path, "Graphs")
    for name in sorted(os.listdir(graphs)):
        with open(os.path.join(graphs, name), "rb") as f:
            graph = plistlib.load(f)
        if any("Point Marker Scheme" in c for c in graph["Commands"]):
            break
    name = os.path.join(graphs, name)
    commands = graph["Commands"]
    main_axis = [c.get("Type") for c in commands].index("Main Axis")
    commands.insert(main_axis + 1, {"Type": "Y Axis", "Side": 1, "Relative Size": "1", "Space Before": 3,
                                    "Space Before Pixels": "10", "Open": False})
    with open(name, "wb") as f:
        plistlib.dump(graph, f, fmt=plistlib.FMT_BINARY)
    # The document's list of graphs holds each graph file's digest.
    import hashlib
    content_name = os.path.join(path, "Content.plist")
    with open(content_name, "rb") as f:
        content = plistlib.load(f)
    with open(name, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    for view in content.get("Drawing Views", []):
        if view.get("File Name") == os.path.splitext(os.path.basename(name))[0]:
            view["SHA256"] = digest
    with open(content_name, "wb") as f:
        plistlib.dump(content, f, fmt=plistlib.FMT_BINARY)


def pop_up_middle(lines, name, at):
    """The middle of the named line's pop-up, on the line at `at`: its menu
    opens centred under it, and pick_item reads the menu's lines there."""
    x, _, w, _ = lines.widgets.now()[name]
    return lines.window.at(x + w // 2, 0)[0], at[1]


def pick_item(display, name, at, before, item):
    """Clicks the pop-up button at the point and the item (from 0) among the
    lines of text of its menu, which opens below or, low on the screen,
    above it: the lines of dark text that were not on the screen before."""
    x, y = at

    def menu_lines(image):
        top = max(0, y - 400)
        part, was = image[top:y + 400, x - 40:x + 40], before[top:y + 400, x - 40:x + 40]
        new_ink = (part.sum(axis=2) < 3 * 150) & (np.abs(part - was).sum(axis=2) > 60)
        count = new_ink.sum(axis=1)
        rows = (count > 1) & (count < new_ink.shape[1] * 0.7)  # text, not the menu's frame
        rows[y - top - 12:y - top + 12] = False  # the button itself
        # A sliver (the pressed button's edge under the pointer, the menu's arrow) is no line of text.
        return [(top + a, top + b) for a, b in screens.runs(rows, 4) if b - a >= 5]
    display.click(x, y)
    lines = menu_lines(shot_until(display, name, lambda i: len(menu_lines(i)) > item, 10))
    check(len(lines) > item, f"the pop-up menu shows {len(lines)} items, not more than {item} ({name})")
    a, b = lines[item]
    display.click(x, (a + b) // 2)
    display.settle(1.0)


def rotation_and_axis(display, saved, listed):
    """The document saved, the program quit, and the document given a second
    y axis; opened again, the points command's label rotation picked from
    its pop-up (from Horizontal to Rotated Left) and its Axis pop-up from
    the main pair to the second y axis: the points move, and the saved
    document holds both choices."""
    save(display, saved)
    plots = screens.saved_graph_dicts(saved, lambda value: value.get("Type") == "Plot")
    check(len(plots) == 1 and plots[0].get("Open") is True,
          f"the line plot was not saved open: {[p.get('Open') for p in plots]}")
    before = all_windows(display)
    display.key("ctrl+q")
    if display.wait_exit(5) is None:
        screens.answer_alert(display, before, 1)
        display.wait_exit(20)
    check(not display.running(), "the program did not quit")
    with_second_y_axis(saved)
    # A log of its own for this run of the program (the widgets' numbers start again).
    window, log = start_logged(display, saved, os.path.basename(saved), "frames-reopened.log")
    # The whole screen: the command list below the graph takes the height gained.
    size = tuple(int(v) for v in display.xdotool("getdisplaygeometry").split())
    display.xdotool("windowsize", window, *size)
    display.wait_for(lambda: tuple(display.geometry(window)[2:]) == size, 10, f"the window sized {size}")
    display.settle(1.0)
    x, y, w, h = display.geometry(window)
    # The rows: the graph's own (the y axis among them now), the points, the
    # line plot (saved open, so that its box may reach below the window and
    # not be found): the points' row is the one after the graph's own.
    opened = shot_until(display, "s28-reopened", lambda i: len(command_rows(i, w, h)) >= listed + 2)
    rows = command_rows(opened, w, h)
    check(len(rows) >= listed + 2, f"the reopened graph lists {len(rows)} commands")
    # The line plot's row, under the points' row, open as it was saved: not
    # found, or taller than a title.
    check(len(rows) == listed + 2 or rows[listed + 2][3] - rows[listed + 2][1] > 40,
          "the line plot's row, saved open, opened closed")
    row = rows[listed + 1]
    box = graph_box(w, rows[0][1])
    top = screens.open_command_row(display, row, "s29-points")
    shot(display, "s30-points-opened")
    lines = screens.SettingLines(display, window, log, row[0], (row[0] + 100, h - 60), (rows[0][1] + 20, h - 100))
    at = pop_up_middle(lines, "Labels Rotation", lines.at("Labels Rotation", group="Labels"))
    shown, _ = shot(display, "s31-rotation-before")
    pick_item(display, "s31a-rotation-pop-up", at, shown, 1)  # Rotated Left
    picked, _ = shot(display, "s32-rotation-picked")
    pop_up = (at[0] - 70, at[1] - 9, at[0] + 60, at[1] + 9)
    check(changed_pixels(shown, picked, pop_up) > 20, "the label rotation's pop-up does not show the item picked")
    # Down the list, to the Axis line: the grid of the axes, one column
    # (the x axis) of two rows (the y axes, the main one below).
    lines.at("Axis", group="Axes")
    display.xdotool("mousemove", 2, 2)
    display.settle(0.5)
    gx, gy, gw, gh = lines.widgets.now()["Axis"]
    grid = lines.window.box(gx, gy, gx + gw, gy + gh)
    shown, _ = shot(display, "s33-axis-before")
    display.click(*lines.window.at(gx + gw // 2, gy + gh // 4))  # the upper cell: X axis 1, Y axis 2
    display.xdotool("mousemove", 2, 2)
    moved = shot_until(display, "s34-axis-picked", lambda i: changed_pixels(shown, i, box) > 200)
    check(changed_pixels(shown, moved, box) > 200, "the points did not move to the second y axis")
    check(changed_pixels(shown, moved, grid) > 20, "the axis grid does not show the pair picked")
    save(display, saved)
    points = points_of(saved)
    check(points.get("Labels Rotation") == 2, f"the saved label rotation is {points.get('Labels Rotation')!r}")
    check(points.get("Axis") == {"Which X": 0, "Which Y": 1}, f"the saved axis is {points.get('Axis')!r}")
    # One Ctrl+Z takes the axis back, and only the axis.
    display.key("ctrl+z")
    back = shot_until(display, "s35-axis-undone", lambda i: changed_pixels(shown, i, box) < 30, 10)
    check(changed_pixels(shown, back, box) < 30, "Ctrl+Z did not bring the points back to the main axis")
    save(display, saved)
    points = points_of(saved)
    check(points.get("Axis") == {"Which X": 0, "Which Y": 0} and points.get("Labels Rotation") == 2,
          f"after Ctrl+Z the saved axis is {points.get('Axis')!r}, the rotation {points.get('Labels Rotation')!r}")
    # Back to the top of the list, the points' row closed by its triangle.
    lines.at("X", group="Data")
    # The pages differ in height, so the list may have scrolled: the row's top found again.
    top = lines.row_top()
    display.click(row[0] + 12, top + 14)
    # Closed, the row is a title's height, still selected: where its top was,
    # or higher where the shorter list scrolled back.
    def closed_row(image):
        for r in command_rows(image, w, h):
            edge = image[r[1], row[0] + 100].astype(int)
            selected = min(np.abs(edge - c).sum() for c in (screens.SELECTION, screens.FOCUS_OUTLINE)) < 30
            if r[3] - r[1] < 40 and selected:
                return r
        return None
    closed = shot_until(display, "s36-points-closed", lambda i: closed_row(i) is not None, 10)
    points_row = closed_row(closed)
    check(points_row is not None, "the points' row did not close")
    # The line plot's row, saved open, closed by its triangle under the
    # points' row: a title's height then, where open it was taller or
    # reached out of sight.
    listed_then = command_rows(closed, w, h)
    was_tall = listed_then[-1][3] - listed_then[-1][1] > 40
    display.click(row[0] + 12, points_row[1] + 30 + 14)

    def plot_closed(image):
        now = command_rows(image, w, h)
        return len(now) > len(listed_then) or (was_tall and len(now) == len(listed_then) and now[-1][3] - now[-1][1] < 40)
    both = shot_until(display, "s36a-plot-closed", plot_closed, 10)
    check(plot_closed(both), "the line plot's row did not close")
    extra_axis_format(display, saved, w, h, box, lambda row: screens.SettingLines(
        display, window, log, row[0], (row[0] + 100, h - 60), (rows[0][1] + 20, h - 100)))


def extra_axis_format(display, saved, w, h, box, lines_of):
    """An extra axis added through the menu, its automatic number format
    picked from its pop-up's own items (Scientific): the axis's numbers are
    drawn again in the new format, the saved document holds the format's
    tag, and one Ctrl+Z brings the standard format back, on the screen and
    in the saved document."""
    listed = command_rows(shot(display, "s37-before-extra-axis")[0], w, h)
    choose(display, "Commands", EXTRA_AXIS_ROW)
    added = shot_until(display, "s38-extra-axis-added", lambda i: len(command_rows(i, w, h)) == len(listed) + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == len(listed) + 1, "the extra axis has no row")
    drawn = shot_until(display, "s38a-extra-axis-drawn", lambda i: changed_pixels(added, i, box) == 0, 5)
    screens.open_command_row(display, rows[-1], "s39-extra-axis")
    format_lines = lines_of(rows[-1])
    at = pop_up_middle(format_lines, "Automatic Format", format_lines.at("Automatic Format", group="Labels"))
    shown, _ = shot(display, "s40-format-before")
    check(changed_pixels(drawn, shown, box) < 30, "opening the extra axis's row changed the graph")
    pick_item(display, "s40a-format-pop-up", at, shown, 1)  # Scientific
    redrawn = shot_until(display, "s41-format-picked", lambda i: changed_pixels(shown, i, box) > 20)
    check(changed_pixels(shown, redrawn, box) > 20, "the extra axis's numbers were not drawn again in the format picked")
    pop_up = (at[0] - 70, at[1] - 9, at[0] + 60, at[1] + 9)
    check(changed_pixels(shown, redrawn, pop_up) > 20, "the format's pop-up does not show the item picked")
    save(display, saved)
    formats = [entry.get("Automatic Format") for entry in saved_settings(saved, "Automatic Format")]
    check(formats == [2], f"the saved extra axis's formats are {formats}")
    display.key("ctrl+z")
    back = shot_until(display, "s42-format-undone", lambda i: changed_pixels(shown, i, box) < 30, 10)
    check(changed_pixels(shown, back, box) < 30, "Ctrl+Z did not bring the standard format back")
    check(changed_pixels(shown, back, pop_up) < 5, "after Ctrl+Z the format's pop-up does not show Standard")
    save(display, saved)
    formats = [entry.get("Automatic Format") for entry in saved_settings(saved, "Automatic Format")]
    check(formats == [1], f"after Ctrl+Z the saved extra axis's formats are {formats}")
    label_rotation_dial(display, saved, box, lines_of(rows[-1]))


def colour_count(image, box, colour):
    """The pixels in the box near the colour."""
    x0, y0, x1, y1 = box
    return int((np.abs(image[y0:y1, x0:x1] - np.array(colour)).sum(axis=2) < 60).sum())


def dial_centre(image, at):
    """The centre of the rotation dial on the line at `at`: the left end of
    its blue hand (at 0 degrees it points right from the centre)."""
    x, y = at
    band = image[y - 9:y + 10, x - 160:x + 160]
    blue = (band[:, :, 2] > 200) & (band[:, :, 0] < 60) & (band[:, :, 1] < 60)
    ys, xs = np.nonzero(blue)
    check(len(xs) > 3, "no dial's blue hand on the Label Rotation line")
    return x - 160 + int(xs.min()), y - 9 + int(round(ys.mean()))


def light(image, x, y, near=2):
    """Whether a pixel within `near` of the point is light grey or white."""
    x, y = int(round(x)), int(round(y))
    part = image[y - near:y + near + 1, x - near:x + near + 1]
    return bool((part > 140).all(axis=2).any())


def held_dial(display, before, cx, cy, x1, y1, steps=6):
    """A real drag on the dial whose centre is (cx, cy) to (x1, y1): while
    the button is held the large dial floats around the small one (its dark
    band over -90 to 90 degrees, the white ticks of every 15 degrees, the
    white knob on the angle snapped to, 30 for this drag), and once the
    button is let go it is gone, the program's log telling of no fault
    that its window brought."""
    faults = screens.log_faults(display.program_log())
    display.xdotool("mousemove", "--sync", cx, cy)
    display.xdotool("mousedown", 1)
    # The hand's left end lies past the dot (radius 2) at the dial's centre.
    cx -= 2
    for i in range(1, steps + 1):
        display.xdotool("mousemove", "--sync", cx + (x1 - cx) * i // steps, cy + (y1 - cy) * i // steps)
        time.sleep(0.03)

    def along(radius, degrees):
        a = math.radians(degrees)
        return cx + radius * math.cos(a), cy - radius * math.sin(a)

    def knob(image, degrees):
        # The knob's white disc (radius 4) fills most of a 7-pixel square at its place.
        x, y = (int(round(v)) for v in along(37, degrees))
        return int((image[y - 3:y + 4, x - 3:x + 4] >= 240).all(axis=2).sum()) >= 15

    def big_dial(image):
        return knob(image, 30) and not knob(image, 60)

    held = shot_until(display, "s43b-dial-held", big_dial, 10)
    check(knob(held, 30), "no large dial's knob at 30 degrees while the dial is held")
    check(not knob(held, 60), "the large dial's knob is not at the angle turned to")
    # The ticks are one pixel wide: lighter than the band near their places.
    ticks = [a for a in range(-90, 91, 15) if a != 30 and light(held, *along(37, a))]
    check(len(ticks) >= 10, f"the large dial shows ticks at only {ticks} degrees")
    # Between the track's inner edge and the ticks, midway between two ticks: the dark band.
    band = [a for a in np.arange(-82.5, 83, 15) if held[tuple(int(round(v)) for v in along(33, a)[::-1])].max() < 120]
    check(len(band) >= 10, f"the large dial's dark band shows only at {band} degrees")
    display.xdotool("mouseup", 1)
    # Right of the small dial, where only the large one drew: as it was before the press.
    right = (int(cx) + 12, int(cy) - 46, int(cx) + 47, int(cy) + 47)
    check(changed_pixels(before, held, right) > 300, "the large dial does not cover the place right of the small one")
    gone = shot_until(display, "s43c-dial-let-go", lambda i: changed_pixels(before, i, right) < 40, 10)
    check(changed_pixels(before, gone, right) < 40, "the large dial stays after the button is let go")
    new = [f for f in screens.log_faults(display.program_log()) if f not in faults]
    check(not new, "the program's log tells of faults during the dial's drag: " + " | ".join(new[:3]))


def label_rotation_dial(display, saved, box, lines):
    """The extra axis's label rotation turned by a real drag on its dial,
    from its centre up and to the right (about 37 degrees, snapped to 30):
    the dial's hand and the field beside it show the angle, the axis's
    numbers are drawn turned, the saved document holds 30, and one Ctrl+Z
    brings 0 back."""
    at = lines.at("Label Rotation", group="Labels")
    shown, _ = shot(display, "s43-dial-before")
    cx, cy = dial_centre(shown, at)
    # Screen y grows downward: up and right is 37 degrees counter-clockwise.
    held_dial(display, shown, cx, cy, cx + 40, cy - 30)
    # The field left of the dial; the dial itself, let go (its face no longer
    # the selection's: inside its rim, clear of the row's outline just below).
    field = (cx - 60, cy - 8, cx - 14, cy + 8)
    dial = (cx - 9, cy - 9, cx + 10, cy + 10)
    face = (cx - 6, cy - 6, cx + 7, cy + 7)
    def settled(image):
        return (changed_pixels(shown, image, box) > 20 and changed_pixels(shown, image, field) > 5 and
                colour_count(image, face, screens.SELECTION) < 10)
    turned = shot_until(display, "s44-dial-turned", settled)
    check(changed_pixels(shown, turned, box) > 20, "the axis's numbers were not drawn turned")
    check(changed_pixels(shown, turned, field) > 5, "the field beside the dial does not show the angle turned to")
    check(colour_count(turned, face, screens.SELECTION) < 10, "the dial still looks held after the release")
    check(changed_pixels(shown, turned, dial) > 5, "the dial's hand does not show the angle turned to")
    save(display, saved)
    angles = [entry.get("Label Rotation") for entry in saved_settings(saved, "Label Rotation")]
    check(angles == [30], f"after the dial's drag the saved label rotations are {angles}")
    display.key("ctrl+z")
    back = shot_until(display, "s45-dial-undone", lambda i: changed_pixels(shown, i, box) < 30, 10)
    check(changed_pixels(shown, back, box) < 30, "Ctrl+Z did not bring the axis's numbers back upright")
    save(display, saved)
    angles = [entry.get("Label Rotation") for entry in saved_settings(saved, "Label Rotation")]
    check(angles == [0], f"after Ctrl+Z the saved label rotations are {angles}")


def opened_row_bottom(image, row):
    """The opened row's foot on the screen: the last line of its selection
    frame across the row; none while the frame's foot is out of sight."""
    column = image[110:, row[0] + 100]
    marks = np.where(np.abs(column - screens.SELECTION).sum(axis=1) < 30)[0]
    return 110 + int(marks[-1]) if len(marks) else None


def to_settings_foot(display, name, row, over):
    """The wheel over the settings turned until the list rests at its end,
    the opened row's foot in sight: the screenshot and the foot's screen row."""
    last = None
    for n in range(15):
        scroll_list(display, *over, 20)
        image, _ = shot(display, f"{name}-{n}")
        bottom = opened_row_bottom(image, row)
        # At the list's end the wheel moves it no further.
        if bottom is not None and bottom == last and bottom - PIVOT_FOOT - PIVOT_TABLE > 120:
            return image, bottom
        last = bottom
    check(False, "the wheel never brought the pivot settings' foot into sight")


def pivot_result_table(display):
    window, log = start_logged(display, CSV, screens.document_window(CSV))
    x, y, w, h = display.geometry(window)
    choose(display, "Graph", "New Graph")
    with_graph = shot_until(display, "p01-graph-added", lambda i: thumbnails(i) == 2)
    listed = len(command_rows(with_graph, w, h))
    canvas_gradient(display, window, log, with_graph, w, h)
    # A click on a cell lets go of the columns the import selected, which a
    # new command would take: the pivot starts with none.
    display.click(333, 148)
    display.settle(0.5)
    choose(display, "Commands", PIVOT_ROW)
    added = shot_until(display, "p02-pivot-added", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == listed + 1, "Commands › Pivot added no row")
    row = rows[-1]
    screens.open_command_row(display, row, "p03-pivot-row")
    over = (row[0] + 100, h - 60)

    def table_box(bottom):
        return (row[0] + PIVOT_LEFT + 2, bottom - PIVOT_FOOT - PIVOT_TABLE + 2, row[2] - PIVOT_RIGHT - 2,
                bottom - PIVOT_FOOT - 2)

    def summary_box(bottom):
        top = bottom - PIVOT_FOOT - PIVOT_TABLE - PIVOT_GAP - PIVOT_SUMMARY
        return (row[0] + PIVOT_LEFT, top, row[2] - PIVOT_RIGHT, top + PIVOT_SUMMARY)

    empty, bottom = to_settings_foot(display, "p04-settings-foot", row, over)
    check(dark_pixels(empty, table_box(bottom)) < 20, "the pivot's result table shows cells before any column is chosen")
    # The time column in the Rows pop-up ("Nothing", then the table's columns).
    # The wheel over the lines above the result table (whose own scroll view takes the wheel at the foot).
    lines = screens.SettingLines(display, window, log, row[0], (row[0] + 100, rows[0][1] + 60),
                                 (rows[0][1] + 20, h - 100))
    pick_from_pop_up(display, "p05-rows-pop-up", lines.at("Rows", group="Data"), 1)
    display.settle(1.0)
    filled, bottom = to_settings_foot(display, "p06-settings-foot", row, over)
    cells = dark_pixels(filled, table_box(bottom))
    check(cells > 400, f"the pivot's result table shows no cells for the time column ({cells} dark pixels)")
    check(dark_pixels(filled, summary_box(bottom)) > 60, "the pivot's summary line shows no text")
    screens.no_faults(display)


# The gradient line's parts, from the control's left edge: the kind's
# pop-up (as wide as its titles where the line has the room, this at the
# least), the strip with the stops' markers in its foot, and a well for
# each stop.
GRADIENT_KIND, GRADIENT_WELL, GRADIENT_GAP = 64, 14, 2


def control_parts(log, label):
    """The labelled line's control's parts the frame log shows, as (x,
    width, y, height) in the canvas, left to right."""
    placed = {}
    with open(log) as f:
        for line in f:
            if line.startswith(("widget=", "control=")):
                fields = dict(item.split("=", 1) for item in line.split())
                placed[(line.split("=", 1)[0], fields["id"])] = fields
    return sorted((int(f["x"]), int(f["w"]), int(f["y"]), int(f["h"])) for f in placed.values()
                  if f["shown"] == "1" and f.get("label", "").replace("_", " ") == label)


def control_left(log, window, label):
    """The screen x of the left edge of the labelled line's control, by its
    leftmost part the frame log shows (a gradient line's kind pop-up): the
    line lays its control out after the titles of its page."""
    parts = control_parts(log, label)
    check(parts, f"the frame log shows no part of the {label!r} line")
    return window.at(parts[0][0], 0)[0]


def same_kind_pop_ups(window, log, image):
    """The foreground's gradient line (titled in full, "FG Gradient") shows
    its kind whole as the background's line (titled "Gradient", with room
    to spare) does: both kind pop-ups as wide, their first preset's title
    drawn alike, not cut short."""
    fg, bg = (control_parts(log, label) for label in ("FG Gradient", "Background Gradient"))
    check(fg and bg, "the frame log shows no kind pop-up of the two gradient lines")
    (fx, fw, fy, fh), (bx, bw, by, bh) = fg[0], bg[0]
    check(fw == bw, f"the foreground's kind pop-up is {fw} points wide, the background's {bw}")
    (fl, ft), (bl, bt) = window.at(fx, fy), window.at(bx, by)
    title = image[ft + 2:ft + fh - 2, fl + 4:fl + fw - 20].astype(int)
    check(np.abs(title - image[bt + 2:bt + bh - 2, bl + 4:bl + bw - 20]).sum(axis=2).max() < 60,
          "the foreground's kind pop-up does not draw its title as the background's does")


def three_colour_gradients(path):
    """The saved document's gradients of three colours."""
    return screens.saved_graph_dicts(path, lambda value: "Location of Middle" in value and value.get("Type") == 1001)


def canvas_stacking(display, lines, canvas):
    """How split axes stack shows on the canvas's Axes page, a tab there
    only while the graph has a split axis: a new graph's canvas has no Axes
    tab and no Stacking Choice line; a click on Add X Axis brings the tab,
    whose page holds the line; Ctrl+Z takes both away again, the row as
    tall as before."""
    lines.open_group("Size")
    before, _ = shot(display, "g02a-no-split-axis")
    foot = opened_row_bottom(before, canvas)
    check(foot is not None, "the canvas row's foot is not in sight")
    check("Axes" not in lines.groups()[1], "the canvas has an Axes tab on a graph without split axes")
    check("Stacking Choice" not in lines.widgets.now(), "the stacking choice shows on a graph without split axes")
    button = display.wait_for(lambda: lines.widgets.now().get("Add X Axis"), 15, "the Add X Axis button")
    bx, by, bw, bh = button
    display.click(*lines.window.at(bx + bw // 2, by + bh // 2))
    display.wait_for(lambda: "Axes" in (lines.groups() or (None, []))[1], 15, "the canvas's Axes tab once split")
    lines.open_group("Axes")
    display.wait_for(lambda: lines.widgets.now().get("Stacking Choice"), 15, "the stacking choice once split")
    display.xdotool("mousemove", 2, 2)
    shot(display, "g02b-split-axis")
    display.key("ctrl+z")
    display.wait_for(lambda: "Stacking Choice" not in lines.widgets.now(), 15, "the stacking choice gone on undo")
    lines.open_group("Size")
    undone = shot_until(display, "g02c-split-undone", lambda i: opened_row_bottom(i, canvas) == foot, 10)
    check(opened_row_bottom(undone, canvas) == foot, "after Ctrl+Z the canvas row keeps the stacking line")


def canvas_gradient(display, window, log, with_graph, w, h):
    """The graph's background as a gradient of three colours, from the
    canvas's Fill settings: the middle stop dragged along the gradient's
    strip by a real drag, and the middle colour picked in GTK's colour
    chooser opened by its well. The graph's background is drawn anew each
    time, the strip shows the colour picked, the saved document holds the
    new place and colour, and Ctrl+Z takes the colour back. The canvas's
    row is closed again at the end."""
    rows = command_rows(with_graph, w, h)
    check(len(rows) >= 2, "the new graph lists no canvas row")
    canvas = rows[1]  # under the style sheet's row
    box = graph_box(w, rows[0][1])
    screens.open_command_row(display, canvas, "g02-canvas")
    lines = screens.SettingLines(display, window, log, canvas[0], (canvas[0] + 100, h - 60), (rows[0][1] + 20, h - 100))
    canvas_stacking(display, lines, canvas)
    at = pop_up_middle(lines, "Background", lines.at("Background", group="Fill"))
    shown, _ = shot(display, "g03-background-before")
    pick_item(display, "g03a-background-pop-up", at, shown, 3)  # Gradient
    lines.at("Background Gradient", group="Fill")
    # The foreground's gradient line shows while the foreground is a gradient
    # too: compared with the background's, then the foreground put back.
    at = pop_up_middle(lines, "Foreground", lines.at("Foreground", group="Fill"))
    before_fg, _ = shot(display, "g03b-foreground-before")
    pick_item(display, "g03c-foreground-pop-up", at, before_fg, 3)  # Gradient
    lines.at("FG Gradient", group="Fill")
    same_kind_pop_ups(lines.window, log, shot(display, "g03d-two-gradients")[0])
    at = pop_up_middle(lines, "Foreground", lines.at("Foreground", group="Fill"))
    pick_item(display, "g03e-foreground-back", at, shot(display, "g03e-foreground-gradient")[0], 0)  # No Fill
    display.wait_for(lambda: "FG Gradient" not in lines.widgets.now(), 10, "the foreground's gradient line to go")
    display.settle(1.0)
    at = lines.at("Background Gradient", group="Fill")
    left = control_left(log, lines.window, "Background Gradient")
    shown, _ = shot(display, "g04-gradient-before")
    pick_item(display, "g04a-gradient-kind", (left + GRADIENT_KIND // 2, at[1]), shown, 3)  # 3 Colors
    three = shot_until(display, "g05-three-colours", lambda i: changed_pixels(shown, i, box) > 200)
    check(changed_pixels(shown, three, box) > 200, "the graph's background is not drawn in three colours")
    # The strip between the pop-up and the three wells (the control takes
    # the line up to 10 points before the row's right edge); the middle
    # stop's marker in its foot.
    kind = control_parts(log, "Background Gradient")[0][1]
    check(kind >= GRADIENT_KIND, f"the gradient's kind pop-up is {kind} points wide")
    strip_left = left + kind + GRADIENT_GAP
    strip_width = canvas[2] - left - 10 - kind - 2 * GRADIENT_GAP - 3 * (GRADIENT_WELL + GRADIENT_GAP)
    check(strip_width > 12, f"the gradient's strip is {strip_width} points wide")
    marker_y = at[1] + 5
    display.drag(strip_left + strip_width // 2, marker_y, strip_left + strip_width // 5, marker_y, steps=4)
    moved = shot_until(display, "g06-middle-moved", lambda i: changed_pixels(three, i, box) > 200)
    check(changed_pixels(three, moved, box) > 200, "the graph's background did not follow the middle stop")
    # The middle stop's well, the second of the three right of the strip.
    well = strip_left + strip_width + GRADIENT_GAP + GRADIENT_WELL + GRADIENT_GAP + GRADIENT_WELL // 2
    pick_red(display, (well, at[1]), "g07-middle-colour")
    red_drawn = shot_until(display, "g08-middle-red", lambda i: changed_pixels(moved, i, box) > 200)
    check(changed_pixels(moved, red_drawn, box) > 200, "the graph's background is not drawn with the red middle")
    strip = (strip_left, at[1] - 7, strip_left + strip_width, at[1] + 7)
    check(changed_pixels(moved, red_drawn, strip) > 5, "the gradient's strip does not show the middle colour picked")
    saved = os.path.join(display.folder, "gradient.ambrl")
    save(display, saved)
    gradients = three_colour_gradients(saved)
    check(len(gradients) == 1, f"the saved document holds {len(gradients)} gradients of three colours")
    place = float(gradients[0]["Location of Middle"])
    check(0 < place < 0.45, f"the saved middle colour sits at {place}, not where it was dragged")
    red_saved = gradients[0]["Second of Three"]
    display.key("ctrl+z")
    back = shot_until(display, "g09-colour-undone", lambda i: changed_pixels(moved, i, box) < 30, 10)
    check(changed_pixels(moved, back, box) < 30, "Ctrl+Z did not take the middle colour back")
    save(display, saved)
    gradients = three_colour_gradients(saved)
    check(gradients and gradients[0]["Second of Three"] != red_saved, "after Ctrl+Z the saved middle colour is the red")
    # The canvas's row closed by its triangle, the list as it was: the list
    # scrolled back to its top first (the Fill page is taller than the
    # list), where the row's heading is where it was opened, above the split
    # axes' buttons and the pages' tabs.
    lines._scroll(-15)
    display.click(canvas[0] + 12, canvas[1] + 14)
    closed = shot_until(display, "g10-canvas-closed", lambda i: len(command_rows(i, w, h)) == len(rows), 10)
    check(len(command_rows(closed, w, h)) == len(rows), "the canvas's row did not close")


def axis_page_follows_plot(display):
    """The main axis's row open while a line plot's X column is changed in
    the plot's own row: on the row numbers the axis's X settings show the
    number formats; the date column chosen in the plot's X pop-up switches
    them to the dates' page (its two lines' check box) with the axis row
    still open, and Ctrl+Z brings the number formats back."""
    window, log = start_logged(display, DATES_CSV, screens.document_window(DATES_CSV))
    x, y, w, h = display.geometry(window)
    rows = screens.command_in_new_graph(display, "Plot", w, h, ("a01-graph-added", "a02-plot-added", "a03-plot-row"),
                                        "the line plot")
    band = (rows[0][1] + 20, h - 100)
    plot = screens.SettingLines(display, window, log, rows[-1][0], (rows[-1][0] + 100, h - 60), band)
    pick_from_pop_up(display, "a04-x-pop-up", plot.at("X"), 0)  # the row numbers
    display.settle(1.0)
    # The axis's row, third in the list (the list at its top again), opened by its triangle.
    plot.at("Y")
    listed, _ = shot(display, "a05-plot-on-row-numbers")
    axis = command_rows(listed, w, h)[2]
    screens.open_command_row(display, axis, "a06-axis-row")
    lines = screens.SettingLines(display, window, log, axis[0], (axis[0] + 100, h - 60), band)
    lines.at("X Automatic Format")
    shot(display, "a07-axis-numbers")
    # The plot's X pop-up, further down the list: the date column (after "#").
    pick_from_pop_up(display, "a08-x-pop-up", plot.at("X"), 1)
    display.settle(1.0)
    at = lines.at("X Dates With Two Lines")
    dates, _ = shot(display, "a09-axis-dates")
    check(at[1] > 0 and "X Automatic Format" not in lines.widgets.now(),
          "the axis's number formats still show beside its dates' page")
    display.key("ctrl+z")
    display.settle(1.0)
    lines.at("X Automatic Format")
    shot(display, "a10-axis-numbers-again")
    screens.no_faults(display)


def main():
    screens.run_steps([settings_road, pivot_result_table, axis_page_follows_plot], Display)


if __name__ == "__main__":
    main()
