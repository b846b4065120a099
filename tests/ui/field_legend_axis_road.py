#!/usr/bin/python3
"""The scalar field's lines, the custom legend's add buttons, the extra
axis's small panel and the graph's Copy submenu, by real input under a real
X server (Xvfb, XTEST through xdotool). Menu items are chosen by their
titles; the lines a row shows are the labelled controls of the frame log.

- scalar_field (a pre-release build, which offers Commands › Scalar
  Field): each Layout picked by its title shows its own lines (the columns,
  the uniform grid's origin, size and step, the lists); with Scattered
  Points and its three columns chosen the field is a mesh of triangles,
  which cannot be refined: the Refine Grid line goes, and the next line
  (Interpolation Option) moves up into its place, no gap left.
- legend_buttons: Commands › Custom Legend, its Entries page: six buttons
  under the Add Entry pull-down, each titled by its kind. A click on
  "Marker" adds a marker entry (its card with its Point Style), one on
  "Title" a title entry; Ctrl+Z takes the title entry away again, and the
  marker's stays.
- axis_panel: Commands › Extra Axis; a double click on its numbers (the axis
  not selected before) over the
  graph opens the small panel "Extra Axis" with the units, the drawing
  style, the prefix, the suffix, the excluded numbers and the location's
  own number. A prefix typed there is drawn before the axis's numbers.
- copy_menu: the graph's context menu (a right press on the plot), its Copy
  submenu: each of its four items chosen by its title puts on the
  clipboard what it says: the figure in every form, PDF alone, a bitmap
  alone (with transparency, or opaque white where the graph has no fill).

    field_legend_axis_road.py AMBREL [SHOTS_FOLDER]"""
import io
import os
import subprocess
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import check, menu_rows, shot, shot_until  # noqa: E402
from copy_export_road import clipboard, clipboard_targets  # noqa: E402
from follow_road import expect  # noqa: E402
from funclib_road import pre_release_bundle  # noqa: E402
from guide_road import Road  # noqa: E402
from panels_parts_road import pick_titled  # noqa: E402

MENU = screens.COMMANDS_MENU_PRE_RELEASE
# A grid of nodes whose x are not evenly spaced: a structured mesh, not a uniform one.
CSV = "x,y,z\n1,1,3\n2,1,1\n4,1,2\n1,3,4\n2,3,5\n4,3,2\n"
LAYOUTS = (
    ("Uniform Grid", ("Uniform Origin", "Uniform Size", "Uniform Step", "Col Vs Row", "Value"), ("X", "Mask")),
    ("X and Y Lists", ("X List", "Y List", "XY List Type", "Col Vs Row"), ("X", "Uniform Origin")),
    ("Scattered Points", ("X", "Y", "Value"), ("X Order", "Mask", "Uniform Origin", "X List")),
    ("X, Y and Value Columns", ("X", "Y", "X Order", "Y Order", "Value", "Mask"), ("Uniform Origin", "X List")),
)


def line_top(lines, name):
    lines.at(name)
    return lines.widgets.now()[name][1]


def scalar_field(display):
    pre_release_bundle(display)
    road = Road(display, "sf", CSV)
    lines = road.add("Scalar Field", "field", MENU)
    for title, shown, hidden in LAYOUTS:
        pick_titled(display, road.log, lines.at("Layout"), title, "sf-layout-" + title.split()[0].lower())
        expect(lines, "sf-" + title, shown, hidden)
    # No columns yet: no mesh, and refinement is offered.
    expect(lines, "sf-columns-empty", ("Refine Grid", "Interpolation Option"), ())
    offered = line_top(lines, "Interpolation Option") - line_top(lines, "Layout")
    for line, column in (("X", "x"), ("Y", "y"), ("Value", "z")):
        pick_titled(display, road.log, lines.at(line), column, f"sf-{line.lower()}-column")
    # A structured mesh: no refinement, and nothing left where its line was.
    display.wait_for(lambda: "Refine Grid" not in lines.widgets.now(), 15, "the Refine Grid line to go")
    expect(lines, "sf-structured", ("Value", "Mask", "Interpolation Option"), ("Refine Grid",))
    moved = offered - (line_top(lines, "Interpolation Option") - line_top(lines, "Layout"))
    check(18 <= moved <= 24, f"Interpolation Option moved up {moved} pixels, not into Refine Grid's place")
    image, _ = shot(display, "sf-structured-drawn")
    check(screens.dark_pixels(image, road.graph) > 500, "the scalar field draws nothing over the graph")
    screens.no_faults(display)


def button_middle(lines, name, group=None):
    lines.at(name, group=group)
    x, y, w, h = lines.widgets.now()[name]
    return lines.window.at(x + w // 2, y + h // 2)


def legend_buttons(display):
    road = Road(display, "lb", CSV)
    lines = road.add("Custom Legend", "legend")
    kinds = ("Command", "Marker", "Color", "Variable", "Pattern", "Title")
    lines.at("Add Entry", group="Entries")
    expect(lines, "lb-buttons", ("Add Entry",) + tuple(f"Add {k} Entry" for k in kinds), ("Remove Entry 1",))
    image, _ = shot(display, "lb-six-buttons")
    # Each button shows its title: ink inside its face.
    for kind in kinds:
        x, y, w, h = lines.widgets.now()[f"Add {kind} Entry"]
        left, top = lines.window.at(x, y)
        check(screens.dark_pixels(image, (left + 4, top + 3, left + w - 4, top + h - 3)) > 6,
              f"the {kind} button shows no title")
    display.click(*button_middle(lines, "Add Marker Entry", "Entries"))
    display.xdotool("mousemove", 2, 2)
    expect(lines, "lb-marker", ("Remove Entry 1", "Point Style 1"), ("Remove Entry 2",))
    display.click(*button_middle(lines, "Add Title Entry"))
    display.xdotool("mousemove", 2, 2)
    expect(lines, "lb-title", ("Remove Entry 1", "Remove Entry 2", "Text 2"), ())
    shot(display, "lb-two-entries")
    display.click(road.w // 2, 60)  # the window takes the keys, off any field
    display.settle(0.5)
    display.key("ctrl+z")
    display.xdotool("mousemove", 2, 2)
    expect(lines, "lb-undone", ("Remove Entry 1", "Point Style 1"), ("Remove Entry 2",))
    shot(display, "lb-title-undone")
    screens.no_faults(display)


def axis_panel(display):
    pre_release_bundle(display)
    road = Road(display, "ax", CSV)
    # A plot of the first two columns gives the graph its ranges, which the axis labels.
    road.add("Plot", "plot", MENU)
    lines = road.add("Extra Axis", "axis", MENU)
    before = road.before
    display.xdotool("mousemove", 2, 2)
    after = shot_until(display, "ax-drawn", lambda i: screens.changed_pixels(before, i, road.graph) > 100)
    # The axis's numbers: the ink above the plot box's top edge (the first
    # row dark across most of the graph), where a new x axis stands.
    gx0, gy0, gx1, gy1 = road.graph
    dark = (after[gy0:gy1, gx0:gx1] < 120).all(axis=2)
    edges = np.where(dark.mean(axis=1) > 0.5)[0]
    check(len(edges) > 0, "the graph shows no plot box")
    above = dark[:edges[0] - 1]
    rows, columns = np.where(above)
    check(len(rows) > 20, "no numbers above the plot box")
    x0, y0, x1, y1 = gx0 + int(columns.min()), gy0 + int(rows.min()), gx0 + int(columns.max()), gy0 + int(rows.max())
    check(x1 - x0 > 150 and y1 - y0 < 24, f"the graph's top shows no row of numbers: {(x0, y0, x1, y1)}")
    # The axis is not selected yet: the double click's first press selects
    # it, and the graph list's thumbnail is drawn again before the second.
    windows = screens.all_windows(display)
    display.xdotool("mousemove", "--sync", (x0 + x1) // 2, (y0 + y1) // 2)
    display.settle(0.3)
    display.xdotool("click", "--repeat", "2", "--delay", "80", "1")
    panel = display.wait_for(lambda: [w for w in screens.all_windows(display) - windows
                                      if display.geometry(w)[2] > 150], 15, "the Extra Axis panel")[0]
    display.settle(1.0)
    opened, _ = shot(display, "ax-panel")
    names = subprocess.run(["xdotool", "getwindowname", str(panel)], env=display.env, capture_output=True,
                           text=True).stdout.strip()
    check(names == "Extra Axis", f"the double click opened {names!r}, not the Extra Axis panel")
    # The panel's lines, read from its own picture (the row's lines have the
    # same names): the units, style, prefix, suffix, exclusions and, for an
    # axis above the plot, the offset.
    px, py, pw, ph = display.geometry(panel)
    rows = screens.runs((opened[py:py + ph, px + 30:px + 140] < 120).all(axis=2).any(axis=1), 2)
    check(len(rows) == 7, f"the panel shows {len(rows)} titled lines, not the seven of its settings")
    # A prefix typed in the panel's field is drawn before the numbers.
    # The prefix's field: the fourth line's, right of its title.
    a, b = rows[3]
    display.click(px + pw - 60, py + (a + b) // 2)
    display.settle(0.5)
    display.type("WW")
    display.key("Return")
    display.settle(1.0)
    display.xdotool("mousemove", 2, 2)
    marked = shot_until(display, "ax-prefixed", lambda i: screens.changed_pixels(after, i, (x0, y0, x1, y1)) > 100)
    check(screens.changed_pixels(after, marked, (x0, y0, x1, y1)) > 100, "the prefix typed is not drawn on the axis")
    display.key("Escape")
    screens.no_faults(display)


def tiff_alpha(data):
    """The alpha of the bitmap's corner (its background), 255 for an opaque one."""
    image = Image.open(io.BytesIO(data))
    check(image.width > 100 and image.height > 100, f"the bitmap is {image.width} x {image.height}")
    return image.convert("RGBA").getpixel((2, 2))[3]


def choose_copy_item(display, road, at, item, name):
    """The graph's context menu at the point, its Copy row, and the submenu's item of that title."""
    before = screens.all_windows(display)
    display.click(*at, button=3)
    _, _, rows = screens.popup_rows(display, before, name + "-menu")
    # A submenu's row is listed with its arrow.
    titles = [r.replace("\u25b8", "").strip() for r in menu_rows(road.log, "list") if r]
    check("Copy" in titles and len(rows) == len(titles), f"the graph's menu lists {titles} in {len(rows)} rows")
    a, b, first = rows[titles.index("Copy")]
    display.click(first + 8, (a + b) // 2)
    display.settle(0.8)
    _, _, shown = screens.popup_rows(display, before, name + "-copy")
    items = [r for r in menu_rows(road.log, "list") if r]
    check(item in items, f"the Copy submenu lists {items}, no {item!r}")
    a, b, first = shown[items.index(item)]
    display.click(first + 8, (a + b) // 2)
    display.wait_for(lambda: not (screens.all_windows(display) - before), 10, "the menus to close")
    display.settle(1.0)
    return items


def copy_menu(display):
    road = Road(display, "cp", CSV)
    road.add("Plot", "plot")
    road.close_opened()
    x0, y0, x1, y1 = road.graph
    # Over the plot's empty top right corner: no command there, the four copy items only.
    at = (x1 - 60, y0 + 60)
    expected = {
        "Copy Figure": {"application/pdf", "image/tiff", "image/svg+xml"},
        "Copy PDF only": {"application/pdf"},
        "Copy bitmap": {"image/tiff"},
        "Copy bitmap (no transparency)": {"image/tiff"},
    }
    alphas = {}
    for title, wanted in expected.items():
        # The clipboard another program's before each copy: what lands on it is the item's own.
        owned = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], env=display.env, stdin=subprocess.PIPE)
        owned.communicate(b"nothing yet")
        display.wait_for(lambda: "application/pdf" not in clipboard_targets(display), 10, "the clipboard taken over")
        items = choose_copy_item(display, road, at, title, "cp-" + title.split()[-1].strip("()"))
        check(items[:4] == list(expected), f"the Copy submenu starts with {items[:4]}")
        display.wait_for(lambda: wanted <= clipboard_targets(display), 10, f"{title} on the clipboard")
        targets = clipboard_targets(display)
        if title != "Copy Figure":
            # Besides the program's own record of its pasteboard, which every copy carries.
            # A bitmap is offered as PNG too, for the programs that take no TIFF.
            allowed = wanted | {"application/x-ambrel-pasteboard"} | ({"image/png"} if "image/tiff" in wanted else set())
            others = {t for t in targets if "/" in t and t not in allowed}
            check(not others, f"{title} put more than it says on the clipboard: {sorted(targets)}")
        if "application/pdf" in wanted:
            check(clipboard(display, "application/pdf").startswith(b"%PDF"), f"{title}: the PDF is no PDF")
        if "image/tiff" in wanted:
            data = clipboard(display, "image/tiff")
            check(data[:4] in (b"II*\x00", b"MM\x00*"), f"{title}: the bitmap is no TIFF")
            alphas[title] = tiff_alpha(data)
            if title != "Copy Figure":
                check(clipboard(display, "image/png").startswith(b"\x89PNG"), f"{title}: the PNG is no PNG")
        if title == "Copy Figure":
            svg = clipboard(display, "image/svg+xml")
            check(b"<svg" in svg[:400], "Copy Figure: the SVG is no SVG")
    check(alphas["Copy bitmap (no transparency)"] == 255,
          f"the opaque bitmap's background is not opaque (alpha {alphas['Copy bitmap (no transparency)']})")
    check(alphas["Copy bitmap"] < 255, f"the bitmap with transparency has an opaque background ({alphas['Copy bitmap']})")
    screens.no_faults(display)


def main():
    screens.run_steps([scalar_field, legend_buttons, axis_panel, copy_menu], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
