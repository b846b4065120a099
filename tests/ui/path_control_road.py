#!/usr/bin/python3
"""Path controls on the screen, under a real X server (Xvfb) with real
input (XTEST through xdotool): two documents saved in a folder of the
home, the search across documents opened from File › Search Documents…,
each result row showing its path control (a GTK row of the path's
components over the "Path" column, named by the frame log); a right click
on the second row's path and "Open" in the menu that pops up there opening
that document, and, once it is closed again, a double click on the path
opening it too. The right button held on the path: let go where it was
pressed the menu stays open as a click leaves it; dragged onto "Open" and
let go there it opens the document, with nothing logged as a fault.

    path_control_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder. Screenshots go to the folder when given (to be
looked at), else to the test's temporary folder."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import all_windows, check, choose, popup_rows, shot_until  # noqa: E402
from export_sheets_road import LIST_TOP, double_click_opens_beta, ink, two_saved_documents  # noqa: E402
from widgets_road import widgets_shown  # noqa: E402

PROGRAM = screens.road_arguments()

PATH_X = 8 + 240  # the "Path" column, from the window's left
ROW_H = 20
SEARCH_ITEM = 9   # File › Search Documents…, from the menu's top


def path_widgets(log):
    """The tops (canvas pixels) of the GtkBoxes the frame log shows over the "Path" column."""
    return sorted(y for kind, x, y, w, h in widgets_shown(log).values()
                  if kind == "GtkBox" and abs(x - PATH_X) <= 2 and w >= 200)


def search_window(display):
    """Two saved documents and the search window listing them: its box."""
    two_saved_documents(display)
    choose(display, "File", SEARCH_ITEM)
    window = display.wait_window("^Search Documents$", 15)
    return display.geometry(window)


def beta_path_point(x, w, bottom):
    """A point of beta's path (the second row: the rows are sorted by path)."""
    return (x + PATH_X + 60, bottom - LIST_TOP + ROW_H + ROW_H // 2)


def open_from_path(display):
    """Each found document's row shows its path control; a double click on
    the path of one that is closed opens it."""
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    x, y, w, h = search_window(display)
    bottom = y + h

    def path_cell(n):
        return (x + PATH_X, bottom - LIST_TOP + ROW_H * n + 2, x + w - 12, bottom - LIST_TOP + ROW_H * (n + 1) - 2)

    found = shot_until(display, "p1-results-with-paths",
                       lambda i: ink(i, path_cell(0)) > 30 and ink(i, path_cell(1)) > 30, 30)
    check(ink(found, path_cell(0)) > 30 and ink(found, path_cell(1)) > 30,
          "the two found documents show no path in their Path column")
    check(ink(found, path_cell(2)) == 0, "a third row shows a path")
    # One widget over each row's Path column, a row apart.
    display.wait_for(lambda: len(path_widgets(log)) == 2, 10, "a path control's widget in each row")
    tops = path_widgets(log)
    check(tops[1] - tops[0] == ROW_H, f"the path controls' widgets lie at {tops}, not a row apart")
    # The rows are sorted by path: alpha, then beta. Beta's path menu, at the
    # click; its first item, "Open", opens the document.
    at = beta_path_point(x, w, bottom)
    before = all_windows(display)
    display.xdotool("mousemove", "--sync", *at)
    display.xdotool("click", "3")
    _, (left, top, right, _), rows = popup_rows(display, before, "p2-path-menu")
    menu_windows = all_windows(display) - before
    check(len(rows) >= 4, f"the path menu shows {len(rows)} rows, not Open, Show, Move to Trash and its item")
    # GTK centres a menu under the point it opens at: 15 left of and 10 above the click.
    check(abs((left + right) // 2 - (at[0] - 15)) < 20 and abs(top - (at[1] - 10)) < 20,
          f"the path menu opens at {((left + right) // 2, top)}, not by the click at {at}")
    # Open, its first item: on a busy machine a click as the menu maps can miss it; the
    # user then opens the menu again.
    display.key("Escape")
    display.wait_for(lambda: not (menu_windows & all_windows(display)), 15, "the path menu to close")
    screens.menu_item_until(display, at, "p2-path-menu-open", lambda: display.windows("^beta.ambrl$"))
    display.settle(1.0)
    display.key("ctrl+w")
    display.wait_for(lambda: not display.windows("^beta.ambrl$"), 15, "beta.ambrl to close")
    display.settle(1.0)
    # A double click on beta's path.
    double_click_opens_beta(display, *at, "p3-document-opened-from-its-path")


def path_menu_held(display):
    """The right button held on a path pops its menu up at once. Let go
    where it was pressed, the menu stays open as a click leaves it (Escape
    closes it); held again, dragged onto "Open" and let go there, it opens
    the document. The menu takes the pointer only once the button is up:
    taken while it was held, it broke the press's hold of the pointer and
    GTK miscounted the rows' active state."""
    x, y, w, h = search_window(display)
    bottom = y + h
    at = beta_path_point(x, w, bottom)
    cell = (x + PATH_X, bottom - LIST_TOP + ROW_H + 2, x + w - 12, bottom - LIST_TOP + 2 * ROW_H - 2)
    check(ink(shot_until(display, "h0-results", lambda i: ink(i, cell) > 30, 30), cell) > 30,
          "beta's row shows no path")

    def held_menu(name):
        before = all_windows(display)
        display.xdotool("mousemove", "--sync", *at)
        display.xdotool("mousedown", "3")
        display.wait_for(lambda: all_windows(display) - before, 15, "the path menu while the button is held")
        display.settle(0.8)
        return before, popup_rows(display, before, name)[2]

    # The path's tool tip may show over the menu while the pointer rests on it: the rows are not counted.
    before, rows = held_menu("h1-held-menu")
    check(rows, "the path menu held open shows no rows")
    display.xdotool("mouseup", "3")
    display.settle(1.0)
    screens.shot(display, "h2-let-go-in-place")
    check(all_windows(display) - before, "the path menu went when the right button was let go where it was pressed")
    check(not display.windows("^beta.ambrl$"), "letting go where the button was pressed chose an item")
    display.key("Escape")
    display.wait_for(lambda: not (all_windows(display) - before), 15, "the path menu to close on Escape")

    before, rows = held_menu("h3-held-again")
    top, bottom_row, left = rows[0]
    display.xdotool("mousemove", "--sync", left + 10, (top + bottom_row) // 2)
    display.settle(0.3)
    display.xdotool("mousemove", "--sync", left + 14, (top + bottom_row) // 2)
    display.settle(0.3)
    display.xdotool("mouseup", "3")
    display.wait_window("^beta.ambrl$", 20)
    display.settle(1.0)
    screens.shot(display, "h4-opened-by-the-release")
    screens.no_faults(display)


if __name__ == "__main__":
    screens.run_steps([open_from_path, path_menu_held], Display)
