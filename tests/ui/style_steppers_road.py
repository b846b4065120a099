#!/usr/bin/python3
"""The style sheet's row worked by real input under a real X server (Xvfb,
XTEST through xdotool).

With the bundled CSV, Graph › New Graph and Commands › Points (chosen by
their titles) draw the CSV's points. The points' row opened, its marker
scheme pop-up makes a new marker scheme: the well before the pop-up
draws its markers, where it was empty before. The style sheet's row (the
list's first) opened by its triangle: on its Lines page each dash
definition shows its pattern beside its field, and the marker size has a
stepper: its + clicked, the points are drawn bigger and the field says 6;
Ctrl+Z draws them as before. At the top of the size's range (40 typed)
the + does nothing. On the Colors page the presets' pop-up shows the
presets as their swatches; one picked, the first colour's well changes,
and Ctrl+Z brings it back.

    style_steppers_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (changed_pixels, check, choose_logged, command_rows, dark_pixels, pick_from_pop_up,  # noqa: E402
                     shot, shot_until, thumbnails)

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")


def control_box(lines, label, seconds=15):
    """The screen box (left, top, right, bottom) of the labelled control, once it is in sight."""
    placed = lines.display.wait_for(lambda: lines.widgets.now().get(label), seconds, f"the {label!r} control")
    x, y, w, h = placed
    left, top = lines.window.at(x, y)
    return left, top, left + w, top + h


def middle(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def marker_scheme_well(display, window, log, rows, w, h):
    """The points' marker scheme pop-up: its last item makes a scheme; the well beside it draws it."""
    points = rows[-1]
    screens.open_command_row(display, points, "t03-points-row")
    lines = screens.SettingLines(display, window, log, points[0], (points[0] + 100, h - 60), (rows[0][1] + 20, h - 100))
    lines.at("Point Marker Scheme", group="Markers")
    well = control_box(lines, "Scheme Preview")
    inside = (well[0] + 3, well[1] + 3, well[2] - 3, well[3] - 3)
    empty, _ = shot(display, "t04-well-empty")
    check(dark_pixels(empty, inside) < 5, "the marker scheme's well shows something before a scheme is chosen")
    # The pop-up takes the line after the well.
    at = middle(control_box(lines, "Point Marker Scheme"))
    check(at[0] > well[2], "the marker scheme's pop-up is not after its well")
    # Its items: None, then New Marker Scheme... (the document has no scheme yet).
    pick_from_pop_up(display, "t05-scheme-menu", at, 1)
    display.xdotool("mousemove", 2, 2)
    chosen = shot_until(display, "t06-well-scheme", lambda i: dark_pixels(i, inside) > 10)
    check(dark_pixels(chosen, inside) > 10, "the well beside the marker scheme's pop-up draws no markers")
    # The points' row closed again by its triangle.
    display.click(points[0] + 12, lines.row_top() + 14)
    display.settle(1.0)


def marker_size_stepper(display, lines, graph):
    """The marker size's + : the points drawn bigger, the field says 6; Ctrl+Z undoes it."""
    lines.at("Marker Size", group="Lines")
    plus = control_box(lines, "Increase Marker Size")
    field = control_box(lines, "Marker Size")
    display.xdotool("mousemove", 2, 2)
    display.settle(0.5)
    before, _ = shot(display, "t08-before-step")
    # The dash definitions' previews beside their fields.
    for n in range(1, 5):
        box = control_box(lines, f"Line {n} Preview")
        check(dark_pixels(before, box) > 8, f"the preview of Line {n} draws no dashes")
    display.click(*middle(plus))
    display.xdotool("mousemove", 2, 2)
    stepped = shot_until(display, "t09-stepped", lambda i: changed_pixels(before, i, graph) > 200)
    check(changed_pixels(before, stepped, graph) > 200, "the marker size's + did not draw the points bigger")
    check(changed_pixels(before, stepped, field) > 5, "the marker size's field does not show the new size")
    display.key("ctrl+z")
    undone = shot_until(display, "t10-step-undone", lambda i: changed_pixels(before, i, graph) < 30)
    check(changed_pixels(before, undone, graph) < 30, "Ctrl+Z did not draw the points at their size again")
    # At the top of the range: 40 typed, the + changes nothing.
    display.click(*middle((field[0], field[1], field[0] + 30, field[3])))
    display.key("ctrl+a")
    display.type("40")
    display.key("Return")
    display.xdotool("mousemove", 2, 2)
    large = shot_until(display, "t11-size-40", lambda i: changed_pixels(undone, i, graph) > 200)
    check(changed_pixels(undone, large, graph) > 200, "the marker size typed as 40 did not draw the points bigger")
    display.click(*middle(plus))
    display.xdotool("mousemove", 2, 2)
    display.settle(1.0)
    top, _ = shot(display, "t12-plus-at-the-top")
    check(changed_pixels(large, top, graph) < 30, "the + at the top of the marker size's range changed the points")
    display.key("ctrl+z")
    display.settle(1.0)


def colour_preset(display, lines):
    """A preset picked from the Colors page's pop-up: the first colour's well changes; Ctrl+Z takes it back."""
    lines.at("Color 1", group="Colors")
    presets = control_box(lines, "Color Presets")
    well = control_box(lines, "Color 1")
    display.xdotool("mousemove", 2, 2)
    display.settle(0.5)
    before, _ = shot(display, "t13-colours-before")
    pick_from_pop_up(display, "t14-presets-pop-up", middle(presets), 2)  # the second preset
    display.xdotool("mousemove", 2, 2)
    picked = shot_until(display, "t15-preset-picked", lambda i: changed_pixels(before, i, well) > 20)
    check(changed_pixels(before, picked, well) > 20, "the preset picked did not change the first colour's well")
    display.key("ctrl+z")
    undone = shot_until(display, "t16-preset-undone", lambda i: changed_pixels(before, i, well) < 5)
    check(changed_pixels(before, undone, well) < 5, "Ctrl+Z did not bring the first colour back")


def style_steppers(display):
    window, w, h, _, _ = screens.start_logged(display, PROGRAM, [CSV])
    log = os.path.join(display.folder, "frames.log")
    started = shot_until(display, "t00-started", lambda i: dark_pixels(i, (0, 100, 800, h)) > 3000)
    check(dark_pixels(started, (0, 100, 800, h)) > 3000, "the table shows no cells of the CSV")
    choose_logged(display, log, "Graph", "New Graph")
    with_graph = shot_until(display, "t01-graph-added", lambda i: thumbnails(i) == 2)
    check(thumbnails(with_graph) == 2, "no new graph")
    listed = len(command_rows(with_graph, w, h))
    choose_logged(display, log, "Commands", "Points")
    added = shot_until(display, "t02-points-added", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == listed + 1, "the points command has no row")
    graph = (975, 110, w - 10, rows[0][1] - 8)
    check(changed_pixels(with_graph, added, graph) > 200, "the points command draws no points")
    marker_scheme_well(display, window, log, rows, w, h)
    style = command_rows(shot(display, "t07-list")[0], w, h)[0]
    screens.open_command_row(display, style, "t07-style-row")
    lines = screens.SettingLines(display, window, log, style[0], (style[0] + 100, h - 60), (rows[0][1] + 20, h - 100))
    marker_size_stepper(display, lines, graph)
    colour_preset(display, lines)
    faults = screens.log_faults(display.program_log())
    check(not faults, "the program's log tells of faults: " + " | ".join(faults[:3]))


def main():
    screens.run_steps([style_steppers], Display)


if __name__ == "__main__":
    main()
