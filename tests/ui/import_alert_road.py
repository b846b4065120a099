#!/usr/bin/python3
"""What the program says of the data it could not read, as a user meets it
under a real X server with real input. Data files named on the command
line: a CSV file read in part opens its document and an alert gives the
import's counts (the cell not read as a number, the short row, the rows and
columns read); an empty file and a FIFO open no document and each gives an
alert with its reason, one after the other as each is closed with Return.
File > Import Data... (Ctrl+I) of the same three files gives the same
alerts in the document shown, and the program is not held up by the FIFO.
File > Open of the empty file opens no empty document. The partial file
and the empty one dropped onto the table give the same alerts.

A real workbook (readxl's deaths.xlsx, tests/data/real/readxl: two sheets,
each a table of ten people with notes written above and below it) named
on the command line opens its document, and an alert counts the notes its
number and date columns kept as texts; saved through the save panel, its
columns keep their kinds, and the saved document opens in a new process
with no alert.

    import_alert_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import plistlib
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import alert_blocks, alerts_in_log, all_windows, check, dark_pixels, new_windows, shot  # noqa: E402
from input_road import drag_from_source, start_drag_source, stop  # noqa: E402

PROGRAM = screens.road_arguments()
SCREEN = (1600, 1000)  # the display's size (Display's default)

SOURCE = os.getcwd()
DEATHS = os.path.join(SOURCE, "tests", "data", "real", "readxl", "deaths.xlsx")
# The first sheet's title row and notes, in its Age and Date of birth columns.
NOTES_NOT_READ = "3 value(s) in column \"Number\" were not read as numbers (first on row 2: \"top\")"
DATES_NOT_READ = "2 value(s) in column \"Date\" were not read as dates (first on row 2: \"of\")"
NUMBERS_NOT_READ = "1 value(s) in column \"y\" were not read as numbers (first on row 7: \"abc\")"
SHORT_ROW = "1 row(s) do not have the 2 values of the first data row (first on line 13)"
READ = "20 row(s) of 2 column(s) were read."


def make_files(folder):
    """partial.csv: 20 rows of x and y, one y a word and one row short;
    empty.csv: nothing; pipe.csv: a FIFO nobody writes to."""
    rows = ["x,y"] + [f"{i},{i * i}" for i in range(1, 21)]
    rows[7] = "7,abc"
    rows[12] = "12"
    with open(os.path.join(folder, "partial.csv"), "w") as f:
        f.write("\n".join(rows) + "\n")
    open(os.path.join(folder, "empty.csv"), "w").close()
    os.mkfifo(os.path.join(folder, "pipe.csv"))


def alerts_shown(display, known):
    """The windows not among `known` that are larger than a tooltip and are
    neither a document nor the program's unmapped leader window (which
    xdotool lists at the size of the screen): the alerts, as (window, x, y,
    width, height). The documents of partial.csv and deaths.xlsx go by their names."""
    documents = ("Untitled", "partial", "deaths")
    return [found for found in new_windows(display, known)
            if not display.xdotool("getwindowname", found[0], check=False).lstrip("*").startswith(documents)
            and found[3:] != SCREEN]


def close_alert(display, known, shot_name, what):
    """The alert of `what`, the one window more than `known` that is no
    document, showing its message; Return closes it."""
    display.wait_for(lambda: alerts_shown(display, known), 30, f"the alert of {what}")
    display.settle(1.5)
    shown = alerts_shown(display, known)
    check(len(shown) == 1, f"{what} opened {len(shown)} windows, not one alert: {shown}")
    alert, ax, ay, aw, ah = shown[0]
    image, _ = shot(display, shot_name)
    check(dark_pixels(image, (ax, ay, ax + aw, ay + ah)) > 300, f"the alert of {what} shows no message")
    display.key("Return")
    display.wait_for(lambda: alert not in all_windows(display), 10, f"the alert of {what} closed")
    display.settle(0.8)


def said_once(display, name, heading, *parts):
    said = alerts_in_log(display, name)
    check(len(said) == 1, f"{name} gave {len(said)} alerts: {said}")
    check(heading in said[0].splitlines()[0], f"the alert of {name} is not headed {heading!r}: {said[0]}")
    for part in parts:
        check(said[0].count(part) == 1, f"the alert of {name} does not say {part!r} once: {said[0]}")


def files_on_the_command_line(display):
    work = display.folder
    make_files(work)
    display.start([PROGRAM, "partial.csv", "empty.csv", "pipe.csv"], cwd=work)
    # The alerts come one after the other, each as the one before is closed.
    for name, what, shot_name in (("partial.csv", "the partial file", "01-command-line-partial"),
                                  ("empty.csv", "the empty file", "02-command-line-empty"),
                                  ("pipe.csv", "the FIFO", "03-command-line-fifo")):
        close_alert(display, set(), shot_name, what)
    said_once(display, "partial.csv", "was not opened whole", NUMBERS_NOT_READ, SHORT_ROW, READ)
    said_once(display, "empty.csv", "could not be opened", "could not be imported: it is empty")
    said_once(display, "pipe.csv", "could not be opened", "it is not a regular file")
    documents = display.windows(r"^\*?(Untitled|partial|empty|pipe)$")
    check(len(documents) == 1 and display.windows(screens.document_window("partial.csv")),
          f"{len(documents)} documents, not one for the file that was read")
    shot(display, "04-the-partial-file-read")


def choose_through_chooser(display, key, path):
    """The key opens the chooser; the whole path typed (Ctrl+L), Return: the chooser goes."""
    display.key(key)
    display.wait_for(lambda: display.windows("Open"), 15, "the chooser")
    display.settle(1.0)
    display.key("ctrl+l")
    display.type(path)
    # The chooser opens on its recent files from the second time on: it
    # takes the typed path once it has looked at it.
    display.settle(1.5)
    display.key("Return")
    display.wait_for(lambda: not display.windows("^Open"), 15, "the chooser closed")


def started_with_the_files(display):
    """The program with a new document, the files made in its folder (returned)."""
    make_files(display.folder)
    display.start([PROGRAM], cwd=display.folder)
    window = display.wait_window("^Untitled$")
    display.settle(2.0)
    return display.folder, window


def import_data(display):
    work, _ = started_with_the_files(display)
    for name, what, shot_name in (("partial.csv", "the partial file", "05-import-partial"),
                                  ("empty.csv", "the empty file", "06-import-empty"),
                                  ("pipe.csv", "the FIFO", "07-import-fifo")):
        known = all_windows(display)
        choose_through_chooser(display, "ctrl+i", os.path.join(work, name))
        close_alert(display, known, shot_name, what)
    said_once(display, "partial.csv", "was not read whole", NUMBERS_NOT_READ, SHORT_ROW, READ)
    said_once(display, "empty.csv", "was not read whole", "could not be imported: it is empty")
    said_once(display, "pipe.csv", "was not read whole", "it is not a regular file")
    # The import went into the document shown; not held up by the FIFO, a new document comes at once.
    check(len(display.windows(r"^\*Untitled")) == 1, "the partial file was not imported into the document")
    start = time.monotonic()
    display.key("ctrl+n")
    display.wait_for(lambda: len(display.windows(r"^\*?Untitled")) == 2, 15, "a new document after the FIFO")
    check(time.monotonic() - start < 15, "the program was held up by the FIFO")


def open_empty_file(display):
    work, _ = started_with_the_files(display)
    known = all_windows(display)
    choose_through_chooser(display, "ctrl+o", os.path.join(work, "empty.csv"))
    close_alert(display, known, "08-open-empty", "the empty file")
    said_once(display, "empty.csv", "could not be opened", "could not be imported: it is empty")
    check(len(display.windows(r"^\*?Untitled")) == 1, "opening the empty file left a document")


def drops(display):
    work, window = started_with_the_files(display)
    _, _, _, h = display.geometry(window)
    for name, shot_name in (("partial.csv", "09-drop-partial"), ("empty.csv", "10-drop-empty")):
        source = start_drag_source(display, [os.path.join(work, name)])
        try:
            known = all_windows(display)
            drag_from_source(display, (500, h // 2))
            close_alert(display, known, shot_name, f"the dropped {name}")
        finally:
            stop(source)
    said = [block for block in alert_blocks(display) if block.startswith("ambrel: The dropped files were not read whole.")]
    check(len(said) == 2, f"the drops gave {len(said)} alerts: {said}")
    for part in (NUMBERS_NOT_READ, SHORT_ROW, READ):
        check(said[0].count(part) == 1, f"the drop's alert does not say {part!r} once: {said[0]}")
    check("could not be imported: it is empty" in said[1], f"the empty file's drop: {said[1]}")


def saved_kinds(path):
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        return [(c.get("Name"), c.get("Type")) for c in plistlib.load(f).get("Columns", [])]


def a_real_workbook(display):
    work = display.folder
    check(os.path.isfile(DEATHS), f"{DEATHS} is missing: run the road from the source folder")
    shutil.copy(DEATHS, work)
    display.start([PROGRAM, "deaths.xlsx"], cwd=work)
    close_alert(display, set(), "11-workbook-alert", "the workbook")
    said_once(display, "deaths.xlsx", "was not opened whole", NOTES_NOT_READ, DATES_NOT_READ)
    window = display.wait_window(screens.document_window("deaths.xlsx"))
    _, _, w, h = display.geometry(window)
    read, _ = shot(display, "12-workbook-read")
    check(dark_pixels(read, (0, 100, w, h)) > 1000, "the table shows no cells of the workbook")
    saved = os.path.join(work, "deaths.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    kinds = saved_kinds(saved)
    # Each sheet a group of six columns (titled by the notes above its table):
    # names and professions, ages and "has kids", dates of birth and death.
    groups = [name for name, kind in kinds if kind == "Open Collapser"]
    columns = [kind for _, kind in kinds if "Collapser" not in kind and kind != "Line Number"]
    check(groups == ["arts", "other"] and columns == ["String", "String", "Ascii", "Ascii", "Date", "Date"] * 2,
          f"the saved columns: {kinds}")
    screens.no_faults(display, told=("deaths.xlsx",))
    display.key("ctrl+q")
    check(display.wait_exit(30) is not None, "the program did not end after Ctrl+Q")
    # A new process opens the saved document, without an alert.
    display.start([PROGRAM, saved], cwd=work)
    reopened = display.wait_window("^deaths")
    display.settle(3.0)
    alerts = alert_blocks(display)
    check(not alerts, f"opening the saved document showed {len(alerts)} alerts: {alerts}")
    _, _, w, h = display.geometry(reopened)
    again, _ = shot(display, "13-workbook-reopened")
    check(dark_pixels(again, (0, 100, w, h)) > 1000, "the saved workbook's document shows no cells")
    check(saved_kinds(saved) == kinds, "opening the saved document changed it")
    screens.no_faults(display)


def main():
    screens.run_steps([files_on_the_command_line, import_data, open_empty_file, drops, a_real_workbook], Display)


if __name__ == "__main__":
    main()
