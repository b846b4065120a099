#!/usr/bin/python3
"""The preferences and the template gallery under a real X server (Xvfb)
with real input (XTEST through xdotool).

Preferences: Ctrl+, opens the window; a check box ticked by a click, a
point limit typed into its field (first one that is no number, refused
with its message and nothing stored, then 5e4, taken), a data export
format picked from a pop-up, each on its pane; Close, Ctrl+Q; the
settings file under the test's own home holds the three; the program
started again shows them as they were left.

Template gallery: a test HTTP server here plays the example service (its
list, a thumbnail and a template's archive, the template made by the
program's batch mode from a bundled document); Shift+Ctrl+N opens the
gallery, which shows the template's card with its picture; the card's
Open button or a double click on it makes a new untitled document whose
graph is drawn; Ctrl+S saves it and the file is a document of the
template's graphs. Without a service the gallery shows the starter
templates installed with the program.

    prefs_templates_road.py AMBREL [SHOTS_FOLDER]"""
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import all_windows, check, pick_from_pop_up, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
EXAMPLE = os.path.join(os.getcwd(), "examples", "lines.ambrls")
UUID = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"
# Templates beside the one opened: with it, three rows of cards.
EXTRA_TEMPLATES = 7

# The preferences window's content, in points down from its top below the
# menu bar: the pane titles, the middle of each pane's first three lines;
# the Close button in points up from the bottom.
PANE_TITLES = {"General": 150, "Drawing": 240, "Export": 330}
PANE_TITLE_Y = 28
FIRST_LINE, SECOND_LINE, THIRD_LINE = 78, 108, 138
CHECK_BOX_X = 31
FIELD_X = 300
POP_UP_X = 300
CLOSE = (428, 26)
# The window's menu bar, above its content.
MENU_BAR = 21


def settings_file(display):
    return os.path.join(display.home, ".config", "ambrel", "preferences.plist")


def read_settings(display):
    path = settings_file(display)
    if not os.path.exists(path):
        return {}
    with open(path, "rb") as f:
        return plistlib.load(f)


def dark(image, box):
    return screens.dark_pixels(image, box)


def red_ink(image, box):
    """Pixels of red text (a refusal's message)."""
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1].astype(int)
    return int(((region[:, :, 0] > 120) & (region[:, :, 1] < 110) & (region[:, :, 2] < 110)).sum())


# A model window on the screen: points of its content down from its top, or up from its bottom.
Window = screens.ModelWindow


def start(display, argv_extra=()):
    display.start([PROGRAM, *argv_extra], cwd=display.folder)
    display.wait_window("Untitled")
    display.settle(1.5)


def open_preferences(display):
    before = all_windows(display)
    display.key("ctrl+comma")
    window = display.wait_for(lambda: set(display.windows("^Preferences$")) - before, 20, "the preferences window")
    display.settle(1.0)
    return Window(display, next(iter(window)))


def crop(image, box):
    x0, y0, x1, y1 = box
    return image[y0:y1, x0:x1]


def pane(window, name):
    window.click(PANE_TITLES[name], PANE_TITLE_Y)


def quit_program(display):
    display.key("ctrl+q")
    check(display.wait_exit(30) == 0, "the program did not quit with status 0\n" + display.program_log())


def preferences_kept(display):
    start(display)
    prefs = open_preferences(display)
    box_area = prefs.box(24, FIRST_LINE - 10, 44, FIRST_LINE + 10)
    field_area = prefs.box(256, FIRST_LINE - 11, 366, FIRST_LINE + 11)
    message_area = prefs.box(24, THIRD_LINE - 10, 456, THIRD_LINE + 10)
    whole = prefs.box(0, 0, prefs.w, prefs.h - MENU_BAR)
    opened, _ = shot(display, "p00-preferences")
    # GTK's check boxes title themselves in the theme's grey, not black.
    check(int((crop(opened, whole).sum(axis=2) < 3 * 130).sum()) > 800, "the preferences window draws no controls")
    # The check box, ticked by a click: its square gains the tick.
    prefs.click(CHECK_BOX_X, FIRST_LINE)
    ticked = shot_until(display, "p01-ticked", lambda i: screens.changed_pixels(opened, i, box_area) > 40)
    check(screens.changed_pixels(opened, ticked, box_area) > 40, "the check box shows no tick after the click")
    check(read_settings(display).get("HideThumbnailForSingleGraph") is True,
          "the ticked box is not in the settings file")

    # The point limit: no number is refused with its message, 5e4 is taken.
    pane(prefs, "Drawing")
    drawing, _ = shot(display, "p02-drawing-pane")
    check(dark(drawing, field_area) > 30, "the point-limit field shows no limit")
    prefs.click(FIELD_X, FIRST_LINE)
    display.key("ctrl+a")
    display.type("many")
    display.key("Return")
    refused = shot_until(display, "p03-refused", lambda i: red_ink(i, message_area) > 150)
    check(red_ink(refused, message_area) > 150, "no message in red says why the limit was refused")
    check("Points Command Max Points" not in read_settings(display), "a refused limit was stored")
    prefs.click(FIELD_X, FIRST_LINE)
    display.key("ctrl+a")
    display.type("5e4")
    display.key("Return")
    taken = shot_until(display, "p04-taken", lambda i: red_ink(i, message_area) < 20)
    check(red_ink(taken, message_area) < 20, "the refusal's message stayed after a number was taken")
    check(read_settings(display).get("Points Command Max Points") == "5e4", "the typed limit is not stored as typed")
    note_area = prefs.box(24, SECOND_LINE - 10, 456, SECOND_LINE + 10)
    check(np.abs(crop(taken, note_area) - crop(drawing, note_area)).sum() > 0,
          "the note of the current limit did not change to the limit taken")

    # The data export format, picked from its pop-up.
    pane(prefs, "Export")
    exports, _ = shot(display, "p05-export-pane")
    pop_up_area = prefs.box(176, FIRST_LINE - 12, 436, FIRST_LINE + 12)
    pick_from_pop_up(display, "p06-format-menu", prefs.at(POP_UP_X, FIRST_LINE), 1)
    picked, _ = shot(display, "p07-format-picked")
    check(np.abs(crop(picked, pop_up_area) - crop(exports, pop_up_area)).sum() > 0,
          "the pop-up still shows the format it showed")
    check(read_settings(display).get("Export Data Format") == 2, "the picked format is not in the settings file")
    # Escape closes the window, also after a field was edited.
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Preferences$"), 15, "Escape to close the preferences")
    check(display.windows("Untitled"), "the document window went with the preferences")
    screens.no_faults(display)
    quit_program(display)
    settings = read_settings(display)
    check(settings.get("HideThumbnailForSingleGraph") is True and settings.get("Points Command Max Points") == "5e4"
          and settings.get("Export Data Format") == 2, f"the settings file after quitting: {settings}")

    # Started again: each pane shows what was left.
    start(display)
    again = open_preferences(display)
    check((again.w, again.h) == (prefs.w, prefs.h), "the preferences window came back in another size")
    reopened, _ = shot(display, "p08-reopened")
    # As it was left, but for the shade GTK gives the box under the pointer after its click.
    check(np.abs(crop(reopened, box_area).astype(int) - crop(ticked, box_area)).max() < 60,
          "the check box is not shown ticked after a restart")
    pane(again, "Drawing")
    limit, _ = shot(display, "p09-limit-kept")
    check(np.abs(crop(limit, field_area) - crop(taken, field_area)).sum() == 0,
          "the field does not show the limit typed before the restart")
    check(np.abs(crop(limit, note_area) - crop(taken, note_area)).sum() == 0,
          "the limit taken before the restart is not the limit now")
    pane(again, "Export")
    kept, _ = shot(display, "p10-format-kept")
    check(np.abs(crop(kept, pop_up_area) - crop(picked, pop_up_area)).sum() == 0,
          "the pop-up does not show the format picked before the restart")
    again.click_up(*CLOSE)
    display.wait_for(lambda: not display.windows("^Preferences$"), 15, "Close to close the preferences")
    screens.no_faults(display)
    quit_program(display)


# ---- the example service -----------------------------------------------------------------------

def thumbnail(path):
    """Two frames of 170 x 120 (the gallery slides from one to the next): a green one and a blue one."""
    image = Image.new("RGB", (340, 120), (0, 190, 0))
    image.paste((30, 60, 230), (170, 0, 340, 120))
    image.save(path)


def serve_examples(work):
    folder = tempfile.mkdtemp(prefix="ambrel-examples-")
    made = os.path.join(work, "template")
    os.makedirs(made)
    batch = subprocess.run([PROGRAM, "-cmdline", "-script", EXAMPLE, "-output", os.path.join(made, "temp.ambrl")],
                           cwd=work, capture_output=True, text=True, timeout=120)
    check(batch.returncode == 0 and os.path.isdir(os.path.join(made, "temp.ambrl")),
          f"the batch mode made no template: {batch.stdout}{batch.stderr}")
    for sub in ("scripts", "files", "thumbnails"):
        os.makedirs(os.path.join(folder, sub))
    with zipfile.ZipFile(os.path.join(folder, "files", UUID + ".ambrl.zip"), "w") as archive:
        for root, _, names in os.walk(os.path.join(made, "temp.ambrl")):
            for name in names:
                path = os.path.join(root, name)
                archive.write(path, os.path.relpath(path, made))
    thumbnail(os.path.join(folder, "thumbnails", UUID + ".png"))
    now = time.time()
    records = {UUID: {"Description": "Lines over time", "Type": 1, "Created": now - 3 * 86400,
                      "Updated": now - 3 * 86400, "Size": 24000}}
    # Older maps, more than the gallery shows without scrolling.
    for n in range(1, EXTRA_TEMPLATES + 1):
        uuid = f"{n:08x}-0000-4000-8000-{n:012x}"
        records[uuid] = {"Description": f"Map of region {n}", "Type": 3, "Created": now - (10 + n) * 86400,
                         "Updated": now - (10 + n) * 86400, "Size": 5000}
        thumbnail(os.path.join(folder, "thumbnails", uuid + ".png"))
    listing = {"Response": records, "Categories": {"1": "Line graphs", "2": "Statistics", "3": "Maps"},
               "TimeStamp": now}
    with open(os.path.join(folder, "scripts", "Examples.php"), "wb") as f:
        plistlib.dump(listing, f)
    server, address = screens.serve_folder(folder)
    return server, folder, address


def set_service(display, address):
    os.makedirs(os.path.dirname(settings_file(display)), exist_ok=True)
    with open(settings_file(display), "wb") as f:
        plistlib.dump({"Example Service Address": address}, f)


def open_gallery(display):
    """Shift+Ctrl+N: the gallery's window, opened or brought to the front."""
    display.key("ctrl+shift+n")
    window = display.wait_for(lambda: display.windows("^Templates$"), 20, "the template gallery")
    display.settle(1.0)
    return window[0]


def card_shown(display, gallery, name):
    card = gallery.box(CARDS_LEFT, CARDS_TOP, CARDS_LEFT + CARD_W, CARDS_TOP + CARD_H)
    shown = shot_until(display, name, lambda i: picture(i, card) > 3000, seconds=30)
    check(picture(shown, card) > 3000, "the template's card does not show its picture")
    return shown, card


def picture(image, box):
    """The thumbnail's pixels: its green frame or, once the slide show moved on, its blue one."""
    part = crop(image, box).astype(int)
    r, g, b = part[:, :, 0], part[:, :, 1], part[:, :, 2]
    return int((((g > 150) & (r < 60) & (b < 60)) | ((b > 190) & (r < 80) & (g < 100))).sum())


# The gallery's content, down from its top: the cards' area right of the
# category list, the Blank Document card at its top left, the service's
# first template's card beside it, 196 x 202 each 12 apart, its Open
# button at the card's bottom right; the Close button up from the bottom.
BLANK_LEFT, CARDS_TOP = 184, 48
CARD_W, CARD_H = 196, 202
CARDS_LEFT = BLANK_LEFT + CARD_W + 12


# The category list's rows (24 points each from the list's top) and the search field.
CATEGORY_X, CATEGORY_ROW = 80, 24
SEARCH = (688, 26)


def gallery_filters(display, gallery, card):
    """A category without templates and a search that finds none empty the
    cards and say so; "All" and a search for a word of the title bring the
    card back; the list scrolls by the wheel; Escape closes the gallery, also
    while typing in its search field.
    The gallery opened again."""
    # Below the first row of cards (the Blank Document card stays).
    empty_text = gallery.box(BLANK_LEFT, CARDS_TOP + CARD_H + 8, gallery.w - 12, gallery.h - MENU_BAR - 60)

    def emptied(name):
        image = shot_until(display, name, lambda i: picture(i, card) < 100 and dark(i, empty_text) > 150)
        check(picture(image, card) < 100, f"the card is still shown ({name})")
        check(dark(image, empty_text) > 150, f"the gallery does not say why it shows no card ({name})")

    gallery.click(CATEGORY_X, CARDS_TOP + 2 * CATEGORY_ROW + CATEGORY_ROW // 2)  # Statistics
    emptied("t01-category-without-templates")
    gallery.click(CATEGORY_X, CARDS_TOP + CATEGORY_ROW // 2)  # All
    card_shown(display, gallery, "t02-all-categories")
    # The wheel over the cards brings the third row into sight, and back:
    # the first card's title (the slide shows change the pictures meanwhile).
    title = gallery.box(CARDS_LEFT + 8, CARDS_TOP + 134, CARDS_LEFT + CARD_W - 8, CARDS_TOP + 152)
    top, _ = shot(display, "t02-first-rows")
    x, y = gallery.at(CARDS_LEFT + 300, CARDS_TOP + 150)
    display.xdotool("mousemove", "--sync", x, y)
    for _ in range(8):
        display.xdotool("click", 5)
    def moved(image):
        return np.abs(crop(image, title) - crop(top, title)).sum() > 0

    check(dark(top, title) > 50, "the first card shows no title")
    check(moved(shot_until(display, "t02-scrolled", moved)), "the wheel does not scroll the cards")
    for _ in range(8):
        display.xdotool("click", 4)
    back = shot_until(display, "t02-scrolled-back", lambda i: not moved(i))
    check(not moved(back), "the wheel does not scroll the cards back to the first row")
    gallery.click(*SEARCH)
    display.type("zzz")
    display.key("Return")
    emptied("t03-nothing-found")
    gallery.click(*SEARCH)
    display.key("ctrl+a")
    display.type("lines")
    display.key("Return")
    card_shown(display, gallery, "t04-found")
    # Escape, after the search, closes the gallery; opened again it shows what it showed.
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Templates$"), 15, "Escape to close the gallery")
    gallery = Window(display, open_gallery(display))
    card_shown(display, gallery, "t04-opened-again")
    # Escape while still typing in the search field closes it as well.
    gallery.click(*SEARCH)
    display.type("bar")
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Templates$"), 15, "Escape in the search field to close the gallery")
    gallery = Window(display, open_gallery(display))
    card_shown(display, gallery, "t04-opened-once-more")
    return gallery


def untitled_windows(display):
    return set(display.windows("^Untitled$"))


def new_document_from(display, gallery, way):
    before = untitled_windows(display)
    if way == "button":
        gallery.click(CARDS_LEFT + CARD_W - 40, CARDS_TOP + CARD_H - 18)
    else:
        x, y = gallery.at(CARDS_LEFT + CARD_W // 2, CARDS_TOP + 60)
        display.xdotool("mousemove", "--sync", x, y)
        display.xdotool("click", "--repeat", 2, "--delay", 80, 1)
    window = display.wait_for(lambda: untitled_windows(display) - before, 30, f"a document from the template ({way})")
    display.settle(2.0)
    return next(iter(window))


def graph_ink(display, window, name):
    """The dark pixels of the graph area: at the window's right, right of
    the table, above the command list, as the template's window has them."""
    x, y, w, h = display.geometry(window)
    box = (x + w - 345, y + MENU_BAR + 90, x + w - 5, y + MENU_BAR + 300)
    image = shot_until(display, name, lambda i: dark(i, box) > 300)
    return dark(image, box)


def template_gallery(display):
    server, folder, address = serve_examples(display.folder)
    try:
        set_service(display, address)
        start(display)
        gallery = Window(display, open_gallery(display))
        shown, card = card_shown(display, gallery, "t00-gallery")
        check(dark(shown, card) > 100, "the card shows no title")
        categories = gallery.box(12, CARDS_TOP, 172, CARDS_TOP + 72)
        check(dark(shown, categories) > 100, "the category list shows no categories")
        gallery = gallery_filters(display, gallery, card)
        # The Open button: a new untitled document from the template, its graph drawn.
        document = new_document_from(display, gallery, "button")
        check(graph_ink(display, document, "t05-from-button") > 300, "the document from the template draws no graph")
        # Its first save asks where: the template's graphs go into the file chosen.
        saved = os.path.join(display.folder, "from-template.ambrl")
        display.key("ctrl+s")
        display.wait_for(lambda: display.windows("Save Document"), 15, "the save panel")
        display.settle(1.0)
        display.key("ctrl+a")
        display.type(saved)
        display.key("Return")
        display.wait_for(lambda: os.path.exists(saved), 15, "the saved document")
        display.wait_for(lambda: display.windows("^from-template.ambrl$"), 15, "the window titled by its file")
        template = os.path.join(display.folder, "template", "temp.ambrl")
        check(len(os.listdir(os.path.join(saved, "Graphs"))) == len(os.listdir(os.path.join(template, "Graphs"))),
              "the saved document does not hold as many graphs as the template")
        # Its graph drawn by the batch mode is the template's graph.
        drawn = []
        for name, source in (("template", template), ("from-template", saved)):
            exported = os.path.join(display.folder, name + ".png")
            batch = subprocess.run([PROGRAM, "-cmdline", "-script", source, "-output", exported], cwd=display.folder,
                                   capture_output=True, text=True, timeout=120)
            check(batch.returncode == 0 and os.path.exists(exported),
                  f"the batch mode did not draw {name}: {batch.stdout}{batch.stderr}")
            drawn.append(np.asarray(Image.open(exported).convert("RGB"), dtype=np.int16))
        check(drawn[0].shape == drawn[1].shape and np.abs(drawn[0] - drawn[1]).max() == 0,
              "the saved document draws another graph than the template")
        check((drawn[1] < 100).all(axis=2).sum() > 300, "the saved document's graph has no ink")
        # A double click on the card: another document from it.
        gallery = Window(display, open_gallery(display))
        card_shown(display, gallery, "t06-gallery-again")
        document = new_document_from(display, gallery, "double click")
        check(graph_ink(display, document, "t07-from-double-click") > 300,
              "the document from a double click draws no graph")
        screens.no_faults(display)
        display.close()
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)


def gallery_without_service(display):
    set_service(display, "http://127.0.0.1:9/")
    start(display)
    gallery = Window(display, open_gallery(display))
    cards = gallery.box(CARDS_LEFT, CARDS_TOP, gallery.w - 12, gallery.h - MENU_BAR - 52)
    image = shot_until(display, "t08-no-service", lambda i: dark(i, cards) > 300, seconds=30)
    check(dark(image, cards) > 300, "the gallery without a service shows no card")
    # Beside the Blank Document card the first starter template, its picture a graph in thin lines.
    starter = crop(image, gallery.box(CARDS_LEFT + 14, CARDS_TOP + 14, CARDS_LEFT + CARD_W - 14, CARDS_TOP + 122))
    check(int((starter.astype(int).sum(axis=2) < 3 * 245).sum()) > 1200,
          "the gallery without a service does not show the starter templates")
    gallery.click_up(772, 26)
    display.wait_for(lambda: not display.windows("^Templates$"), 15, "Close to close the gallery")
    screens.no_faults(display)
    quit_program(display)


if __name__ == "__main__":
    screens.run_steps([preferences_kept, template_gallery, gallery_without_service], Display)
