#!/usr/bin/python3
"""Fields that show what the program holds, and new rows that take the keys,
under a real X server (Xvfb) with real input (XTEST through xdotool).

The formula: with the bundled CSV, the gear of the column "signal" and its
Expression shortcuts › Scale make an expression column right after it; its
row opened by its triangle shows its Formula field filled (ink in the
field), not blank. The field clicked, its text taken away (Ctrl+A,
BackSpace) and Return pressed: the field shows the formula again and the
column keeps its rows (ink in the table's new column). The document saved
through the save panel holds the expression "signal*2"; opened again, the
column's row opened shows the formula in its field.

Value lines: Data › Add Variable from Data › Add Number Expression adds a
row whose Value line shows 1; "2*3+1" typed into its Expression field and
Return: the Value line shows another number at once (7), and "1.0" typed
back shows the first line's pixels again. Add Text from Column: its Column
pop-up set to "time" shows the first row's text on its Value line; "3"
typed into Which Index and Return shows another text (row 3's) at once.

New rows: a cell of the table clicked (the table has the keys), the
table's plus button and its Add Number Column: "num1" typed straight after
the menu item names the new column (the saved document holds a column
num1); more columns added the same way until the column list is full are
each named by the keys typed after the menu item. Number variables
added by Data › Add Numerical Parameter until the definitions list is
full, each named by the keys typed straight after the menu item: the one
added to the full list is scrolled into sight (the pane shows it) and the
saved document holds every name typed.

    fields_road.py AMBREL [SHOTS_FOLDER]"""
import os
import plistlib
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from rows_road import dark_ink  # noqa: E402
from screens import changed_pixels, check, shot, shot_until  # noqa: E402
from tour import changed_box_in  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")

# The menus' titles in the order they show them: an item is chosen by its
# title; a menu that shows another number of rows fails the step rather
# than have another item chosen.
GEAR_MENU = ("Convert to Text column", "Convert to Date column", "Convert to Binary column", "Sort (Increasing)",
             "Sort (Decreasing)", "Fill empty rows with previous non-empty row", "Expression shortcuts",
             "Number from column", "No Clients", "Lock Column", "Add Note", "Help")
SHORTCUTS = ("Scale", "Scale to [0,1]", "Accumulative sum", "Average of 10 last rows", "Compute Logarithm",
             "Change between rows", "Change from start", "Normalize", "Sort", "Add noise")
DATA_MENU = ("Search and Replace in Selected Columns...", "Paste Special", "Merge Clipboard by Key",
             "Database Links...", "Data Store...", "Save Columns as Data Object...", "Group Data-Store Link...",
             "Function Library...", "Add Numerical Parameter", "Add Slider Variable", "Add Date Variable",
             "Add Text Variable", "Add Variable Comment", "Add Color Scheme", "Add Marker Scheme", "Add Font Style",
             "Add Color Ramp", "Add Variable from Data")
FROM_DATA = ("Add Number Expression", "Add Number from Column", "Add Text from Column", "Add Number from Command",
             "Add Data Group Number", "Add Data Group Text")
PLUS_MENU = screens.PLUS_MENU

# The column list's rows (screen pixels, the window at the screen's corner):
# the middle of the n-th row's line (0 the row numbers), its triangle and gear.
def column_row_y(n):
    return 128 + round(25.7 * n)


TRIANGLE_X, GEAR_X = 14, 198
# An opened expression column's Formula field, below its row's line.
FORMULA = (88, 31, 180, 47)
# The table's third data column (right of "signal"): its first rows' cells.
NEW_CELLS = (468, 142, 532, 300)
# The definitions list: the left panel's lower part.
DEFINITIONS = (0, 446, 249, 766)


# A number from a column's statistics, as its Property pop-up lists them.
STATISTICS = ("Sum", "Maximum", "Minimum", "Range", "Mean", "Median", "Length", "Value at row")


def centre(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def row_of(titles, title):
    return titles.index(title)


def popup_row(display, before, name, titles, title):
    """The row of the title in the pop-up menu that opened (not among `before`)."""
    _, _, rows = screens.popup_rows(display, before, name)
    check(len(rows) == len(titles), f"the menu of {name} shows {len(rows)} rows, not the {len(titles)} of {titles}")
    return rows[row_of(titles, title)]


def click_row(display, row):
    top, bottom, left = row
    display.click(left + 10, (top + bottom) // 2)


def formula_box(n):
    x0, y0, x1, y1 = FORMULA
    top = column_row_y(n) - 12
    return x0, top + y0, x1, top + y1


def saved(path):
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        return plistlib.load(f)


def start(display, files, name):
    display.start([PROGRAM] + files, cwd=display.folder)
    display.wait_window(screens.document_window(files[0] if files else None) if not files or files[0].endswith(".csv")
                        else os.path.basename(files[0]))
    display.settle(2.0)
    return shot(display, name)[0]


# ---- the formula ---------------------------------------------------------------------------

def formula_field(display):
    start(display, [CSV], "f00-document")
    windows = screens.all_windows(display)
    display.click(GEAR_X, column_row_y(2))
    click_row(display, popup_row(display, windows, "f01-signal-gear", GEAR_MENU, "Expression shortcuts"))
    display.settle(0.8)
    before = shot(display, "f02-before-scale")[0]
    _, _, rows = screens.popup_rows(display, windows, "f02-shortcuts")
    check(len(rows) == len(SHORTCUTS), f"Expression shortcuts shows {len(rows)} rows, not {len(SHORTCUTS)}")
    click_row(display, rows[row_of(SHORTCUTS, "Scale")])
    scaled = shot_until(display, "f03-scaled", lambda i: dark_ink(i, NEW_CELLS) > 200, 10)
    check(dark_ink(scaled, NEW_CELLS) > 200, "Scale made no column of values right of signal")
    display.click(TRIANGLE_X, column_row_y(3))
    field = formula_box(3)
    opened = shot_until(display, "f04-opened", lambda i: dark_ink(i, field) > 30, 10)
    check(changed_pixels(before, opened, (0, column_row_y(3) + 12, 249, column_row_y(3) + 40)) > 100,
          "the expression column's row did not open")
    check(dark_ink(opened, field) > 30, "the Formula field of the column made by Scale shows no formula")

    # A blank formula confirmed: no change.
    display.click((field[0] + field[2]) // 2, (field[1] + field[3]) // 2)
    display.settle(0.4)
    display.key("ctrl+a")
    display.key("BackSpace")
    blank = shot_until(display, "f05-blanked", lambda i: dark_ink(i, field) < 10, 10)
    check(dark_ink(blank, field) < 10, "the Formula field's text was not taken away")
    display.key("Return")
    kept = shot_until(display, "f06-blank-confirmed", lambda i: dark_ink(i, field) > 30, 10)
    check(dark_ink(kept, field) > 30, "a blank formula confirmed left the Formula field blank")
    check(dark_ink(kept, NEW_CELLS) > 200, "a blank formula confirmed cleared the column's rows")
    path = os.path.join(display.folder, "formula.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    expressions = [c.get("Expression") for c in saved(path)["Columns"] if c.get("Type") == "Expression"]
    check(expressions == ["signal*2"], f"the saved document holds the expressions {expressions}, not signal*2")
    display.key("ctrl+q")
    display.wait_exit(20)

    # Opened again (the row open as it was saved): the formula is in its field.
    again = start(display, [path], "f07-reopened")
    label = (8, field[1], 60, field[3])
    if dark_ink(again, label) < 20:
        display.click(TRIANGLE_X, column_row_y(3))
        again = shot_until(display, "f08-reopened-row", lambda i: dark_ink(i, label) > 20, 10)
    check(dark_ink(again, label) > 20, "the reopened expression column's row does not open")
    check(dark_ink(again, field) > 30, "the Formula field of the reopened document shows no formula")
    check(dark_ink(again, NEW_CELLS) > 200, "the reopened expression column shows no rows")
    screens.no_faults(display)


# ---- value lines -----------------------------------------------------------------------------

def added_variable(display, name, titles, title, submenu=None):
    """Adds a variable through the Data menu (by its title, in the submenu
    when one is named) and names it by the keys typed straight after; the
    box of its row in the definitions list."""
    display.key("Escape")
    display.settle(0.5)
    before = shot(display, f"{name}-before")[0]
    if submenu is None:
        screens.choose(display, "Data", row_of(DATA_MENU, title), settle=0.3)
    else:
        screens.submenu_item(display, "Data", row_of(DATA_MENU, submenu), row_of(titles, title), name)
    display.type(name)
    display.key("Return")
    image = shot_until(display, f"{name}-added", lambda i: changed_box_in(before, i, DEFINITIONS) is not None, 10)
    box = changed_box_in(before, image, DEFINITIONS)
    check(box is not None, f"{title} added no row to the definitions list")
    # A variable still to be given its column shows the red dot on its top
    # line: the lowest dot is the new row's, where the list scrolled to show it.
    x0, y0, x1, y1 = DEFINITIONS
    dots = np.where(red_ink_rows(image, (190, y0, 212, y1)))[0]
    if len(dots) and y0 + dots[-1] > box[1]:
        top = y0 + int(dots[-1]) - 16
        return image, (2, top, 249, y1)
    return image, (2, box[1], 249, box[3])


def red_ink_rows(image, box):
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1]
    return ((part[:, :, 0] > 150) & (part[:, :, 1] < 100) & (part[:, :, 2] < 100)).any(axis=1)


def line_box(row, line, x0=90, x1=240):
    """A control's box on the row's line (from 0, below its 28-point top line)."""
    top = row[1] + 28 + 24 * line
    return row[0] + x0, top + 3, row[0] + x1, top + 21


def typed_into(display, box, text):
    display.click((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
    display.settle(0.4)
    display.key("ctrl+a")
    display.type(text)
    display.key("Return")


def value_lines(display):
    start(display, [CSV], "v00-document")
    image, row = added_variable(display, "ne", FROM_DATA, "Add Number Expression", "Add Variable from Data")
    expression, value = line_box(row, 0), line_box(row, 1)
    check(dark_ink(image, value) > 5, "the number expression's Value line shows no value")
    typed_into(display, expression, "2*3+1")
    seven = shot_until(display, "v01-seven", lambda i: changed_pixels(image, i, value) > 10, 10)
    check(changed_pixels(image, seven, value) > 10, "the Value line shows the old value after 2*3+1 and Return")
    typed_into(display, expression, "1.0")
    one = shot_until(display, "v02-one-again", lambda i: changed_pixels(image, i, value) == 0, 10)
    check(changed_pixels(image, one, value) == 0, "the Value line does not show 1 again after 1.0 and Return")

    image, row = added_variable(display, "tx", FROM_DATA, "Add Text from Column", "Add Variable from Data")
    column, index, value = line_box(row, 0), line_box(row, 2), line_box(row, 3)
    # The row numbers "#" (not to be chosen), then time.
    screens.pick_from_pop_up(display, "v03-column-pop-up", centre(column), 1)
    first = shot_until(display, "v04-first-row", lambda i: dark_ink(i, value) > 5, 10)
    check(dark_ink(first, value) > 5, "the text from time shows no text on its Value line")
    typed_into(display, index, "3")
    third = shot_until(display, "v05-third-row", lambda i: changed_pixels(first, i, value) > 10, 10)
    check(changed_pixels(first, third, value) > 10, "the Value line shows the first row's text after index 3")

    # A number from a column: its Value line follows the column and the statistic chosen.
    image, row = added_variable(display, "nc", FROM_DATA, "Add Number from Column", "Add Variable from Data")
    column, statistic, value = line_box(row, 0), line_box(row, 1), line_box(row, 4)
    screens.pick_from_pop_up(display, "v06-column-pop-up", centre(column), 1)
    total = shot_until(display, "v07-sum", lambda i: changed_pixels(image, i, value) > 10, 10)
    check(changed_pixels(image, total, value) > 10, "the Value line shows no sum once the column is chosen")
    screens.pick_from_pop_up(display, "v08-statistic-pop-up", centre(statistic), STATISTICS.index("Maximum"))
    largest = shot_until(display, "v09-maximum", lambda i: changed_pixels(total, i, value) > 10, 10)
    check(changed_pixels(total, largest, value) > 10, "the Value line shows the sum once Maximum is chosen")
    path = os.path.join(display.folder, "values.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    text = [v for v in saved(path)["Parameters"]["List"] if v.get("Name") == "tx"]
    check(len(text) == 1 and text[0].get("Which Index") == "3", f"the saved text from column is {text}")
    screens.no_faults(display)
    display.key("ctrl+q")
    display.wait_exit(20)


# ---- new rows take the keys ------------------------------------------------------------------

def keys_to_new_rows(display):
    start(display, [CSV], "k00-document")
    _, _, w, h = display.geometry(display.wait_window(screens.document_window(CSV)))
    path = os.path.join(display.folder, "keys.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    # The table has the keys: one of its cells clicked.
    display.click(400, 300)
    display.settle(0.5)
    windows = screens.all_windows(display)
    display.click(263, h - 11)
    click_row(display, popup_row(display, windows, "k01-plus-menu", PLUS_MENU, "Add Number Column"))
    display.type("num1")
    display.key("Return")
    display.settle(1.0)
    shot(display, "k02-num1-typed")
    screens.saved_by_keys(display, path, (w // 2, h // 2))
    names = [c.get("Name") for c in saved(path)["Columns"]]
    check(names[1:] == ["time", "signal", "num1"], f"num1 typed after Add Number Column: the saved columns are {names}")
    # Columns until the column list is full: the name field of each new
    # one, scrolled into sight, takes the name typed.
    typed = ["time", "signal", "num1"]
    for n in range(2, 15):
        windows = screens.all_windows(display)
        display.click(263, h - 11)
        click_row(display, popup_row(display, windows, f"k01-plus-menu-{n}", PLUS_MENU, "Add Number Column"))
        display.type(f"num{n}")
        display.key("Return")
        typed.append(f"num{n}")
        display.settle(0.5)
    shot(display, "k02-column-list-full")
    screens.saved_by_keys(display, path, (w // 2, h // 2))
    names = [c.get("Name") for c in saved(path)["Columns"]]
    check(names[1:] == typed, f"the names typed after Add Number Column were {typed}, the saved columns are {names}")

    # Variables until the list is full, each named at once; the one added
    # to the full list scrolls the list by a row (its top shows the next
    # row's name where it showed the one before).
    typed = []
    for n in range(1, 9):
        name = f"a{n}"
        before = shot(display, f"{name}-list")[0]
        image, row = added_variable(display, name, DATA_MENU, "Add Numerical Parameter")
        typed.append(name)
    top = (DEFINITIONS[0], DEFINITIONS[1], DEFINITIONS[2], DEFINITIONS[1] + 80)
    check(changed_pixels(before, image, top) > 5, "the list did not scroll to the variable added to it when full")
    screens.saved_by_keys(display, path, (w // 2, h // 2))
    names = [v.get("Name") for v in saved(path)["Parameters"]["List"]]
    check(names == typed, f"the names typed were {typed}, the saved variables are named {names}")
    screens.no_faults(display)
    display.key("ctrl+q")
    display.wait_exit(20)


def main():
    screens.run_steps([formula_field, value_lines, keys_to_new_rows], lambda: Display())


if __name__ == "__main__":
    main()
