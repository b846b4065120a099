#!/usr/bin/python3
"""Two more of the guide's worked roads (docs/application.md, "Worked
roads"), followed by their own words under a real X server (Xvfb) with real
input (XTEST through xdotool), each from a CSV file of one's own.

A histogram with a fitted curve: Commands › Histogram, its Data the column
of measurements: the bars are drawn. The row's gear › "Extract histogram
data as columns" adds the table's Location and Value columns, which follow
the bins. Commands › Fit, X the Location column, Y the Value column,
Function Type "Arbitrary" and the guide's bell curve typed as its
Expression: the fitted curve is drawn over the bars (pixels of the fit's
dark line inside the bars' blue, which were blue before). A fit with
starting values: the constants' rows come, one per constant, and the
starting values typed into them (the bell's middle and spread) are kept by
the fit's next run. The parameter table's rows chosen (a click, Shift and a
click on the last) and Ctrl+C: another program (xclip) reads the rows on the
clipboard, each value and error by its name, the middle near the
measurements' mean.

An expression column and a t-test variable: the table's plus button ›
Expression Column, "a+b" typed as its formula: the new column's title
clicked and Ctrl+C, the clipboard holds the sums. Data › the two-sample
t-test, named by typing, its First and Second the two columns: its p value
line shows a number.

The guide's pictures (guide-*.png, parts of the screen) are written beside
the screenshots; docs/images/application holds them as palette PNGs.

A graph sized for a journal: a line plot, then the graph's Canvas row:
Drawing Size Method "Specified Size" and Drawing Size "85mm, 60mm" typed
(the graph on the screen is a page of that size, 241 by 170 points, amid
a backdrop); File › Export
Graph… with PNG chosen in the format list and 300 in the resolution
pop-up writes a PNG of 1004 by 709 pixels that says 300 dpi, and as PDF a
page whose MediaBox is 240.9 by 170.1 points.

The guide's pictures of settings panels, made only when their steps are
named in AMBREL_UI_STEPS (scripts/make-screenshots names them), each
checked for what it shows: a fit's Data page with the straight line and
with Polynomial picked (the Polynomial Order line comes); a histogram's
with binned bars (their Spacing line) and with Smooth picked (the kernel
width's lines instead); an extra axis's label rotation turned by a drag on
its dial (the field beside it follows); a pre-release build's scalar
field's Display Coloring segments, the last one clicked; and a picture
chosen through Select… of a graphic command (the well shows it), then
Crop…: the crop sheet, a crop dragged across the picture's top left
quarter veiling the rest.

    guide_figures_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder. Screenshots go to the folder when given (to be
looked at), else to the test's temporary folder."""
import os
import re
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import all_windows, changed_pixels, check, choose, pick_from_pop_up, shot, shot_until  # noqa: E402
from guide_road import Road  # noqa: E402
import copy_export_road as export  # noqa: E402
from fit_movie_road import clipboard_text, number, parameters  # noqa: E402
from kinds_road import TTESTS, TWO_SAMPLE_TTEST, control_middle  # noqa: E402
from funclib_road import pre_release_bundle  # noqa: E402
from settings_road import dial_centre  # noqa: E402
import image_crop_road as crop  # noqa: E402
from table_menus_road import PANE_LEFT, PLUS, SECOND_TITLE, TITLES, expression_column_from_plus  # noqa: E402
from PIL import Image  # noqa: E402

PROGRAM = screens.road_arguments()
HISTOGRAM_ROW, FIT_ROW, PLOT_ROW = "Histogram", "Fit", "Plot"
# "Arbitrary" among the titled items of the fit's Function Type pop-up, and
# the guide's bell curve: every name but x is a constant the fit finds.
ARBITRARY_ITEM = 6
# Polynomial among them, and Smooth among the histogram's Bar Type items.
POLYNOMIAL_ITEM, SMOOTH_ITEM = 4, 6
# The extra axis among the Commands menu's items, and the scalar field a
# pre-release build's menu offers after the histogram.
EXTRA_AXIS_ROW, SCALAR_FIELD_ROW = "Extra Axis", "Scalar Field"
GAUSSIAN = "a*exp(-((x-c)/s)^2/2)"
# The gear's place in a row (points from its left) and the histogram's
# gear menu's "Extract histogram data as columns" (its second row).
GEAR, EXTRACT_ITEM = 254, 1
# The graph's own rows under a new graph: Style, Canvas, Axes.
CANVAS = 1
MM = 72 / 25.4
# The fit's parameter table: a row's height (points).
PARAMETER_ROW = 20
# The expression column's road: two columns to add up.
A = list(range(12))
B = [(x * 7) % 5 + x / 2 for x in A]


def bar_blue(image, box):
    """The histogram's fill: a light blue (about 150, 160, 230)."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    return (part[:, :, 2] > 200) & (part[:, :, 2] - part[:, :, 0] > 50) & (part[:, :, 1] < 200)


def dark(image, box):
    x0, y0, x1, y1 = box
    return (image[y0:y1, x0:x1] < 110).all(axis=2)


# The view's backdrop around a graph of a size of its own.
BACKDROP = 127


def page_size(image, box):
    """The width and height of the graph's page amid the backdrop: the longest
    runs of other pixels through the box's middle (a stray backdrop-grey
    pixel of the graph's own ink does not cut them)."""
    x0, y0, x1, y1 = box
    other = (np.abs(image[y0:y1, x0:x1] - BACKDROP) > 3).any(axis=2)

    def longest(line):
        return max((b - a for a, b in screens.runs(line, 3)), default=0)
    return longest(other[(y1 - y0) // 2]), longest(other[:, (x1 - x0) // 2])


def constants_box(widgets, win):
    """The constants' value fields' band: from c's field to s's, on the screen."""
    shown = widgets.now()
    (cx, cy, cw, ch), (sx, sy, sw, sh) = shown["c"], shown["s"]
    x0, y0 = win.at(min(cx, sx), min(cy, sy))
    return x0, y0, x0 + max(cw, sw), y0 + abs(sy - cy) + max(ch, sh)


def figure(display, image, name, box):
    """The guide's picture: the part of the screen that shows the road's result."""
    x0, y0, x1, y1 = box
    Image.fromarray(image[y0:y1, x0:x1].astype(np.uint8)).save(
        os.path.join(screens.SHOTS or display.folder, name + ".png"))


def gear_item(display, road, item, name):
    """Clicks the item (from 0) of the opened row's gear menu."""
    left, top = road.opened
    before = all_windows(display)
    display.click(left + GEAR + 9, top + 14)
    _, _, rows = screens.popup_rows(display, before, name)
    check(len(rows) > item, f"the gear's menu shows {len(rows)} rows, not more than {item}")
    a, b, x = rows[item]
    display.click(x + 8, (a + b) // 2)
    display.settle(1.5)


def histogram_with_a_fitted_curve(display):
    rng = np.random.default_rng(7)
    sizes = np.round(rng.normal(10, 2, 300), 2)
    road = Road(display, "h", "size\n" + "".join(f"{v}\n" for v in sizes))
    # Room for the fit's tall row (its table and readouts above its settings).
    display.xdotool("windowsize", "--sync", road.window, 1560, 980)
    display.settle(0.8)
    _, _, road.w, road.h = display.geometry(road.window)
    screens.room_for_commands(display, road.w, road.h, 600, "h-room")
    # 1. Commands › Histogram, Data: the measurements ("#", size).
    lines = road.add(HISTOGRAM_ROW, "histogram")
    empty, _ = shot(display, "h04-nothing-drawn")
    pick_from_pop_up(display, "h05-data-pop-up", lines.at("Data"), 1)
    bars = shot_until(display, "h06-bars", lambda i: bar_blue(i, road.graph).sum() > 2000)
    blue = bar_blue(bars, road.graph)
    check(blue.sum() > 2000, f"the histogram draws no bars ({blue.sum()} blue pixels)")
    # 2. The gear's "Extract histogram data as columns": Location and Value in the table.
    table = (220, 100, 900, 130)
    before, _ = shot(display, "h07-before-extract")
    gear_item(display, road, EXTRACT_ITEM, "h08-gear-menu")
    extracted = shot_until(display, "h09-extracted", lambda i: changed_pixels(before, i, table) > 200)
    check(changed_pixels(before, extracted, table) > 200, "no columns were added to the table's header")
    # 3. Commands › Fit: X Location, Y Value ("#", size, Location, Value), the function type.
    lines = road.add(FIT_ROW, "fit")
    pick_from_pop_up(display, "h10-x-pop-up", lines.at("X"), 2)
    pick_from_pop_up(display, "h11-y-pop-up", lines.at("Y"), 3)
    pick_from_pop_up(display, "h12-type-pop-up", lines.at("Function Type"), ARBITRARY_ITEM)
    display.click(*lines.at("Expression"))
    display.settle(0.6)
    display.key("ctrl+a")
    display.type(GAUSSIAN)
    display.key("Return")
    # The fit's line: dark pixels away from what was dark with the bars alone
    # (their outlines, the axes), across the bars' columns, some of them
    # where the bars' blue was.
    ys, xs = np.nonzero(blue)
    x0, y0 = road.graph[0], road.graph[1]
    across = (x0 + int(xs.min()), y0, x0 + int(xs.max()) + 1, road.graph[3])
    was_dark = screens.near(dark(bars, across), 1)
    inside = blue[:, xs.min():xs.max() + 1] & ~screens.near(~blue, 2)[:, xs.min():xs.max() + 1]

    def curve(image):
        new = dark(image, across) & ~was_dark
        return int(new.sum()), int((new & inside).sum())
    fitted = shot_until(display, "h13-curve-over-bars", lambda i: curve(i)[0] > 150 and curve(i)[1] > 20)
    drawn, over = curve(fitted)
    check(drawn > 150 and over > 20,
          f"no fitted curve over the bars ({drawn} new dark pixels across them, {over} inside them)")
    # 4. Starting values typed into the constants' rows: the middle and the spread.
    widgets, win = lines.widgets, lines.window
    display.wait_for(lambda: all(n in widgets.now() for n in ("a", "c", "s")), 20, "the constants' rows")
    lines.at("c")
    untyped, _ = shot(display, "h14-constants")
    typed_in = constants_box(widgets, win)
    for name, value in (("c", "9"), ("s", "2")):
        lines.at(name)
        x, y, w, h = widgets.now()[name]
        display.click(*win.at(x + w // 2, y + h // 2))
        display.settle(0.6)
        display.key("ctrl+a")
        display.type(value)
        display.key("Return")
        display.settle(1.0)
    lines.at("c")
    started = shot_until(display, "h15-starting-values",
                         lambda i: curve(i)[0] > 150 and changed_pixels(untyped, i, typed_in) > 15)
    check(curve(started)[0] > 150, "the fitted curve went with the starting values")
    check(changed_pixels(untyped, started, typed_in) > 15, "the constants' fields do not show the values typed")
    # 5. The parameter table's rows chosen (a click, Shift and a click), Ctrl+C: the values and their errors.
    lines.at("Parameters")
    x, y, w, h = widgets.now()["Parameters"]
    left, top = win.at(x, y)
    rows = h // PARAMETER_ROW
    display.click(left + 40, top + PARAMETER_ROW // 2)
    display.settle(0.5)
    display.xdotool("keydown", "shift")
    display.click(left + 40, top + (rows - 1) * PARAMETER_ROW + PARAMETER_ROW // 2)
    display.xdotool("keyup", "shift")
    display.settle(0.5)
    display.key("ctrl+c")
    display.wait_for(lambda: "SE c" in clipboard_text(display), 10, "the parameter table on the clipboard")
    copied = parameters(clipboard_text(display))
    check(len(copied) == rows and all(n in copied for n in ("a", "c", "s", "SE a", "SE c", "SE s")),
          f"the copied table is not the {rows} rows chosen, values and errors: {copied}")
    middle, spread, error = number(copied["c"]), abs(number(copied["s"])), number(copied["SE c"])
    check(abs(middle - float(np.mean(sizes))) < 0.6,
          f"the copied middle c is {middle}, the measurements' mean {np.mean(sizes):.3g}")
    check(1 < spread < 3 and 0 < error < 1,
          f"the copied spread {spread} or the middle's error {error} is not the bell's")
    # The guide's picture: the graph, the constants with their starting values and the chosen rows.
    lines.at("Residual")
    x, y, w, h = widgets.now()["Residual"]
    copied_shot, _ = shot(display, "h16-copied")
    figure(display, copied_shot, "guide-fit-starting-values",
           (road.graph[0] - 10, road.graph[1] - 10, road.w, win.at(x, y + h)[1] + 8))
    screens.no_faults(display)


def graph_sized_for_a_journal(display):
    road = Road(display, "j", "time,a\n" + "".join(f"{t},{(t * 37) % 11}\n" for t in range(20)))
    road.add(PLOT_ROW, "plot")
    # 1. The Canvas row: Specified Size, 85 mm by 60 mm.
    lines = road.open_row(CANVAS, "canvas")
    pick_from_pop_up(display, "j05-size-method", lines.at("Drawing Size Method"), 1)  # Size of the View, Specified Size
    display.settle(1.0)
    before, _ = shot(display, "j06-before-size")
    display.click(*lines.at("Drawing Size"))
    display.settle(0.6)
    display.key("ctrl+a")
    display.type("85mm, 60mm")
    display.key("Return")
    # On the screen the graph is a page of its own size: white, 241 by 170 points, amid a backdrop.
    sized = shot_until(display, "j07-sized", lambda i: abs(page_size(i, road.graph)[0] - 85 * MM) <= 2)
    wide, high = page_size(sized, road.graph)
    check(abs(wide - 85 * MM) <= 2 and abs(high - 60 * MM) <= 2,
          f"the graph on the screen is {wide} by {high} points, not {85 * MM:.0f} by {60 * MM:.0f}")
    # 3. Export Graph…: PNG chosen in the format list and 300 dpi; then a
    # name typed with ".pdf" (names that do not begin one another: the
    # chooser's completion of a typed name would take the Return).
    for typed, fmt, dpi in (("figure", "PNG", "300"), ("page.pdf", None, None)):
        export.open_export_chooser(display, os.path.join(display.folder, typed))
        if fmt:
            export.pick(display, export.FORMAT_LIST, export.FORMATS.index(fmt), "j08-formats")
            export.pick(display, export.RESOLUTION_POP_UP, export.RESOLUTIONS.index(dpi), "j09-resolutions")
            display.click(400, 14)  # back in the name, where Return saves
        shot(display, f"j10-{typed}-chosen")
        display.key("Return")
        written = os.path.join(display.folder, typed if "." in typed else f"{typed}.png")
        display.wait_for(lambda: os.path.exists(written) and os.path.getsize(written) > 0, 20, f"the exported {written}")
        display.settle(1.0)
    picture = Image.open(os.path.join(display.folder, "figure.png"))
    dpi = picture.info.get("dpi", (0, 0))
    check(abs(dpi[0] - 300) < 1 and abs(dpi[1] - 300) < 1, f"the PNG says {dpi} dpi, not 300")
    wide, high = 85 * MM * 300 / 72, 60 * MM * 300 / 72
    check(abs(picture.size[0] - wide) <= 1 and abs(picture.size[1] - high) <= 1,
          f"the PNG is {picture.size[0]} by {picture.size[1]} pixels, not {wide:.0f} by {high:.0f}")
    with open(os.path.join(display.folder, "page.pdf"), "rb") as f:
        boxes = re.findall(rb"/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\]", f.read())
    check(len(boxes) == 1, f"the PDF has {len(boxes)} pages' boxes, not 1")
    x0, y0, x1, y1 = (float(v) for v in boxes[0])
    check(abs(x1 - x0 - 85 * MM) < 0.5 and abs(y1 - y0 - 60 * MM) < 0.5,
          f"the PDF's page is {x1 - x0:.1f} by {y1 - y0:.1f} points, not {85 * MM:.1f} by {60 * MM:.1f}")
    screens.no_faults(display)


def expression_column_and_t_test(display):
    road = Road(display, "e", "a,b\n" + "".join(f"{a},{b}\n" for a, b in zip(A, B)))
    window = screens.ModelWindow(display, road.window)
    opened, _ = shot(display, "e02-opened")
    cells = (PLUS - 16, 140, 960, road.h - 30)
    # 1. The table's plus button › Expression Column: its formula typed at once.
    expression_column_from_plus(display, window, opened, "e03-plus-menu")
    display.type("a+b")
    display.key("Return")
    display.settle(1.0)
    # The new column's title clicked (it follows a), Ctrl+C: its cells are the sums.
    display.click(*window.at(SECOND_TITLE, (TITLES[0] + TITLES[1]) // 2))
    display.settle(0.8)
    display.key("ctrl+c")
    # A new column is named after its kind: its title comes first.
    display.wait_for(lambda: clipboard_text(display).split()[:1] == ["Expression"] and
                     len(clipboard_text(display).split()) == len(A) + 1, 10, "the copied column")
    copied = [float(v) for v in clipboard_text(display).split()[1:]]
    check(all(abs(c - (a + b)) < 1e-6 for c, a, b in zip(copied, A, B)),
          f"the expression column is not a+b: {copied[:4]}")
    summed = shot_until(display, "e03c-summed", lambda i: changed_pixels(opened, i, cells) > 1500)
    figure(display, summed, "guide-expression-column", (0, 113, 560, 340))
    # 2. Data › the two-sample t-test, named by typing; First a, Second b.
    widgets = screens.LabelledWidgets(road.log)
    screens.submenu_titled(display, "Data", TTESTS, TWO_SAMPLE_TTEST, "e03d-t-test")
    display.type("pab")
    display.key("Return")
    display.settle(1.0)
    _, (x, y, w, h) = control_middle(widgets, window, "p value")
    left, top = window.at(x, y)
    box = (left + 2, top + 2, left + w - 2, top + h - 2)
    without, _ = shot(display, "e04-t-test-added")
    for label, item in (("First", 1), ("Second", 2)):  # "#", a, b
        at, _ = control_middle(widgets, window, label)
        pick_from_pop_up(display, f"e05-{label}", at, item)
    tested = shot_until(display, "e06-tested", lambda i: changed_pixels(without, i, box) > 40)
    check(changed_pixels(without, tested, box) > 40, "the t-test's p value line shows no new number")
    x, y, w, h = widgets.now()["First"]
    row_top = window.at(x, y)[1] - 40
    figure(display, tested, "guide-t-test", (0, row_top, PANE_LEFT, min(road.h, row_top + 240)))
    screens.no_faults(display)


def with_room(display, road, name):
    """The window made tall and the command list given most of it, for a tall row."""
    display.xdotool("windowsize", "--sync", road.window, 1560, 980)
    display.settle(0.8)
    _, _, road.w, road.h = display.geometry(road.window)
    screens.room_for_commands(display, road.w, road.h, 560, name)


def settings_page(road, lines, first):
    """The opened row's settings page on the screen: the list scrolled until
    the page's `first` line lies just under the top of the list, then from
    the tabs' strip over it down to the row's foot (its selection frame),
    across the row."""
    rows = screens.command_rows(road.before, road.w, road.h)
    band = lines.band
    lines.band = (rows[0][1] + 40, rows[0][1] + 80)
    lines.at(first)
    lines.band = band
    image, _ = shot(road.display, f"{road.name}-page")
    (_, y, _, _), _ = lines.groups()
    top = lines.window.at(0, y)[1]
    column = image[top:, rows[0][0] + 100]
    marks = np.where(np.abs(column - screens.SELECTION).sum(axis=1) < 30)[0]
    check(len(marks) > 0, "the opened row's foot is not to be seen")
    return image, (rows[0][0] - 2, top, rows[0][2] + 2, top + int(marks[-1]) + 2)


def side_by_side(display, name, parts):
    """The guide's picture of two or more screen parts (image, box) next to
    each other on the window's grey, with a gap between them."""
    gap = 16
    width = sum(box[2] - box[0] for _, box in parts) + gap * (len(parts) + 1)
    height = max(box[3] - box[1] for _, box in parts) + 2 * gap
    joined = Image.new("RGB", (width, height), (246, 245, 244))
    x = gap
    for image, (x0, y0, x1, y1) in parts:
        joined.paste(Image.fromarray(image[y0:y1, x0:x1].astype(np.uint8)), (x, gap))
        x += x1 - x0 + gap
    joined.save(os.path.join(screens.SHOTS or display.folder, name + ".png"))


def fit_models(display):
    """A fit's Data page with the straight line, then with Polynomial picked
    as its Function Type: the Polynomial Order line comes under the type's."""
    xs = list(range(12))
    road = Road(display, "m", "x,y\n" + "".join(f"{x},{1 + 0.8 * x - 0.04 * x * x + (x % 3) * 0.2:.3f}\n"
                                                  for x in xs))
    with_room(display, road, "m-room")
    lines = road.add(FIT_ROW, "fit")
    pick_from_pop_up(display, "m02-x", lines.at("X"), 1)
    pick_from_pop_up(display, "m03-y", lines.at("Y"), 2)
    linear = settings_page(road, lines, "X")
    check("Polynomial Order" not in lines.widgets.now(), "a straight-line fit shows the polynomial order")
    pick_from_pop_up(display, "m05-type", lines.at("Function Type"), POLYNOMIAL_ITEM)
    display.wait_for(lambda: lines.widgets.now().get("Polynomial Order"), 15, "the Polynomial Order line")
    display.settle(1.0)
    side_by_side(display, "guide-fit-models", [linear, settings_page(road, lines, "X")])


def histogram_pages(display):
    """A histogram's Data page with binned bars (the bins' spacing and step),
    then with Smooth picked as its Bar Type (the kernel width's choice and
    slider in their place)."""
    rng = np.random.default_rng(3)
    road = Road(display, "p", "size\n" + "".join(f"{v}\n" for v in np.round(rng.normal(10, 2, 200), 2)))
    with_room(display, road, "p-room")
    lines = road.add(HISTOGRAM_ROW, "histogram")
    pick_from_pop_up(display, "p02-data", lines.at("Data"), 1)
    bins = settings_page(road, lines, "Data")
    check("Spacing" in lines.widgets.now(), "the binned bars show no bins' spacing")
    pick_from_pop_up(display, "p04-bar-type", lines.at("Bar Type"), SMOOTH_ITEM)
    display.wait_for(lambda: lines.widgets.now().get("Width Option"), 15, "the kernel width's line")
    display.settle(1.0)
    smooth = settings_page(road, lines, "Data")
    check("Spacing" not in lines.widgets.now(), "the smooth curve still shows the bins' spacing")
    side_by_side(display, "guide-histogram-pages", [bins, smooth])


def lines_around(road, at, above, below):
    """The part of the screen across the opened row from `above` lines over
    the line at `at` (a screen point) to `below` lines under it."""
    rows = screens.command_rows(road.before, road.w, road.h)
    y = at[1] - screens.SETTING_LINE // 2
    return (rows[0][0] - 2, y - above * screens.SETTING_LINE - 3, rows[0][2] + 2,
            y + (below + 1) * screens.SETTING_LINE + 3)


def rotation_dial(display):
    """An extra axis's Label Rotation turned by a drag on its dial, up and
    to the right from its middle: the field beside it shows the angle."""
    road = Road(display, "r", "x,y\n1,2\n2,3\n3,5\n")
    with_room(display, road, "r-room")
    lines = road.add(EXTRA_AXIS_ROW, "axis")
    at = lines.at("Label Rotation", group="Labels")
    upright, _ = shot(display, "r02-upright")
    cx, cy = dial_centre(upright, at)
    display.drag(cx, cy, cx + 40, cy - 30, steps=6)
    display.xdotool("mousemove", cx - 200, cy + 80)
    field = (cx - 60, cy - 8, cx - 14, cy + 8)
    turned = shot_until(display, "r03-turned", lambda i: changed_pixels(upright, i, field) > 5)
    check(changed_pixels(upright, turned, field) > 5, "the field beside the dial does not show the angle turned to")
    figure(display, turned, "guide-rotation-dial", lines_around(road, at, 4, 0))


def segmented_choice(display):
    """A scalar field's Display Coloring, a row of segments, worked by a
    click on its last segment (in a pre-release build, whose Commands menu
    offers the scalar field)."""
    pre_release_bundle(display)
    road = Road(display, "c", "x,y,z\n1,2,3\n2,3,4\n3,5,6\n")
    with_room(display, road, "c-room")
    lines = road.add(SCALAR_FIELD_ROW, "field", screens.COMMANDS_MENU_PRE_RELEASE)
    lines.toggle_section("Coloring")
    at = lines.at("Display Coloring")
    before, _ = shot(display, "c02-first-segment")
    x, y, w, h = lines.widgets.now()["Display Coloring"]
    left, top = lines.window.at(x, y)
    segments = (left, top, left + w, top + h)
    display.click(left + w - w // 6, top + h // 2)
    display.xdotool("mousemove", left - 200, top + 80)
    chosen = shot_until(display, "c03-last-segment", lambda i: changed_pixels(before, i, segments) > 20)
    check(changed_pixels(before, chosen, segments) > 20, "the click on the last segment changed nothing")
    figure(display, chosen, "guide-segmented-control", lines_around(road, at, 1, 2))


def control(lines, label):
    """The middle of the labelled control on the screen, its line brought into sight."""
    lines.at(label)
    x, y, w, h = lines.widgets.now()[label]
    return lines.window.at(x + w // 2, y + h // 2)


def image_crop_sheet(display):
    """A picture chosen through Select… of a graphic command's Picture line
    (the well shows it), then Crop…: the crop sheet with a crop dragged
    across the picture's top left quarter."""
    road = Road(display, "i", "x,y\n1,2\n2,3\n")
    with_room(display, road, "i-room")
    picture = os.path.join(display.folder, "quadrants.png")
    crop.quadrants(picture)
    lines = road.add("Graphic", "graphic")
    display.click(*control(lines, "Select picture"))
    screens.type_into_open_panel(display, picture)
    chosen = shot_until(display, "i02-chosen", lambda i: min(crop.colour_counts(i, road.graph).values()) > 2000)
    check(min(crop.colour_counts(chosen, road.graph).values()) > 2000, "the graph does not show the picture chosen")
    x, y, w, h = lines.widgets.now()["Picture"]
    rows = screens.command_rows(road.before, road.w, road.h)
    top = lines.window.at(x, y)[1]
    well = (rows[0][0] - 2, top - screens.ROW_BAND, rows[0][2] + 2, top + h + 6)
    check(min(crop.colour_counts(chosen, well).values()) > 20, "the well shows no thumbnail of the picture")
    before = all_windows(display)
    display.click(*control(lines, "Crop picture"))
    sheet, ax, ay, aw, ah = screens.wait_new_window(display, before, 20, "the crop sheet")
    unveiled = shot_until(display, "i03-sheet",
                          lambda i: crop.colour_counts(i, (ax, ay, ax + aw, ay + ah))["green"] > 5000)

    def at(x, y):
        return (ax + crop.VIEW_LEFT + crop.SHIFT_X + x, ay + crop.VIEW_TOP + crop.VIEW_H - crop.SHIFT_Y - y)
    display.drag(*at(0, crop.SIDE // 2), *at(crop.SIDE // 2, crop.SIDE), steps=12)
    display.xdotool("mousemove", ax + aw + 80, ay + ah // 2)
    display.settle(1.0)
    spanned, _ = shot(display, "i04-cropped")
    # The veil over what the crop leaves out: the bottom right quarter darker than before the drag.
    x, y = at(crop.SIDE * 3 // 4, crop.SIDE // 4)
    check(int(unveiled[y, x].sum()) > int(spanned[y, x].sum()) + 60, "the crop dragged out left no veil in the sheet")
    side_by_side(display, "guide-image-crop", [(chosen, well), (spanned, (ax, ay, ax + aw, ay + ah))])


# The steps that only make pictures of settings panels for the guide; run
# when named in AMBREL_UI_STEPS (scripts/make-screenshots names them).
PANEL_FIGURES = [fit_models, histogram_pages, rotation_dial, segmented_choice, image_crop_sheet]


def main():
    roads = [histogram_with_a_fitted_curve, expression_column_and_t_test, graph_sized_for_a_journal]
    asked = os.environ.get("AMBREL_UI_STEPS", "").split(",")
    screens.run_steps(roads + [step for step in PANEL_FIGURES if step.__name__ in asked], Display)


if __name__ == "__main__":
    main()
