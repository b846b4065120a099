#!/usr/bin/python3
"""What the open chooser (Ctrl+O) does with files the program cannot read as
a user gives them, under a real X server with real input: a FIFO nobody
writes to and a damaged document package. Each gives one alert, which shows
its reason once (the alert's words are in the program's log too) and closes
with Return; the program never blocks on the FIFO (a
new document opens with Ctrl+N at once after it), opens no document window
for the FIFO, and the untitled document stays.
Data files named on the command line open as the Import action reads them:
a MATLAB, a netCDF and a QIF file each a new document holding its columns,
and a picture, which nothing reads, one alert in the words of the import.
A saved document whose command names a column the table does not have
shows the red dot on that command's row.

    open_alert_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import plistlib
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import alerts_in_log, all_windows, check, dark_pixels, new_windows, shot, wait_new_window  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
screens.SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
SOURCE = os.getcwd()


def started(display):
    display.start([PROGRAM], cwd=display.folder)
    display.wait_window("^Untitled$")
    display.settle(2.0)


def open_through_chooser(display, path):
    """Ctrl+O, the whole path typed (Ctrl+L), Return: the chooser goes."""
    display.key("ctrl+o")
    display.wait_for(lambda: display.windows("Open"), 15, "the open panel")
    display.settle(1.0)
    display.key("ctrl+l")
    display.type(path)
    display.key("Return")
    display.wait_for(lambda: not display.windows("^Open"), 15, "the open panel closed")


def one_alert(display, before, name, what, seconds=15):
    """Exactly one window more than `before` and larger than a tooltip: the
    alert, showing its message; a second one within a few seconds fails.
    Return closes it."""
    _, ax, ay, aw, ah = wait_new_window(display, before, seconds, f"the alert of {what}")
    display.settle(2.0)
    opened = new_windows(display, before)
    check(len(opened) == 1, f"{what} opened {len(opened)} windows, not one alert")
    image, _ = shot(display, name)
    check(dark_pixels(image, (ax, ay, ax + aw, ay + ah)) > 300, f"the alert of {what} shows no message")
    display.key("Return")
    display.wait_for(lambda: not (all_windows(display) - before), 10, f"the alert of {what} closed")
    display.settle(0.8)


def refused_through_chooser(display, path, name, what, reason):
    """The file given to the open chooser: one alert, its reason said once,
    no document window for it and the untitled document still there."""
    before = all_windows(display)
    open_through_chooser(display, path)
    one_alert(display, before, name, what)
    file = os.path.basename(path)
    said = alerts_in_log(display, file)
    check(len(said) == 1, f"{what} gave {len(said)} alerts: {said}")
    check(said[0].count(reason) == 1, f"the alert does not give its reason once: {said[0]}")
    check(not display.windows("^" + file), f"{what} opened a window")
    check(len(display.windows("^Untitled")) == 1, "the untitled document went, or another opened")


def fifo_from_the_chooser(display):
    started(display)
    fifo = os.path.join(display.folder, "data.csv")
    os.mkfifo(fifo)
    refused_through_chooser(display, fifo, "01-fifo-alert", "a FIFO", "could not be opened: it is not a regular file")
    # Not blocked on the pipe: a new document comes at once.
    start = time.monotonic()
    display.key("ctrl+n")
    display.wait_for(lambda: len(display.windows("^Untitled")) == 2, 15, "a new document after the FIFO")
    check(time.monotonic() - start < 15, "the program was held up by the FIFO")
    shot(display, "02-after-the-fifo")


def damaged_document(display):
    """A package the batch mode wrote, its content list cut short."""
    work = display.folder
    package = os.path.join(work, "damaged.ambrl")
    subprocess.run([PROGRAM, "-cmdline", os.path.join(SOURCE, "examples", "measurements.csv"), "-script",
                    os.path.join(SOURCE, "examples", "signal.ambrls"), "-output", package],
                   cwd=work, check=True, capture_output=True, env=display.env, timeout=120)
    content = os.path.join(package, "Content.plist")
    with open(content, "rb") as f:
        data = f.read()
    with open(content, "wb") as f:
        f.write(data[: len(data) // 3])
    return package


def damaged_from_the_chooser(display):
    package = damaged_document(display)
    started(display)
    refused_through_chooser(display, package, "03-damaged-alert", "a damaged document", "has no readable content")
    shot(display, "04-after-the-damaged-document")


def data_files_on_the_command_line(display):
    work = display.folder
    shutil.copy(os.path.join(SOURCE, "tests", "data", "shared", "matlab", "scipy.mat"), os.path.join(work, "m4.mat"))
    shutil.copy(os.path.join(SOURCE, "tests", "data", "real", "netcdf", "example_1.nc"), os.path.join(work, "nc3.nc"))
    with open(os.path.join(work, "bank.qif"), "w") as f:
        f.write("!Type:Bank\nD01/02/2020\nPGrocer\nT-12.50\n^\n")
    with open(os.path.join(work, "photo.png"), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10")
    display.start([PROGRAM, "m4.mat", "nc3.nc", "bank.qif", "photo.png"], cwd=work)
    # Each document goes by its file's name; the picture makes none.
    opened = lambda: [w for name in ("m4", "nc3", "bank", "photo", "Untitled")
                      for w in display.windows(screens.document_window(name))]
    display.wait_for(lambda: len(opened()) == 3, 60, "a new document for each data file")
    display.wait_for(lambda: alerts_in_log(display, "photo.png"), 30, "the alert of the picture")
    display.settle(2.0)
    shot(display, "05-data-files-on-the-command-line")
    said = alerts_in_log(display, "photo.png")
    check(len(said) == 1, f"the picture gave {len(said)} alerts: {said}")
    check(said[0].count("is not a text file: nothing was imported from it") == 1,
          f"the picture is not refused in the import's words: {said[0]}")
    check("Could not import" not in display.program_log(), "a data file opened an empty document")
    documents = [display.xdotool("getwindowname", w).strip().lstrip("*") for w in opened()]
    check(sorted(documents) == ["bank", "m4", "nc3"], f"the documents {documents}, not one for each data file")


def lost_column_on_the_row(display):
    """A saved document whose scatter names a column past the table (as a
    file edited by hand may): opened, the scatter's row shows the red dot
    of a command that did not draw what it was saved with."""
    work = display.folder
    package = os.path.join(work, "lost.ambrl")
    subprocess.run([PROGRAM, "-cmdline", os.path.join(SOURCE, "examples", "measurements.csv"), "-script",
                    os.path.join(SOURCE, "examples", "signal.ambrls"), "-output", package],
                   cwd=work, check=True, capture_output=True, env=display.env, timeout=120)
    graphs = os.path.join(package, "Graphs")
    for name in os.listdir(graphs):
        with open(os.path.join(graphs, name), "rb") as f:
            stored = plistlib.load(f)
        for command in stored.get("Commands", []):
            if command.get("Type") == "Scatter":
                command["X"] = 42
        with open(os.path.join(graphs, name), "wb") as f:
            plistlib.dump(stored, f, fmt=plistlib.FMT_BINARY)
    display.start([PROGRAM, package], cwd=work)
    window = display.wait_window("lost.ambrl")
    w, h = 1300, 880
    display.xdotool("windowsize", "--sync", window, w, h)
    display.xdotool("windowmove", "--sync", window, 0, 0)
    display.settle(2.0)
    screens.room_for_commands(display, w, h, 300, "06a-room-for-rows")
    listed = screens.shot_until(display, "06-lost-column", lambda i: len(screens.command_rows(i, w, h)) == 4)
    rows = screens.command_rows(listed, w, h)
    check(len(rows) == 4, f"the command list shows {len(rows)} rows, not the template's four")
    # The dot's corner at the row's left end (the kinds' icons may hold red too).
    dots = [screens.red(listed, (x0, y0, x0 + 14, y1)) for x0, y0, _, y1 in rows]
    check(dots[-1] > 20, f"the scatter's row shows no red dot: {dots}")
    check(all(d < 5 for d in dots[:-1]), f"a row of a whole command shows red: {dots}")


def main():
    screens.run_steps([fifo_from_the_chooser, damaged_from_the_chooser, data_files_on_the_command_line,
                       lost_column_on_the_row], Display)


if __name__ == "__main__":
    main()
