#!/usr/bin/python3
"""A figure for a journal made by real input under a real X server (Xvfb,
XTEST through xdotool), every menu item chosen by its title, and its PDF
judged by poppler's pdftotext (the words and their boxes) as a journal's
editor would:

With a CSV file of one's own (a text column "site" of six categories, two
series "treated" and "control" spanning four decades, and their errors)
opened as the program starts and a new graph:
  - Commands > Bars: "site" in Categories, "treated" in Values, its error
    in Positive Error; Add Bar, "control" in Values 2 and its error in
    Positive Error 2: two series of bars with error bars;
  - Commands > Legend: the legend of the two series, in the corner the
    bars leave free (upper right: on the linear axis the last sites' bars
    are low beside the tallest one);
  - the Axes row's Y Type "Logarithmic": the values' axis in decades, which
    raises the last sites' bars into that corner: the legend moves to the
    one they leave free (upper left, over the first sites' short bars);
  - the Canvas row: Drawing Size Method "Specified Size", Drawing Size
    "85mm, 60mm", a journal's column;
  - File > Export Graph... as figure.pdf.
The PDF is one page of 85 by 60 mm; every word on it lies inside the page
and no two words' boxes overlap; each of the six categories and both
series are named; the decades' labels are there; and the legend (its
names and their swatches) lies clear of every bar and error bar, placed
by the axis's own labels, in the plot's left half where it moved.

    journal_road.py AMBREL [SHOTS_FOLDER]"""
import math
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
import copy_export_road as export  # noqa: E402
from guide_road import Road  # noqa: E402
from screens import changed_pixels, check, pick_from_pop_up, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
SITES = ("North", "South", "East", "West", "Coast", "Hills")
TREATED = (12, 64, 150, 31000, 9000, 19000)
CONTROL = (8, 20, 40, 2500, 4000, 5000)
CSV = "site,treated,treated_err,control,control_err\n" + "".join(
    f"{s},{t},{t * 0.2:g},{c},{c * 0.15:g}\n" for s, t, c in zip(SITES, TREATED, CONTROL))
# The items of a column pop-up: "#" (the row numbers), then the table's columns.
ITEMS = {"site": 1, "treated": 2, "treated_err": 3, "control": 4, "control_err": 5}
# The graph's own rows under a new graph: Style, Canvas, Axes; the Y Type
# pop-up's titled items: Linear, Reversed, Logarithmic, Reverse Log.
CANVAS, AXES, LOGARITHMIC = 1, 2, 2
MM = 72 / 25.4
CHANGED = 300


def picked(road, lines, what, line, column, group=None, least=CHANGED):
    """The column picked in the line's pop-up: the graph's picture changes."""
    before, _ = shot(road.display, f"{what}-before-{line}")
    pick_from_pop_up(road.display, f"{what}-{line}-pop-up", lines.at(line, group=group), ITEMS[column])
    after = shot_until(road.display, f"{what}-{line}", lambda i: changed_pixels(before, i, road.graph) > least)
    check(changed_pixels(before, after, road.graph) > least,
          f"{what}: {column!r} picked in {line} changed {changed_pixels(before, after, road.graph)} pixels")
    return after


def two_series_with_errors(road):
    display = road.display
    lines = road.add("Bars", "bars")
    pick_from_pop_up(display, "bars-categories", lines.at("Categories"), ITEMS["site"])
    picked(road, lines, "bars", "Values", "treated", least=1000)
    picked(road, lines, "bars", "Positive Error", "treated_err", group="Error bars", least=40)
    lines.open_group("Data")
    x, y, w, h = display.wait_for(lambda: lines.widgets.now().get("Add Bar"), 15, "the Add Bar button")
    display.click(*lines.window.at(x + w // 2, y + h // 2))
    display.settle(1.0)
    picked(road, lines, "bars", "Values 2", "control", least=150)
    picked(road, lines, "bars", "Positive Error 2", "control_err", group="Error bars", least=8)


def a_legend(road):
    """Commands › Legend: it takes a corner the bars leave free (here the
    upper right one, the tallest bar standing left of the last two)."""
    road.close_opened()
    road.add("Legend", "legend")
    legend, _ = shot(road.display, "legend")
    check(changed_pixels(road.before, legend, road.graph) > 150, "the legend draws nothing in the graph")


def logarithmic_values(road):
    lines = road.open_row(AXES, "axes")
    before, _ = shot(road.display, "log-before")
    pick_from_pop_up(road.display, "log-y-type", lines.at("Y Type", group="Y Axis"), LOGARITHMIC)
    after = shot_until(road.display, "log-axis", lambda i: changed_pixels(before, i, road.graph) > CHANGED)
    check(changed_pixels(before, after, road.graph) > CHANGED, "Logarithmic in Y Type changed nothing in the graph")


def journal_size(road):
    display = road.display
    lines = road.open_row(CANVAS, "canvas")
    pick_from_pop_up(display, "size-method", lines.at("Drawing Size Method"), 1)  # Size of the View, Specified Size
    display.settle(1.0)
    display.click(*lines.at("Drawing Size"))
    display.settle(0.6)
    display.key("ctrl+a")
    display.type("85mm, 60mm")
    display.key("Return")
    display.settle(2.0)
    shot(display, "sized")


def exported(road):
    display = road.display
    path = os.path.join(display.folder, "figure.pdf")
    export.open_export_chooser(display, path)
    shot(display, "export-chooser")
    display.key("Return")
    display.wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 20, "the exported figure.pdf")
    display.settle(1.0)
    # Kept beside the screenshots, to be looked at.
    if screens.SHOTS:
        os.makedirs(screens.SHOTS, exist_ok=True)
        shutil.copy(path, screens.SHOTS)
    return path


class Word:
    def __init__(self, text, x0, y0, x1, y1):
        self.text, self.x0, self.y0, self.x1, self.y1 = text, x0, y0, x1, y1

    def overlaps(self, o, slack=0.3):
        return (self.x0 + slack < o.x1 and o.x0 + slack < self.x1 and
                self.y0 + slack < o.y1 and o.y0 + slack < self.y1)

    def __repr__(self):
        return f"{self.text!r}({self.x0:.1f},{self.y0:.1f}-{self.x1:.1f},{self.y1:.1f})"


def words_of(pdf):
    """The page's size and its words with their boxes (points, y down), as pdftotext reads them."""
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
    pages = re.findall(r'<page width="([\d.]+)" height="([\d.]+)">', html)
    check(len(pages) == 1, f"the PDF has {len(pages)} pages, not one")
    words = [Word(t, float(a), float(b), float(c), float(d)) for a, b, c, d, t in
             re.findall(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>',
                        html)]
    return (float(pages[0][0]), float(pages[0][1])), words


def texts_of(words):
    """The texts as drawn: pdftotext cuts a turned label into pieces whose
    boxes meet one another along its slant; pieces whose boxes meet or
    overlap are one text (read from left to right), with the box round them
    all. Two texts drawn into each other are thus one, not named apart."""
    groups = [[w] for w in words]
    merged = True
    while merged:
        merged = False
        for i, a in enumerate(groups):
            for b in groups[i + 1:]:
                if any(p.overlaps(q, slack=-0.05) for p in a for q in b):
                    a.extend(b)
                    groups.remove(b)
                    merged = True
                    break
            if merged:
                break
    return [(g, Word("".join(w.text for w in sorted(g, key=lambda w: w.x0)), min(w.x0 for w in g),
                     min(w.y0 for w in g), max(w.x1 for w in g), max(w.y1 for w in g))) for g in groups]


def decade_scale(words, plot_left):
    """From the value axis's labels left of the plot (10, 100, ... or 10 with
    an exponent beside it): the page's y of a value, by a least-squares line
    through the labels' middles against their logarithms."""
    left = sorted((w for w in words if w.x1 <= plot_left + 1), key=lambda w: w.x0)
    marks = []
    for w in left:
        if not re.fullmatch(r"1(0+)?", w.text):
            continue
        exponent = len(w.text) - 1
        # A power of ten written "10" with its exponent raised at its right.
        raised = [o for o in left if o is not w and re.fullmatch(r"-?\d+", o.text) and abs(o.x0 - w.x1) < 1.5 and
                  w.y0 < o.y1 <= (w.y0 + w.y1) / 2 + 1]
        if w.text == "10" and raised:
            exponent = int(raised[0].text)
        marks.append((exponent, (w.y0 + w.y1) / 2))
    check(len({e for e, _ in marks}) >= 3, f"the value axis shows fewer than three decades: {left}")
    n = len(marks)
    mx, my = sum(e for e, _ in marks) / n, sum(y for _, y in marks) / n
    slope = sum((e - mx) * (y - my) for e, y in marks) / sum((e - mx) ** 2 for e, _ in marks)
    check(slope < 0, f"the decades' labels do not climb the axis: {marks}")
    return lambda value: my + slope * (math.log10(value) - mx)


def judged(pdf):
    (width, height), words = words_of(pdf)
    check(abs(width - 85 * MM) < 0.6 and abs(height - 60 * MM) < 0.6,
          f"the PDF's page is {width:.1f} by {height:.1f} points, not 85 by 60 mm")
    outside = [w for w in words if w.x0 < 0 or w.y0 < 0 or w.x1 > width or w.y1 > height]
    check(not outside, f"words leave the {width:.0f} x {height:.0f} page: {outside}")
    # Apart: texts whose pieces overlap would be read as one, and then the
    # categories and series below are not found by their names.
    drawn = texts_of(words)
    texts = [t.text for _, t in drawn]
    missing = [s for s in SITES if texts.count(s) != 1]
    check(not missing, f"categories not named once each, apart from the other texts: {missing} among {texts}")
    legend = [t for _, t in drawn if t.text in ("treated", "control")]
    check(sorted(w.text for w in legend) == ["control", "treated"], f"the legend does not name both series: {texts}")
    # The bars: each category's label centred under its pair of bars (a
    # turned label ends under it), the pairs as wide as the categories lie apart.
    sites = sorted((t for _, t in drawn if t.text in SITES), key=lambda w: w.x0)
    check([w.text for w in sites] == list(SITES), f"the categories are not in the table's order: {sites}")
    # A level label is centred on its category, a turned one ends there.
    centres = [(w.x0 + w.x1) / 2 if w.y1 - w.y0 < 12 else w.x1 - 3 for w in sites]
    step = (centres[-1] - centres[0]) / (len(centres) - 1)
    y_of = decade_scale(words, centres[0] - step / 2)
    foot = min(w.y0 for w in sites)
    bars = []
    for centre, t, c in zip(centres, TREATED, CONTROL):
        bars.append((centre - step / 2 * 0.9, y_of(t * 1.2), centre, foot))
        bars.append((centre, y_of(c * 1.15), centre + step / 2 * 0.9, foot))
    # The legend: its names and, left of them, their swatches.
    x0 = min(w.x0 for w in legend) - 22
    y0, x1, y1 = min(w.y0 for w in legend), max(w.x1 for w in legend), max(w.y1 for w in legend)
    covered = [b for b in bars if b[0] < x1 and x0 < b[2] and min(b[1], b[3]) < y1 and y0 < max(b[1], b[3])]
    check(not covered, f"the legend ({x0:.0f}, {y0:.0f}, {x1:.0f}, {y1:.0f}) covers bars {covered}")
    # The last sites' bars, raised by the logarithmic axis, filled the corner it was given first.
    middle = (centres[0] + centres[-1]) / 2
    check(x1 < middle, f"the legend ({x0:.0f}-{x1:.0f}) did not move to the plot's left half (middle {middle:.0f})")


def journal_figure(display):
    road = Road(display, "j", CSV)
    two_series_with_errors(road)
    a_legend(road)
    logarithmic_values(road)
    journal_size(road)
    judged(exported(road))
    faults = screens.log_faults(display.program_log())
    check(not faults, "the program's log tells of faults: " + " | ".join(faults[:3]))


def main():
    screens.run_steps([journal_figure], Display)


if __name__ == "__main__":
    main()
