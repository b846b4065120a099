#!/usr/bin/python3
"""The pictures in the settings lines' pop-ups, opened by real input under a
real X server (Xvfb, XTEST through xdotool).

A plot's row opened (Graph › New Graph, Commands › Plot): its Line Style
pop-up lists "No Line" and then the solid line and the eight dash patterns
as pictures, each its own; the dashed one picked with the mouse is what the
graph draws and what the pop-up's face shows. Its Point Style pop-up lists
the markers as pictures, each its own (a dozen in sight, the list
scrolling); the circle picked draws circles. A histogram's Fill pop-up
shows a sample of each kind of fill beside its title; "Gradient" chosen by
its title, the closed pop-up shows the title and the sample at its end.

In a pre-release build a scalar field's Color Map pop-up makes a discrete
colour map, which the pop-up then lists with its colours beside it; the
ramp and the map chosen by their titles, the closed pop-up shows the map's
strip and none for the ramp; its Predefined Ramp pop-up shows each ramp's
gradient beside its title (Viridis purple to yellow, Black to White dark
to light), and Viridis chosen by its title shows its gradient on the
closed pop-up; a
points command's Point Marker Scheme pop-up makes a marker scheme, listed
with its markers beside it; chosen by its title after no scheme, the
closed pop-up shows its marker. A bracket's placement pop-up shows its longest
title whole.

    pictures_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import all_windows, changed_pixels, check, ink, popup_rows, shot, shot_until  # noqa: E402
from guide_road import Road  # noqa: E402

CSV = "time,signal\n0,1\n1,3\n2,2\n3,5\n4,4\n5,6\n"


def opened_pop_up(display, at, name):
    """Clicks the pop-up at the point: the screenshot of its open list, the
    list's box and its rows (top, bottom, first ink), once drawn."""
    before = all_windows(display)
    display.click(*at)
    image, box, rows = popup_rows(display, before, name)
    return image, box, rows


def row_ink(image, box, row):
    """The dark mask of a row of the list, between the list's sides."""
    left, _, right, _ = box
    top, bottom, _ = row
    return image[top:bottom, left:right].sum(axis=2) < 3 * 170


def picture_rows(image, box, rows, least_width, most_height):
    """The rows that show a picture, not a title: ink at least `least_width`
    wide and no taller than `most_height`, from the column the pictures
    begin in (most rows' first ink; the tick of the selected row stands
    left of it). Answers the rows and their ink masks, trimmed."""
    masks = [row_ink(image, box, row) for row in rows]
    starts = sorted(int(np.where(m.any(axis=0))[0].min()) for m in masks if m.any())
    if not starts:
        return [], []
    begin = starts[len(starts) // 2]
    found, pictures = [], []
    for row, mask in zip(rows, masks):
        picture = mask[:, max(0, begin - 1):]
        columns = np.where(picture.any(axis=0))[0]
        if not len(columns):
            continue
        lines = np.where(picture.any(axis=1))[0]
        trimmed = picture[lines.min():lines.max() + 1, columns.min():columns.max() + 1]
        if trimmed.shape[1] >= least_width and trimmed.shape[0] <= most_height:
            found.append(row)
            pictures.append(trimmed)
    return found, pictures


def distinct(masks):
    return len({(m.shape, m.tobytes()) for m in masks})


def face_of(lines, name):
    """The screen box of the named line's control, less its frame and the arrow at its right."""
    x, y, w, h = lines.widgets.now()[name]
    left, top = lines.window.at(x, y)
    return left + 4, top + 3, left + w - 24, top + h - 3


def click_row(display, box, row, dx=40):
    display.click(box[0] + dx, (row[0] + row[1]) // 2)
    display.settle(1.0)


def line_and_marker_pictures(display):
    road = Road(display, "p", CSV)
    lines = road.add("Plot", "plot")
    graph = road.graph
    drawn = shot_until(display, "p02-plot-drawn", lambda i: ink(i, graph) > 300)
    check(ink(drawn, graph) > 300, "the new plot draws no line")

    # The line style pop-up: "No Line", then nine pictures of lines, each its own.
    at = lines.at("Line Style", group="Line")
    face = face_of(lines, "Line Style")
    closed, _ = shot(display, "p03-line-style-line")
    image, box, rows = opened_pop_up(display, at, "p04-line-style-pop-up")
    lined, pictures = picture_rows(image, box, rows, 40, 6)
    print(f"the line style pop-up: {len(rows)} rows, {len(pictures)} pictures of lines")
    check(len(pictures) >= 9, f"the line style pop-up shows {len(pictures)} pictures of lines, not 9")
    check(distinct(pictures) == len(pictures), f"of {len(pictures)} line pictures only {distinct(pictures)} differ")
    solid, dashed = pictures[0], pictures[3]
    check(solid.any(axis=0).mean() > 0.95, "the first line picture is not a solid line")
    check(0.3 < dashed.any(axis=0).mean() < 0.9, "the fourth line picture is not dashed")
    # The dashed line picked: the graph draws dashes, the face shows them.
    click_row(display, box, lined[3])
    dashes = shot_until(display, "p05-dashed", lambda i: ink(i, graph) < ink(drawn, graph) - 50)
    check(ink(dashes, graph) < ink(drawn, graph) - 50,
          f"the dashed line picked draws as much ink as the solid one ({ink(dashes, graph)}, {ink(drawn, graph)})")
    shown = dashes[face[1]:face[3], face[0]:face[2]].sum(axis=2) < 3 * 170
    check(changed_pixels(closed, dashes, face) > 20 and 0.1 < shown.any(axis=0).mean() < 0.9,
          "the line style pop-up's face does not show the dashed line picked")

    # The marker pop-up: "No Point", then the markers as pictures, each its own.
    at = lines.at("Point Style", group="Markers")
    image, box, rows = opened_pop_up(display, at, "p06-point-style-pop-up")
    marked, markers = picture_rows(image, box, rows, 4, 16)
    marked = [row for row, m in zip(marked, markers) if m.shape[1] <= 16]
    markers = [m for m in markers if m.shape[1] <= 16]
    print(f"the point style pop-up: {len(rows)} rows, {len(markers)} pictures of markers")
    # The list is longer than the room above the line: it scrolls, a dozen in sight.
    check(len(markers) >= 10, f"the point style pop-up shows {len(markers)} pictures of markers, not 10 or more")
    check(distinct(markers) >= len(markers) - 1, f"of {len(markers)} marker pictures only {distinct(markers)} differ")
    before, _ = shot(display, "p07-before-circles")
    click_row(display, box, marked[0])
    # White circles over the line: the graph changes where they sit; the face shows the circle.
    face = face_of(lines, "Point Style")
    circles = shot_until(display, "p08-circles", lambda i: changed_pixels(before, i, graph) > 60)
    check(changed_pixels(before, circles, graph) > 60, "the circle picked draws no markers")
    check(changed_pixels(before, circles, face) > 10, "the point style pop-up's face does not show the circle")
    display.key("Escape")

    # A histogram's fill: its kinds but "No Fill" show a framed sample beside their titles.
    lines = road.add("Histogram", "histogram")
    image, box, rows = opened_pop_up(display, lines.at("Fill", group="Fill"), "p09-fill-pop-up")
    check(len(rows) == 4, f"the fill pop-up lists {len(rows)} kinds, not 4")
    last = [b - a for a, b in (screens.runs(row_ink(image, box, row).any(axis=0), 2)[-1] for row in rows)]
    check(last[0] < 25 and all(width >= 25 for width in last[1:]),
          f"the fill kinds do not show their samples (the widths of their rows' last ink: {last})")
    # A kind chosen by its title: the closed face shows its title and, at its right end, its sample.
    face = face_of(lines, "Fill")
    closed, _ = shot(display, "p10-fill-closed")
    choose_row(display, road.log, box, rows, FILL_KIND)
    chosen = shot_until(display, "p11-fill-chosen", lambda i: changed_pixels(closed, i, face) > 40)
    check(changed_pixels(closed, chosen, face) > 40, f"the fill's face does not change to {FILL_KIND!r}")
    check(sample_at_end(chosen, face), f"the fill's face does not show the sample of {FILL_KIND!r} beside its title")
    screens.no_faults(display)


# The fill kind chosen by its title in the road.
FILL_KIND = "Gradient"


def choose_row(display, log, box, rows, title):
    """Clicks the row of that title in the open list: its place among the
    rows the program listed, the list showing as many rows."""
    listed = screens.menu_rows(log, "list")
    check(title in listed, f"the list has no item {title!r}: {listed}")
    check(len(rows) == len(listed), f"the list shows {len(rows)} rows, not the {len(listed)} it lists: {listed}")
    click_row(display, box, rows[listed.index(title)])


def sample_at_end(image, face):
    """A framed sample in the face's last 60 columns, apart from the title: a
    run of ink 20 pixels wide or more there, with ink left of it too."""
    left, top, right, bottom = face
    mask = image[top:bottom, left:right].sum(axis=2) < 3 * 200
    # Without a line across it (the button's edge).
    mask = mask[mask.mean(axis=1) < 0.8]
    pieces = screens.runs(mask.any(axis=0), 2)
    if len(pieces) < 2:
        return False
    a, b = pieces[-1]
    return b - a >= 20 and a >= (right - left) - 70


def solid_block(image, box, row):
    """A strip of colour in the row, not text: ink 40 pixels wide or more
    that fills most of its box."""
    mask = row_ink(image, box, row)
    columns = np.where(mask.sum(axis=0) >= 6)[0]
    runs = screens.runs(mask.sum(axis=0) >= 6, 1)
    widest = max((b - a for a, b in runs), default=0)
    return len(columns) > 0 and widest >= 40


def strip_in(image, face):
    """A strip of colour on a closed face: ink 6 rows tall or more over 30 columns or more."""
    left, top, right, bottom = face
    mask = image[top:bottom, left:right].sum(axis=2) < 3 * 170
    mask = mask[mask.mean(axis=1) < 0.8]
    return max((b - a for a, b in screens.runs(mask.sum(axis=0) >= 6, 1)), default=0) >= 30


def marker_in(image, face):
    """A marker on a closed face: one piece of ink as tall as it is wide, 6 to 20 pixels, and nothing else."""
    left, top, right, bottom = face
    mask = image[top:bottom, left:right].sum(axis=2) < 3 * 170
    # Without the lines of the frames, across or up and down.
    mask = mask[mask.mean(axis=1) < 0.8]
    mask[:, mask.mean(axis=0) > 0.8] = False
    pieces = screens.runs(mask.any(axis=0), 2)
    if len(pieces) != 1:
        return False
    a, b = pieces[0]
    tall = np.where(mask[:, a:b].any(axis=1))[0]
    return 6 <= b - a <= 20 and len(tall) >= 6 and abs((b - a) - len(tall)) <= 4


def new_item_then_listed(display, at, name, count):
    """The pop-up at the point opened, its last row (the item that makes a
    new scheme or map) clicked; opened again, the list has a row more:
    answers its screenshot, box and rows, and the rows of the first list."""
    image, box, rows = opened_pop_up(display, at, f"{name}-items")
    check(len(rows) == count, f"the pop-up lists {len(rows)} rows, not {count}")
    click_row(display, box, rows[-1])
    display.settle(1.5)
    # The variables panel the new item opens takes the keys: the pop-up is clicked again.
    image, box, again = opened_pop_up(display, at, f"{name}-listed")
    check(len(again) == count + 1, f"after its new item the pop-up lists {len(again)} rows, not {count + 1}")
    return image, box, again


def colourful(pixels):
    """The pixels whose channels differ: colour, not black, white or grey."""
    return (pixels.max(axis=-1).astype(int) - pixels.min(axis=-1)) > 60


def viridis_strip(image, box, row):
    """The columns of the widest run of colour across the middle of a row of
    the list (the picture of a coloured ramp), and that line of pixels."""
    left, _, right, _ = box
    middle = image[(row[0] + row[1]) // 2, left:right, :3].astype(int)
    pieces = screens.runs(colourful(middle), 2)
    a, b = max(pieces, key=lambda p: p[1] - p[0], default=(0, 0))
    return left + a, left + b, middle[a:b]


def framed_picture(image, box, row):
    """The columns of a row's framed picture: the widest run of columns dark
    at its frame's top and bottom, 10 pixels apart or more (letters are apart)."""
    left, _, right, _ = box
    dark = image[row[0]:row[1], left:right, :3].astype(int).sum(axis=2) < 3 * 90
    tall = np.array([dark[:, x].any() and np.ptp(np.where(dark[:, x])[0]) >= 10 for x in range(dark.shape[1])])
    a, b = max(screens.runs(tall, 1), key=lambda p: p[1] - p[0], default=(0, 0))
    return left + a, left + b


def predefined_ramp_pictures(display, road, lines):
    """The scalar field's Predefined Ramp pop-up shows each ramp's gradient
    beside its title: "Viridis" from purple to yellow, "Black to White" dark
    at the left and light at the right; Viridis chosen by its title, the closed pop-up shows its gradient too."""
    at = lines.at("Predefined Ramp")
    image, box, rows = opened_pop_up(display, at, "m02-predefined-ramps")
    listed = screens.menu_rows(road.log, "list")
    check("Viridis" in listed and "Black to White" in listed, f"the predefined ramps are listed as {listed}")
    check(len(rows) == len(listed), f"the list shows {len(rows)} rows, not the {len(listed)} it lists: {listed}")
    a, b, strip = viridis_strip(image, box, rows[listed.index("Viridis")])
    print(f"the Viridis row's picture: columns {a}-{b}, from {strip[:3].tolist()} to {strip[-3:].tolist()}")
    check(b - a >= 50, f"the Viridis row shows no gradient ({b - a} columns of colour)")
    first, last = strip[:4].mean(axis=0), strip[-4:].mean(axis=0)
    check(first[2] > first[1] and first[0] > first[1], f"Viridis does not start purple: {first}")
    check(last[0] > 150 and last[1] > 150 and last[2] < 120, f"Viridis does not end yellow: {last}")
    # Its green rises along the picture: a gradient, not a block of one colour.
    greens = strip[:, 1]
    check(all(greens[i] <= greens[i + 4] + 8 for i in range(len(greens) - 4)),
          "Viridis's picture is not a gradient from left to right")
    row = rows[listed.index("Black to White")]
    a, b = framed_picture(image, box, row)
    check(b - a >= 50, f"the Black to White row shows no framed picture ({b - a} columns)")
    grey = image[(row[0] + row[1]) // 2, a + 3:b - 3, :3].astype(int).mean(axis=1)
    print(f"the Black to White row's picture: columns {a}-{b}, grey {grey[:3].tolist()} ... {grey[-3:].tolist()}")
    check(grey[:4].mean() < 60 and grey[-4:].mean() > 200 and grey[len(grey) // 2] > grey[:4].mean() + 60,
          f"Black to White is not drawn dark to light: {grey[:4]} ... {grey[-4:]}")
    # Viridis chosen by its title: the closed face shows the gradient beside the title.
    face = face_of(lines, "Predefined Ramp")
    before, _ = shot(display, "m02-predefined-before")
    choose_row(display, road.log, box, rows, "Viridis")
    chosen = shot_until(display, "m02-predefined-viridis",
                        lambda i: colourful(i[face[1]:face[3], face[0]:face[2], :3]).sum() > 200)
    shown = colourful(chosen[face[1]:face[3], face[0]:face[2], :3])
    check(shown.sum() > 200 and shown.any(axis=0).sum() >= 50,
          f"the face of Viridis chosen shows no gradient ({shown.sum()} coloured pixels)")
    check(changed_pixels(before, chosen, face) > 40, "the face did not change to Viridis")


def scheme_and_map_pictures(display):
    from funclib_road import pre_release_bundle
    pre_release_bundle(display)
    road = Road(display, "m", CSV)
    # The scalar field's colour map: "Predefined Ramp" and the item that makes a
    # discrete colour map; the map made, it is listed with its colours beside it.
    lines = road.add("Scalar Field", "scalar-field", screens.COMMANDS_MENU_PRE_RELEASE)
    lines.toggle_section("Coloring")
    at = lines.at("Color Map")
    image, box, rows = new_item_then_listed(display, at, "m02-color-map", 2)
    # The new map's one colour (black, as its row in the definitions says) as a strip.
    check(solid_block(image, box, rows[1]), "the new colour map's row shows no strip of its colours")
    check(not solid_block(image, box, rows[0]) and not solid_block(image, box, rows[2]),
          "rows other than the map's show a strip")
    # Chosen by their titles, the ramp shows no strip on the closed face, the map its strip beside its name.
    listed = screens.menu_rows(road.log, "list")
    fixed = ["Predefined Ramp", listed[-1]]
    named = [title for title in listed if title not in fixed]
    check(len(named) == 1, f"the colour map pop-up lists {listed}, not one map between its fixed items")
    face = face_of(lines, "Color Map")
    choose_row(display, road.log, box, rows, "Predefined Ramp")
    ramp, _ = shot(display, "m02-color-map-ramp")
    check(not strip_in(ramp, face), "the predefined ramp's face shows a strip")
    predefined_ramp_pictures(display, road, lines)
    image, box, rows = opened_pop_up(display, at, "m02-color-map-again")
    choose_row(display, road.log, box, rows, named[0])
    mapped = shot_until(display, "m02-color-map-chosen", lambda i: strip_in(i, face))
    check(changed_pixels(ramp, mapped, face) > 40 and strip_in(mapped, face),
          f"the face of the colour map {named[0]!r} chosen does not show its strip")
    display.settle(0.8)
    # The section closed again: the row fits the list, and its triangle closes it.
    lines.toggle_section("Coloring")

    # A points command's marker scheme: the scheme made from its pop-up is
    # listed with its markers beside its name.
    lines = road.add("Points", "points", screens.COMMANDS_MENU_PRE_RELEASE)
    at = lines.at("Point Marker Scheme", group="Markers")
    image, box, rows = new_item_then_listed(display, at, "m03-marker-scheme", 2)
    # The new scheme (no name yet) shows its one marker after the tick: a blob as tall as it is wide.
    mask = row_ink(image, box, rows[1])
    pieces = screens.runs(mask.any(axis=0), 2)
    a, b = pieces[-1]
    tall = np.where(mask[:, a:b].any(axis=1))[0]
    check(6 <= b - a <= 20 and len(tall) >= 8 and abs((b - a) - len(tall)) <= 3,
          f"the new marker scheme's row shows no marker (its ink in pieces {pieces})")
    # Chosen by their titles: no scheme shows its title on the closed pop-up, the scheme its marker.
    listed = screens.menu_rows(road.log, "list")
    none, scheme = listed[0], listed[1]
    face = face_of(lines, "Point Marker Scheme")
    choose_row(display, road.log, box, rows, none)
    unchosen = shot_until(display, "m03-marker-scheme-none", lambda i: not marker_in(i, face))
    check(not marker_in(unchosen, face), f"the face of {none!r} shows a marker")
    image, box, rows = opened_pop_up(display, at, "m03-marker-scheme-again")
    choose_row(display, road.log, box, rows, scheme)
    marked = shot_until(display, "m03-marker-scheme-chosen", lambda i: marker_in(i, face))
    check(changed_pixels(unchosen, marked, face) > 20 and marker_in(marked, face),
          "the face of the marker scheme chosen does not show its marker")
    display.settle(0.8)

    # A bracket's connector: its longest choice whole on a pop-up under its title.
    lines = road.add("Bracket", "bracket", screens.COMMANDS_MENU_PRE_RELEASE)
    lines.at("Horizontal Connector")
    shot(display, "m04-bracket")
    x, y, w, h = lines.widgets.now()["Horizontal Connector"]
    check(w >= 150, f"the connector's pop-up is {w} points wide: too narrow for \"Beyond the Outer Point\"")
    screens.no_faults(display)


def main():
    screens.run_steps([line_and_marker_pictures, scheme_and_map_pictures], Display)


if __name__ == "__main__":
    main()
