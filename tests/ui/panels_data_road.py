#!/usr/bin/python3
"""The data kinds' settings panels follow their main choices, by real input
under a real X server (Xvfb, XTEST through xdotool).

A pre-release build (it offers the scalar field too) on a small CSV, one
new graph: each data kind of the Commands menu is added by its title, its
row opened by its triangle, the tab of its choice clicked, and its main
choice switched in its pop-up (chosen by the title the program lists for
it) or its check box clicked; the controls the screen then shows (the
frame log's labelled controls, labelled by their settings' names) hold the
lines of the new choice and none of those it leaves out. Ctrl+Z twice
takes the choice and the command back, leaving the graph's own rows for the
next kind. A kind's fault is told with the others' at the end. Last the
graph's axes row is opened and its x axis's tick choice switched the same
way.

    panels_data_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from follow_road import click_control, expect  # noqa: E402
from funclib_road import pre_release_bundle  # noqa: E402
from guide_road import Road  # noqa: E402
from popups_road import TitledMenus, pick_titled  # noqa: E402
from screens import check, shot  # noqa: E402

CSV = "x,y,z\n1,2,3\n2,4,1\n3,3,2\n4,5,4\n"
MENU = screens.COMMANDS_MENU_PRE_RELEASE
# The graph's own rows: its style, canvas and axes.
OWN_ROWS = 3

# (Commands menu title, the tab of its choice, lines shown there at first,
#  lines not shown at first, the choice made: (line, title in its pop-up) or
#  a check box's line, lines shown after it, lines gone after it; and, for
#  some, a text typed then: (field, text, lines it brings)).
KINDS = (
    ("Plot", "Data", ("Connections", "Connection Type"), ("Spline Type", "Step Type"), ("Connections", "Smooth"),
     ("Spline Type",), ("Step Type",)),
    ("Points", "Error bars", ("Error Style",), ("Error Color", "Error Bar Size"), ("Error Style", "Small Caps"),
     ("Error Color", "Error Bar Size"), ()),
    ("Fit", "Data", ("Function Type", "Fit Range Type"), ("Polynomial Order",), ("Function Type", "Polynomial"),
     ("Polynomial Order",), ("Gaussian Offset", "Number of Peaks")),
    ("Bar", "Data", ("Bar Type", "Width"), (), ("Bar Type", "Vertical Stairs"), (), ("Width", "Bar Offset")),
    ("Bar", "Fill", ("Fill", "Fill Color"), ("Fill Gradient",), ("Fill", "Gradient"), ("Fill Gradient",),
     ("Fill Color",)),
    # One row of bars has no room between bars to set; its Add Bar button adds a second.
    ("Bars", "Data", ("Bar Type", "Combined Width", "Add Bar"), ("Between Bars", "Remove Last Bar"), "Add Bar",
     ("Between Bars", "Remove Last Bar"), ()),
    ("Pivot", "Clicks", ("Overwrite Row Label",), ("Overwrite Row Label Variable",), "Overwrite Row Label",
     ("Overwrite Row Label Variable",), ()),
    ("Pie", "Fill", ("Fill Option", "Solid Color 1"), ("Single Color",), ("Fill Option", "Single Color"),
     ("Single Color",), ("Solid Color 1",)),
    ("Stocks", "Markers", ("Marker Width Type",), ("Marker Width",), ("Marker Width Type", "Specified Width"),
     ("Marker Width",), ()),
    ("Plots", "Data", ("Connections", "Plot Type", "X Offset"), ("Step Type", "Spline Type"),
     ("Connections", "Steps"), ("Step Type",), ("Spline Type",)),
    # An expression typed for the arbitrary model lists its constants' rows in the panel.
    ("Multivariable Fit", "Data", ("Fit Type",), ("Arbitrary Expression",), ("Fit Type", "Arbitrary"),
     ("Arbitrary Expression", "Value Error Type"), (), ("Arbitrary Expression", "a*x1 + b", ("a", "b", "Optimize a"))),
    ("Box", "Data", ("Box Type", "Locations"), ("Kernel Width",), ("Box Type", "Violin"),
     ("Kernel Width",), ()),
    ("Histogram", "Data", ("Bar Type", "Spacing"), ("Width Option",), ("Bar Type", "Smooth"),
     ("Width Option",), ("Spacing",)),
    ("Lines", "Data", ("Extent", "Values"), ("From", "To Value"), ("Extent", "From and To"),
     ("From", "From Value", "To", "To Value"), ()),
    ("Function", "Fill", ("Fill",), ("Fill From Function",), ("Fill", "Solid"),
     ("Fill From Function",), ()),
    ("Scalar Field", "Data", ("Layout", "X", "Y"), ("Uniform Origin",), ("Layout", "Uniform Grid"),
     ("Uniform Origin", "Uniform Size"), ("X", "Y")),
)


def switch(road, lines, menus, what, choice):
    if isinstance(choice, str):
        click_control(lines, choice)
        return
    line, title = choice
    pick_titled(road.display, menus, lines.at(line), title, f"{what} {line}")


def taken_back(road, what, steps):
    """Ctrl+Z for the choice and for the command's adding: the graph's list
    holds only its own rows again."""
    display = road.display
    for _ in range(steps):
        display.key("ctrl+z")
        display.settle(0.5)
    road.opened = None
    rows = screens.shot_until(display, f"{what}-taken-back",
                              lambda i: len(screens.command_rows(i, road.w, road.h)) == OWN_ROWS, 10)
    count = len(screens.command_rows(rows, road.w, road.h))
    check(count == OWN_ROWS, f"after Undo the list shows {count} rows, not the graph's {OWN_ROWS}")


def typed(road, lines, what, field, text, present):
    """The text typed into the field's control and Return: the lines it brings."""
    click_control(lines, field)
    road.display.type(text)
    road.display.key("Return")
    road.display.xdotool("mousemove", 2, 2)
    # The lines it brings may come below what the list shows: scrolled into sight.
    lines.at(present[-1])
    expect(lines, f"{what}-typed", present, ())
    # The new lines lie in room of their own, over no other line's control.
    shown = lines.widgets.now()
    for name in present:
        x, y, w, h = shown[name]
        for other, (ox, oy, ow, oh) in shown.items():
            if other in present or other.startswith(screens.GROUPS_LABEL):
                continue
            check(not (x < ox + ow and ox < x + w and y < oy + oh and oy < y + h),
                  f"{what}: the {name!r} line lies over the {other!r} line")


def kind(road, menus, n, case):
    title, group, first, not_first, choice, comes, goes = case[:7]
    what = f"{n:02d}-" + title.lower().replace(" ", "")
    lines = road.add(title, what, MENU)
    lines.at(first[0], group=group)
    expect(lines, f"{what}-first", first, not_first)
    switch(road, lines, menus, what, choice)
    expect(lines, f"{what}-chosen", comes, goes)
    steps = 2
    if len(case) > 7:
        typed(road, lines, what, *case[7])
        steps += 1
    taken_back(road, what, steps)


def main_axis(road, menus):
    """The graph's own axes row (after its style and canvas rows): its x axis's tick choice switched."""
    lines = road.open_row(OWN_ROWS - 1, "axes")
    lines.at("X Ticks Choice", group="X Axis")
    expect(lines, "axes-first", ("X Title", "X Ticks Choice", "X Automatic Format"), ("X Ticks Values",))
    pick_titled(road.display, menus, lines.at("X Ticks Choice"), "Specified", "axes X Ticks Choice")
    expect(lines, "axes-chosen", ("X Ticks Values", "X Minor Ticks Values"), ("X Automatic Format",))


def road(display):
    pre_release_bundle(display)
    r = Road(display, "d", CSV)
    menus = TitledMenus(r.log)
    # Every kind is looked at, a fault of one told with the others' at the end.
    faults = []
    for n, case in enumerate(KINDS):
        try:
            kind(r, menus, n, case)
        except AssertionError as fault:
            faults.append(f"{case[0]}: {fault}")
            display.key("Escape")
            display.settle(0.5)
            for _ in range(2):
                if len(screens.command_rows(shot(display, f"{n:02d}-after-fault")[0], r.w, r.h)) <= OWN_ROWS:
                    break
                display.key("ctrl+z")
                display.settle(0.8)
            r.opened = None
    main_axis(r, menus)
    check(not faults, "\n".join(faults))
    screens.no_faults(display)


def main():
    screens.road_arguments()
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
