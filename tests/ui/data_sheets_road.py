#!/usr/bin/python3
"""The data table's sheets under a real X server (Xvfb) with real input
(XTEST through xdotool), each opened from the Data menu (or by a paste)
over a CSV the program opened, filled in with the keyboard and the mouse,
and its result read back from the table the program writes (File › Export
Data… into the test's folder):

- Search and Replace on the column chosen by a click on its header: the
  preview colours the cells the search changes (none for a search of the
  wrong case, some once Ignore case is ticked); Replace rewrites the
  column, and one Ctrl+Z puts every cell back. A regular expression that
  does not compile shows its message in red, Replace refuses, and the table
  stays as it was.
- Paste Special of text another program copied: names from the first row
  and the currency and thousands clean-ups in the preview; Paste writes the
  cleaned numbers. A clipboard of blank lines gives nothing to paste: the
  sheet says so and Paste refuses.
- Merge Clipboard by Key: columns copied with Ctrl+C from another document
  are merged by their key into the rows of the selected text column; the
  key that matches no row is reported in the sheet and left out.
- The column merge: text pasted over selected rows whose columns do not
  match the table's opens the sheet with nothing connected (Merge refuses);
  a drag from the input's knob to a column connects it and Merge writes the
  rows.
- The column list in the window's left panel: each column's settings panel
  is there as the window opens; a double click on the price column's title,
  right of its text, chooses its panel in the list; the panel's gear pops up
  the column's menu, whose "Convert to Text column" makes the price a text
  column (its title shows the text icon), and Ctrl+Z makes it a number
  column again. GTK's menus read in the desktop's sans font: in the File
  menu the three letters of "New" take more room than the four of "Quit".

Nothing the program logs may tell of a fault.

    data_sheets_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screens  # noqa: E402
from display import Display  # noqa: E402
from import_alert_road import close_alert, said_once  # noqa: E402
from input_road import quit_without_saving, stop  # noqa: E402
from screens import all_windows, check, shot, shot_until, wait_new_window  # noqa: E402

PROGRAM = screens.road_arguments()

CITIES = 'city,code,price\nOslo,AB-1,12\nRome,cd-2,35\nLima,AB-3,99\nKyiv,ef-4,75\n'
# The table's header row, and the middle of its first data columns (from 1).
HEADER_Y = 128
ROW_NUMBERS_X = 285


def column_x(column):
    return 359 + 71 * (column - 1)


def row_y(row):
    return 149 + 16 * (row - 1)


def open_csv(display, name, text):
    path = os.path.join(display.folder, name)
    with open(path, "w") as out:
        out.write(text)
    display.start([PROGRAM, path], cwd=display.folder)
    display.wait_window(screens.document_window(path))
    display.settle(3.0)


class Sheet:
    """A sheet's window: its frame's points (y up, as the sheet lays its
    controls out) on the screen."""

    def __init__(self, display, before, title):
        self.display = display
        self.window, self.x, self.y, self.w, self.h = wait_new_window(display, before, what="the " + title + " sheet")
        display.settle(1.0)

    def at(self, fx, fy):
        return self.x + int(fx), self.y + self.h - int(fy)

    def click(self, fx, fy):
        self.display.click(*self.at(fx, fy))
        self.display.settle(0.6)

    def type_into(self, fx, fy, text):
        self.click(fx, fy)
        self.display.key("ctrl+a")
        self.display.type(text)
        self.display.settle(0.8)

    def image(self, name):
        image, _ = shot(self.display, name)
        return image[self.y:self.y + self.h, self.x:self.x + self.w]

    def box(self, image, fx0, fy0, fx1, fy1):
        """The part of a screenshot of the sheet between two frame points."""
        return image[self.h - int(fy1):self.h - int(fy0), int(fx0):int(fx1)]

    def is_open(self):
        return self.window in all_windows(self.display)

    def wait_closed(self):
        self.display.wait_for(lambda: not self.is_open(), 10, "the sheet to close")


def pick(display, name, at, item):
    """Opens the pop-up button at the point and clicks the item (from 0) of
    its menu: the lines of text in what appeared on the screen."""
    before, _ = shot(display, name + "-before")
    display.click(*at)

    def appeared(image):
        differs = (np.abs(image - before).sum(axis=2) > 60)
        differs[:, :max(0, at[0] - 150)] = False
        rows = np.where(differs.any(axis=1))[0]
        return rows[rows > at[1] - 200] if len(rows) else rows

    image = shot_until(display, name, lambda i: len(appeared(i)) > 40, 10)
    rows = appeared(image)
    check(len(rows) > 40, f"no menu appeared for the pop-up ({name})")
    top, bottom = int(rows.min()), int(rows.max())
    part = image[top:bottom, at[0] - 60:at[0] + 40]
    # Text rows on the menu's light face (not its frame).
    inside = (part.min(axis=2) > 230).sum(axis=1) > 25
    dark = part.sum(axis=2) < 3 * 120
    # The menu's frame, along its lines and across them, is no text.
    dark[:, dark.mean(axis=0) > 0.6] = False
    dark[dark.mean(axis=1) > 0.6, :] = False
    # Its rounded corners leave slivers lower than a line of text.
    lines = [(a, b) for a, b in screens.runs(dark.any(axis=1) & inside, 4) if b - a >= 7]
    check(len(lines) > item, f"the pop-up menu shows {len(lines)} items, not more than {item} ({name})")
    a, b = lines[item]
    display.click(at[0] - 20, top + (a + b) // 2)
    display.settle(1.0)


def blue(part):
    """The change colour's pixels: blue text."""
    part = part.astype(int)
    return int(((part[:, :, 2] > 180) & (part[:, :, 0] < 120) & (part[:, :, 1] < 120)).sum())


def red(part):
    part = part.astype(int)
    return int(((part[:, :, 0] > 150) & (part[:, :, 1] < 80) & (part[:, :, 2] < 80)).sum())


def export_table(display, name):
    """File › Export Data… into the test's folder: the rows of the text written."""
    target = os.path.join(display.folder, name)
    screens.choose(display, "File", "Export Data…")
    display.wait_window("^Export Data$", 15)  # the export's options, Return on to its file chooser
    display.settle(0.8)
    before = all_windows(display)
    display.key("Return")
    wait_new_window(display, before, what="the export's file chooser")
    display.settle(1.0)
    display.key("ctrl+a")
    display.type(target)
    display.key("Return")
    display.wait_for(lambda: os.path.exists(target) and os.path.getsize(target) > 0, 15, "the exported table")
    display.settle(0.5)
    with open(target) as exported:
        return [line.rstrip("\n").split("\t") for line in exported if line.strip()]


def column_of(rows, name):
    check(rows and name in rows[0], f"the export has no column {name}: {rows[:2]}")
    at = rows[0].index(name)
    return [row[at] if at < len(row) else "" for row in rows[1:]]


def copy_elsewhere(display, text):
    """Another program (xclip) owns the clipboard with the text; its process."""
    owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"], stdin=subprocess.PIPE,
                             env=display.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True)
    owner.stdin.write(text.encode())
    owner.stdin.close()
    display.settle(1.0)
    return owner


# ---- search and replace ----------------------------------------------------------------------

# The sheet's layout (frame points, y up): the fields, boxes and buttons.
SR_W, SR_H = 640, 540
SR_SEARCH = (200, SR_H - 29)
SR_REPLACE = (200, SR_H - 59)
SR_IGNORE_CASE = (478, SR_H - 29)
SR_MATCH = (200, SR_H - 90)
SR_PREVIEW = (16, 72, SR_W - 16, SR_H - 196)
SR_MESSAGE = (16, 46, SR_W - 16, 66)
SR_REPLACE_BUTTON = (SR_W - 62, 26)
SR_CANCEL = (SR_W - 162, 26)


def search_and_replace(display):
    """A click on the code column's header, Data › Search and Replace…: the
    preview, Replace and one undo; then an invalid regular expression."""
    open_csv(display, "cities.csv", CITIES)
    display.click(column_x(2), HEADER_Y)
    display.settle(1.0)
    before = all_windows(display)
    screens.choose(display, "Data", "Search and Replace…")
    sheet = Sheet(display, before, "Search and Replace")
    shown = sheet.image("sr-1-opened")
    check(screens.dark_pixels(sheet.box(shown, *SR_PREVIEW), (0, 0, 10000, 10000)) > 100,
          "the preview shows no cells")
    check(blue(sheet.box(shown, *SR_PREVIEW)) == 0, "cells are coloured as changed before anything was typed")
    sheet.type_into(*SR_SEARCH, "ab")
    sheet.type_into(*SR_REPLACE, "Z")
    # The case differs: nothing matches yet.
    wrong_case = sheet.image("sr-2-wrong-case")
    check(blue(sheet.box(wrong_case, *SR_PREVIEW)) == 0, "a search of the wrong case changes cells")
    sheet.click(*SR_IGNORE_CASE)
    matched = sheet.image("sr-3-ignore-case")
    check(blue(sheet.box(matched, *SR_PREVIEW)) > 40, "the preview does not colour the changed cells")
    sheet.click(*SR_REPLACE_BUTTON)
    sheet.wait_closed()
    check(column_of(export_table(display, "replaced.txt"), "code") == ["Z-1", "cd-2", "Z-3", "ef-4"],
          "Replace did not rewrite the column")
    # One undo step puts every cell back.
    display.xdotool("mousemove", "--sync", 600, 400)
    display.key("ctrl+z")
    display.settle(1.0)
    check(column_of(export_table(display, "undone.txt"), "code") == ["AB-1", "cd-2", "AB-3", "ef-4"],
          "Ctrl+Z did not undo the replacement in one step")

    # A regular expression that does not compile: the message, no Replace.
    display.click(column_x(2), HEADER_Y)
    display.settle(1.0)
    before = all_windows(display)
    display.key("ctrl+shift+f")
    sheet = Sheet(display, before, "Search and Replace")
    pick(display, "sr-4-match-menu", sheet.at(*SR_MATCH), 4)
    sheet.type_into(*SR_SEARCH, "(AB")
    display.key("Return")
    display.settle(0.5)
    bad = sheet.image("sr-5-invalid-pattern")
    check(red(sheet.box(bad, *SR_MESSAGE)) > 30, "the invalid regular expression shows no message")
    check(blue(sheet.box(bad, *SR_PREVIEW)) == 0, "the invalid pattern colours cells as changed")
    # Return and the Replace button are refused; the sheet stays.
    display.key("Return")
    sheet.click(*SR_REPLACE_BUTTON)
    check(sheet.is_open(), "Replace closed the sheet with an invalid pattern")
    sheet.click(*SR_CANCEL)
    sheet.wait_closed()
    check(column_of(export_table(display, "after-invalid.txt"), "code") == ["AB-1", "cd-2", "AB-3", "ef-4"],
          "the invalid pattern changed the table")
    screens.no_faults(display)
    quit_without_saving(display)


# ---- Paste Special ---------------------------------------------------------------------------

PS_W, PS_H = 620, 500
PS_SEPARATOR = (200, PS_H - 28)
PS_NAMES = (24, PS_H - 59)
PS_OVERWRITE_NAMES = (318, PS_H - 59)
PS_PARENTHESES = (24, PS_H - 95)
PS_COMMAS = (424, PS_H - 95)
PS_FIRST_NUMBER = (424, PS_H - 119)
PS_PREVIEW = (16, 72, PS_W - 16, PS_H - 140)
PS_MESSAGE = (16, 46, PS_W - 16, 66)
PS_PASTE = (PS_W - 62, 26)
PS_CANCEL = (PS_W - 162, 26)
AMOUNTS = "amount\n(1,200)\n350 kg\n9,999\n75\n"


def paste_special(display):
    """Text another program copied, pasted over the price column with
    Shift+Ctrl+V: names from the first row, three clean-ups; then a
    clipboard of blank lines."""
    open_csv(display, "cities.csv", CITIES)
    owner = copy_elsewhere(display, AMOUNTS)
    try:
        display.click(column_x(3), HEADER_Y)
        display.settle(1.0)
        before = all_windows(display)
        display.key("ctrl+shift+v")
        sheet = Sheet(display, before, "Paste Special")
        # Commas are thousands separators here: the lines are split at tabs.
        pick(display, "ps-0-separator-menu", sheet.at(*PS_SEPARATOR), 1)
        raw = sheet.image("ps-1-opened")
        sheet.click(*PS_NAMES)
        sheet.click(*PS_OVERWRITE_NAMES)
        named = sheet.image("ps-2-names")
        check(screens.changed_pixels(sheet.box(raw, *PS_PREVIEW), sheet.box(named, *PS_PREVIEW),
                                     (0, 0, 10000, 10000)) > 50,
              "the preview did not follow the names box")
        for box in (PS_PARENTHESES, PS_COMMAS, PS_FIRST_NUMBER):
            sheet.click(*box)
        cleaned = sheet.image("ps-3-cleaned")
        check(screens.changed_pixels(sheet.box(named, *PS_PREVIEW), sheet.box(cleaned, *PS_PREVIEW),
                                     (0, 0, 10000, 10000)) > 50,
              "the preview did not follow the clean-ups")
        sheet.click(*PS_PASTE)
        sheet.wait_closed()
    finally:
        stop(owner)
    rows = export_table(display, "pasted.txt")
    check(column_of(rows, "amount") == ["-1200", "350", "9999", "75"],
          f"Paste Special did not write the cleaned numbers under the pasted name: {rows}")

    # Blank lines: nothing to paste.
    owner = copy_elsewhere(display, "  \n\n   \n")
    try:
        display.click(column_x(2), HEADER_Y)
        display.settle(1.0)
        before = all_windows(display)
        screens.choose(display, "Data", "Paste Special…")
        sheet = Sheet(display, before, "Paste Special")
        display.key("Return")
        sheet.click(*PS_PASTE)
        empty = sheet.image("ps-4-nothing")
        check(sheet.is_open(), "Paste closed the sheet with nothing to paste")
        check(red(sheet.box(empty, *PS_MESSAGE)) > 30, "the sheet does not say that there is nothing to paste")
        display.key("Escape")
        sheet.wait_closed()
    finally:
        stop(owner)
    check(column_of(export_table(display, "after-blank.txt"), "code") == ["AB-1", "cd-2", "AB-3", "ef-4"],
          "the blank clipboard changed the table")
    screens.no_faults(display)
    quit_without_saving(display)


# ---- merge by key ------------------------------------------------------------------------------

MERGE_CSV = ("city,code,price,key,rain\nOslo,AB-1,12,Rome,7\nRome,cd-2,35,Oslo,3\nLima,AB-3,99,Paris,5\n"
             "Kyiv,ef-4,75,,\n")
DM_W, DM_H = 560, 400
DM_PREVIEW = (16, 72, DM_W - 16, DM_H - 50)
DM_MESSAGE = (16, 46, DM_W - 16, 66)
DM_MERGE = (DM_W - 62, 26)


def merge_by_key(display):
    """The key and rain columns copied with Ctrl+C, the city column chosen,
    Data › Merge Clipboard by Key…: Oslo and Rome take their rain, Paris
    matches no city and is left out. The Kyiv row ends in a separator: its
    last value (rain) was written empty, so the row is whole and the file
    opens without an alert."""
    open_csv(display, "merge.csv", MERGE_CSV)
    display.click(column_x(4), HEADER_Y)
    display.xdotool("keydown", "shift")
    display.click(column_x(5), HEADER_Y)
    display.xdotool("keyup", "shift")
    display.settle(0.8)
    display.key("ctrl+c")
    display.settle(0.8)
    display.click(column_x(1), HEADER_Y)
    display.settle(1.0)
    before = all_windows(display)
    screens.choose(display, "Data", "Merge Clipboard by Key…")
    sheet = Sheet(display, before, "Merge by Key")
    shown = sheet.image("dm-1-opened")
    check(red(sheet.box(shown, *DM_MESSAGE)) > 30, "the key without a match is not reported")
    check(screens.dark_pixels(sheet.box(shown, *DM_PREVIEW), (0, 0, 10000, 10000)) > 150,
          "the sheet shows no keys")
    sheet.click(*DM_MERGE)
    sheet.wait_closed()
    # The merged column comes after the table's: chosen by its header, exported.
    display.click(column_x(6), HEADER_Y)
    display.settle(1.0)
    rows = export_table(display, "merged.txt")
    check(column_of(rows, "rain")[:2] == ["3", "7"] and all(v == "" for v in column_of(rows, "rain")[2:]),
          f"the merge did not give Oslo and Rome their rain, or gave Paris's to another row: {rows}")
    screens.no_faults(display)
    quit_without_saving(display)


# ---- the column merge --------------------------------------------------------------------------

CM_W, CM_H = 560, 380
CM_MESSAGE = (16, 46, CM_W - 16, 66)
CM_MERGE = (CM_W - 62, 26)


def knob(sheet, image, fy):
    """The middle of the input's knob on the line at the height: the
    rightmost dark run left of the connection lanes."""
    line = sheet.box(image, 20, fy - 1, 200, fy + 1)
    dark = (line.sum(axis=2) < 3 * 90).any(axis=0)
    found = screens.runs(dark, 2)
    check(found, "the sheet shows no input knob")
    a, b = found[-1]
    return 20 + (a + b) / 2


def column_merge(display):
    """Two numbers pasted over a selected row: the sheet with nothing
    connected refuses Merge; the first input dragged onto price, Merge."""
    open_csv(display, "cities.csv", CITIES)
    owner = copy_elsewhere(display, "77\t88\n")
    try:
        display.click(ROW_NUMBERS_X, row_y(2))
        display.settle(1.0)
        before = all_windows(display)
        display.key("ctrl+v")
        sheet = Sheet(display, before, "Merge into Columns")
    finally:
        stop(owner)
    unconnected = sheet.image("cm-1-opened")
    check(red(sheet.box(unconnected, *CM_MESSAGE)) > 30, "the sheet does not say that nothing is connected")
    display.key("Return")
    sheet.click(*CM_MERGE)
    check(sheet.is_open(), "Merge closed the sheet with nothing connected")
    # Three rows (the table's columns); the first input on the top one, price on the third.
    rows, top = 3, CM_H
    picture_height = rows * 19 + 6
    input_y = top - picture_height + (rows - 1) * 19 + 4 + 8.5
    price_y = top - picture_height + 4 + 8.5
    x0 = knob(sheet, unconnected, input_y)
    display.drag(*sheet.at(x0, input_y), *sheet.at(305, price_y), steps=12)
    display.settle(1.0)
    connected = sheet.image("cm-2-connected")
    check(screens.changed_pixels(unconnected, connected, (150, 0, 300, CM_H)) > 30, "no connection line is drawn")
    sheet.click(*CM_MERGE)
    sheet.wait_closed()
    rows = export_table(display, "column-merge.txt")
    check(column_of(rows, "price") == ["77"] and column_of(rows, "city") == ["Rome"],
          f"the merge did not write the input into price of the selected row: {rows}")
    screens.no_faults(display)
    quit_without_saving(display)


# ---- the column list and a column's gear menu ------------------------------------------------

# The column panels in the left panel: the first one's (the row numbers')
# top, the step from one to the next, and the header's gear button.
COLUMN_PANEL_TOP, COLUMN_PANEL_STEP, COLUMN_PANEL_HEIGHT = 116, 26, 24
COLUMN_GEAR_X = 196


def column_panel_box(position):
    """The panel of the column at the position (0: the row numbers) in the left panel."""
    top = COLUMN_PANEL_TOP + COLUMN_PANEL_STEP * position
    return (4, top, 246, top + COLUMN_PANEL_HEIGHT)


def green(part):
    """The text icon's pixels in a column's title."""
    part = part.astype(int)
    return int(((part[:, :, 1] > 150) & (part[:, :, 0] < 120) & (part[:, :, 2] < 120)).sum())


def title_icon(image, column):
    x = column_x(column)
    return green(image[HEADER_Y - 14:HEADER_Y + 8, x - 35:x + 35])


def label_widths(display, menu):
    """Opens the menu of the menu bar and answers the widths of its items'
    labels (the first run of text on each line: not the key equivalent at
    the right), top to bottom; the menu is closed again."""
    centre, left = screens.menu_titles(display)[menu]
    display.click(centre, (screens.MENU_BAR[0] + screens.MENU_BAR[1]) // 2)
    display.settle(0.8)
    image, _ = shot(display, "cs-menu-" + menu)
    display.key("Escape")
    display.settle(0.5)
    # The lines of text as the menu choices find them (screens.choose), then
    # each line's ink further right.
    top = screens.MENU_BAR[1] + 6
    lines = screens.menu_lines(image, left)
    widths = []
    for a, b in lines:
        dark = (image[top + a:top + b, left + 8:left + 300].sum(axis=2) < 3 * 170).any(axis=0)
        ink = screens.runs(dark, 12)
        widths.append(ink[0][1] - ink[0][0])
    return widths


def column_settings(display):
    """The column panels in the left panel; a double click on a title chooses
    its panel; the panel's gear menu converts the column, and one undo."""
    open_csv(display, "cities.csv", CITIES)
    widths = label_widths(display, "File")
    check(len(widths) > 10, f"the File menu shows {len(widths)} items")
    new, quit_ = widths[0], widths[-1]
    check(new > quit_, f"the menus draw in a monospaced font: \"New\" is {new} points wide, \"Quit\" {quit_}")

    # Each column's panel is in the list: the row numbers, city, code, price.
    start, _ = shot(display, "cs-1-column-list")
    for position in range(4):
        check(screens.dark_pixels(start, column_panel_box(position)) > 60,
              f"the column list shows no panel at position {position}")
    check(title_icon(start, 3) == 0, "the price column's title shows the text icon before it is converted")

    # A double click right of the price title's text chooses its panel.
    display.xdotool("mousemove", "--sync", column_x(3) + 25, HEADER_Y)
    display.xdotool("click", "--repeat", 2, "--delay", 80, 1)
    chosen = shot_until(display, "cs-2-price-chosen",
                        lambda i: screens.changed_pixels(start, i, column_panel_box(3)) > 300, 10)
    check(screens.changed_pixels(start, chosen, column_panel_box(3)) > 300,
          "the double click on the price title did not choose its panel in the column list")
    check(screens.changed_pixels(start, chosen, column_panel_box(1)) < 50, "the city panel changed as well")

    # The price panel's gear: the column's menu opens under the panel, its
    # first item converts the column to text.
    x0, y0, x1, y1 = column_panel_box(3)
    before, _ = shot(display, "cs-3-gear-menu-before")
    display.click(COLUMN_GEAR_X, (y0 + y1) // 2)

    def menu_lines(image):
        """The lines of text on the menu's light face under the panel."""
        part = image[y1 + 2:, 50:300]
        opened = (np.abs(part - before[y1 + 2:, 50:300]).sum(axis=2) > 60).sum(axis=1) > 40
        inside = (part.min(axis=2) > 230).sum(axis=1) > 25
        return screens.runs((part.sum(axis=2) < 3 * 120).any(axis=1) & inside & opened, 4)

    # Its submenus (Sort, the shortcuts) open on their own rows, so that
    # the menu fits the screen: a dozen rows, some too short to count.
    menu = shot_until(display, "cs-3-gear-menu", lambda i: len(menu_lines(i)) >= 8, 10)
    lines = menu_lines(menu)
    check(len(lines) >= 8, f"the gear pops up no menu under the price panel ({len(lines)} lines)")
    a, b = lines[0]
    display.click(120, y1 + 2 + (a + b) // 2)
    converted = shot_until(display, "cs-4-converted", lambda i: title_icon(i, 3) > 10, 10)
    check(title_icon(converted, 3) > 10, "Convert to Text column from the gear menu did not convert the price column")
    display.xdotool("mousemove", "--sync", 600, 400)
    display.key("ctrl+z")
    undone = shot_until(display, "cs-5-undone", lambda i: title_icon(i, 3) == 0, 10)
    check(title_icon(undone, 3) == 0, "Ctrl+Z did not make the price a number column again")
    check(column_of(export_table(display, "unconverted.txt"), "price") == ["12", "35", "99", "75"],
          "the price column lost its numbers")
    screens.no_faults(display)


def main():
    screens.run_steps([search_and_replace, paste_special, merge_by_key, column_merge, column_settings], Display)


if __name__ == "__main__":
    main()
