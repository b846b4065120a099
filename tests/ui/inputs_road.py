#!/usr/bin/python3
"""Inputs of the table's columns and of the schemes under a real X server
(Xvfb) with real input (XTEST through xdotool), on the bundled CSV:

- binary_nans: a binary column from the plus button's menu, "nan" and "4"
  typed into its first two cells; the right-click menu of its title, its
  item chosen by the title "Remove NaN's (mask out)" among the rows the
  program lists, empties the NaN cell (the copied column), and Ctrl+Z
  gives it back; the menu offers no conversion of the column into its own
  kind;
- palette_of_scheme: Data > Add Color Scheme; its Palette pull-down says
  why it offers no palette for the one line; two lines added by the plus
  button; the pull-down then offers the palettes of three colours, each
  with its tiles, and "Accent" (chosen by its title) colours the first
  line's well green;
- date_day: a date column from the plus button's menu, its Date Type
  "Units since a date" (by its title); the Time Since Day picker's
  calendar opens on January 1970 in UTC, day 15 clicked: the saved
  document holds 14 days of seconds, and Ctrl+Z takes the pick back in
  one step.

    inputs_road.py AMBREL [SHOTS_FOLDER]"""
import os
import plistlib
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (ModelWindow, changed_pixels, check, menu_item_until,  # noqa: E402
                     menu_rows, save_through_panel, shot, shot_until)
# The table's cells typed into and its second column copied, as the table road does.
from table_menus_road import (BAR_MIDDLE, FIRST_ROW, PANE_LEFT, PLUS, SECOND_ROW, SECOND_TITLE,  # noqa: E402
                              TITLES, clipboard, copied_column, type_into_cell)

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
BINARY_ITEM = screens.PLUS_MENU.index("Add Binary Column")


def start(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    display.start([PROGRAM, CSV], cwd=display.folder)
    window = ModelWindow(display, display.wait_window(screens.document_window(CSV)))
    display.settle(2.0)
    return window, log


def add_column(display, window, item, name):
    """The plus button's item chosen: a new column after the first one, its title in the titles' band."""
    opened, _ = shot(display, name + "-before")
    titles = window.box(PANE_LEFT, TITLES[0], 960, TITLES[1])
    menu_item_until(display, window.up(PLUS, BAR_MIDDLE), name + "-plus-menu",
                    lambda: changed_pixels(opened, shot(display, name + "-added")[0], titles) > 100,
                    item=item, button=1)


def binary_nans(display):
    window, log = start(display)
    add_column(display, window, BINARY_ITEM, "01")
    type_into_cell(display, window, SECOND_TITLE, FIRST_ROW, "nan")
    type_into_cell(display, window, SECOND_TITLE, SECOND_ROW, "4")
    title, *cells = copied_column(display, window, clipboard(display))
    check(title == "Binary", f"the second column is {title!r}, not the new binary column")
    check(cells[0].lower() == "nan" and cells[1] == "4", f"the binary column holds {cells[:3]}, not nan and 4")
    copied = "\n".join([title] + cells)

    # Its title's menu, the item found by its title among the rows the program lists.
    wanted = "Remove NaN's (mask out)"

    def pick():
        before = screens.all_windows(display)
        display.xdotool("mousemove", "--sync", *window.at(SECOND_TITLE, (TITLES[0] + TITLES[1]) // 2))
        display.xdotool("click", "3")
        image, _, rows = screens.popup_rows(display, before, "02-title-menu")
        listed = menu_rows(log, "list")
        check(wanted in listed, f"the binary column's menu has no {wanted!r}: {listed}")
        check("Convert to Binary column" not in listed, "a binary column offers to become a binary column")
        check("Convert to Number column" in listed, f"the binary column's menu does not convert it back: {listed}")
        check(len(rows) == len(listed), f"the menu shows {len(rows)} rows, not the {len(listed)} it lists")
        a, b, left = rows[listed.index(wanted)]
        display.click(left + 8, (a + b) // 2)
        display.settle(1.0)

    pick()
    shot(display, "03-masked")
    _, *after = copied_column(display, window, copied)
    check(after[0] == "" and after[1] == "4", f"Remove NaN's left the column as {after[:3]}, not empty and 4")

    display.click(360, 400)
    display.settle(0.5)
    display.key("ctrl+z")
    display.settle(1.0)
    shot(display, "04-undone")
    _, *back = copied_column(display, window, "\n".join([title] + after))
    check(back[0].lower() == "nan" and back[1] == "4", f"Ctrl+Z did not give the NaN back: {back[:3]}")
    screens.no_faults(display)


# A new colour scheme's row at the top of the definitions list: its first
# line's colour well and plus button, and its Palette pull-down, which moves
# down two lines (48 points) for each line added.
FIRST_WELL, FIRST_PLUS = (100, 485), (233, 485)
PALETTE = (160, 557)


def pull_down_rows(display, log, at, name):
    """Opens the pull-down at the point: its screenshot, its text rows and
    the titles the program lists. A list taller than the screen shows its
    first rows and scrolls to the others."""
    before = screens.all_windows(display)
    display.click(*at)
    image, _, rows = screens.popup_rows(display, before, name)
    listed = menu_rows(log, "list")
    check(0 < len(rows) <= len(listed) and (len(rows) == len(listed) or len(rows) > 10),
          f"the pull-down shows {len(rows)} rows of the {len(listed)} it lists: {listed}")
    return image, rows, listed


def palette_of_scheme(display):
    window, log = start(display)
    screens.choose_logged(display, log, "Data", "Add Color Scheme")
    display.settle(1.5)
    shot(display, "10-scheme")
    _, _, listed = pull_down_rows(display, log, PALETTE, "11-one-line-palettes")
    hint = "No palette has 1 color (palettes have 3 to 12)"
    check(hint in listed, f"the palettes of a one-line scheme do not say why there are none: {listed}")
    display.key("Escape")
    display.settle(0.6)

    # Two lines added by the first line's plus button.
    for added in (1, 2):
        before, _ = shot(display, f"12-before-plus-{added}")
        display.click(*FIRST_PLUS)
        grown = shot_until(display, f"12-plus-{added}",
                           lambda i: changed_pixels(before, i, (0, 470, 249, 720)) > 300)
        check(changed_pixels(before, grown, (0, 470, 249, 720)) > 300, f"plus press {added} added no line")
    at = (PALETTE[0], PALETTE[1] + 2 * 48)
    image, rows, listed = pull_down_rows(display, log, at, "13-three-line-palettes")
    check(hint not in listed and "Accent" in listed, f"a three-line scheme is offered no palettes of three: {listed}")
    a, b, left = rows[listed.index("Accent")]
    # The palette's tiles drawn beside its title: Accent's green in its row.
    band = image[a:b, left:left + 300].reshape(-1, 3)
    greens = int((abs(band - (127, 201, 127)).max(axis=1) < 12).sum())
    check(greens > 20, f"the Accent row shows no tiles of its colours ({greens} green pixels)")
    display.click(left + 8, (a + b) // 2)
    display.settle(1.0)
    picked, _ = shot(display, "14-accent")
    x, y = FIRST_WELL
    well = picked[y - 3:y + 4, x - 3:x + 4].reshape(-1, 3).mean(axis=0)
    check(abs(well - (127, 201, 127)).max() < 20, f"the first line's well is {well}, not Accent's green")
    screens.no_faults(display)


DATE_ITEM = screens.PLUS_MENU.index("Add Date Column...")
# The new date column's settings, open below its row (the column list's
# third): the Date Type pop-up, and the third line's control once the type
# is "Units since a date" (Time Since Day).
DATE_TYPE, SINCE_DAY = (179, 205), (179, 253)
# The day 15 in the picker's calendar of January 1970, which opens below it.
DAY_15 = (214, 397)


def saved_date_column(path):
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        columns = plistlib.load(f).get("Columns", [])
    dates = [c for c in columns if c.get("Type") == "Date"]
    check(len(dates) == 1, f"the saved document holds {len(dates)} date columns")
    return dates[0]


def date_day(display):
    window, log = start(display)
    # The new date column's settings open at once.
    add_column(display, window, DATE_ITEM, "21")
    display.settle(1.5)
    shot(display, "22-date-added")
    _, rows, listed = pull_down_rows(display, log, DATE_TYPE, "23-date-types")
    a, b, left = rows[listed.index("Units since a date")]
    display.click(left + 8, (a + b) // 2)
    display.settle(1.0)
    shot(display, "24-units-since")

    # The Time Since Day picker: its calendar shows January 1970 in UTC, 1 January a Thursday.
    before = screens.all_windows(display)
    display.click(*SINCE_DAY)
    display.wait_for(lambda: screens.all_windows(display) - before, 10, "the date picker's calendar")
    display.settle(1.0)
    calendar, _ = shot(display, "25-calendar")
    x, y = DAY_15
    day = calendar[y - 8:y + 8, x - 10:x + 10]
    check((day.sum(axis=2) < 3 * 120).sum() > 10, "no day 15 where the calendar of January 1970 shows it")
    display.click(*DAY_15)
    display.settle(1.0)
    display.key("Escape")
    display.settle(0.8)
    shot(display, "26-picked")
    path = os.path.join(display.folder, "dates.ambrl")
    save_through_panel(display, "ctrl+s", path)
    since = saved_date_column(path).get("Time Since Day")
    check(since == {"Seconds": 14 * 86400.0}, f"the picked day was saved as {since}, not 1970-01-15 00:00 UTC")

    # One undo step for the pick, back to 1 January.
    display.click(360, 400)
    display.settle(0.5)
    display.key("ctrl+z")
    display.settle(1.0)
    shot(display, "27-undone")
    display.key("ctrl+s")
    display.wait_for(lambda: saved_date_column(path).get("Time Since Day") == {"Seconds": 0.0}, 15,
                     "the undone day saved as 1970-01-01")
    screens.no_faults(display)


def main():
    screens.run_steps([binary_nans, palette_of_scheme, date_day], Display)


if __name__ == "__main__":
    main()
