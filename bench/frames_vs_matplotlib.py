#!/usr/bin/python3
"""Frame times of the interactive program under a real X server (Xvfb) with
real input (XTEST through xdotool), read from the program's own frame log
(AMBREL_FRAME_LOG: per frame, the time drawing the views and the time from
the input event that asked for the frame to the frame handed to the
display), each run a fresh process on its own display, on two cores and on
all, as the bench settings name them (bench/bench_cores.py: $AMBREL_BENCH_CORES,
else the first two the bench may run on, TWO_CORES overriding both; and
$AMBREL_BENCH_ALL_CORES, else every one it may run on: run under
`taskset -c 2-14`, the program gets 2-14):

  pan     a 1,000,000-point scatter (a document the batch mode made from a
          CSV and the bundled template), zoomed by a dragged rectangle (every
          frame of the band's drag and of the release), then panned by
          dragging its x tick labels (every frame of the drag); side by side, matplotlib's
          `fig.canvas.draw()` (GTK4Agg) of a scatter of the same points at
          the graph's size on the screen, panned by the same steps of xlim
  sizes   zoomed views of 10,000, 100,000 and 1,000,000 points (SIZES names
          others) panned: each document zoomed by the same rectangle, which
          leaves fewer than 200,000 points in the view, so they are drawn as
          markers (hollow circles), then its x tick labels dragged 2 pixels a
          step, which keeps the range inside the data (every step a new
          range); per size, the zoom's frames, its release and the pan's
          frames; Ambrel alone
  table   a 10,000,000-row CSV opened (`ambrel FILE.csv`), its table scrolled
          by the wheel over it (every frame); Ambrel alone
  typing  the bundled CSV opened, a graph and a points command added through
          the menus, and digits typed into the marker size's field of the
          command's settings (every key's frame); Ambrel alone

    bench/frames_vs_matplotlib.py AMBREL [zoom|pan|sizes|table|typing ...]

Run from the source folder (the typing scenario walks the settings as
tests/ui/settings_road.py does).

RUNS runs per side and cores (default 5); "first" is the first run's median
frame, "median" the median over the runs of each run's median frame; "max"
the slowest frame of all runs. A frame that shows only work finished in the
background (the graph list thumbnail's new picture, a new layout's hover
bubble: the frame log's after_input_us) answers no input: the zoom's and
pan's are listed apart, as "background frames, after", ms after the input
they follow. PERF=FILE records `perf record -g` (PERF_CALL_GRAPH=dwarf:
`--call-graph dwarf`, which sees through the Release build's frames) of the
program during one more pan or wheel scroll (on all cores) into FILE.pan,
FILE.sizes (the largest size's pan) or FILE.table, and its zoom into
FILE.pan.zoom or FILE.sizes.zoom; PERF_CPUS=LIST records every process on
those processors instead (what else took them). KEEP_LOGS=DIR keeps each
zoom-and-pan run's frame log there."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..")
sys.path.insert(0, os.path.join(SOURCE, "tests", "ui"))
from display import Display  # noqa: E402
from screens import changed_pixels, dark_pixels, shot, shot_until  # noqa: E402
from bench_cores import all_cores, two_cores  # noqa: E402
from noisy_sine import make_document, write_csv  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
SCENARIOS = sys.argv[2:] or ["pan", "table", "typing"]
RUNS = int(os.environ.get("RUNS", "5"))
# The two cores of the 2-core runs and "all cores", from the bench settings.
TWO_CORES = os.environ.get("TWO_CORES") or two_cores()
ALL_CORES = all_cores()
PAN_STEPS = 30
# The sizes of the zoomed views panned, and how far each step of their pan drags the labels.
SIZES = [int(n) for n in os.environ.get("SIZES", "10000,100000,1000000").split(",")]
SIZES_STEP = 2
# The zoom's rectangle, as fractions of the graph's box (x0, y0, x1, y1): the pan's is the middle of the
# graph; the sizes' a narrower band, which leaves fewer than 200,000 of a million points in view.
PAN_ZOOM = (0.25, 0.2, 0.75, 0.6)
SIZES_ZOOM = (0.41, 0.15, 0.59, 0.45)
WHEEL_CLICKS = 60
FOLDER = tempfile.mkdtemp(prefix="ambrel-frames-bench-")
MATPLOTLIB = """
import sys, time, json, numpy as np, matplotlib
matplotlib.use("GTK4Agg")
import matplotlib.pyplot as plt
data = np.loadtxt(sys.argv[1], delimiter=",", skiprows=1)
width, height, steps = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
fig, ax = plt.subplots(figsize=(width / 100, height / 100), dpi=100)
ax.scatter(data[:, 0], data[:, 1], s=4)
fig.canvas.draw()
# Zoomed as Ambrel's graph is (the middle half of x), then panned step by step.
lo, hi = np.percentile(data[:, 0], [25, 75])
times = []
for i in range(steps + 1):
    shift = (hi - lo) * 0.02 * i
    ax.set_xlim(lo + shift, hi + shift)
    start = time.perf_counter()
    fig.canvas.draw()
    times.append((time.perf_counter() - start) * 1000)
print(json.dumps(times))
"""


def frames(log_path, start_line):
    """The frames logged after a line: (draw ms, input-to-frame ms) of those an input asked for."""
    found = []
    with open(log_path) as f:
        for line in f.readlines()[start_line:]:
            fields = dict(item.split("=", 1) for item in line.split())
            if fields.get("input_us", "-") != "-":
                draw = fields.get("draw_us", "-")
                found.append((int(draw) / 1000 if draw != "-" else 0.0, int(fields["input_us"]) / 1000))
    return found


def background_frames(log_path, start_line):
    """When the frames that showed only background work (the graph list thumbnail's new picture, the hover
    bubble of a new layout) were painted, ms after the input last answered: no input's frame, listed apart."""
    found = []
    with open(log_path) as f:
        for line in f.readlines()[start_line:]:
            fields = dict(item.split("=", 1) for item in line.split())
            if "after_input_us" in fields:
                found.append(int(fields["after_input_us"]) / 1000)
    return found


def line_count(path):
    with open(path) as f:
        return sum(1 for _ in f)


def start_program(display, cores, argv, log_path, name):
    open(log_path, "w").close()
    display.env["AMBREL_FRAME_LOG"] = log_path
    display.start(["taskset", "-c", cores, PROGRAM] + argv, cwd=display.folder)
    return display.wait_window(name)


def longest_runs(white):
    """Per column, the longest run of white pixels down it."""
    run = np.zeros(white.shape[1], dtype=np.int32)
    best = np.zeros_like(run)
    for row in white:
        run = np.where(row, run + 1, 0)
        best = np.maximum(best, run)
    return best


def graph_box(image):
    """The graph's white area on the screen: the columns right of the table's first with a long white run
    down them (the table's rows are striped), and the rows mostly white across those."""
    white = (image == 255).all(axis=2)
    cols = np.where(longest_runs(white[:, 200:]) > 100)[0] + 200
    x0, x1 = int(cols.min()), int(cols.max()) + 1
    rows = np.where(white[:, x0:x1].sum(axis=1) > (x1 - x0) * 0.5)[0]
    return x0, int(rows.min()), x1, int(rows.max()) + 1


def x_axis_row(image, box):
    x0, y0, x1, y1 = box
    dark = (image[y0:y1, x0:x1] < 100).all(axis=2).sum(axis=1)
    half = (y1 - y0) // 2
    return y0 + half + int(np.argmax(dark[half:]))


def pan_run(display, cores, document, log_path, perf=None, step=6, zoom_box=PAN_ZOOM):
    """The zoom's frame and the pan's frames (the labels dragged step pixels a move) of one fresh program."""
    start_program(display, cores, [document], log_path, os.path.basename(document))

    def drawn(image):
        return dark_pixels(image, (150, 110, 500, 330)) > 1000 and int((image[110:330, 150:500] == 255).all(axis=2).sum()) > 20000

    screen = shot_until(display, "graph", drawn, 60)
    box = graph_box(screen)
    x0, y0, x1, y1 = box
    gw, gh = x1 - x0, y1 - y0
    display.settle(1.0)
    zoom_recorder = start_perf(display, perf and perf + ".zoom")
    mark = line_count(log_path)
    zx0, zy0, zx1, zy1 = zoom_box
    display.drag(x0 + int(gw * zx0), y0 + int(gh * zy0), x0 + int(gw * zx1), y0 + int(gh * zy1))
    # The release's frame (and the background frames after it) painted before the first screenshot: a
    # screenshot's grab and PNG take a processor for 40 ms, which would be one of the program's two.
    time.sleep(0.5)
    zoomed = shot_until(display, "zoomed", lambda i: changed_pixels(screen, i, box) > 1500)
    display.settle(1.0)
    stop_perf(zoom_recorder)
    zoom = frames(log_path, mark)
    zoom_late = background_frames(log_path, mark)
    zoomed, _ = shot(display, "zoomed")
    labels = x_axis_row(zoomed, box) + 12
    cx = x0 + gw // 2

    def drag_labels():
        display.xdotool("mousemove", "--sync", cx, labels)
        display.xdotool("mousedown", 1)
        for i in range(1, PAN_STEPS + 1):
            display.xdotool("mousemove", "--sync", cx - step * i, labels)
            time.sleep(0.05)
        display.xdotool("mouseup", 1)

    late = []
    pan = measured(display, log_path, perf, drag_labels, "the pan (is the graph zoomed?)", late)
    if os.environ.get("KEEP_LOGS"):
        os.makedirs(os.environ["KEEP_LOGS"], exist_ok=True)
        kept = len(os.listdir(os.environ["KEEP_LOGS"]))
        shutil.copy(log_path, os.path.join(os.environ["KEEP_LOGS"], f"{kept:02d}-{os.path.basename(document)}-{cores}.log"))
    return zoom, pan, box, zoom_late + late


def measured(display, log_path, perf, act, what, late=None):
    """The frames the input of act asked for (perf recording the program meanwhile when asked); the
    background frames after them into late, when given."""
    recorder = start_perf(display, perf)
    mark = line_count(log_path)
    act()
    display.settle(1.0)
    found = frames(log_path, mark)
    if late is not None:
        late.extend(background_frames(log_path, mark))
    stop_perf(recorder)
    display.close()
    if not found:
        raise SystemExit(f"{what} drew no frame the input asked for")
    return found


def program_pid(display):
    """The program's own process (under dbus-run-session and taskset)."""
    out = subprocess.run(["pgrep", "-s", str(display.program.pid), "-x", "ambrel"], capture_output=True,
                         text=True).stdout.split()
    if not out:
        raise SystemExit("the program's process was not found")
    return int(out[0])


def matplotlib_run(script, csv, cores, box):
    width, height = box[2] - box[0], box[3] - box[1]
    display = Display(1400, 900)
    try:
        result = subprocess.run(["taskset", "-c", cores, "/usr/bin/python3", script, csv, str(width), str(height),
                                 str(PAN_STEPS)], capture_output=True, text=True, env=display.env)
    finally:
        display.close()
    if result.returncode != 0:
        raise SystemExit("matplotlib's side failed:\n" + result.stderr[-2000:])
    out = result.stdout
    return [float(t) for t in out.strip().splitlines()[-1].strip("[]").split(",")]


def start_perf(display, perf):
    if not perf:
        return None
    graph = ["--call-graph", os.environ["PERF_CALL_GRAPH"]] if os.environ.get("PERF_CALL_GRAPH") else ["-g"]
    who = ["-a", "-C", os.environ["PERF_CPUS"]] if os.environ.get("PERF_CPUS") else ["-p", str(program_pid(display))]
    recorder = subprocess.Popen(["perf", "record", *graph, "-o", perf, *who],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    return recorder


def stop_perf(recorder):
    if recorder:
        recorder.send_signal(2)
        recorder.wait()


def table_run(display, cores, csv, log_path, perf=None):
    start_program(display, cores, [csv], log_path, "Untitled")
    shot_until(display, "table", lambda i: dark_pixels(i, (250, 130, 900, 600)) > 2000, 120)
    display.settle(2.0)

    def wheel():
        display.xdotool("mousemove", "--sync", 500, 400)
        for _ in range(WHEEL_CLICKS):
            display.xdotool("click", 5)
            time.sleep(0.03)

    return measured(display, log_path, perf, wheel, "the table's wheel scroll")


def typing_run(display, cores, log_path):
    """Digits typed into the marker size's field, one key every 80 ms."""
    saved = sys.argv
    sys.argv = [saved[0], PROGRAM]
    import screens
    sys.argv = saved
    screens.SHOTS = None
    start_program(display, cores, [os.path.join(SOURCE, "examples", "measurements.csv")], log_path, "Untitled")
    window = display.wait_window("Untitled")
    display.settle(2.0)
    x, y, w, h = display.geometry(window)
    shot_until(display, "started", lambda i: dark_pixels(i, (0, 100, 800, h)) > 3000)
    screens.choose(display, "Graph", 0)
    with_graph = shot_until(display, "graph", lambda i: screens.thumbnails(i) == 2)
    listed = len(screens.command_rows(with_graph, w, h))
    screens.choose(display, "Commands", 2)
    with_points = shot_until(display, "points", lambda i: len(screens.command_rows(i, w, h)) == listed + 1)
    rows = screens.command_rows(with_points, w, h)
    row = rows[-1]
    display.click((row[0] + row[2]) // 2, (row[1] + row[3]) // 2)
    display.settle(1.0)
    screens.choose_points_columns(display, row, rows[0][1], w)
    lines = screens.SettingLines(display, window, log_path, row[0], (row[0] + 100, h - 60), (rows[0][1] + 20, h - 100))
    display.click(*lines.at("Point Size", group="Markers"))
    display.settle(1.0)

    def type_digits():
        for digit in "1234567890" * 3:
            display.xdotool("type", digit)
            time.sleep(0.08)

    return measured(display, log_path, None, type_digits, "typing")


def summary(name, cores, per_run):
    medians = [statistics.median(run) for run in per_run]
    slowest = max(max(run) for run in per_run)
    count = sum(len(run) for run in per_run)
    print(f"{name:28} {cores if len(cores) <= 6 else 'all':>6} {medians[0]:9.1f} {statistics.median(medians):9.1f} {slowest:9.1f} {count:7}")
    return medians[0], statistics.median(medians), slowest


def on_display(size, run, *args):
    """One run of a fresh program on a display of its own."""
    display = Display(*size)
    try:
        return run(display, *args)
    finally:
        display.close()


def alone(name, size, run, *args):
    """RUNS runs of a scenario without an anchor on two cores and on all; their input-to-frame times."""
    for cores in (TWO_CORES, ALL_CORES):
        summary(name, cores, [[t for _, t in on_display(size, run, cores, *args)] for _ in range(RUNS)])


def sizes(folder, log):
    """Zoomed views of each size panned: the zoom's frames, its release's and the pan's, per core setting."""
    for n in SIZES:
        csv = os.path.join(folder, f"points-{n}.csv")
        write_csv(csv, n)
        document = os.path.join(folder, f"zoomed-{n}.ambrl")
        make_document(PROGRAM, csv, document)
        label = f"{n // 1000}k" if n < 1_000_000 else f"{n // 1_000_000}M"
        for cores in (TWO_CORES, ALL_CORES):
            zooms, releases, pans, draws = [], [], [], []
            for _ in range(RUNS):
                zoom, pan, _, _ = on_display((1400, 900), pan_run, cores, document, log, None, SIZES_STEP, SIZES_ZOOM)
                if not zoom:
                    raise SystemExit("the dragged rectangle drew no frame the input asked for")
                zooms.append([t for _, t in zoom])
                releases.append([zoom[-1][1]])
                pans.append([t for _, t in pan])
                draws.append([d for d, _ in pan])
            summary(f"{label} zoom, input to frame", cores, zooms)
            summary(f"{label} zoom release", cores, releases)
            summary(f"{label} pan, input to frame", cores, pans)
            summary(f"{label} pan, drawing", cores, draws)
        if os.environ.get("PERF") and n == max(SIZES):
            on_display((1400, 900), pan_run, ALL_CORES, document, log, os.environ["PERF"] + ".sizes", SIZES_STEP,
                       SIZES_ZOOM)


def main():
    folder = FOLDER
    log = os.path.join(folder, "frames.log")
    all_cores = ALL_CORES
    print(f"load at the start {os.getloadavg()[0]:.1f}")
    print(f"{'ms':28} {'cores':>6} {'first':>9} {'median':>9} {'max':>9} {'frames':>7}")
    if "pan" in SCENARIOS or "zoom" in SCENARIOS:  # one program's run does both
        csv = os.path.join(folder, "points.csv")
        write_csv(csv, 1_000_000)
        document = os.path.join(folder, "filled.ambrl")
        make_document(PROGRAM, csv, document)
        script = os.path.join(folder, "draw.py")
        with open(script, "w") as f:
            f.write(MATPLOTLIB)
        for cores in (TWO_CORES, all_cores):
            zooms, pans, draws, mpl, lates = [], [], [], [], []
            for _ in range(RUNS):
                zoom, pan, box, late = on_display((1400, 900), pan_run, cores, document, log)
                if not zoom:
                    raise SystemExit("the dragged rectangle drew no frame the input asked for")
                zooms.append([t for _, t in zoom])
                pans.append([t for _, t in pan])
                draws.append([d for d, _ in pan])
                lates.append(late or [0.0])
                mpl.append(matplotlib_run(script, csv, cores, box)[1:])
            summary("ambrel zoom, input to frame", cores, zooms)
            summary("ambrel pan, input to frame", cores, pans)
            summary("ambrel pan, drawing", cores, draws)
            summary("background frames, after", cores, lates)
            summary("matplotlib pan, draw()", cores, mpl)
        if os.environ.get("PERF"):
            on_display((1400, 900), pan_run, all_cores, document, log, os.environ["PERF"] + ".pan")
    if "sizes" in SCENARIOS:
        sizes(folder, log)
    if "table" in SCENARIOS:
        csv = os.path.join(folder, "rows.csv")
        write_csv(csv, 10_000_000)
        alone("ambrel table wheel", (1400, 900), table_run, csv, log)
        if os.environ.get("PERF"):
            on_display((1400, 900), table_run, all_cores, csv, log, os.environ["PERF"] + ".table")
    if "typing" in SCENARIOS:
        alone("ambrel typing in a setting", (1600, 1000), typing_run, log)
    print(f"load at the end {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    try:
        main()
    finally:
        # The data (the 10 M-row CSV is 170 MB) goes with the run.
        shutil.rmtree(FOLDER, ignore_errors=True)
