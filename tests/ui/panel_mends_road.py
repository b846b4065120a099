#!/usr/bin/python3
"""Settings panels as a user meets them, under a real X server (Xvfb) with
real input (XTEST through xdotool); menu items are chosen by their titles,
as the frame log lists them.

- A date column's "Date Type" pop-up, set to "Units since a date", shows
  that title whole: no "…" where the column list has room for it.
- A new extra axis on a graph of one x and one y axis has no "Axis" line:
  with nothing to choose among, the axis choice stays out of its panel;
  once the canvas's Add X Axis button adds a split axis, the line comes
  with the grid of the axes to choose from.
- The text's (Multiple Lines) "Anchor" pop-up starts where the other
  lines' controls start.
- Ctrl+Z pressed at once after the Commands menu added a text block (no
  click anywhere) takes the addition back.

    panel_mends_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import check, command_rows, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")


def commands_title(log, *titles):
    """The title the Commands menu gives the kind, of those it may go by."""
    rows = screens.menu_rows(log, "Commands")
    found = [t for t in titles if t in rows]
    check(found, f"the Commands menu has none of {titles}: {rows}")
    return found[0]


def added_row(display, log, w, h, titles, name):
    """Commands › the kind (by its title): the new row, the list's last, opened by its triangle."""
    before, _ = shot(display, name + "-before")
    listed = len(command_rows(before, w, h))
    screens.choose_logged(display, log, "Commands", commands_title(log, *titles))
    added = shot_until(display, name + "-added", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == listed + 1, f"Commands › {titles[0]} added no row")
    screens.open_command_row(display, rows[-1], name)
    display.settle(1.0)
    return rows[-1]


def setting_lines(display, model, row):
    return screens.SettingLines(display, model, display.env["AMBREL_FRAME_LOG"], row[0],
                                (row[0] + 150, row[1] + 120), (row[1] + 60, 940))


def tabs(widgets):
    for label in widgets.now():
        if label.startswith(screens.GROUPS_LABEL):
            return label[len(screens.GROUPS_LABEL):].split(", ")
    return None


def to_list_top(display):
    display.xdotool("mousemove", 1100, 700)
    for _ in range(10):
        display.xdotool("click", 4)
    display.settle(1.0)


def extra_axis_line(display):
    """A graph of one pair of axes: the extra axis's Axes page has no "Axis"
    line. The canvas's Add X Axis button adds a split axis, and the line
    comes, the grid of two columns to choose from."""
    window, w, h, widgets, model = screens.start_logged(display, PROGRAM, [CSV])
    log = display.env["AMBREL_FRAME_LOG"]
    screens.choose(display, "Graph", "New Graph")
    display.settle(1.5)
    row = added_row(display, log, w, h, ("Extra Axis",), "x01-extra-axis")
    lines = setting_lines(display, model, row)
    lines.open_group("Axes")
    display.xdotool("mousemove", 2, 2)
    shown = display.wait_for(lambda: (lambda now: now if "Axis Line Width" in now else None)(widgets.now()), 15,
                             "the Axes page's last lines")
    shot(display, "x02-no-axis-line")
    check("Axis" not in shown, "the extra axis shows an Axis line on a graph with nothing to choose among")
    # The canvas's row (the second), its Add X Axis button.
    display.click(row[0] + 12, row[1] + 14)
    display.settle(1.0)
    to_list_top(display)
    image, _ = shot(display, "x03-rows")
    canvas = command_rows(image, w, h)[1]
    screens.open_command_row(display, canvas, "x04-canvas")
    x, y, bw, bh = display.wait_for(lambda: widgets.now().get("Add X Axis"), 15, "the Add X Axis button")
    display.click(*model.at(x + bw // 2, y + bh // 2))
    display.wait_for(lambda: tabs(widgets) == ["Size", "Title", "Margins", "Fill", "Axes"], 15, "the split axis")
    display.click(canvas[0] + 12, canvas[1] + 14)
    display.settle(1.0)
    image, _ = shot(display, "x05-rows")
    row = command_rows(image, w, h)[-1]
    screens.open_command_row(display, row, "x06-extra-axis")
    lines = setting_lines(display, model, row)
    lines.at("Axis", group="Axes")
    display.xdotool("mousemove", 2, 2)
    display.settle(0.8)
    x, y, gw, gh = widgets.now()["Axis"]
    image, _ = shot(display, "x07-axis-line")
    x0, y0 = model.at(x, y)
    grid = image[y0:y0 + gh, x0:x0 + gw]
    # Two cells, the main axes' chosen: white 0.55 (140) beside white 0.85 (217).
    chosen, plain = ((np.abs(grid - grey) <= 3).all(axis=2).sum() for grey in (140, 217))
    check(chosen > 100 and plain > 100, f"the axis grid shows {chosen} chosen and {plain} plain cell pixels")


def note_undone_at_once(display):
    """A number typed into a field of a row and entered there, the keys left
    in it; then Commands › Text Description, and Ctrl+Z at once, no click
    anywhere: the note goes, the typed number stays."""
    window, w, h, widgets, model = screens.start_logged(display, PROGRAM, [CSV])
    log = display.env["AMBREL_FRAME_LOG"]
    screens.choose(display, "Graph", "New Graph")
    display.settle(1.5)
    row = added_row(display, log, w, h, ("Extra Axis",), "e01-extra-axis")
    x, y, fw, fh = display.wait_for(lambda: widgets.now().get("Axis Range"), 15, "the Axis Range field")
    display.click(*model.at(x + fw // 2, y + fh // 2))
    display.settle(0.5)
    display.key("ctrl+a")
    display.type("0,5")
    display.key("Return")
    display.settle(1.0)
    before, _ = shot(display, "e02-range-typed")
    listed = len(command_rows(before, w, h))
    screens.choose_logged(display, log, "Commands", commands_title(log, "Text Description"))
    shot_until(display, "e03-note-added", lambda i: len(command_rows(i, w, h)) == listed + 1)
    display.key("ctrl+z")
    undone = shot_until(display, "e04-note-undone", lambda i: len(command_rows(i, w, h)) == listed)
    check(len(command_rows(undone, w, h)) == listed, "Ctrl+Z right after adding the note did not take it back")


def pick_titled(display, log, at, title, name):
    """The pop-up at the point opened and its item of that title clicked, among the rows the program lists."""
    before = screens.all_windows(display)
    display.click(*at)
    _, _, rows = screens.popup_rows(display, before, name)
    listed = screens.menu_rows(log, "list")
    check(title in listed, f"the pop-up has no {title!r}: {listed}")
    # A long menu opened over the chosen item may reach above the screen: its first rows are out of sight.
    check(0 < len(rows) <= len(listed), f"the pop-up shows {len(rows)} rows, not the {len(listed)} it lists")
    at = listed.index(title) - (len(listed) - len(rows))
    check(at >= 0, f"the pop-up's {title!r} is out of sight")
    a, b, left = rows[at]
    display.click(left + 8, (a + b) // 2)
    display.settle(1.0)
    display.xdotool("mousemove", 2, 2)


def middle(model, box):
    x, y, w, h = box
    return model.at(x + w // 2, y + h // 2)


def text_anchor_column(display):
    """The text's (Multiple Lines) Data page, its Position "Above" (along a
    line): the Anchor pop-up starts where the controls of the lines above
    and under it start."""
    window, w, h, widgets, model = screens.start_logged(display, PROGRAM, [CSV])
    log = display.env["AMBREL_FRAME_LOG"]
    screens.choose(display, "Graph", "New Graph")
    display.settle(1.5)
    added_row(display, log, w, h, ("Text",), "t01-text")
    position = display.wait_for(lambda: widgets.now().get("Position"), 15, "the text's Position line")
    pick_titled(display, log, middle(model, position), "Above", "t02-positions")
    display.settle(1.5)
    shown = widgets.now()
    side = "Top/Bottom" if "Top/Bottom Anchor" in shown else "Left/Right"
    names = ("Position", f"{side} Anchor", f"{side} X Offset", f"{side} Y Offset", "Allow Dragging")
    check(all(n in shown for n in names), f"the lines of a place along a line are not all shown: {sorted(shown)}")
    image, _ = shot(display, "t03-anchor")
    lefts = {name: shown[name][0] for name in names}
    print("control lefts:", lefts)
    check(len(set(lefts.values())) == 1, f"the Data page's controls do not start in one column: {lefts}")


def ends_with_dots(image, box):
    """Whether the text in the box ends in "…": its last ink (three dots on
    the baseline) no more than 3 pixels tall, where a letter is taller."""
    x0, y0, x1, y1 = box
    ink = image[y0:y1, x0:x1].sum(axis=2) < 3 * 120
    cols = np.where(ink.any(axis=0))[0]
    check(len(cols) > 10, "the pop-up shows no title")
    last = ink[:, max(0, cols.max() - 2):cols.max() + 1]
    rows = np.where(last.any(axis=1))[0]
    return rows.max() - rows.min() + 1 <= 3


def date_type_title(display):
    """A new date column, its Date Type set to "Units since a date": the
    pop-up shows that title whole, no "…" before its arrow."""
    from inputs_road import add_column, start
    window, log = start(display)
    widgets = screens.LabelledWidgets(log)
    add_column(display, window, screens.PLUS_MENU.index("Add Date Column..."), "d01-date")
    box = display.wait_for(lambda: widgets.now().get("Date Type"), 15, "the date column's Date Type")
    pick_titled(display, log, middle(window, box), "Units since a date", "d02-date-types")
    display.wait_for(lambda: "Time Since Day" in widgets.now(), 15, "the Time Since Day picker")
    x, y, w, h = widgets.now()["Date Type"]
    image, _ = shot(display, "d03-units-since")
    left, top = window.at(x, y)
    # The title left of the arrow's room.
    check(not ends_with_dots(image, (left + 4, top + 3, left + w - 26, top + h - 3)),
          "the Date Type pop-up cuts its title \"Units since a date\" with \"…\"")


def main():
    screens.run_steps([date_type_title, extra_axis_line, text_anchor_column, note_undone_at_once], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
