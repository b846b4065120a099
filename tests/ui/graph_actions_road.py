#!/usr/bin/python3
"""The actions on a graph, from the Graph menu and from a card's menu in the
strip, under a real X server (Xvfb) with real input (XTEST through
xdotool). Menu items are chosen by their titles, which the frame log gives
as the program lists them.

The bundled CSV in the template's document (one graph of points):
Graph › Duplicate Graph adds a second card whose picture shows the points
as the first one's does, the copy current; Graph › Rename Graph… opens the
copy's name on its card, "Copy" typed and Return name it; Graph › Move
Graph Left puts it first (its card ringed, on the left). Graph › Delete
Graph takes it away (one card left) and Edit › Undo brings it back. A right
press on the other card opens its menu, whose Group Graph puts a group
around that graph: the strip shows the group's rows, drawn (its brackets,
its graph count and name); a press on the count closes the group and
another opens it again; a right press on the row, or a press on its gear,
lists the group's menu.
A press on the group's name opens it for typing in the row: "Second run"
typed and Return name the group (the row widens), Escape drops what is
typed, Edit › Undo and Redo take the name back and give it again. The
first card dragged onto the group's row joins the group; Undo. The group
closed, a press on its count that moves on as a drag would opens it and
moves nothing; its row dragged before the first card shows the group's
count picture under the pointer while it moves and, dropped, puts the
group with its graph first; Undo puts it back. Ctrl+S
saves; the saved list holds the copy named "Copy" first and the group
"Second run" around the other graph. Started again on the saved file, the program shows the same
strip.

Copy Figure in a card's menu, another graph being current, puts that
card's graph on the clipboard: a PDF page of the size the graph was drawn
on the screen that shows what the batch mode draws from the saved document
at that size, and a bitmap of the same picture.

    graph_actions_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import io
import os
import plistlib
import subprocess
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (all_windows, changed_pixels, check, filled_document, log_faults, popup_rows,  # noqa: E402
                     saved_by_keys, selection_pixels, shot, shot_until)
from copy_export_road import clipboard, clipboard_targets  # noqa: E402
from popups_road import TitledMenus  # noqa: E402
# The bundled CSV and template, and the strip's cards as the strip's road finds them.
from strip_road import CSV, STRIP, TEMPLATE, card_ink, cards, current_card, over  # noqa: E402

PROGRAM = screens.road_arguments()
NAME = "Copy"
GROUP = "Second run"


def saved_list(path):
    """The saved graph list: a graph's name ("" unnamed), "[" and the
    group's name for a group's opening marker, "]" for its closing one."""
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        views = plistlib.load(f).get("Drawing Views", [])
    shape = []
    for view in views:
        # A graph is named in its own file; a group's markers stand in the list.
        if "File Name" in view:
            with open(os.path.join(path, "Graphs", view["File Name"] + ".plist"), "rb") as f:
                shape.append(plistlib.load(f).get("Name", ""))
        else:
            kind = view.get("Type")
            shape.append("[" + view.get("Name", "") if kind == "Group Open" else {"Group Close": "]"}.get(kind, kind))
    return shape


def strip_box(image):
    return (0, STRIP[0], min(1300, image.shape[1]), STRIP[1])


def choose_titled(display, menus, menu, title):
    """The item of the title in a menu of the bar, among the rows the
    program lists for it: a menu that shows another number of rows fails."""
    rows = menus.rows(menu)
    check(rows is not None, f"the program listed no {menu} menu")
    screens.choose_titled(display, menu, rows, title)
    # The pointer left where the item was lies over the first card, which
    # then shows its buttons: it goes on to the table, off the strip.
    display.xdotool("mousemove", 700, 500)
    display.settle(0.3)


def pictures_differ(a, b):
    """The pixels that differ inside the cards' pictures (names included,
    the current graph's ring around them not); many when the cards differ."""
    if len(cards(a)) != len(cards(b)):
        return 10 ** 6
    return sum(changed_pixels(a, b, (left + 2, STRIP[0] + 6, right - 2, STRIP[1] - 8)) for left, right in cards(a))


def card_menu_choose(display, menus, card, title, name):
    """A right press on the card's picture: its menu opens, listing the
    graph's actions; the row of the title is clicked."""
    x, y = over(display, card)
    since = len(menus.lines())
    before = all_windows(display)
    display.xdotool("click", "3")
    titles = display.wait_for(lambda: menus.rows("list", since), 10, f"the card's menu ({name})")
    _, _, rows = popup_rows(display, before, name)
    check(title in titles, f"the card's menu has no {title!r}: {titles}")
    check(len(rows) == len(titles), f"the card's menu shows {len(rows)} rows, the program lists {titles}")
    a, b, left = rows[titles.index(title)]
    display.click(left + 8, (a + b) // 2)
    display.settle(1.0)
    return titles


def same_pictures(image, first, second):
    """The pixels that differ between two cards' pictures of one screenshot."""
    (a, b), (c, _) = first, second
    top, bottom = STRIP[0] + 6, STRIP[1] - 8
    return int((abs(image[top:bottom, a + 2:b - 2] - image[top:bottom, c + 2:c + b - a - 2]) > 40).any(axis=2).sum())


def duplicated_and_renamed(display, menus):
    """Duplicate Graph: a second card with the graph's picture, the copy
    current; Rename Graph…: the copy's name typed on its card."""
    first = shot_until(display, "01-one-graph", lambda i: len(cards(i)) == 1 and card_ink(i, cards(i)[0]) > 300)
    check(len(cards(first)) == 1, "the template's document does not show its one graph")
    drawn = card_ink(first, cards(first)[0])
    check(drawn > 300, f"the graph's card shows no picture ({drawn} marked pixels)")
    choose_titled(display, menus, "Graph", "Duplicate Graph")
    two = shot_until(display, "02-duplicated",
                     lambda i: len(cards(i)) == 2 and card_ink(i, cards(i)[1]) > drawn // 2 and current_card(i) == 1)
    check(len(cards(two)) == 2, "Duplicate Graph did not add a card")
    ink = card_ink(two, cards(two)[1])
    check(ink > drawn // 2, f"the duplicate's card is blank ({ink} marked pixels, the graph's {drawn})")
    differ = same_pictures(two, *cards(two))
    check(differ < 80, f"the duplicate's card does not show the graph's picture ({differ} pixels differ)")
    check(current_card(two) == 1, f"the duplicate is not the current graph (card {current_card(two)} ringed)")

    choose_titled(display, menus, "Graph", "Rename Graph\u2026")
    a, b = cards(two)[1]
    label = (a, 26, b, 50)  # the name, along the top of the card
    # The name opens for typing, its text selected, before the keys go to it.
    opened = shot_until(display, "03-name-opened", lambda i: selection_pixels(i, label) > 40)
    check(selection_pixels(opened, label) > 40, "Rename Graph\u2026 opened no name for typing on the copy's card")
    display.type(NAME)
    display.key("Return")
    renamed = shot_until(display, "04-renamed", lambda i: changed_pixels(two, i, label) > 30 and
                         selection_pixels(i, label) < 10)
    check(changed_pixels(two, renamed, label) > 30, "the copy's card shows no new name")
    return renamed


def moved_deleted_undone(display, menus, renamed):
    """Move Graph Left puts the copy first; Delete Graph takes it away and
    Edit › Undo brings the same cards back."""
    choose_titled(display, menus, "Graph", "Move Graph Left")
    moved = shot_until(display, "05-moved-left", lambda i: current_card(i) == 0)
    check(current_card(moved) == 0, f"Move Graph Left left the copy at card {current_card(moved)}")
    check(changed_pixels(renamed, moved, strip_box(moved)) > 100, "the strip did not change with the move")
    choose_titled(display, menus, "Graph", "Delete Graph")
    deleted = shot_until(display, "06-deleted", lambda i: len(cards(i)) == 1)
    check(len(cards(deleted)) == 1, f"Delete Graph left {len(cards(deleted))} cards")
    choose_titled(display, menus, "Edit", "Undo")
    undone = shot_until(display, "07-delete-undone",
                        lambda i: len(cards(i)) == 2 and pictures_differ(moved, i) < 60)
    check(len(cards(undone)) == 2, "Undo did not bring the deleted graph back")
    check(pictures_differ(moved, undone) < 60, "the cards after Undo are not those before the delete (names, pictures)")
    return undone


def grouped_from_card(display, menus, undone):
    """The other card's menu: its Group Graph puts a group around that graph."""
    titles = card_menu_choose(display, menus, cards(undone)[1], "Group Graph", "08-card-menu")
    for wanted in ("Rename Graph\u2026", "Duplicate Graph", "Delete Graph", "Move Graph Left"):
        check(wanted in titles, f"the card's menu has no {wanted!r}: {titles}")
    grouped = shot_until(display, "09-grouped", lambda i: changed_pixels(undone, i, strip_box(i)) > 300)
    check(changed_pixels(undone, grouped, strip_box(grouped)) > 300, "Group Graph did not change the strip")
    check(len(cards(grouped)) == 2, f"the grouped strip shows {len(cards(grouped))} cards, not 2")
    return grouped


def group_rows_drawn_and_toggled(display, menus, grouped):
    """The group's rows are drawn: left of the grouped card its opening
    bracket, its graph count by the disclosure triangle and its name, right
    of it the closing bracket. A press on the count closes the group (its
    card hidden, the row left), another opens it again."""
    first, second = cards(grouped)
    opener = (first[1] + 4, STRIP[0] + 2, second[0] - 4, STRIP[1])
    closer = (second[1] + 4, STRIP[0] + 2, second[1] + 30, STRIP[1])
    check(screens.ink(grouped, opener) > 80, f"the group's opening row shows {screens.ink(grouped, opener)} dark pixels")
    check(screens.ink(grouped, closer) > 40, f"the group's closing row shows {screens.ink(grouped, closer)} dark pixels")
    count = group_row(grouped, opener)["count"]
    display.click(*count)
    closed = shot_until(display, "09a-group-closed", lambda i: len(cards(i)) == 1)
    check(len(cards(closed)) == 1, f"a press on the group's count left {len(cards(closed))} cards shown, not 1")
    check(screens.ink(closed, opener) > 80, "the closed group's row is not drawn")
    display.click(*count)
    opened = shot_until(display, "09b-group-opened", lambda i: len(cards(i)) == 2)
    check(len(cards(opened)) == 2, "a second press on the group's count did not show its card again")
    # A right press on the row gives the group's menu; Escape closes it.
    since = len(menus.lines())
    before = all_windows(display)
    display.xdotool("mousemove", "--sync", count[0], STRIP[0] + 60)
    display.xdotool("click", "3")
    titles = display.wait_for(lambda: menus.rows("list", since), 10, "the group's menu")
    check("Delete All" in titles and "Export Flagged Graphs" in titles, f"the group's menu lists {titles}")
    shot(display, "09c-group-menu")
    display.key("Escape")
    display.wait_for(lambda: not (all_windows(display) - before), 10, "Escape to close the group's menu")
    # The row's gear, at its foot, gives the same menu.
    since = len(menus.lines())
    row = group_row(opened, opener)
    display.click(row["left"] + 17, STRIP[1] - 14)
    titles = display.wait_for(lambda: menus.rows("list", since), 10, "the group's menu from its gear")
    check(titles[:2] == ["Delete All", "Export Flagged Graphs"], f"the group's gear menu lists {titles}")
    shot(display, "09c2-group-gear-menu")
    display.key("Escape")
    display.wait_for(lambda: not (all_windows(display) - before), 10, "Escape to close the gear's menu")


def group_row(image, opener):
    """The places of the group's opening row between the two cards, from its
    bracket (the leftmost dark column, 4 points inside the row): its count
    picture at the top, its name below it."""
    x0, y0, x1, y1 = opener
    columns = (image[STRIP[0] + 10:STRIP[1] - 10, x0 - 6:x1] < 160).all(axis=2).sum(axis=0)
    dark = [x for x, n in enumerate(columns) if n > 40]
    check(dark, "the group's row shows no bracket")
    left = x0 - 6 + dark[0] - 4
    return {"left": left, "count": (left + 22, STRIP[0] + 14), "name": (left + 24, STRIP[0] + 40),
            "label": (left + 7, STRIP[0] + 30, x1, STRIP[0] + 50)}


def group_renamed_in_place(display, menus):
    """A press on the group's name opens it for typing in its row; the name
    typed and Return name the group (its row widens for it, the card after it
    moves right); typing again and Escape keep the name; Edit › Undo takes
    the name back (the row as it was), Edit › Redo gives it again."""
    grouped = shot_until(display, "09d-group-unnamed", lambda i: len(cards(i)) == 2)
    first, second = cards(grouped)
    opener = (first[1] + 4, STRIP[0] + 2, second[0] - 4, STRIP[1])
    row = group_row(grouped, opener)
    display.click(*row["name"])
    opened = shot_until(display, "09e-group-name-opened", lambda i: changed_pixels(grouped, i, row["label"]) > 60)
    check(changed_pixels(grouped, opened, row["label"]) > 60, "a press on the group's name opened no field in its row")
    display.type(GROUP)
    display.key("Return")

    def named(image):
        return len(cards(image)) == 2 and cards(image)[1][0] > second[0] + 10
    renamed = shot_until(display, "09f-group-named", named)
    check(named(renamed), f"the row of the group named {GROUP!r} did not widen (cards {cards(renamed)})")
    label = (row["label"][0], row["label"][1], cards(renamed)[1][0] - 6, row["label"][3])
    check(screens.ink(renamed, label) > 60, f"the group's row shows no name ({screens.ink(renamed, label)} dark pixels)")

    display.click(*row["name"])
    shot_until(display, "09g-group-name-again", lambda i: changed_pixels(renamed, i, label) > 60)
    display.type("Other")
    display.key("Escape")
    kept = shot_until(display, "09h-escaped", lambda i: changed_pixels(renamed, i, strip_box(i)) < 40)
    check(changed_pixels(renamed, kept, strip_box(kept)) < 40, "Escape did not keep the group's name as it was")

    choose_titled(display, menus, "Edit", "Undo")
    undone = shot_until(display, "09i-name-undone", lambda i: changed_pixels(grouped, i, strip_box(i)) < 60)
    check(changed_pixels(grouped, undone, strip_box(undone)) < 60, "Edit › Undo did not take the group's name back")
    choose_titled(display, menus, "Edit", "Redo")
    redone = shot_until(display, "09j-name-redone", lambda i: changed_pixels(renamed, i, strip_box(i)) < 60)
    check(changed_pixels(renamed, redone, strip_box(redone)) < 60, "Edit › Redo did not name the group again")


def card_dropped_on_group(display, menus):
    """The first card dragged by real input onto the group's row: the graph
    joins the group as its last graph (the row first in the strip, the
    graph's card after the other's); Edit › Undo puts it back."""
    before = shot_until(display, "09k-before-drop", lambda i: len(cards(i)) == 2)
    first, second = cards(before)
    row = group_row(before, (first[1] + 4, STRIP[0] + 2, second[0] - 4, STRIP[1]))
    x, y = over(display, first)
    to = (row["left"] + 30, STRIP[0] + 70)
    display.xdotool("mousedown", 1)
    steps = 16
    for i in range(1, steps + 1):
        display.xdotool("mousemove", "--sync", x + (to[0] - x) * i // steps, y + (to[1] - y) * i // steps)
        time.sleep(0.05)
    display.xdotool("mousemove", "--sync", to[0] + 3, to[1] + 2)
    time.sleep(0.4)
    lit = shot(display, "09l-over-group")[0]
    display.xdotool("mouseup", 1)

    def joined(image):
        """The row first, then the other card, then the dragged one, its picture and name as before."""
        found = cards(image)
        if len(found) != 2 or found[0][0] < first[0] + 40:
            return False
        # The white of a card found a point off where it stands (its ring, a row's width in halves).
        a, width = found[1][0], min(found[1][1] - found[1][0], first[1] - first[0]) - 8
        top, bottom = STRIP[0] + 6, STRIP[1] - 8
        was = before[top:bottom, first[0] + 4:first[0] + 4 + width]
        differ = min(int((abs(image[top:bottom, a + 4 + d:a + 4 + d + width] - was) > 40).any(axis=2).sum())
                     for d in (-2, -1, 0, 1, 2))
        return differ < 200
    dropped = shot_until(display, "09m-dropped-in-group", joined)
    check(joined(dropped), f"the card dropped on the group's row did not join the group (cards {cards(dropped)})")
    check(changed_pixels(before, lit, (row["left"], STRIP[0], second[0] - 4, STRIP[1])) > 40,
          "the group's row did not light while the card was over it")
    choose_titled(display, menus, "Edit", "Undo")
    back = shot_until(display, "09n-drop-undone", lambda i: changed_pixels(before, i, strip_box(i)) < 60)
    check(changed_pixels(before, back, strip_box(back)) < 60, "Edit › Undo did not take the graph out of the group")


# The grey of the disclosure triangle on a group's count picture.
TRIANGLE_GREY = 115


def same_card(image, card, was, was_card):
    """Whether the card shows the picture and name `was_card` showed in `was` (a point off either way)."""
    top, bottom = STRIP[0] + 6, STRIP[1] - 8
    width = min(card[1] - card[0], was_card[1] - was_card[0]) - 8
    old = was[top:bottom, was_card[0] + 4:was_card[0] + 4 + width]
    return min(int((abs(image[top:bottom, card[0] + 4 + d:card[0] + 4 + d + width] - old) > 40).any(axis=2).sum())
               for d in (-2, -1, 0, 1, 2)) < 200


def group_row_pressed_and_dragged(display, menus):
    """The group closed by its count; pressed on its count again and the
    pointer moved on as a drag would: the group opens, nothing moves. Its
    row pressed between its gear and its name and dragged before the first
    card: its count picture follows the pointer; dropped, the group and its
    graph stand first. Edit › Undo puts them back."""
    before = shot_until(display, "12-before-group-drag", lambda i: len(cards(i)) == 2)
    first, second = cards(before)
    row = group_row(before, (first[1] + 4, STRIP[0] + 2, second[0] - 4, STRIP[1]))
    count = row["count"]
    display.click(*count)
    closed = shot_until(display, "12a-group-closed", lambda i: len(cards(i)) == 1)
    check(len(cards(closed)) == 1, "a press on the group's count did not close it")
    display.xdotool("mousemove", "--sync", *count)
    display.xdotool("mousedown", 1)
    for i in range(1, 9):
        display.xdotool("mousemove", "--sync", count[0] + 5 * i, count[1] + 3 * i)
        time.sleep(0.05)
    time.sleep(0.3)
    shot(display, "12b-count-pressed-and-moved")
    display.xdotool("mouseup", 1)
    opened = shot_until(display, "12c-opened-by-its-count",
                        lambda i: len(cards(i)) == 2 and changed_pixels(before, i, strip_box(i)) < 60)
    check(len(cards(opened)) == 2, "a press on the closed group's count that moved on did not open the group")
    check(changed_pixels(before, opened, strip_box(opened)) < 60,
          "a press on the closed group's count that moved on moved the group (it dragged the row)")

    # The row taken between its gear and its name, dragged down under the strip and then before the first card.
    start = (row["left"] + 34, STRIP[0] + 58)
    display.xdotool("mousemove", "--sync", *start)
    display.xdotool("mousedown", 1)
    # Past 6 points the drag begins; it is let start before the pointer goes on.
    display.xdotool("mousemove", "--sync", start[0] + 12, start[1] + 4)
    time.sleep(0.6)
    away = (start[0] + 160, STRIP[1] + 140)
    for i in range(1, 13):
        display.xdotool("mousemove", "--sync", start[0] + (away[0] - start[0]) * i // 12,
                        start[1] + (away[1] - start[1]) * i // 12)
        time.sleep(0.05)
    time.sleep(0.5)
    moving = shot(display, "12d-group-row-dragged")[0]
    # Near the pointer (the picture holds its point (16, 3) from its lower
    # left corner under it, a move behind at most): a picture of the size of
    # the row's count picture, the count on its left, the triangle on its
    # right in the triangle's grey.
    near = (away[0] - 60, away[1] - 50, away[0] + 40, away[1] + 30)
    drawn = changed_pixels(before, moving, near)
    check(drawn > 30, f"no picture follows the dragged group's row ({drawn} pixels changed at the pointer)")
    part = (np.abs(moving[near[1]:near[3], near[0]:near[2]] - before[near[1]:near[3], near[0]:near[2]]).sum(axis=2) > 30)
    ys, xs = np.nonzero(part)
    x0, y0, x1, y1 = near[0] + xs.min(), near[1] + ys.min(), near[0] + xs.max() + 1, near[1] + ys.max() + 1
    check(x1 - x0 <= 34 and y1 - y0 <= 22 and x1 - x0 >= 14,
          f"the picture following the dragged row is {x1 - x0} x {y1 - y0} pixels, not the count picture's 32 x 20")
    middle = (x0 + x1) // 2
    count_ink = int((moving[y0:y1, x0:middle] < 120).all(axis=2).sum())
    triangle = int((np.abs(moving[y0:y1, middle:x1] - TRIANGLE_GREY) < 25).all(axis=2).sum())
    check(count_ink >= 6 and triangle >= 6,
          f"the dragged row's picture is not the group's count picture ({count_ink} dark pixels of its count,"
          f" {triangle} of its triangle's grey)")
    print(f"     the count picture ({x0}, {y0})-({x1}, {y1}) follows the pointer at {away}")
    to = (first[0] + 12, STRIP[0] + 60)
    for i in range(1, 13):
        display.xdotool("mousemove", "--sync", away[0] + (to[0] - away[0]) * i // 12,
                        away[1] + (to[1] - away[1]) * i // 12)
        time.sleep(0.05)
    display.xdotool("mousemove", "--sync", to[0] + 2, to[1])
    time.sleep(0.4)
    shot(display, "12e-over-the-first-card")
    display.xdotool("mouseup", 1)

    def moved_first(image):
        """The group's row first (the cards right of it), its graph's card, then the copy's."""
        found = cards(image)
        return (len(found) == 2 and found[0][0] > first[0] + 40 and same_card(image, found[1], before, first) and
                same_card(image, found[0], before, second))
    dropped = shot_until(display, "12f-group-moved-first", moved_first)
    check(moved_first(dropped), f"the dragged group was not put before the first card (cards {cards(dropped)})")
    choose_titled(display, menus, "Edit", "Undo")
    back = shot_until(display, "12g-group-move-undone", lambda i: changed_pixels(before, i, strip_box(i)) < 60)
    check(changed_pixels(before, back, strip_box(back)) < 60, "Edit › Undo did not put the group back")


def saved_and_reopened(display, window):
    x, y, w, h = display.geometry(window)
    path = os.path.join(display.folder, "filled.ambrl")
    saved_by_keys(display, path, (x + w // 2, y + h // 2))
    shape = saved_list(path)
    check(len(shape) == 4 and shape[0] == NAME and shape[1] == "[" + GROUP and shape[3] == "]" and shape[2] != NAME,
          f"the saved list of graphs is {shape}, not the copy {NAME!r} and the group {GROUP!r} around the graph")
    before_quit = shot(display, "10-saved")[0]
    display.key("ctrl+q")
    check(display.wait_exit(20) == 0, "the program did not quit with nothing unsaved")
    display.start([PROGRAM, path], cwd=display.folder)
    display.wait_window("filled.ambrl")
    reopened = shot_until(display, "11-reopened",
                          lambda i: len(cards(i)) == 2 and changed_pixels(before_quit, i, strip_box(i)) < 200)
    check(len(cards(reopened)) == 2, "the reopened document does not show its two graphs")
    check(changed_pixels(before_quit, reopened, strip_box(reopened)) < 200,
          "the reopened strip is not the one saved (names, group row)")


def graph_actions(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    menus = TitledMenus(log)
    window, _, _ = filled_document(display, PROGRAM, CSV, TEMPLATE, "01-one-graph")
    renamed = duplicated_and_renamed(display, menus)
    undone = moved_deleted_undone(display, menus, renamed)
    group_rows_drawn_and_toggled(display, menus, grouped_from_card(display, menus, undone))
    group_renamed_in_place(display, menus)
    card_dropped_on_group(display, menus)
    group_row_pressed_and_dragged(display, menus)
    saved_and_reopened(display, window)
    check(display.running(), "the program ended")
    faults = log_faults(display.program_log())
    check(not faults, "the program logged faults:\n" + "\n".join(faults))


def pdf_page(display, data, name):
    """The PDF's first page drawn at 72 dpi (a pixel a point), by poppler,
    kept with the screenshots to be looked at."""
    folder = screens.SHOTS or display.folder
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name + ".pdf")
    with open(path, "wb") as out:
        out.write(data)
    subprocess.run(["pdftoppm", "-r", "72", "-png", "-singlefile", path, path[:-4]], check=True, timeout=60)
    with Image.open(path[:-4] + ".png") as page:
        return np.asarray(page.convert("RGB"), dtype=np.int16)


def marked(image):
    return int((image < 200).any(axis=2).sum())


def strays(image, other):
    """The marked pixels of the image with no marked pixel of the other
    within a pixel's reach (two drawings of one graph differ in their edges' shading only)."""
    mine, theirs = (image < 200).any(axis=2), (other < 200).any(axis=2)
    near = theirs.copy()
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            near |= np.roll(np.roll(theirs, dy, 0), dx, 1)
    return int((mine & ~near).sum())


def card_copies_its_figure(display):
    """Copy Figure in a card's menu puts that card's graph on the clipboard,
    the current graph being another: its PDF is a page of the size the graph
    was drawn on the screen, showing what the batch mode draws from the saved
    document at that size, and its bitmap shows the same picture."""
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    menus = TitledMenus(log)
    _, first, (x0, y0, x1, y1) = filled_document(display, PROGRAM, CSV, TEMPLATE, "c01-one-graph")
    # An empty graph made current: the copy must be the card's graph, not the one shown.
    screens.choose(display, "Graph", "New Graph")
    two = shot_until(display, "c02-new-graph", lambda i: len(cards(i)) == 2 and current_card(i) == 1)
    check(len(cards(two)) == 2 and current_card(two) == 1, "New Graph did not add a current graph")
    # The clipboard another program's first: what lands there is the copy's own.
    owned = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], env=display.env, stdin=subprocess.PIPE)
    owned.communicate(b"nothing yet")
    display.wait_for(lambda: "application/pdf" not in clipboard_targets(display), 10, "the clipboard taken over")
    card_menu_choose(display, menus, cards(two)[0], "Copy Figure", "c03-card-menu")
    display.xdotool("mousemove", 700, 500)
    display.wait_for(lambda: "application/pdf" in clipboard_targets(display), 10, "the figure on the clipboard")
    targets = clipboard_targets(display)
    pdf = clipboard(display, "application/pdf")
    check(pdf.startswith(b"%PDF"), "the clipboard's PDF is no PDF")
    copied = pdf_page(display, pdf, "c04-copied-page")
    height, width = copied.shape[:2]
    check(abs(width - (x1 - x0)) <= 2 and abs(height - (y1 - y0)) <= 2,
          f"the copied figure is {width} x {height} points, the graph was drawn {x1 - x0} x {y1 - y0} on the screen")
    # The batch mode draws the saved graph at that size in a process of its own.
    exported = os.path.join(display.folder, "exported.pdf")
    done = subprocess.run([PROGRAM, "-cmdline", os.path.join(display.folder, "filled.ambrl"), "-output", exported,
                           "-width", str(width), "-height", str(height)],
                          cwd=display.folder, env=display.env, capture_output=True, timeout=120)
    check(done.returncode == 0, f"the batch mode did not export the document: {done.stderr[-400:]!r}")
    with open(exported, "rb") as f:
        page = pdf_page(display, f.read(), "c05-exported-page")
    check(page.shape == copied.shape and marked(page) > 1000,
          f"the batch mode drew a page of {page.shape[1]} x {page.shape[0]} with {marked(page)} marked pixels")
    differ = (strays(copied, page), strays(page, copied))
    check(max(differ) < marked(page) // 50, f"the copied figure is not the card's graph ({differ} marked pixels of "
          f"each off the other's marks; the exported page marks {marked(page)})")
    # Its bitmap: the same picture, at the page's size or a multiple of it.
    bitmap_type = "image/png" if "image/png" in targets else "image/tiff"
    check(bitmap_type in targets, f"the clipboard offers no bitmap of the figure: {sorted(targets)}")
    with Image.open(io.BytesIO(clipboard(display, bitmap_type))) as opened:
        rgba = opened.convert("RGBA")
        scale = rgba.width / width
        check(scale >= 1 and abs(rgba.height - height * scale) <= scale + 1,
              f"the bitmap is {rgba.width} x {rgba.height}, the page {width} x {height}")
        flat = Image.new("RGB", rgba.size, "white")
        flat.paste(rgba, mask=rgba)
        flat.save(os.path.join(screens.SHOTS or display.folder, "c06-copied-bitmap.png"))
        bitmap = np.asarray(flat.resize((width, height)), dtype=np.int16)
    check(marked(bitmap) > marked(page) // 2, f"the bitmap of the figure is blank ({marked(bitmap)} marked pixels)")
    differ = (strays(bitmap, page), strays(page, bitmap))
    check(max(differ) < marked(page) // 20, f"the bitmap is not the card's graph ({differ} marked pixels of it and "
          f"the page each off the other's marks)")
    check(display.running(), "the program ended")
    faults = log_faults(display.program_log())
    check(not faults, "the program logged faults:\n" + "\n".join(faults))

def main():
    screens.run_steps([graph_actions, card_copies_its_figure], Display)


if __name__ == "__main__":
    main()
