#!/usr/bin/python3
"""Segmented choices and the command rows' icons under a real X server
(Xvfb, XTEST through xdotool), on the bundled CSV.

Graph › New Graph and Commands › Function add a function ("sin(x)" typed
into its Function field) whose opened row
shows its "Magnify Option" as segments side by side (All, Not In, Only In, Loupe). A click on the last
"Only In" segment selects it, and the graph no longer draws the curve
(it is drawn only by the Magnify command now); Ctrl+Z brings the first segment
and the curve back; the click again, and the document saved through the
save panel holds the choice (tag 3). Commands › Histogram and Commands ›
Pie add their rows: every row of the list shows a picture in its icon
area, the three kinds' pictures differing.

    segments_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import changed_pixels, check, command_rows, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
SETTING = "Magnify Option"
# The icon area of a row: right of the disclosure triangle, in the row's
# band (screen pixels from the row box's left and top).
ICON = (23, 2, 55, 26)


def icon_box(row):
    return (row[0] + ICON[0], row[1] + ICON[1], row[0] + ICON[2], row[1] + ICON[3])


def painted(image, box):
    """Pixels of the box that are no grey of the row's face: coloured or dark ink."""
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1].astype(int)
    spread = region.max(axis=2) - region.min(axis=2)
    return int(((spread > 40) | (region.max(axis=2) < 180)).sum())


def segments_box(widgets, model):
    box = model.display.wait_for(lambda: widgets.now().get(SETTING), 15, f"the {SETTING!r} segments")
    x, y, w, h = box
    left, top = model.at(x, y)
    return (left, top, left + w, top + h)


def choose_only_in(display, box):
    """Clicks the third of the four segments ("Only In": drawn only by the
    Magnify command), 60% along the control (the segments are as wide as
    their titles, All the narrowest)."""
    x0, y0, x1, y1 = box
    display.click(x0 + (x1 - x0) * 6 // 10, (y0 + y1) // 2)
    display.xdotool("mousemove", 2, 2)
    display.settle(1.0)


def segments(display, widgets, model, w, h):
    rows = screens.command_in_new_graph(display, "Function", w, h, ("s01-graph", "s02-function", "s03-function"),
                                        "the function command")
    box = segments_box(widgets, model)
    check(box[2] - box[0] > 150, f"the segments are {box[2] - box[0]} pixels wide: a pop-up, not four segments")
    x0, y0, x1, y1 = box
    first, third = (x0, y0, x0 + 30, y1), (x0 + (x1 - x0) * 5 // 10, y0, x0 + (x1 - x0) * 7 // 10, y1)
    graph_box = (975, 110, w - 10, rows[0][1] - 8)
    # A curve to draw: sin(x) typed into the Function field.
    empty, _ = shot(display, "s04-no-function")
    fx, fy, fw, fh = model.display.wait_for(lambda: widgets.now().get("Function"), 15, "the Function field")
    display.click(*model.at(fx + fw // 2, fy + fh // 2))
    display.settle(0.5)
    display.type("sin(x)")
    display.key("Return")
    display.xdotool("mousemove", 2, 2)
    before = shot_until(display, "s05-everywhere", lambda i: changed_pixels(empty, i, graph_box) > 300)
    check(changed_pixels(empty, before, graph_box) > 300, "the graph shows no function curve")

    choose_only_in(display, box)
    loupe = shot_until(display, "s06-only-in-magnify",
                       lambda i: changed_pixels(before, i, third) > 60 and changed_pixels(before, i, first) > 60)
    check(changed_pixels(before, loupe, third) > 60, "the third segment is not shown selected")
    check(changed_pixels(before, loupe, first) > 60, "the first segment still shows selected")
    gone = shot_until(display, "s07-curve-gone", lambda i: changed_pixels(before, i, graph_box) > 300)
    check(changed_pixels(before, gone, graph_box) > 300, "the graph still draws the curve outside the Magnify command")

    display.key("ctrl+z")
    undone = shot_until(display, "s08-undone", lambda i: changed_pixels(before, i, box) < 15, 10)
    check(changed_pixels(before, undone, box) < 15, "after Undo the segments do not show the first choice again")
    check(changed_pixels(before, undone, graph_box) < 100, "after Undo the graph does not draw the curve again")

    choose_only_in(display, box)
    shot_until(display, "s09-chosen-again", lambda i: changed_pixels(before, i, third) > 60)
    path = os.path.join(display.folder, "segments.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    functions = screens.saved_graph_dicts(path, lambda value: value.get("Type") == "Function")
    check(len(functions) == 1, f"the saved graph holds {len(functions)} functions")
    check(functions[0].get(SETTING) == 3, f"the saved {SETTING} is {functions[0].get(SETTING)!r}, not 3")


def icons(display, w, h):
    listed = command_rows(shot(display, "s10-before-kinds")[0], w, h)
    for title in ("Histogram", "Pie"):
        screens.choose_titled(display, "Commands", screens.COMMANDS_MENU, title)
        display.settle(1.0)
    display.xdotool("mousemove", 2, 2)
    image = shot_until(display, "s11-rows", lambda i: len(command_rows(i, w, h)) >= len(listed) + 2)
    rows = command_rows(image, w, h)
    check(len(rows) >= len(listed) + 2, f"{len(rows)} rows after adding two to {len(listed)}")
    # Closed rows are a band high; an open row's box is its band and its settings.
    for row in rows:
        check(painted(image, icon_box(row)) > 25, f"the row at {row} shows no icon")
    # The function's row, then the two added last.
    function_row = next(r for r in rows if r[3] - r[1] > 60)
    kinds = [function_row, rows[-2], rows[-1]]
    pictures = [image[b[1]:b[3], b[0]:b[2]].astype(int) for b in map(icon_box, kinds)]
    for i in range(len(pictures)):
        for j in range(i + 1, len(pictures)):
            differ = int((abs(pictures[i] - pictures[j]).sum(axis=2) > 60).sum())
            check(differ > 40, f"two kinds' icons look alike ({differ} pixels differ)")


def road(display):
    window, w, h, widgets, model = screens.start_logged(display, PROGRAM, [CSV])
    segments(display, widgets, model, w, h)
    icons(display, w, h)


def main():
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
