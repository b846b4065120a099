#!/usr/bin/python3
"""Start to the first painted window: `ambrel FILE.csv` (the data imported
into a new document, its table drawn) against matplotlib's GTK 4 window
(`pandas.read_csv`, then `plt.show()` with the GTK4Agg backend, a scatter of
the same CSV), each a
fresh process on its own Xvfb display, on two cores and on all, as the bench
settings name them (bench/bench_cores.py: $AMBREL_BENCH_CORES, else the first
two this bench may run on; $AMBREL_BENCH_ALL_CORES, else every one it may run
on); "first" is the first run, "median" the median of RUNS (default 5).

    bench/window_vs_matplotlib.py AMBREL [CSV | --million]
    AMBREL_BEFORE=OTHER_AMBREL bench/window_vs_matplotlib.py AMBREL ...

AMBREL_BEFORE names another build of the program (the build before a
change), run as one more side in the same turns and named "before".

With --million the data are a million points (a CSV the bench writes): Ambrel
opens the document its batch mode made of them with the bundled template
(`ambrel filled.ambrl`), matplotlib shows its scatter of the same CSV, and
Veusz opens its own document of them (`veusz points.vsz`, the CSV linked,
one graph of the points); the ink asked for is 10,000 pixels, the points.

A window counts as painted at the first look at its final picture: ink
(pixels darker than 160 of 255: cells, axes, points) on a light background
(a fifth of it: a window mapped but not yet painted is black), the same
picture for a second after. The bench asks the X server for the window's
pixels itself (python3-xlib, GetImage), one look every few milliseconds, so
a figure is late by one look at most, on every side alike; the window once
found is looked at again without a search of the display's windows. The
time includes the session bus Ambrel runs under (dbus-run-session, as on the
desktop); matplotlib's includes Python's start and its imports. The anchors
(pandas and matplotlib with GTK's Python binding; Debian's `veusz` for
--million) are among those bench/install-anchors installs: one that is
missing is named before anything runs."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
try:
    from Xlib import X
    from Xlib import display as xdisplay
except ImportError:
    raise SystemExit("python3-xlib is missing (bench/install-anchors installs it)")

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "ui"))
from display import Display  # noqa: E402
sys.path.insert(0, HERE)
from bench_cores import all_cores, two_cores  # noqa: E402
from noisy_sine import make_document, write_csv  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
MILLION = len(sys.argv) > 2 and sys.argv[2] == "--million"
CSV = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 and not MILLION
                      else os.path.join(HERE, "..", "examples", "measurements.csv"))
INK = 10000 if MILLION else 500
STILL = 1.0
RUNS = int(os.environ.get("RUNS", "5"))
# Veusz's own document of the same points: the CSV linked, one graph, the
# points as markers without a line.
VEUSZ = """ImportFileCSV('points.csv', linked=True)
Add('page', name='page1', autoadd=False)
To('page1')
Add('graph', name='graph1', autoadd=False)
To('graph1')
Add('axis', name='x', autoadd=False)
Add('axis', name='y', autoadd=False)
To('y')
Set('direction', 'vertical')
To('..')
Add('xy', name='xy1', autoadd=False)
To('xy1')
Set('xData', 'time')
Set('yData', 'signal')
Set('PlotLine/hide', True)
To('..')
To('..')
To('..')
"""
# matplotlib's side reads the CSV with pandas, as a user of it does (and as
# the other benches' anchor does), not with numpy's slower genfromtxt.
MATPLOTLIB = """
import sys, pandas as pd, matplotlib
matplotlib.use("GTK4Agg")
import matplotlib.pyplot as plt
data = pd.read_csv(sys.argv[1])
x, y = data[data.columns[0]], data[data.columns[1]]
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


def look(connection, name, found):
    """The pixels of the window named so once it is painted (ink on a light
    background), else None. `found` holds the window found by an earlier
    look (a list of one, or empty), kept there for the next."""
    if not found:
        window = window_named(connection, name)
        if window is None:
            return None
        found.append(window)
    window = found[0]
    try:
        geometry = window.get_geometry()
        image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    except Exception:  # gone: the next look searches again
        found.clear()
        return None
    pixels = np.frombuffer(image.data, dtype=np.uint8).reshape(-1, 4)[:, :3].astype(np.int32)
    brightness = pixels.sum(axis=1)
    # A window mapped but not yet painted is black: a painted one is mostly
    # light (its background) with the ink on it.
    light = int((brightness > 3 * 200).sum()) > brightness.size // 5
    return image.data if light and int((brightness < 3 * 160).sum()) > INK else None


def one_run(display, argv, name, cores, folder):
    """Seconds from the start to the first look at the window's final
    picture: painted, and the same for STILL seconds after."""
    log = open(os.path.join(folder, "run.log"), "w")
    connection = xdisplay.Display(display.env["DISPLAY"])
    start = time.monotonic()
    process = subprocess.Popen(["taskset", "-c", cores] + argv, env=display.env, cwd=folder, stdin=subprocess.DEVNULL,
                               stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    last, since, found = None, None, []
    try:
        while time.monotonic() - start < 60:
            pixels = look(connection, name, found)
            now = time.monotonic()
            if pixels is not None and pixels == last:
                if now - since >= STILL:
                    return since - start
            else:
                last, since = pixels, now
            if process.poll() is not None:
                raise SystemExit(f"{argv[0]} ended before it painted its window:\n" +
                                 open(os.path.join(folder, "run.log")).read()[-2000:])
        raise SystemExit(f"{argv[0]} painted no window in a minute")
    finally:
        connection.close()
        try:
            os.killpg(process.pid, 9)
        except ProcessLookupError:  # it ended by itself (said above)
            pass
        process.wait()
        time.sleep(0.5)


def anchors_missing():
    """The anchors this run needs that are not installed, as bench/install-anchors names them."""
    missing = []
    probe = subprocess.run(["/usr/bin/python3", "-c", "import pandas, matplotlib, gi; gi.require_foreign('cairo')"],
                           capture_output=True)
    if probe.returncode != 0:
        missing += ["python3-pandas", "python3-matplotlib", "python3-gi", "python3-gi-cairo"]
    if MILLION and shutil.which("veusz") is None:
        missing.append("veusz")
    return missing


def main():
    missing = anchors_missing()
    if missing:
        raise SystemExit(f"missing anchors: {' '.join(missing)} (bench/install-anchors installs them)")
    folder = tempfile.mkdtemp(prefix="ambrel-window-bench-")
    script = os.path.join(folder, "show.py")
    with open(script, "w") as f:
        f.write(MATPLOTLIB)
    # The imported data's document goes by the file's name.
    sides = {"ambrel": (["dbus-run-session", "--", PROGRAM, CSV], os.path.splitext(os.path.basename(CSV))[0]),
             "matplotlib": (["/usr/bin/python3", script, CSV], "Figure 1")}
    if MILLION:
        csv = os.path.join(folder, "points.csv")
        write_csv(csv, 1_000_000)
        document = os.path.join(folder, "filled.ambrl")
        make_document(PROGRAM, csv, document)
        veusz = os.path.join(folder, "points.vsz")
        with open(veusz, "w") as f:
            f.write(VEUSZ)
        sides = {"ambrel": (["dbus-run-session", "--", PROGRAM, document], "filled"),
                 "matplotlib": (["/usr/bin/python3", script, csv], "Figure 1"),
                 "veusz": (["veusz", veusz], "points.vsz")}
    if os.environ.get("AMBREL_BEFORE"):
        argv, name = sides["ambrel"]
        before = os.path.abspath(os.environ["AMBREL_BEFORE"])
        sides = {"ambrel": sides["ambrel"], "before": ([before if a == PROGRAM else a for a in argv], name),
                 **{k: v for k, v in sides.items() if k != "ambrel"}}
    print(f"{'':14} {'cores':>6} {'first':>8} {'median':>8}   (seconds; ratios of Ambrel's)")
    figures = {}
    for cores in (two_cores(), all_cores()):
        times = {side: [] for side in sides}
        for _ in range(RUNS):
            # The sides take turns, each on a display of its own.
            for side, (argv, name) in sides.items():
                display = Display(1400, 900)
                display.env.pop("AMBREL_FRAME_LOG", None)  # the tests' menu listing, not timed here
                try:
                    times[side].append(one_run(display, argv, name, cores, folder))
                finally:
                    display.close()
        for side in sides:
            first, median = times[side][0], statistics.median(times[side])
            figures[(side, cores)] = (first, median)
            print(f"{side:14} {cores:>6} {first:8.3f} {median:8.3f}")
        a = figures[("ambrel", cores)]
        for anchor in sides:
            if anchor != "ambrel":
                m = figures[(anchor, cores)]
                print(f"{'÷ ' + anchor:14} {cores:>6} {a[0] / m[0]:8.3f} {a[1] / m[1]:8.3f}")


if __name__ == "__main__":
    main()
