#!/usr/bin/python3
"""The rows of a multi-column plot, each with its own minus and plus
buttons, used by real input under a real X server (Xvfb, XTEST through
xdotool).

With a CSV file of one's own (the numbers "x", "a", "b" and "c") opened as
the program starts and a new graph, Commands › Plots (chosen by its title)
adds the plots' row, opened by its triangle: "x" in Locations, "a" in
Values, then the first row's + brings "Plot 2" with its line "Values 2"
("b" in it), the second row's + "Plot 3" ("c"): three lines drawn. The
middle row's + puts an empty row right after it, its lines brought into
sight: "Values 4" appears and "Values 3" is the new row's, without a
column, the graph unchanged. The
middle row's − takes "b" away: its line leaves the graph and "Values 4"
goes. Saved through the save panel, the document holds the rows a, none,
c. Ctrl+Z brings "b" back where it was (the graph as before the −), a
second Ctrl+Z takes the empty row away; saved again, the document holds
a, b, c. Before all this, the lone row's − is off: clicked, the row
stays.

Then the keys: a click in the first row's Legend field and Tab, Tab bring
them to the second row's heading (its triangle shows the focus ring);
there Left shuts the card (its lines go), Left again leaves it shut, Right
opens it, and Space shuts and opens it, the keys staying on the heading.

Then each row's triangle: the middle row's, clicked, takes its lines
("Values 2") out of sight, its − and + staying; clicked again, they come
back. With "Y Offset" 3 (each row k drawn 3·k higher) the first two rows
shut by their triangles, the third row's card pressed on its heading and
carried in steps above the first one's (xdotool mousedown, mousemove,
mouseup) moves "c" first: the graph is drawn anew, "Values" is c's line,
the two shut rows stay shut, and the saved document holds c, a, b. Ctrl+Z
puts the rows and the graph back as before the drag.

With Alt held (xdotool keydown alt), the open third card carried above
the first and let go copies its row there: four rows, the copy drawn, the
saved document holding c, a, b, c; Ctrl+Z takes the copy away and the
saved document holds a, b, c again.

Last, clicks in the open third card's controls (its Legend field, its
Values pop-up opened and shut with Escape) leave every card
without the selection's blue frame; a click on its heading frames it alone.

    plots_rows_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from guide_road import Road  # noqa: E402
from screen_features_road import held_drag  # noqa: E402
from screens import changed_pixels, check, pick_from_pop_up, shot, shot_until  # noqa: E402

CSV = "x,a,b,c\n1,1,4,7\n2,2.5,5.5,8.5\n3,1.5,4.5,7.5\n4,3,6,9\n5,2,5,8\n"
# The items of a column pop-up: "#" (the row numbers), then the table's columns.
ITEMS = {"x": 1, "a": 2, "b": 3, "c": 4}
# A line drawn or taken away: more pixels than a redraw of the same graph moves.
CHANGED = 150


def press(road, lines, button, appears=None, gone=None):
    """The button brought into sight and clicked in its middle by the
    pointer; the line `appears` comes into the lines, `gone` leaves them."""
    lines.at(button)
    x, y, w, h = lines.widgets.now()[button]
    road.display.click(*lines.window.at(x + w // 2, y + h // 2))
    road.display.settle(1.0)
    if appears:
        lines.at(appears)
    if gone:
        road.display.wait_for(lambda: gone not in lines.widgets.now(), 15, f"the {gone} line gone")


def picked(road, lines, line, column):
    """The column picked in the line's pop-up: the graph draws one more line."""
    before, _ = shot(road.display, f"before-{line}")
    pick_from_pop_up(road.display, f"{line}-pop-up", lines.at(line), ITEMS[column])
    after = shot_until(road.display, f"picked-{line}", lambda i: changed_pixels(before, i, road.graph) > CHANGED)
    check(changed_pixels(before, after, road.graph) > CHANGED,
          f"{column!r} picked in {line} changed {changed_pixels(before, after, road.graph)} pixels of the graph")


def saved_rows(path):
    """The saved plots' rows, each the name of its column (None for none)."""
    saved = screens.saved_graph_dicts(path, lambda c: c.get("Type") == "Plots")
    check(len(saved) == 1, f"the saved document holds {len(saved)} plots commands, not 1")
    return [screens.saved_column_at(path, row.get("Column")) for row in saved[0].get("Columns", [])]


def saved_again(display, path, what):
    """Ctrl+S saves the document where it was saved before: its rows."""
    stamp = os.path.getmtime(os.path.join(path, "Content.plist"))
    display.key("ctrl+s")
    display.wait_for(lambda: os.path.getmtime(os.path.join(path, "Content.plist")) != stamp, 15, what)
    display.settle(1.0)
    return saved_rows(path)


def glyph_ink(image, lines, button):
    """How dark the button's glyph is drawn: 255 less its darkest pixel
    inside the button's border. A button that is off draws it faint."""
    x, y, w, h = lines.widgets.now()[button]
    x0, y0, x1, y1 = lines.window.box(x + 4, y + 4, x + w - 4, y + h - 4)
    return 255 - int(image[y0:y1, x0:x1].min())


def headings(lines):
    """The rows' headings in sight, by their minus buttons' names."""
    return sorted(label for label in lines.widgets.now() if label.startswith("Remove Plot "))


def road(display):
    road = Road(display, "p", CSV)
    lines = road.add("Plots", "plots")
    widgets = lines.widgets.now()
    check("Locations" in widgets and "Values" in widgets, f"Commands › Plots opened lines {sorted(widgets)}")
    check("Add Plot After 1" in widgets and "Remove Plot 1" in widgets,
          f"the plots' row shows no minus and plus buttons of its first row: {sorted(widgets)}")
    # The lone row's minus is off: clicked, it keeps the row.
    press(road, lines, "Remove Plot 1")
    lone, _ = shot(display, "lone-minus")
    check("Values" in lines.widgets.now() and headings(lines) == ["Remove Plot 1"],
          f"the lone row's minus changed the rows: {headings(lines)}")
    off, on = glyph_ink(lone, lines, "Remove Plot 1"), glyph_ink(lone, lines, "Add Plot After 1")
    check(on > off + 60, f"the lone row's minus is drawn as if on (its ink {off}, the plus's {on})")
    pick_from_pop_up(display, "locations-pop-up", lines.at("Locations"), ITEMS["x"])
    picked(road, lines, "Values", "a")
    press(road, lines, "Add Plot After 1", appears="Values 2")
    two, _ = shot(display, "two-rows")
    check(glyph_ink(two, lines, "Remove Plot 1") > off + 60, "with a second row the first row's minus stays off")
    picked(road, lines, "Values 2", "b")
    press(road, lines, "Add Plot After 2", appears="Values 3")
    picked(road, lines, "Values 3", "c")
    three, _ = shot(display, "three-rows")

    # The middle row's plus: an empty row after it, its lines brought into
    # sight without a turn of the wheel; the last row's lines now "4".
    press(road, lines, "Add Plot After 2")
    new_row = ("Remove Plot 3", "Values 3", "Row Mask 3")
    display.wait_for(lambda: all(name in lines.widgets.now() for name in new_row), 15, "the new row's lines in sight")
    inserted, _ = shot(display, "middle-plus")
    lines.at("Values 4")
    check(changed_pixels(three, inserted, road.graph) < CHANGED,
          f"an empty row changed {changed_pixels(three, inserted, road.graph)} pixels of the graph")
    lines.at("Remove Plot 4")

    # The middle row's minus: "b" and its line leave, the rows after it move up.
    press(road, lines, "Remove Plot 2", gone="Values 4")
    removed = shot_until(display, "middle-minus", lambda i: changed_pixels(inserted, i, road.graph) > CHANGED)
    check(changed_pixels(inserted, removed, road.graph) > CHANGED,
          f"the middle row's minus left its line drawn ({changed_pixels(inserted, removed, road.graph)} pixels)")
    path = os.path.join(display.folder, "rows.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    rows = saved_rows(path)
    check(rows == ["a", None, "c"], f"the saved plots hold the rows {rows}, not a, none, c")

    # Ctrl+Z: "b" back in its place, the graph as before the minus.
    display.key("ctrl+z")
    lines.at("Values 4")
    back = shot_until(display, "undone-minus", lambda i: changed_pixels(inserted, i, road.graph) < 50)
    check(changed_pixels(inserted, back, road.graph) < 50,
          f"undo did not bring b's line back ({changed_pixels(inserted, back, road.graph)} pixels differ)")
    # Again: the empty row the plus put in goes.
    display.key("ctrl+z")
    display.wait_for(lambda: "Values 4" not in lines.widgets.now(), 15, "the Values 4 line gone after undo")
    lines.at("Values 3")
    rows = saved_again(display, path, "the second save")
    check(rows == ["a", "b", "c"], f"after undo the saved plots hold the rows {rows}, not a, b, c")
    shot(display, "undone-plus")
    heading_keys(road, lines)
    triangles_and_drag(road, lines, path)
    copied_by_alt_drag(road, lines, path)
    clicks_in_a_card(road, lines)
    screens.no_faults(display)


def heading_point(lines, n, dx=24, dy=0):
    """A point on row n's heading, right of its triangle (over its name),
    the heading brought into sight."""
    lines.at(f"Plot {n}")
    x, y, w, h = lines.widgets.now()[f"Plot {n}"]
    return lines.window.at(x + w + dx, y + h // 2 + dy)


def type_into(road, lines, name, text):
    """The text typed into the line's field, then Return."""
    lines.at(name)
    x, y, w, h = lines.widgets.now()[name]
    road.display.click(*lines.window.at(x + 20, y + h // 2))
    road.display.settle(0.5)
    road.display.key("ctrl+a")
    road.display.type(text)
    road.display.key("Return")
    road.display.xdotool("mousemove", 2, 2)
    road.display.settle(1.0)


def triangles_and_drag(road, lines, path):
    display = road.display
    # The middle row's triangle shuts its lines away and opens them again.
    press(road, lines, "Plot 2", gone="Values 2")
    shut, _ = shot(display, "middle-shut")
    now = lines.widgets.now()
    check("Remove Plot 2" in now and "Add Plot After 2" in now, f"a shut row lost its buttons: {sorted(now)}")
    lines.at("Values 3")
    check("Row Mask 2" not in lines.widgets.now(), "the shut row's mask line is still shown")
    press(road, lines, "Plot 2", appears="Values 2")
    lines.at("Row Mask 2")
    shot(display, "middle-opened")

    # Each row k drawn 3·k higher, so the graph shows the rows' order.
    flat, _ = shot(display, "before-offset")
    type_into(road, lines, "Y Offset", "3")
    offset = shot_until(display, "offset", lambda i: changed_pixels(flat, i, road.graph) > CHANGED)
    check(changed_pixels(flat, offset, road.graph) > CHANGED, "the Y Offset did not move the rows")
    press(road, lines, "Plot 1", gone="Values")
    press(road, lines, "Plot 2", gone="Values 2")
    lines.at("Plot 1")
    lines.at("Values 3")
    before, _ = shot(display, "before-drag")

    # The third card carried by its heading above the first and let go.
    start = heading_point(lines, 3)
    end = heading_point(lines, 1, dy=-4)
    held_drag(display, start, end, 16)
    shot(display, "card-carried")
    display.xdotool("mouseup", 1)
    display.xdotool("mousemove", 2, 2)
    display.settle(1.0)
    display.wait_for(lambda: "Values" in lines.widgets.now(), 15, "the moved row's lines as the first row's")
    moved = shot_until(display, "card-moved", lambda i: changed_pixels(before, i, road.graph) > CHANGED)
    check(changed_pixels(before, moved, road.graph) > CHANGED,
          f"the graph was not drawn in the new order ({changed_pixels(before, moved, road.graph)} pixels)")
    now = lines.widgets.now()
    check("Values 2" not in now and "Values 3" not in now, f"the shut rows opened with the move: {sorted(now)}")
    rows = saved_again(display, path, "the save after the drag")
    check(rows == ["c", "a", "b"], f"after the drag the saved plots hold the rows {rows}, not c, a, b")

    # Ctrl+Z: the rows and the graph as before the drag.
    display.key("ctrl+z")
    back = shot_until(display, "drag-undone", lambda i: changed_pixels(before, i, road.graph) < 50)
    check(changed_pixels(before, back, road.graph) < 50,
          f"undo did not put the rows back ({changed_pixels(before, back, road.graph)} pixels differ)")
    lines.at("Values 3")


def triangle_box(lines, n, margin=4):
    """The screen box of row n's triangle, with room for its focus ring."""
    x, y, w, h = lines.widgets.now()[f"Plot {n}"]
    x0, y0, x1, y1 = lines.window.box(x, y, x + w, y + h)
    return x0 - margin, y0 - margin, x1 + margin, y1 + margin


def heading_keys(road, lines):
    """Tab from the first row's Legend field brings the keys to the second
    row's heading (its triangle shows the focus ring); there Left shuts the
    card, Right opens it, Space shuts and opens it as a click does."""
    display = road.display
    lines.at("Plot 2")
    lines.at("Legend")
    x, y, w, h = lines.widgets.now()["Legend"]
    # In the field right of its "Values" token (a click on the token opens its menu).
    display.click(*lines.window.at(x + w // 2, y + h // 2))
    display.settle(0.8)
    box = triangle_box(lines, 2)
    unfocused, _ = shot(display, "keys-in-legend")
    for tab in range(1, 9):
        display.key("Tab")
        display.settle(0.6)
        now, _ = shot(display, f"keys-tab-{tab}")
        if changed_pixels(unfocused, now, box) > 12:
            break
    check(changed_pixels(unfocused, now, box) > 12, "eight Tabs from the Legend field never reached Plot 2's heading")
    print(f"Plot 2's heading has the keys after {tab} Tabs")
    check("Values 2" in lines.widgets.now(), "the Tabs shut the second row")
    steps = [("Left", False), ("Left", False), ("Right", True), ("space", False), ("space", True)]
    for i, (key, open_after) in enumerate(steps):
        display.key(key)
        display.settle(0.8)
        if open_after:
            display.wait_for(lambda: "Values 2" in lines.widgets.now(), 15, f"{key} to open the second row")
        else:
            display.wait_for(lambda: "Values 2" not in lines.widgets.now(), 15, f"{key} to shut the second row")
        now = lines.widgets.now()
        check(("Values" in now) and ("Values 3" in now or "Plot 3" in now), f"{key} changed another row: {sorted(now)}")
        keyed, _ = shot(display, f"keys-{i}-{key}")
        check(changed_pixels(unfocused, keyed, triangle_box(lines, 2)) > 12,
              f"after {key} the second row's heading no longer shows the keys")
    display.xdotool("mousemove", 2, 2)
    display.settle(0.5)


def copied_by_alt_drag(road, lines, path):
    """With Alt held, the open third card carried above the first and let
    go copies its row there: four rows c, a, b, c, the graph drawn anew, the
    saved document holding them; Ctrl+Z takes the copy away (a, b, c)."""
    display = road.display
    lines.at("Plot 1")
    lines.at("Values 3")
    before, _ = shot(display, "before-alt-drag")
    start = heading_point(lines, 3)
    end = heading_point(lines, 1, dy=-4)
    display.xdotool("keydown", "alt")
    try:
        held_drag(display, start, end, 16)
        shot(display, "card-carried-with-alt")
        display.xdotool("mouseup", 1)
    finally:
        display.xdotool("keyup", "alt")
    display.xdotool("mousemove", 2, 2)
    display.settle(1.0)
    display.wait_for(lambda: "Plot 4" in lines.widgets.now() or "Remove Plot 4" in lines.widgets.now(), 15,
                     "a fourth row after the Alt drag")
    copied = shot_until(display, "card-copied", lambda i: changed_pixels(before, i, road.graph) > CHANGED)
    check(changed_pixels(before, copied, road.graph) > CHANGED,
          f"the copied row is not drawn ({changed_pixels(before, copied, road.graph)} pixels changed)")
    rows = saved_again(display, path, "the save after the Alt drag")
    check(rows == ["c", "a", "b", "c"], f"after the Alt drag the saved plots hold the rows {rows}, not c, a, b, c")
    display.key("ctrl+z")
    display.wait_for(lambda: "Remove Plot 4" not in lines.widgets.now(), 15, "the copy gone after Ctrl+Z")
    back = shot_until(display, "alt-drag-undone", lambda i: changed_pixels(before, i, road.graph) < 50)
    check(changed_pixels(before, back, road.graph) < 50,
          f"undo did not take the copy away ({changed_pixels(before, back, road.graph)} pixels differ)")
    rows = saved_again(display, path, "the save after undoing the copy")
    check(rows == ["a", "b", "c"], f"after undo the saved plots hold the rows {rows}, not a, b, c")
    lines.at("Values 3")


def card_heading(lines, n):
    """The screen boxes of row n's triangle and minus, on its card's
    heading, brought into sight."""
    lines.at(f"Remove Plot {n}")
    now = lines.widgets.now()
    x, y, w, h = now[f"Remove Plot {n}"]
    return lines.window.at(*now[f"Plot {n}"][:2])[0], (*lines.window.at(x, y), w, h)


def framed(image, boxes):
    """The selection's blue pixels along each card's top edge, by row, from
    its triangle on (the command row's own frame lies left of it)."""
    return {n: screens.card_selection_blue(image, minus, start) for n, (start, minus) in boxes.items()}


def clicks_in_a_card(road, lines):
    display = road.display
    for name in ("Legend 3", "Values 3"):
        lines.at(name)
        x, y, w, h = lines.widgets.now()[name]
        display.click(*lines.window.at(x + w // 2, y + h // 2))
        display.settle(0.8)
    shot(display, "values-pop-up-open")
    display.key("Escape")
    display.xdotool("mousemove", 2, 2)
    display.settle(0.8)
    boxes = {n: card_heading(lines, n) for n in (1, 2, 3)}
    check(card_heading(lines, 1) == boxes[1], "the cards moved while their headings were brought into sight")
    clicked, _ = shot(display, "card-fields-clicked")
    blue = framed(clicked, boxes)
    check(max(blue.values()) == 0, f"a card draws the selection's frame after clicks in its controls: {blue}")
    # A click on the heading, on the row's name, selects the card: the frame is its own.
    display.click(*heading_point(lines, 3))
    display.xdotool("mousemove", 2, 2)
    picked = shot_until(display, "card-selected", lambda i: framed(i, boxes)[3] > 50)
    blue = framed(picked, boxes)
    check(blue[3] > 50 and blue[1] == 0 and blue[2] == 0,
          f"a click on the third card's heading does not frame that card alone: {blue}")


def main():
    screens.road_arguments()
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
