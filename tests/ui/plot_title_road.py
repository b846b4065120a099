#!/usr/bin/python3
"""The plot title worked in the graph itself, by real input under a real X
server (Xvfb, XTEST through xdotool).

A title typed into the canvas's Title line is drawn above the plot. A
double click on the title's pixels opens the small panel titled
"Tokenized text" over the graph, its field holding the title selected: a
new title typed at once, with no click, and Tab draw the new title in its
place. A right click on the title opens the graph's context menu, which
holds "Title font"; chosen by its title, it opens the font's choices
(Main, X/Y Title, Local, Specify...), and "Specify..." chosen by its title
draws the title in the canvas's own font. The document saved through the
save panel holds the new title and the font choice in the graph's canvas.
In the bundled example just opened, a double click straight on the y axis
title opens its text the same way, and a word typed at once replaces it.

    plot_title_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from guide_road import Road  # noqa: E402
from popups_road import TitledMenus  # noqa: E402
from screens import all_windows, changed_pixels, check, popup_rows, shot, shot_until  # noqa: E402

CSV = "time,signal\n0,1\n1,3\n2,2\n3,5\n4,4\n"
# The graph's own rows under a new graph: Style, Canvas, Axes.
CANVAS = 1
FIRST, SECOND = "First", "Signal over a long time"
# The font choices of the canvas's title, as its menu names them.
TITLE_FONTS = ["Main", "X/Y Title", "Local", "Specify..."]
# What the menus' rows that open a menu of their own end with.
SUBMENU_MARK = "  \u25b8"
# The font choice "Specify...": the canvas's own font.
OWN_FONT = 10


def title_box(image, graph):
    """The box (screen pixels) of the ink above the plot's frame in the graph
    area, where the title is drawn; None when there is none."""
    x0, y0, x1, y1 = graph
    dark = image[y0:y1, x0:x1].sum(axis=2) < 3 * 160
    # The frame's top: the first line dark across most of the area's width.
    frame = np.where(dark.mean(axis=1) > 0.5)[0]
    if not len(frame) or frame[0] < 4:
        return None
    rows, cols = np.where(dark[:frame[0] - 2])
    if not len(rows):
        return None
    return x0 + int(cols.min()), y0 + int(rows.min()), x0 + int(cols.max()) + 1, y0 + int(rows.max()) + 1


def width_of(box):
    return box[2] - box[0] if box else 0


def saved_canvas(path):
    """The canvas of the saved document's titled graph (the other graph, the
    document's first, has none)."""
    canvases = screens.saved_graph_dicts(path, lambda d: d.get("Type") == "Canvas Settings")
    titled = [c for c in canvases if title_text(c.get("Title"))]
    check(len(titled) == 1, f"the saved document holds {len(titled)} titled canvases, not 1: {canvases}")
    return titled[0]


def title_text(stored):
    """The saved title: a text, or the pieces of its token list joined."""
    if isinstance(stored, str):
        return stored
    return "".join(p if isinstance(p, str) else "" for p in stored or [])


def context_choose(display, menus, at, title, name):
    """A right click at the point; the item of the title clicked in the menu
    that opens (its rows as the program lists them); answers the rows."""
    since = len(menus.lines())
    before = all_windows(display)
    display.xdotool("mousemove", "--sync", *at)
    display.xdotool("click", "3")
    listed = display.wait_for(lambda: menus.rows("list", since), 10, f"the context menu ({name})")
    # A row that opens a menu of its own is listed with its mark.
    titles = [t.removesuffix(SUBMENU_MARK) for t in listed]
    _, _, rows = popup_rows(display, before, name)
    check(title in titles, f"the context menu has no {title!r}: {titles}")
    check(len(rows) == len(titles), f"the context menu shows {len(rows)} rows, the program lists {titles}")
    a, b, left = rows[titles.index(title)]
    since = len(menus.lines())
    display.click(left + 8, (a + b) // 2)
    return titles, since, before


def title_in_the_graph(display):
    road = Road(display, "t", CSV)
    menus = TitledMenus(road.log)
    lines = road.open_row(CANVAS, "canvas")
    graph = road.graph
    untitled, _ = shot(display, "t02-untitled")
    check(title_box(untitled, graph) is None, "the graph shows ink above its plot before a title is typed")
    display.click(*lines.at("Title", group="Title"))
    display.settle(0.5)
    display.type(FIRST)
    display.key("Tab")
    titled = shot_until(display, "t03-titled", lambda i: title_box(i, graph) is not None)
    box = title_box(titled, graph)
    check(box is not None, "the title typed into the canvas's row is not drawn in the graph")

    # A double click on the title's pixels: the panel opens with its field holding the title.
    middle = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
    display.xdotool("mousemove", "--sync", *middle)
    display.xdotool("click", "--repeat", 2, "--delay", 80, 1)
    panel = display.wait_window("^Tokenized text$", 15)
    display.settle(1.0)
    shot(display, "t04-panel")
    px, py, pw, ph = display.geometry(panel)
    check(abs(px + pw // 2 - middle[0]) < 40 and py < middle[1],
          f"the panel at {(px, py, pw, ph)} is not over the title at {middle}")
    # Typed at once: the title was selected, and goes.
    display.type(SECOND)
    display.key("Tab")
    retitled = shot_until(display, "t05-retitled",
                          lambda i: width_of(title_box(i, graph)) > width_of(box) + 40)
    new_box = title_box(retitled, graph)
    check(width_of(new_box) > width_of(box) + 40,
          f"the title typed into the panel is not drawn: the title spans {width_of(new_box)} pixels, "
          f"{width_of(box)} before")
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Tokenized text$"), 10, "the panel to close on Escape")

    # The canvas's line of the title font: its name and, under it, the pop-up of its choice.
    fx, fy = lines.at("Title Font Style")
    font_line = (fx - 200, fy - 8, fx + 40, fy + 30)
    # The context menu over the title: its font's choices, one chosen by its title.
    over = ((new_box[0] + new_box[2]) // 2, (new_box[1] + new_box[3]) // 2)
    _, since, before = context_choose(display, menus, over, "Title font", "t06-context-menu")
    fonts = display.wait_for(lambda: menus.rows("list", since), 10, "the title font's choices")
    check(fonts == TITLE_FONTS, f"the title font's choices are {fonts}, not {TITLE_FONTS}")
    _, _, rows = popup_rows(display, before, "t07-title-fonts")
    check(len(rows) == len(fonts), f"the title font's menu shows {len(rows)} rows, the program lists {fonts}")
    a, b, left = rows[fonts.index("Specify...")]
    display.click(left + 8, (a + b) // 2)
    display.wait_for(lambda: not (all_windows(display) - before), 10, "the menu to close once a font was chosen")
    # The style's fonts all follow its main font at first, so the title looks
    # the same: the canvas's row shows the choice in its Title Font Style pop-up.
    refonted = shot_until(display, "t08-own-font", lambda i: changed_pixels(retitled, i, font_line) > 30)
    check(changed_pixels(retitled, refonted, font_line) > 30,
          "the canvas's Title Font Style line does not show the font chosen in the graph")
    check(title_box(refonted, graph) is not None, "the title is gone from the graph")

    path = os.path.join(display.folder, "titled.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    canvas = saved_canvas(path)
    check(title_text(canvas.get("Title")) == SECOND, f"the saved title is {canvas.get('Title')!r}, not {SECOND!r}")
    font = canvas.get("Title Font Style", {})
    check(isinstance(font, dict) and font.get("Font") == OWN_FONT,
          f"the saved title font is {font!r}, not choice {OWN_FONT}")
    screens.no_faults(display)


def y_title_ink(image):
    """The box of the y axis title's ink, left of the numbers in the
    bundled example's graph: its leftmost run of inked columns."""
    x0, y0, x1, y1 = 968, 150, 1010, 300
    dark = image[y0:y1, x0:x1].sum(axis=2) < 3 * 160
    # The window not drawn yet (the screen's black there) shows no title.
    if dark.mean() > 0.5:
        return None
    cols = np.where(dark.any(axis=0))[0]
    if not len(cols):
        return None
    end = cols[0]
    while end + 1 in cols:
        end += 1
    rows = np.where(dark[:, cols[0]:end + 1].any(axis=1))[0]
    return x0 + int(cols[0]), y0 + int(rows.min()), x0 + end + 1, y0 + int(rows.max()) + 1


def axis_title_in_the_graph(display):
    """A double click straight on the y axis title of a graph just opened (no
    click before it) opens its text in the small panel, selected: a title
    typed at once replaces it in the graph."""
    doc = os.path.join(os.getcwd(), "examples", "signal.ambrls")
    display.start([os.path.abspath(sys.argv[1]), doc], cwd=display.folder)
    display.wait_window("signal")
    before = shot_until(display, "y01-opened", lambda i: y_title_ink(i) is not None)
    box = y_title_ink(before)
    check(box is not None and box[3] - box[1] > 30, f"the example's y axis title is not drawn where expected: {box}")
    middle = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
    display.xdotool("mousemove", "--sync", *middle)
    display.xdotool("click", "--repeat", 2, "--delay", 80, 1)
    display.wait_window("^Tokenized text$", 15)
    display.settle(1.0)
    shot(display, "y02-panel")
    display.type("Volts")
    display.key("Tab")
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Tokenized text$"), 10, "the panel to close on Escape")
    after = shot_until(display, "y03-retitled", lambda i: (y_title_ink(i) or box)[3] - (y_title_ink(i) or box)[1]
                       < box[3] - box[1] - 8)
    new = y_title_ink(after)
    check(new is not None and new[3] - new[1] < box[3] - box[1] - 8,
          f"the y title typed into the panel is not drawn: its ink spans {new}, {box} before")
    screens.no_faults(display)


def main():
    screens.run_steps([title_in_the_graph, axis_title_in_the_graph], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
