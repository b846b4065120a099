#!/usr/bin/python3
"""Copies between two running copies of the program on one X server (Xvfb)
with real input (XTEST through xdotool), each copy with the same document:
the points command selected in one copy's command list and copied with
Ctrl+C is offered on the clipboard in the program's own form (xclip lists
it); pasted with Ctrl+V into the other copy's graph, whose points command
was removed, it draws the points again, and the saved document is drawn
by the batch mode (a third process) pixel for pixel as the first copy's.
The graph copied with Edit › Copy Graph's key and pasted after a click in
the other copy's list of graphs becomes a second graph there, with its
points command, drawn the same.

    two_copies_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import plistlib
import shutil
import signal
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screens  # noqa: E402
from display import Display  # noqa: E402
from PIL import Image  # noqa: E402
from screens import (changed_pixels, check, command_rows, dark_pixels, log_faults, saved_by_keys,  # noqa: E402
                     saved_graph_dicts, selection_pixels, shot_until, thumbnails)

screens.SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
PROGRAM = os.path.abspath(sys.argv[1])
SOURCE = os.getcwd()
CSV = os.path.join(SOURCE, "examples", "measurements.csv")
TEMPLATE = os.path.join(SOURCE, "examples", "signal.ambrls")
OWN_FORM = "application/x-ambrel-pasteboard"
# The second copy's window, right of the first one's; both this size.
SECOND_X = 1350
SIZE = (1300, 880)
# The height the command lists are given.
ROOM = 300


class WideDisplay(Display):
    """Room for the two windows side by side."""
    def __init__(self):
        super().__init__(width=2700, height=900)


class SecondCopy:
    """Another running copy of the program, with a home of its own (so that
    nothing but the display is shared), its window moved right of the first."""
    def __init__(self, display, document):
        home = os.path.join(display.folder, "second-home")
        env = dict(display.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
        for sub in (".config/ambrel", ".local/share", ".cache", "runtime"):
            os.makedirs(os.path.join(home, sub), exist_ok=True)
        os.chmod(os.path.join(home, "runtime"), 0o700)
        with open(os.path.join(home, ".config", "ambrel", "preferences.plist"), "wb") as out:
            plistlib.dump(dict(Display.LAUNCH_PREFERENCES), out)
        self.log_path = os.path.join(display.folder, "second.log")
        self.process = subprocess.Popen(["dbus-run-session", "--", PROGRAM, document], cwd=display.folder, env=env,
                                        stdout=open(self.log_path, "w"), stderr=subprocess.STDOUT,
                                        start_new_session=True)
        name = os.path.basename(document)
        self.window = display.wait_for(lambda: self.process.poll() is None and display.windows(name), 60,
                                       f"the second copy's window {name!r}")[0]
        display.xdotool("windowsize", "--sync", self.window, *SIZE)
        display.xdotool("windowmove", "--sync", self.window, SECOND_X, 0)
        display.settle(2.0)

    def log(self):
        return open(self.log_path).read()

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()


def second(image):
    """The part of the screen the second copy's window is on."""
    return image[:, SECOND_X:]


def clipboard_targets(display):
    return subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"], env=display.env,
                          capture_output=True, text=True, timeout=30).stdout.split()


def keys_to(display, window, *keys):
    """Keys typed into the window. Without a window manager the copy that
    mapped its window last keeps the keyboard whatever is clicked; the focus
    is given as a window manager gives it on a click."""
    display.xdotool("windowfocus", "--sync", window)
    display.settle(0.3)
    display.key(*keys)


def select_row(display, row, x_offset, name):
    """A click on a command row of the window at x_offset selects it."""
    a, top, b, bottom = row
    row = (x_offset + a, top, x_offset + b, bottom)
    display.click((row[0] + row[2]) // 2, (top + bottom) // 2)
    selected = shot_until(display, name, lambda i: selection_pixels(i, row) > 100, 10)
    check(selection_pixels(selected, row) > 100, f"a click on the command's row did not select it ({name})")


def graph_above(rows, x_offset):
    """The graph's area: above the command list, as wide as its rows."""
    a, top, b, _ = rows[0]
    return x_offset + a, 120, x_offset + b, top - 8


def render(display, document, name):
    """The document's current graph drawn by the batch mode, a third process: its pixels."""
    output = os.path.join(display.folder, name + ".png")
    subprocess.run([PROGRAM, "-cmdline", "-script", document, "-output", output], cwd=display.folder, check=True,
                   capture_output=True, env=display.env, timeout=120)
    return np.asarray(Image.open(output).convert("RGBA"))


def same_render(display, first, second_document, name):
    drawn = render(display, second_document, name)
    check(drawn.shape == first.shape and (drawn == first).all(),
          f"the second copy's saved graph is not drawn as the first copy's ({name})")


def two_copies(display):
    filled = os.path.join(display.folder, "filled.ambrl")
    subprocess.run([PROGRAM, "-cmdline", CSV, "-script", TEMPLATE, "-output", filled], cwd=display.folder, check=True,
                   capture_output=True, env=display.env, timeout=120)
    other = os.path.join(display.folder, "other.ambrl")
    shutil.copytree(filled, other)
    copied = render(display, filled, "first")
    display.start([PROGRAM, filled], cwd=display.folder)
    window = display.wait_window("filled.ambrl")
    display.xdotool("windowsize", "--sync", window, *SIZE)
    display.xdotool("windowmove", "--sync", window, 0, 0)
    copy = SecondCopy(display, other)
    try:
        w, h = SIZE
        # Room for the command lists' rows under the graphs, the dividers dragged up.
        screens.room_for_commands(display, w, h, ROOM, "01a-first-room")
        screens.drag_divider(display, "01b-second-room", lambda i: screens.commands_divider(second(i), w, h),
                             lambda y: (SECOND_X + w - 100, y), h - 1 - ROOM, "y")
        both = shot_until(display, "01-two-copies",
                          lambda i: len(command_rows(i, w, h)) == 4 and len(command_rows(second(i), w, h)) == 4)
        rows, rows_second = command_rows(both, w, h), command_rows(second(both), w, h)
        check(len(rows) == 4 and len(rows_second) == 4, "the copies do not list the template's four commands")
        graph = graph_above(rows_second, SECOND_X)
        check(dark_pixels(both, graph) > 1000, "the second copy draws no graph")

        # The second copy's plot removed (its row selected, Delete): the graph loses its points.
        select_row(display, rows_second[-1], SECOND_X, "02-second-plot-selected")
        keys_to(display, copy.window, "Delete")
        emptied = shot_until(display, "03-second-plot-removed", lambda i: changed_pixels(both, i, graph) > 300)
        check(changed_pixels(both, emptied, graph) > 300, "Delete did not take the plot out of the second graph")

        # The first copy's plot copied: the clipboard offers the program's own form.
        select_row(display, rows[-1], 0, "04-first-plot-selected")
        keys_to(display, window, "ctrl+c")
        display.wait_for(lambda: OWN_FORM in clipboard_targets(display), 10, "the copied plot on the clipboard")

        # Pasted in the second copy, the graph worked in: the points are back as they were.
        display.click((graph[0] + graph[2]) // 2, graph[1] + 8)
        display.settle(0.5)
        keys_to(display, copy.window, "ctrl+v")
        pasted = shot_until(display, "05-plot-pasted", lambda i: changed_pixels(both, i, graph) < 50)
        check(changed_pixels(both, pasted, graph) < 50, "the pasted plot is not drawn as the removed one")
        check(len(command_rows(second(pasted), w, h)) == 4, "the paste did not list the plot again")
        display.xdotool("windowfocus", "--sync", copy.window)
        saved_by_keys(display, other, (graph[0] + 10, graph[1] + 10))
        same_render(display, copied, other, "second-after-paste")

        # Copy Graph's key in the first copy, pasted in the second's list of graphs: a second graph.
        check(thumbnails(second(pasted)) == 1, "the second copy lists more than one graph before the graph's paste")
        display.xdotool("mousemove", "--sync", 400, 300)
        keys_to(display, window, "ctrl+shift+c")
        display.wait_for(lambda: {OWN_FORM, "image/png"} <= set(clipboard_targets(display)), 10,
                         "the copied graph on the clipboard")
        # The list of graphs, right of the graph's card.
        display.click(SECOND_X + 700, 60)
        display.settle(0.5)
        keys_to(display, copy.window, "ctrl+v")
        listed = shot_until(display, "06-graph-pasted", lambda i: thumbnails(second(i)) == 2)
        check(thumbnails(second(listed)) == 2, "the pasted graph is not in the second copy's list of graphs")
        check(changed_pixels(both, listed, graph) < 50, "the pasted graph, made current, is not drawn as the copied one")
        display.xdotool("windowfocus", "--sync", copy.window)
        saved_by_keys(display, other, (graph[0] + 10, graph[1] + 10))
        plots = saved_graph_dicts(other, lambda d: d.get("Type") == "Scatter")
        check(len(plots) == 2, f"the saved document holds {len(plots)} scatter commands, not one in each graph")
        same_render(display, copied, other, "second-after-graph-paste")
        check(copy.process.poll() is None and display.running(), "a copy of the program ended")
        faults = log_faults(display.program_log() + copy.log())
        check(not faults, "the programs wrote faults to their logs:\n" + "\n".join(faults))
    finally:
        copy.stop()


def main():
    screens.run_steps([two_copies], WideDisplay)


if __name__ == "__main__":
    main()
