#!/usr/bin/python3
"""Importing the lines of a file that the user picks, under a real X server
(Xvfb) with real input (XTEST through xdotool). Data › Table › Import File
Portion… (chosen by its title in the Table submenu) and a file typed into
the open panel show the sheet of the file's lines:

- a rich-text file's lines, numbered; Cancel closes the sheet and the
  table stays empty;
- a text file's lines (a log line above the records, a note below them):
  a click on the titles' line and Shift-click on the last record light that
  run; Import Special… closes the sheet and opens the Import Special sheet
  on the file (its Cancel closes it);
- the text file again, the same run chosen, Import: the columns "x" and
  "y" show in the table;
- the rich text again, its last three lines chosen by a drag, Return:
  the column "z", written over "x", the first of the columns the import
  before left selected (an import fills the selected columns first).

The document saved through the save panel holds z and y with the values
chosen and nothing of the log line, the note or the rich text's first line.

    import_portion_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (MENU_BAR, all_windows, check, click_menu_row, ink, open_bar_menu,  # noqa: E402
                     point_at_menu_row, popup_rows, runs, save_through_panel, shot, shot_until)
from import_special_road import read_table  # noqa: E402

PROGRAM = screens.road_arguments()

# The Data menu ends with the table's two submenus; the Table submenu's
# items, in the order it shows them (separators are no rows).
DATA_MENU_END = ("Add Column", "Table")
TABLE_MENU = ("Find Rows", "Import File...", "Import File Portion...", "Import Excel File Portion...",
              "Import Special...", "Change to Number Column", "Change to Binary Column", "Change to Date Column",
              "Change to Text Column", "Hide Selected Columns", "Show Selected Columns", "Change empty rows to 0",
              "Change empty rows to NaN", "Sort Rows by Selected Column", "Reverse Row Order",
              "First row from titles", "Titles from first row", "Use row for titles", "Combine columns")

# The sheet (KRImportPortionSheetWindow): 680 x 480 points under the
# window's 26-point menu band; points given up from its bottom left.
SHEET_W, SHEET_H = 680, 506
LINES = (16, 76, 664, 404)   # left, bottom, right, top of the lines
ROW_H = 17
CANCEL, SPECIAL, IMPORT = (354, 26), (486, 26), (618, 26)
# The Import Special sheet's Cancel and its view of the file's first lines, up from its bottom left.
SPECIAL_CANCEL, SPECIAL_TEXT = (1199, 34), (270, 500, 840, 724)

LOG = ["Instrument log 7", "x,y", "1,2", "3,4", "5,6", "end of run"]
RTF = r"{\rtf1\ansi\deff0 {\fonttbl {\f0 Helvetica;}}\f0 Report of the week\par z\par 7\par 8}"


class Sheet:
    """The portion sheet on the screen."""

    def __init__(self, display):
        window = display.wait_for(lambda: display.windows("^Import File Portion$"), 20, "the portion sheet")[0]
        display.settle(1.0)
        self.display = display
        self.window = window
        self.x, self.y, self.w, self.h = display.geometry(window)
        check((self.w, self.h) == (SHEET_W, SHEET_H), f"the sheet's window is {self.w} x {self.h}")

    def up(self, x, y):
        return self.x + x, self.y + self.h - y

    def row_middle(self, k):
        """The screen point in the middle of the line column of shown row k."""
        return self.up(LINES[0] + 200, LINES[3] - (k + 0.5) * ROW_H)

    def row_box(self, k, left=LINES[0] + 70, right=LINES[2] - 12):
        x0, top = self.up(left, LINES[3] - k * ROW_H)
        x1, bottom = self.up(right, LINES[3] - (k + 1) * ROW_H)
        return x0, top + 2, x1, bottom - 2

    def click(self, point, modifier=None):
        if modifier:
            self.display.xdotool("keydown", modifier)
        self.display.click(*point)
        if modifier:
            self.display.xdotool("keyup", modifier)
        self.display.settle(0.4)

    def gone(self):
        return self.window not in all_windows(self.display)


def lit(image, sheet, k):
    """Whether shown row k is lit as chosen: its face right of the text
    (clear of any ink) differs from the face of a line not chosen."""
    x0, y0, x1, y1 = sheet.row_box(k, LINES[2] - 40, LINES[2] - 14)
    face = image[y0:y1, x0:x1].reshape(-1, 3).mean(axis=0)
    return bool(np.abs(face - np.array([255, 255, 255])).max() > 12)


def open_portion(display, path, name):
    """Data › Table › Import File Portion… chosen by its title, the path typed into the open panel."""
    centre, left = screens.menu_titles(display)["Data"]
    open_bar_menu(display, "Data", centre, left)
    image, _ = shot(display, f"{name}-data-menu")
    top = MENU_BAR[1] + 6
    column = image[top:, left + 8:left + 80]
    lines = runs(((column.sum(axis=2) < 3 * 170).sum(axis=1) > 0) & ((column.min(axis=2) > 220).sum(axis=1) > 30), 3)
    check(len(lines) > len(DATA_MENU_END), f"the Data menu shows {len(lines)} items")
    before = all_windows(display)
    click_menu_row(display, left, top, lines[DATA_MENU_END.index("Table") - len(DATA_MENU_END)])
    # The submenu's rows, all of them: a menu of another length fails rather than have another item chosen.
    _, _, rows = popup_rows(display, before, f"{name}-table-menu")
    check(len(rows) == len(TABLE_MENU), f"the Table submenu shows {len(rows)} rows, not {len(TABLE_MENU)}")
    a, b, x = rows[TABLE_MENU.index("Import File Portion...")]
    point_at_menu_row(display, (x + 20, (a + b) // 2), (x - 4, a - 4, x + 60, a - 1))
    display.xdotool("click", 1)
    display.wait_for(lambda: display.windows("^Open$"), 15, "the open panel of Import File Portion")
    display.settle(1.0)
    display.key("ctrl+l")
    display.type(path)
    # From the second time on the panel opens on its recent files: it takes
    # the typed path once it has looked at it; a Return that came too soon
    # leaves the panel open, and is given again.
    display.settle(1.5)
    display.key("Return")
    try:
        display.wait_for(lambda: not display.windows("^Open$"), 10, "the open panel closed")
    except AssertionError:
        display.key("Return")
    return Sheet(display)


def lines_inked(image, sheet, count):
    """Ink in each of the first `count` + 2 shown rows' line column."""
    return [ink(image, sheet.row_box(k)) for k in range(count + 2)]


def portion_road(display):
    work = display.folder
    log_path, rtf_path = os.path.join(work, "run.csv"), os.path.join(work, "memo.rtf")
    with open(log_path, "w") as f:
        f.write("\n".join(LOG) + "\n")
    with open(rtf_path, "w") as f:
        f.write(RTF)
    display.start([PROGRAM], cwd=work)
    display.wait_window("^Untitled$")
    display.settle(2.0)

    # The rich text's four lines; Cancel.
    sheet = open_portion(display, rtf_path, "p01")
    image = shot_until(display, "p02-rich-text-lines", lambda i: all(lines_inked(i, sheet, 4)[:4]))
    inked = lines_inked(image, sheet, 4)
    check(all(n > 3 for n in inked[:4]) and inked[4] == 0 and inked[5] == 0,
          f"the sheet does not show the rich text's four lines: ink per row {inked}")
    sheet.click(sheet.up(*CANCEL))
    display.wait_for(sheet.gone, 10, "the sheet closed by Cancel")
    # Nothing imported: the document's title shows no change.
    display.settle(0.6)
    check(display.windows("^Untitled$") and not display.windows(r"^\*Untitled"), "Cancel changed the document")

    # The log: the titles' line to the last record chosen; Import Special… takes the file on.
    sheet = open_portion(display, log_path, "p03")
    image = shot_until(display, "p04-log-lines", lambda i: all(lines_inked(i, sheet, 6)[:6]))
    inked = lines_inked(image, sheet, 6)
    check(all(n > 3 for n in inked[:6]) and inked[6] == 0, f"the sheet does not show the log's six lines: {inked}")
    sheet.click(sheet.row_middle(1))
    sheet.click(sheet.row_middle(4), "shift")
    image = shot_until(display, "p05-run-chosen", lambda i: lit(i, sheet, 4))
    check([lit(image, sheet, k) for k in range(6)] == [False, True, True, True, True, False],
          f"the run is not lit: {[lit(image, sheet, k) for k in range(6)]}")
    before = all_windows(display)
    sheet.click(sheet.up(*SPECIAL))
    display.wait_for(sheet.gone, 10, "the portion sheet closed by Import Special…")
    special = display.wait_for(lambda: display.windows("^Import Special$"), 30, "the Import Special sheet")[0]
    check(special not in before, "Import Special… opened no sheet of its own")
    display.settle(1.5)
    image, _ = shot(display, "p06-import-special")
    x, y, w, h = display.geometry(special)
    text = (x + SPECIAL_TEXT[0], y + h - SPECIAL_TEXT[3], x + SPECIAL_TEXT[2], y + h - SPECIAL_TEXT[1])
    check(ink(image, text) > 100, f"the Import Special sheet shows none of the file's lines ({ink(image, text)} dark pixels)")
    display.click(x + SPECIAL_CANCEL[0], y + h - SPECIAL_CANCEL[1])
    display.wait_for(lambda: not display.windows("^Import Special$"), 15, "the Import Special sheet closed")

    # The log again: the same run imported.
    sheet = open_portion(display, log_path, "p07")
    shot_until(display, "p08-log-again", lambda i: all(lines_inked(i, sheet, 6)[:6]))
    sheet.click(sheet.row_middle(1))
    sheet.click(sheet.row_middle(4), "shift")
    sheet.click(sheet.up(*IMPORT))
    display.wait_for(sheet.gone, 10, "the sheet closed by Import")
    display.wait_for(lambda: display.windows(r"^\*Untitled"), 10, "the document changed by Import")
    display.settle(1.0)
    shot(display, "p09-columns-imported")

    # The rich text: its last three lines by a drag, Return.
    sheet = open_portion(display, rtf_path, "p10")
    shot_until(display, "p11-rich-text-again", lambda i: all(lines_inked(i, sheet, 4)[:4]))
    display.drag(*sheet.row_middle(1), *sheet.row_middle(3))
    display.settle(0.6)
    image = shot_until(display, "p12-dragged", lambda i: lit(i, sheet, 3))
    check([lit(image, sheet, k) for k in range(4)] == [False, True, True, True],
          f"the drag did not choose lines 2 to 4: {[lit(image, sheet, k) for k in range(4)]}")
    display.key("Return")
    display.wait_for(sheet.gone, 10, "the sheet closed by Return")
    display.settle(1.0)
    shot(display, "p13-rich-text-imported")

    saved = os.path.join(work, "portion.ambrl")
    save_through_panel(display, "ctrl+shift+s", saved)
    columns = read_table(saved)
    check(columns == [("z", "Ascii", ["7", "8"]), ("y", "Ascii", ["2", "4", "6"])],
          f"the saved table is {columns}")
    screens.no_faults(display)


def main():
    screens.run_steps([portion_road], Display)


if __name__ == "__main__":
    main()
