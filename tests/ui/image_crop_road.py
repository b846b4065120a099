#!/usr/bin/python3
"""A picture cropped by real input under a real X server (Xvfb, XTEST
through xdotool).

Graph › New Graph and Commands › Graphic add an anchored image command; its
opened row shows the picture's line. Select… opens the open panel, where
the path of a picture of four coloured quadrants (red at the top left,
green at the top right, blue at the bottom left, yellow at the bottom
right) is typed: the well shows its thumbnail and the graph the whole
picture. Crop… opens the crop sheet over the document's window; a drag
across the top left quadrant spans a crop, and a drag of that crop's right
edge narrows it. OK closes the sheet; the graph then shows red only, and
Edit › Undo brings the whole picture back. A picture file dragged from
another program (a small GTK 4 drag source, as a file manager offers
files) and dropped on the well becomes the picture the graph shows.

A background's picture: in a new graph's Canvas row the Fill page shows no
line of the background's parts while it has no fill; "Graphic" chosen in
the Background pop-up brings the Background Image line under the
Background's (and no colour or gradient line), its Select… and Crop…
buttons reading their titles whole (not cut to "Sele…"); its Select… opens the
open panel, where a magenta picture's path is typed: the line's well shows
it, the graph's background is filled with it, and the saved document keeps
the picture and the fill's kind.

    image_crop_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys

import numpy as np
from PIL import Image, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import all_windows, check, shot, shot_until, wait_new_window  # noqa: E402
from input_road import drag_from_source, start_drag_source, stop  # noqa: E402
from guide_road import Road  # noqa: E402
from follow_road import expect  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
# The Commands menu's row (from 0) of the anchored image: Group, Plot,
# Scatter, Fit, Bars, Simple Bars, Pivot, Pie, Stock, Plots, ND Fit,
# Connection, Custom Legend, Box, Function, Label, Bracket, Range, Region,
# Multiple Lines, Lines, Graphic.
GRAPHIC_ROW = "Graphic"
SIDE = 200
COLOURS = {"red": (230, 20, 20), "green": (20, 200, 20), "blue": (20, 20, 230), "yellow": (240, 200, 0)}
MAGENTA = (200, 0, 200)
# The crop sheet's layout (from its window's top left): the crop view 12
# points in, 360 x 240 for a picture this size, the picture centred in it;
# the OK button at the bottom right.
VIEW_LEFT, VIEW_TOP, VIEW_W, VIEW_H = 12, 12, 360, 240
SHIFT_X, SHIFT_Y = (VIEW_W - SIDE) // 2, (VIEW_H - SIDE) // 2


def quadrants(path):
    picture = Image.new("RGB", (SIDE, SIDE))
    half = SIDE // 2
    for (x, y), name in (((0, 0), "red"), ((half, 0), "green"), ((0, half), "blue"), ((half, half), "yellow")):
        picture.paste(COLOURS[name], (x, y, x + half, y + half))
    picture.save(path)


def colour_counts(image, box):
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    return {name: int((np.abs(part - np.array(c)).sum(axis=2) < 30).sum()) for name, c in COLOURS.items()}


def road(display):
    work = display.folder
    picture = os.path.join(work, "quadrants.png")
    quadrants(picture)
    log = os.path.join(work, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    display.start([PROGRAM, CSV], cwd=work)
    window = display.wait_window(screens.document_window(CSV))
    display.xdotool("windowsize", "--sync", window, 1560, 980)
    display.settle(2.0)
    _, _, w, h = display.geometry(window)
    widgets, model = screens.LabelledWidgets(log), screens.ModelWindow(display, window)

    rows = screens.command_in_new_graph(display, GRAPHIC_ROW, w, h, ("i01-graph", "i02-image-command", "i03-image-row"),
                                        "the anchored image")
    graph_box = (975, 110, w - 10, rows[0][1] - 8)

    def control(label):
        x, y, cw, ch = display.wait_for(lambda: widgets.now().get(label), 15, f"the {label!r} control")
        return model.at(x + cw // 2, y + ch // 2), (x, y, cw, ch)

    (sx, sy), _ = control("Select picture")
    display.click(sx, sy)
    screens.type_into_open_panel(display, picture)
    whole = shot_until(display, "i04-picture-chosen", lambda i: min(colour_counts(i, graph_box).values()) > 2000)
    counts = colour_counts(whole, graph_box)
    print("the graph's colours with the whole picture:", counts)
    check(min(counts.values()) > 2000, f"the graph does not show the whole picture: {counts}")
    _, (wx, wy, ww, wh) = control("Picture")
    well = model.at(wx, wy) + model.at(wx + ww, wy + wh)
    check(min(colour_counts(whole, well).values()) > 20, "the well shows no thumbnail of the picture")

    (cx, cy), _ = control("Crop picture")
    before = all_windows(display)
    display.click(cx, cy)
    sheet_window, ax, ay, aw, ah = wait_new_window(display, before, 20, "the crop sheet")
    sheet = shot_until(display, "i05-crop-sheet",
                       lambda i: colour_counts(i, (ax, ay, ax + aw, ay + ah))["green"] > 5000)
    check(colour_counts(sheet, (ax, ay, ax + aw, ay + ah))["green"] > 5000, "the crop sheet shows no picture")

    def at(x, y):
        """The screen point of a picture point (y up from its bottom) in the sheet."""
        return ax + VIEW_LEFT + SHIFT_X + x, ay + VIEW_TOP + VIEW_H - SHIFT_Y - y

    # Across the top left quadrant: a crop of it.
    display.drag(*at(0, SIDE // 2), *at(SIDE // 2, SIDE), steps=12)
    display.settle(0.8)
    spanned, _ = shot(display, "i06-crop-spanned")
    # Its right edge dragged 30 points to the left.
    display.drag(*at(SIDE // 2, SIDE * 3 // 4), *at(SIDE // 2 - 30, SIDE * 3 // 4), steps=12)
    display.settle(0.8)
    narrowed, _ = shot(display, "i07-crop-edge-dragged")
    # The veil over what the crop leaves out darkens the quadrant right of the edge's new place.
    x, y = at(SIDE // 2 - 15, SIDE * 3 // 4)
    check(int(spanned[y, x].astype(int).sum()) > int(narrowed[y, x].astype(int).sum()) + 60,
          "the dragged edge left the sheet's veil where it was")
    display.click(ax + aw - 12 - 45, ay + ah - 9 - 15)
    display.wait_for(lambda: sheet_window not in all_windows(display), 10, "the crop sheet to close")
    cropped = shot_until(display, "i08-cropped-graph",
                         lambda i: colour_counts(i, graph_box)["green"] < 50 and colour_counts(i, graph_box)["red"] > 1000)
    counts = colour_counts(cropped, graph_box)
    print("the graph's colours with the crop:", counts)
    check(counts["red"] > 1000, f"the cropped graph shows no red: {counts}")
    for name in ("green", "blue", "yellow"):
        check(counts[name] < 50, f"the cropped graph still shows {name}: {counts}")

    display.key("ctrl+z")
    undone = shot_until(display, "i09-undone", lambda i: min(colour_counts(i, graph_box).values()) > 2000)
    counts = colour_counts(undone, graph_box)
    check(min(counts.values()) > 2000, f"undo did not bring the whole picture back: {counts}")

    # Another picture file dropped on the well.
    dropped = os.path.join(work, "magenta.png")
    Image.new("RGB", (120, 80), MAGENTA).save(dropped)
    source = start_drag_source(display, [dropped])
    try:
        drag_from_source(display, ((well[0] + well[2]) // 2, (well[1] + well[3]) // 2))

        def magenta(image):
            x0, y0, x1, y1 = graph_box
            return int((np.abs(image[y0:y1, x0:x1].astype(int) - np.array(MAGENTA)).sum(axis=2) < 30).sum())
        taken = shot_until(display, "i10-file-dropped-on-well", lambda i: magenta(i) > 5000)
        check(magenta(taken) > 5000, "the picture file dropped on the well is not the graph's picture")
        check(colour_counts(taken, graph_box)["red"] < 50, "the graph still shows the earlier picture")
    finally:
        stop(source)


# The face the toolkit's buttons write their titles in (the interface font, 11 pixels).
BUTTON_FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"


def title_ink_width(image, box):
    """The width of the text drawn inside a button (screen box x0, y0, x1, y1):
    the columns holding pixels much darker than the button's face, its border left out."""
    x0, y0, x1, y1 = box
    region = image[y0 + 3:y1 - 3, x0 + 3:x1 - 3].astype(int).max(axis=2)
    columns = np.where((region < np.median(region) - 50).any(axis=0))[0]
    return int(columns[-1] - columns[0] + 1) if len(columns) else 0


# The graph's own rows under a new graph: Style, Canvas, Axes.
CANVAS = 1
# The Background pop-up's items: Nothing, Color, the two gradients, Graphic, Noise.
GRAPHIC_ITEM = 4


def background_picture(display):
    road = Road(display, "b", "time,a\n0,1\n1,2\n")
    picture = os.path.join(display.folder, "magenta.png")
    Image.new("RGB", (120, 80), MAGENTA).save(picture)
    lines = road.open_row(CANVAS, "canvas")
    # Without a fill the Fill page shows no line of a fill's parts; the
    # picture kind chosen by its place in the pop-up brings the picture's line.
    _, fill_y = lines.at("Background", group="Fill")
    expect(lines, "b00-no-fill", ("Background",), ("Background Image", "Background Color", "Background Gradient"))
    screens.pick_from_pop_up(display, "b00-background-kinds", lines.at("Background"), GRAPHIC_ITEM)
    expect(lines, "b00-picture-kind", ("Background Image",), ("Background Color", "Background Gradient"))
    _, y = lines.at("Background Image", group="Fill")
    x, ly, lw, lh = lines.widgets.now()["Background Image"]
    _, fill_y = lines.at("Background")
    check(fill_y < y, "the Background Image line is not under the Background's")

    def part(label):
        """The middle (screen) of the line's part by its name, whole in sight."""
        lines.widgets.now()
        for f in lines.widgets.placed.values():
            if f.get("label") == label and f["shown"] == "1" and abs(int(f["y"]) - ly) <= 2:
                px, pw = int(f["x"]), int(f["w"])
                check(px + pw <= x + lw, f"the line's {label} is cut off at its right")
                return lines.window.at(px + pw // 2, ly)[0]
        check(False, f"the Background Image line shows no {label} whole")
    well_x, select_x, crop_x = part("Picture"), part("Select_picture"), part("Crop_picture")
    part("Picture_menu")
    # The buttons' titles whole: a title cut to fit ("Sele…", "Cr…") draws
    # far less ink than the title set in the buttons' face.
    line_shot, _ = shot(display, "b01-picture-line")
    font = ImageFont.truetype(BUTTON_FONT, 11)
    for label, title in (("Select_picture", "Select…"), ("Crop_picture", "Crop…")):
        f = next(f for f in lines.widgets.placed.values() if f.get("label") == label and abs(int(f["y"]) - ly) <= 2)
        left, top = lines.window.at(int(f["x"]), int(f["y"]))
        drawn = title_ink_width(line_shot, (left, top, left + int(f["w"]), top + int(f["h"])))
        whole = font.getbbox(title)[2]
        print(f"the {title} button's title: {drawn} pixels of ink, {whole} whole", flush=True)
        check(drawn >= 0.85 * whole, f"the {title} button's title is cut ({drawn} of {whole} pixels)")
    display.click(select_x, y)
    screens.type_into_open_panel(display, picture)

    def magenta(image, box):
        x0, y0, x1, y1 = box
        return int((np.abs(image[y0:y1, x0:x1].astype(int) - np.array(MAGENTA)).sum(axis=2) < 30).sum())
    well = (well_x - 18, y - 8, well_x + 18, y + 8)
    taken = shot_until(display, "b02-picture-in-well", lambda i: magenta(i, well) > 20)
    check(magenta(taken, well) > 20, "the Background Image line's well does not show the picture")
    filled = shot_until(display, "b04-background-picture", lambda i: magenta(i, road.graph) > 5000)
    check(magenta(filled, road.graph) > 5000, "the graph's background does not show the picture")
    path = os.path.join(display.folder, "background.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    # The graph's canvas keeps its fills under their names ("Background" a dictionary of the fill's parts).
    canvases = screens.saved_graph_dicts(path, lambda d: isinstance(d.get("Background"), dict) and "FG" in d)
    backgrounds = [c["Background"] for c in canvases]
    check(any(b.get("Type") == 4 and b.get("Graphic") for b in backgrounds),
          f"the saved backgrounds are {backgrounds}, none a picture")
    graphics = os.path.join(path, "Graphics")
    check(os.path.isdir(graphics) and os.listdir(graphics), "the saved document keeps no picture")
    screens.no_faults(display)


def main():
    screens.run_steps([road, background_picture], Display)


if __name__ == "__main__":
    main()
