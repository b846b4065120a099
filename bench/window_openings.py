#!/usr/bin/python3
"""How fast the windows and panels of the tour (tests/ui/tour.py) open: the
time from the user's action (the key xdotool sends, as the program's window
receives it) to the opened window's first painted frame, read from the
program's frame log (AMBREL_FRAME_LOG: one "opened=" line per window at its
first frame, platform/Screen/ScreenFrameLog.h). Side by side, GTK's own
file chooser, which File › Open shows, timed the same way. Each opening
is made RUNS + 1 times (default 5) in one fresh process per core setting,
on two cores and on all as the bench settings name them (bench/bench_cores.py:
$AMBREL_BENCH_CORES and $AMBREL_BENCH_ALL_CORES, else the first two and every
one this bench may run on): "first" is the first opening in
the fresh process, "median" the median of the RUNS after it. The slowest
are listed first (by the median on all cores); the goal is 100 ms each on
all cores. The windows the tour reaches through the menu bar's menus by
the mouse are opened so too, timed from the menu item chosen.

    bench/window_openings.py AMBREL
    ONLY="Template gallery" bench/window_openings.py AMBREL

ONLY, a list of names separated by commas, times those windows alone.
Run from the source folder. Also timed: the graph's Axes row's settings,
which open inside the document window (the frame log's input time of the
first frame after the click on the row's triangle). Left out: the windows
that need a document or clipboard of their own (Import Special, the JSON
viewer, Paste Special and the column merge with their clipboard), the other
commands' settings, and the help browser (its web engine has a road of
its own)."""
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..")
sys.path.insert(0, os.path.join(SOURCE, "tests", "ui"))
from display import Display  # noqa: E402
from screens import choose, command_rows, shot  # noqa: E402
from bench_cores import all_cores, two_cores  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
RUNS = int(os.environ.get("RUNS", "5"))
CSV = os.path.join(SOURCE, "examples", "measurements.csv")
GOAL_MS = 100
ONLY = [name.strip() for name in os.environ.get("ONLY", "").split(",") if name.strip()]


def timed(name):
    return not ONLY or name in ONLY
# name, keys that open it, the title its window bears, keys that close it.
OPENINGS = (
    ("Open (GTK's file chooser)", ["ctrl+o"], "Open", ["Escape"]),
    ("Save As (GTK's file chooser)", ["ctrl+shift+s"], "Save Document", ["Escape"]),
    ("Import Data (GTK's file chooser)", ["ctrl+i"], None, ["Escape"]),
    ("Preferences", ["ctrl+comma"], "^Preferences$", ["Escape"]),
    ("Template gallery", ["ctrl+shift+n"], "^Templates$", ["Escape"]),
    ("Search and Replace", ["ctrl+shift+f"], "Search and Replace", ["Escape"]),
    ("About Ambrel", ["F10", "Left", "Down", "Return"], "About Ambrel", None),
    ("Export Graph (GTK's file chooser)", ["ctrl+shift+e"], "Export Graph", ["Escape"]),
    ("Closing the changed document (alert)", ["ctrl+w"], None, ["Escape"]),
)
# The windows the tour opens through the menu bar with the mouse: name, the
# menu and its row (from 0), the title the window bears. Timed from the menu
# item chosen (the frame log's user action); each closed by Escape with the
# pointer over it.
MENU_OPENINGS = (
    ("Database Links", "Data", 3, "^Database Links$"),
    ("Data Store", "Data", 4, "^Data Store$"),
    ("Group Data-Store Link", "Data", 6, "^Data-Store Link$"),
    ("Function Library", "Data", 7, "^Function Library$"),
    ("Cloud Images", "Graph", 1, "^Cloud Images$"),
    ("Share as Example", "File", 10, "^Share as Example$"),
    ("Search Documents", "File", 9, "^Search Documents$"),
)
# The graph's axis row in the document window's command list: its settings
# open inside the window, so their time is the frame log's input time of the
# first frame after the click on the row's triangle.
AXIS_SETTINGS = "Axes row's settings (in the window)"


def openings(log):
    if not os.path.exists(log):
        return []
    with open(log) as f:
        return [dict(part.split("=", 1) for part in line.rstrip("\n").split(" opened=")[0].split(" "))
                for line in f if line.startswith("first_frame_us=")]


def frames(log):
    with open(log) as f:
        return [dict(part.split("=", 1) for part in line.split()) for line in f if line.startswith("draw_us=")]


def axis_settings(d, log, window, times, cores):
    x, y, w, h = d.geometry(window)
    rows = command_rows(shot(d, "rows")[0], w, h)
    if not rows:
        raise AssertionError("the command list shows no rows")
    for _ in range(RUNS + 1):
        for opening in (True, False):
            # The last row is opened; the row closed is the open one, the tallest,
            # wherever the list has put it.
            row = rows[-1] if opening else max(command_rows(shot(d, "opened")[0], w, h), key=lambda r: r[3] - r[1])
            seen = len(frames(log))
            d.click(row[0] + 12, row[1] + 14)
            answered = lambda: [f for f in frames(log)[seen:] if f["input_us"] != "-" and f["draw_us"] != "-"]
            first = d.wait_for(answered, 20, "the axis row's settings to be drawn")[0]
            if opening:
                times.setdefault(AXIS_SETTINGS, []).append(int(first["input_us"]) / 1000)
                print(f"{cores}: {AXIS_SETTINGS}: {times[AXIS_SETTINGS][-1]:.1f} ms", flush=True)
            time.sleep(0.8)


def run(cores):
    d = Display()
    log = os.path.join(d.folder, "frames.log")
    d.env["AMBREL_FRAME_LOG"] = log
    times = {}
    try:
        argv = ["taskset", "-c", cores, PROGRAM, CSV]
        d.start(argv, cwd=d.folder)
        document = d.wait_window("Untitled")
        time.sleep(3)
        if timed(AXIS_SETTINGS):
            axis_settings(d, log, document, times, cores)
        for name, keys, title, close in OPENINGS:
            if not timed(name):
                continue
            for _ in range(RUNS + 1):
                seen = len(openings(log))
                for key in keys:
                    d.key(key)
                    if len(keys) > 1:
                        time.sleep(0.3)
                d.wait_for(lambda: len(openings(log)) > seen, 20, f"{name} to open")
                found = openings(log)[seen]
                times.setdefault(name, []).append(int(found["first_frame_us"]) / 1000)
                print(f"{cores}: {name}: {times[name][-1]:.1f} ms", flush=True)
                time.sleep(0.8)
                if close:
                    # Without a window manager the keys go to the window under the pointer.
                    d.key(*close)
                else:
                    window = d.wait_window(title)
                    x, y, w, h = d.geometry(window)
                    d.click(x + 314, y + h - 26)
                time.sleep(0.8)
        for name, menu, row, title in MENU_OPENINGS:
            if timed(name):
                menu_openings(d, log, times, cores, name, menu, row, title)
    finally:
        d.close()
    return times


def menu_openings(d, log, times, cores, name, menu, row, title):
    for _ in range(RUNS + 1):
        seen = len(openings(log))
        choose(d, menu, row, d.folder, settle=0)
        d.wait_for(lambda: len(openings(log)) > seen, 20, f"{name} to open")
        found = openings(log)[seen]
        times.setdefault(name, []).append(int(found["first_frame_us"]) / 1000)
        print(f"{cores}: {name}: {times[name][-1]:.1f} ms", flush=True)
        window = d.wait_window(title)
        time.sleep(0.8)
        x, y, w, h = d.geometry(window)
        # Without a window manager the keys go to the window under the pointer.
        d.xdotool("mousemove", "--sync", x + 60, y + h - 80)
        d.key("ctrl+w" if name == "Search Documents" else "Escape")
        d.wait_for(lambda: not d.windows(title), 10, f"{name} to close")
        time.sleep(0.5)


def main():
    results = {label: run(cores) for label, cores in (("2 cores", two_cores()), ("all cores", all_cores()))}
    rows = []
    names = [AXIS_SETTINGS] + [opening[0] for opening in OPENINGS] + [opening[0] for opening in MENU_OPENINGS]
    for name in filter(timed, names):
        two, every = results["2 cores"][name], results["all cores"][name]
        rows.append((statistics.median(every[1:]), name, two[0], every[0], statistics.median(two[1:])))
    rows.sort(reverse=True)
    print(f"{'window':38} {'first (2 / all) ms':>20} {'median (2 / all) ms':>21}  goal {GOAL_MS} ms on all")
    for median_all, name, first_two, first_all, median_two in rows:
        met = "met" if median_all <= GOAL_MS and first_all <= GOAL_MS else "missed"
        print(f"{name:38} {first_two:9.1f} / {first_all:7.1f} {median_two:10.1f} / {median_all:7.1f}  {met}")


if __name__ == "__main__":
    main()
