#!/usr/bin/python3
"""Nothing is lost when the program dies, under a real X server with real
input. The bundled CSV opened (an untitled document), a graph added through
the Graph menu, the window's title marked "*" as changed; past the
autosaving delay (shortened through the preferences) the autosave folder is
private and its index names a package that holds both graphs. The program
is then killed with SIGKILL. The next start offers the document in an
alert before any window opens; Return reopens it: an untitled document with
the CSV's cells and both graphs, marked as changed. Quitting with Don't Save
throws the changes away: the autosave goes with them.

A saved document changed and killed in the same way: its own file is not
touched by the autosave; started again with that file, the program offers
it first, and reopened from the offer it is that file's document again (in
one window), marked as changed; Ctrl+S writes the change into the file,
after which nothing is left autosaved and the program quits without asking.

    autosave_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import plistlib
import signal
import stat
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (  # noqa: E402
    all_windows, answer_alert, check, choose, dark_pixels, filled_document, saved_by_keys, shot, shot_until,
    thumbnails, wait_new_window)

PROGRAM = screens.road_arguments()
SOURCE = os.getcwd()
CSV = os.path.join(SOURCE, "examples", "measurements.csv")
TEMPLATE = os.path.join(SOURCE, "examples", "signal.ambrls")
DELAY = 2.0  # seconds between autosaves on this road (30 for users)


def autosave_folder(display):
    return os.path.join(display.env["XDG_DATA_HOME"], "Ambrel", "Autosave")


def autosave_index(display):
    """The index's entries (name -> entry); none before the first autosave."""
    path = os.path.join(autosave_folder(display), "Autosaves.plist")
    if not os.path.exists(path):
        return {}
    with open(path, "rb") as f:
        return plistlib.load(f)


def graphs_autosaved(display, name):
    folder = os.path.join(autosave_folder(display), name, "Graphs")
    return len(os.listdir(folder)) if os.path.isdir(folder) else 0


def program_pid(display):
    """The program itself among the processes of its session (dbus-run-session's group)."""
    group = display.program.pid
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            fields = open(f"/proc/{entry}/stat").read().rsplit(")", 1)[1].split()
            if int(fields[2]) == group and os.path.realpath(f"/proc/{entry}/exe") == os.path.realpath(PROGRAM):
                return int(entry)
        except (OSError, IndexError, ValueError):
            continue
    return None


def shorten_delay(display):
    path = os.path.join(display.env["XDG_CONFIG_HOME"], "ambrel", "preferences.plist")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        plistlib.dump({"Autosaving Delay": DELAY}, f)


def graph_added(display, name, before, title):
    """New Graph from the menu: one graph more in the strip, the title marked as changed."""
    choose(display, "Graph", 0)
    changed = shot_until(display, name, lambda i: thumbnails(i) == before + 1)
    check(thumbnails(changed) == before + 1, "New Graph did not add a graph")
    display.wait_for(lambda: display.windows(f"^\\*{title}$"), 10, "the title's mark of a changed document")


def autosaved_with(display, graphs):
    """Waits for the one autosave whose package holds that many graphs: its index entry."""
    def autosaved():
        entries = autosave_index(display)
        return len(entries) == 1 and graphs_autosaved(display, next(iter(entries))) == graphs and entries
    entries = display.wait_for(autosaved, DELAY * 5, "the change autosaved")
    return next(iter(entries.values()))


def killed(display):
    """SIGKILL to the program, as a crash ends it: nothing of it runs after the signal."""
    pid = program_pid(display)
    check(pid is not None, "the program's process was not found")
    os.kill(pid, signal.SIGKILL)
    display.wait_exit(20)
    if display.running():
        os.killpg(display.program.pid, signal.SIGKILL)
        display.program.wait()
    display.settle(0.5)


def offered_and_reopened(display, name, listed, title, files=()):
    """The next start (with the files) offers the documents before any of them opens; Return reopens them."""
    before = all_windows(display)
    display.start([PROGRAM, *files], cwd=display.folder)
    _, ax, ay, aw, ah = wait_new_window(display, before, 30, "the offer of the recovered document")
    display.settle(1.0)
    offer, _ = shot(display, name)
    check(dark_pixels(offer, (ax, ay, ax + aw, ay + ah)) > 500, "the offer shows no text")
    log = display.program_log()
    check("A document was not saved when Ambrel last ended." in log,
          "the alert is not the offer of the recovered document:\n" + log)
    check(listed in log, f"the offer does not list {listed!r}")
    check(not display.windows(title), "a document opened before the offer was answered")
    display.key("Return")
    display.wait_window(f"^\\*{title}$", 30)
    return display.windows(f"^\\*{title}$")[0]


def untitled_recovered(display):
    shorten_delay(display)
    display.start([PROGRAM, CSV], cwd=display.folder)
    display.wait_window("Untitled")
    opened = shot_until(display, "01-csv-opened", lambda i: thumbnails(i) == 1)
    check(thumbnails(opened) == 1, "the CSV's document does not show its graph")
    graph_added(display, "02-graph-added", 1, "Untitled")
    entry = autosaved_with(display, 2)
    check("Original" not in entry and entry["Title"] == "Untitled", f"the autosave is not the untitled one's: {entry}")
    mode = stat.S_IMODE(os.stat(autosave_folder(display)).st_mode)
    check(mode == 0o700, f"the autosave folder is open to others: {oct(mode)}")
    killed(display)

    window = offered_and_reopened(display, "03-offer", "\u2022 Untitled", "Untitled")
    x, y, w, h = display.geometry(window)
    reopened = shot_until(display, "04-reopened", lambda i: thumbnails(i) == 2)
    check(thumbnails(reopened) == 2, "the reopened document does not show both graphs")
    check(dark_pixels(reopened, (x + 250, y + 130, x + 480, y + h - 10)) > 3000, "the reopened table shows no cells")
    check(len(display.windows("Untitled")) == 1, "more than the recovered document opened")
    check(len(autosave_index(display)) == 1, "the reopened document's autosave was not kept")

    # Quitting: Don't Save throws the changes away, and the autosave with them.
    before = all_windows(display)
    display.key("ctrl+q")
    answer_alert(display, before, 1)  # Save, Don't Save, Cancel
    check(display.wait_exit(20) == 0, "the program did not quit after Don't Save")
    check(autosave_index(display) == {}, f"the thrown-away changes are still autosaved: {autosave_index(display)}")
    left = [f for f in os.listdir(autosave_folder(display)) if f.endswith(".ambrl")]
    check(not left, f"autosaved packages are left: {left}")


def titled_recovered(display):
    shorten_delay(display)
    window, screen, _ = filled_document(display, PROGRAM, CSV, TEMPLATE, "05-saved-opened")
    own = os.path.join(display.folder, "filled.ambrl")
    graphs = len(os.listdir(os.path.join(own, "Graphs")))
    stamp = os.path.getmtime(os.path.join(own, "Content.plist"))
    check(thumbnails(screen) == graphs, f"the saved document does not show its {graphs} graphs")
    graph_added(display, "06-saved-changed", graphs, "filled.ambrl")
    entry = autosaved_with(display, graphs + 1)
    check(entry.get("Original") == own, f"the autosave does not name the document's file: {entry}")
    check(os.path.getmtime(os.path.join(own, "Content.plist")) == stamp and
          len(os.listdir(os.path.join(own, "Graphs"))) == graphs, "the autosave wrote over the user's file")
    killed(display)

    # Started again with the file, as the file manager opens it: the offer first, then one window of the file.
    window = offered_and_reopened(display, "07-saved-offer", "\u2022 filled.ambrl (", "filled.ambrl", [own])
    x, y, w, h = display.geometry(window)
    reopened = shot_until(display, "08-saved-reopened", lambda i: thumbnails(i) == graphs + 1)
    check(thumbnails(reopened) == graphs + 1, "the reopened document does not show the graph added")
    display.settle(1.0)
    check(len(display.windows("filled.ambrl")) == 1, "the file opened beside its reopened document")
    # Ctrl+S saves into the document's own file: the change is there, the mark and the autosave go.
    saved_by_keys(display, own, (x + w // 2, y + h // 2))
    check(len(os.listdir(os.path.join(own, "Graphs"))) == graphs + 1, "the save did not write the graph added")
    display.wait_for(lambda: display.windows("^filled.ambrl$"), 10, "the title without its mark after the save")
    check(autosave_index(display) == {}, f"the saved document is still autosaved: {autosave_index(display)}")
    display.key("ctrl+q")
    check(display.wait_exit(20) == 0, "the program asked or failed to quit with nothing unsaved")


def main():
    screens.run_steps([untitled_recovered, titled_recovered], Display)


if __name__ == "__main__":
    main()
