#!/usr/bin/python3
"""Menus that lead on under a real X server (Xvfb) with real input (XTEST
through xdotool):

- suppliers: on the bundled CSV an expression column "time*2" from the
  table's plus button; a right press on its title brings its context menu,
  whose "Suppliers" is one row that opens a menu of its own (no heading
  over the columns in the context menu); opened by its title it lists
  "Columns:" and "time", and "time" chosen selects that column in the
  column list;
- example preview: an example document with its picture (drawn by the
  batch mode) in the user's examples folder; Help › Examples opened by its
  title, the pointer on the example brings the preview panel beside the
  menu showing the example's picture;
- palettes: Graph › New Graph and Commands › Points; on the points' Markers
  page "Point Color Method" makes a new colour scheme ("Create Color
  Scheme" chosen by its title), the well before the pop-up draws the
  scheme's colours, and a click on the well opens the scheme's palettes
  at it (titled "Palettes").

    menus_more_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from inputs_road import start  # noqa: E402  (the bundled CSV, with the frame log)
from table_menus_road import PANE_LEFT, SECOND_TITLE, TITLES, typed_expression_column  # noqa: E402
from screens import (all_windows, changed_pixels, check, choose_logged, command_rows,  # noqa: E402
                     dark_pixels, menu_rows, popup_rows, shot, shot_until, thumbnails)

PROGRAM = screens.road_arguments()
SOURCE = os.getcwd()
CSV = os.path.join(SOURCE, "examples", "measurements.csv")
# The well before a scheme's pop-up, and the gap between them.
WELL_W, WELL_GAP = 44, 4


def listed_rows(display, log, before, name, menu="list", besides=lambda: set()):
    """The menu that opened (not among `before`): its box, its text rows on
    the screen and the titles the program listed for it (a pop-up's or
    context menu's list, or the menu bar's menu of that title), once both
    count alike."""
    for _ in range(10):
        _, box, rows = popup_rows(display, before | besides(), name)
        titles = [t for t in menu_rows(log, menu) if t]
        if len(rows) == len(titles):
            return box, rows, titles
        display.settle(0.5)
    check(False, f"the menu ({name}) shows {len(rows)} rows, the program listed {titles}")


def click_row(display, box, rows, titles, title):
    """Points at the row of that title (its highlight lit) and clicks it."""
    at = [t.strip().rstrip("\u25B8").strip() for t in titles].index(title)
    a, b, x = rows[at]
    screens.point_at_menu_row(display, (x + 20, (a + b) // 2), (box[0] + 4, a - 4, box[0] + 60, a - 1))
    display.xdotool("click", 1)
    display.settle(1.0)


def suppliers(display):
    window, log = start(display)
    opened, _ = shot(display, "s00-opened")
    panel = (0, 120, PANE_LEFT - 2, 400)
    typed_expression_column(display, window, opened, "time*2", ("s01-plus-menu", "s01b-added", "s02-formula"))
    # Out of the formula's field: the column list shows the rows unselected.
    display.xdotool("mousemove", 2, 2)
    before_choice, _ = shot(display, "s03-before")

    # The expression column's context menu: "Suppliers" is one row of it.
    before = all_windows(display)
    display.xdotool("mousemove", "--sync", *window.at(SECOND_TITLE, (TITLES[0] + TITLES[1]) // 2))
    display.xdotool("click", "3")
    box, rows, titles = listed_rows(display, log, before, "s04-context-menu")
    plain = [t.strip().rstrip("\u25B8").strip() for t in titles]
    check("Suppliers" in plain, f"the expression column's menu has no Suppliers: {titles}")
    check("time" not in plain and "Columns:" not in plain,
          f"the context menu lays the suppliers out under a heading: {titles}")
    click_row(display, box, rows, titles, "Suppliers")

    # Its own menu: the column the formula reads.
    box, rows, titles = listed_rows(display, log, before, "s05-suppliers")
    check(titles == ["Columns:", "time"], f"the Suppliers menu lists {titles}, not the column time")
    click_row(display, box, rows, titles, "time")
    display.wait_for(lambda: not (all_windows(display) - before), 10, "the suppliers menu to close")
    display.xdotool("mousemove", 2, 2)
    chosen = shot_until(display, "s06-time-selected",
                        lambda i: screens.selection_pixels(i, panel) > screens.selection_pixels(before_choice, panel)
                        + 300)
    check(screens.selection_pixels(chosen, panel) > screens.selection_pixels(before_choice, panel) + 300,
          "choosing time in the Suppliers menu selects no column in the column list")
    screens.no_faults(display)


def example_preview(display):
    from desktop_texts_road import make_template
    from template_menus_road import PANEL_H, PANEL_W, expected_picture, panel_windows, shows
    examples = os.path.join(display.home, ".local", "share", "Ambrel", "Examples")
    os.makedirs(examples)
    package = os.path.join(examples, "Bars.ambrl")
    batches = [make_template(os.path.join(SOURCE, "examples", "gallery", "bars.ambrls"), package + ending)
               for ending in ("", ".png")]
    for batch in batches:
        out, _ = batch.communicate(timeout=120)
        check(batch.returncode == 0, f"the batch mode made no example: {out.decode(errors='replace')}")
    os.makedirs(os.path.join(package, "QuickLook"), exist_ok=True)
    preview = os.path.join(package, "QuickLook", "Preview.png")
    os.rename(package + ".png", preview)
    picture = expected_picture(preview)
    # A picture the panel could not be confused with: white.
    pictures = {"Bars.ambrl": picture, "white": picture * 0 + 255}

    window, log = start(display)
    before = all_windows(display)
    screens.choose(display, "Help", "Examples")
    # The first row may take the highlight as the menu opens: its panel is no menu.
    display.settle(1.0)
    box, rows, titles = listed_rows(display, log, before, "x01-examples", menu="Examples",
                                    besides=lambda: set(panel_windows(display, before)))
    check("Bars.ambrl" in titles, f"Help › Examples does not list the example: {titles}")
    a, b, x = rows[titles.index("Bars.ambrl")]
    screens.point_at_menu_row(display, (x + 20, (a + b) // 2), (box[0] + 4, a - 4, box[0] + 60, a - 1))
    # The menus are narrower than the panel.
    found = display.wait_for(lambda: panel_windows(display, before), 15, "the example's preview panel")
    geometry = display.geometry(found[0])
    check(geometry[2] >= PANEL_W and geometry[3] >= PANEL_H, f"the preview panel is {geometry}")
    check(geometry[0] >= box[2] - 10, f"the preview panel at {geometry} covers the menu at {box}")
    shows(display, geometry, pictures, "x02-example-preview", "Bars.ambrl")
    display.key("Escape")
    display.settle(0.6)
    screens.no_faults(display)


def palettes(display):
    window, w, h, _, _ = screens.start_logged(display, PROGRAM, [CSV])
    log = os.path.join(display.folder, "frames.log")
    shot_until(display, "p00-started", lambda i: dark_pixels(i, (0, 100, 800, h)) > 3000)
    choose_logged(display, log, "Graph", "New Graph")
    with_graph = shot_until(display, "p01-graph-added", lambda i: thumbnails(i) == 2)
    listed = len(command_rows(with_graph, w, h))
    choose_logged(display, log, "Commands", "Points")
    added = shot_until(display, "p02-points-added", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == listed + 1, "the points command has no row")
    points = rows[-1]
    screens.open_command_row(display, points, "p03-points-row")
    lines = screens.SettingLines(display, window, log, points[0], (points[0] + 100, h - 60),
                                 (rows[0][1] + 20, h - 100))
    lines.at("Point Color Method", group="Markers")
    display.xdotool("mousemove", 2, 2)

    def control_box(label):
        x, y, cw, ch = display.wait_for(lambda: lines.widgets.now().get(label), 15, f"the {label!r} control")
        left, top = lines.window.at(x, y)
        return left, top, left + cw, top + ch

    def well_box():
        # The wells share their label: this one is the one just left of the pop-up.
        pop_up = control_box("Point Color Method")
        return pop_up, (pop_up[0] - WELL_GAP - WELL_W, pop_up[1], pop_up[0] - WELL_GAP, pop_up[3])

    pop_up, well = well_box()
    inside = (well[0] + 3, well[1] + 3, well[2] - 3, well[3] - 3)
    empty, _ = shot(display, "p04-well-empty")
    # Its frame: a grey line round a white face.
    framed = int((empty[well[1]:well[3], well[0]:well[2]] < 200).all(axis=2).sum())
    check(dark_pixels(empty, inside) < 5 and framed > 20,
          f"no empty well before the colour method's pop-up ({framed} dark pixels of its frame)")

    # The pop-up's "Create Color Scheme": a scheme made and chosen, pictured in the well.
    before = all_windows(display)
    display.click((pop_up[0] + pop_up[2]) // 2, (pop_up[1] + pop_up[3]) // 2)
    box, rows_shown, titles = listed_rows(display, log, before, "p05-method-menu")
    check("Create Color Scheme" in titles, f"the colour method's pop-up offers no new scheme: {titles}")
    click_row(display, box, rows_shown, titles, "Create Color Scheme")
    display.wait_for(lambda: not (all_windows(display) - before), 10, "the pop-up to close")
    lines.at("Point Color Method", group="Markers")
    pop_up, well = well_box()
    inside = (well[0] + 3, well[1] + 3, well[2] - 3, well[3] - 3)
    display.xdotool("mousemove", 2, 2)
    tiles = shot_until(display, "p06-well-scheme", lambda i: changed_pixels(empty, i, inside) > 40)
    check(changed_pixels(empty, tiles, inside) > 40, "the well draws no colours of the new scheme")

    # A click on the well: the scheme's palettes open below it.
    before = all_windows(display)
    display.click((well[0] + well[2]) // 2, (well[1] + well[3]) // 2)
    box, _, titles = listed_rows(display, log, before, "p07-palettes")
    check(titles and titles[0] == "Palettes", f"the well's click opened {titles}, not the palettes")
    # From the well's bottom edge: below it, or upwards where the window leaves no room below.
    beside = box[1] <= well[3] + 20 and box[3] >= well[1] - 20
    check(beside and box[0] <= well[2] and box[2] >= well[0],
          f"the palettes at {box} do not open at the well at {well}")
    display.key("Escape")
    display.settle(0.6)
    screens.no_faults(display)


def main():
    screens.run_steps([suppliers, example_preview, palettes], Display)


if __name__ == "__main__":
    main()
