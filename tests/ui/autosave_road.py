#!/usr/bin/python3
"""Nothing is lost when the program dies, under a real X server with real
input: the bundled CSV opened (an untitled document), a graph added through
the Graph menu, the window's title marked "*" as changed; past the
autosaving delay (shortened through the preferences) the autosave folder is
private and its index names a package that holds both graphs. The program
is then killed with SIGKILL. The next start offers the document in an
alert before any window opens; Return reopens it: an untitled document with
the CSV's cells and both graphs, marked as changed. Quitting with Don't Save
throws the changes away: the autosave goes with them.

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
    all_windows, answer_alert, check, choose, dark_pixels, shot, shot_until, thumbnails, wait_new_window)

PROGRAM = screens.road_arguments()
SOURCE = os.getcwd()
CSV = os.path.join(SOURCE, "examples", "measurements.csv")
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


def killed_and_recovered(display):
    work = display.folder
    shorten_delay(display)
    display.start([PROGRAM, CSV], cwd=work)
    display.wait_window("Untitled")
    opened = shot_until(display, "01-csv-opened", lambda i: thumbnails(i) == 1)
    check(thumbnails(opened) == 1, "the CSV's document does not show its graph")

    # A change by the menu: a second graph, and the title says it is not saved.
    choose(display, "Graph", 0)
    changed = shot_until(display, "02-graph-added", lambda i: thumbnails(i) == 2)
    check(thumbnails(changed) == 2, "New Graph did not add a graph")
    display.wait_for(lambda: display.windows(r"^\*Untitled$"), 10, "the title's mark of a changed document")

    # Autosaved aside within the delay: one untitled entry, its package holding both graphs.
    def autosaved():
        entries = autosave_index(display)
        return len(entries) == 1 and graphs_autosaved(display, next(iter(entries))) == 2 and entries
    entries = display.wait_for(autosaved, DELAY * 5, "the change autosaved")
    entry = next(iter(entries.values()))
    check("Original" not in entry and entry["Title"] == "Untitled", f"the autosave is not the untitled one's: {entry}")
    mode = stat.S_IMODE(os.stat(autosave_folder(display)).st_mode)
    check(mode == 0o700, f"the autosave folder is open to others: {oct(mode)}")

    # Killed as a crash kills it: nothing runs after the signal.
    pid = program_pid(display)
    check(pid is not None, "the program's process was not found")
    os.kill(pid, signal.SIGKILL)
    display.wait_exit(20)
    if display.running():
        os.killpg(display.program.pid, signal.SIGKILL)
        display.program.wait()
    display.settle(0.5)

    # The next start offers the document before any window of a document opens.
    before = all_windows(display)
    display.start([PROGRAM], cwd=work)
    _, ax, ay, aw, ah = wait_new_window(display, before, 30, "the offer of the recovered document")
    display.settle(1.0)
    offer, _ = shot(display, "03-offer")
    check(dark_pixels(offer, (ax, ay, ax + aw, ay + ah)) > 500, "the offer shows no text")
    check("A document was not saved when Ambrel last ended." in display.program_log(),
          "the alert is not the offer of the recovered document:\n" + display.program_log())
    check("\u2022 Untitled" in display.program_log(), "the offer does not list the untitled document")
    check(not display.windows("Untitled"), "a document opened before the offer was answered")

    # Return (Reopen): the document with its cells and both graphs, still marked as changed.
    display.key("Return")
    display.wait_window(r"^\*Untitled$", 30)
    window = display.windows(r"^\*Untitled$")[0]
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


def main():
    screens.run_steps([killed_and_recovered], Display)


if __name__ == "__main__":
    main()
