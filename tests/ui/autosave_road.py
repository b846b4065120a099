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

The autosave folder on a small file system of its own (a tmpfs, mounted as
root, as the test command runs), filled up after a first autosave: the
next change cannot be autosaved, which an alert over the document's window
says once (and the program's error output with it), however many autosaves
fail after it; the title keeps its mark, and the first autosave stays
whole. Room made again, the next autosave has the change, and after a kill
the next start offers it with every graph.

An autosave that cannot be read (its contents damaged): reopened from the
offer, an alert says it could not be reopened, with Keep Aside and
Discard. The program killed before that is answered, the next start says
it once more, at once, without offering it; Return keeps it aside (moved
into the recovered-documents folder), and the start after offers nothing.

    autosave_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import errno
import os
import plistlib
import signal
import stat
import subprocess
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
# The document read from it goes by its name.
NAME = os.path.splitext(os.path.basename(CSV))[0]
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
    choose(display, "Graph", "New Graph")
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
    display.wait_window(screens.document_window(CSV))
    opened = shot_until(display, "01-csv-opened", lambda i: thumbnails(i) == 1)
    check(thumbnails(opened) == 1, "the CSV's document does not show its graph")
    graph_added(display, "02-graph-added", 1, NAME)
    entry = autosaved_with(display, 2)
    check("Original" not in entry and entry["Title"] == NAME, f"the autosave is not the untitled one's: {entry}")
    mode = stat.S_IMODE(os.stat(autosave_folder(display)).st_mode)
    check(mode == 0o700, f"the autosave folder is open to others: {oct(mode)}")
    killed(display)

    window = offered_and_reopened(display, "03-offer", "\u2022 " + NAME, NAME)
    x, y, w, h = display.geometry(window)
    reopened = shot_until(display, "04-reopened", lambda i: thumbnails(i) == 2)
    check(thumbnails(reopened) == 2, "the reopened document does not show both graphs")
    check(dark_pixels(reopened, (x + 250, y + 130, x + 480, y + h - 10)) > 3000, "the reopened table shows no cells")
    check(len(display.windows(screens.document_window(CSV))) == 1, "more than the recovered document opened")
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


class SmallDisk:
    """A tmpfs of 4 MB mounted on the folder (made when missing) while the
    step runs; it fails the step when it cannot be mounted."""

    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m,mode=0700", "tmpfs", folder],
                                 capture_output=True, text=True)
        check(mounted.returncode == 0,
              f"no file system of the road's own could be mounted (the test command runs as root): {mounted.stderr}")
        self.filler = os.path.join(folder, "filler")

    def fill(self):
        with open(self.filler, "wb", buffering=0) as out:
            block = b"x" * 4096
            try:
                for size in (4096, 1):
                    while True:
                        out.write(block[:size])
            except OSError as error:
                check(error.errno == errno.ENOSPC, f"filling the disk failed otherwise: {error}")

    def free(self):
        os.remove(self.filler)

    def unmount(self):
        subprocess.run(["umount", "-l", self.folder], capture_output=True)


def alert_over(display, before, name, what):
    """The alert that opened (a window not among `before`): its screenshot
    once it shows text; answers its geometry."""
    _, ax, ay, aw, ah = wait_new_window(display, before, 30, what)
    display.settle(1.0)
    image, _ = shot(display, name)
    check(dark_pixels(image, (ax, ay, ax + aw, ay + ah)) > 500, f"{what} shows no text")
    return ax, ay, aw, ah


def full_disk_said(display):
    shorten_delay(display)
    disk = SmallDisk(autosave_folder(display))
    try:
        display.start([PROGRAM, CSV], cwd=display.folder)
        window = display.wait_window(screens.document_window(CSV))
        shot_until(display, "09-full-opened", lambda i: thumbnails(i) == 1)
        graph_added(display, "10-full-first-change", 1, NAME)
        autosaved_with(display, 2)
        name = next(iter(autosave_index(display)))

        disk.fill()
        before = all_windows(display)
        choose(display, "Graph", "New Graph")  # its autosave fails, and the alert may cover the strip soon
        ax, ay, aw, ah = alert_over(display, before, "12-full-said", "the alert of the failed autosave")
        x, y, w, h = display.geometry(window)
        check(x <= ax and ax + aw <= x + w and y <= ay and ay + ah <= y + h,
              "the alert is not over the document's window")
        said = f"The document \u201c{NAME}\u201d could not be autosaved."
        log = display.program_log()
        check(said in log and "No space left on device" in log,
              "the error output does not say why the autosave failed:\n" + log)
        check(display.windows(f"^\\*{NAME}$"), "the title lost its mark of unsaved changes")
        display.key("Return")
        display.wait_for(lambda: not (all_windows(display) - before), 10, "the alert closed")
        changed = shot_until(display, "13-full-second-change", lambda i: thumbnails(i) == 3)
        check(thumbnails(changed) == 3, "New Graph did not add a graph")
        # The autosaves that fail after it say nothing more.
        display.settle(DELAY * 3)
        check(not (all_windows(display) - before), "a second alert opened for the same failure")
        check(display.program_log().count(said) == 1, "the failure was said more than once")
        check(graphs_autosaved(display, name) == 2, "the last autosave did not stay whole")

        # Room again: the next autosave has the change; a kill loses nothing.
        disk.free()
        autosaved_with(display, 3)
        shot(display, "14-full-room-again")
        check(display.program_log().count(said) == 1, "the failure was said again after the room came back")
        killed(display)
        offered_and_reopened(display, "15-full-offer", "\u2022 " + NAME, NAME)
        reopened = shot_until(display, "16-full-reopened", lambda i: thumbnails(i) == 3)
        check(thumbnails(reopened) == 3, "the reopened document does not show the three graphs")
        before = all_windows(display)
        display.key("ctrl+q")
        answer_alert(display, before, 1)  # Save, Don't Save, Cancel
        check(display.wait_exit(20) == 0, "the program did not quit after Don't Save")
    finally:
        if display.running():
            os.killpg(display.program.pid, signal.SIGKILL)
            display.program.wait()
        disk.unmount()


def recovered_documents(display):
    folder = os.path.join(display.env["XDG_DATA_HOME"], "Ambrel", "Recovered Documents")
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def unopened_said_once(display):
    shorten_delay(display)
    display.start([PROGRAM, CSV], cwd=display.folder)
    display.wait_window(screens.document_window(CSV))
    shot_until(display, "17-damaged-opened", lambda i: thumbnails(i) == 1)
    graph_added(display, "18-damaged-changed", 1, NAME)
    autosaved_with(display, 2)
    name = next(iter(autosave_index(display)))
    killed(display)
    with open(os.path.join(autosave_folder(display), name, "Content.plist"), "w") as damaged:
        damaged.write("damaged")

    # Reopened from the offer, it cannot be read: said, with Keep Aside and Discard.
    before = all_windows(display)
    display.start([PROGRAM], cwd=display.folder)
    wait_new_window(display, before, 30, "the offer of the recovered document")
    display.settle(1.0)
    display.key("Return")
    said = f"The autosave of \u201c{NAME}\u201d could not be reopened."
    display.wait_for(lambda: said in display.program_log(), 30, "the alert of the autosave not reopened")
    alert_over(display, before, "19-damaged-said", "the alert of the autosave not reopened")
    log = display.program_log()
    check("has no readable content" in log and "Keep Aside moves it into" in log,
          "the alert does not say why, or what its answers do:\n" + log)
    # Killed before it is answered: the next start says it once more, first, and does not offer it.
    killed(display)
    before = all_windows(display)
    display.start([PROGRAM], cwd=display.folder)
    alert_over(display, before, "20-damaged-said-again", "the alert of the autosave not reopened, again")
    log = display.program_log()
    check(said in log and "has no readable content" in log, "the next start did not say it, with its reason:\n" + log)
    check("A document was not saved when Ambrel last ended." not in log, "the damaged autosave was offered again")
    display.key("Return")  # Keep Aside
    display.wait_window("^Untitled$", 30)
    kept = recovered_documents(display)
    check(len(kept) == 1 and kept[0].startswith(NAME + " ") and kept[0].endswith(".ambrl"),
          f"the autosave was not kept aside: {kept}")
    check(autosave_index(display) == {}, f"the autosave kept aside is still in the index: {autosave_index(display)}")
    check(not os.path.exists(os.path.join(autosave_folder(display), name)), "the autosave kept aside is still there")
    display.key("ctrl+q")
    check(display.wait_exit(20) == 0, "the program asked or failed to quit with nothing changed")

    # The start after: nothing is said or offered.
    display.start([PROGRAM], cwd=display.folder)
    display.wait_window("^Untitled$", 30)
    display.settle(1.0)
    shot(display, "21-damaged-not-again")
    log = display.program_log()
    check(said not in log and "could not be reopened" not in log and "was not saved" not in log,
          "the start after said or offered the autosave again:\n" + log)
    display.key("ctrl+q")
    check(display.wait_exit(20) == 0, "the program asked or failed to quit with nothing changed")


def main():
    screens.run_steps([untitled_recovered, titled_recovered, full_disk_said, unopened_said_once], Display)


if __name__ == "__main__":
    main()
