#!/usr/bin/python3
"""The settings of the data-store columns, worked under a real X server
(Xvfb) with real input (XTEST through xdotool):

- A CSV of a number column ("stamp", seconds since 1970) and a text column
  ("day", days written day first without a year, and one word) opened, its
  two columns chosen by their headers; Data › Data Store… (chosen by its
  title) saves them as an object of the store (Save Selected Columns) and
  adds that object to the table as a linked group (Add to Table).
- The group's stamp column: its settings show Digits while it shows
  numbers; Return Type's "Dates" swaps Digits for Date Format, whose
  "yyyy/M/d" adds the language line and shows the seconds as days in the
  cells (copied: the clipboard holds them).
- The group's day column read as dates: its settings show the date lines of
  the full date and a red line that no text reads; Date Type's "Date and
  fixed year" shows that reading's lines instead, and its gear menu's
  format found for the texts (day first, with the year) reads all but the
  word: the line says one text does not read, and only the word's cell is red.
- Saved with Ctrl+S, the document's file keeps both columns' settings, and
  the program started again on it (a process of its own) shows the same
  cells and the same lines, the columns connected to the stored element
  again (no "Not Connected" line).

Nothing the program logs may tell of a fault.

    data_store_columns_road.py AMBREL [SHOTS_FOLDER]"""
import os
import plistlib
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from data_store_road import clipboard  # noqa: E402
from dataobj_road import HEADER_Y, Window, column_x, save_selected_columns  # noqa: E402
from screens import all_windows, changed_pixels, check, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()

STAMPS = [1205452800, 1228089600, 1230163200, 1234567890]
STAMP_DAYS = ["2008/3/14", "2008/12/1", "2008/12/25", "2009/2/13"]
DAYS = ["14/3", "1/12", "25/12", "soon"]
CSV = "stamp,day\n" + "".join(f"{s},{d}\n" for s, d in zip(STAMPS, DAYS))

# The table's strip of buttons along the window's bottom: its gear.
TABLE_GEAR = (293, 969)


def listed_menus(log):
    """The titles of every pop-up or context menu the program listed, in order."""
    if not os.path.exists(log):
        return []
    with open(log, errors="replace") as f:
        return [line.rstrip("\n").partition(" rows=")[2].split("|")[:-1] for line in f
                if line.startswith("menu=list rows=")]


def choose_in_menu_at(display, log, at, title, name, button=1):
    """The pop-up button (or the gear) at the point pressed: its menu, as the
    program lists it, has a row of the title, which is clicked."""
    listed = len(listed_menus(log))
    before = all_windows(display)
    display.xdotool("mousemove", "--sync", *at)
    display.xdotool("click", str(button))
    display.settle(0.4)
    display.xdotool("mousemove", at[0] + 600, at[1])
    display.wait_for(lambda: len(listed_menus(log)) > listed, 10, f"the menu of {name} listed")
    titles = listed_menus(log)[-1]
    check(title in titles, f"the menu of {name} has no row {title!r}: {titles}")
    rows = screens.popup_rows_counted(display, before, name, len(titles))
    check(len(rows) == len(titles), f"the menu of {name} shows {len(rows)} rows, not the {len(titles)} of {titles}")
    top, bottom, left = rows[titles.index(title)]
    display.click(left + 8, (top + bottom) // 2)
    display.settle(1.0)
    return titles


def road(display):
    for area in ("Objects", "Elements"):
        os.makedirs(os.path.join(display.home, "Data.datastorage", area), exist_ok=True)
    csv = os.path.join(display.folder, "days.csv")
    with open(csv, "w") as out:
        out.write(CSV)
    window, w, h, widgets, model = screens.start_logged(display, PROGRAM, [csv])
    log = os.path.join(display.folder, "frames.log")
    # The stamp column made a binary column (numbers without texts) by the table gear's item.
    display.click(column_x(1), HEADER_Y)
    display.settle(0.8)
    choose_in_menu_at(display, log, TABLE_GEAR, "Change to Binary Column", "c00-table-gear")
    display.click(column_x(1), HEADER_Y)
    display.xdotool("keydown", "shift")
    display.click(column_x(2), HEADER_Y)
    display.xdotool("keyup", "shift")
    display.settle(1.0)
    shot(display, "c01-chosen")
    before = all_windows(display)
    screens.choose_logged(display, log, "Data", "Data Store\u2026")
    store = Window(display, before, "the data store")
    check(display.windows("Data Store"), "Data Store… opened no window titled Data Store")
    empty = store.image("c02-store")
    # Save Selected Columns: the object is kept in the store.
    save_selected_columns(display, store)
    listed = store.image("c03-stored")
    objects = store.box(12, 80, 330, 360)
    check(changed_pixels(empty, listed, objects) > 100, "the data store lists no object after Save Selected Columns")
    store.click(260, 40)
    store.click(store.w - 52, 26)
    display.wait_for(lambda: store.window not in all_windows(display), 15, "the data store to close")
    shot(display, "c04-added")
    table, _ = shot(display, "c05-table")
    check(screens.ink(table, GROUP_STAMP_CELLS) > 100 and screens.ink(table, GROUP_DAY_CELLS) > 100,
          "Add to Table shows no cells of the group's columns")

    number_column(display, log)
    text_column(display, log)
    saved = os.path.join(display.folder, "days.ambrl")
    display.xdotool("mousemove", "--sync", 700, 600)
    screens.save_through_panel(display, "ctrl+s", saved)
    kept = saved_settings(saved)
    check(kept == SETTINGS, f"the saved document keeps the settings {kept}, not {SETTINGS}")
    faults = screens.log_faults(display.program_log())
    check(not faults, "the program logged faults: " + "\n".join(faults))
    display.key("ctrl+q")
    check(display.wait_exit(30) is not None, "the program did not end after Ctrl+Q")

    # A process of its own opens the document: the same cells, the same lines,
    # and the group's columns connected again to the stored element.
    display.start([PROGRAM, saved], cwd=display.folder)
    display.wait_window("days")
    display.settle(3.0)
    reopened, _ = shot(display, "c20-reopened")
    # The opened day column's panel: its side blue (connected), not red (no
    # source), and no "Not Connected" line above a name shown red: the
    # first two lines are Column Name and Column Type, neither red.
    row = DAY_TRIANGLE[1]
    side = (10, row + 20, 20, row + 200)
    check(pure_blue(reopened, side) > 400 and screens.red(reopened, side) < 20,
          "the reopened day column's panel side is not blue, as a connected column's is")
    check(screens.red(reopened, (120, line_y(row, 0) - 9, 248, line_y(row, 1) + 9)) < 5,
          "the reopened day column's first lines show a red name (not connected)")
    check(copied(display, GROUP_STAMP_HEADER, "stamp") == STAMP_DAYS,
          "the reopened document's stamp column does not show its days")
    check(screens.red(reopened, GROUP_DAY_CELLS) < screens.red(table, GROUP_DAY_CELLS) + 40 and
          screens.red(reopened, row_box(GROUP_DAY_CELLS, 0, 2)) < 10,
          "the reopened document's day column does not read the days as saved")
    # Its row opens as it was saved: under its name and reading, with no
    # state line above them, the line of the text that does not read.
    check(screens.red(reopened, (0, line_y(row, 2) - 9, 248, line_y(row, 2) + 9)) > 30,
          "the reopened day column does not say that a text does not read")
    faults = screens.log_faults(display.program_log())
    check(not faults, "the program logged faults: " + "\n".join(faults))


# ---- the two columns ---------------------------------------------------------------------------

# The column list (the window's content from the screen's top): the group's
# columns' triangles, and the pop-ups of an opened column's lines, one line
# (23 pixels) under another from the first under its row.
STAMP_TRIANGLE, DAY_TRIANGLE = (24, 231), (24, 257)
POP_UP_X = 180


def line_y(row_y, line):
    return row_y + 28 + 23 * line


COLUMN_LIST = (0, 115, 248, 700)
GROUP_STAMP_HEADER = (497, 128)
GROUP_STAMP_CELLS = (466, 150, 530, 220)
GROUP_DAY_CELLS = (536, 150, 600, 220)
CELL_H = 16


def pure_blue(image, box):
    """The box's pixels of the blue a connected column's panel side is drawn in."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    return int(((part[:, :, 2] > 180) & (part[:, :, 0] < 80) & (part[:, :, 1] < 80)).sum())


def row_box(cells, first, last):
    """The cells of rows first to last (from 0) of a column's cell box."""
    x0, y0, x1, _ = cells
    return (x0, y0 + 3 + CELL_H * first, x1, y0 + 3 + CELL_H * (last + 1))


def copied(display, header, name, seconds=15):
    """The column chosen by its header and copied (Ctrl+C): its cells' texts,
    once the clipboard holds them under the column's title."""
    def copy():
        display.click(*header)
        display.settle(0.6)
        display.key("ctrl+c")
        display.settle(0.6)
        lines = clipboard(display).splitlines()
        return lines[1:] if len(lines) > 1 and lines[0] == name else None
    return display.wait_for(copy, seconds, f"the {name} column copied")


def toggle_row(display, at, name):
    """A click on a row's triangle until the column list shows it opened or
    closed (a first click on another row may only choose that row)."""
    before, _ = shot(display, f"{name}-before")
    # The triangle of a row inside a group sits under 24 or, once the list
    # has laid the row out again, 15.
    for x in (at[0], at[0] - 9, at[0], at[0] - 9):
        display.click(x, at[1])
        after = shot_until(display, name, lambda i: changed_pixels(before, i, COLUMN_LIST) > 1500, 5)
        if changed_pixels(before, after, COLUMN_LIST) > 1500:
            return after
    check(False, f"the triangle at {at} neither opened nor closed its row ({name})")


def number_column(display, log):
    """The stamp column's lines follow its Return Type and Date Format, and its cells show the days."""
    opened = toggle_row(display, STAMP_TRIANGLE, "c07-stamp-settings")
    row = STAMP_TRIANGLE[1]
    # Column Name, Digits, Return Type.
    choose_in_menu_at(display, log, (POP_UP_X, line_y(row, 2)), "Dates", "c08-return-type")
    dated, _ = shot(display, "c09-dates")
    # Column Name, Return Type, Date Format: Digits gone, the Return Type one line up.
    check(changed_pixels(opened, dated, (0, line_y(row, 1) - 9, 110, line_y(row, 2) + 9)) > 150,
          "Dates did not take the Digits line away")
    choose_in_menu_at(display, log, (POP_UP_X, line_y(row, 2)), "yyyy/M/d", "c10-date-format")
    shown, _ = shot(display, "c11-days")
    check(changed_pixels(dated, shown, (0, line_y(row, 3) - 9, 110, line_y(row, 3) + 9)) > 100,
          "yyyy/M/d did not add the Localization line")
    got = copied(display, GROUP_STAMP_HEADER, "stamp")
    check(got == STAMP_DAYS, f"the stamp column shows {got}, not the days {STAMP_DAYS}")
    # Closed again: the opened row's triangle sits a little to the left.
    toggle_row(display, (STAMP_TRIANGLE[0] - 9, STAMP_TRIANGLE[1]), "c12-stamp-closed")


def text_column(display, log):
    """The day column read as dates: the lines of the Date Type chosen, the
    format found in its gear menu, and the line of the texts that do not read."""
    opened = toggle_row(display, DAY_TRIANGLE, "c13-day-settings")
    row = DAY_TRIANGLE[1]
    # Column Name, Column Type, the line of the texts that do not read as numbers.
    check(screens.red(opened, (0, line_y(row, 2) - 9, 248, line_y(row, 2) + 9)) > 30,
          "the day column read as numbers does not say in red that a text does not read")
    choose_in_menu_at(display, log, (POP_UP_X, line_y(row, 1)), "Date", "c14-column-type")
    dates = shot_until(display, "c15-dates", lambda i: changed_pixels(opened, i, COLUMN_LIST) > 2000)
    check(screens.red(dates, row_box(GROUP_DAY_CELLS, 0, 3)) > 60, "the days that do not read are not red")
    choose_in_menu_at(display, log, (POP_UP_X, line_y(row, 3)), "Date and fixed year", "c16-date-type")
    fixed, _ = shot(display, "c17-fixed-year")
    check(changed_pixels(dates, fixed, (0, line_y(row, 4) - 9, 248, line_y(row, 6) + 9)) > 200,
          "Date and fixed year did not show its lines")
    # The gear of the column's row: the formats that read its texts.
    titles = choose_in_menu_at(display, log, (DAY_GEAR_X, row), FOUND_FORMAT, "c18-day-gear")
    check(titles[:3] == ["Convert to Number column", "Convert to Text column", "Convert to Date column"],
          f"the day column's gear menu begins {titles[:3]}")
    read = shot_until(display, "c19-read", lambda i: screens.red(i, row_box(GROUP_DAY_CELLS, 0, 2)) < 10)
    check(screens.red(read, row_box(GROUP_DAY_CELLS, 0, 2)) < 10, "the days read by the found format are still red")
    check(screens.red(read, row_box(GROUP_DAY_CELLS, 3, 3)) > 15, "the word that is no day is not red")
    check(screens.red(read, (0, line_y(row, 2) - 9, 248, line_y(row, 2) + 9)) > 30,
          "the day column does not say in red that a text does not read")


DAY_GEAR_X = 198
FOUND_FORMAT = "d/M 2008   : 3/4"
# What the saved document keeps of each column's settings.
SETTINGS = {"Data Object Binary": {"Return Type": 2, "Date Format": 2},
            "Data Object String": {"Column Type": 3, "Date Type": 3, "Fixed Year Date": 10, "Fixed Year": "2008"}}


def saved_settings(path):
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        columns = plistlib.load(f)["Columns"]
    kept = {}
    for kind, keys in SETTINGS.items():
        found = [c for c in columns if c.get("Type") == kind]
        kept[kind] = {k: found[0].get(k) for k in keys} if len(found) == 1 else f"{len(found)} columns"
    return kept


def main():
    screens.run_steps([road], Display)


if __name__ == "__main__":
    main()
