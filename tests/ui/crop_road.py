#!/usr/bin/python3
"""The axis's button that removes a crop, met as a user meets it under a
real X server (Xvfb, XTEST through xdotool).

With the bundled CSV, Graph › New Graph and Commands › Scatter draw the
points; the axis row (the graph's third) opened by its triangle shows no
"Do Not Crop" button while nothing is cropped. "2,6" typed into its Crop X
field (a click, Ctrl+A, the text, Return) crops the graph and brings the
button in under the field; a click on it draws every point again and takes
the button away, and the saved document's main axis crops nothing. Ctrl+Z
brings the crop back in one step, the button with it, and the document
saved again holds the crop typed.

    crop_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import changed_pixels, check, choose, command_rows, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
# The Commands menu's row of the points (Group, Plot, Scatter), and the
# axis row among the graph's rows (style, canvas, axes, then the commands).
SCATTER_ROW, AXIS_ROW = 2, 2
RESET, CROP = "Reset X Crop", "Crop X"


def saved_crops(display, path, first):
    """The "Crop X" of the saved document's main axes, the document's first
    graph's and the new one's (saved through the panel the first time)."""
    if first:
        screens.save_through_panel(display, "ctrl+s", path)
    else:
        before = os.path.getmtime(os.path.join(path, "Graphs"))
        display.key("ctrl+s")
        display.wait_for(lambda: os.path.getmtime(os.path.join(path, "Graphs")) != before, 15, "the document saved")
        display.settle(1.0)
    axes = screens.saved_graph_dicts(path, lambda value: value.get("Type") == "Main Axis")
    check(len(axes) == 2, f"the saved document holds {len(axes)} main axes")
    return sorted(axis.get(CROP) for axis in axes)


def road(display):
    window, w, h, widgets, model = screens.start_logged(display, PROGRAM, [CSV])

    choose(display, "Graph", 0)
    shot_until(display, "c01-graph", lambda i: screens.thumbnails(i) == 2)
    listed = len(command_rows(shot(display, "c01-graph")[0], w, h))
    choose(display, "Commands", SCATTER_ROW)
    added = shot_until(display, "c02-points", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == listed + 1, "the points command has no row")
    graph = (975, 110, w - 10, rows[0][1] - 8)
    screens.open_command_row(display, rows[AXIS_ROW], "c03-axis-row")
    box = display.wait_for(lambda: widgets.now().get(CROP), 15, "the Crop X field")
    check(RESET not in widgets.now(), "the reset button shows while nothing is cropped")
    display.xdotool("mousemove", 2, 2)
    display.settle(0.5)
    uncropped, _ = shot(display, "c04-uncropped")

    # Cropped by typing: the graph follows and the button comes in under the field.
    x, y, bw, bh = box
    display.click(*model.at(x + bw // 2, y + bh // 2))
    display.settle(0.6)
    display.key("ctrl+a")
    display.type("2,6")
    display.key("Return")
    button = display.wait_for(lambda: widgets.now().get(RESET), 15, "the reset button once cropped")
    check(button[1] > y and abs(button[0] - x) < 3, f"the reset button {button} is not under the crop field {box}")
    display.xdotool("mousemove", 2, 2)
    cropped = shot_until(display, "c05-cropped", lambda i: changed_pixels(uncropped, i, graph) > 2000)
    check(changed_pixels(uncropped, cropped, graph) > 2000, "the typed crop did not change the graph")

    # A click on it: every point again, no button, nothing cropped in the saved document.
    bx, by, bw2, bh2 = button
    display.click(*model.at(bx + bw2 // 2, by + bh2 // 2))
    display.wait_for(lambda: RESET not in widgets.now(), 15, "the reset button gone")
    display.xdotool("mousemove", 2, 2)
    again = shot_until(display, "c06-crop-removed", lambda i: changed_pixels(uncropped, i, graph) < 300)
    check(changed_pixels(uncropped, again, graph) < 300, "the graph is not drawn uncropped again")
    path = os.path.join(display.folder, "crop.ambrl")
    crops = saved_crops(display, path, True)
    check(crops == ["-\u221e,\u221e"] * 2, f"the saved main axes crop {crops!r}")

    # One Ctrl+Z: the crop back, and the button with it.
    display.key("ctrl+z")
    display.wait_for(lambda: widgets.now().get(RESET), 15, "the reset button after the undo")
    undone = shot_until(display, "c07-undone", lambda i: changed_pixels(cropped, i, graph) < 300)
    check(changed_pixels(cropped, undone, graph) < 300, "the undo did not draw the cropped graph")
    crops = saved_crops(display, path, False)
    check(crops == ["-\u221e,\u221e", "2,6"], f"after the undo the saved main axes crop {crops!r}")


def main():
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
