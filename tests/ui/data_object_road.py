#!/usr/bin/python3
"""The data-object editor's cells under a real X server (Xvfb) with real
input (XTEST through xdotool), on an object wider than its window:

- A CSV of a text column and six number columns opened, its seven columns
  chosen by their headers and saved with Data › Save Columns as Data
  Object… (the numbers saved as numbers, the texts as texts): the editor's cells show the row numbers at their left and the
  column names along their top, the columns on the right out of sight.
- Shift and the wheel turned down over the cells scroll them sideways:
  the first columns' cells change, the row numbers stay drawn at the left
  edge as they were and the titles' band stays on top.
- A click on a cell in sight and End put the cell cursor on the last
  column (still beside the row numbers); typed digits and Return store the
  value there: the cell shows it, and the object saved with Ctrl+S holds
  it in that column's row. Ctrl+Z takes it back, and saved again the
  column holds its old value.

Nothing the program logs may tell of a fault.

    data_object_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import plistlib
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screens  # noqa: E402
from dataobj_road import (PROGRAM, HEADER_Y, Cells, column_x, logged_faults, save_columns, stored_column,  # noqa: E402
                          stored_structure)
from display import Display  # noqa: E402
from screens import check  # noqa: E402

COLUMNS = 7
ROWS = 12
NAMES = ["city"] + [f"v{c}" for c in range(1, COLUMNS)]
CITIES = ["Oslo", "Rome", "Lima", "Kyiv", "Pune", "Nice", "Bonn", "Riga", "Baku", "Cork", "Graz", "Bern"]


def wide_csv():
    lines = [",".join(NAMES)]
    for r in range(ROWS):
        lines.append(",".join([CITIES[r]] + [str(100 * c + r) for c in range(1, COLUMNS)]))
    return "\n".join(lines) + "\n"


def open_wide(display):
    """The CSV opened and all its columns chosen by their headers (a click, Shift and a click)."""
    csv = os.path.join(display.folder, "wide.csv")
    with open(csv, "w") as out:
        out.write(wide_csv())
    display.start([PROGRAM, csv], cwd=display.folder)
    display.wait_window(screens.document_window(csv))
    display.settle(3.0)
    display.click(column_x(1), HEADER_Y)
    display.xdotool("keydown", "shift")
    display.click(column_x(COLUMNS), HEADER_Y)
    display.xdotool("keyup", "shift")
    display.settle(1.0)


def saved_value(folder, column, row):
    """A cell of the saved object's column, None while the folder is being written."""
    try:
        return number(stored_column(folder, column)[row])
    except (OSError, KeyError, IndexError, TypeError, ValueError, plistlib.InvalidFileException):
        return None


def number(value):
    try:
        return float(value)
    except (TypeError, ValueError):
        return None


def cells_scroll_sideways(display):
    open_wide(display)
    editor, folder = save_columns(display, "wide.dobject")
    # The number columns are saved as numbers, the text column as texts.
    kinds = {c["Name"]: c["Type"] for c in stored_structure(folder)[1]}
    check(kinds == {name: "String" if name == "city" else "Binary" for name in NAMES},
          f"the saved columns' kinds are {kinds}")
    opened = editor.image("wide-1-opened")
    grid = Cells(editor, opened)
    labels = [grid.cell(0, r) for r in range(ROWS)]
    first = [grid.cell(1, r) for r in range(ROWS)]
    check(all(screens.dark_pixels(opened, box) > 3 for box in labels), "the editor's cells show no row numbers")
    check(all(screens.dark_pixels(opened, box) > 10 for box in first), "the first column's cells are blank")
    x0, y0, x1, _ = grid.box()
    titles = (x0 + 46, grid.top + 1, x1, grid.top + 15)
    check(screens.dark_pixels(opened, titles) > 30, "the cells show no column names")
    right_edge = editor.x + editor.w - 20

    # Shift and the wheel turned down over the cells scroll them to the right.
    cx, cy = (grid.cell(2, 3)[0] + grid.cell(2, 3)[2]) // 2, (grid.cell(2, 3)[1] + grid.cell(2, 3)[3]) // 2
    display.xdotool("mousemove", "--sync", cx, cy)
    display.xdotool("keydown", "shift")
    display.xdotool("click", "--repeat", "12", "--delay", "60", 5)
    display.xdotool("keyup", "shift")
    display.settle(1.5)
    scrolled = editor.image("wide-2-scrolled-sideways")
    moved = sum(screens.changed_pixels(opened, scrolled, box) for box in first)
    check(moved > 100, f"Shift and the wheel did not scroll the cells sideways ({moved} pixels changed)")
    kept = sum(screens.changed_pixels(opened, scrolled, box) for box in labels)
    check(kept < 10, f"the row numbers did not stay at the left edge ({kept} pixels changed)")
    check(all(screens.dark_pixels(scrolled, box) > 3 for box in labels), "the row numbers are not drawn once scrolled")
    check(screens.dark_pixels(scrolled, (titles[0], titles[1], right_edge, titles[3])) > 30,
          "the column names are gone once scrolled")
    band = scrolled[grid.top + 1, x0 + 46:right_edge]
    grey = float((abs(band - Cells.GREY).sum(axis=1) < 6).mean())
    check(grey > 0.9, f"the titles' band is not at the top once scrolled ({grey:.2f} of its first line grey)")

    # A click on a cell in sight, End: the cursor on the last column; typed digits and Return.
    row = 4
    display.click(cx, (grid.cell(2, row)[1] + grid.cell(2, row)[3]) // 2)
    display.settle(0.6)
    display.key("End")
    display.settle(1.0)
    at_end = editor.image("wide-3-cursor-at-end")
    check(all(screens.dark_pixels(at_end, box) > 3 for box in labels), "the row numbers are gone with the cursor at the end")
    display.type("777")
    display.key("Return")
    display.settle(1.5)
    typed = editor.image("wide-4-typed")
    row_box = (x0 + 46, grid.cell(1, row)[1], right_edge, grid.cell(1, row)[3])
    check(screens.changed_pixels(at_end, typed, row_box) > 20, "the typed value does not show in its row")
    last = NAMES[-1]
    editor.hover()
    display.key("ctrl+s")
    display.wait_for(lambda: saved_value(folder, last, row) == 777, 15,
                     f"the saved {last} column to hold the typed 777 in row {row + 1}")
    others = stored_column(folder, NAMES[-2])
    check([number(v) for v in others] == [100 * (COLUMNS - 2) + r for r in range(ROWS)],
          f"the column beside the typed cell changed: {others}")

    # Ctrl+Z takes the value back; saved again the column holds its old value.
    display.key("ctrl+z")
    display.settle(1.0)
    undone = editor.image("wide-5-undone")
    check(screens.changed_pixels(typed, undone, row_box) > 20, "Ctrl+Z left the typed value in the cell")
    display.key("ctrl+s")
    old = 100 * (COLUMNS - 1) + row
    display.wait_for(lambda: saved_value(folder, last, row) == old, 15,
                     f"the saved {last} column to hold {old} again after Ctrl+Z")
    faults = logged_faults(display)
    check(not faults, "the program logged faults: " + "\n".join(faults))


def main():
    screens.run_steps([cells_scroll_sideways], Display)


if __name__ == "__main__":
    main()
