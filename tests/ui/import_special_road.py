#!/usr/bin/python3
"""Import Special on the screen, under a real X server (Xvfb) with real
input (XTEST through xdotool): a structured text file the test writes
(header lines before the records, each record marked by a tag) chosen in
the desktop's file chooser after File > Import Special (Shift+Ctrl+I); the
sheet showing the file's first lines; rules added with the rule blocks'
buttons and typed into (the header's lines to skip, a search for the tag,
two number fields and a text field), the preview of the records following
each one; a number field given a word, the sheet's message in red and the
preview as it was; a rule's Actions menu opening at its button; Import
making the columns in one undo step, read back
from the document saved with Save As. Then a large file of the same kind:
its import's progress window shown, closed by its Abort button and, for a
second import, by its close box, the table unchanged both times.

    import_special_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder. Screenshots go to the folder when given (to be
looked at), else to the test's temporary folder."""
import os
import plistlib
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import all_windows, check, dark_pixels, shot, shot_until, wait_new_window  # noqa: E402

PROGRAM = screens.road_arguments()

# The sheet's layout (points from the content's bottom left, y up; the
# window is 1400 x 800 with the menu bar at its top): see
# KRImportSpecialSheetLayout.
SHEET_W, SHEET_H = 1400, 800
RULES = (860, 1380)          # the rule list's columns
BUTTON_BORDER = (205, 199, 194)  # the light theme's button border
WINDOW_BACKGROUND = 238
PREVIEW_X = 270              # the preview table's left edge
PREVIEW_TOP = 466            # its top, from the content's top: 800 - 466
NUMBER_W, COLUMN_W, ROW_H, TITLES_H = 50, 70, 17, 20
TEXT_VIEW = (270, 500, 840, 724)
MESSAGE_Y = 70
IMPORT_BUTTON = (1325, 34)   # centres, from the bottom left
CANCEL_BUTTON = (1199, 34)

LARGE_RECORDS = 3_000_000
HEADER = ["Instrument log v2", "Site: North", "Operator: K", "---"]
LABELS = ["alpha", "beta", "gamma"]


def write_log(path, records):
    with open(path, "w") as f:
        f.write("\n".join(HEADER) + "\n")
        for i in range(1, records + 1):
            f.write(f"REC,{i},{10 + i * 0.5},{LABELS[i % 3]}\n")


class Sheet:
    """Where the sheet's parts are on the screen, from its window's geometry."""

    def __init__(self, display, window):
        self.display = display
        self.x, self.y, self.w, self.h = display.geometry(window)
        check((self.w, self.h) == (SHEET_W, SHEET_H), f"the sheet's window is {self.w} x {self.h}, not 1400 x 800")
        self.bar = 0  # the menu bar's height, found from the content's top rows below

    def bottom(self, x, y):
        """A point given from the content's bottom left."""
        return self.x + x, self.y + self.h - y

    def top(self, x, y):
        """A point of a part that keeps its place below the window's top (y from the bottom of 800)."""
        return self.x + x, self.y + self.bar + (SHEET_H - y)

    def click_bottom(self, x, y):
        self.display.click(*self.bottom(x, y))


def find_menu_bar(image, sheet):
    """The menu bar's height: the first row from the window's top where the
    content's light background begins below the bar's titles."""
    column = image[sheet.y:sheet.y + 60, sheet.x + 5]
    for i in range(20, 60):
        if abs(int(column[i][0]) - int(column[i - 1][0])) > 3:
            return i
    return 26


def button_lines(image, sheet):
    """The lines of the rule list's buttons: for each, its y on the screen
    and the x centres of its boxes (narrow GTK buttons side by side: the
    theme's border along the top, light inside)."""
    x0, x1 = sheet.x + RULES[0], sheet.x + RULES[1]
    region = image[sheet.y:sheet.y + sheet.h, x0:x1].astype(int)
    frame = np.abs(region - np.array(BUTTON_BORDER)).max(axis=2) <= 10
    lines = []
    for row in range(2, region.shape[0] - 22):
        boxes = []
        for a, b in screens.runs(frame[row], 1):
            width = b - a
            # A box's top edge, light below it at both ends (a little darker under the pointer)
            # and not the window's background, its bottom edge a button's height down.
            if not 24 <= width <= 90:
                continue
            inside = region[row + 10, [a + 1, b - 2]]
            if inside.min() > 220 and np.abs(inside - WINDOW_BACKGROUND).max(axis=1).min() > 4 \
                    and frame[row + 17:row + 22, (a + b) // 2].any():
                boxes.append((x0 + (a + b) // 2, width))
        if boxes and not (lines and row - lines[-1][2] < 4):
            lines.append((sheet.y + row + 10, boxes, row))
    return [(y, boxes) for y, boxes, _ in lines]


def press_rule_button(display, sheet, count, index, name):
    """Clicks the index-th button of the first line of the rule list that
    has `count` buttons; answers the line's y."""
    image, _ = shot(display, "rules-" + name)
    for y, boxes in button_lines(image, sheet):
        if len(boxes) == count:
            display.click(boxes[index][0], y)
            display.settle(0.8)
            return y
    raise AssertionError(f"no line of {count} buttons in the rule list for {name}: {button_lines(image, sheet)}")


def preview_columns_inked(image, sheet, columns):
    """Dark pixels in each data column of the preview's first rows."""
    x0, y0 = sheet.top(PREVIEW_X, PREVIEW_TOP)
    y0 += TITLES_H
    out = []
    for c in range(columns):
        left = x0 + NUMBER_W + c * COLUMN_W
        out.append(dark_pixels(image, (left + 2, y0 + 2, left + COLUMN_W - 4, y0 + 5 * ROW_H)))
    return out


def read_table(package):
    """The saved document's columns: (name, type, texts), from its content
    list, its column file (number columns, as their texts) and its text
    columns' files."""
    content = plistlib.load(open(os.path.join(package, "Content.plist"), "rb"))
    columns = [c for c in content["Columns"] if c.get("Type") != "Line Number"]
    stored = plistlib.load(open(os.path.join(package, "Columns.plist"), "rb"))
    data = open(os.path.join(package, "ColumnData.qxbin"), "rb").read() if columns else b""
    out = []
    for column, where in zip(columns, stored):
        if "In ColumnData" in where:
            name = where["In ColumnData"].encode() + b"\0"
            at = data.find(name)
            # The length of the block's texts stands four words before its name.
            length = int.from_bytes(data[at - 16:at - 12], "little")
            texts = data[at + len(name):at + len(name) + length].split(b"\0")[:-1]
        else:
            texts = open(os.path.join(package, "Ascii", where["File"]), "rb").read().split(b"\0")[:-1]
        out.append((column["Name"], column["Type"], [t.decode() for t in texts]))
    return out


def blue_pixels(image, box):
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1]
    return int(((part[:, :, 2] > 180) & (part[:, :, 0] < 90)).sum())


def preview_box(sheet):
    x0, y0 = sheet.top(PREVIEW_X, PREVIEW_TOP)
    return (x0, y0 + TITLES_H, x0 + NUMBER_W + 3 * COLUMN_W, y0 + TITLES_H + 10 * ROW_H)


def red_pixels(image, box):
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1]
    return int(((part[:, :, 0] > 180) & (part[:, :, 1] < 90) & (part[:, :, 2] < 90)).sum())


def open_import_special(display, path):
    focus_document(display)
    display.key("ctrl+shift+i")
    display.wait_for(lambda: display.windows("Open"), 15, "the file chooser of Import Special")
    display.settle(1.0)
    display.key("ctrl+l")
    display.type(path)
    display.settle(0.8)  # the chooser takes the typed location in first (its Open button turns on)
    shot(display, "chooser-" + os.path.basename(path))
    display.key("Return")
    # A loaded machine may not have let the chooser take the location in before Return: once more.
    try:
        display.wait_for(lambda: display.windows("Import Special"), 10, "the Import Special sheet")
    except AssertionError:
        if not display.windows("Open"):
            raise
        display.key("Return")
    window = display.wait_for(lambda: display.windows("Import Special"), 45, "the Import Special sheet")[0]
    display.settle(1.5)
    sheet = Sheet(display, window)
    image, _ = shot(display, "sheet-raw")
    sheet.bar = find_menu_bar(image, sheet)
    return sheet


def focus_document(display):
    """The document's window takes the keys again after a click into it (no window manager here)."""
    window = display.windows("Untitled|ambrl")[-1]
    x, y, w, h = display.geometry(window)
    display.click(x + w - 60, y + 60)
    display.settle(0.5)


def save_as(display, path):
    focus_document(display)
    screens.save_through_panel(display, "ctrl+shift+s", path)
    display.settle(0.5)


def actions_menu_at_its_button(display, sheet):
    """A field rule's Actions button (the lone button of its line in the rule
    list) opens its menu at the button: the screen changes just below the
    button, not at the sheet's far corner; Escape closes the menu."""
    image, _ = shot(display, "14-before-actions")
    lone = [(y, boxes[0]) for y, boxes in button_lines(image, sheet) if len(boxes) == 1]
    check(len(lone) >= 2, f"the field rules show {len(lone)} Actions buttons, not three")
    by, (bx, width) = lone[1]  # the Value field's
    display.click(bx, by)
    below = (bx - width // 2 - 100, by + 12, bx + 250, by + 160)
    opened = shot_until(display, "14-actions-menu", lambda i: screens.changed_pixels(image, i, below) > 800)
    near = screens.changed_pixels(image, opened, below)
    corner = screens.changed_pixels(image, opened, (sheet.x, sheet.y + sheet.h - 200, sheet.x + 300, sheet.y + sheet.h))
    check(near > 800, f"the Actions menu did not open below its button ({near} pixels changed there)")
    check(corner < 100, f"the Actions menu opened at the sheet's bottom-left corner ({corner} pixels changed there)")
    display.key("Escape")
    display.settle(0.8)


def road(display):
    work = display.folder
    small = os.path.join(work, "instrument.log")
    write_log(small, 30)
    display.start([PROGRAM], cwd=work)
    display.wait_window("Untitled")
    display.settle(2.0)
    sheet = open_import_special(display, small)
    opened, _ = shot(display, "10-sheet-opened")
    x0, y0 = sheet.top(TEXT_VIEW[0], TEXT_VIEW[3])
    check(dark_pixels(opened, (x0, y0, x0 + 400, y0 + 14 * 8)) > 500, "the sheet does not show the file's first lines")

    # The header's four lines skipped: the header block's Skip button, then the lines typed.
    press_rule_button(display, sheet, 2, 0, "header-skip")
    display.type("4")
    display.key("Return")
    display.settle(0.8)
    # The tag searched for, then the fields: two numbers and a text.
    record_line = press_rule_button(display, sheet, 5, 0, "search")
    display.type("REC,")
    display.key("Return")
    display.settle(0.8)
    # The search's row follows the record block's buttons: its third line is where the cursor goes then.
    then_go = (sheet.x + 1100, record_line + 73)
    display.click(*then_go)
    display.settle(1.5)
    shot(display, "12-then-go-menu")
    # The menu opens below the pop-up, one line for each place: the first is after the match.
    display.click(then_go[0], then_go[1] + 36)
    display.settle(1.0)
    for kind, name in ((2, "Index"), (2, "Value"), (3, "Label")):
        press_rule_button(display, sheet, 5, kind, name)
        display.type(name)
        display.key("Return")
        display.settle(0.8)
    previewed = shot_until(display, "11-rules-and-preview",
                           lambda i: min(preview_columns_inked(i, sheet, 3)) > 20)
    inked = preview_columns_inked(previewed, sheet, 3)
    check(min(inked) > 20, f"the preview does not show the three fields in its columns: {inked}")
    check(red_pixels(previewed, preview_box(sheet)) == 0, "the preview shows a field its rule cannot read (in red)")
    actions_menu_at_its_button(display, sheet)
    previewed, _ = shot(display, "11b-after-the-actions-menu")

    # A word where the header's lines to skip are counted: refused, with the reason in red.
    header_line = button_lines(previewed, sheet)[0][0]
    display.click(sheet.x + 1180, header_line + 26)
    display.key("ctrl+a")
    display.type("four")
    display.key("Return")
    display.settle(1.0)
    message_box = (sheet.x + 20, sheet.y + sheet.h - MESSAGE_Y - 22, sheet.x + 900, sheet.y + sheet.h - MESSAGE_Y)
    refused = shot_until(display, "13-word-refused", lambda i: red_pixels(i, message_box) > 30)
    check(red_pixels(refused, message_box) > 30, "a word in the lines to skip shows no message")
    check(screens.changed_pixels(previewed, refused, preview_box(sheet)) < 50,
          "the preview changed after a refused word")

    # Import: the sheet goes and the document has the three columns.
    display.click(*sheet.bottom(*IMPORT_BUTTON))
    display.wait_for(lambda: not display.windows("Import Special"), 20, "the sheet to close after Import")
    display.settle(1.5)
    shot(display, "14-imported")
    # One undo step takes the three columns away, and redo brings them back.
    focus_document(display)
    display.key("ctrl+z")
    display.settle(1.0)
    shot(display, "14a-undone")
    undone = os.path.join(work, "undone.ambrl")
    save_as(display, undone)
    check(read_table(undone) == [], f"Ctrl+Z left columns: {[(n, k) for n, k, _ in read_table(undone)]}")
    focus_document(display)
    display.key("ctrl+shift+z")
    display.settle(1.0)
    saved = os.path.join(work, "imported.ambrl")
    save_as(display, saved)
    table = read_table(saved)
    check([(name, kind) for name, kind, _ in table] == [("Index", "Ascii"), ("Value", "Ascii"), ("Label", "String")],
          f"the document's columns are not Index, Value and Label: {[(n, k) for n, k, _ in table]}")
    check(table[0][2] == [str(i) for i in range(1, 31)], f"the Index column holds {table[0][2]}")
    check([float(v) for v in table[1][2]] == [10 + i * 0.5 for i in range(1, 31)], f"the Value column holds {table[1][2]}")
    check(table[2][2] == [LABELS[i % 3] for i in range(1, 31)], f"the Label column holds {table[2][2]}")

    # A large file: the progress window shows during its import; Abort, then its Close, keep the table as it was.
    large = os.path.join(work, "large.log")
    write_log(large, LARGE_RECORDS)
    for how in ("abort", "close"):
        sheet = open_import_special(display, large)
        display.click(*sheet.bottom(*IMPORT_BUTTON))
        progress = display.wait_for(lambda: display.windows("Import Progress"), 20, "the import's progress window")[0]
        x, y, w, h = display.geometry(progress)
        shown = shot_until(display, f"15-progress-{how}", lambda i: blue_pixels(i, (x, y, x + w, y + h)) > 50, 10)
        check(dark_pixels(shown, (x + 10, y + 30, x + w - 10, y + h - 60)) > 200,
              "the progress window shows no texts")
        check(blue_pixels(shown, (x, y, x + w, y + h)) > 50, "the progress window shows no bar")
        if how == "abort":
            display.click(x + w - 61, y + h - 24)
        else:
            display.key("ctrl+w")
        display.wait_for(lambda: not display.windows("Import Progress"), 20, f"the progress window to go ({how})")
        display.settle(1.5)
        kept = os.path.join(work, f"after-{how}.ambrl")
        save_as(display, kept)
        check(read_table(kept) == table, f"the stopped import ({how}) changed the table")
    screens.no_faults(display)


def main():
    screens.run_steps([road], Display)


if __name__ == "__main__":
    main()
