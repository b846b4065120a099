#!/usr/bin/python3
"""The template menus' preview panel under a real X server (Xvfb) with
real input (XTEST through xdotool). Two templates in the user's templates
folder carry their pictures (the graphs the batch mode drew of them):

- File › My Templates opens by its title; the pointer on the template
  "Bars" brings up the preview panel beside the menu showing Bars's
  picture (matched against the picture itself, shrunk to the panel as the
  program shrinks it), on "Contour" the panel shows Contour's;
- the Up and Down keys move the highlight between them, and the panel
  follows;
- "Open in Recorder" empties the panel, and the pointer off the menus
  closes it;
- the second one chosen by its title opens an untitled document that
  draws its graph, and the panel is gone with the menu.

    template_menus_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from desktop_texts_road import (CSV, FILE_MENU, SOURCE, choose_titled, document_windows, graph_drawn,  # noqa: E402
                                make_template)
from funclib_road import default_application  # noqa: E402
from screens import all_windows, check, log_faults, popup_rows, shot, shot_until  # noqa: E402

FILE_MANAGER = "Recorder"
TEMPLATES = (("gallery/bars.ambrls", "Bars"), ("gallery/contour.ambrls", "Contour"))
# The panel's picture (the program's preview panel size).
PANEL_W, PANEL_H = 320, 240


def expected_picture(path):
    """The picture as the panel draws it: shrunk to fit (never enlarged),
    centred on white."""
    picture = Image.open(path).convert("RGB")
    scale = min(1.0, PANEL_W / picture.width, PANEL_H / picture.height)
    size = (max(1, round(picture.width * scale)), max(1, round(picture.height * scale)))
    picture = picture.resize(size, Image.LANCZOS)
    panel = Image.new("RGB", (PANEL_W, PANEL_H), "white")
    panel.paste(picture, ((PANEL_W - size[0]) // 2, (PANEL_H - size[1]) // 2))
    return np.asarray(panel, dtype=np.int16)


def panel_windows(display, known):
    """The new windows big enough to hold the panel's picture."""
    return [w for w in all_windows(display) - known
            if display.geometry(w)[2] >= PANEL_W and display.geometry(w)[3] >= PANEL_H]


def panel_at(display, geometry):
    """The windows where the panel was found, give or take a few pixels."""
    return [w for w in all_windows(display)
            if all(abs(a - b) <= 4 for a, b in zip(display.geometry(w), geometry))]


def best_match(image, box, picture):
    """The smallest mean difference of the picture laid over the box's area
    at any place inside it, and that place."""
    x, y, w, h = box
    x, y = max(0, x), max(0, y)
    area = image[y:y + h, x:x + w, :3]
    best = (1e9, None)
    # Coarse steps over the area, then every pixel around the best one.
    for step, around in ((4, None), (1, 4)):
        if around is None:
            places = [(dx, dy) for dy in range(0, area.shape[0] - PANEL_H + 1, step)
                      for dx in range(0, area.shape[1] - PANEL_W + 1, step)]
        else:
            bx, by = best[1]
            places = [(dx, dy) for dy in range(max(0, by - around), min(area.shape[0] - PANEL_H, by + around) + 1)
                      for dx in range(max(0, bx - around), min(area.shape[1] - PANEL_W, bx + around) + 1)]
        for dx, dy in places:
            part = area[dy:dy + PANEL_H, dx:dx + PANEL_W]
            diff = float(np.abs(part[::2, ::2] - picture[::2, ::2]).mean())
            if diff < best[0]:
                best = (diff, (dx, dy))
    return best


def shows(display, box, pictures, name, which):
    """Screenshots until the panel shows the picture `which`: the best match
    of its own clearly better than the other's."""
    def matched(image):
        own = best_match(image, box, pictures[which])[0]
        other = min(best_match(image, box, p)[0] for n, p in pictures.items() if n != which)
        return own < 12 and other > own + 6, own, other
    image = shot_until(display, name, lambda i: matched(i)[0], 20)
    ok, own, other = matched(image)
    check(ok, f"the preview panel does not show {which}'s picture (difference {own:.1f}, the other's {other:.1f})")
    return image


def road(display):
    default_application(display)
    templates = os.path.join(display.home, ".local", "share", "Ambrel", "Templates")
    os.makedirs(templates)
    made = [make_template(os.path.join(SOURCE, "examples", source), os.path.join(templates, name + ending))
            for source, name in TEMPLATES for ending in (".ambrl", ".png")]
    for batch in made:
        out, _ = batch.communicate(timeout=120)
        check(batch.returncode == 0, f"the batch mode made no template: {out.decode(errors='replace')}")
    pictures = {}
    for _, name in TEMPLATES:
        os.makedirs(os.path.join(templates, name + ".ambrl", "QuickLook"))
        preview = os.path.join(templates, name + ".ambrl", "QuickLook", "Preview.png")
        os.rename(os.path.join(templates, name + ".png"), preview)
        pictures[name] = expected_picture(preview)
    check(float(np.abs(pictures["Bars"] - pictures["Contour"]).mean()) > 20, "the two templates' pictures look alike")
    # The menu lists the folder in the order the folder's listing gives.
    first, second = [os.path.splitext(n)[0] for n in os.listdir(templates) if not n.startswith(".")]

    display.start([PROGRAM, CSV], cwd=display.folder)
    display.wait_window(screens.document_window(CSV))
    display.settle(2.0)
    before = all_windows(display)
    choose_titled(display, "File", FILE_MENU, "My Templates", "t00-file")
    titles = ["Open in " + FILE_MANAGER, first, second]
    _, box, rows = popup_rows(display, before, "t01-my-templates")
    check(len(rows) == len(titles), f"File › My Templates shows {len(rows)} rows, not the {len(titles)} of {titles}")
    menus = all_windows(display)

    def point_at(title, name):
        a, b, x = rows[titles.index(title)]
        screens.point_at_menu_row(display, (x + 20, (a + b) // 2), (box[0] + 4, a - 4, box[0] + 60, a - 1))
        found = display.wait_for(lambda: panel_windows(display, menus), 15, f"the preview panel of {title}")
        geometry = display.geometry(found[0])
        check(geometry[0] >= box[2] - 10, f"the preview panel at {geometry} covers the menu at {box}")
        return shows(display, geometry, pictures, name, title), geometry

    one, geometry = point_at(first, "t02-first-preview")
    other, _ = point_at(second, "t03-second-preview")
    check(screens.changed_pixels(one, other, (geometry[0], geometry[1], geometry[0] + geometry[2],
                                              geometry[1] + geometry[3])) > 2000,
          f"the preview panel did not change from {first} to {second}")
    # The keys move the highlight too: Up from the second is the first.
    display.key("Up")
    shows(display, geometry, pictures, "t04-up-to-first", first)
    display.key("Down")
    shows(display, geometry, pictures, "t05-down-to-second", second)

    # An item that is no template empties the panel; the pointer off the menus closes it.
    a, b, x = rows[0]
    screens.point_at_menu_row(display, (x + 20, (a + b) // 2), (box[0] + 4, a - 4, box[0] + 60, a - 1))
    gx, gy, gw, gh = geometry
    inner = (gx + 12, gy + 12, gx + gw - 12, gy + gh - 12)
    empty = shot_until(display, "t06-no-template", lambda i: screens.dark_pixels(i, inner) == 0, 15)
    check(screens.dark_pixels(empty, inner) == 0, "the preview panel still shows a picture on a row that is no template")
    check(panel_at(display, geometry), "the panel went for a row of the menu: "
          + str([display.geometry(w) for w in all_windows(display)]) + f" not {geometry}")
    display.xdotool("mousemove", "--sync", 1500, 900)
    display.wait_for(lambda: not panel_at(display, geometry), 15,
                     "the preview panel to go with the pointer off the menus")
    shot(display, "t07-pointer-off")

    documents = document_windows(display)
    a, b, x = rows[titles.index(second)]
    screens.point_at_menu_row(display, (x + 20, (a + b) // 2), (box[0] + 4, a - 4, box[0] + 60, a - 1))
    shows(display, geometry, pictures, "t08-back-on-second", second)
    display.xdotool("click", 1)
    opened = display.wait_for(lambda: document_windows(display) - documents, 30, "the template's document")
    window = next(iter(opened))
    check(display.xdotool("getwindowname", window).strip().lstrip("*").startswith("Untitled"),
          "the template did not open as an untitled document")
    check(graph_drawn(display, window, "t09-second-opened") > 300, "the template's document draws no graph")
    check(not panel_at(display, geometry),
          "the preview panel stayed up after the menu closed")
    faults = log_faults(display.program_log())
    check(not faults, "the program logged faults:\n" + "\n".join(faults))


PROGRAM = screens.road_arguments()


def main():
    screens.run_steps([road], Display)


if __name__ == "__main__":
    main()
