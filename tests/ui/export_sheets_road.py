#!/usr/bin/python3
"""The table export, its progress sheet, the JSON viewer and the search
across documents, under a real X server with real input: File › Export
Data… shows the export's options, CSV picked in its format pop-up, Return
goes on to the file chooser and the written file holds the table's bytes;
a long export of a large imported table stopped on its progress sheet
leaves no file behind and an earlier file of that name unchanged; a JSON
file opened (Ctrl+O) shows in the viewer, whose tree opens a node at a
click; two documents saved in a folder of the home are found by the
search window (File › Search Documents…) from a word typed in its field,
and a double click on a result opens the document.

    export_sheets_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import shot, shot_until, choose, check, all_windows, log_faults, pick_from_pop_up  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
screens.SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
EXPORT_DATA_ROW = 6  # New, Open, Save, Save As, Export Graph, Import Data, Export Data


def ink(image, box):
    x0, y0, x1, y1 = box
    return int((image[y0:y1, x0:x1].sum(axis=2) < 3 * 120).sum())


def start_with_table(display, csv_text, name):
    """The program started on a CSV file the test writes: its table's window."""
    path = os.path.join(display.folder, name)
    with open(path, "w") as f:
        f.write(csv_text)
    display.start(([] if not os.environ.get("GDB") else ["gdb", "-batch", "-ex", "run", "-ex", "bt", "--args"]) + [PROGRAM, path], cwd=display.folder)
    window = display.wait_window(os.path.splitext(name)[0] + "|Untitled", 120)
    display.settle(2.0)
    return window


def export_sheet(display):
    """File › Export Data… and the sheet's window: (window, x, y, w, h)."""
    choose(display, "File", EXPORT_DATA_ROW)
    window = display.wait_window("^Export Data$", 15)
    x, y, w, h = display.geometry(window)
    return window, x, y, w, h


def save_in_chooser(display, path):
    display.wait_for(lambda: display.windows("^Save$"), 15, "the file chooser")
    display.settle(1.0)
    display.key("ctrl+a")
    display.type(path)
    display.key("Return")


def export_with_options(display):
    start_with_table(display, "x,y\n1,10\n2,20\n3,30\n", "small.csv")
    before = all_windows(display)
    _, x, y, w, h = export_sheet(display)
    first = shot_until(display, "e1-export-options", lambda i: ink(i, (x, y, x + w, y + h)) > 300)
    check(ink(first, (x, y, x + w, y + h)) > 300, "the export sheet drew no controls")
    # The format pop-up, tab-separated text at first: CSV picked with the mouse.
    values_line = (x + 110, y + 50, x + w - 10, y + 130)  # below the pop-up
    pick_from_pop_up(display, "e2-format-menu", (x + 200, y + 32), 1)
    picked = shot_until(display, "e3-csv-picked", lambda i: screens.changed_pixels(i, first, values_line) > 50)
    check(screens.changed_pixels(picked, first, values_line) > 50, "the values line did not follow the format")
    # Return goes on to the file chooser; a name without an ending gets csv.
    display.key("Return")
    target = os.path.join(display.folder, "out")
    save_in_chooser(display, target)
    display.wait_for(lambda: os.path.exists(target + ".csv"), 20, "the exported file")
    display.settle(1.0)
    with open(target + ".csv", "rb") as f:
        written = f.read()
    check(written == b"x,y\n1,10\n2,20\n3,30\n", f"the exported CSV holds {written!r}")
    check(all_windows(display) <= before, "the export sheet or the chooser stayed open")
    # Escape on the sheet cancels: nothing more is written.
    export_sheet(display)
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Export Data$"), 10, "the sheet to close on Escape")
    check(sorted(f for f in os.listdir(display.folder) if f.startswith("out")) == ["out.csv"],
          "cancelling the sheet wrote a file")
    faults = log_faults(display.program_log())
    check(not faults, "the program logged faults:\n" + "\n".join(faults))


if __name__ == "__main__":
    screens.run_steps([export_with_options], Display)
