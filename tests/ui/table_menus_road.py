#!/usr/bin/python3
"""The table's plus and gear buttons, the Data menu's column items and the
find field under a real X server (Xvfb) with real input (XTEST through
xdotool), on the bundled CSV (columns "time" and "signal"):

- the plus button below the table pops up the kinds of column; "Add
  Expression Column..." adds one after "time" whose settings open in the
  column list with the formula's field taking the keys: "time+signal"
  typed there, Return, and the column's title clicked and copied, the
  clipboard holds its title (its kind's name, "Expression") and the sum of
  the two columns in every row;
- the gear button beside it pops up the table's menu (imports first);
- Data > Add Column > Add Text Column adds a text column after the chosen
  one (saved, the document holds it there);
- "9.25" typed into the find field shows only the rows that hold it, and
  the text cleared shows every row again;
- a double click right of the last column and "5" typed there write into
  no cell;
- Ctrl+Z takes the text column back out; the document saved as another
  through the save panel holds the expression column with its formula, between "time"
  and "signal", and no text column.
- A binary column from the plus button's menu opens its settings (digits,
  numbers or dates, the date display) in the column list; "2.5" typed into
  its first cell and "2*3" into its second (a formula, worked out) give
  its copied values, and Ctrl+Z takes the second back.

    table_menus_road.py AMBREL [SHOTS_FOLDER]"""
import csv
import os
import plistlib
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (ModelWindow, changed_pixels, check, menu_item_until,  # noqa: E402
                     save_through_panel, shot, shot_until)

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
# The table pane begins right of the left panel; its strip of buttons runs
# along the window's bottom: the plus button, the gear, the find field.
PANE_LEFT = 250
PLUS, GEAR, FIND = PANE_LEFT + 16, PANE_LEFT + 43, PANE_LEFT + 220
BAR_MIDDLE = 12  # up from the window's bottom
# The column titles' band, down from the content's top, and the middle of
# the first and the second data column's title (time's, then the new
# expression column's).
TITLES = (98, 116)
FIRST_TITLE, SECOND_TITLE = 360, 430
# The cells' band, the first row's line excluded.
CELLS_BELOW_FIRST_ROW = 135
# The Data menu's "Add Column" submenu and its text column.
ADD_COLUMN, TEXT_COLUMN = "Add Column", "Add Text Column"
# In the plus button's menu, by their titles.
EXPRESSION_ITEM = screens.PLUS_MENU.index("Add Expression Column...")
BINARY_ITEM = screens.PLUS_MENU.index("Add Binary Column")
# The middles of the first two rows of cells, down from the content's top.
FIRST_ROW, SECOND_ROW = 126, 145


def expression_column_from_plus(display, window, opened, name):
    """The plus button's Expression Column chosen: the column list shows the
    new column's row (its Formula field takes the keys at once)."""
    panel = (0, 120, PLUS - 20, 400)
    menu_item_until(display, window.up(PLUS, BAR_MIDDLE), name,
                    lambda: changed_pixels(opened, shot(display, name + "-added")[0], panel) > 400,
                    item=EXPRESSION_ITEM, button=1)


def measurements():
    with open(CSV) as f:
        rows = list(csv.DictReader(f))
    return [float(r["time"]) for r in rows], [float(r["signal"]) for r in rows]


def clipboard(display):
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=display.env, capture_output=True,
                          text=True, timeout=10).stdout


def saved_columns(path):
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        return plistlib.load(f).get("Columns", [])


def typed_expression_column(display, window, opened, formula, shots):
    """The plus button's menu: an expression column added, its formula typed
    at once; `shots` names the menu's, the added column's and the computed
    values' screenshots. Answers the screen once the values show."""
    panel = (0, 120, PANE_LEFT - 2, 400)
    menu_item_until(display, window.up(PLUS, BAR_MIDDLE), shots[0],
                    lambda: changed_pixels(opened, shot(display, shots[1])[0], panel) > 400,
                    item=EXPRESSION_ITEM, button=1)
    display.type(formula)
    display.key("Return")
    cells = (PANE_LEFT, 140, 960, window.h - 30)
    return shot_until(display, shots[2], lambda i: changed_pixels(opened, i, cells) > 3000)


def table_menus(display):
    display.start([PROGRAM, CSV], cwd=display.folder)
    window = ModelWindow(display, display.wait_window(screens.document_window(CSV)))
    display.settle(2.0)
    w, h = window.w, window.h
    opened, _ = shot(display, "00-opened")
    panel = (0, 120, PANE_LEFT - 2, 400)

    # The plus button's menu: the expression column, its formula typed at once.
    computed = typed_expression_column(display, window, opened, "time+signal",
                                       ("01-plus-menu", "01b-added", "02-formula"))
    cells = (PANE_LEFT, 140, 960, h - 30)
    check(changed_pixels(opened, computed, cells) > 3000, "the expression column shows no values")
    display.click(*window.at(SECOND_TITLE, (TITLES[0] + TITLES[1]) // 2))
    display.settle(0.8)
    display.key("ctrl+c")
    time, signal = measurements()
    # The copy's first line is the new column's title, its kind's name.
    display.wait_for(lambda: len(clipboard(display).split("\n")) >= len(time) + 1, 10, "the copied column")
    expression_copy = clipboard(display)
    title, *values = expression_copy.split("\n")
    check(title == "Expression", f"the new expression column is titled {title!r}, not by its kind")
    copied = [float(v) for v in values if v]
    check(all(abs(c - (t + s)) < 1e-3 for c, t, s in zip(copied, time, signal)),
          f"the expression column is not time+signal: {copied[:4]}")

    # The gear's menu: the table's, imports first.
    before = screens.all_windows(display)
    display.click(*window.up(GEAR, BAR_MIDDLE))
    _, box, rows = screens.popup_rows(display, before, "03-gear-menu")
    check(len(rows) >= 5, f"the gear's menu shows {len(rows)} rows")
    display.key("Escape")
    display.wait_for(lambda: not (screens.all_windows(display) - before), 10, "the gear's menu to close")

    # Data > Add Column > Add Text Column: a fourth title, after the chosen expression column's.
    titles = window.box(PANE_LEFT, TITLES[0], 960, TITLES[1])
    listed, _ = shot(display, "04-before-text-column")
    screens.submenu_titled(display, "Data", ADD_COLUMN, TEXT_COLUMN, "04-data-menu")
    added = shot_until(display, "05-text-column", lambda i: changed_pixels(listed, i, titles) > 100)
    check(changed_pixels(listed, added, titles) > 100, "Add Text Column shows no new column")
    # What the item added: a text column, after the expression column chosen.
    with_text = os.path.join(display.folder, "with-text.ambrl")
    save_through_panel(display, "ctrl+s", with_text)
    kinds = [c.get("Type") for c in saved_columns(with_text)]
    at = kinds.index("Expression") if "Expression" in kinds else -1
    check(at >= 0 and at + 1 < len(kinds) and kinds[at + 1] == "String",
          f"Add Text Column did not add a text column after the expression column: {kinds}")

    # The find field: only the row holding 9.25, then every row again.
    below = (PANE_LEFT, CELLS_BELOW_FIRST_ROW + 21, 960, h - 30)

    def cell_text(image):
        """The dark pixels of the cells' texts under the first row: the
        selected group's edges, lines from top to bottom, left out."""
        x0, y0, x1, y1 = below
        dark = image[y0:y1, x0:x1].sum(axis=2) < 3 * 90
        return int(dark[:, dark.mean(axis=0) < 0.8].sum())
    full = cell_text(added)
    display.click(*window.up(FIND, BAR_MIDDLE))
    display.settle(0.5)
    display.type("9.25")
    found = shot_until(display, "06-found", lambda i: cell_text(i) < full // 10)
    check(cell_text(found) < full // 10, "the find field left the other rows in the table")
    display.key("ctrl+a", "BackSpace")
    again = shot_until(display, "07-all-rows", lambda i: cell_text(i) > full * 9 // 10)
    check(cell_text(again) > full * 9 // 10, "the cleared find field did not show every row again")

    # A double click right of the last column, then "5": no cell takes it.
    display.xdotool("mousemove", "--sync", 800, 300)
    display.xdotool("click", "--repeat", "2", "--delay", "80", "1")
    display.settle(0.5)
    display.type("5")
    display.key("Return")
    display.settle(0.8)
    shot(display, "07b-typed-beside")
    display.click(*window.at(FIRST_TITLE, (TITLES[0] + TITLES[1]) // 2))
    display.settle(0.8)
    display.key("ctrl+c")
    # The column with its title, its cells as they were read.
    display.wait_for(lambda: clipboard(display) != expression_copy, 10, "the time column copied")
    lines = clipboard(display).split()
    check(lines[:1] == ["time"] and [float(v) for v in lines[1:]] == time,
          f"a \"5\" typed right of the last column went into the time column: {lines[:12]}")

    # Ctrl+Z takes the text column back out; the saved document holds the rest.
    display.click(360, 400)
    display.settle(0.5)
    display.key("ctrl+z")
    undone = shot_until(display, "08-undone", lambda i: changed_pixels(added, i, titles) > 100)
    check(changed_pixels(added, undone, titles) > 100, "Ctrl+Z left the text column")
    path = os.path.join(display.folder, "columns.ambrl")
    save_through_panel(display, "ctrl+shift+s", path)
    shot(display, "09-saved")
    columns = saved_columns(path)
    types = [c.get("Type") for c in columns]
    check("String" not in types, f"the undone text column was saved: {types}")
    names = [c.get("Name") for c in columns]
    check("Expression" in types, f"no expression column was saved: {types}")
    at = types.index("Expression")
    check(names[at - 1] == "time" and names[at + 1] == "signal",
          f"the expression column is not between time and signal: {names}")
    check("time+signal" in str(columns[at]), "the saved expression column lacks its formula")
    check(display.running(), "the program ended")
    screens.no_faults(display)


def type_into_cell(display, window, x, down, text):
    display.xdotool("mousemove", "--sync", *window.at(x, down))
    display.xdotool("click", "--repeat", "2", "--delay", "80", "1")
    display.settle(0.5)
    display.type(text)
    display.key("Return")
    display.settle(0.6)


def copied_column(display, window, before):
    """The numbers of the second column (title clicked, Ctrl+C), once the clipboard changed from `before`."""
    display.key("Escape")  # the cell under the last one typed is being edited
    display.settle(0.4)
    display.click(*window.at(SECOND_TITLE, (TITLES[0] + TITLES[1]) // 2))
    display.settle(0.6)
    display.key("ctrl+c")
    display.wait_for(lambda: clipboard(display) != before, 10, "the binary column copied")
    return clipboard(display).split("\n")


def binary_column(display):
    display.start([PROGRAM, CSV], cwd=display.folder)
    window = ModelWindow(display, display.wait_window(screens.document_window(CSV)))
    display.settle(2.0)
    opened, _ = shot(display, "20-opened")
    titles = window.box(PANE_LEFT, TITLES[0], 960, TITLES[1])
    menu_item_until(display, window.up(PLUS, BAR_MIDDLE), "21-plus-menu",
                    lambda: changed_pixels(opened, shot(display, "21b-added")[0], titles) > 100,
                    item=BINARY_ITEM, button=1)
    # Its settings, opened by its row's triangle in the column list (the third row).
    panel = (0, 190, PANE_LEFT - 2, 330)
    listed, _ = shot(display, "22-listed")
    display.click(14, 183)
    settings = shot_until(display, "23-settings", lambda i: changed_pixels(listed, i, panel) > 1500)
    check(changed_pixels(listed, settings, panel) > 1500, "the binary column's settings did not open")

    type_into_cell(display, window, SECOND_TITLE, FIRST_ROW, "2.5")
    type_into_cell(display, window, SECOND_TITLE, SECOND_ROW, "2*3")
    shot(display, "24-typed")
    title, *lines = copied_column(display, window, clipboard(display))
    check(title == "Binary", f"the new binary column is titled {title!r}, not by its kind")
    check(lines[:2] == ["2.5", "6"], f"the binary column holds {lines[:3]}, not 2.5 and 6")
    display.click(360, 400)
    display.settle(0.5)
    display.key("ctrl+z")
    display.settle(1.0)
    shot(display, "25-undone")
    _, *again = copied_column(display, window, "\n".join([title] + lines))
    check(again[:1] == ["2.5"] and (len(again) < 2 or again[1] == ""),
          f"Ctrl+Z did not take the second cell back: {again[:3]}")
    screens.no_faults(display)


def main():
    screens.run_steps([table_menus, binary_column], Display)


if __name__ == "__main__":
    main()
