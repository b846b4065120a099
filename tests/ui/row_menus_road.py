#!/usr/bin/python3
"""An open command row's column pop-ups follow the table, under a real X
server (Xvfb) with real input (XTEST through xdotool).

The bundled CSV (columns "time" and "signal"), Commands › Points added and
its row opened: its Y pop-up lists the row numbers and the two columns.
The table's plus button › Add Number Column adds a column while the row
stays open, named "depth" in its name field;
the Y pop-up opened again lists one column more, and the new column chosen
there is the saved command's Y column.

    row_menus_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (POINTS_GROUPS, SETTING_LINE, Y_LINE, all_windows, check, choose, choose_points_columns,  # noqa: E402
                     command_rows, first_line_middle, pick_from_pop_up, popup_rows, save_through_panel,
                     menu_item_until, saved_column_at, saved_graph_dicts, shot, shot_until)

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
# The Commands menu's Points row (Group, Plot, Points).
POINTS_ROW = "Points"
# The table's plus button, below the table right of the left panel (points
# in, up from the window's bottom), and its "Add Number Column", its first.
PLUS = (266, 12)
NUMBER_COLUMN_ITEM = 0
# The column list's rows on the left: the name field's middle, the first
# row's middle (down from the content's top) and the rows' pitch.
NAME_FIELD_X, FIRST_COLUMN_ROW, COLUMN_ROW_PITCH = 85, 107, 25.5


def listed_rows(display, at, name):
    """The rows of the pop-up's menu at the point, opened by a click and closed by Escape."""
    before = all_windows(display)
    display.click(*at)
    _, _, rows = popup_rows(display, before, name)
    display.key("Escape")
    display.wait_for(lambda: not (all_windows(display) - before), 10, f"the menu of {name} to close")
    display.settle(0.6)
    return rows


def open_row_follows_the_table(display):
    display.start([PROGRAM, CSV], cwd=display.folder)
    window = display.wait_window(screens.document_window(CSV))
    display.settle(2.0)
    _, _, w, h = display.geometry(window)
    empty, _ = shot(display, "01-opened")
    listed = len(command_rows(empty, w, h))
    choose(display, "Commands", POINTS_ROW)
    added = shot_until(display, "02-points-added", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == listed + 1, "the points command has no row")
    row = rows[-1]
    display.click((row[0] + row[2]) // 2, (row[1] + row[3]) // 2)
    display.settle(0.8)
    top = choose_points_columns(display, row, rows[0][1], w)
    y_pop_up = (row[0] + 230, top + first_line_middle(POINTS_GROUPS) + Y_LINE * SETTING_LINE)
    before = listed_rows(display, y_pop_up, "03-y-pop-up")
    check(len(before) >= 3, f"the Y pop-up lists {len(before)} rows")

    # A column added while the row is open: one row more in the column list on the left.
    columns = (0, 120, 240, h - 40)
    listed_columns, _ = shot(display, "04-before-column")
    model = screens.ModelWindow(display, window)
    menu_item_until(display, model.up(*PLUS), "05-plus-menu",
                    lambda: screens.changed_pixels(listed_columns, shot(display, "05b-column-added")[0], columns) > 200,
                    item=NUMBER_COLUMN_ITEM, button=1)
    # The new column's name field, the fourth row of the column list (after
    # the row numbers, time and signal), clicked: the column named there.
    display.settle(0.8)
    display.click(*model.at(NAME_FIELD_X, FIRST_COLUMN_ROW + 3 * COLUMN_ROW_PITCH))
    display.settle(0.5)
    display.key("ctrl+a")
    display.type("depth")
    display.key("Return")
    display.settle(1.0)
    shot(display, "05c-column-named")
    after = listed_rows(display, y_pop_up, "06-y-pop-up-again")
    check(len(after) == len(before) + 1,
          f"the Y pop-up lists {len(after)} rows after a column was added, not {len(before) + 1}")
    # The new column, the table's last, is the pop-up's last row: chosen, it is the command's Y column.
    pick_from_pop_up(display, "07-new-column-chosen", y_pop_up, len(after) - 1)
    saved = os.path.join(display.folder, "row-menus.ambrl")
    display.xdotool("mousemove", "--sync", row[0] + 150, row[1] + 14)
    save_through_panel(display, "ctrl+s", saved)
    points = saved_graph_dicts(saved, lambda d: d.get("Type") == "Scatter")
    check(len(points) == 1, f"the saved document holds {len(points)} points commands")
    chosen = saved_column_at(saved, points[0].get("Y"))
    check(chosen == "depth", f"the saved Y column is {chosen!r}, not the column added")
    screens.no_faults(display)


def main():
    screens.run_steps([open_row_follows_the_table], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
