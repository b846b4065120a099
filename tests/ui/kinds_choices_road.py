#!/usr/bin/python3
"""The data kinds of the Commands menu, each added by its title under a real
X server (Xvfb, XTEST through xdotool), its row opened and its main choice
switched with the mouse: the lines the screen shows (the frame log's
labelled controls, labelled by their settings' names) are those the choice
uses, before and after.

  - Plot, Points: error bars drawn ("No Caps") bring the errors' lines.
  - Plot: no line (and no markers) takes the line's colour and width away.
  - Points: "No Point" takes the markers' size and colour away.
  - Lines: the line style's colour has a line of its own beside the column of colours.
  - Bar: vertical stairs take the bars' widths away.
  - Bars: a pattern brings the pattern's lines instead of the solid colours.
  - Histogram: the smooth curve shows its width's choice and slider, not the bins' spacing.
  - Lines: lines drawn from and to values bring their ends.
  - Pie: one colour for every slice instead of the 24 solid colours.
  - Box: a violin brings the kernel's width and the density's maximum.
  - Box: its data's lines end in the values' statistics with their values.
  - Fit: an arbitrary expression brings the expression and its guess, and
    takes the confidence band away; Power brings the band back.
  - Function: a fill brings the function filled down to.
  - Plots: rows drawn without offsets take the offsets away.
  - Pivot: a number column to group the rows by brings its "Are
    Categories" box; a text column takes it away again.

    kinds_choices_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from command_kinds_road import in_new_graph  # noqa: E402
from follow_road import choose, expect  # noqa: E402
from guide_road import Road  # noqa: E402

CSV = "g,x,y,z\nA,1,2,3\nB,2,4,1\nC,3,3,2\nD,4,5,4\n"
# The items of a column pop-up: "#" (the row numbers), then the table's columns.
COLUMN = {"g": 1, "x": 2}

# (menu title, what, group tab, line switched, item picked (from 0, among
#  the pop-up's titled items), lines shown and not shown before, after[,
#  the line brought into sight after the choice, when the choice moves the lines])
KINDS = (
    ("Plot", "plot", "Error bars", "Error Style", 1,
     (("Error Style",), ("Negative Y Error", "Error Bar Size")),
     (("Error Style", "Negative Y Error", "Positive Y Error", "Error Bar Size"), ())),
    ("Points", "points", "Error bars", "Error Style", 1,
     (("Error Style",), ("Negative X Error", "Error Color")),
     (("Negative X Error", "Positive Y Error", "Error Color", "Error Bar Size"), ())),
    ("Bar", "bar", None, "Bar Type", 1,
     (("Bar Type", "Width"), ()),
     (("Bar Type",), ("Width", "Spaced Bar Width", "Bar Offset"))),
    ("Histogram", "histogram", None, "Bar Type", 6,
     (("Bar Type", "Spacing"), ("Width Option", "Width Slider")),
     (("Bar Type", "Width Option", "Width Slider"), ("Spacing",))),
    ("Lines", "lines", None, "Extent", 2,
     (("Extent",), ("From Value", "To Value")),
     (("Extent", "From", "From Value", "To", "To Value"), ())),
    ("Pie", "pie", "Fill", "Fill Option", 1,
     (("Fill Option", "Solid Color 1"), ("Single Color", "Fill Scheme")),
     (("Fill Option", "Single Color"), ("Solid Color 1", "Fill Scheme"))),
    ("Box", "box", None, "Box Type", 4,
     (("Box Type",), ("Kernel Width", "Violin PDF Max")),
     (("Box Type", "Kernel Width", "Violin PDF Max"), ())),
    ("Plots", "plots", None, "Plot Type", 2,
     (("Plot Type", "X Offset", "Y Offset"), ()),
     (("Plot Type",), ("X Offset", "Y Offset"))),
    # Line Style: No Line, Solid, dashes; without a line and without markers
    # the line's colour and width have nothing to draw.
    ("Plot", "plot-line", "Line", "Line Style", 0,
     (("Line Style", "Line Color", "Line Width", "Line Join"), ()),
     (("Line Style", "Line Join"), ("Line Color", "Line Width"))),
    # Point Style: "No Point" first; the scheme that may bring markers back stays.
    ("Points", "points-markers", "Markers", "Point Style", 0,
     (("Point Style", "Point Size", "Point Color"), ()),
     (("Point Style", "Point Style Variable"), ("Point Size", "Point Color"))),
    # Fill: Nothing, Solid color, ...
    ("Function", "function", "Fill", "Fill", 1,
     (("Fill",), ("Fill From Function",)),
     (("Fill", "Fill From Function"), ())),
    # Style, on the Fill tab with the colours: Solid, Pattern, Noise, Gradient.
    ("Bars", "bars", "Fill", "Style", 1,
     (("Style", "Solid Color 1"), ("Pattern Size",)),
     (("Pattern Size", "Pattern Line Color"), ("Solid Color 1",)), "Pattern Size"),
)


def to_the_top(lines):
    """The list wheeled back to its top, where the opened row's triangle is in sight again."""
    lines.display.xdotool("mousemove", *lines.wheel)
    for _ in range(30):
        lines.display.xdotool("click", 4)
    lines.display.settle(0.6)


def switched(road, title, what, group, line, item, before, after, then=None):
    lines = road.add(title, what)
    lines.at(line, group=group)
    expect(lines, f"{what}-before", *before)
    choose(lines, what, line, item, group=group)
    if then:
        lines.at(then, group=group)
    expect(lines, f"{what}-after", *after)
    return lines


def lines_colour(road):
    """The straight lines' Line tab: the line style's own colour beside the column of colours."""
    lines = road.add("Lines", "lines-colour")
    lines.at("Line Style", group="Line")
    expect(lines, "lines-colour", ("Line Style", "Line Style Color", "Line Width", "Line Color", "Line Color Method"), ())
    return lines


def box_statistics(road):
    """The box's statistics under its data's lines: a row each with its value."""
    lines = road.add("Box", "box-statistics")
    choose(lines, "box-values", "Values", COLUMN["x"])
    lines.at("Statistics", group="Data")
    expect(lines, "box-statistics", ("Statistics", "Box Type"), ())
    x, y, w, h = lines.widgets.now()["Statistics"]
    image, _ = screens.shot(road.display, "f-box-statistics-table")
    left, top = lines.window.at(x, y)
    # Rows of text: ink in both the names' and the values' columns.
    names = screens.ink(image, (left, top, left + 140, top + h))
    values = screens.ink(image, (left + 150, top, left + w, top + h))
    screens.check(h >= 8 * 20 and names > 200 and values > 200,
                  f"the statistics table ({w}x{h}) shows {names} and {values} dark pixels of names and values")
    return lines


def fit(road):
    """Function Type: Scale, Linear, Quadratic, Cubic, Polynomial | Sum | Arbitrary | Exponential, Power | ...
    The confidence and the expression areas lie above the parameters, next to each other."""
    lines = road.add("Fit", "fit")
    lines.at("Confidence Option")
    expect(lines, "fit-linear", ("Confidence Option", "Confidence Percentage"), ("Expression",))
    choose(lines, "fit-arbitrary", "Function Type", 6)
    lines.at("Expression")
    expect(lines, "fit-arbitrary", ("Expression", "Presets"), ("Confidence Option", "Confidence Percentage"))
    lines.at("Draw Guess")
    expect(lines, "fit-arbitrary-guess", ("Draw Guess", "Value Error Type"), ())
    choose(lines, "fit-power", "Function Type", 8)
    lines.at("Confidence Option")
    expect(lines, "fit-power", ("Confidence Option", "Confidence Percentage"), ("Expression", "Presets"))
    return lines


def pivot(road):
    lines = road.add("Pivot", "pivot")
    lines.at("Rows")
    expect(lines, "pivot-no-rows", ("Rows", "Columns"), ("Row Are Categories",))
    choose(lines, "pivot-number-rows", "Rows", COLUMN["x"])
    expect(lines, "pivot-number-rows", ("Rows", "Row Are Categories"), ())
    choose(lines, "pivot-text-rows", "Rows", COLUMN["g"])
    expect(lines, "pivot-text-rows", ("Rows", "Columns"), ("Row Are Categories",))
    return lines


def road(display):
    r = Road(display, "k", CSV)
    steps = [(k[1], lambda k=k: switched(r, *k)) for k in KINDS]
    steps += [(f.__name__, lambda f=f: f(r)) for f in (lines_colour, box_statistics, fit, pivot)]
    # AMBREL_KINDS=box,fit: those kinds only.
    only = os.environ.get("AMBREL_KINDS")
    steps = [(name, step) for name, step in steps if not only or name in only.split(",")]
    # Three kinds to a graph (the strip holds ten cards in sight), the new row
    # the list's last; a row taller than the list gets the graph to itself
    # (the next one's row would be added out of sight).
    tall = ("box", "box_statistics", "fit")
    in_graph, before = 0, None
    for n, (name, step) in enumerate(steps):
        if n and (in_graph == 3 or before in tall):
            in_new_graph(r, f"k{n}")
            in_graph = 0
        to_the_top(step())
        in_graph, before = in_graph + 1, name
    screens.no_faults(display)


def main():
    screens.road_arguments()
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
