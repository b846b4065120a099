#!/usr/bin/python3
"""The keyboard under a real X server (Xvfb) with real input (XTEST through
xdotool): the title of a document window marks unsaved changes ("*" before
it) after an edit, loses the mark once saved and gets it back at an undo;
Alt+F opens the File menu (its letters underlined) and Escape closes it;
in the Export Data sheet Tab walks onto the format pop-up (its focus ring
drawn), Space opens its list, Escape closes it, and Tab and Shift+Tab go on
to the buttons and back.

    keyboard_road.py AMBREL [SHOTS_FOLDER]

Run from the source folder."""
import os
import subprocess
import sys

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
    display.key("alt+f")
    opened = shot_until(display, "11-alt-f-file-menu", lambda i: changed_pixels(before, i, below) > 4000, 10)
    check(changed_pixels(before, opened, below) > 4000, "Alt+F did not open the File menu")
    display.key("Escape")
    closed = shot_until(display, "12-file-menu-closed", lambda i: changed_pixels(before, i, below) < 500, 10)
    check(changed_pixels(before, closed, below) < 500, "Escape did not close the File menu")
    # Alt+E opens the Edit menu, below its own title.
    centre, left = titles["Edit"]
    below = (left, MENU_BAR[1] + 2, left + 220, MENU_BAR[1] + 260)
    display.key("alt+e")
    opened = shot_until(display, "13-alt-e-edit-menu", lambda i: changed_pixels(before, i, below) > 4000, 10)
    check(changed_pixels(before, opened, below) > 4000, "Alt+E did not open the Edit menu")
    display.key("Escape")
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
    pop_up = (x + FORMAT_POP_UP[0] - 2, y + FORMAT_POP_UP[1] - 2, x + FORMAT_POP_UP[2] + 2, y + FORMAT_POP_UP[3] + 2)
    buttons = (x + w - 210, y + h - 46, x + w - 8, y + h - 10)
    before, _ = shot(display, "20-sheet")
    check(blue_ring(before, pop_up) < 40, "the pop-up shows a focus ring before Tab")
    display.key("Tab")
    ringed = shot_until(display, "21-tab-onto-pop-up", lambda i: blue_ring(i, pop_up) > 150, 10)
    check(blue_ring(ringed, pop_up) > 150, "Tab did not bring the focus ring to the format pop-up")
    list_area = (x + 90, y + 44, x + 420, min(y + 300, y + h))
    display.key("space")
    opened = shot_until(display, "22-space-opens-list", lambda i: changed_pixels(ringed, i, list_area) > 3000, 10)
    check(changed_pixels(ringed, opened, list_area) > 3000, "Space did not open the pop-up's list")
    display.key("Escape")
    closed = shot_until(display, "23-list-closed", lambda i: changed_pixels(ringed, i, list_area) < 800, 10)
    check(changed_pixels(ringed, closed, list_area) < 800, "Escape did not close the pop-up's list")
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
    faults = screens.log_faults(display.program_log())
    check(not faults, "faults logged: " + "\n".join(faults[:5]))
    quit_without_saving(display)


def main():
    screens.run_steps([title_marks_unsaved_changes, alt_f_opens_the_file_menu, tab_reaches_the_pop_up], Display)


if __name__ == "__main__":
    main()
