#!/usr/bin/python3
"""A custom legend built entry by entry, by real input under a real X
server (Xvfb, XTEST through xdotool).

Commands › Custom Legend adds a custom legend, its row selected by a click
and opened by its triangle: its Entries tab clicked, the page shows the
"Add Entry" pull-down and no entry. "Color" chosen in the pull-down by its
title adds a colour entry: its card comes with its colour, border and text
lines. A text typed in the entry's Text line is drawn in the legend over
the graph (the graph's ink grows where the legend is). The card's Remove
button takes it away again (its lines and its text go from the screen),
and Ctrl+Z brings both back. The card's remove control is the small square
minus picture, no titled push button.

Three entries and their order: a marker and a title entry added, each
card shows its icon (the marker's circle, the colour's square, the title's
"T"); the marker's Point Style pop-up shows the markers' pictures. The
title's card pressed on its heading and carried above the first card, let
go there, moves the entry to the top: the cards are numbered by their new
places, the legend draws the title's (widest) row first, and the document
saved through the save panel holds the entries in the new order. While the
card is carried, the drop line shows where it will land: a dark line
across the list above the first card, none before the drag. A click in a
card's field leaves the card without the selection's blue frame; a click
on its heading gives it one. The first card carried between the second and
the third shows the line in the gap between them and lands there. Two
cards selected (the second by a Shift-click, both framed) and carried
below the last card go there together, in their order.

Cards copied into another legend: two custom legends' rows open at once,
the upper one without entries (its list keeps room to let a card go on).
The lower one's colour card carried onto the upper one's empty list shows
the drop line there and is copied into it; with a title entry added after
the copy, the colour card carried between the two lands there (the line in
their gap). The upper legend draws a row more, the saved document holds
both copies, a new process that reads it (the batch mode, to a PDF) draws
them, and Ctrl+Z by key takes the last copy away in one step.

    custom_legend_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from follow_road import expect  # noqa: E402
from guide_road import Road  # noqa: E402
from screen_features_road import held_drag  # noqa: E402
from screens import check, ink, runs, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = "x,y\n1,2\n2,4\n3,3\n4,5\n"
TEXT = "Zebra Crossing"
ENTRIES = "Entries"
TITLE = "WWWWWWWWWWWW Title"


def control_box(lines, name, page_open=False):
    """The labelled control's box on the screen, the line scrolled into sight
    on the Entries page (its tab clicked first unless the page is open)."""
    lines.at(name, group=None if page_open else ENTRIES)
    x, y, w, h = lines.widgets.now()[name]
    left, top = lines.window.at(x, y)
    return left, top, w, h


def add_entry(lines, log, title, name):
    """The kind picked by its title in the "Add Entry" pull-down."""
    display = lines.display
    left, top, w, h = control_box(lines, "Add Entry")
    before = screens.all_windows(display)
    display.click(left + w // 2, top + h // 2)
    screens.choose_listed_row(display, log, before, title, name)


def custom_legend(display):
    road = Road(display, "cl", CSV)
    lines = road.add("Custom Legend", "legend")
    graph = road.graph
    # Its Entries page: none yet, the pull-down that adds one.
    lines.at("Add Entry", group=ENTRIES)
    expect(lines, "cl-entries", ("Add Entry",), ("Remove Entry 1", "Text 1"))
    add_entry(lines, road.log, "Color", "cl-add-entry")
    expect(lines, "cl-color-entry", ("Remove Entry 1", "Color 1", "Border 1", "Text 1"), ())
    display.xdotool("mousemove", 2, 2)
    display.settle(0.5)
    empty, _ = shot(display, "cl-before-text")

    # The text typed in the entry's line is drawn in the legend.
    left, top, w, h = control_box(lines, "Text 1")
    display.click(left + 20, top + h // 2)
    display.settle(0.5)
    display.type(TEXT)
    display.key("Return")
    display.xdotool("mousemove", 2, 2)
    drawn = shot_until(display, "cl-text-drawn", lambda i: ink(i, graph) > ink(empty, graph) + 150)
    check(ink(drawn, graph) > ink(empty, graph) + 150,
          f"the typed text is not drawn in the legend ({ink(drawn, graph)} dark pixels in the graph, "
          f"{ink(empty, graph)} before)")

    # The card's small minus takes the entry away, with its text in the graph.
    left, top, w, h = control_box(lines, "Remove Entry 1")
    check(w <= 24 and h <= 24 and abs(w - h) <= 2, f"the card's remove control is no small square button: {w} x {h}")
    minus, _ = shot(display, "cl-minus")
    pictured = ink(minus, (left + 3, top + 3, left + w - 3, top + h - 3))
    check(3 < pictured < (w - 6) * (h - 6) // 2, f"the remove button shows no minus ({pictured} dark pixels)")
    display.click(left + w // 2, top + h // 2)
    display.xdotool("mousemove", 2, 2)
    expect(lines, "cl-removed", ("Add Entry",), ("Remove Entry 1", "Text 1"))
    removed = shot_until(display, "cl-removed-graph", lambda i: ink(i, graph) < ink(drawn, graph) - 150)
    check(ink(removed, graph) < ink(drawn, graph) - 150, "the removed entry's text is still drawn in the legend")

    # Undo puts it back, text and all.
    display.click(road.w // 2, 60)  # the window takes the keys, off any field
    display.settle(0.5)
    display.key("ctrl+z")
    display.xdotool("mousemove", 2, 2)
    expect(lines, "cl-undone", ("Remove Entry 1", "Text 1"), ())
    back = shot_until(display, "cl-undone-graph", lambda i: ink(i, graph) > ink(removed, graph) + 150)
    check(ink(back, graph) > ink(removed, graph) + 150, "undo did not draw the entry's text again")
    return road, lines


def type_into(lines, name, text):
    display = lines.display
    left, top, w, h = control_box(lines, name, page_open=True)
    display.click(left + 20, top + h // 2)
    display.settle(0.5)
    display.type(text)
    display.key("Return")
    display.xdotool("mousemove", 2, 2)
    display.settle(0.8)


def legend_rows(image, box):
    """The text rows in the box (the legend's rows, right of their icons'
    column) and the width each spans; a frame's line (a row or two of ink) is no text."""
    x0, y0, x1, y1 = box
    dark = (image[y0:y1, x0 + 20:x1] < 160).all(axis=2)
    found = []
    for a, b in runs(dark.any(axis=1), 1):
        if b - a < 5:
            continue
        columns = np.where(dark[a:b].any(axis=0))[0]
        found.append((y0 + a, y0 + b, int(columns.max() - columns.min())))
    return found


def changed_box(a, b, box):
    x0, y0, x1, y1 = box
    moved = np.abs(a[y0:y1, x0:x1] - b[y0:y1, x0:x1]).sum(axis=2) > 30
    ys, xs = np.where(moved)
    check(len(ys) > 0, "nothing in the graph changed")
    return (x0 + int(xs.min()) - 2, y0 + int(ys.min()) - 2, x0 + int(xs.max()) + 3, y0 + int(ys.max()) + 3)


def frame_foot(image, box):
    """The lowest dark line across more than half the box: a legend's frame's foot."""
    x0, y0, x1, y1 = box
    dark = (image[y0:y1, x0:x1] < 160).all(axis=2)
    found = np.where(dark.mean(axis=1) > 0.5)[0]
    return y0 + int(found.max()) if len(found) else None


def card_top(image, lines, n):
    """The row of entry n's card's top edge and the span of its heading left of its minus (screen pixels)."""
    return screens.card_top(image, control_box(lines, f"Remove Entry {n}", page_open=True))


def selection_blue(image, lines, n):
    """Pixels of the selection's blue along the top edge of entry n's card."""
    return screens.card_selection_blue(image, control_box(lines, f"Remove Entry {n}", page_open=True))


def drop_line(image, lines, n, edge=None):
    """The longest dark run (as a share of the heading's span) of the rows in
    the gap just above entry n's card (its top edge found in `edge`, the
    image itself unless given), where the drop line goes."""
    return drop_line_at(image, control_box(lines, f"Remove Entry {n}", page_open=True), edge)


def drop_line_at(image, minus, edge=None):
    """As drop_line, for the card whose heading holds that remove button (its screen box)."""
    y, (x0, x1) = screens.card_top(image if edge is None else edge, minus)
    dark = (image[y - 4:y, x0:x1] < 90).all(axis=2)
    return max(dark[i].sum() for i in range(dark.shape[0])) / (x1 - x0)


def card_heading(lines, n):
    """A point on the heading band of entry n's card, off its controls: its icon, at its Remove button's height."""
    left, top, w, h = control_box(lines, f"Remove Entry {n}", page_open=True)
    return lines.left + 24, top + h // 2


def reordered_entries(display):
    road, lines = custom_legend(display)
    graph = road.graph
    # A marker and a title entry after the colour entry, each with its text.
    add_entry(lines, road.log, "Marker", "cl-add-marker")
    add_entry(lines, road.log, "Title", "cl-add-title")
    # The third card's foot scrolled into sight, under the pull-down and the kinds' buttons.
    lines.at("Text 3", group=None)
    expect(lines, "cl-three-cards", ("Remove Entry 3", "Point Style 2", "Text 3"), ())
    type_into(lines, "Text 2", "mark")
    type_into(lines, "Text 3", TITLE)
    lines.at("Remove Entry 1")
    before, _ = shot(display, "cl-three-entries")
    # A click in a card's field draws no selection frame round the card.
    outlined = [selection_blue(before, lines, n) for n in (1, 2, 3)]
    check(max(outlined) == 0, f"a card draws the selection's frame after clicks in its fields: {outlined}")
    # A click on the heading selects the card: the frame is its own.
    x, y = card_heading(lines, 2)
    display.click(x + 70, y)
    display.xdotool("mousemove", 2, 2)
    picked = shot_until(display, "cl-card-selected", lambda i: selection_blue(i, lines, 2) > 50)
    check(selection_blue(picked, lines, 2) > 50 and selection_blue(picked, lines, 1) == 0,
          f"a click on the second card's heading does not frame that card alone "
          f"({selection_blue(picked, lines, 1)}, {selection_blue(picked, lines, 2)} blue pixels)")

    # Each card's icon: ink at its heading's left, before its title.
    icons = []
    for n in (1, 2, 3):
        _, middle = card_heading(lines, n)
        icons.append(ink(before, (lines.left + 4, middle - 10, lines.left + 44, middle + 10)))
    shot(display, "cl-cards-with-icons")
    check(all(i > 10 for i in icons), f"a card shows no icon (ink at the cards' icons: {icons})")

    # The marker's Point Style pop-up shows the markers' pictures.
    left, top, w, h = control_box(lines, "Point Style 2", page_open=True)
    opened = screens.all_windows(display)
    display.click(left + w // 2, top + h // 2)
    menu, (mx0, my0, mx1, my1), rows = screens.popup_rows(display, opened, "cl-point-style-pop-up")
    # As many rows as the screen has room for, each a marker's picture, no title beside it.
    pictured = [r for r in rows if 6 < ink(menu, (mx0, r[0], mx1, r[1])) < 20 * (r[1] - r[0])]
    check(len(rows) >= 12, f"the Point Style pop-up shows {len(rows)} rows, not a screen of its 37 markers")
    check(len(pictured) == len(rows), f"only {len(pictured)} of the Point Style pop-up's {len(rows)} rows show a picture")
    display.key("Escape")
    display.settle(0.8)

    # The title's card carried above the first card and let go there.
    lines.at("Remove Entry 1")
    drawn, _ = shot(display, "cl-before-drag")
    start = card_heading(lines, 3)
    _, first = card_heading(lines, 1)
    check(drop_line(drawn, lines, 1) < 0.3, "a dark line lies above the first card before any drag")
    held_drag(display, start, (start[0], first - 5), 16)
    carried, _ = shot(display, "cl-card-carried")
    share = drop_line(carried, lines, 1, drawn)
    check(share > 0.6, f"no drop line above the first card while the card is carried ({share:.2f} of its span)")
    display.xdotool("mouseup", 1)
    display.xdotool("mousemove", 2, 2)
    display.settle(1.0)
    expect(lines, "cl-moved", ("Text 1", "Color 2", "Point Style 3"), ("Point Style 2", "Color 1"))
    moved = shot_until(display, "cl-moved-graph", lambda i: screens.changed_pixels(drawn, i, graph) > 100)
    box = changed_box(drawn, moved, graph)
    rows_before, rows_after = legend_rows(drawn, box), legend_rows(moved, box)
    check(len(rows_before) == 3 and len(rows_after) == 3,
          f"the legend's rows are not found ({rows_before} before, {rows_after} after)")
    widest = lambda found: max(range(len(found)), key=lambda i: found[i][2])  # noqa: E731
    check(widest(rows_before) == len(rows_before) - 1, f"the title's row was not the legend's last: {rows_before}")
    check(widest(rows_after) == 0, f"the title's row is not drawn first after the drag: {rows_after}")

    # Saved, the document holds the entries in the new order.
    path = os.path.join(display.folder, "legend.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    saved = screens.saved_graph_dicts(path, lambda c: c.get("Type") == "Custom Legend")
    check(len(saved) == 1, f"the saved document holds {len(saved)} custom legends, not 1")
    kinds = [e.get("Type") for e in saved[0].get("Entries", [])]
    check(kinds == ["Title", "Color", "Marker"], f"the saved entries are in the order {kinds}")

    # The first card carried between the second and the third: the line shows in their gap.
    lines.at("Remove Entry 1")
    still, _ = shot(display, "cl-before-second-drag")
    top3, _ = card_top(still, lines, 3)
    check(drop_line(still, lines, 3) < 0.3, "a dark line lies between the second and the third card before the drag")
    start = card_heading(lines, 1)
    held_drag(display, start, (start[0], top3 + 4), 16)
    between, _ = shot(display, "cl-card-carried-between")
    share = drop_line(between, lines, 3, still)
    check(share > 0.6, f"no drop line between the second and the third card ({share:.2f} of its span)")
    check(drop_line(between, lines, 1, still) < 0.3, "the drop line is still drawn above the first card")
    display.xdotool("mouseup", 1)
    display.xdotool("mousemove", 2, 2)
    display.settle(1.0)
    expect(lines, "cl-moved-between", ("Color 1", "Text 2", "Point Style 3"), ("Color 2",))

    # Two cards selected, the second with Shift: carried below the last, both go, in their order.
    lines.at("Remove Entry 1")
    x, y = card_heading(lines, 1)
    display.click(x + 70, y)
    display.settle(0.5)
    x, y = card_heading(lines, 2)
    display.xdotool("keydown", "shift")
    display.click(x + 70, y)
    display.xdotool("keyup", "shift")
    display.xdotool("mousemove", 2, 2)
    both = shot_until(display, "cl-two-selected", lambda i: min(selection_blue(i, lines, n) for n in (1, 2)) > 50)
    check(min(selection_blue(both, lines, n) for n in (1, 2)) > 50 and selection_blue(both, lines, 3) == 0,
          f"Shift did not add the second card to the selection "
          f"({[selection_blue(both, lines, n) for n in (1, 2, 3)]} blue pixels)")
    start = card_heading(lines, 1)
    _, below = control_box(lines, "Text 3", page_open=True)[:2]
    held_drag(display, start, (start[0], below + 14), 16)
    shot(display, "cl-two-carried")
    display.xdotool("mouseup", 1)
    display.xdotool("mousemove", 2, 2)
    display.settle(1.0)
    expect(lines, "cl-two-moved", ("Point Style 1", "Color 2", "Text 3"), ("Color 1", "Point Style 3"))
    fourth_entry_at_the_rows_foot(display, road, lines, path)
    screens.no_faults(display)


def fourth_entry_at_the_rows_foot(display, road, lines, path):
    """A fourth entry makes the row taller than the list: the wheel, turned
    over the cards' fields, scrolls the list until the row's last line is in
    sight; a text typed there is saved."""
    add_entry(lines, road.log, "Color", "cl-add-fourth")
    lines.at("Remove Entry 1")
    for step in range(40):
        before = lines.widgets.now()
        lines._scroll(1)
        if step and lines.widgets.now() == before:
            break
    foot, _ = shot(display, "cl-fourth-at-the-foot")
    shown = lines.widgets.now()
    check("Text 4" in shown, f"the fourth entry's text line is out of reach: {sorted(shown)}")
    _, bottom = lines.window.at(0, shown["Text 4"][1] + shown["Text 4"][3])
    _, floor = lines.window.up(0, 0)
    check(bottom < floor - 20, f"the fourth entry's text line ends at {bottom}, at the list's foot ({floor})")
    x, y, w, h = shown["Text 4"]
    display.click(*lines.window.at(x + 20, y + h // 2))
    display.settle(0.5)
    display.type("fourth")
    display.key("Return")
    display.xdotool("mousemove", 2, 2)
    display.settle(0.8)
    shot(display, "cl-fourth-typed")
    # Saved in place (the document has its file since the first save).
    saved_at = os.path.getmtime(path)
    display.key("ctrl+s")
    display.wait_for(lambda: os.path.getmtime(path) != saved_at, 15, "the document saved again")
    display.settle(1.0)
    saved = screens.saved_graph_dicts(path, lambda c: c.get("Type") == "Custom Legend")
    entries = saved[0].get("Entries", []) if saved else []
    holding = [n + 1 for n, e in enumerate(entries) if "'fourth'" in repr(e)]
    check(len(entries) == 4 and holding == [4], f"the saved text is in the entries {holding} of {len(entries)}, not the 4th")


def shown_boxes(lines, name):
    """The screen boxes (left, top, w, h) of every line's control of that
    label whole in sight, top first: with two rows open each has its own
    "Text 1". (A field is logged as the program's control and as the
    widget that shows it, at one place: one line.)"""
    lines.widgets.now()
    found = {}
    for f in lines.widgets.placed.values():
        if f["shown"] == "1" and f.get("label", "").replace("_", " ") == name:
            left, top = lines.window.at(int(f["x"]), int(f["y"]))
            found.setdefault(top, (left, top, int(f["w"]), int(f["h"])))
    return [found[top] for top in sorted(found)]


def carry(display, start, end, name):
    """The press at the start carried to the end, the button still down: the screenshot then."""
    held_drag(display, start, end, 20)
    return shot(display, name)[0]


def let_go(display):
    display.xdotool("mouseup", 1)
    display.xdotool("mousemove", 2, 2)
    display.settle(1.0)


def copied_into_another_legend(display):
    """Two custom legends open at once, one above the other, the upper one
    without entries. The lower one's colour card carried onto the upper
    one's empty list shows the drop line there and, let go, is copied into
    it, the lower card staying. A title entry added to the upper legend, the
    colour card carried between the upper legend's two cards lands there:
    the upper legend draws a row more, the saved document holds the copies
    (and a new process that reads it draws them), and Ctrl+Z takes the last
    copy away in one step, in the list and in the graph."""
    road = Road(display, "cx", CSV)
    # Room for both rows' cards at once.
    display.xdotool("windowsize", "--sync", road.window, 1560, 980)
    display.settle(0.8)
    _, _, road.w, road.h = display.geometry(road.window)
    screens.room_for_commands(display, road.w, road.h, 700, "cx-room")
    upper = road.add("Custom Legend", "upper")
    upper.at("Add Entry", group=ENTRIES)
    lower = road.add("Custom Legend", "lower")
    graph = road.graph
    add_entry(lower, road.log, "Color", "cx-add-color")
    type_into(lower, "Text 1", TEXT)
    # The upper row opened again, the lower one left open.
    road.open_row(3, "upper-again", close=False)
    display.xdotool("mousemove", 2, 2)
    empty = shot_until(display, "cx-both-open", lambda i: len(shown_boxes(upper, "Entry List")) == 2)
    lists = shown_boxes(upper, "Entry List")
    source = shown_boxes(upper, "Remove Entry 1")
    check(len(lists) == 2 and len(source) == 1 and source[0][1] > lists[0][1],
          f"the two legends' lists are not both in sight ({len(lists)} lists, {len(source)} cards)")
    # The empty list keeps room to let a card go on, its drop line at its top.
    left, top, w, h = lists[0]
    check(h >= 20, f"the empty legend's list is {h} pixels high: no room to drop a card on")
    start = (upper.left + 24, source[0][1] + source[0][3] // 2)
    carried = carry(display, start, (start[0], top + h // 2), "cx-carried-to-empty")
    band = (carried[top:top + 4, left + 4:left + w - 4] < 90).all(axis=2).sum(axis=1)
    check(band.max() > 0.6 * (w - 8), f"no drop line on the empty list while the card is carried "
          f"({band.max()} dark pixels of {w - 8})")
    let_go(display)
    shot_until(display, "cx-copied-to-empty", lambda i: len(shown_boxes(upper, "Color 1")) == 2)
    check(len(shown_boxes(upper, "Color 1")) == 2 and len(shown_boxes(upper, "Remove Entry 1")) == 2,
          "the card let go on the empty list is not the upper legend's card")

    # A title entry after the copy, then the colour card carried between them.
    x, y, w, h = shown_boxes(upper, "Add Title Entry")[0]
    display.click(x + w // 2, y + h // 2)
    display.xdotool("mousemove", 2, 2)
    shot_until(display, "cx-title-added", lambda i: len(shown_boxes(upper, "Text 2")) == 1)
    x, y, w, h = shown_boxes(upper, "Text 2")[0]
    display.click(x + 20, y + h // 2)
    display.settle(0.5)
    display.type(TITLE)
    display.key("Return")
    display.xdotool("mousemove", 2, 2)
    display.settle(0.8)
    both, _ = shot(display, "cx-two-cards")
    target, source = shown_boxes(upper, "Remove Entry 2")[0], shown_boxes(upper, "Remove Entry 1")[-1]
    check(drop_line_at(both, target) < 0.3, "a dark line lies between the upper legend's cards before the drag")
    start = (upper.left + 24, source[1] + source[3] // 2)
    carried = carry(display, start, (start[0], target[1] + target[3] // 2 - 5), "cx-card-carried")
    share = drop_line_at(carried, target, both)
    check(share > 0.6, f"no drop line between the upper legend's cards while the card is carried ({share:.2f})")
    let_go(display)
    # The upper list holds the copy second, its title card third; the lower one keeps its card.
    copied = shot_until(display, "cx-copied", lambda i: len(shown_boxes(upper, "Remove Entry 3")) == 1)
    check(len(shown_boxes(upper, "Remove Entry 3")) == 1 and len(shown_boxes(upper, "Color 2")) == 1,
          "the card let go between the upper legend's cards is not its second")
    check(len(shown_boxes(upper, "Text 3")) == 1 and len(shown_boxes(upper, "Color 1")) == 2,
          "the upper legend's title card is not its third, or the lower legend lost its card")
    # Drawn: the two legends lie one over the other; the upper one draws a
    # row more, its frame's foot a row lower.
    copied = shot_until(display, "cx-copied-graph", lambda i: screens.changed_pixels(both, i, graph) > 100)
    box = changed_box(both, copied, graph)
    foot, grown = frame_foot(both, box), frame_foot(copied, box)
    check(foot is not None and grown is not None and grown >= foot + 10,
          f"the upper legend does not draw the copied row (its frame's foot at {foot}, then {grown})")

    # Saved, and read again by a new process that draws the document.
    path = os.path.join(display.folder, "copied.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    saved = screens.saved_graph_dicts(path, lambda c: c.get("Type") == "Custom Legend")
    kinds = [[e.get("Type") for e in legend.get("Entries", [])] for legend in saved]
    check(kinds == [["Color", "Color", "Title"], ["Color"]], f"the saved legends hold the entries {kinds}")
    check(all(TEXT in repr(e) for e in saved[0]["Entries"][:2]), "a saved copy lost its text")
    pdf = os.path.join(display.folder, "copied.pdf")
    done = subprocess.run([PROGRAM, "-cmdline", path, "-output", pdf], cwd=display.folder, env=display.env,
                          capture_output=True, text=True, timeout=120)
    check(done.returncode == 0, f"the saved document read in a new process ended with {done.returncode}: "
          f"{done.stdout + done.stderr}")
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, check=True).stdout
    check(text.count(TEXT) == 3 and text.count("Title") == 1,
          f"the new process draws {text.count(TEXT)} {TEXT!r} rows and {text.count('Title')} title rows, not 3 and 1")

    # One undo step takes the last copy away, in the list and in the graph.
    display.click(road.w // 2, 60)  # the window takes the keys, off any field
    display.settle(0.5)
    display.key("ctrl+z")
    display.xdotool("mousemove", 2, 2)
    undone = shot_until(display, "cx-undone", lambda i: not shown_boxes(upper, "Remove Entry 3"))
    check(not shown_boxes(upper, "Remove Entry 3") and len(shown_boxes(upper, "Color 1")) == 2,
          "Ctrl+Z did not take the last copy away, or took the first too")
    check(len(shown_boxes(upper, "Text 2")) == 1, "after Ctrl+Z the upper legend's title card is not its second")
    undone = shot_until(display, "cx-undone-graph", lambda i: frame_foot(i, box) == foot)
    check(frame_foot(undone, box) == foot, f"after Ctrl+Z the legend's frame ends at {frame_foot(undone, box)}, "
          f"not at {foot} as before the drop")
    screens.no_faults(display)

def main():
    screens.run_steps([reordered_entries, copied_into_another_legend], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
