#!/usr/bin/python3
"""The keyboard under a real X server (Xvfb) with real input (XTEST through
xdotool): the title of a document window marks unsaved changes ("*" before
it) after an edit, loses the mark once saved and gets it back at an undo;
Alt+F opens the File menu (its letters underlined) and Escape closes it;
in the Export Data sheet Tab walks onto the format pop-up (its focus ring
drawn), Space opens its list, Escape closes it, and Tab and Shift+Tab go on
to the buttons and back; in the table a click puts the cell cursor on a
cell, the arrows, Home, End, Page Up/Down and Control+Home move it,
typing edits its cell, Return and Tab store the edit and move on, Escape
drops it, and a click on a column's title selects the column.

    keyboard_road.py AMBREL [SHOTS_FOLDER]

Run from the source folder."""
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screens  # noqa: E402
from display import Display  # noqa: E402
from export_sheets_road import save_in_chooser  # noqa: E402
from input_road import quit_without_saving  # noqa: E402
from screens import MENU_BAR, changed_pixels, check, choose, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
ROWS = "time,level\n" + "".join(f"{i},{i * 3 % 11}.5\n" for i in range(20))
EXPORT_DATA_ROW = 7  # New, Open, Save, Save As, Export Graph, Import Data, Import Special, Export Data
# The sheet's format pop-up (from the sheet's top left) and its buttons' row (from its bottom).
FORMAT_POP_UP = (115, 20, 375, 44)
BLUE = (53, 132, 228)
SHEET_DROP = 34  # how far below its reported top a sheet may be drawn


def window_name(display, window):
    return subprocess.run(["xdotool", "getwindowname", window], env=display.env, capture_output=True,
                          text=True).stdout.strip()


def wait_title(display, window, title, what):
    display.wait_for(lambda: window_name(display, window) == title, 20,
                     f"the title {title!r} {what} (it is {window_name(display, window)!r})")


def new_document(display):
    display.start([PROGRAM], cwd=display.folder)
    window = display.wait_window("Untitled")
    display.settle(2.0)
    x, y, w, h = display.geometry(window)
    # The window takes the keys once it was clicked (no window manager here).
    display.click(100, h // 2)
    display.settle(0.5)
    return window, w, h


def paste_rows(display, window):
    """Rows another program put on the clipboard, pasted into the table: the document is edited."""
    owner = screens.own_clipboard(display, ROWS.encode())
    try:
        display.key("ctrl+v")
        wait_title(display, window, "*Untitled", "after a paste")
    finally:
        screens.stop_process(owner)


def title_marks_unsaved_changes(display):
    """An edit marks the title, a save takes the mark away, an undo brings it back."""
    window, _, _ = new_document(display)
    check(window_name(display, window) == "Untitled", f"a new document is titled {window_name(display, window)!r}")
    paste_rows(display, window)
    path = os.path.join(display.folder, "keys.ambrl")
    display.key("ctrl+s")
    save_in_chooser(display, path, "^Save Document$")
    display.wait_for(lambda: os.path.exists(path), 20, "keys.ambrl saved")
    wait_title(display, window, "keys.ambrl", "once saved")
    display.xdotool("mousemove", "--sync", 100, 300)
    display.key("ctrl+z")
    wait_title(display, window, "*keys.ambrl", "after an undo")
    quit_without_saving(display)


def opens_and_closes(display, keys, before, area, limits, names, what):
    """The keys open something over the area (more than limits[0] pixels changed), Escape closes
    it again (fewer than limits[1] left changed)."""
    shown, gone = limits
    display.key(keys)
    opened = shot_until(display, names[0], lambda i: changed_pixels(before, i, area) > shown, 10)
    check(changed_pixels(before, opened, area) > shown, f"{keys} did not open {what}")
    display.key("Escape")
    closed = shot_until(display, names[1], lambda i: changed_pixels(before, i, area) < gone, 10)
    check(changed_pixels(before, closed, area) < gone, f"Escape did not close {what}")


def alt_f_opens_the_file_menu(display):
    """Alt+F opens the File menu below its title; Escape closes it."""
    new_document(display)
    titles = screens.menu_titles(display)
    centre, left = titles["File"]
    below = (left, MENU_BAR[1] + 2, left + 220, MENU_BAR[1] + 260)
    before, _ = shot(display, "10-before-alt-f")
    # While Alt is held the titles show their underlined letters.
    bar = (left - 4, MENU_BAR[0], titles["Help"][0] + 40, MENU_BAR[1] + 2)
    display.xdotool("keydown", "alt")
    underlined = shot_until(display, "10-alt-held", lambda i: changed_pixels(before, i, bar) > 20, 5)
    display.xdotool("keyup", "alt")
    check(changed_pixels(before, underlined, bar) > 20, "Alt held shows no underlined letters in the menu bar")
    display.settle(0.5)
    opens_and_closes(display, "alt+f", before, below, (4000, 500), ("11-alt-f-file-menu", "12-file-menu-closed"),
                     "the File menu")
    # Alt+E opens the Edit menu, below its own title.
    centre, left = titles["Edit"]
    below = (left, MENU_BAR[1] + 2, left + 220, MENU_BAR[1] + 260)
    opens_and_closes(display, "alt+e", before, below, (4000, 500), ("13-alt-e-edit-menu", "14-edit-menu-closed"),
                     "the Edit menu")
    check(display.running(), "the program ended")
    quit_without_saving(display)


def blue_ring(image, box):
    """Pixels of the focus ring's blue in the box."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1]
    return int(((abs(part[:, :, 0] - BLUE[0]) < 30) & (abs(part[:, :, 1] - BLUE[1]) < 30) &
                (abs(part[:, :, 2] - BLUE[2]) < 30)).sum())


def tab_reaches_the_pop_up(display):
    """Tab in the Export Data sheet: the format pop-up takes the keys, Space opens its list."""
    window, _, _ = new_document(display)
    paste_rows(display, window)
    choose(display, "File", EXPORT_DATA_ROW)
    sheet = display.wait_window("^Export Data$", 15)
    display.settle(1.0)
    x, y, w, h = display.geometry(sheet)
    display.xdotool("mousemove", "--sync", x + w // 2, y + h // 2 + 10)
    # (A sheet over the window's content may be drawn below the top the X server reports for it.)
    pop_up = (x + FORMAT_POP_UP[0] - 2, y + FORMAT_POP_UP[1] - 2, x + FORMAT_POP_UP[2] + 2,
              y + FORMAT_POP_UP[3] + 2 + SHEET_DROP)
    buttons = (x + w - 210, y + h - 46, x + w - 8, y + h - 10)
    before, _ = shot(display, "20-sheet")
    check(blue_ring(before, pop_up) < 40, "the pop-up shows a focus ring before Tab")
    display.key("Tab")
    ringed = shot_until(display, "21-tab-onto-pop-up", lambda i: blue_ring(i, pop_up) > 150, 10)
    check(blue_ring(ringed, pop_up) > 150, "Tab did not bring the focus ring to the format pop-up")
    list_area = (x + 90, y + 44, x + 420, min(y + 300, y + h))
    opens_and_closes(display, "space", ringed, list_area, (3000, 800), ("22-space-opens-list", "23-list-closed"),
                     "the pop-up's list")
    check(display.windows("^Export Data$"), "Escape in the list closed the sheet")
    # Tab on: Cancel, then Export…, then round to the pop-up; Shift+Tab back to Export….
    display.key("Tab")
    on_cancel = shot_until(display, "24-tab-onto-cancel", lambda i: blue_ring(i, buttons) > 100, 10)
    check(blue_ring(on_cancel, buttons) > 100 and blue_ring(on_cancel, pop_up) < 40,
          "Tab from the pop-up did not go on to the buttons")
    display.key("Tab")
    display.key("Tab")
    round_again = shot_until(display, "25-tab-round-to-pop-up", lambda i: blue_ring(i, pop_up) > 150, 10)
    check(blue_ring(round_again, pop_up) > 150, "Tab did not come round to the pop-up")
    display.key("shift+Tab")
    back = shot_until(display, "26-shift-tab-back", lambda i: blue_ring(i, buttons) > 100, 10)
    check(blue_ring(back, buttons) > 100 and blue_ring(back, pop_up) < 40, "Shift+Tab did not go back to the buttons")
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Export Data$"), 10, "the sheet to close on Escape")
    screens.no_faults(display)
    quit_without_saving(display)


# The pasted table in a new window: the left edges of its two columns and the right edge of the
# second, the top of its first row and the rows' height.
COLUMN_EDGES = (324, 395, 466)
FIRST_ROW, ROW_HEIGHT = 141, 16
TABLE_AREA = (300, 135, 960, 760)
SELECTED = (179, 215, 255)


def cell_box(column, row):
    return (COLUMN_EDGES[column], FIRST_ROW + ROW_HEIGHT * row, COLUMN_EDGES[column + 1],
            FIRST_ROW + ROW_HEIGHT * (row + 1))


def cell_inside(column, row):
    """The cell without the cursor's frame: where its text is."""
    x0, y0, x1, y1 = cell_box(column, row)
    return (x0 + 3, y0 + 3, x1 - 3, y1 - 3)


def cursor_cell(image):
    """The (column, row) the cursor's blue frame is round, or None."""
    x0, y0, x1, y1 = TABLE_AREA
    part = image[y0:y1, x0:x1]
    ring = ((abs(part[:, :, 0] - BLUE[0]) < 30) & (abs(part[:, :, 1] - BLUE[1]) < 30) &
            (abs(part[:, :, 2] - BLUE[2]) < 30))
    if ring.sum() < 150:
        return None
    ys, xs = ring.nonzero()
    centre_x, centre_y = x0 + (xs.min() + xs.max()) / 2, y0 + (ys.min() + ys.max()) / 2
    column = next((c for c in range(2) if COLUMN_EDGES[c] <= centre_x < COLUMN_EDGES[c + 1]), None)
    return column, int((centre_y - FIRST_ROW) // ROW_HEIGHT)


def cursor_goes(display, keys, where, name):
    display.key(keys)
    image = shot_until(display, name, lambda i: cursor_cell(i) == where, 10)
    check(cursor_cell(image) == where, f"{keys} took the cell cursor to {cursor_cell(image)}, not {where}")
    return image


def ink_in(image, box):
    """The text's dark pixels in the box."""
    x0, y0, x1, y1 = box
    return int((image[y0:y1, x0:x1].max(axis=2) < 160).sum())


def selected_in(image, box):
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1]
    return int((np.abs(part - np.array(SELECTED)).sum(axis=2) < 20).sum())


def table_cell_cursor(display):
    """The table by the keys: the cell cursor moves, typing edits, Return and Tab store, Escape cancels."""
    window, _, _ = new_document(display)
    paste_rows(display, window)
    display.settle(1.0)
    display.click(350, cell_box(0, 2)[1] + 8)
    clicked = shot_until(display, "30-cell-clicked", lambda i: cursor_cell(i) == (0, 2), 10)
    check(cursor_cell(clicked) == (0, 2), f"a click on a cell put the cursor at {cursor_cell(clicked)}")
    cursor_goes(display, "Right", (1, 2), "31-right")
    cursor_goes(display, "Down", (1, 3), "32-down")
    cursor_goes(display, "Home", (0, 3), "33-home")
    cursor_goes(display, "End", (1, 3), "34-end")
    # Twenty rows and the empty one after them: a page down goes to the last.
    display.key("Next")
    paged = shot_until(display, "35-page-down", lambda i: (cursor_cell(i) or (0, 0))[1] >= 19, 10)
    check(cursor_cell(paged) in ((1, 19), (1, 20)), f"Page Down took the cursor to {cursor_cell(paged)}")
    cursor_goes(display, "Prior", (1, 0), "36-page-up")
    cursor_goes(display, "End", (1, 0), "37-end")
    cursor_goes(display, "ctrl+Home", (0, 0), "38-ctrl-home")
    before = cursor_goes(display, "Down", (0, 1), "39-down")
    # Typed digits replace the cell's text; Return stores them and moves the cursor down, no editor left.
    display.xdotool("type", "42")
    typed = shot_until(display, "40-typed", lambda i: changed_pixels(before, i, cell_inside(0, 1)) > 20, 10)
    check(changed_pixels(before, typed, cell_inside(0, 1)) > 20, "typing did not start an edit of the cell")
    display.key("Return")
    stored = shot_until(display, "41-return-stored", lambda i: cursor_cell(i) == (0, 2), 10)
    check(cursor_cell(stored) == (0, 2), f"Return took the cursor to {cursor_cell(stored)}, not below")
    check(changed_pixels(before, stored, cell_inside(0, 1)) > 20, "Return did not store the typed text")
    # "42" in place of "1": more ink.
    check(ink_in(stored, cell_inside(0, 1)) > 2 * ink_in(before, cell_inside(0, 1)),
          "the stored cell does not show the two digits typed")
    # Typed and dropped by Escape: the cell shows what it held; Tab stores and moves right.
    display.xdotool("type", "99")
    shot_until(display, "42-typed-again", lambda i: changed_pixels(stored, i, cell_inside(0, 2)) > 20, 10)
    display.key("Escape")
    dropped = shot_until(display, "43-escape-dropped", lambda i: changed_pixels(stored, i, cell_inside(0, 2)) < 5, 10)
    check(changed_pixels(stored, dropped, cell_inside(0, 2)) < 5, "Escape did not drop the typed text")
    check(cursor_cell(dropped) == (0, 2), f"after Escape the cursor is at {cursor_cell(dropped)}")
    display.xdotool("type", "7")
    display.key("Tab")
    tabbed = shot_until(display, "44-tab-stored", lambda i: cursor_cell(i) == (1, 2), 10)
    check(cursor_cell(tabbed) == (1, 2), f"Tab took the cursor to {cursor_cell(tabbed)}, not right")
    check(changed_pixels(dropped, tabbed, cell_inside(0, 2)) > 20, "Tab did not store the typed text")
    # A click on the title of the second column selects that column.
    display.click(430, 128)
    title_clicked = shot_until(display, "45-title-selects",
                               lambda i: selected_in(i, cell_inside(1, 5)) > 100, 10)
    check(selected_in(title_clicked, cell_inside(1, 5)) > 100 and selected_in(title_clicked, cell_inside(0, 5)) < 20,
          "a click on the title of the second column did not select it")
    screens.no_faults(display)
    quit_without_saving(display)


def main():
    screens.run_steps([title_marks_unsaved_changes, alt_f_opens_the_file_menu, tab_reaches_the_pop_up,
                       table_cell_cursor], Display)


if __name__ == "__main__":
    main()
