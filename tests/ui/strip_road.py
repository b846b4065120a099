#!/usr/bin/python3
"""The graph strip chooses the graph shown, under a real X server (Xvfb)
with real input (XTEST through xdotool).

The bundled CSV in the template's document (one graph of points) gets a
second, empty graph from Graph › New Graph, which becomes current; Ctrl+S
saves both, the second as the current one, and the program quits. Started
again on the saved file, the program shows the empty graph, its card
ringed. A click on the first card shows the points again, in the drawing
area and by the ring round that card; a double click on the second card
shows the empty graph once more; a press on the first card held a moment
before its release shows the points.

A graph copied with Copy Graph's key and pasted into the list of graphs
becomes a second graph whose card shows its picture, as the copied one's
does. A press on a card's gear opens its menu.

    strip_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import plistlib
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (SELECTION, changed_pixels, check, choose, filled_document, runs,  # noqa: E402
                     saved_by_keys, shot, shot_until, thumbnails)

PROGRAM = screens.road_arguments()
SOURCE = os.getcwd()
CSV = os.path.join(SOURCE, "examples", "measurements.csv")
TEMPLATE = os.path.join(SOURCE, "examples", "signal.ambrls")
# The strip's rows on the screen (below the window's menu bar), where the cards lie.
STRIP = (22, 112)
# A point of a card's gear inside the part of the card that counts the
# pointer over it: right of the picture's left edge, and the screen row.
GEAR_IN_CARD = (95, 99)


def cards(image):
    """The cards of the strip, left to right: (left, right) of each card's
    white picture on the row of the strip that crosses the most cards."""
    best = []
    for y in range(28, 112, 2):
        row = image[y, :1300]
        found = [(a, b) for a, b in runs((row > 245).all(axis=1), 2) if b - a > 60]
        # Most cards, then the widest: a row that no line of a picture crosses.
        if (len(found), sum(b - a for a, b in found)) > (len(best), sum(b - a for a, b in best)):
            best = found
    return best


def ring(image, card):
    """The pixels of the selection's blue in the margins left and right of a
    card's picture (the picture's own lines may be blue)."""
    a, b = card
    sides = [image[STRIP[0]:STRIP[1], max(0, a - 7):a], image[STRIP[0]:STRIP[1], b:b + 7]]
    return sum(int((np.abs(part - np.array(SELECTION)).sum(axis=2) < 60).sum()) for part in sides)


def current_card(image):
    """The one card ringed as the current graph's; None when none or more are."""
    ringed = [i for i, c in enumerate(cards(image)) if ring(image, c) > 100]
    return ringed[0] if len(ringed) == 1 else None


def shows(display, name, want, graph_area, picture):
    """After the input: the card `want` ringed and the drawing area showing
    `picture` (the screenshot of that graph shown)."""
    def done(image):
        return current_card(image) == want and changed_pixels(picture, image, graph_area) < 150
    image = shot_until(display, name, done)
    check(current_card(image) == want,
          f"{name}: the ringed card is {current_card(image)}, not {want} "
          f"(rings {[ring(image, c) for c in cards(image)]})")
    changed = changed_pixels(picture, image, graph_area)
    check(changed < 150, f"{name}: the drawing area does not show graph {want} ({changed} pixels differ)")
    return image


def saved_current_graph(path):
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        return plistlib.load(f).get("Current Graph")


def over(display, card, y=70):
    """The pointer brought over the card's picture (the card shows its buttons
    once the pointer has moved onto it): where the press goes."""
    x = (card[0] + card[1]) // 2
    display.xdotool("mousemove", "--sync", x + 15, y + 8)
    display.settle(0.3)
    display.xdotool("mousemove", "--sync", x, y)
    display.settle(0.4)
    return x, y


def reopened_strip_selects(display):
    window, first, box = filled_document(display, PROGRAM, CSV, TEMPLATE, "01-one-graph")
    x, y, w, h = display.geometry(window)
    graph_area = box
    check(thumbnails(first) == 1, "the template's document does not show its one graph")
    choose(display, "Graph", "New Graph")
    second = shot_until(display, "02-new-graph", lambda i: thumbnails(i) == 2)
    check(thumbnails(second) == 2, "New Graph did not add a graph")
    check(changed_pixels(first, second, graph_area) > 500, "the new graph is not the one shown")
    path = os.path.join(display.folder, "filled.ambrl")
    saved_by_keys(display, path, (x + w // 2, y + h // 2))
    check(saved_current_graph(path) == 1, f"the document was saved with graph {saved_current_graph(path)} current")
    display.key("ctrl+q")
    check(display.wait_exit(20) == 0, "the program did not quit with nothing unsaved")

    display.start([PROGRAM, path], cwd=display.folder)
    display.wait_window("filled.ambrl")
    reopened = shot_until(display, "03-reopened", lambda i: thumbnails(i) == 2 and current_card(i) == 1)
    check(thumbnails(reopened) == 2 and current_card(reopened) == 1,
          "the reopened document does not show its two graphs, the second current")
    # The reopened window is a new window's, as the first one was: the same places.
    check(changed_pixels(second, reopened, graph_area) < 150, "the reopened document does not show its empty graph")
    strip = cards(reopened)

    display.click(*over(display, strip[0]))
    shows(display, "04-first-clicked", 0, graph_area, first)
    over(display, strip[1])
    display.xdotool("click", "--repeat", "2", "--delay", "80", "1")
    shows(display, "05-second-double-clicked", 1, graph_area, second)
    over(display, strip[0])
    display.xdotool("mousedown", 1)
    time.sleep(0.8)
    held = shot(display, "06-first-held")[0]
    check(current_card(held) == 1, "the held press made its graph current before its release")
    display.xdotool("mouseup", 1)
    shows(display, "07-first-released", 0, graph_area, first)
    check(display.running(), "the program ended")
    screens.no_faults(display)


def card_ink(image, card):
    """The picture's marks on a card (a small picture's lines are light grey):
    the pixels that are not white under its name label, inside its frame."""
    a, b = card
    return int((image[48:100, a + 6:b - 6] < 235).any(axis=2).sum())


def pasted_graph_has_its_picture(display):
    window, _, box = filled_document(display, PROGRAM, CSV, TEMPLATE, "10-one-graph")
    x, y, w, h = display.geometry(window)
    # The card's picture is made in the background, after the graph's.
    first = shot_until(display, "10-one-graph", lambda i: card_ink(i, cards(i)[0]) > 300)
    drawn = card_ink(first, cards(first)[0])
    check(drawn > 300, f"the graph's card shows no picture ({drawn} marked pixels)")
    # Copy Graph's key with the pointer over the window, then a click in the
    # list of graphs right of the card and Ctrl+V there.
    display.xdotool("mousemove", "--sync", x + w // 2, y + h // 2)
    display.key("ctrl+shift+c")
    display.settle(1.0)
    display.click(700, 60)
    display.settle(0.5)
    display.key("ctrl+v")
    pasted = shot_until(display, "11-graph-pasted",
                        lambda i: thumbnails(i) == 2 and card_ink(i, cards(i)[1]) > drawn // 2)
    check(thumbnails(pasted) == 2, "the pasted graph is not in the list of graphs")
    ink = card_ink(pasted, cards(pasted)[1])
    check(ink > drawn // 2, f"the pasted graph's card is blank ({ink} marked pixels, the copied one's {drawn})")
    check(changed_pixels(first, pasted, box) < 150, "the pasted graph, made current, is not drawn as the copied one")
    screens.no_faults(display)


def gear_menu_pops_up(display):
    """The pointer over a card, a press on its gear (at its corner, where
    the card still counts the pointer over it): the "Cloud" menu opens."""
    _, first, _ = filled_document(display, PROGRAM, CSV, TEMPLATE, "20-one-graph")
    card = cards(first)[0]
    over(display, card)
    gear = (card[0] + GEAR_IN_CARD[0], GEAR_IN_CARD[1])
    display.xdotool("mousemove", "--sync", *gear)
    display.settle(0.4)
    before = screens.all_windows(display)
    display.xdotool("click", 1)
    _, _, rows = screens.popup_rows(display, before, "21-gear-menu")
    # "Create a graph group", "Export...", "Copy Figure" (the cloud items only in developer mode).
    check(len(rows) == 3, f"the gear's menu shows {len(rows)} rows, not 3")
    display.key("Escape")
    display.wait_for(lambda: not (screens.all_windows(display) - before), 10, "the gear's menu to close")
    check(display.running(), "the program ended")


def main():
    screens.run_steps([reopened_strip_selects, pasted_graph_has_its_picture, gear_menu_pops_up], Display)


if __name__ == "__main__":
    main()
