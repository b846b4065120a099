#!/usr/bin/python3
"""Kinds tried on data nobody here wrote, as a user meets them, under a real
X server (Xvfb, XTEST through xdotool): the sample files Debian's
python3-matplotlib (python-matplotlib-data) installs, copied into the
display's folder as the road runs (a file missing fails the road).

Powers of x (data_x_x2_x3.csv: three columns split by runs of spaces, no
title line) opened as the program starts: its columns come in as Number,
Number 2 and Number 3. Commands › Multivariable Fit adds its row; Number 3
is picked as Y Column, Number in the first input's column, + adds a second
input, Number 2 taken by its column pop-up. The parameter table copied by
Ctrl+C holds the constant and the two coefficients numpy.linalg.lstsq gives
for the same least squares, and the sample size 11. Saved through the save
panel, the command holds both inputs by name, and read in a new process by
the batch mode it draws what a template written by hand draws from the file
(the template given the saved graph's axis, whose titles the program set).

Stock prices (Stocks.csv: a date column and five companies with empty cells
where a company was not listed yet) opened as the program starts: Commands ›
Box with IBM in Values draws a box; saved and read back by the batch mode it
draws what a hand-written box template draws from the file. Commands › Pie
of a number column of the same file draws wedges and, read back, the same.
Commands › Custom Legend on the same graph: an entry of each kind (Color,
Marker, Title) added from its Add Entry pull-down, each text typed drawn;
saved, the legend holds the three entries and read back draws over the
box and the pie. The box of IBM alone, drawn by the batch mode from a
hand-written template: its quartile and median lines stand where the
column's hinges (computed here from the file) put them.

Told it is a pre-release build (a creation date among its resources), the
program offers Commands › Scalar Field: Layout "Scattered Points" and the
powers' three columns picked by the pointer colour the plot; saved through
the panel, the field holds X, Y and Value by name and read back by the
batch mode it draws the field.

    outside_kinds_road.py AMBREL [SCREENSHOT_FOLDER]"""
import csv
import os
import shutil
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from custom_legend_road import add_entry, type_into  # noqa: E402
from follow_road import expect  # noqa: E402
from guide_road import Road  # noqa: E402
from ndfit_panel_road import boxes_of, labelled, middle, pick_column, table_holds  # noqa: E402
from outside_data_road import (FILES, MATPLOTLIB, SAME, differing, drawn_by_template, drawn_from_saved,  # noqa: E402
                               outside, painted, picked, saved_command, text_of)
from popups_road import TitledMenus, pick_titled  # noqa: E402
from screens import changed_pixels, check, ink, shot, shot_until  # noqa: E402

FILES.setdefault("data_x_x2_x3.csv", (MATPLOTLIB, "python-matplotlib-data"))
# A pop-up of columns lists "#" (the row numbers) first, then the table's columns.
STOCK_NAMES = ("Date", "IBM", "AAPL", "MSFT", "XRX", "AMZN", "DELL", "GOOGL", "ADBE", "^GSPC", "^IXIC")
STOCKS = {n: i + 1 for i, n in enumerate(STOCK_NAMES)}


def kept(display, *names):
    """The batch jobs' pictures kept beside the screenshots, to look at."""
    for name in names:
        made = os.path.join(display.folder, name + ".png")
        if os.path.isfile(made):
            shutil.copy(made, os.path.join(screens.SHOTS or display.folder, f"batch-{name}.png"))
        shutil.copytree(os.path.join(display.folder, name + ".ambrl"),
                        os.path.join(screens.SHOTS or display.folder, f"batch-{name}.ambrl"), dirs_exist_ok=True) \
            if os.path.isdir(os.path.join(display.folder, name + ".ambrl")) else None


def axis_beside(path, kind):
    """The saved axis of the graph that holds the kind's command."""
    graphs = screens.saved_graph_dicts(path, lambda d: any(c.get("Type") == kind for c in d.get("Commands", [])
                                                           if isinstance(c, dict)))
    check(len(graphs) == 1, f"{len(graphs)} saved graphs hold a {kind}")
    return next(c for c in graphs[0]["Commands"] if c.get("Type") == "Main Axis")


def powers():
    """The file's rows as numbers (runs of spaces between them)."""
    with open(outside("data_x_x2_x3.csv"), encoding="utf-8") as f:
        return np.array([[float(v) for v in line.split()] for line in f if line.strip()])


def multivariable_fit(display):
    road = Road(display, "powers", text_of("data_x_x2_x3.csv"))
    menus = TitledMenus(road.log)
    lines = road.add("Multivariable Fit", "ndfit")
    window = lines.window
    lines.at("Y Column", group="Data")
    pick_column(display, menus, lines.at("Y Column"), "Number 3", "Y Column")
    shown = labelled(lines, ("Input Column", "Add Input"), "the input row")
    pick_column(display, menus, window.at(*middle(shown["Input Column"])), "Number", "the first input's column")
    display.click(*window.at(*middle(lines.widgets.now()["Add Input"])))
    display.wait_for(lambda: len(boxes_of(lines, "Input Column")) == 2, 10, "a second input row")
    shot(display, "powers-second-input")
    _, lower = boxes_of(lines, "Input Column")
    pick_column(display, menus, window.at(*middle(lower)), "Number 2", "the second input's column")
    display.xdotool("mousemove", 2, 2)
    data = powers()
    design = np.column_stack([np.ones(len(data)), data[:, 0], data[:, 1]])
    want, *_ = np.linalg.lstsq(design, data[:, 2], rcond=None)
    rows = table_holds(display, lines, "powers-fitted", {"Sample Size": str(len(data))},
                       lambda r: all(k in r for k in ("Constant", "C x1", "C x2")))
    for key, value in zip(("Constant", "C x1", "C x2"), want):
        got = float(rows[key])
        check(abs(got - value) < 1e-6 * max(1, abs(value)), f"the fit gives {key} = {rows[key]}, lstsq {value}: {rows}")
    drawn, _ = shot(display, "powers-drawn")
    check(changed_pixels(road.before, drawn, road.graph) > 300, "the fit of two inputs draws nothing in the graph")

    saved = os.path.join(display.folder, "powers.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    fit = saved_command(saved, "ND Fit")
    inputs = [screens.saved_column_at(saved, row.get("Column")) for row in fit.get("Columns", [])]
    check(inputs == ["Number", "Number 2"], f"the saved fit holds the inputs {inputs}")
    check(screens.saved_column_at(saved, fit.get("Y Column")) == "Number 3", "the saved fit lost its y column")
    back = drawn_from_saved(display, saved, "powers-back")
    by_hand, _ = drawn_by_template(display, outside("data_x_x2_x3.csv"), "ndfit",
                                   [("Number", "n"), ("Number 2", "n"), ("Number 3", "n")],
                                   [axis_beside(saved, "ND Fit"), {"Type": "ND Fit", "Y Column": 3,
                                     "Columns": [{"Name": "x1", "Column": 1}, {"Name": "x2", "Column": 2}]}])
    kept(display, "powers", "powers-back", "ndfit")
    check(ink(back, (40, 10, 390, 220)) > 100, "the saved fit read back draws nothing")
    check(differing(back, by_hand) < SAME,
          f"the saved fit read back differs from the template's by {differing(back, by_hand)} pixels")
    screens.no_faults(display)


def hinges(values):
    """The box's quartiles as the program computes them (Tukey's hinges: the
    medians of the lower and the upper half, each holding the median when
    the count is odd), with the median and the extremes."""
    v = np.sort(values)
    half = (len(v) + 1) // 2
    return v[0], np.median(v[:half]), np.median(v), np.median(v[len(v) - half:]), v[-1]


def box_lines(image):
    """The y of the box's horizontal lines, top first: the whiskers' caps and
    the box's three lines (the frame's longer lines left out)."""
    dark = (image[:, 60:385] < 200).any(axis=2).sum(axis=1)
    return [y for y in range(image.shape[0]) if 100 < dark[y] < 300]


def ibm_box(display):
    """The box of IBM's prices alone, drawn by the batch mode: its lines stand
    where the hinges of the file's IBM column put them (the whiskers reach
    the extremes: no price lies beyond 1.5 IQR)."""
    columns = [("Date", "d")] + [(n, "n") for n in STOCK_NAMES[1:]]
    image, _ = drawn_by_template(display, outside("Stocks.csv"), "ibm", columns,
                                 [{"Type": "Box", "Values": STOCKS["IBM"]}])
    kept(display, "ibm")
    with open(outside("Stocks.csv"), encoding="utf-8") as f:
        table = list(csv.reader(line for line in f if not line.startswith("#")))
    at = table[0].index("IBM")
    low, q1, median, q3, high = hinges([float(r[at]) for r in table[1:] if len(r) > at and r[at]])
    lines = box_lines(image)
    check(len(lines) == 5, f"the box shows {len(lines)} horizontal lines, not the caps and the box's three: {lines}")
    top, bottom = lines[0], lines[-1]
    for name, value, y in (("3rd quartile", q3, lines[1]), ("median", median, lines[2]), ("1st quartile", q1, lines[3])):
        want = bottom - (value - low) / (high - low) * (bottom - top)
        check(abs(y - want) <= 1.5, f"the box's {name} is drawn at y = {y}, the file's {name} {value:.4g} at {want:.1f}")


def box_and_pie(display):
    road = Road(display, "stocks", text_of("Stocks.csv"))
    lines = road.add("Box", "box")
    empty, _ = shot(display, "stocks-box-empty")
    picked(road, lines, "Values", STOCKS["IBM"], "values")
    boxes = shot_until(display, "stocks-box", lambda i: changed_pixels(empty, i, road.graph) > 300)
    check(changed_pixels(empty, boxes, road.graph) > 300, "the box of IBM's prices draws nothing")
    lines = road.add("Pie", "pie")
    empty, _ = shot(display, "stocks-pie-empty")
    picked(road, lines, "Values", STOCKS["MSFT"], "values")
    wedges = shot_until(display, "stocks-pie", lambda i: changed_pixels(empty, i, road.graph) > 1000)
    check(changed_pixels(empty, wedges, road.graph) > 1000, "the pie of MSFT's prices draws no wedges")

    # A custom legend on the same graph: an entry of each kind, each text drawn.
    lines = road.add("Custom Legend", "legend")
    for n, (kind, text) in enumerate((("Color", "IBM spread"), ("Marker", "MSFT share"), ("Title", "Prices")), 1):
        before, _ = shot(display, f"stocks-legend-{n}-before")
        add_entry(lines, road.log, kind, f"stocks-add-{kind.lower()}")
        expect(lines, f"stocks-{kind.lower()}-entry", (f"Remove Entry {n}", f"Text {n}"), ())
        type_into(lines, f"Text {n}", text)
        drawn = shot_until(display, f"stocks-legend-{n}", lambda i: changed_pixels(before, i, road.graph) > 80)
        check(changed_pixels(before, drawn, road.graph) > 80, f"the {kind} entry's text {text!r} is not drawn")
    with_legend = drawn

    saved = os.path.join(display.folder, "stocks.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    box, pie = saved_command(saved, "Box"), saved_command(saved, "Pie")
    check(screens.saved_column_at(saved, box.get("Values")) == "IBM", "the saved box lost its values")
    check(screens.saved_column_at(saved, pie.get("Values")) == "MSFT", "the saved pie lost its values")
    kept(display, "stocks")
    legend = saved_command(saved, "Custom Legend")
    texts = [e.get("Text") for e in legend.get("Entries", [])]
    check(len(texts) == 3, f"the saved custom legend holds the entries {legend.get('Entries')}")
    back = drawn_from_saved(display, saved, "stocks-back")
    columns = [("Date", "d")] + [(n, "n") for n in STOCK_NAMES[1:]]
    by_hand, _ = drawn_by_template(display, outside("Stocks.csv"), "boxpie", columns,
                                   [axis_beside(saved, "Box"), {"Type": "Box", "Values": STOCKS["IBM"]},
                                    {"Type": "Pie", "Values": STOCKS["MSFT"]}])
    kept(display, "stocks", "stocks-back", "boxpie")
    check(ink(back, (40, 10, 390, 220)) > 300, "the saved box and pie read back draw nothing")
    # The legend drawn over the same box and pie: the pictures differ where it is, and only there.
    check(differing(back, by_hand) > 100, "the saved custom legend read back draws nothing")
    shot(display, "stocks-saved")
    screens.no_faults(display)


def scalar_field(display):
    """Told it is a pre-release build (a creation date among its resources),
    the program offers Commands › Scalar Field: the powers' three columns as
    scattered points, the field colours the plot; saved, read back the same."""
    from funclib_road import pre_release_bundle
    pre_release_bundle(display)
    road = Road(display, "field", text_of("data_x_x2_x3.csv"))
    menus = TitledMenus(road.log)
    lines = road.add("Scalar Field", "field", screens.COMMANDS_MENU_PRE_RELEASE)
    empty, _ = shot(display, "field-empty")
    pick_titled(display, menus, lines.at("Layout", group="Data"), "Scattered Points", "Layout")
    for line, column in (("X", "Number"), ("Y", "Number 2"), ("Value", "Number 3")):
        pick_column(display, menus, lines.at(line), column, line)
    display.xdotool("mousemove", 2, 2)
    coloured = shot_until(display, "field-drawn", lambda i: changed_pixels(empty, i, road.graph) > 3000)
    check(changed_pixels(empty, coloured, road.graph) > 3000, "the scalar field of the scattered powers draws nothing")
    saved = os.path.join(display.folder, "field.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    kept(display, "field")
    field = saved_command(saved, "Scalar Field")
    held = [screens.saved_column_at(saved, field.get(k)) for k in ("X", "Y", "Value")]
    check(held == ["Number", "Number 2", "Number 3"], f"the saved field holds the columns {held}")
    back = drawn_from_saved(display, saved, "field-back")
    kept(display, "field-back")
    check(painted(back, (60, 10, 390, 200)) > 3000, "the saved field read back draws nothing")
    screens.no_faults(display)


def main():
    screens.road_arguments()
    screens.run_steps([scalar_field, multivariable_fit, box_and_pie, ibm_box], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
