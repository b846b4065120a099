#!/usr/bin/python3
"""Data nobody here wrote, as a user meets it, under a real X server (Xvfb,
XTEST through xdotool): the sample files Debian's python3-matplotlib
(python-matplotlib-data) and distro-info-data install, copied into the
display's folder as the road runs (a file missing fails the road).

Stock prices (msft.csv: "19-Sep-03" dates, newest first) opened as the
program starts: Commands › Stocks adds its row, whose Date, Low, High, Open
and Close pop-ups take the file's columns by the pointer; the candles draw.
Saved through the save panel, the document holds a date column and the
stock command's five columns by name, and read in a new process by the
batch mode it draws what a template written by hand, holding nothing but
a stock command, draws from msft.csv itself.

Seventeen series with long titles (percent_bachelors_degrees_women_usa.csv:
"Art and Performance", "Communications and Journalism") opened with all
columns selected: Commands › Plots takes them all, Year the locations.
Every column title stays inside its own cell of the title strip (no ink
across a column's edge). Saved and read back by the batch mode it draws
what a hand-written plots template draws from the file.

Release dates with ragged rows (ubuntu.csv: text versions "6.06 LTS", rows
of 6 to 9 values): the program says so in an alert as it opens the file;
the version, codename and series are text columns, the dates date columns.
Commands › Pivot with "series" in Rows and "release" in Values draws a bar
per release; saved, the pivot keeps its two columns by name.

Hand-written templates, each with only the keys it needs (no style, canvas
or axis of its own, a graph file named "Main"), filled by the batch mode
from the same files (a histogram of the stock dates, a box of a price
column, a pie, a pivot of debian.csv's series): each job ends with status 0,
says nothing about corrupt commands and draws.

    outside_data_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import plistlib
import shutil
import subprocess
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from guide_road import Road  # noqa: E402
from screens import changed_pixels, check, dark_pixels, pick_from_pop_up, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
MATPLOTLIB = "/usr/share/matplotlib/mpl-data/sample_data"
DISTROS = "/usr/share/distro-info"
# The files and the Debian packages that install them (scripts/install-deps).
FILES = {"msft.csv": (MATPLOTLIB, "python-matplotlib-data"),
         "percent_bachelors_degrees_women_usa.csv": (MATPLOTLIB, "python-matplotlib-data"),
         "Stocks.csv": (MATPLOTLIB, "python-matplotlib-data"),
         "ubuntu.csv": (DISTROS, "distro-info-data"),
         "debian.csv": (DISTROS, "distro-info-data")}
# A pop-up of columns lists "#" (the row numbers) first, then the table's columns.
MSFT = {"Date": 1, "Open": 2, "High": 3, "Low": 4, "Close": 5}
UBUNTU = {"version": 1, "codename": 2, "series": 3, "created": 4, "release": 5}
# Two batch drawings of the same graph differ by no pixel; a little room for the antialiasing.
SAME = 50


def outside(name):
    """The outside file copied into the display's folder (fails when the
    package that installs it is missing)."""
    folder, package = FILES[name]
    source = os.path.join(folder, name)
    check(os.path.isfile(source), f"{source} is missing: install the Debian package {package}")
    return source


def text_of(name):
    with open(outside(name), encoding="utf-8") as f:
        return f.read()


def batch(display, *arguments):
    """One batch job in a process of its own: its status and what it said."""
    done = subprocess.run([PROGRAM, "-cmdline", *arguments], cwd=display.folder, env=display.env,
                          capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout + done.stderr


def picture(path):
    check(os.path.isfile(path), f"the batch job wrote no {os.path.basename(path)}")
    with Image.open(path) as image:
        return np.asarray(image.convert("RGB"), dtype=np.int16)


def painted(image, box):
    """The box's pixels that are not the graph's white: lines, fills, text."""
    x0, y0, x1, y1 = box
    return int((image[y0:y1, x0:x1] < 235).any(axis=2).sum())


def differing(a, b):
    if a.shape != b.shape:
        return a.size
    return int((np.abs(a - b).max(axis=2) > 40).sum())


# ---- templates written by hand: only the keys they need ---------------------------------------

def template(folder, name, columns, commands):
    """A package with the table's columns (kinds and names only) and one graph,
    in a file named "Main", holding nothing but the commands."""
    path = os.path.join(folder, name + ".ambrl")
    os.makedirs(os.path.join(path, "Graphs"), exist_ok=True)
    listed = [{"Name": "#", "Type": "Line Number"}]
    listed += [{"Name": n, "Type": {"n": "Ascii", "t": "String", "d": "Date"}[k]} for n, k in columns]
    with open(os.path.join(path, "Content.plist"), "wb") as out:
        plistlib.dump({"Columns": listed, "Current Graph": 0, "Drawing Views": [{"File Name": "Main"}]}, out)
    with open(os.path.join(path, "Graphs", "Main.plist"), "wb") as out:
        plistlib.dump({"Type": "XY", "Commands": commands}, out)
    return path


def drawn_by_template(display, csv, name, columns, commands, size=("400", "250")):
    """The picture the batch mode draws from the CSV into a hand-written template."""
    path = template(display.folder, name, columns, commands)
    out = os.path.join(display.folder, name + ".png")
    status, said = batch(display, csv, "-script", path, "-output", out, "-width", size[0], "-height", size[1])
    check(status == 0, f"the batch job of the {name} template ended with {status}: {said}")
    check("Corrupt" not in said and "could not find" not in said, f"the {name} template was read as corrupt: {said}")
    return picture(out), said


def drawn_from_saved(display, saved, name, size=("400", "250")):
    out = os.path.join(display.folder, name + ".png")
    status, said = batch(display, saved, "-output", out, "-width", size[0], "-height", size[1])
    check(status == 0, f"the saved document read in a new process ended with {status}: {said}")
    return picture(out)


def saved_columns(path):
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        return {c.get("Name"): c.get("Type") for c in plistlib.load(f).get("Columns", [])}


def saved_command(path, kind):
    saved = screens.saved_graph_dicts(path, lambda c: c.get("Type") == kind)
    check(len(saved) == 1, f"the saved document holds {len(saved)} {kind} commands, not 1")
    return saved[0]


def picked(road, lines, line, item, what):
    pick_from_pop_up(road.display, f"{road.name}-{what}", lines.at(line), item)


# ---- the steps ----------------------------------------------------------------------------------

def stock_prices(display):
    road = Road(display, "msft", text_of("msft.csv"))
    lines = road.add("Stocks", "stocks")
    empty, _ = shot(display, "msft-empty")
    for line, column in (("Date", "Date"), ("Low Value", "Low"), ("High Value", "High"),
                         ("Open Value", "Open"), ("Close Value", "Close")):
        picked(road, lines, line, MSFT[column], line.split()[0].lower())
    candles = shot_until(display, "msft-candles", lambda i: changed_pixels(empty, i, road.graph) > 2000)
    check(changed_pixels(empty, candles, road.graph) > 2000, "the stock command picked its five columns and drew nothing")
    saved = os.path.join(display.folder, "msft.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    check(saved_columns(saved).get("Date") == "Date", f"msft.csv's dates were saved as {saved_columns(saved).get('Date')}")
    stock = saved_command(saved, "Stock")
    held = {k: screens.saved_column_at(saved, stock.get(k)) for k in ("Date", "Low Value", "High Value", "Open Value",
                                                                        "Close Value")}
    check(held == {"Date": "Date", "Low Value": "Low", "High Value": "High", "Open Value": "Open", "Close Value": "Close"},
          f"the saved stock command holds the columns {held}")
    back = drawn_from_saved(display, saved, "msft-back")
    by_hand, _ = drawn_by_template(display, outside("msft.csv"), "stock",
                                   [("Date", "d"), ("Open", "n"), ("High", "n"), ("Low", "n"), ("Close", "n")],
                                   [{"Type": "Stock", "Date": 1, "Open Value": 2, "High Value": 3, "Low Value": 4,
                                     "Close Value": 5}])
    check(dark_pixels(back, (40, 10, 390, 220)) > 300, "the saved stock graph read back draws no candles")
    check(differing(back, by_hand) < SAME,
          f"the saved stock graph read back differs from the template's by {differing(back, by_hand)} pixels")
    screens.no_faults(display)


def title_edges(image, top, bottom, left, right):
    """The x of the title strip's column edges: pixel columns drawn in the
    grid line's grey along the whole strip."""
    band = image[top:bottom, left:right]
    grey = (np.abs(band - band[:, :1].mean(axis=0)).max(axis=2) > 8) & (band.max(axis=2) > 120) & \
           (band.max(axis=2) < 235) & (np.ptp(band, axis=2) < 12)
    return [left + x for x in np.where(grey.mean(axis=0) > 0.8)[0]]


def long_titles(display):
    road = Road(display, "women", text_of("percent_bachelors_degrees_women_usa.csv"))
    # All the file's columns are selected as it opens: the plots take them all.
    road.columns_deselected = True
    lines = road.add("Plots", "plots")
    check("Values 2" in lines.widgets.now(), f"the plots' row shows no second row: {sorted(lines.widgets.now())}")
    drawn = shot_until(display, "women-plots", lambda i: changed_pixels(road.before, i, road.graph) > 5000)
    check(changed_pixels(road.before, drawn, road.graph) > 5000, "Commands › Plots with 18 columns selected drew no lines")
    # The title strip: a long title ends inside its own cell; no dark ink
    # touches a column's edge.
    strip = (118, 134)
    edges = [x for x in title_edges(drawn, strip[0], strip[1], 330, 960) if x > 330]
    check(len(edges) >= 5, f"the title strip shows {len(edges)} column edges")
    crossing = [x for x in edges if dark_pixels(drawn, (x - 2, strip[0], x + 3, strip[1])) > 0]
    check(not crossing, f"column titles run across the column edges at x = {crossing}")
    saved = os.path.join(display.folder, "women.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    plots = saved_command(saved, "Plots")
    rows = [screens.saved_column_at(saved, row.get("Column")) for row in plots.get("Columns", [])]
    check(len(rows) == 17 and rows[2] == "Art and Performance" and rows[5] == "Communications and Journalism",
          f"the saved plots hold the rows {rows}")
    check(screens.saved_column_at(saved, plots.get("Locations")) == "Year", "the saved plots lost their locations")
    back = drawn_from_saved(display, saved, "women-back")
    with open(outside("percent_bachelors_degrees_women_usa.csv"), encoding="utf-8") as f:
        names = f.readline().strip().split(",")
    by_hand, _ = drawn_by_template(display, outside("percent_bachelors_degrees_women_usa.csv"), "plots",
                                   [(n, "n") for n in names],
                                   [{"Type": "Plots", "Locations": 1,
                                     "Columns": [{"Column": i} for i in range(2, len(names) + 1)]}])
    check(differing(back, by_hand) < SAME,
          f"the saved plots read back differ from the template's by {differing(back, by_hand)} pixels")
    screens.no_faults(display)


class RaggedRoad(Road):
    """A road on a file the program opens with an alert (rows of unequal
    length): the alert read and closed by Return before the new graph is
    added, as the guide's roads add it."""

    def __init__(self, display, name, text):
        self.display, self.name = display, name
        csv = os.path.join(display.folder, name + ".csv")
        with open(csv, "w") as out:
            out.write(text)
        self.log = os.path.join(display.folder, name + "-frames.log")
        display.env["AMBREL_FRAME_LOG"] = self.log
        display.start([PROGRAM, csv], cwd=display.folder)
        self.window = display.wait_window(screens.document_window(csv))
        # The alert: a window of its own smaller than the screen; its one
        # button, OK, along its bottom, clicked.
        def alert():
            return next((box for _, *box in screens.new_windows(display, {self.window}) if box[2] < 1000), None)
        x, y, w, h = display.wait_for(alert, 15, f"the alert of {name}.csv's ragged rows")
        display.settle(0.8)
        told, _ = shot(display, f"{name}-alert")
        check(dark_pixels(told, (x, y, x + w, y + h)) > 300, "the alert shows no message")
        display.click(x + w // 2, y + h - 22)
        display.wait_for(lambda: alert() is None, 10, "the alert closed by its OK")
        told = screens.alerts_in_log(display, name + ".csv")
        check(told and "do not have the 6 values of the first data row" in told[0],
              f"opening {name}.csv said {told}, not that its rows are ragged")
        _, _, self.w, self.h = display.geometry(self.window)
        started = shot_until(display, name + "-00-started", lambda i: dark_pixels(i, (0, 100, 800, self.h)) > 1000)
        check(dark_pixels(started, (0, 100, 800, self.h)) > 1000, "the table shows no cells of the CSV")
        screens.choose(display, "Graph", "New Graph")
        with_graph = shot_until(display, name + "-01-graph-added", lambda i: screens.thumbnails(i) == 2)
        check(screens.thumbnails(with_graph) == 2, "no new graph")
        self.graph, self.opened = None, None
        self.columns_deselected = False


def ragged_releases(display):
    road = RaggedRoad(display, "ubuntu", text_of("ubuntu.csv"))
    lines = road.add("Pivot", "pivot")
    empty, _ = shot(display, "ubuntu-pivot-empty")
    picked(road, lines, "Rows", UBUNTU["series"], "rows")
    picked(road, lines, "Values", UBUNTU["release"], "values")
    bars = shot_until(display, "ubuntu-pivot", lambda i: changed_pixels(empty, i, road.graph) > 3000)
    check(changed_pixels(empty, bars, road.graph) > 3000, "the pivot of series and release drew no bars")
    saved = os.path.join(display.folder, "ubuntu.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    kinds = saved_columns(saved)
    check([kinds.get(n) for n in ("version", "codename", "series", "created", "release")] ==
          ["String", "String", "String", "Date", "Date"], f"ubuntu.csv's columns were read as {kinds}")
    pivot = saved_command(saved, "Analysis")
    held = (screens.saved_column_at(saved, pivot.get("Rows")), screens.saved_column_at(saved, pivot.get("Values")))
    check(held == ("series", "release"), f"the saved pivot holds the columns {held}")
    back = drawn_from_saved(display, saved, "ubuntu-back", ("600", "300"))
    check(painted(back, (60, 10, 590, 240)) > 3000, "the saved pivot read back draws no bars")
    screens.no_faults(display, ("ubuntu.csv",))


def templates_by_hand(display):
    """Batch jobs only: each kind from a template with nothing but its command."""
    stocks, debian = outside("Stocks.csv"), outside("debian.csv")
    cases = (
        ("histogram", stocks, [("Date", "d"), ("IBM", "n")], [{"Type": "Histogram", "Data": 1}]),
        ("box", stocks, [("Date", "d"), ("IBM", "n"), ("AAPL", "n")], [{"Type": "Box", "Values": 3}]),
        ("pie", outside("percent_bachelors_degrees_women_usa.csv"), [("Year", "n"), ("Agriculture", "n")],
         [{"Type": "Pie", "Values": 2}]),
        ("pivot", debian, [("version", "t"), ("codename", "t"), ("series", "t"), ("created", "d"), ("release", "d")],
         [{"Type": "Analysis", "Rows": 3, "Value Type": 3}]),
    )
    for name, csv, columns, commands in cases:
        image, said = drawn_by_template(display, csv, name, columns, commands)
        check(painted(image, (60, 10, 390, 200)) > 800, f"the {name} template filled from {os.path.basename(csv)} "
              f"draws nothing ({said.strip()})")
        shutil.copy(os.path.join(display.folder, name + ".png"), os.path.join(screens.SHOTS or display.folder,
                                                                             f"template-{name}.png"))


def main():
    screens.road_arguments()
    screens.run_steps([stock_prices, long_titles, ragged_releases, templates_by_hand], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
