#!/usr/bin/python3
"""The standard controls are GTK's own widgets, under a real X server (Xvfb)
with real input (XTEST through xdotool), on the preferences window.

The frame log names the widget over each control: a GtkCheckButton over the
first check box, a GtkButton over Close. A click on the check box ticks it
in GTK's theme (its accent colour, which no face the program draws has) and
the setting reaches the settings file; a second click clears both. The keys
stay the window's after those clicks (Escape closes it); Close, clicked,
closes it too. The data export format's pop-up is a GtkMenuButton: its
second item, clicked in GTK's list below it, reaches the settings file and
the button shows the item's title. The cloud images window's bar, while a
slow test service (cloud_road's) takes an upload, is a GtkProgressBar.
The preferences' pane titles are GTK's linked row of toggle buttons: the
selected pane's title pressed, a click on another shows its pane, a second
click on the selected one keeps it, and Escape still closes the window. A
new document's axis row: its triangle, hide, exclude and help buttons are
GTK's; the pointer resting on the help button shows the row's tip in GTK's
tool tip, and the triangle opens the row (its check boxes shown, the arrow
pointing down) and closes it again. The multidimensional fit's input rows
show GTK's radios: the second row's, clicked, makes it the drawn row. A
colour well is a GTK button holding its colour: clicked, it opens the
colour panel, and the colour picked there is drawn in the graph (and
Ctrl+Z brings the old one back in both). The style row's sets have GTK's
radios: "+" adds a set, made active, and the first set's radio makes it
active again. A label's text is a token field: a token inserted from its
add-token button's menu is drawn as a pill, its own menu pops up when it
is clicked, typed and pasted text goes after it into the saved document,
and Ctrl+Z takes each step back. A token pressed and let go pops its menu
up at the release; dragged out of one label's field and let go over
another's, it is copied there (one Ctrl+Z takes the copy back), and Escape
in the drag drops nothing.

    widgets_road.py AMBREL [SHOTS_FOLDER]"""
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import cloud_road  # noqa: E402
import prefs_templates_road as prefs_road  # noqa: E402
import screens  # noqa: E402
from screens import check, pick_from_pop_up, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
FIRST_LINE, CHECK_BOX_X, CLOSE = prefs_road.FIRST_LINE, prefs_road.CHECK_BOX_X, prefs_road.CLOSE
SETTING = "HideThumbnailForSingleGraph"


def widgets_shown(path):
    """{id: (kind, x, y, w, h)} of the widgets the frame log shows on the canvas now, in its pixels."""
    shown = {}
    with open(path) as f:
        for line in f:
            if line.startswith("widget="):
                fields = dict(item.split("=", 1) for item in line.split())
                if fields["shown"] == "1":
                    shown[fields["id"]] = (fields["widget"], *(int(fields[k]) for k in ("x", "y", "w", "h")))
                else:
                    shown.pop(fields["id"], None)
    return shown


def group_strips(path):
    """The group tab strips the frame log shows whole on the canvas now, top
    to bottom: ((x, y, w, h), titles) each, in its pixels."""
    shown = {}
    with open(path) as f:
        for line in f:
            if line.startswith(("widget=", "control=")):
                fields = dict(item.split("=", 1) for item in line.split())
                key, label = (line.split("=", 1)[0], fields["id"]), fields.get("label", "").replace("_", " ")
                if fields["shown"] == "1" and label.startswith(screens.GROUPS_LABEL):
                    box = tuple(int(fields[k]) for k in ("x", "y", "w", "h"))
                    shown[key] = (box, label[len(screens.GROUPS_LABEL):].split(", "))
                else:
                    shown.pop(key, None)
    return sorted(shown.values(), key=lambda strip: strip[0][1])


def open_tab_in_every_row(display, window, log, group, rows):
    """The group's tab clicked in each of the `rows` open rows' strips, the
    lowest first (a page shown above never moves the strips under it)."""
    strips = display.wait_for(lambda: len(group_strips(log)) == rows and group_strips(log), 10,
                              f"the {rows} rows' group tabs")
    for (x, y, w, h), titles in reversed(strips):
        check(group in titles, f"no {group!r} tab among {titles}")
        tx, ty = screens.tab_middle(titles, group, w)
        display.click(*window.at(x + tx, y + ty))
        display.settle(0.8)


def widget_at(path, x, down):
    """The kind of the widget shown over a point of the content (from its top), or None."""
    for name, wx, wy, ww, wh in widgets_shown(path).values():
        if wx <= x < wx + ww and wy <= down < wy + wh:
            return name
    return None


def controls_are_gtk_widgets(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    prefs_road.start(display)
    window = prefs_road.open_preferences(display)
    close_down = window.h - prefs_road.MENU_BAR - CLOSE[1]
    display.wait_for(lambda: widget_at(log, CHECK_BOX_X, FIRST_LINE), 10, "the check box's widget")
    check(widget_at(log, CHECK_BOX_X, FIRST_LINE) == "GtkCheckButton",
          f"the check box is shown by {widget_at(log, CHECK_BOX_X, FIRST_LINE)}, not a GtkCheckButton")
    check(widget_at(log, CLOSE[0], close_down) == "GtkButton",
          f"the Close button is shown by {widget_at(log, CLOSE[0], close_down)}, not a GtkButton")

    square = window.box(CHECK_BOX_X - 10, FIRST_LINE - 10, CHECK_BOX_X + 10, FIRST_LINE + 10)
    opened, _ = shot(display, "w00-opened")
    check(screens.accent_pixels(opened, square) < 5, "the check box shows GTK's accent before it is ticked")
    window.click(CHECK_BOX_X, FIRST_LINE)
    ticked = shot_until(display, "w01-ticked", lambda i: screens.accent_pixels(i, square) > 60)
    check(screens.accent_pixels(ticked, square) > 60, "the ticked check box is not drawn by GTK's theme")
    display.wait_for(lambda: prefs_road.read_settings(display).get(SETTING) is True, 10, "the ticked setting saved")
    window.click(CHECK_BOX_X, FIRST_LINE)
    cleared = shot_until(display, "w02-cleared", lambda i: screens.accent_pixels(i, square) < 5)
    check(screens.accent_pixels(cleared, square) < 5, "the check box shows a tick after the second click")
    display.wait_for(lambda: prefs_road.read_settings(display).get(SETTING) is False, 10, "the cleared setting saved")

    # The clicks took no keyboard focus from the window: Escape is still its own.
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Preferences$"), 15, "Escape to close the preferences")
    window = prefs_road.open_preferences(display)
    window.click_up(*CLOSE)
    display.wait_for(lambda: not display.windows("^Preferences$"), 15, "Close, clicked, to close the preferences")
    check(display.windows("Untitled"), "the document window went with the preferences")
    screens.no_faults(display)
    prefs_road.quit_program(display)


def pop_up_is_a_gtk_menu_button(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    prefs_road.start(display)
    window = prefs_road.open_preferences(display)
    prefs_road.pane(window, "Export")
    x = prefs_road.POP_UP_X
    display.wait_for(lambda: widget_at(log, x, FIRST_LINE), 10, "the pop-up's widget")
    check(widget_at(log, x, FIRST_LINE) == "GtkMenuButton",
          f"the format pop-up is shown by {widget_at(log, x, FIRST_LINE)}, not a GtkMenuButton")
    face = window.box(176, FIRST_LINE - 9, 436, FIRST_LINE + 9)
    before, _ = shot(display, "w03-export-pane")
    pick_from_pop_up(display, "w04-format-list", window.at(x, FIRST_LINE), 1)
    display.wait_for(lambda: prefs_road.read_settings(display).get("Export Data Format") == 2, 10,
                     "the picked format saved")
    picked = shot_until(display, "w05-format-picked", lambda i: screens.changed_pixels(before, i, face) > 30)
    check(screens.changed_pixels(before, picked, face) > 30, "the pop-up still shows the format it showed")
    # The list closed, the keys are the window's again.
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Preferences$"), 15, "Escape to close the preferences")
    screens.no_faults(display)
    prefs_road.quit_program(display)


def progress_bar_is_gtk(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    service = cloud_road.Service()
    service.mode = "slow"
    try:
        cloud_road.set_services(display, service.address, service.address)
        cloud_road.start(display)
        window = cloud_road.cloud_window(display)
        bars = lambda: [k for k, *_ in widgets_shown(log).values() if k == "GtkProgressBar"]
        check(not bars(), "a progress bar is shown before anything is sent")
        window.click_up(cloud_road.SEND_X, cloud_road.BUTTONS)
        display.wait_for(lambda: service.receiving, 30, "the service to take the upload")
        display.wait_for(bars, 10, "a GtkProgressBar while the upload runs")
        shot(display, "w06-sending")
        display.key("Escape")
        display.wait_for(lambda: not display.windows("^Cloud Images$"), 5, "Escape to close the window mid-upload")
        display.wait_for(lambda: service.abandoned, 10, "the program to stop the upload")
        screens.no_faults(display)
    finally:
        service.stop()


def segment_pressed(image, box):
    """Pixels of the darker grey GTK gives a pressed toggle button (Adwaita's about #d6d1cd)."""
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1].astype(int)
    return int(((region.min(axis=2) > 195) & (region.max(axis=2) < 225)).sum())


def segments_are_gtk_toggle_buttons(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    prefs_road.start(display)
    window = prefs_road.open_preferences(display)
    titles, y = prefs_road.PANE_TITLES, prefs_road.PANE_TITLE_Y
    display.wait_for(lambda: widget_at(log, titles["Drawing"], y), 10, "the pane titles' widget")
    for name, x in titles.items():
        check(widget_at(log, x, y) == "GtkBox", f"the pane title {name} is shown by {widget_at(log, x, y)}, not GTK's row")
    segment = {name: window.box(x - 30, y - 7, x + 30, y + 7) for name, x in titles.items()}
    first, _ = shot(display, "w07-general-pane")
    check(segment_pressed(first, segment["General"]) > 5 * segment_pressed(first, segment["Drawing"]),
          "the selected pane's title is not shown pressed")
    # A click on "Drawing": the model selects that pane, the General pane's check box goes.
    window.click(titles["Drawing"], y)
    display.wait_for(lambda: widget_at(log, CHECK_BOX_X, FIRST_LINE) is None, 10, "the General pane to go")
    drawing = shot_until(display, "w08-drawing-pane",
                         lambda i: segment_pressed(i, segment["Drawing"]) > 5 * segment_pressed(i, segment["General"]))
    check(segment_pressed(drawing, segment["Drawing"]) > 5 * segment_pressed(drawing, segment["General"]),
          "the Drawing title is not the pressed one after its click")
    # "Export", then "Export" again: its pane stays, its title pressed.
    window.click(titles["Export"], y)
    display.wait_for(lambda: widget_at(log, prefs_road.POP_UP_X, FIRST_LINE) == "GtkMenuButton", 10,
                     "the Export pane's pop-up")
    window.click(titles["Export"], y)
    display.settle(1.0)
    again, _ = shot(display, "w09-export-again")
    check(widget_at(log, prefs_road.POP_UP_X, FIRST_LINE) == "GtkMenuButton", "a second click left the Export pane")
    check(segment_pressed(again, segment["Export"]) > 5 * segment_pressed(again, segment["Drawing"]),
          "a second click on the selected title unpressed it")
    # The clicks took no keyboard focus from the window.
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Preferences$"), 15, "Escape to close the preferences")
    screens.no_faults(display)
    prefs_road.quit_program(display)


def row_widgets(path):
    """The widgets of the last command row of the new document's list (its
    axis row, with the hide and exclude buttons): {"triangle", "exclude",
    "hide", "help"} to (kind, x, y, w, h)."""
    shown = list(widgets_shown(path).values())
    toggles = sorted(w for w in shown if w[0] == "GtkToggleButton" and w[3] == w[4] == 18)
    if len(toggles) < 2:
        return {}
    row_y = toggles[-1][2]
    buttons = sorted(w for w in shown if w[0] == "GtkButton" and w[2] == row_y and w[4] == 18)
    if len(buttons) < 2:
        return {}
    return {"triangle": buttons[0], "exclude": toggles[-2], "hide": toggles[-1], "help": buttons[-1]}


def row_controls_are_gtk_widgets(display):
    """A command row's triangle, hide, exclude and help buttons are GTK's;
    the help button shows its tip by GTK; the triangle opens and closes the row."""
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    prefs_road.start(display)
    window = screens.ModelWindow(display, display.windows("Untitled")[0])
    row = display.wait_for(lambda: row_widgets(log), 10, "the axis row's widgets")
    check(row["triangle"][3] == 16, f"the triangle's widget is {row['triangle']}")
    centre = {name: window.at(x + w // 2, y + h // 2) for name, (_, x, y, w, h) in row.items()}

    # The pointer resting on the help button: GTK's tip, near it, with text.
    before = screens.all_windows(display)
    display.xdotool("mousemove", "--sync", centre["help"][0] - 40, centre["help"][1])
    display.settle(0.3)
    display.xdotool("mousemove", "--sync", *centre["help"])
    tips = display.wait_for(lambda: [display.geometry(w) for w in screens.all_windows(display) - before
                                     if display.geometry(w)[2] > 100], 10, "the help button's tool tip")
    x, y, w, h = tips[0]
    image, _ = shot(display, "w10-help-tip")
    check(abs(y - centre["help"][1]) < 60, f"the tool tip is not near the pointer: {tips[0]}")
    part = image[y + 4:y + h - 4, x + 4:x + w - 4]
    light, dark = int((part.min(axis=2) > 200).sum()), int((part.max(axis=2) < 60).sum())
    check(min(light, dark) > 80, f"the tool tip shows no text ({light} light, {dark} dark pixels)")
    display.xdotool("mousemove", "--sync", window.x + 300, window.y + 300)
    display.wait_for(lambda: not [w for w in screens.all_windows(display) - before if display.geometry(w)[2] > 100],
                     10, "the tool tip gone")

    # The triangle opens the row: its settings' check boxes shown below it, its arrow down.
    boxes = lambda: [k for k, *_ in widgets_shown(log).values() if k == "GtkCheckButton"]
    check(not boxes(), "a check box is shown while the rows are closed")
    _, tx, ty, tw, th = row["triangle"]
    arrow = window.box(tx, ty, tx + tw, ty + th)
    closed, _ = shot(display, "w11-row-closed")
    display.click(*centre["triangle"])
    display.wait_for(boxes, 10, "the opened row's settings widgets")
    # Open, the row may lie elsewhere in the list: its triangle found again.
    _, tx, ty, tw, th = display.wait_for(lambda: row_widgets(log), 10, "the opened row's widgets")["triangle"]
    arrow = window.box(tx, ty, tx + tw, ty + th)
    opened = shot_until(display, "w12-row-opened", lambda i: screens.changed_pixels(closed, i, arrow) > 10)
    check(screens.changed_pixels(closed, opened, arrow) > 10, "the triangle does not point down once open")
    display.click(*window.at(tx + tw // 2, ty + th // 2))
    display.wait_for(lambda: not boxes(), 10, "the row to close again")
    shot(display, "w13-row-closed-again")
    screens.no_faults(display)
    prefs_road.quit_program(display)


HISTOGRAM_ROW = "Histogram"  # in the Commands menu
SMOOTH_ITEM = 6  # the Bar Type pop-up's titled items: Line, Steps, … Right Half Bars, Smooth


def saved_width(path):
    """The kernel width's slider value of the saved document's histogram."""
    found = screens.saved_graph_dicts(path, lambda value: "Width Slider" in value)
    check(len(found) == 1, f"the saved document holds {len(found)} histograms")
    width = found[0]["Width Slider"]
    return width["Slider Value"] if isinstance(width, dict) else width


def slider_drag_is_one_step(display):
    """A histogram's kernel-width setting (its line shown once the smooth
    curve is picked as its bar type) shows its slider as a GtkScale on its
    line: the knob dragged with the mouse changes the saved width, and one
    Ctrl+Z brings the first width back, however many values the drag sent."""
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    prefs_road.start(display)
    window = screens.ModelWindow(display, display.windows("Untitled")[0])
    rows_before = len(display.wait_for(lambda: row_widgets(log), 10, "the axis row's widgets"))
    check(rows_before, "no command row")
    screens.choose(display, "Commands", HISTOGRAM_ROW)
    display.settle(1.0)
    _, tx, ty, tw, th = display.wait_for(lambda: row_widgets(log), 10, "the histogram's row")["triangle"]
    display.click(*window.at(tx + tw // 2, ty + th // 2))
    display.settle(1.0)
    shot(display, "w14-histogram-opened")
    # The width is the smooth curve's: its line comes with the Smooth bar type picked.
    labelled = screens.LabelledWidgets(log)
    x, y, w, h = display.wait_for(lambda: labelled.now().get("Bar Type"), 10, "the histogram's Bar Type line")
    pick_from_pop_up(display, "w14b-bar-type", window.at(x + w // 2, y + h // 2), SMOOTH_ITEM)
    scales = lambda: [w for w in widgets_shown(log).values() if w[0] == "GtkScale"]
    # The width's line lies below the window's bottom: the list scrolled by the wheel.
    display.xdotool("mousemove", "--sync", *window.at(tx + 120, ty + 120))
    for _ in range(30):
        if scales():
            break
        display.xdotool("click", "5")
        display.settle(0.2)
    found = display.wait_for(scales, 10, "the kernel width's GtkScale")
    _, sx, sy, sw, sh = found[0]
    shown, _ = shot(display, "w14a-width-slider")
    saved = os.path.join(display.folder, "histogram.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    first = saved_width(saved)
    check(abs(first - 0.05) < 1e-9, f"a new histogram's saved width is {first}")
    # The knob at 0.05 of 0.01 to 0.1, dragged to the right in small moves.
    knob = window.at(sx + 6 + int((sw - 12) * (0.05 - 0.01) / 0.09), sy + sh // 2)
    display.xdotool("mousemove", "--sync", *knob)
    display.xdotool("mousedown", "1")
    for step in range(1, 9):
        display.xdotool("mousemove", "--sync", knob[0] + 6 * step, knob[1])
        display.settle(0.1)
    display.xdotool("mouseup", "1")
    display.settle(0.8)
    shot(display, "w15-width-dragged")
    display.key("ctrl+s")
    display.wait_for(lambda: abs(saved_width(saved) - first) > 0.005, 15, "the dragged width saved")
    dragged = saved_width(saved)
    check(dragged > first + 0.005, f"the drag to the right gave the width {dragged}")
    display.key("ctrl+z")
    display.settle(0.8)
    display.key("ctrl+s")
    display.wait_for(lambda: abs(saved_width(saved) - first) < 1e-9, 15, "the first width saved after one Ctrl+Z")
    screens.no_faults(display)
    prefs_road.quit_program(display)


ND_FIT_ROW = "Multivariable Fit"  # in the Commands menu
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")


def new_graph_row(display, log, command_row):
    """The CSV's document with a new graph and the command of the Commands
    menu's row added, its row opened by its triangle: the window."""
    display.start([PROGRAM, CSV], cwd=display.folder)
    window = screens.ModelWindow(display, display.wait_window(screens.document_window(CSV)))
    display.settle(2.0)
    screens.choose(display, "Graph", "New Graph")
    display.settle(1.5)
    rows = len(display.wait_for(lambda: row_widgets(log), 10, "the graph's rows"))
    check(rows, "no command row")
    screens.choose(display, "Commands", command_row)
    display.settle(1.5)
    _, tx, ty, tw, th = display.wait_for(lambda: row_widgets(log), 10, "the new command's row")["triangle"]
    display.click(*window.at(tx + tw // 2, ty + th // 2))
    display.settle(1.5)
    return window


def row_radios(log):
    """The radios of an open row's own rows (the leftmost check buttons,
    top to bottom) and those rows' "+" buttons (at their right end)."""
    shown = list(widgets_shown(log).values())
    boxes = [w for w in shown if w[0] == "GtkCheckButton"]
    if not boxes:
        return [], []
    left = min(w[1] for w in boxes)
    radios = sorted((w for w in boxes if w[1] == left), key=lambda w: w[2])
    pluses = []
    for radio in radios:
        line = [w for w in shown if w[0] == "GtkButton" and abs(w[2] - radio[2]) < 4]
        if line:
            pluses.append(max(line, key=lambda w: w[1]))
    return radios, pluses


def add_row_by_plus(display, window, log, what, name):
    """The open row shows one own row, its radio on: its "+" clicked, a second
    row; their radios, and the boxes of the radios on the screen."""
    radios, pluses = display.wait_for(lambda: row_radios(log)[1] and row_radios(log), 10, what)
    check(len(radios) == 1, f"{what}: {len(radios)} radios shown")
    shot(display, name)
    _, px, py, pw, ph = pluses[0]
    display.click(*window.at(px + pw // 2, py + ph // 2))
    radios, _ = display.wait_for(lambda: len(row_radios(log)[0]) == 2 and row_radios(log), 10, f"{what}: a second")
    return radios, [window.box(x, y, x + w, y + h) for _, x, y, w, h in radios]


def only_on(image, dots, index):
    """Whether GTK shows the radio of the index on and the other off."""
    return screens.accent_pixels(image, dots[index]) > 20 and screens.accent_pixels(image, dots[1 - index]) < 5


def open_first_row(display, window, log):
    """The graph's first row (its style sheet) opened by its triangle; the triangle's place."""
    triangles = lambda: sorted((w for w in widgets_shown(log).values() if w[0] == "GtkButton" and w[3] == 16),
                               key=lambda w: w[2])
    triangle = display.wait_for(triangles, 10, "the graph's rows")[0]
    _, tx, ty, tw, th = triangle
    display.click(*window.at(tx + tw // 2, ty + th // 2))
    return triangle


def which_column_drawn(path):
    found = screens.saved_graph_dicts(path, lambda value: "Which Column Drawn" in value)
    check(len(found) == 1, f"the saved document holds {len(found)} multidimensional fits")
    return found[0]["Which Column Drawn"]


def fit_rows_radio_chooses_the_drawn_column(display):
    """The multidimensional fit's input rows show their radio buttons as
    GTK's: "+" adds a second row, whose radio, clicked, is the one on (GTK's
    accent moves from the first to it) and makes that row the drawn one in
    the saved document; a second click on it changes nothing, and Ctrl+Z
    brings the first row back."""
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    window = new_graph_row(display, log, ND_FIT_ROW)
    radios, dot = add_row_by_plus(display, window, log, "the fit's input rows", "w16-fit-opened")
    added = shot_until(display, "w17-fit-second-row", lambda i: screens.accent_pixels(i, dot[0]) > 20)
    check(only_on(added, dot, 0), "the first row's radio is not the one shown on")
    saved = os.path.join(display.folder, "fit.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    check(which_column_drawn(saved) == 0, "a new row took the drawn row")

    _, x, y, w, h = radios[1]
    display.click(*window.at(x + w // 2, y + h // 2))
    chosen = shot_until(display, "w18-fit-second-radio", lambda i: screens.accent_pixels(i, dot[1]) > 20)
    check(only_on(chosen, dot, 1), "the second row's radio clicked is not the one shown on")
    display.key("ctrl+s")
    display.wait_for(lambda: which_column_drawn(saved) == 1, 15, "the second row saved as the drawn one")
    # Clicked again it stays on; one Ctrl+Z undoes the choice, not a second one.
    display.click(*window.at(x + w // 2, y + h // 2))
    display.settle(0.8)
    again, _ = shot(display, "w19-fit-second-radio-again")
    check(screens.accent_pixels(again, dot[1]) > 20, "a second click turned the radio off")
    display.key("ctrl+z")
    back = shot_until(display, "w20-fit-undone", lambda i: screens.accent_pixels(i, dot[0]) > 20)
    check(only_on(back, dot, 0), "Ctrl+Z left the second radio on")
    display.key("ctrl+s")
    display.wait_for(lambda: which_column_drawn(saved) == 0, 15, "the first row saved as the drawn one after Ctrl+Z")
    screens.no_faults(display)
    prefs_road.quit_program(display)


def which_style_set(path):
    found = screens.saved_graph_dicts(path, lambda value: "Which Style Set" in value)
    check(len(found) == 1, f"the saved document holds {len(found)} style sheets")
    return found[0]["Which Style Set"], len(found[0]["Styles"])


def style_sets_radios(display):
    """The style row's sets: a row of their own above its settings, the
    active set's radio GTK's and on. "+" adds a set, which is the active one;
    the first set's radio clicked makes it active again, as the saved
    document shows."""
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    prefs_road.start(display)
    window = screens.ModelWindow(display, display.windows("Untitled")[0])
    open_first_row(display, window, log)
    radios, dot = add_row_by_plus(display, window, log, "the style row's sets", "w25-style-sets")
    added = shot_until(display, "w26-style-set-added", lambda i: screens.accent_pixels(i, dot[1]) > 20)
    check(only_on(added, dot, 1), "the added set is not shown active")
    _, x, y, w, h = radios[0]
    display.click(*window.at(x + w // 2, y + h // 2))
    chosen = shot_until(display, "w27-style-first-set", lambda i: screens.accent_pixels(i, dot[0]) > 20)
    check(only_on(chosen, dot, 0), "the first set's radio clicked is not the one shown on")
    saved = os.path.join(display.folder, "sets.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    check(which_style_set(saved) == (0, 2), f"the saved style sets are {which_style_set(saved)}")
    screens.no_faults(display)
    prefs_road.quit_program(display)


def red_pixels(image, box):
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    return int(((part[:, :, 0] > 170) & (part[:, :, 1] < 90) & (part[:, :, 2] < 90)).sum())


def colour_well_picks_through_the_colour_panel(display):
    """The style row's colour wells are GTK buttons holding their colours:
    the axis colour's well clicked opens the colour panel with the well
    shown pressed; a red swatch picked there (double-clicked) closes it, the
    well shows red and the graph's axis box is drawn red."""
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    display.start([PROGRAM, CSV], cwd=display.folder)
    window = screens.ModelWindow(display, display.wait_window(screens.document_window(CSV)))
    display.settle(2.0)
    screens.choose(display, "Graph", "New Graph")
    display.settle(1.5)
    # The style row, the graph's first, opened, and its list scrolled to the axis colour's well.
    _, tx, ty, tw, th = open_first_row(display, window, log)
    lines = screens.SettingLines(display, window, log, 0, window.at(tx + 100, ty + 200),
                                 (window.at(0, ty + 40)[1], window.up(0, 80)[1]))
    lines.at("Axis Color", group="Axes")
    wx, wy, ww, wh = display.wait_for(lambda: lines.widgets.now().get("Axis Color"), 10, "the axis colour's well")
    well = window.box(wx, wy, wx + ww, wy + wh)
    graph = window.box(tx, 0, tx + 300, ty - 2)
    before = shot_until(display, "w21-style-row-opened", lambda i: screens.dark_pixels(i, well) > 60)
    check(red_pixels(before, graph) < 20, "the graph shows red before a colour is picked")

    windows = screens.all_windows(display)
    display.click(*window.at(wx + ww // 2, wy + wh // 2))
    opened = screens.pick_red_in_colour_panel(display, "w22-colour-panel")
    check(screens.accent_pixels(opened, well) > 20, "the well is not shown pressed while the panel edits it")
    picked = shot_until(display, "w23-colour-picked", lambda i: red_pixels(i, graph) > 100)
    check(red_pixels(picked, well) > 100, "the well does not show the picked red")
    check(red_pixels(picked, graph) > 100, "the graph's axis box is not drawn in the picked red")
    check(screens.accent_pixels(picked, well) < 5, "the well is still shown pressed after the pick")
    check(not (screens.all_windows(display) - windows), "a window of the panel stayed")
    # Ctrl+Z: the axis colour black again, in the well and in the graph.
    display.key("ctrl+z")
    undone = shot_until(display, "w24-colour-undone", lambda i: red_pixels(i, graph) < 20 and red_pixels(i, well) < 20)
    check(red_pixels(undone, well) < 20 and screens.dark_pixels(undone, well) > 60,
          "the well does not show the colour Ctrl+Z brought back")
    check(red_pixels(undone, graph) < 20, "the graph keeps the picked red after Ctrl+Z")
    screens.no_faults(display)


def saved_since_day(path):
    """The day a saved date column counts its units from (seconds since 1970)."""
    import plistlib
    found = []

    def walk(value):
        if isinstance(value, dict):
            if "Time Since Day" in value:
                found.append(value["Time Since Day"])
            for entry in value.values():
                walk(entry)
        elif isinstance(value, list):
            for entry in value:
                walk(entry)
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        walk(plistlib.load(f))
    check(len(found) == 1, f"the saved document holds {len(found)} date columns counting from a day")
    day = found[0]
    return day["Seconds"] if isinstance(day, dict) else day


def column_panel_row(log, position):
    """The widgets of the column panel at the position (0: the row numbers)
    in the column list: its triangle and its help button (the rightmost)."""
    shown = list(widgets_shown(log).values())
    triangles = sorted((w for w in shown if w[0] == "GtkButton" and w[1] < 12 and w[3] == 18), key=lambda w: w[2])
    if len(triangles) <= position:
        return None
    y = triangles[position][2]
    help_ = max((w for w in shown if w[0] == "GtkButton" and w[2] == y and w[1] < 260), key=lambda w: w[1])
    return triangles[position], help_


def blue_box(image, box):
    """The box of GTK's accent (a selected day) inside a screen box, or None."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    blue = (part[:, :, 2] > 180) & (part[:, :, 0] < 110) & (part[:, :, 1] > 90) & (part[:, :, 1] < 170)
    where = np.argwhere(blue)
    if len(where) < 60:
        return None
    (top, left), (bottom, right) = where.min(axis=0), where.max(axis=0)
    return x0 + int(left), y0 + int(top), x0 + int(right), y0 + int(bottom)


def date_picker_is_a_gtk_calendar(display):
    """A date column counting seconds from a day: its "Time Since Day" is a
    GtkMenuButton showing the day, whose popover is GTK's calendar on it. The
    day two weeks on, clicked there, is the column's day in the saved
    document and on the button; Ctrl+Z brings the first day back in both."""
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    csv = os.path.join(display.folder, "days.csv")
    with open(csv, "w") as out:
        out.write("days\n0\n86400\n172800\n")
    display.start([PROGRAM, csv], cwd=display.folder)
    window = screens.ModelWindow(display, display.wait_window(screens.document_window(csv)))
    display.settle(2.0)
    triangle, help_ = display.wait_for(lambda: column_panel_row(log, 1), 10, "the days column's panel")

    # The panel's gear (left of its help button): Convert to Date column, the menu's second item.
    before = screens.all_windows(display)
    _, hx, hy, hw, hh = help_
    display.click(*window.at(hx - 22 + hw // 2, hy + hh // 2))
    _, _, rows = screens.popup_rows(display, before, "w30-gear-menu")
    check(len(rows) > 3, f"the column's gear menu shows {len(rows)} items")
    top, bottom, left = rows[1]
    display.click(left + 20, (top + bottom) // 2)
    display.settle(1.0)
    _, tx, ty, tw, th = triangle
    display.click(*window.at(tx + tw // 2, ty + th // 2))
    menus = lambda: sorted((w for w in widgets_shown(log).values() if w[0] == "GtkMenuButton"), key=lambda w: w[2])
    _, x, y, w, h = display.wait_for(menus, 10, "the date column's settings")[0]
    pick_from_pop_up(display, "w31-date-types", window.at(x + w // 2, y + h // 2), 5)  # Units since a date
    display.wait_for(lambda: len(menus()) == 4, 10, "the units' settings")
    # Date Type, Time Since Unit, Time Since Day, Display Format.
    _, x, y, w, h = menus()[2]
    face = window.box(x, y, x + w, y + h)
    first = shot_until(display, "w32-since-day", lambda i: screens.dark_pixels(i, face) > 30)
    saved = os.path.join(display.folder, "days.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    check(saved_since_day(saved) == 0, f"a new date column counts from {saved_since_day(saved)}")

    display.click(*window.at(x + w // 2, y + h // 2))
    below = window.box(x - 80, y + h, x + w + 80, y + h + 260)
    calendar = shot_until(display, "w33-calendar", lambda i: blue_box(i, below) is not None)
    day = blue_box(calendar, below)
    check(day is not None, "no calendar with the day selected below the button")
    # The calendar's lines of text; the selected day's line and the one two below it.
    bx0, by0, bx1, by1 = day
    cx = (bx0 + bx1) // 2
    ink = (calendar[below[1]:below[3], cx - 8:cx + 8].sum(axis=2) < 3 * 150).any(axis=1)
    lines = [(below[1] + a, below[1] + b) for a, b in screens.runs(ink, 3)]
    dark_lines = [line for line in lines if line[0] > by1]
    check(len(dark_lines) >= 2, f"the calendar shows {len(dark_lines)} weeks below the selected day")
    a, b = dark_lines[1]
    display.click(cx, (a + b) // 2)
    picked = shot_until(display, "w34-day-picked", lambda i: blue_box(i, (bx0 - 4, a - 6, bx1 + 4, b + 6)) is not None)
    check(blue_box(picked, (bx0 - 4, a - 6, bx1 + 4, b + 6)) is not None, "the clicked day is not the selected one")
    # The month stepped on by the header's arrow (its third mark: arrow, month, arrow, arrow, year,
    # arrow) only shows another month: no day is picked, and no undo step made.
    # The popover's black frame on this server: runs of black columns either side of the day.
    black = picked[(by0 + by1) // 2, below[0]:below[2]].sum(axis=1) < 30
    frame = [(below[0] + l, below[0] + r) for l, r in screens.runs(black, 0) if r - l >= 3]
    left = [r for l, r in frame if r <= bx0]
    right = [l for l, r in frame if l >= bx1]
    check(left and right, "no popover's frame around the calendar")
    ix0, ix1 = max(left) + 6, min(right) - 6
    ink_rows = (picked[below[1]:below[3], ix0:ix1].sum(axis=2) < 3 * 150).any(axis=1)
    ink_lines = [(below[1] + a, below[1] + b) for a, b in screens.runs(ink_rows, 3)]
    header = next(line for line in ink_lines if line[0] > below[1] + 8)
    row = (picked[header[0]:header[1], ix0:ix1].sum(axis=2) < 3 * 150).any(axis=0)
    marks = [(ix0 + l, ix0 + r) for l, r in screens.runs(row, 6)]
    check(len(marks) == 6, f"the calendar's header shows {len(marks)} marks, not its month's and year's arrows")
    display.click((marks[2][0] + marks[2][1]) // 2, (header[0] + header[1]) // 2)
    display.settle(0.8)
    stepped, _ = screens.shot(display, "w34b-month-stepped")
    check(screens.changed_pixels(picked, stepped, below) > 100, "the month's arrow did not show the next month")
    display.key("Escape")
    after = shot_until(display, "w35-calendar-closed", lambda i: screens.changed_pixels(first, i, face) > 10)
    check(screens.changed_pixels(first, after, face) > 10, "the button still shows the first day")
    display.key("ctrl+s")
    display.wait_for(lambda: saved_since_day(saved) == 14 * 86400, 15, "the day two weeks on saved")
    # Opened again, the calendar is back on the picked day's month.
    display.click(*window.at(x + w // 2, y + h // 2))
    again = shot_until(display, "w35b-calendar-again", lambda i: blue_box(i, (bx0 - 4, a - 6, bx1 + 4, b + 6)) is not None)
    check(blue_box(again, (bx0 - 4, a - 6, bx1 + 4, b + 6)) is not None,
          "opened again, the calendar does not show the picked day where it was")
    display.key("Escape")
    display.xdotool("mousemove", cx, (a + b) // 2)  # off the button, as the first day was shot
    display.settle(0.5)

    display.key("ctrl+z")
    undone = shot_until(display, "w36-day-undone", lambda i: screens.changed_pixels(first, i, face) < 5)
    check(screens.changed_pixels(first, undone, face) < 5, "Ctrl+Z left the picked day on the button")
    display.key("ctrl+s")
    display.wait_for(lambda: saved_since_day(saved) == 0, 15, "the first day saved after Ctrl+Z")
    screens.no_faults(display)
    prefs_road.quit_program(display)


def bullets(image, box):
    """The widths of the marks along a field's line (runs of dark columns), but the caret's (one column)."""
    x0, y0, x1, y1 = box
    dark = (image[y0:y1, x0:x1].sum(axis=2) < 3 * 120).any(axis=0)
    return [b - a for a, b in screens.runs(dark, 0) if b - a > 1]


def ink_height(image, box):
    """How many rows of a box hold dark ink."""
    x0, y0, x1, y1 = box
    return int((image[y0:y1, x0:x1].sum(axis=2) < 3 * 120).any(axis=1).sum())


def clipboard_text(display):
    got = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=display.env, capture_output=True, timeout=10)
    return got.stdout.decode(errors="replace")


def secure_field_shows_bullets_and_copies_nothing(display):
    """The database links' master secret is a secure text field: typed in
    GTK's text, it shows one bullet a character (no letters); Ctrl+A and
    Ctrl+C in it leave another program's clipboard text in place. Left, its
    face shows marks lower than the letters of the name field above it; and
    edited again, GTK's text shows as many bullets as the model holds
    characters."""
    import dblink_road
    prefs_road.start(display)
    manager = dblink_road.open_manager(display)
    line = dblink_road.LINE[1]
    field = manager.box(320, line - 8, 562, line + 8)
    name_field = manager.box(320, dblink_road.LINE[-1] - 8, 562, dblink_road.LINE[-1] + 8)
    same = lambda marks: len(marks) == len(dblink_road.MASTER) and max(marks) - min(marks) <= 1
    owner = screens.own_clipboard(display, b"the clipboard before")
    try:
        # A click selects what the field holds (a secret the installation made up): typing replaces it.
        manager.click(dblink_road.FIELD_X, line)
        display.type(dblink_road.MASTER)
        display.settle(0.6)
        typed = shot_until(display, "w40-secret-typed", lambda i: same(bullets(i, field)))
        check(same(bullets(typed, field)),
              f"the secret being typed shows marks {bullets(typed, field)}, not {len(dblink_road.MASTER)} bullets")
        display.key("ctrl+a")
        display.key("ctrl+c")
        display.settle(0.8)
        check(clipboard_text(display) == "the clipboard before",
              f"Ctrl+C in the secret field put {clipboard_text(display)!r} on the clipboard")
        # A click beside the field takes what was typed and ends the editing.
        manager.click(250, line)
        left, _ = shot(display, "w41-secret-left")
        letters, marks = ink_height(left, name_field), ink_height(left, field)
        check(0 < marks < 0.6 * letters, f"the left secret field's ink is {marks} rows high, the name's {letters}")
        manager.click(dblink_road.FIELD_X, line)
        display.key("End")  # the caret after the text, which is selected no more
        again = shot_until(display, "w42-secret-again", lambda i: same(bullets(i, field)))
        check(same(bullets(again, field)),
              f"the secret edited again shows marks {bullets(again, field)}, not {len(dblink_road.MASTER)} bullets")
    finally:
        screens.stop_process(owner)
    screens.no_faults(display)
    prefs_road.quit_program(display)

LABEL_ROW = "Label"  # in the Commands menu


def pill_pixels(image, box):
    """Pixels of a token's light blue pill (about #c4daf8)."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    r, g, b = part[:, :, 0], part[:, :, 1], part[:, :, 2]
    return int(((abs(r - 196) < 14) & (abs(g - 218) < 14) & (b > 235)).sum())


def pills(image, box):
    """How many pills lie side by side along the middle of a field."""
    x0, y0, x1, y1 = box
    middle = image[(y0 + y1) // 2, x0:x1].astype(int)
    light = (np.abs(middle - [196, 218, 248]).sum(axis=1) < 30)
    return len([r for r in screens.runs(light, 12) if r[1] - r[0] > 10])


def saved_label_text(path):
    """The saved text setting of the label command: its token list."""
    found = screens.saved_graph_dicts(path, lambda v: "Label" in v and "Arrowhead Size" in v)
    check(len(found) == 1, f"the saved document holds {len(found)} label commands")
    return found[0]["Label"]


def label_token_field(display, window, log):
    """The new label command's token field (its Labels tab's line "Label") in sight: its place in the window."""
    fields = lambda: sorted((w for w in widgets_shown(log).values() if w[0] == "GtkScrolledWindow"),
                            key=lambda w: w[2])
    # A busy program (the sanitizers' build) shows each wheel click late:
    # the list is scrolled by the line's name until the field is in sight.
    lines = screens.SettingLines(display, window, log, 0, window.at(window.w - 200, window.h - 200),
                                 (0, window.up(0, 240)[1]))
    lines.at("Label", group="Labels")
    _, fx, fy, fw, fh = display.wait_for(fields, 20, "the label's token field")[0]
    return fx, fy, fw, fh


def token_field_shows_tokens(display):
    """A label command's text is a token field (a GTK text view over the
    canvas): the add-token button beside it, clicked, pops up its menu, and
    its first item, X Value, inserts that token, drawn as a pill in the
    field; the pill clicked pops up the token's own menu. Clicked after the pill, the field takes typed text there and
    another program's text pasted by Ctrl+V, also after the add-token
    menu was opened and closed by Escape in the middle of the typing; Tab
    leaves it (its blue focus frame goes, the pill stays) and the saved
    document holds the token and the text after it. The press on the
    add-token button left the field editing: one Ctrl+Z takes all the typed
    text back (the pill stays), a second the token; both redone, the whole
    text copied and pasted after itself holds the token twice."""
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    window = new_graph_row(display, log, LABEL_ROW)
    fx, fy, fw, fh = label_token_field(display, window, log)
    field = window.box(fx, fy, fx + fw, fy + fh)
    start = shot_until(display, "w50-label-row", lambda i: screens.dark_pixels(i, field) > 10)
    check(pill_pixels(start, field) < 10, "the token field shows a pill before a token is inserted")

    before = screens.all_windows(display)
    display.click(*window.at(fx + fw + 3 + 12, fy + fh // 2))
    _, _, rows = screens.popup_rows(display, before, "w51-add-token-menu")
    check(len(rows) > 4, f"the add-token menu shows {len(rows)} rows")
    top, bottom, left = rows[0]
    display.click(left + 10, (top + bottom) // 2)
    inserted = shot_until(display, "w52-token-inserted", lambda i: pill_pixels(i, field) > 60)
    check(pill_pixels(inserted, field) > 60, "the inserted token is not drawn as a pill")
    pill = np.argwhere(np.abs(inserted[field[1]:field[3], field[0]:field[2]].astype(int) -
                              [196, 218, 248]).sum(axis=2) < 30)
    pill_right = field[0] + int(pill[:, 1].max())
    check(screens.dark_pixels(inserted, (pill_right - 50, field[1], pill_right, field[3])) > 10,
          "the pill shows no text")
    # The pill clicked: the token's menu (its number's formats) pops up; Escape closes it, the token kept.
    before = screens.all_windows(display)
    display.click(pill_right - 15, (field[1] + field[3]) // 2)
    _, _, rows = screens.popup_rows(display, before, "w52b-token-menu")
    check(len(rows) > 3, f"the token's menu shows {len(rows)} rows")
    display.key("Escape")
    display.wait_for(lambda: not (screens.all_windows(display) - before), 10, "the token's menu to close")

    # After the pill: the caret there, the text typed after the token.
    display.click(pill_right + 30, (field[1] + field[3]) // 2)
    display.settle(0.5)
    display.key("End")
    display.type(" m")
    # The add-token button's menu opened and closed by Escape: the keys are the field's again.
    before = screens.all_windows(display)
    display.click(*window.at(fx + fw + 3 + 12, fy + fh // 2))
    display.wait_for(lambda: screens.all_windows(display) - before, 10, "the add-token menu again")
    display.settle(0.5)
    display.key("Escape")
    display.wait_for(lambda: not (screens.all_windows(display) - before), 10, "the add-token menu to close")
    display.settle(0.5)
    display.type("m")
    # Another program's text pasted after it with Ctrl+V.
    owner = screens.own_clipboard(display, b" wide")
    try:
        display.settle(0.5)
        display.key("ctrl+v")
        display.settle(0.8)
    finally:
        screens.stop_process(owner)
    typed = shot_until(display, "w53-text-typed",
                       lambda i: screens.dark_pixels(i, (pill_right + 2, field[1], field[2], field[3])) > 15)
    check(screens.dark_pixels(typed, (pill_right + 2, field[1], field[2], field[3])) > 15,
          "the typed text is not shown after the pill")
    display.key("Tab")
    def frame_lines(image):
        # Rows about the field that GTK's accent fills most of the way across: its focus frame's.
        x0, y0, x1, y1 = field
        return sum(screens.accent_pixels(image, (x0, y, x1, y + 1)) > 0.7 * (x1 - x0) for y in range(y0 - 4, y1 + 4))
    check(frame_lines(typed) >= 2, "the edited field has no blue focus frame")
    left = shot_until(display, "w54-field-left", lambda i: frame_lines(i) == 0)
    check(frame_lines(left) == 0, "the field keeps its focus frame after Tab")
    check(pill_pixels(left, field) > 60, "the pill went when the field was left")
    saved = os.path.join(display.folder, "label.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    text = saved_label_text(saved)
    tokens = [t for t in text if isinstance(t, dict)] if isinstance(text, list) else []
    check(any(t.get("Label") == "X Value" for t in tokens), f"the saved label text holds no X Value token: {text!r}")
    check(isinstance(text, list) and isinstance(text[-1], str) and text[-1].endswith(" mm wide"),
          f"the saved label text does not end in the typed text: {text!r}")

    # The press on the add-token button left the field editing: the text typed before its menu
    # and after it is one edit, one step.
    display.key("ctrl+z")
    undone = shot_until(display, "w55-typing-undone",
                        lambda i: screens.dark_pixels(i, (pill_right + 4, field[1], field[2], field[3])) < 5)
    check(pill_pixels(undone, field) > 60, "Ctrl+Z took the token with the typed text")
    check(screens.dark_pixels(undone, (pill_right + 4, field[1], field[2], field[3])) < 5,
          "Ctrl+Z left the typed text in the field")
    display.key("ctrl+z")
    gone = shot_until(display, "w56-token-undone", lambda i: pill_pixels(i, field) < 10)
    check(pill_pixels(gone, field) < 10, "the second Ctrl+Z left the token's pill")
    screens.saved_by_keys(display, saved, window.at(fx - 100, fy))
    first = saved_label_text(saved)
    check(first in ("Here", ["Here"]), f"after two Ctrl+Z the label text is {first!r}")

    # Both redone; the whole text copied with Ctrl+A and Ctrl+C and pasted at its end: two pills.
    display.key("ctrl+shift+z")
    display.key("ctrl+shift+z")
    shot_until(display, "w57-redone", lambda i: pills(i, field) == 1)
    display.click(pill_right + 30, (field[1] + field[3]) // 2)
    display.settle(0.5)
    display.key("ctrl+a")
    display.key("ctrl+c")
    display.key("End")
    display.key("ctrl+v")
    display.settle(0.8)
    display.key("End")  # the field scrolled to its end: the pasted pill in sight
    shot(display, "w58-copied-pasted")
    display.key("Tab")
    screens.saved_by_keys(display, saved, window.at(fx - 100, fy))
    text = saved_label_text(saved)
    count = sum(isinstance(t, dict) and t.get("Label") == "X Value" for t in text) if isinstance(text, list) else 0
    check(count == 2, f"the saved label text holds {count} X Value tokens: {text!r}")
    screens.no_faults(display)
    prefs_road.quit_program(display)


def ink_bottoms(image, field):
    """The lowest rows of dark ink in a token field (its coordinates): the
    text inside its first pill's columns, and the text before the pill."""
    x0, y0, x1, y1 = field
    part = image[y0:y1, x0:x1].astype(int)
    pill = np.where((np.abs(part - [196, 218, 248]).sum(axis=2) < 30).any(axis=0))[0]
    dark = part.sum(axis=2) < 3 * 120
    inside = np.where(dark[:, pill.min():pill.max() + 1].any(axis=1))[0]
    before = np.where(dark[:, :max(1, pill.min() - 3)].any(axis=1))[0]
    return (int(inside.max()) if len(inside) else -1), (int(before.max()) if len(before) else -1)


def saved_rotation(path):
    found = screens.saved_graph_dicts(path, lambda v: "Specified Rotation" in v and "Arrowhead Size" in v)
    check(len(found) == 1, f"the saved document holds {len(found)} label commands")
    value = found[0]["Specified Rotation"]
    try:
        return float(value)
    except (TypeError, ValueError):
        return value


def fields_keep_their_edit_under_a_button(display):
    """A press on a button the canvas draws leaves the field being edited
    editing. The label's Specified Rotation field: "1" typed, the "time"
    column's gear pressed (its menu pops up, Escape closes it), "5" typed,
    Return: the saved rotation is 15, and one Ctrl+Z brings 0 back. In the
    label's token field Ctrl+Z while typing takes the typing back, not the
    document's last step (the rotation, done again, stays 15). A press held
    0.8 s on the add-token button and let go on it leaves its menu open
    (Escape closes it); held and let go over its first item, it inserts
    that token, with no GTK warning in the log; the text typed after it sits
    on the same baseline as the token's own text; Escape puts the field back
    as it was before the typing and leaves it."""
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    window = new_graph_row(display, log, LABEL_ROW)
    # The label's Specified Rotation field, found by its line's name.
    lines = screens.SettingLines(display, window, log, 0, window.at(window.w - 200, window.h - 200),
                                 (0, window.up(0, 60)[1]))
    # The field shows once the Rotation pop-up chose "Specified Rotation" (its
    # tenth item, after the nine angles).
    lines.at("Rotation", group="Labels")
    px, py, pw, ph = lines.widgets.now()["Rotation"]
    screens.pick_from_pop_up(display, "w59-rotation-pop-up", window.at(px + pw // 2, py + ph // 2), 9)
    lines.at("Specified Rotation", group="Labels")
    rx, ry, rw, rh = lines.widgets.now()["Specified Rotation"]
    rotation = (rx + 60, ry + rh // 2)
    # The column rows' "…" buttons; the gear the canvas draws lies past the "time" row's.
    dots = sorted((w for w in widgets_shown(log).values() if w[0] == "GtkButton" and w[3] == 20), key=lambda w: w[2])
    check(len(dots) >= 2, f"the column list shows {len(dots)} rows")
    gear = (dots[1][1] + 56, dots[1][2] + dots[1][4] // 2)

    window.click(*rotation)
    display.type("1")
    display.settle(0.5)
    before = screens.all_windows(display)
    display.click(*window.at(*gear))
    display.wait_for(lambda: screens.all_windows(display) - before, 10, "the gear's menu")
    shot(display, "w60-gear-over-edit")
    display.key("Escape")
    display.wait_for(lambda: not (screens.all_windows(display) - before), 10, "the gear's menu to close")
    display.settle(0.5)
    display.type("5")
    display.key("Return")
    saved = os.path.join(display.folder, "rotation.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    check(saved_rotation(saved) == 15, f"the rotation typed around the gear's press saved as {saved_rotation(saved)}")
    display.key("ctrl+z")
    screens.saved_by_keys(display, saved, window.at(rx - 100, ry))
    check(saved_rotation(saved) == 0, f"one Ctrl+Z left the rotation {saved_rotation(saved)}")
    display.key("ctrl+shift+z")

    # Ctrl+Z while typing in the token field: the typing goes, the rotation stays.
    fx, fy, fw, fh = label_token_field(display, window, log)
    field = window.box(fx, fy, fx + fw, fy + fh)
    after_text = (field[0] + 34, field[1], field[2], field[3])
    display.click(field[2] - 8, (field[1] + field[3]) // 2)
    display.settle(0.5)
    display.key("End")
    display.type("ab")
    shot_until(display, "w61-token-typing", lambda i: screens.dark_pixels(i, after_text) > 15)
    display.key("ctrl+z")
    undone = shot_until(display, "w62-typing-undone", lambda i: screens.dark_pixels(i, after_text) < 8)
    check(screens.dark_pixels(undone, after_text) < 8, "Ctrl+Z in the token field left the typed text")
    display.key("Tab")
    screens.saved_by_keys(display, saved, window.at(fx - 100, fy))
    check(saved_rotation(saved) == 15, f"Ctrl+Z in the token field undid the rotation ({saved_rotation(saved)})")
    check(saved_label_text(saved) in ("Here", ["Here"]), f"the label text is {saved_label_text(saved)!r}")

    # The add-token button held and let go on it: its menu stays open as a click leaves it; Escape closes it.
    plus = window.at(fx + fw + 3 + 12, fy + fh // 2)
    before = screens.all_windows(display)
    display.xdotool("mousemove", "--sync", *plus)
    display.xdotool("mousedown", "1")
    display.wait_for(lambda: screens.all_windows(display) - before, 10, "the add-token menu")
    display.settle(0.8)
    display.xdotool("mouseup", "1")
    display.settle(1.0)
    check(screens.all_windows(display) - before, "the add-token menu went when the press held on its button ended")
    display.key("Escape")
    display.wait_for(lambda: not (screens.all_windows(display) - before), 10, "the add-token menu to close")
    display.key("Tab")  # the keys the menu gave back to the field leave it

    # The add-token button held, let go over its first item.
    before = screens.all_windows(display)
    display.xdotool("mousemove", "--sync", *plus)
    display.xdotool("mousedown", "1")
    display.wait_for(lambda: screens.all_windows(display) - before, 10, "the add-token menu")
    display.settle(0.8)
    _, _, rows = screens.popup_rows(display, before, "w63-held-menu")
    top, bottom, left = rows[0]
    display.xdotool("mousemove", "--sync", left + 10, (top + bottom) // 2)
    display.settle(0.3)
    display.xdotool("mouseup", "1")
    display.wait_for(lambda: not (screens.all_windows(display) - before), 10, "the add-token menu to close")
    inserted = shot_until(display, "w64-held-token", lambda i: pill_pixels(i, field) > 60)
    check(pill_pixels(inserted, field) > 60, "the item let go over inserted no token")
    display.type(" mm")
    typed = shot_until(display, "w65-typed-after-token",
                       lambda i: screens.dark_pixels(i, (field[0] + 80, field[1], field[2], field[3])) > 10)
    pill_text, text = ink_bottoms(typed, field)
    check(pill_text >= 0 and abs(pill_text - text) <= 1,
          f"the token's text ends on row {pill_text} of the field, the text beside it on row {text}")
    display.key("Escape")
    left_field = shot_until(display, "w66-escaped",
                            lambda i: screens.dark_pixels(i, (field[0] + 80, field[1], field[2], field[3])) < 8)
    check(pill_pixels(left_field, field) > 60, "Escape took the token inserted before the typing")
    screens.saved_by_keys(display, saved, window.at(fx - 100, fy))
    text = saved_label_text(saved)
    check(isinstance(text, list) and len(text) == 2 and text[0] == "Here" and isinstance(text[1], dict),
          f"after Escape the label text is {text!r}")
    screens.no_faults(display)
    prefs_road.quit_program(display)


def token_field_in_the_dark_look(display):
    """In the dark look a token field (a GTK text view over the canvas) is
    dark with light text, as the plain fields beside it are, where the light
    look shows it light with dark text: a label command's row made and saved
    in the light look, its "Label" field measured, and the document opened
    again in the dark look (GTK_THEME=Adwaita:dark), the row shown open
    again as it was saved."""
    path = os.path.join(display.folder, "label.ambrl")
    for look in ("light", "dark"):
        log = os.path.join(display.folder, f"frames-{look}.log")
        display.env["AMBREL_FRAME_LOG"] = log
        if look == "light":
            window = new_graph_row(display, log, LABEL_ROW)
        else:
            display.env["GTK_THEME"] = "Adwaita:dark"
            display.start([PROGRAM, path], cwd=display.folder)
            # Room for the graph's rows: an opened document takes its saved size.
            shown = display.wait_window("label.ambrl")
            display.xdotool("windowsize", "--sync", shown, 1300, 900)
            display.xdotool("windowmove", "--sync", shown, 0, 0)
            display.settle(2.0)
            window = screens.ModelWindow(display, shown)
            shot(display, "w69-opened-dark")
            # The row was saved open: it is shown open again, its settings below it.
            _, tx, ty, tw, th = display.wait_for(lambda: row_widgets(log), 15, "the label's row")["triangle"]
            display.wait_for(lambda: [w for w in widgets_shown(log).values() if w[2] > ty + th + 4], 15,
                             "the label's row shown open again, as it was saved")
        fx, fy, fw, fh = label_token_field(display, window, log)
        inner = window.box(fx + 3, fy + 3, fx + fw - 3, fy + fh - 3)
        image = shot_until(display, f"w70-token-field-{look}",
                           lambda i: screens.dark_pixels(i, inner) > 10 if look == "light"
                           else light_ink(i, inner) > 10)
        x0, y0, x1, y1 = inner
        face = np.median(image[y0:y1, x0:x1].sum(axis=2)) / 3
        if look == "light":
            check(face > 200, f"the light look's token field has the face {face:.0f}")
            check(screens.dark_pixels(image, inner) > 10, "the light look's token field shows no dark text")
            screens.save_through_panel(display, "ctrl+s", path)
        else:
            check(face < 80, f"the dark look's token field has the face {face:.0f}: it stayed light")
            check(light_ink(image, inner) > 10, "the dark look's token field shows no light text")
        screens.no_faults(display)
        prefs_road.quit_program(display)


def light_ink(image, box):
    x0, y0, x1, y1 = box
    return int((image[y0:y1, x0:x1].min(axis=2) > 190).sum())


def saved_label_texts(path):
    """The saved text settings of the label commands, in the list's order."""
    return [found["Label"] for found in
            screens.saved_graph_dicts(path, lambda v: "Label" in v and "Arrowhead Size" in v)]


def x_value_tokens(text):
    return sum(isinstance(t, dict) and t.get("Label") == "X Value" for t in text) if isinstance(text, list) else 0


def token_pixels(image, box):
    """Pixels of a token's pill, plain or under the field's selection (about
    #a9c8f3): a token dragged out of its field stays selected there."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    selected = int((np.abs(part - [169, 200, 243]).sum(axis=2) < 24).sum())
    return pill_pixels(image, box) + selected


def carry_pressed(display, start, end, steps=12):
    """The button pressed at `start` and the pointer carried to `end` in
    steps, the button still held there."""
    display.xdotool("mousemove", "--sync", *start)
    display.xdotool("mousedown", "1")
    display.settle(0.3)
    for i in range(1, steps + 1):
        display.xdotool("mousemove", "--sync", start[0] + (end[0] - start[0]) * i // steps,
                        start[1] + (end[1] - start[1]) * i // steps)
        display.settle(0.05)
    display.settle(0.5)


def token_dragged_between_fields(display):
    """A token dragged out of one token field and let go over another is
    copied there. Two label commands, both rows open one above the other
    (a window 1900 pixels high, on a screen of its own): X Value inserted
    in the upper label's field; its pill pressed and let go where it lies
    pops the token's menu up on the release, not the press. The pill
    pressed, carried past the drag threshold to the end of the lower
    label's field and let go there: the lower field draws a pill, the upper
    one keeps its own, no menu pops up, and the saved document holds the
    token in both texts, the dropped one after the lower label's "Here".
    One Ctrl+Z takes the drop back from the lower field only. The pill
    dragged there again and Escape pressed before the release: nothing is
    dropped, the saved texts stay as they were."""
    tall = Display(1600, 2000)
    try:
        drag_between_label_fields(tall)
    finally:
        tall.close()


def drag_between_label_fields(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    display.start([PROGRAM, CSV], cwd=display.folder)
    shown = display.wait_window(screens.document_window(CSV))
    display.xdotool("windowsize", "--sync", shown, 1300, 1900)
    display.xdotool("windowmove", "--sync", shown, 0, 0)
    display.settle(2.0)
    # The graph took the height the window gained: its lower divider dragged up gives it to the command list.
    screens.room_for_commands(display, 1300, 1900, 1500, "w80-room-for-commands")
    window = screens.ModelWindow(display, shown)
    screens.choose(display, "Graph", "New Graph")
    display.settle(1.5)
    triangles = lambda: sorted((w for w in widgets_shown(log).values() if w[0] == "GtkButton" and w[3] == 16),
                               key=lambda w: w[2])
    for count in (1, 2):
        before = len(triangles())
        screens.choose(display, "Commands", LABEL_ROW)
        display.wait_for(lambda: len(triangles()) == before + 1, 10, f"label command {count}'s row")
        display.settle(1.0)
    # The lower row opened first: the upper one, opened next, pushes it down whole.
    for index in (-1, -2):
        _, tx, ty, tw, th = triangles()[index]
        display.click(*window.at(tx + tw // 2, ty + th // 2))
        display.settle(1.5)
    # Each label's text is on its Labels tab.
    open_tab_in_every_row(display, window, log, "Labels", 2)
    fields = lambda: sorted((w for w in widgets_shown(log).values() if w[0] == "GtkScrolledWindow"),
                            key=lambda w: w[2])
    found = display.wait_for(lambda: len(fields()) == 2 and fields(), 10, "the two labels' token fields")
    (_, ax, ay, aw, ah), (_, bx, by, bw, bh) = found
    check(ay + ah < by and by + bh < window.h - 10, f"the two token fields are not both in sight: {found}")
    upper, lower = window.box(ax, ay, ax + aw, ay + ah), window.box(bx, by, bx + bw, by + bh)
    start = shot_until(display, "w80-two-token-fields",
                       lambda i: screens.dark_pixels(i, upper) > 10 and screens.dark_pixels(i, lower) > 10)
    check(pill_pixels(start, upper) < 10 and pill_pixels(start, lower) < 10, "a field shows a pill before any token")

    # X Value inserted in the upper field from its add-token menu; Tab leaves the field.
    before = screens.all_windows(display)
    display.click(*window.at(ax + aw + 3 + 12, ay + ah // 2))
    _, _, rows = screens.popup_rows(display, before, "w81-add-token-menu")
    top, bottom, left = rows[0]
    display.click(left + 10, (top + bottom) // 2)
    inserted = shot_until(display, "w82-token-in-upper", lambda i: pill_pixels(i, upper) > 60)
    check(pill_pixels(inserted, upper) > 60, "the inserted token is not drawn as a pill")
    display.key("Tab")
    display.settle(0.5)
    pill = np.argwhere(np.abs(inserted[upper[1]:upper[3], upper[0]:upper[2]].astype(int) -
                              [196, 218, 248]).sum(axis=2) < 30)
    pill_at = (upper[0] + int(pill[:, 1].mean()), (upper[1] + upper[3]) // 2)
    drop_at = (lower[2] - 10, (lower[1] + lower[3]) // 2)
    # Places off the fields for the pointer (xdotool's --sync waits its whole time out on a move to where it is).
    aside, aside_too = window.at(ax - 100, ay - 60), window.at(ax - 100, ay - 90)
    # Past the lower field's end, over its add-token button: the token's
    # picture carried to the field's end spills there while the drag lasts.
    beside = (lower[2] + 2, lower[1] - 4, lower[2] + 40, lower[3] + 4)

    # A plain click on the pill: its menu pops up on the release, not the press.
    before = screens.all_windows(display)
    display.xdotool("mousemove", "--sync", *pill_at)
    display.xdotool("mousedown", "1")
    display.settle(1.0)
    check(not screens.all_windows(display) - before, "the token's menu popped up on the press")
    display.xdotool("mouseup", "1")
    _, _, rows = screens.popup_rows(display, before, "w83-token-menu-on-release")
    check(len(rows) > 3, f"the token's menu shows {len(rows)} rows")
    display.key("Escape")
    display.wait_for(lambda: not (screens.all_windows(display) - before), 10, "the token's menu to close")
    display.key("Tab")
    display.xdotool("mousemove", "--sync", *aside)

    # Dragged onto the lower field's end and let go there: a copy of the token lies there.
    before = screens.all_windows(display)
    carry_pressed(display, pill_at, drop_at)
    carried, _ = shot(display, "w84-token-carried")
    check(pill_pixels(carried, beside) > 20, "no picture of the token follows the pointer in the drag")
    display.xdotool("mouseup", "1")
    display.xdotool("mousemove", "--sync", *aside_too)
    dropped = shot_until(display, "w85-token-dropped",
                         lambda i: pill_pixels(i, lower) > 60 and pill_pixels(i, beside) < 5)
    check(pill_pixels(dropped, beside) < 5, "the token's picture stayed after the drop")
    check(pill_pixels(dropped, lower) > 60, "the dropped token is not drawn as a pill in the lower field")
    check(token_pixels(dropped, upper) > 60, "the upper field lost its token in the drag")
    display.settle(1.0)
    check(not screens.all_windows(display) - before, "the drag popped the token's menu up")
    saved = os.path.join(display.folder, "dragged.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    texts = saved_label_texts(saved)
    check(len(texts) == 2 and [x_value_tokens(t) for t in texts] == [1, 1], f"the saved label texts are {texts!r}")
    check(isinstance(texts[1], list) and texts[1][0] == "Here" and isinstance(texts[1][-1], dict),
          f"the token was not dropped after the lower label's text: {texts[1]!r}")
    source = texts[0]

    # One Ctrl+Z takes the drop back, from the lower field only.
    display.key("ctrl+z")
    undone = shot_until(display, "w86-drop-undone", lambda i: pill_pixels(i, lower) < 10)
    check(pill_pixels(undone, lower) < 10, "Ctrl+Z left the dropped token in the lower field")
    check(token_pixels(undone, upper) > 60, "Ctrl+Z took the upper field's token")
    screens.saved_by_keys(display, saved, aside)
    texts = saved_label_texts(saved)
    check(texts == [source, "Here"] or texts == [source, ["Here"]], f"after Ctrl+Z the saved label texts are {texts!r}")

    # Dragged there again and Escape pressed before the release: nothing dropped.
    carry_pressed(display, pill_at, drop_at)
    carried, _ = shot(display, "w87-carried-again")
    check(pill_pixels(carried, beside) > 20, "no picture of the token follows the pointer in the second drag")
    # Not display.key: its --clearmodifiers would let the held button go first.
    display.xdotool("key", "Escape")
    display.settle(0.5)
    ended = shot_until(display, "w88-escape-in-drag", lambda i: pill_pixels(i, beside) < 5, seconds=5)
    check(pill_pixels(ended, beside) < 5, "the token's picture stayed after Escape in the drag")
    display.xdotool("mouseup", "1")
    display.settle(1.0)
    escaped = shot_until(display, "w89-escaped", lambda i: pill_pixels(i, lower) > 60, seconds=3)
    check(pill_pixels(escaped, lower) < 10, "the drag ended by Escape dropped the token")
    check(token_pixels(escaped, upper) > 60, "the drag ended by Escape took the upper field's token")
    screens.saved_by_keys(display, saved, aside)
    texts = saved_label_texts(saved)
    check(texts == [source, "Here"] or texts == [source, ["Here"]], f"after Escape the saved label texts are {texts!r}")
    screens.no_faults(display)
    prefs_road.quit_program(display)


if __name__ == "__main__":
    screens.run_steps([controls_are_gtk_widgets, pop_up_is_a_gtk_menu_button, progress_bar_is_gtk,
                       segments_are_gtk_toggle_buttons, row_controls_are_gtk_widgets, slider_drag_is_one_step,
                       fit_rows_radio_chooses_the_drawn_column,
                       colour_well_picks_through_the_colour_panel, style_sets_radios,
                       date_picker_is_a_gtk_calendar, secure_field_shows_bullets_and_copies_nothing,
                       token_field_shows_tokens, token_field_in_the_dark_look,
                       fields_keep_their_edit_under_a_button, token_dragged_between_fields], Display)
