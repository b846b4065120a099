#!/usr/bin/python3
"""The canvas's stored sizes and the extra axis's lines following its
choices, by real input under a real X server (Xvfb, XTEST through xdotool).
Menu items and pop-up items are chosen by their titles, as the frame log
lists them; the lines a row shows are the labelled controls of the log.

- The canvas's row (the list's second): "Specified Size" picked in Drawing
  Size Method brings the Drawing Size line, with the gear of the stored
  sizes at its right end. Its menu offers "Add size to menu" and "Help";
  added, the size is listed in it, the menu now offering "Remove size from
  menu". Another size typed, the kept one chosen from the gear's menu
  draws the graph at that size again (the page's picture changes back),
  and Edit › Undo takes the choice back. Remove size from menu lets it go.
  Add X Axis brings the Axes page, whose Stacking Choice lists the four
  stackings with their pictures.
- Commands › Extra Axis: each main choice picked in turn shows its own
  lines and none of the others' (the place inside the plot or the offset
  from the box, the unit conversion's numbers or temperatures, the lines of
  the ticks chosen, an x or a y axis's room for its numbers); the axis
  moved inside the plot draws its numbers there.

    settings_rows_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import check, menu_rows, shot, shot_until  # noqa: E402
from follow_road import expect  # noqa: E402
from guide_road import Road  # noqa: E402
from panels_parts_road import click, pick_titled  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = "x,y\n1,2\n2,4\n3,3\n4,5\n5,1\n"
MENU = screens.COMMANDS_MENU
KEPT, TYPED = "300,200", "500,180"

# The extra axis's main choices: the line, its page, the item picked, the
# lines that must show then and those that must not.
AXIS_CHOICES = (
    ("Axis Location", "Data", "Inside", ["Position Inside"], ["Title Offset"]),
    ("Axis Location", "Data", "Bottom", ["Title Offset"], ["Position Inside"]),
    ("Unit Conversion", "Data", "Temperature", ["Graph Temperature", "Axis Temperature"], ["Graph Units", "OU Origin"]),
    ("Unit Conversion", "Data", "Origin and Unit", ["OU Origin", "OU Unit"], ["Graph Temperature", "Graph Units"]),
    ("Unit Conversion", "Data", "Unit Ratio", ["Graph Units", "Axis Units"], ["OU Origin", "Graph Temperature"]),
    ("Ticks Choice", "Axes", "Specified", ["Major Ticks Values", "Minor Ticks Values"], ["Ticks Stride"]),
    ("Ticks Choice", "Axes", "Uniform", ["Ticks Stride", "Ticks Between"], ["Major Ticks Values"]),
    ("Axis Type", "Data", "Y Axis", [], ["Ticks Between"]),
)


def control_middle(lines, label):
    x, y, w, h = lines.display.wait_for(lambda: lines.widgets.now().get(label), 15, f"the {label!r} control")
    return lines.window.at(x + w // 2, y + h // 2)


def gear_menu(road, lines, name):
    """The stored sizes' gear clicked: the titles of the menu it opens, and the menu's rows on the screen."""
    display = road.display
    since = len(open(road.log, errors="replace").read().splitlines())
    before = screens.all_windows(display)
    display.click(*control_middle(lines, "Stored Sizes"))
    _, _, rows = screens.popup_rows(display, before, name)

    def listed():
        with open(road.log, errors="replace") as f:
            found = [line.split(" rows=", 1)[1].split("|")[:-1] for line in f.read().splitlines()[since:]
                     if line.startswith("menu=") and " rows=" in line]
        return found[-1] if found else None
    titles = display.wait_for(listed, 10, "the gear's menu in the log")
    return titles, rows


def choose_in_gear(road, lines, title, name):
    titles, rows = gear_menu(road, lines, name)
    titled = [t for t in titles if t.strip("_")]
    check(title in titled, f"the gear's menu has no {title!r}: {titles}")
    check(len(rows) == len(titled), f"the gear's menu shows {len(rows)} rows, the program lists {titled}")
    a, b, left = rows[titled.index(title)]
    road.display.click(left + 8, (a + b) // 2)
    road.display.settle(1.0)
    road.display.xdotool("mousemove", 2, 2)
    return titled


def type_size(road, lines, size):
    display = road.display
    x, y = control_middle(lines, "Drawing Size")
    display.click(x - 20, y)
    display.key("ctrl+a")
    display.type(size)
    display.key("Return")
    display.settle(1.2)
    display.xdotool("mousemove", 2, 2)


def page_picture(image, road):
    x0, y0, x1, y1 = road.graph
    return image[y0:y1, x0:x1]


def canvas_stored_sizes(road):
    display = road.display
    lines = road.open_row(1, "canvas")
    expect(lines, "s-canvas-size", ["Drawing Size Method"], ["Drawing Size", "Stored Sizes"])
    pick_titled(display, road.log, lines.at("Drawing Size Method"), "Specified Size", "s-size-method")
    expect(lines, "s-canvas-specified", ["Drawing Size", "Stored Sizes"], [])
    type_size(road, lines, KEPT)
    titles = choose_in_gear(road, lines, "Add size to menu", "s-gear-first")
    check(titles[-1] == "Help", f"the gear's menu does not end with Help: {titles}")
    kept, _ = shot(display, "s-kept-size")
    titles, _ = gear_menu(road, lines, "s-gear-kept")
    display.key("Escape")
    display.settle(0.6)
    check([t for t in titles if t.strip("_")] == ["Remove size from menu", KEPT, "Help"],
          f"with its size kept the gear's menu lists {titles}")
    type_size(road, lines, TYPED)
    other = shot_until(display, "s-typed-size",
                       lambda i: screens.changed_pixels(i, kept, road.graph) > 2000)
    check(screens.changed_pixels(other, kept, road.graph) > 2000, "the graph kept its picture with another size typed")
    choose_in_gear(road, lines, KEPT, "s-gear-choose")
    again = shot_until(display, "s-size-from-menu", lambda i: screens.changed_pixels(i, kept, road.graph) < 200)
    check(screens.changed_pixels(again, kept, road.graph) < 200,
          "the size chosen from the gear's menu does not draw the graph as that size did")
    undo = [r for r in menu_rows(road.log, "Edit") if r.startswith("Undo")]
    screens.choose(display, "Edit", undo[0] if undo else "Undo")
    undone = shot_until(display, "s-size-undone", lambda i: screens.changed_pixels(i, other, road.graph) < 200)
    check(screens.changed_pixels(undone, other, road.graph) < 200, "Undo did not bring the typed size back")
    # Kept across graphs and sessions in the user's settings; let go again here.
    type_size(road, lines, KEPT)
    choose_in_gear(road, lines, "Remove size from menu", "s-gear-remove")
    titles, _ = gear_menu(road, lines, "s-gear-removed")
    display.key("Escape")
    display.settle(0.6)
    check([t for t in titles if t.strip("_")] == ["Add size to menu", "Help"],
          f"the size let go is still in the gear's menu: {titles}")
    # A split x axis: the stacking choice lists its four stackings, each with its picture.
    click(display, *control_middle(lines, "Add X Axis"))
    display.wait_for(lambda: (lines.groups() or (None, []))[1][-1:] == ["Axes"], 15, "the canvas's Axes page")
    lines.open_group("Axes")
    before = screens.all_windows(display)
    display.click(*lines.at("Stacking Choice"))
    _, _, rows = screens.popup_rows(display, before, "s-stacking-list")
    check(len(rows) == 4, f"the stacking choice lists {len(rows)} rows, not the four stackings")
    display.key("Escape")
    display.settle(0.6)


def extra_axis_choices(road):
    display = road.display
    lines = road.add("Extra Axis", "axis", MENU)
    display.xdotool("mousemove", 2, 2)
    expect(lines, "s-axis", ["Axis Type", "Axis Location", "Unit Conversion"], [])
    for n, (line, group, title, present, absent) in enumerate(AXIS_CHOICES):
        what = f"s-axis-{n:02d}-{title.lower().replace(' ', '-')}"
        pick_titled(display, road.log, lines.at(line, group=group), title, what + "-pop-up")
        if line == "Axis Type":
            lines.open_group("Axes")
            present, absent = ["Y Label Width", "Y Room For Ticks"], ["X Label Height", "X Room For Ticks"]
        expect(lines, what, present, absent)
        if title == "Uniform":
            # The font's line: its style menu and its button, which names the font whole, under the line's title.
            x, y, w, h = lines.widgets.now()["Axis Font Style"]
            check(w > 200, f"the Axis Font Style control is {w} pixels wide: its font's name does not show whole")
        if title == "Inside":
            # The axis inside the plot, at y = 0: its numbers among the plot's, not above its frame.
            image, _ = shot(display, what + "-drawn")
            inside = image
        elif title == "Bottom":
            below, _ = shot(display, what + "-drawn")
            check(screens.changed_pixels(below, inside, road.graph) > 300,
                  "the axis drawn inside the plot and below it look the same")


def road_steps(display):
    road = Road(display, "s", CSV)
    # The points of the CSV's two columns, which come in chosen: the axes have numbers to label.
    screens.choose_titled(display, "Commands", MENU, "Points")
    drawn = shot_until(display, "s-02-points", lambda i: screens.dark_pixels(i, (975, 110, road.w - 10, 330)) > 900)
    check(screens.dark_pixels(drawn, (975, 110, road.w - 10, 330)) > 900, "the points and their axes are not drawn")
    canvas_stored_sizes(road)
    extra_axis_choices(road)
    screens.no_faults(display)


def main():
    screens.run_steps([road_steps], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
