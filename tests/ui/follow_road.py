#!/usr/bin/python3
"""The lines of a command's opened row follow its choices, by real input
under a real X server (Xvfb, XTEST through xdotool).

Each kind is added by its title in the Commands menu, its row opened, and
its main choice switched in its pop-up (or its check box clicked) with the
mouse; the controls the screen shows (the frame log's labelled controls,
which are labelled by their settings' names) then hold the lines of the new
choice and no longer those of the old one:
  - Bracket: between two points it shows its points and connector; placed
    above the plot, the axis range and the ends' distance and depth
    instead; placed up between two points, the vertical points.
  - Text: in a corner its anchor and offset; at a coordinate the
    coordinate and its alignment instead.
  - Stock: bars with ticks fill no boxes: the Fill tab goes.
  - Magnify: without axes in the box, no tick font.
  - Graphic: a picture shows its well; a QR code its text and colour,
    and no well; a graph the graph it shows.
  - ND Fit: each input row's name, column and Include box; the expression
    and its residuals' kind only for the arbitrary model, every line in
    sight in the row's box.
  - Group: its opener and closer rows are as wide as the list's other rows;
    drawn or excluded, its name, visibility and mask; hidden while Logical
    is true, the Logical expression too.

    follow_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from command_kinds_road import in_new_graph  # noqa: E402
from guide_road import Road  # noqa: E402
from screens import check, command_rows, pick_from_pop_up, shot, shot_until  # noqa: E402

CSV = "x,y,z\n1,2,3\n2,4,1\n3,3,2\n4,5,4\n"


def shown(lines):
    return set(lines.widgets.now())


def expect(lines, what, present, absent, seconds=15):
    """Waits until the screen shows the lines `present` and none of `absent`; a screenshot to look at."""
    def ready():
        now = shown(lines)
        return all(n in now for n in present) and not any(n in now for n in absent)
    try:
        lines.display.wait_for(ready, seconds, what)
    except AssertionError:
        pass  # the checks below say what is missing
    shot(lines.display, f"f-{what}")
    now = shown(lines)
    for name in present:
        check(name in now, f"{what}: no {name!r} line on the screen ({sorted(now)})")
    for name in absent:
        check(name not in now, f"{what}: the {name!r} line is still on the screen")


def choose(lines, what, line, item, group=None):
    """The item (from 0, among the pop-up's titled items) picked in the line's pop-up."""
    pick_from_pop_up(lines.display, f"f-{what}-pop-up", lines.at(line, group=group), item)


def click_control(lines, name):
    lines.at(name)
    x, y, w, h = lines.widgets.now()[name]
    lines.display.click(*lines.window.at(x + w // 2, y + h // 2))
    lines.display.settle(1.0)


def bracket(road):
    lines = road.add("Bracket", "bracket")
    expect(lines, "bracket-between-points", ("Position", "Starting Point", "Ending Point", "Horizontal Connector"),
           ("Axis Range", "Axis Width", "Starting Point Vertical", "Vertical Connector"))
    # Position: Horizontal, Vertical | Left, Right, Above, Below.
    choose(lines, "bracket-above", "Position", 4)
    expect(lines, "bracket-above", ("Axis Range", "Axis Offset", "Axis Width"),
           ("Starting Point", "Horizontal Connector", "Axis Range Vertical"))
    choose(lines, "bracket-vertical", "Position", 1)
    expect(lines, "bracket-vertical", ("Starting Point Vertical", "Ending Point Vertical", "Vertical Connector"),
           ("Axis Range", "Starting Point", "Horizontal Connector"))


def text(road):
    lines = road.add("Text", "text")
    expect(lines, "text-inside", ("Position", "Inside Anchor", "Inside Offset"),
           ("Inside Coordinate", "Left/Right Anchor", "Top/Bottom Anchor"))
    # Position: Inside, Inside (CCW), Inside (CW) | Coordinate | ...
    choose(lines, "text-coordinate", "Position", 3)
    expect(lines, "text-coordinate", ("Inside Coordinate", "Inside Coordinate Alignment"),
           ("Inside Anchor", "Inside Offset"))


def stock(road):
    lines = road.add("Stocks", "stock")
    lines.open_group("Markers")
    strip = lines.groups()
    check(strip and "Fill" in strip[1], f"the stock's candlesticks have no Fill tab: {strip}")
    # Drawing Type: Candlestick, Open-High-Low-Close.
    choose(lines, "stock-bars", "Drawing Type", 1)
    lines.display.wait_for(lambda: lines.groups() and "Fill" not in lines.groups()[1], 15, "the Fill tab gone")
    shot(road.display, "f-stock-bars")
    check("Fill" not in lines.groups()[1], f"bars with ticks keep a Fill tab: {lines.groups()[1]}")


def magnify(road):
    lines = road.add("Magnification", "magnify")
    lines.at("Draw Axes", group="Axes")
    expect(lines, "magnify-axes", ("Draw Axes", "Axis Font", "Grid Option"), ())
    click_control(lines, "Draw Axes")
    expect(lines, "magnify-no-axes", ("Draw Axes", "Grid Option"), ("Axis Font",))


def graphic(road):
    lines = road.add("Graphic", "graphic")
    expect(lines, "graphic-image", ("Graphic Type", "Picture", "Select picture"), ("Which Graph", "QR Text"))
    # Graphic Type: Image, Graph, QR code, 3D view.
    choose(lines, "graphic-qr", "Graphic Type", 2)
    expect(lines, "graphic-qr", ("QR Text", "QR Color"), ("Picture", "Select picture", "Which Graph"))
    choose(lines, "graphic-graph", "Graphic Type", 1)
    expect(lines, "graphic-graph", ("Which Graph",), ("Picture", "QR Text"))


def nd_fit(road):
    lines = road.add("Multivariable Fit", "ndfit")
    expect(lines, "ndfit-linear", ("Input Name", "Input Column", "Include", "Add Input", "Fit Type"),
           ("Arbitrary Expression",))
    # Fit Type: Linear, Linear no constant, Arbitrary.
    choose(lines, "ndfit-arbitrary", "Fit Type", 2)
    expect(lines, "ndfit-arbitrary", ("Arbitrary Expression", "Value Error Type"), ())


def group(road):
    """Commands › Group adds two rows, the opener (open) and the closer, at
    the list's foot; both no wider than the graph's own rows above them."""
    display, w, h = road.display, road.w, road.h
    road.close_opened()
    before, _ = shot(display, "f-group-before")
    listed = len(command_rows(before, w, h))
    screens.choose_titled(display, "Commands", screens.COMMANDS_MENU, "Group")
    added = shot_until(display, "f-group-added", lambda i: len(command_rows(i, w, h)) == listed + 2)
    rows = command_rows(added, w, h)
    check(len(rows) == listed + 2, f"Group added {len(rows) - listed} rows, not its opener and closer")
    right = max(r[2] for r in rows[:-2])
    for name, row in (("opener", rows[-2]), ("closer", rows[-1])):
        check(row[0] == rows[0][0] and row[2] <= right + 1,
              f"the group's {name} row {row} is wider than the list's rows (right edge {right})")
    check(rows[-2][3] - rows[-2][1] > 60, f"the group's opener row {rows[-2]} is not open")
    lines = screens.SettingLines(display, road.window, road.log, rows[-2][0], (rows[-2][0] + 200, h - 60),
                                 (rows[0][1] + 20, h - 100))
    expect(lines, "group-drawn", ("Name", "Visibility", "Mask"), ("Logical",))
    # Visibility: Drawn, Hidden, Excluded, Drawn not in the axis ranges | Hidden while Logical is true, ...
    choose(lines, "group-hidden-while", "Visibility", 4)
    expect(lines, "group-hidden-while", ("Name", "Visibility", "Logical", "Mask"), ())
    choose(lines, "group-excluded", "Visibility", 2)
    expect(lines, "group-excluded", ("Name", "Visibility", "Mask"), ("Logical",))


def road(display):
    r = Road(display, "f", CSV)
    for n, kind in enumerate((bracket, text, stock, magnify, graphic, nd_fit, group)):
        # Each kind in a graph of its own: its row the list's last, the rows before it closed.
        if n:
            in_new_graph(r, kind.__name__)
        kind(r)
    screens.no_faults(display)


def main():
    screens.road_arguments()
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
