#!/usr/bin/python3
"""Small mends of the settings panels, by real input under a real X server
(Xvfb, XTEST through xdotool).

On a small CSV, one new graph (Graph › New Graph by its title):

- the style sheet's row (the list's first) opened by its triangle, its
  Axes tab: the Axis Position segments start in the page's one column,
  where the pop-ups of the lines above and below them start, not at the
  end of their own title;
- Commands › Points (by its title) adds the points, their row opened by
  its triangle; Create Color Scheme chosen by its title in the Point
  Color Method pop-up of the Markers tab makes a scheme, which the well
  before the pop-up shows. The line near the window's foot, a click on
  the well opens the scheme's palettes above the well where they do not
  fit below it, the menu's face inside the window and clear of the well;
  Escape closes it.

Help › Examples (by its title), with an example in the user's examples
folder that keeps no picture of its own (a document the batch mode made):
the pointer on it brings up the preview panel beside the menu at once,
which shows the example's graph, drawn meanwhile at the size it keeps.

    misc_mends_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from guide_road import Road  # noqa: E402
from panels_parts_road import pick_titled  # noqa: E402
from screens import check, menu_rows, shot  # noqa: E402

CSV = "x,y,z\n1,2,3\n2,4,1\n3,3,2\n4,5,4\n"


def box_of(lines, label):
    """The screen box (left, top, right, bottom) of the labelled control in sight."""
    x, y, w, h = lines.widgets.now()[label]
    left, top = lines.window.at(x, y)
    return left, top, left + w, top + h


def choices_in_the_column(road, lines, what, names):
    """The named lines' controls in sight start in the page's one column (where
    most of them start) or, on a line of their own under their titles, 40
    points in from the row's edge; none at the end of its own title."""
    shot(road.display, f"m01-{what}")
    now = lines.widgets.now()
    seen = {n: lines.window.at(now[n][0], now[n][1])[0] for n in names if n in now}
    check(len(seen) >= 3, f"too few of the {what} lines in sight ({sorted(now)})")
    starts = list(seen.values())
    column = max(set(starts), key=starts.count)
    under = lines.left + 40
    print(f"the {what} column at {column}, under the titles at {under}: {seen}")
    for name, x in seen.items():
        check(abs(x - column) <= 1 or abs(x - under) <= 1,
              f"{name}'s control starts at {x}, not in the page's column at {column} nor under its title at {under}")
    return seen, column, under


def axis_position_in_the_column(road):
    """The style sheet's Axes page: Axis Position's pop-up in the column or under its title."""
    lines = road.open_row(0, "style")
    lines.at("Axis Position", group="Axes")
    seen, column, under = choices_in_the_column(
        road, lines, "axes-page", ("Box Style", "Axis Position", "Tick Placement", "Tick Size", "Decimal Separator",
                                   "Thousand Separator", "Language"))
    check("Axis Position" in seen, "no Axis Position line in sight")


def palettes_above_the_well(road):
    """The scheme's palettes open above a well at the window's foot, never over it, inside the window."""
    display, log = road.display, road.log
    lines = road.add("Points", "points")
    lines.at("Point Color Method", group="Markers")
    # A new scheme made from the pop-up by its title: the well before the pop-up shows it.
    pick_titled(display, log, lines.at("Point Color Method"), "Create Color Scheme", "m02-scheme-made")
    # The line at the window's foot: the list scrolled as far as it goes toward the band there.
    foot = screens.SettingLines(display, road.window, log, lines.left, lines.wheel, (road.h - 45, road.h - 20))
    foot.at("Point Color Method")
    display.xdotool("mousemove", 2, 2)
    display.settle(0.8)
    # The well begins the line's control, before its pop-up (the control read out by the line's name).
    popup = box_of(foot, "Point Color Method")
    well = (popup[0] - 48, popup[1], popup[0] - 4, popup[3])
    _, window_top, _, _ = display.geometry(road.window)
    window_bottom = window_top + road.h
    print(f"the well at {well}, the window from {window_top} to {window_bottom}")
    before = screens.all_windows(display)
    display.click(well[0] + 22, (well[1] + well[3]) // 2)
    image, face, rows = screens.popup_rows(display, before, "m04-palettes")
    print(f"the palettes' menu face at {face}, {len(rows)} rows")
    check(rows, "the well opened no menu")
    height = face[3] - face[1]
    # Below the well while it fits there, else above it; never over it, never beyond the window.
    if well[3] + height <= window_bottom:
        check(face[1] >= well[3] - 1, f"the palettes' menu (from {face[1]}) lies over the well (to {well[3]})")
    else:
        check(face[3] <= well[1] + 1, f"the palettes' menu (to {face[3]}) reaches over the well (from {well[1]})")
    check(face[1] >= window_top and face[3] <= window_bottom,
          f"the palettes' menu {face} is not inside the window ({window_top} to {window_bottom})")
    listed = menu_rows(log, "list")
    check("Reverse Colors" in listed, f"the palettes' menu lists {listed}")
    display.key("Escape")
    display.settle(0.8)
    shot(display, "m05-palettes-closed")
    check(len(screens.all_windows(display) - before) == 0, "Escape left the palettes' menu open")


def road(display):
    r = Road(display, "m", CSV)
    axis_position_in_the_column(r)
    palettes_above_the_well(r)
    screens.no_faults(display)


def example_preview(display):
    """Help › Examples: an example that keeps no picture shows its graph beside the menu."""
    from desktop_texts_road import SOURCE, make_template
    from template_menus_road import PANEL_H, PANEL_W
    examples = os.path.join(display.home, ".local", "share", "Ambrel", "Examples")
    os.makedirs(examples)
    target = os.path.join(examples, "Bars.ambrl")
    batch = make_template(os.path.join(SOURCE, "examples", "gallery", "bars.ambrls"), target)
    out, _ = batch.communicate(timeout=120)
    check(batch.returncode == 0, f"the batch mode made no example: {out.decode(errors='replace')}")
    check(not os.path.exists(os.path.join(target, "QuickLook")), "the example keeps a picture of its own")
    r = Road(display, "e", CSV)
    before = screens.all_windows(display)
    screens.choose_logged(display, r.log, "Help", "Examples")

    def opened(wide):
        # The new windows: the Examples submenu (narrow and tall) and the preview panel (as large as its picture).
        shown = [display.geometry(w) for w in screens.all_windows(display) - before]
        return [g for g in shown if (g[2] >= PANEL_W and g[3] >= PANEL_H) == wide and g[2] > 60 and g[3] > 200]

    menu = display.wait_for(lambda: opened(False), 15, "the Examples submenu")[0]
    shot(display, "e01-examples")
    # The user's examples come first: the one there is the first row.
    display.xdotool("mousemove", menu[0] + 40, menu[1] + 22)
    # The panel comes at once ("Drawing…" while the example is drawn, which
    # here takes less time than the panel to show), the picture when it comes.
    panel = display.wait_for(lambda: opened(True), 5, "the preview panel of the example")[0]
    print(f"the Examples submenu at {menu}, the preview panel at {panel}")
    check(panel[0] >= menu[0] + menu[2] - 10, f"the preview panel at {panel} covers the menu at {menu}")
    inner = (panel[0] + 20, panel[1] + 20, panel[0] + panel[2] - 20, panel[1] + panel[3] - 20)

    def coloured(image):
        # The bars' fill: pixels of a colour, where the panel's face and frame are grey.
        x0, y0, x1, y1 = inner
        part = image[y0:y1, x0:x1].reshape(-1, 3).astype(int)
        return int((part.max(axis=1) - part.min(axis=1) > 25).sum())

    drawn = screens.shot_until(display, "e02-example-drawn", lambda i: coloured(i) > 2000, 30)
    print(f"{screens.dark_pixels(drawn, inner)} dark and {coloured(drawn)} coloured pixels in the panel")
    check(coloured(drawn) > 2000, f"the preview panel shows no bars of the example ({coloured(drawn)} coloured pixels)")
    # The graph at the size it keeps, shrunk into the panel as a saved picture is: thin axes, small labels.
    check(screens.dark_pixels(drawn, inner) > 300, "the preview panel shows no axes or labels")
    display.key("Escape")
    display.key("Escape")
    screens.no_faults(display)


def main():
    screens.road_arguments()
    screens.run_steps([road, example_preview], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
