#!/usr/bin/python3
"""The graph's own rows, the settings' inputs, the Graph menu, the column
settings, the palette picker and the template and example menus, each
opened and switched by real input under a real X server (Xvfb, XTEST
through xdotool). Menu items are chosen by their titles; the lines a row
shows are the labelled controls of the frame log.

- graph_rows: a CSV of one's own, Graph › New Graph. The style sheet's row
  (the list's first) shows the pages Fonts, Lines, Colors, Grid and Axes;
  on Axes, "Offset Axis" picked in Box Style brings the offset's line and
  "Specify..." there the specified offset's. The canvas's row (the second)
  shows Size, Title, Margins and Fill: "Specified Size" picked in Drawing
  Size Method brings the Drawing Size line, "Exactly..." in Below Title the
  exact space's line; Add X Axis brings its Axes page with the stacking
  choice. Commands › Function: its Magnify Option is a row of
  segments, and its row's menu (a right press on the row) ends as every
  command's does (Suppliers, Add Note, Help). Commands › Axis: on its
  Labels page the label rotation is a field with its round dial beside it;
  on its Axes page the grid of the graph's axes, two cells (the main axes'
  chosen, the split axis's not). Commands › Scalar (a
  pre-release build): its Color Map pop-up (its Coloring section opened
  by the triangle) holds the predefined ramp and
  the item that makes a discrete map. The Graph menu lists the graph's
  actions; Duplicate Graph adds a card to the strip and Edit › Undo takes
  it away again.
- column_settings: the bundled CSV. A binary column from the table's plus
  menu shows its five settings; a text column's Display is a check box, and
  its Value Type "Map" brings the map table with its Key and Value titles
  ("None" takes it away); a date column's "Units since a date" brings the
  day picker.
- palettes: Data › Add Color Scheme; one line: the Palette pull-down says
  why it offers none; six lines (five plus presses): the palettes of six
  colours and the ramps ("Rainbow", "Viridis", "Gray"), Accent's row
  showing its six colours as tiles.
- folder_menus: the program's examples taken out of its resources: Help ›
  Examples holds one item naming the user's examples folder; File › My
  Templates, on an empty folder, offers opening the folder and how to add
  to the menu.
- examples_menu: two examples in the user's folder (one named as one the
  program brings): Help › Examples lists them, a separator, then the
  program's own examples.

    panels_parts_road.py AMBREL [SHOTS_FOLDER]

Run from the source folder."""
import os
import shutil
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (changed_pixels, check, menu_rows, pick_from_pop_up, shot,  # noqa: E402
                     shot_until, thumbnails)
# The lines a row shows, waited for, as the lines-following road checks them.
from follow_road import expect  # noqa: E402
from funclib_road import pre_release_bundle  # noqa: E402
from guide_road import Road  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = "x,y,z\n1,2,3\n2,4,1\n3,3,2\n4,5,4\n"
MENU = screens.COMMANDS_MENU_PRE_RELEASE
GRAPH_ACTIONS = ("Rename Graph\u2026", "Duplicate Graph", "Delete Graph", "Move Graph Left", "Move Graph Right",
                 "Group Graph")


def click(display, x, y):
    """A click, the pointer then moved off: a move with --sync to where the
    pointer already is waits until xdotool gives up, so a second click on
    the same place (a triangle opened and closed) would wait."""
    display.click(x, y)
    display.xdotool("mousemove", 2, 2)


def tabs(lines):
    strip = lines.groups()
    return strip[1] if strip else None


def choose(lines, what, line, item, group=None):
    """The item (from 0, among the pop-up's titled items) picked in the line's pop-up."""
    pick_from_pop_up(lines.display, f"p-{what}-pop-up", lines.at(line, group=group), item)
    lines.display.xdotool("mousemove", 2, 2)


def listed_pop_up(display, log, at, name):
    """The titles of the pop-up opened at the point, as the program lists them; closed again."""
    before = screens.all_windows(display)
    display.click(*at)
    screens.popup_rows(display, before, name)
    rows = menu_rows(log, "list")
    display.key("Escape")
    display.settle(0.6)
    return rows


def style_sheet(road):
    lines = road.open_row(0, "style")
    check(tabs(lines) == ["Fonts", "Lines", "Colors", "Grid", "Axes"], f"the style sheet's pages are {tabs(lines)}")
    expect(lines, "style-fonts", ["Main Font Style", "User Font Style"], [])
    lines.open_group("Axes")
    expect(lines, "style-axes", ["Box Style", "Tick Placement", "Tick Size"], ["Box Style Offset"])
    # Box Style: None, One Box, Axis Box, Only Axis, Offset Axis.
    choose(lines, "box-style", "Box Style", 4)
    expect(lines, "style-offset-axis", ["Box Style Offset"], ["Box Style Offset Specified"])
    # Offset: Small, Medium, Large, Specify...
    choose(lines, "box-offset", "Box Style Offset", 3)
    expect(lines, "style-offset-specified", ["Box Style Offset", "Box Style Offset Specified"], [])


def canvas(road):
    lines = road.open_row(1, "canvas")
    check(tabs(lines) == ["Size", "Title", "Margins", "Fill"], f"the canvas's pages are {tabs(lines)}")
    expect(lines, "canvas-size", ["Drawing Size Method", "Drawing Magnification"], ["Drawing Size"])
    # Size of the View, Specified Size.
    choose(lines, "size-method", "Drawing Size Method", 1)
    expect(lines, "canvas-specified-size", ["Drawing Size"], [])
    lines.open_group("Title")
    expect(lines, "canvas-title", ["Title", "Below Title"], ["Below Title Exactly"])
    # None, 0.2 Lines, 0.5 Lines, Exactly...
    choose(lines, "below-title", "Below Title", 3)
    expect(lines, "canvas-below-exactly", ["Below Title Exactly"], [])
    # A split x axis: the canvas's Axes page comes, with the stacking choice.
    x, y, w, h = lines.widgets.now()["Add X Axis"]
    click(road.display, *lines.window.at(x + w // 2, y + h // 2))
    road.display.wait_for(lambda: tabs(lines) == ["Size", "Title", "Margins", "Fill", "Axes"], 15,
                          "the canvas's Axes page")
    lines.open_group("Axes")
    expect(lines, "canvas-axes", ["Stacking Choice"], [])


def function_row(road):
    lines = road.add("Function", "function", MENU)
    expect(lines, "function", ["Magnify Option"], [])
    x, y, w, h = lines.widgets.now()["Magnify Option"]
    check(w > 150, f"the Magnify Option is {w} pixels wide: a pop-up, not four segments")
    # The row's menu, by a right press on its title band: every command's common end.
    display = road.display
    left, top = road.opened
    before = screens.all_windows(display)
    display.xdotool("mousemove", left + 120, top + 14)
    display.xdotool("click", "3")
    screens.popup_rows(display, before, "p-function-menu")
    rows = [r for r in menu_rows(road.log, "list") if r]
    display.key("Escape")
    display.settle(0.6)
    check(rows[-2:] == ["Add Note", "Help"], f"the function's menu does not end with Add Note and Help: {rows}")
    check("Suppliers" in rows, f"the function's menu has no Suppliers: {rows}")


def extra_axis(road):
    lines = road.add("Extra Axis", "axis", MENU)
    road.display.xdotool("mousemove", 2, 2)
    expect(lines, "axis", ["Axis Type", "Unit Conversion"], [])
    # The label rotation: its field and the dial beside it, on the Labels page.
    lines.at("Label Rotation", group="Labels")
    expect(lines, "axis-labels", ["Label Rotation"], [])
    x, y, w, h = lines.widgets.now()["Label Rotation"]
    image, _ = shot(road.display, "p-axis-rotation")
    # The field (44 points) and right of it the round dial (18 points) with its hand.
    left, top = lines.window.at(x, y)
    field, dial = (left + 4, top + 2, left + 40, top + h - 2), (left + 46, top, left + 66, top + h)
    check(screens.dark_pixels(image, dial) > 25, "no dial drawn beside the Label Rotation field")
    check(screens.dark_pixels(image, dial) > screens.dark_pixels(image, field),
          "the Label Rotation line shows no more ink where its dial stands than in its field")
    # With the split axis the row's Axes page shows the grid of the graph's axes to choose from.
    lines.at("Axis", group="Axes")
    road.display.xdotool("mousemove", 2, 2)
    expect(lines, "axis-axes", ["Axis", "Ticks Choice"], [])
    x, y, w, h = lines.widgets.now()["Axis"]
    image, _ = shot(road.display, "p-axis-grid")
    x0, y0 = lines.window.at(x, y)
    grid = image[y0:y0 + h, x0:x0 + w]
    # Two cells, the main axes' chosen: white 0.55 (140) beside white 0.85 (217).
    chosen, plain = ((np.abs(grid - grey) <= 3).all(axis=2).sum() for grey in (140, 217))
    check(chosen > 100 and plain > 100, f"the axis grid shows {chosen} chosen and {plain} plain cell pixels")
    # The list back where the row's triangle is in sight, for the next command's adding to close the row.
    lines.open_group("Data")


def scalar_field(road):
    lines = road.add("Scalar Field", "scalar", MENU)
    road.display.xdotool("mousemove", 2, 2)
    lines.toggle_section("Coloring")
    rows = listed_pop_up(road.display, road.log, lines.at("Color Map"), "p-color-map")
    check(rows[0] == "Predefined Ramp" and rows[-1] == "New Discrete Color Map",
          f"the Color Map pop-up lists {rows}")


def graph_menu(road):
    display = road.display
    road.close_opened()
    shot(display, "p-before-graph-menu")
    screens.choose(display, "Graph", "Duplicate Graph")
    rows = menu_rows(road.log, "Graph")
    for title in GRAPH_ACTIONS:
        check(title in rows, f"the Graph menu has no {title!r}: {rows}")
    copied = shot_until(display, "p-duplicated", lambda i: thumbnails(i) == 3)
    check(thumbnails(copied) == 3, "Duplicate Graph added no card to the strip")
    undo = [r for r in menu_rows(road.log, "Edit") if r.startswith("Undo")]
    check(undo, "the Edit menu has no Undo")
    screens.choose(display, "Edit", undo[0])
    undone = shot_until(display, "p-duplicate-undone", lambda i: thumbnails(i) == 2)
    check(thumbnails(undone) == 2, "Undo left the duplicated graph")


def graph_rows(display):
    pre_release_bundle(display)
    road = Road(display, "p", CSV)
    style_sheet(road)
    canvas(road)
    function_row(road)
    extra_axis(road)
    scalar_field(road)
    graph_menu(road)
    screens.no_faults(display)


# The column list's rows (screen pixels): a row's disclosure triangle, and
# the second row's, where a new column stands (after the first column).
TRIANGLE_X, SECOND_COLUMN_ROW = 14, 178
BINARY_KEYS = ("Digits", "Return Type", "Date Format", "ICU Output", "Localization")


def labelled_middle(display, widgets, model, label, seconds=15):
    box = display.wait_for(lambda: widgets.now().get(label), seconds, f"the {label!r} control")
    x, y, w, h = box
    return model.at(x + w // 2, y + h // 2)


def pick_titled(display, log, at, title, name):
    """The pop-up at the point opened and its item of that title clicked, among the rows the program lists."""
    before = screens.all_windows(display)
    display.click(*at)
    _, _, rows = screens.popup_rows(display, before, name)
    listed = menu_rows(log, "list")
    check(title in listed, f"the pop-up has no {title!r}: {listed}")
    check(len(rows) == len(listed), f"the pop-up shows {len(rows)} rows, not the {len(listed)} it lists")
    a, b, left = rows[listed.index(title)]
    display.click(left + 8, (a + b) // 2)
    display.settle(1.0)
    display.xdotool("mousemove", 2, 2)


def widget_kind(log, label):
    """The GTK widget the frame log last placed for the control of that label."""
    kind = None
    with open(log, errors="replace") as f:
        for line in f:
            if line.startswith("widget=") and f" label={label.replace(' ', '_')} " in line + " ":
                kind = line.split()[0][len("widget="):]
    return kind


def column_settings(display):
    from inputs_road import add_column, start
    window, log = start(display)
    widgets = screens.LabelledWidgets(log)
    # A binary column: its row opened by its triangle shows its five settings.
    add_column(display, window, screens.PLUS_MENU.index("Add Binary Column"), "c01-binary")
    click(display, TRIANGLE_X, SECOND_COLUMN_ROW)
    display.wait_for(lambda: all(k in widgets.now() for k in BINARY_KEYS), 15, "the binary column's settings")
    shot(display, "c02-binary-settings")
    click(display, TRIANGLE_X, SECOND_COLUMN_ROW)
    display.wait_for(lambda: "Digits" not in widgets.now(), 15, "the binary column's settings closed")

    # A text column: Value Type and Display; the map table only once Value Type is Map.
    add_column(display, window, screens.PLUS_MENU.index("Add Text Column"), "c03-text")
    click(display, TRIANGLE_X, SECOND_COLUMN_ROW)
    display.wait_for(lambda: "Value Type" in widgets.now(), 15, "the text column's Value Type")
    shot(display, "c04-text-settings")
    check("Map Table" not in widgets.now(), "the text column shows its map table before Value Type is Map")
    check(widget_kind(log, "Display") == "GtkCheckButton",
          f"the text column's Display is a {widget_kind(log, 'Display')}, not a check box")
    pick_titled(display, log, labelled_middle(display, widgets, window, "Value Type"), "Map", "c05-value-types")
    display.wait_for(lambda: "Map Table" in widgets.now(), 15, "the map table")
    mapped, _ = shot(display, "c06-map-table")
    x, y, w, h = widgets.now()["Map Table"]
    left, top = window.at(x, y)
    # Its Key and Value titles over the table.
    titles = (left, top - 22, left + w, top)
    check(screens.dark_pixels(mapped, titles) > 30, "no Key and Value titles over the map table")
    pick_titled(display, log, labelled_middle(display, widgets, window, "Value Type"), "None", "c07-value-types")
    display.wait_for(lambda: "Map Table" not in widgets.now(), 15, "the map table gone")
    shot(display, "c08-text-again")
    click(display, TRIANGLE_X, SECOND_COLUMN_ROW)
    display.settle(1.0)

    # A date column (its settings open at once): "Units since a date" brings the day picker.
    add_column(display, window, screens.PLUS_MENU.index("Add Date Column..."), "c09-date")
    display.wait_for(lambda: "Date Type" in widgets.now(), 15, "the date column's Date Type")
    check("Time Since Day" not in widgets.now(), "the date column shows the day picker before its type asks for it")
    pick_titled(display, log, labelled_middle(display, widgets, window, "Date Type"), "Units since a date",
                "c10-date-types")
    display.wait_for(lambda: "Time Since Day" in widgets.now(), 15, "the Time Since Day picker")
    shot(display, "c11-since-day")
    screens.no_faults(display)


def first_well_row(image):
    """The screen row of the middle of the new scheme's first colour well (black), in the definitions list."""
    column = image[300:, 100]
    dark = np.where(column.max(axis=1) < 40)[0]
    check(len(dark) > 5, "no colour well of the new scheme in sight")
    runs = screens.runs(column.max(axis=1) < 40, 1)
    a, b = runs[0]
    return 300 + (a + b) // 2


def palettes(display):
    from inputs_road import FIRST_PLUS, FIRST_WELL, PALETTE, pull_down_rows, start
    window, log = start(display)
    # A taller window: six lines and the pull-down under them in sight.
    document = display.windows(screens.document_window(os.path.join(os.getcwd(), "examples", "measurements.csv")))[0]
    display.xdotool("windowsize", "--sync", document, 1560, 980)
    display.settle(2.0)
    screens.choose_logged(display, log, "Data", "Add Color Scheme")
    display.settle(1.5)
    image, _ = shot(display, "s01-scheme")
    # The scheme's lines where the taller window puts them, as the small one does 485 down.
    down = first_well_row(image) - FIRST_WELL[1]
    plus, palette = (FIRST_PLUS[0], FIRST_PLUS[1] + down), (PALETTE[0], PALETTE[1] + down)
    _, _, listed = pull_down_rows(display, log, palette, "s02-one-line")
    check(any(t.startswith("No palette has 1 color") for t in listed), f"a one-line scheme's palettes say nothing: {listed}")
    check("Reverse Colors" in listed and "Rainbow" not in listed, f"a one-line scheme is offered {listed}")
    display.key("Escape")
    display.settle(0.6)
    # Five lines more by the first line's plus button: six colours to pick.
    lines = (0, plus[1] - 20, 249, 980)
    for added in range(1, 6):
        before, _ = shot(display, f"s03-before-plus-{added}")
        click(display, *plus)
        grown = shot_until(display, f"s03-plus-{added}", lambda i: changed_pixels(before, i, lines) > 300)
        check(changed_pixels(before, grown, lines) > 300, f"plus press {added} added no line")
    image, rows, listed = pull_down_rows(display, log, (palette[0], palette[1] + 5 * 48), "s04-six-lines")
    for title in ("Accent", "Paired", "Blues", "Spectral", "Rainbow", "Viridis", "Gray", "Reverse Colors"):
        check(title in listed, f"a six-line scheme is not offered {title!r}: {listed}")
    check(not any(t.startswith("No palette") for t in listed), "a six-line scheme is told there is no palette")
    # Accent's six tiles beside its title: six colours of its own in its row.
    a, b, left = rows[listed.index("Accent")]
    band = image[a:b, left:left + 300].reshape(-1, 3)
    for colour in ((127, 201, 127), (190, 174, 212), (253, 192, 134), (255, 255, 153), (56, 108, 176),
                   (240, 2, 127)):
        found = int((abs(band - colour).max(axis=1) < 12).sum())
        check(found > 20, f"the Accent row shows no tile of {colour} ({found} pixels)")
    display.key("Escape")
    screens.no_faults(display)


def bundle_without_examples(display):
    """The program's resources without the examples it brings."""
    bundle = os.path.join(display.folder, "bundle")
    shipped = os.path.join(os.path.dirname(os.path.dirname(PROGRAM)), "share", "ambrel")
    check(os.path.isdir(shipped), f"no resources beside the program at {shipped}")
    shutil.copytree(shipped, bundle)
    shutil.rmtree(os.path.join(bundle, "Contents", "Library", "Examples"), ignore_errors=True)
    display.env["AMBREL_BUNDLE"] = bundle


def submenu_titles(display, log, menu, title, name):
    """The titles of the submenu of that title in a menu of the menu bar, opened by the mouse."""
    before = screens.all_windows(display)
    screens.choose(display, menu, title)
    screens.popup_rows(display, before, name)
    rows = menu_rows(log, title)
    display.key("Escape")
    display.key("Escape")
    display.settle(0.6)
    return rows


def folder_menus(display):
    from funclib_road import default_application
    from inputs_road import start
    bundle_without_examples(display)
    default_application(display)
    os.makedirs(os.path.join(display.home, ".local", "share", "Ambrel", "Templates"), exist_ok=True)
    window, log = start(display)
    rows = submenu_titles(display, log, "Help", "Examples", "e01-examples")
    check(rows == ["The content of ~/.local/share/Ambrel/Examples/"], f"the empty examples menu lists {rows}")
    rows = submenu_titles(display, log, "File", "My Templates", "e02-my-templates")
    check(rows == ["Open in Recorder", "How to Add to This Menu..."], f"the empty templates menu lists {rows}")
    screens.no_faults(display)


def examples_menu(display):
    """The user's examples and those the program brings, as two lists."""
    from inputs_road import start
    shipped = os.path.join(os.path.dirname(os.path.dirname(PROGRAM)), "share", "ambrel", "Contents", "Library",
                           "Examples")
    brought = sorted(n for n in os.listdir(shipped) if not n.startswith("."))
    check("measurements.csv" in brought, f"the program brings no measurements.csv among {brought}")
    mine = os.path.join(display.home, ".local", "share", "Ambrel", "Examples")
    os.makedirs(mine)
    for name in ("measurements.csv", "mine.csv"):
        with open(os.path.join(mine, name), "w") as f:
            f.write("x\n1\n")
    window, log = start(display)
    before = screens.all_windows(display)
    screens.choose(display, "Help", "Examples")
    image, box, rows = screens.popup_rows(display, before, "e03-examples")
    listed = menu_rows(log, "Examples")
    check(listed == ["measurements.csv", "mine.csv"] + brought,
          f"the examples menu lists {listed}, not the user's two and then the program's {brought}")
    check(len(rows) == len(listed), f"the examples menu shows {len(rows)} rows of text, not {len(listed)}")
    # A separator between the user's examples and the program's: a wider gap
    # than between two rows of one folder, with a line of the separator's grey in it.
    gaps = [b[0] - a[1] for a, b in zip(rows, rows[1:])]
    check(gaps[1] > gaps[0] + 4, f"the gaps between the examples menu's rows are {gaps[:4]}: no separator "
                                 "after the user's examples")
    x0, _, x1, _ = box
    band = image[rows[1][1] + 2:rows[2][0] - 2, x0 + 30:x1 - 30].astype(int)
    lined = (np.abs(band - band.mean(axis=(0, 1))).max(axis=2) > 12).mean(axis=1) > 0.8
    check(lined.any(), "no separator line between the user's examples and the program's")
    display.key("Escape")
    display.key("Escape")
    screens.no_faults(display)


def main():
    screens.run_steps([graph_rows, column_settings, palettes, folder_menus, examples_menu],
                      lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
