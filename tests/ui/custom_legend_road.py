#!/usr/bin/python3
"""A custom legend built entry by entry, by real input under a real X
server (Xvfb, XTEST through xdotool).

Commands › Custom Legend adds a custom legend, its row selected by a click and
opened by its triangle: its Entries tab clicked, the page shows the "Add Entry" pull-down and no entry. "Color" chosen
in the pull-down by its title adds a colour entry: its heading, its colour,
border and text lines come. A text typed in the entry's Text line is drawn
in the legend over the graph (the graph's ink grows where the legend is).
The entry's heading button takes it away again (its lines and its text go
from the screen), and Ctrl+Z brings both back.

    custom_legend_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from follow_road import expect  # noqa: E402
from guide_road import Road  # noqa: E402
from screens import check, ink, menu_rows, shot, shot_until  # noqa: E402

CSV = "x,y\n1,2\n2,4\n3,3\n4,5\n"
TEXT = "Zebra Crossing"
ENTRIES = "Entries"


def control_box(lines, name):
    """The labelled control's box on the screen, the line scrolled into sight
    on the Entries page."""
    lines.at(name, group=ENTRIES)
    x, y, w, h = lines.widgets.now()[name]
    left, top = lines.window.at(x, y)
    return left, top, w, h


def add_entry(lines, log, title, name):
    """The kind picked by its title in the "Add Entry" pull-down."""
    display = lines.display
    left, top, w, h = control_box(lines, "Add Entry")
    before = screens.all_windows(display)
    display.click(left + w // 2, top + h // 2)
    _, _, rows = screens.popup_rows(display, before, name)
    listed = [r for r in menu_rows(log, "list") if r]
    check(title in listed, f"the Add Entry pull-down has no {title!r}: {listed}")
    check(len(rows) == len(listed), f"the pull-down shows {len(rows)} rows, not the {len(listed)} it lists: {listed}")
    a, b, first = rows[listed.index(title)]
    display.click(first + 8, (a + b) // 2)
    display.settle(1.0)


def custom_legend(display):
    road = Road(display, "cl", CSV)
    lines = road.add("Custom Legend", "legend")
    graph = road.graph
    # Its Entries page: none yet, the pull-down that adds one.
    lines.at("Add Entry", group=ENTRIES)
    expect(lines, "cl-entries", ("Add Entry",), ("Entry 1: Color", "Text 1"))
    add_entry(lines, road.log, "Color", "cl-add-entry")
    expect(lines, "cl-color-entry", ("Entry 1: Color", "Color 1", "Border 1", "Text 1"), ())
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

    # The heading's button takes the entry away, with its text in the graph.
    left, top, w, h = control_box(lines, "Entry 1: Color")
    display.click(left + w // 2, top + h // 2)
    display.xdotool("mousemove", 2, 2)
    expect(lines, "cl-removed", ("Add Entry",), ("Entry 1: Color", "Text 1"))
    removed = shot_until(display, "cl-removed-graph", lambda i: ink(i, graph) < ink(drawn, graph) - 150)
    check(ink(removed, graph) < ink(drawn, graph) - 150, "the removed entry's text is still drawn in the legend")

    # Undo puts it back, text and all.
    display.click(road.w // 2, 60)  # the window takes the keys, off any field
    display.settle(0.5)
    display.key("ctrl+z")
    display.xdotool("mousemove", 2, 2)
    expect(lines, "cl-undone", ("Entry 1: Color", "Text 1"), ())
    back = shot_until(display, "cl-undone-graph", lambda i: ink(i, graph) > ink(removed, graph) + 150)
    check(ink(back, graph) > ink(removed, graph) + 150, "undo did not draw the entry's text again")
    screens.no_faults(display)


def main():
    screens.run_steps([custom_legend], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
