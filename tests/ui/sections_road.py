#!/usr/bin/python3
"""The scalar field's settings as four collapsible sections, by real input
under a real X server (Xvfb, XTEST through xdotool).

A pre-release build (it offers the scalar field) on a small CSV, one new
graph: the scalar field added by its title in the Commands menu and its
row opened by its triangle. Its sections (Coloring, Grid, Values,
Contouring) come closed, their headers one under another under the data
lines. A click on the Coloring section's triangle shows its lines under
its header, the Grid header moved down under the last of them; a second
click takes them away and the headers move back up. Inside the opened Contouring section
the lines still follow their choice: the Include Contouring check box
brings the contours' lines.

    sections_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from follow_road import click_control, expect  # noqa: E402
from funclib_road import pre_release_bundle  # noqa: E402
from guide_road import Road  # noqa: E402
from screens import check  # noqa: E402

CSV = "x,y,z\n1,2,3\n2,4,1\n3,3,2\n4,5,4\n"
MENU = screens.COMMANDS_MENU_PRE_RELEASE
HEADERS = ("Coloring", "Grid", "Values", "Contouring")
COLORING = ("Include Coloring", "Ramp")


def below(lines, upper, lower):
    """How far the top of the `lower` line's control lies under that of `upper` (canvas pixels)."""
    now = lines.widgets.now()
    check(upper in now and lower in now, f"no {upper!r} or {lower!r} line in sight ({sorted(now)})")
    return now[lower][1] - now[upper][1]


def road(display):
    pre_release_bundle(display)
    r = Road(display, "s", CSV)
    lines = r.add("Scalar Field", "field", MENU)
    lines.at("Coloring")
    expect(lines, "s10-closed", ("Layout", "Value") + HEADERS, COLORING + ("Include Grid", "Include Contouring"))
    closed = below(lines, "Coloring", "Grid")

    # Opened by its triangle: its lines under its header, the Grid header
    # moved down under the last of them (the list turned to bring it in sight).
    click_control(lines, "Coloring")
    expect(lines, "s11-coloring-open", ("Coloring",) + COLORING, ("Include Grid",))
    check(below(lines, "Coloring", "Include Coloring") > 0, "the Coloring lines are not under their header")
    lines.at("Grid")
    expect(lines, "s12-grid-under-coloring", ("Color Map", "Grid"), ("Include Grid",))
    step = below(lines, "Color Map", "Grid")
    check(0 < step <= 2 * closed, f"the Grid header lies {step} pixels under the last Coloring line")

    # Closed again: the lines go and the headers below move back up.
    click_control(lines, "Coloring")
    expect(lines, "s13-coloring-closed", HEADERS, COLORING)
    again = below(lines, "Coloring", "Grid")
    check(again == closed, f"the Grid header lies {again} pixels under Coloring, not {closed} as before")

    # Inside an open section the lines follow their choices.
    click_control(lines, "Contouring")
    expect(lines, "s14-contouring-open", ("Include Contouring",), COLORING)
    click_control(lines, "Include Contouring")
    lines.at("Contour Line Style")
    expect(lines, "s15-contours-drawn", ("Include Contouring", "Contour Line Style", "Contour Value Option"), ())
    screens.no_faults(display)


def main():
    screens.road_arguments()
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
