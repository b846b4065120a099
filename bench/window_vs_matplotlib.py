#!/usr/bin/python3
"""Start to the first painted window: `ambrel FILE.csv` (the data imported
into a new document, its table drawn) against matplotlib's GTK 4 window
(`plt.show()` with the GTK4Agg backend, a scatter of the same CSV), each a
fresh process on its own Xvfb display, on two cores (taskset -c 0,1) and on
all; "first" is the first run, "median" the median of RUNS (default 5).

    bench/window_vs_matplotlib.py AMBREL [CSV]

A window counts as painted at the first look at it that shows ink (dark
pixels, table cells or axes): the bench asks the X server for the window's
pixels itself (python3-xlib, GetImage), one look every few milliseconds,
so a figure is late by one look at most, on both sides alike. The
time includes the session bus Ambrel runs under (dbus-run-session, as on the
desktop); matplotlib's includes Python's start and its imports."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
from Xlib import X
from Xlib import display as xdisplay

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "ui"))
from display import Display  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
CSV = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "examples", "measurements.csv"))
RUNS = int(os.environ.get("RUNS", "5"))
MATPLOTLIB = """
import sys, numpy as np, matplotlib
matplotlib.use("GTK4Agg")
import matplotlib.pyplot as plt
data = np.genfromtxt(sys.argv[1], delimiter=",", names=True)
x, y = data[data.dtype.names[0]], data[data.dtype.names[1]]
plt.scatter(x, y, s=10)
plt.show()
"""


def window_named(connection, name):
    """The first viewable window whose title holds the name, or None."""
    pending = [connection.screen().root]
    while pending:
        window = pending.pop()
        try:
            title = window.get_wm_name()
            if title and name in title and window.get_attributes().map_state == X.IsViewable:
                return window
            pending.extend(window.query_tree().children)
        except Exception:  # a window that went away meanwhile
            continue
    return None


def painted(connection, name):
    """Whether the window named so is shown with ink in it."""
    window = window_named(connection, name)
    if window is None:
        return False
    try:
        geometry = window.get_geometry()
        image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    except Exception:
        return False
    pixels = np.frombuffer(image.data, dtype=np.uint8).reshape(-1, 4)[:, :3].astype(np.int32)
    return int((pixels.sum(axis=1) < 3 * 90).sum()) > 500


def one_run(display, argv, name, cores, folder):
    log = open(os.path.join(folder, "run.log"), "w")
    connection = xdisplay.Display(display.env["DISPLAY"])
    start = time.monotonic()
    process = subprocess.Popen(["taskset", "-c", cores] + argv, env=display.env, cwd=folder, stdin=subprocess.DEVNULL,
                               stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    try:
        while time.monotonic() - start < 60:
            if painted(connection, name):
                return time.monotonic() - start
            if process.poll() is not None:
                raise SystemExit(f"{argv[0]} ended before it painted its window:\n" +
                                 open(os.path.join(folder, "run.log")).read()[-2000:])
        raise SystemExit(f"{argv[0]} painted no window in a minute")
    finally:
        connection.close()
        os.killpg(process.pid, 9)
        process.wait()
        time.sleep(0.5)


def main():
    folder = tempfile.mkdtemp(prefix="ambrel-window-bench-")
    script = os.path.join(folder, "show.py")
    with open(script, "w") as f:
        f.write(MATPLOTLIB)
    sides = {"ambrel": (["dbus-run-session", "--", PROGRAM, CSV], "Untitled"),
             "matplotlib": (["/usr/bin/python3", script, CSV], "Figure 1")}
    all_cores = f"0-{os.cpu_count() - 1}"
    print(f"{'':14} {'cores':>6} {'first':>8} {'median':>8}")
    figures = {}
    for cores in ("0,1", all_cores):
        times = {side: [] for side in sides}
        for _ in range(RUNS):
            # The sides take turns, each on a display of its own.
            for side, (argv, name) in sides.items():
                display = Display(1400, 900)
                try:
                    times[side].append(one_run(display, argv, name, cores, folder))
                finally:
                    display.close()
        for side in sides:
            first, median = times[side][0], statistics.median(times[side])
            figures[(side, cores)] = (first, median)
            print(f"{side:14} {cores:>6} {first:8.2f} {median:8.2f}")
        a, m = figures[("ambrel", cores)], figures[("matplotlib", cores)]
        print(f"{'ratio':14} {cores:>6} {a[0] / m[0]:8.2f} {a[1] / m[1]:8.2f}")


if __name__ == "__main__":
    main()
