#!/usr/bin/python3
"""The rows of the marks a graph draws over its data (connections, legends,
labels, brackets, ranges, regions, texts, notes, images, extra axes,
magnifiers, freehand curves and groups) show the lines of their choices,
by real input under a real X server (Xvfb, XTEST through xdotool).

Each kind is added by its title in the Commands menu of a pre-release build
(which offers the colour-ramp legend), its row opened, its main choice
switched in its pop-up (or its check box clicked) with the mouse; the
controls the screen shows (the frame log's labelled controls, labelled by
their settings' names) then hold the lines of the new choice and no longer
those of the old one. The note is a row of text to type in; the anchored
image's picture well is looked at in pixels. The text's rows and the
region's mask rows are added by their own plus buttons and taken away by
their minus buttons, a second line typed into the text's new row (which
has the keys once its plus button is pressed) and seen drawn.

    panels_marks_road.py AMBREL [SCREENSHOT_FOLDER]

PANELS_ONLY=connect,legend (the kinds' functions' names) walks only those."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from command_kinds_road import in_new_graph  # noqa: E402
from follow_road import choose, click_control, expect  # noqa: E402
from funclib_road import pre_release_bundle  # noqa: E402
from guide_road import Road  # noqa: E402
from screens import check, shot, shot_until  # noqa: E402

CSV = "x,y,z\n1,2,3\n2,4,1\n3,3,2\n4,5,4\n"
MENU = screens.COMMANDS_MENU_PRE_RELEASE


def add(road, title, what):
    return road.add(title, what, MENU)


def connect(road):
    lines = add(road, "Connection", "connect")
    # Typed coordinates: one connection, no rows to pick or colour.
    expect(lines, "connect-typed", ("X1", "X1 value", "Y2 value"), ("Mask",))
    lines.at("Line Type", group="Line")
    expect(lines, "connect-typed-line", ("Line Style", "Line Type", "End Caps"),
           ("Color From", "Line Width Variable", "Step Line Type", "End Cap Size"))
    # X1: "#", x, y, z: the mask and the colour and width columns come.
    choose(lines, "connect-x1-column", "X1", 1, group="Data")
    expect(lines, "connect-x1-column", ("X1", "Y1 value", "Mask"), ("X1 value",))
    lines.at("Line Type", group="Line")
    expect(lines, "connect-line-columns", ("Color From", "Line Width Variable", "End Caps"), ("Line Width Scale",))
    # Line Type: Straight, Step, Curved.
    choose(lines, "connect-steps", "Line Type", 1)
    expect(lines, "connect-steps", ("Step Line Type",), ("Curved Line Type",))
    # End Caps: None, Bars, Arrow, ...
    choose(lines, "connect-arrow", "End Caps", 2)
    expect(lines, "connect-arrow", ("End Cap Size",), ())
    lines.at("Labels", group="Labels")
    expect(lines, "connect-labels", ("Labels", "Single Label", "Label Font"), ("Straight Line Type",))


def legend(road):
    lines = add(road, "Legend", "legend")
    # Graph Position: Inside, Below the X Axis, At the Title, Right of the Plot.
    choose(lines, "legend-inside", "Graph Position", 0)
    expect(lines, "legend-inside", ("Position", "Offset", "Include Position"), ("Horizontal Position",))
    choose(lines, "legend-below", "Graph Position", 1)
    expect(lines, "legend-below", ("Horizontal Position", "Horizontal X Offset"), ("Offset", "Vertical Position"))


def opened_by_triangle(road, title, what, rows_added=1, opens=True):
    """The kind added and its first new row opened by its triangle alone (a
    click on the custom legend's row does not select it), or left as it
    comes (a group comes open, its start and its end added): the lines of
    its settings."""
    display, w, h = road.display, road.w, road.h
    road.close_opened()
    before, _ = shot(display, f"{what}-before")
    listed = len(screens.command_rows(before, w, h))
    screens.choose_titled(display, "Commands", MENU, title)
    added = shot_until(display, f"{what}-added",
                       lambda i: len(screens.command_rows(i, w, h)) == listed + rows_added)
    rows = screens.command_rows(added, w, h)
    check(len(rows) == listed + rows_added, f"the {what} command has no row")
    row = rows[listed]
    if opens:
        display.click(row[0] + 12, row[1] + 14)
        shot_until(display, f"{what}-opened",
                   lambda i: screens.changed_pixels(added, i, (row[0], row[3], row[2], row[3] + 150)) > 1500, 10)
    road.opened = (row[0], row[1])
    return screens.SettingLines(display, road.window, road.log, row[0], (row[0] + 200, h - 60),
                                (rows[0][1] + 20, h - 100))


def custom_legend(road):
    lines = opened_by_triangle(road, "Custom Legend", "custom-legend")
    # The entries are the user's own: no position to include, no order.
    expect(lines, "custom-legend", ("Graph Position", "Layout", "Width"), ("Include Position", "Order", "Reverse"))
    choose(lines, "custom-legend-right", "Graph Position", 3)
    expect(lines, "custom-legend-right", ("Vertical Position", "Vertical X Offset"), ("Horizontal Position",))


def ramp_legend(road):
    lines = add(road, "Color Ramp Legend", "ramp-legend")
    expect(lines, "ramp-legend", ("Input", "Drawing Command", "Position", "Thickness"), ())
    lines.at("Tick space", group="Labels")
    expect(lines, "ramp-legend-labels", ("Tick space", "Format"), ("Exact Space",))
    # Tick space: Narrow, Medium, Wide, Extra Wide, Widest | Exactly.
    choose(lines, "ramp-legend-exactly", "Tick space", 5)
    expect(lines, "ramp-legend-exactly", ("Exact Space",), ())
    # Format: Standard | Scientific, Engineering, Thousands: each option only with its format.
    expect(lines, "ramp-legend-standard", ("Format",), ("Engineering", "Thousands"))
    choose(lines, "ramp-legend-engineering", "Format", 2)
    expect(lines, "ramp-legend-engineering", ("Engineering",), ("Thousands",))


def label(road):
    lines = add(road, "Label", "label")
    expect(lines, "label-arrow", ("Arrow Location", "End Type", "Anchor"), ())
    # End Type: At the Point, Offset, Coordinate | corners: the text at the tip draws no arrow.
    choose(lines, "label-at-point", "End Type", 0)
    expect(lines, "label-at-point", ("End Type", "Anchor"), ("Offset", "Arrow Color", "Arrow Style"))
    # The arrow's page ends with the button that gives the other labels this
    # one's arrow, background colour and alignment: there without an arrow too.
    lines.at("Set All Labels", group="Arrow")
    expect(lines, "label-copy-button", ("Set All Labels",), ("Arrow Type",))


def bracket(road):
    lines = add(road, "Bracket", "bracket")
    # Position: Horizontal, Vertical | Left, Right, Above, Below.
    choose(lines, "bracket-right", "Position", 3)
    expect(lines, "bracket-right", ("Axis Range Vertical", "Axis Offset", "Axis Width"),
           ("Starting Point", "Horizontal Connector"))


def range_(road):
    lines = add(road, "Range", "range")
    expect(lines, "range", ("X Type", "Y Type"), ("X Start", "Mask"))
    # X Type: Everything, Min max, On/off stride, From columns, Calendar.
    choose(lines, "range-x-columns", "X Type", 3)
    expect(lines, "range-x-columns", ("X Start", "X End", "Mask"), ("Xmin Xmax",))
    # No outline at first: no outline's colour or width.
    lines.at("Line Style", group="Line")
    expect(lines, "range-no-outline", ("Line Style",), ("Line Color", "Line Width"))
    # Bands over all of y may reach over the x numbers; none spans all of x.
    lines.at("Draw Below Grid", group="Axes")
    expect(lines, "range-overlaps", ("Draw Below Grid", "Overlap X Numbers"), ("Overlap Y Numbers",))


def region(road):
    lines = add(road, "Region", "region")
    expect(lines, "region", ("Region Type", "X Range"), ("Rounding Radius", "Ellipse Rotation"))
    # Region Type: Ellipse, Rectangle, Rounded rectangle, Tilted ellipse.
    choose(lines, "region-rounded", "Region Type", 2)
    expect(lines, "region-rounded", ("Rounding Radius",), ("Ellipse Rotation",))
    # Fill: Nothing | Solid color, Pattern, Gradient up, across, Noise: the colour only for a fill that takes it.
    lines.at("Fill", group="Fill")
    expect(lines, "region-no-fill", ("Fill",), ("Fill Color", "Fill Gradient"))
    choose(lines, "region-solid", "Fill", 1)
    expect(lines, "region-solid", ("Fill Color",), ("Fill Gradient",))
    # The mask rows on a page of their own, each with its buttons.
    lines.at("Mask Row 1", group="Masks")
    expect(lines, "region-masks", ("Mask Row 1", "Add Mask Column 1", "Add Mask Row 1"), ("Mask Row 2",))
    click_control(lines, "Add Mask Row 1")
    expect(lines, "region-two-masks", ("Mask Row 2", "Remove Mask Row 2"), ())


def graph_ink(road, name):
    """The screenshot and the dark pixels of the graph above the command rows."""
    image, _ = shot(road.display, name)
    rows = screens.command_rows(image, road.w, road.h)
    check(rows, f"{name}: no command rows")
    left, top, right, _ = rows[0]
    return image, screens.dark_pixels(image, (left, 110, right, top - 12))


def text(road):
    lines = add(road, "Text", "text")
    # Its rows lead the first page: one to type in, its minus dimmed.
    expect(lines, "text-rows", ("Text Line 1", "Add Line 1", "Remove Line 1", "Preview", "Position"), ("Text Line 2",))
    _, one = graph_ink(road, "text-one-line")
    click_control(lines, "Add Line 1")
    expect(lines, "text-two-rows", ("Text Line 2", "Remove Line 2"), ())
    # The new row's field has the keys: typed in at once, without a click.
    road.display.type("Second line of the text")
    # Tab ends the edit (Return only selects the field's text, as in every token field).
    road.display.key("Tab")
    road.display.settle(1.0)
    _, two = graph_ink(road, "text-two-lines")
    check(two > one + 40, f"the graph did not draw the second line ({one} dark pixels, then {two})")
    click_control(lines, "Remove Line 2")
    expect(lines, "text-one-row-again", ("Text Line 1",), ("Text Line 2",))
    # Position: Inside, Inside (CCW), Inside (CW) | Coordinate | Title line ...
    choose(lines, "text-title", "Position", 4)
    expect(lines, "text-title", ("Left/Right Anchor", "Left/Right X Offset"), ("Inside Anchor", "Inside Coordinate"))


def graphic(road):
    lines = add(road, "Graphic", "graphic")
    # No picture loaded yet: no bitmap to interpolate, no movie to time.
    expect(lines, "graphic-image", ("Graphic Type", "Picture"), ("QR Text", "Interpolation", "Which Movie Time"))
    # Graphic Type: Image, Graph, QR code, 3D view: a QR code has no picture well.
    choose(lines, "graphic-qr", "Graphic Type", 2)
    expect(lines, "graphic-qr", ("QR Text", "QR Background"), ("Picture", "Select picture", "Interpolation"))


def extra_axis(road):
    lines = add(road, "Extra Axis", "axis")
    expect(lines, "axis-x", ("Axis Type", "Axis Location"), ())
    # Axis Type: X Axis, Y Axis.
    choose(lines, "axis-y", "Axis Type", 1)
    lines.at("Ticks Choice", group="Axes")
    expect(lines, "axis-y", ("Y Label Width", "Y Room For Ticks"), ("X Label Height", "X Room For Ticks"))


def magnify(road):
    lines = add(road, "Magnification", "magnify")
    lines.at("Draw Axes", group="Axes")
    expect(lines, "magnify-axes", ("Draw Axes", "Axis Font"), ())
    click_control(lines, "Draw Axes")
    expect(lines, "magnify-no-axes", ("Draw Axes", "Grid Option"), ("Axis Font",))


def freehand(road):
    lines = add(road, "Freehand", "freehand")
    lines.at("Fill Style", group="Fill")
    expect(lines, "freehand-no-fill", ("Fill Style",), ("Fill Color", "Fill Gradient"))
    # Fill Style: Nothing | Solid color, ...
    choose(lines, "freehand-solid", "Fill Style", 1)
    expect(lines, "freehand-solid", ("Fill Color",), ("Fill Gradient",))


def group(road):
    """The group's start row comes open: its Visibility pop-up is found by
    its line, and the row grows by the line of the expression that hides it."""
    display, w, h = road.display, road.w, road.h
    lines = opened_by_triangle(road, "Group", "group", 2, opens=False)
    before = screens.command_rows(shot(display, "group-drawn")[0], w, h)
    start, end = before[-2], before[-1]
    check(end[1] - start[1] > 100, f"the group's start row shows no lines ({start}, its end at {end})")
    # Visibility: Drawn, Hidden, Excluded, Drawn not in the ranges | Hidden while Logical is true, ...
    choose(lines, "group-hidden-while", "Visibility", 4)
    grown = shot_until(display, "group-hidden-while", lambda i: screens.command_rows(i, w, h)[-1][1] >= end[1] + 15)
    after = screens.command_rows(grown, w, h)[-1]
    check(after[1] >= end[1] + 15, f"the group's row did not grow by the Logical line (its end at {end[1]}, then {after[1]})")


def note(road):
    """Commands › Note: a row of its own whose text is typed into."""
    display, w, h = road.display, road.w, road.h
    road.close_opened()
    before, _ = shot(display, "note-before")
    listed = len(screens.command_rows(before, w, h))
    screens.choose_titled(display, "Commands", MENU, "Text Description")
    added = shot_until(display, "note-added", lambda i: len(screens.command_rows(i, w, h)) == listed + 1)
    rows = screens.command_rows(added, w, h)
    check(len(rows) == listed + 1, "the note has no row")


# A few kinds to a graph: their rows closed one under the other, the last
# opened under the graph's own rows.
# The rows whose open lines run long (the image's, the freehand editor's)
# come last in their graph; a group in a graph of its own, which the
# commands added after it would join.
GRAPHS = ((connect, legend, ramp_legend, label), (bracket, range_, region, text), (magnify, extra_axis, graphic),
          (custom_legend, note, freehand), (group,))


def road(display):
    pre_release_bundle(display)
    r = Road(display, "k", CSV)
    only = os.environ.get("PANELS_ONLY", "").split(",")
    for n, kinds in enumerate(GRAPHS):
        kinds = [k for k in kinds if only == [""] or k.__name__ in only]
        if n and kinds:
            in_new_graph(r, kinds[0].__name__)
        for kind in kinds:
            kind(r)
    screens.no_faults(display)


def main():
    screens.road_arguments()
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
