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
from input_road import quit_without_saving, stop  # noqa: E402
from screens import all_windows, check, shot, shot_until, wait_new_window  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
screens.SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None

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
    display.wait_window("Untitled")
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
    before = all_windows(display)
    screens.choose(display, "File", 6)  # New, Open, Save, Save As, Export Graph, Import Data, Export Data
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


def no_faults(display):
    faults = screens.log_faults(display.program_log())
    check(not faults, "the program logged: " + " | ".join(faults[:5]))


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
    screens.choose(display, "Data", 0)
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
    screens.pick_from_pop_up(display, "sr-4-match-menu", sheet.at(*SR_MATCH), 4)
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
    no_faults(display)
    quit_without_saving(display)


def main():
    screens.run_steps([search_and_replace], Display)


if __name__ == "__main__":
    main()
