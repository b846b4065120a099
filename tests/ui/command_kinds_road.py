#!/usr/bin/python3
"""The kinds of the Commands menu set up by real input under a real X
server (Xvfb, XTEST through xdotool), each chosen by its title: the
columns each draws picked in its opened row's lines, and the graph's
picture changes with each.

With a CSV file of one's own (a text column "group", the numbers "a", "b"
"err" and the dates "day") opened as the program starts and a new graph:
  - Bars: "group" in Categories, "a" in Values draws the bars; the row's
    Add Bar button brings a "Values 2" line, "b" in it draws a second
    series beside the first; "err" in the Error bars tab's Positive Error
    adds the error bars (red). Remove Last Bar takes the second series and
    its lines away, Ctrl+Z brings them back. Saved at the road's end, the document holds
    the categories, the two bar rows' columns and the first row's error
    column. Added with nothing chosen, the bars' row shows its red dot,
    whose tip (the pointer resting on it) says what to choose; with their
    values chosen the dot goes.
  - Plots: "a" in Locations, "b" in Values draws a line; Add Plot brings
    "Values 2", "err" in it a second line.
  - Bar from the column list: "group" and "a" chosen there (Shift-click),
    the table's grid without a selection, Commands › Bar takes them and
    draws the bars; the saved document holds "group" as their positions
    and "a" as their values.
  - Pie ("a" in Values), Points ("b" in X, "err" in Y), Stock ("day" in Date, "a" in
    Low Value, "b" in High Value), Lines ("a" in Values): each draws, each in a
    graph of its own. (Bar, Box, Plot, Legend, Histogram and Fit have their
    roads in guide_road, kinds_road and guide_figures_road.)

    command_kinds_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from guide_road import Road  # noqa: E402
from screens import changed_pixels, check, pick_from_pop_up, shot, shot_until  # noqa: E402

CSV = ("group,a,b,err,day\nA,3,1,0.5,2024-01-01\nB,5,2,0.6,2024-01-02\nC,2,4,0.3,2024-01-03\n"
       "D,4,3,0.4,2024-01-04\n")
# The items of a column pop-up: "#" (the row numbers), then the table's columns.
ITEMS = {"group": 1, "a": 2, "b": 3, "err": 4, "day": 5}
# A changed picture: more pixels than a redraw of the same graph moves.
CHANGED = 300


def red_over_blue(image, box):
    """The red pixels in the columns of the box that hold bluish fill."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1]
    bluish = ((part[:, :, 2] > part[:, :, 0] + 40) & (part[:, :, 2] > 150)).sum(axis=0) > 10
    reds = (part[:, :, 0] > 180) & (part[:, :, 1] < 90) & (part[:, :, 2] < 90)
    return int(reds[:, bluish].sum())


def picked(road, lines, what, line, column, group=None, least=CHANGED):
    """The column picked in the line's pop-up: the graph's picture changes."""
    before, _ = shot(road.display, f"{what}-before-{line}")
    pick_from_pop_up(road.display, f"{what}-{line}-pop-up", lines.at(line, group=group), ITEMS[column])
    graph = road.graph
    after = shot_until(road.display, f"{what}-{line}", lambda i: changed_pixels(before, i, graph) > least)
    check(changed_pixels(before, after, graph) > least,
          f"{what}: {column!r} picked in {line} changed {changed_pixels(before, after, graph)} pixels of the graph")
    return before, after


def pressed(road, lines, button, appears):
    """The button's line brought into sight and the button clicked in its
    middle: the line `appears` comes into the lines."""
    lines.at(button)
    x, y, w, h = lines.widgets.now()[button]
    road.display.click(*lines.window.at(x + w // 2, y + h // 2))
    road.display.settle(1.0)
    lines.at(appears)


def dot(image, row):
    """The red pixels of the row's dot, at its upper left corner (left, top)."""
    return screens.red(image, (row[0], row[1], row[0] + 16, row[1] + 16))


def dot_says(road, name):
    """The opened row's red dot shows; the pointer resting on it shows the
    dot's tip, a popup of its own with text, near the pointer."""
    display = road.display
    image, _ = shot(display, name)
    left, top = road.opened
    check(dot(image, road.opened) > 8, f"the bars' row shows no red dot ({dot(image, road.opened)} red pixels)")
    _, reds = screens.reddish(image, (left, top, left + 16, top + 16))
    ys, xs = reds.nonzero()
    at = (left + int(xs.mean()), top + int(ys.mean()))
    before = screens.all_windows(display)
    display.xdotool("mousemove", "--sync", at[0] + 20, at[1] + 20)
    display.settle(0.3)
    display.xdotool("mousemove", "--sync", *at)
    tips = display.wait_for(lambda: [display.geometry(w) for w in screens.all_windows(display) - before
                                     if display.geometry(w)[2] > 60], 10, "the red dot's tip")
    x, y, w, h = tips[0]
    tip, _ = shot(display, name + "-tip")
    check(abs(y - at[1]) < 60, f"the dot's tip is not near the pointer: {tips[0]} for {at}")
    # "Choose a column for Values": a line of some 25 letters.
    check(w > 120, f"the dot's tip is {w} pixels wide, too narrow for its message")
    inside = tip[y + 3:y + h - 3, x + 3:x + w - 3]
    light, dark = int((inside.min(axis=2) > 200).sum()), int((inside.max(axis=2) < 60).sum())
    check(min(light, dark) > 80, f"the dot's tip shows no text ({light} light, {dark} dark pixels)")
    display.xdotool("mousemove", "--sync", 600, 500)
    display.wait_for(lambda: not [w for w in screens.all_windows(display) - before if display.geometry(w)[2] > 60],
                     10, "the dot's tip gone")


def bars(display):
    road = Road(display, "c", CSV)
    lines = road.add("Bars", "bars")
    # The categories' kind, not the bar at positions from a column.
    widgets = lines.widgets.now()
    check("Categories" in widgets and "Position" not in widgets, f"Commands › Bars opened lines {sorted(widgets)}")
    # Added with nothing chosen, the bars draw nothing and their dot says what to choose.
    dot_says(road, "bars-unset")
    pick_from_pop_up(display, "bars-categories-pop-up", lines.at("Categories"), ITEMS["group"])
    picked(road, lines, "bars", "Values", "a", least=1000)
    drawn, _ = shot(display, "bars-drawn")
    check(dot(drawn, road.opened) < 3, "the bars' red dot stays with their values chosen")
    pressed(road, lines, "Add Bar", "Values 2")
    picked(road, lines, "bars", "Values 2", "b", least=500)
    before, after = picked(road, lines, "bars", "Positive Error", "err", group="Error bars", least=40)
    # The error bars (red) stand over the first series' bars (blue), which the second's (red) do not touch.
    check(red_over_blue(after, road.graph) > red_over_blue(before, road.graph) + 20,
          f"no error bars over the first bars ({red_over_blue(after, road.graph)} red pixels there, "
          f"{red_over_blue(before, road.graph)} without them)")
    removed_and_back(road, lines, after)
    return road


def removed_and_back(road, lines, two):
    """Remove Last Bar takes the second row, its lines and its bars away;
    Ctrl+Z puts them back as they were."""
    display, graph = road.display, road.graph
    lines.open_group("Data")
    x, y, w, h = display.wait_for(lambda: lines.widgets.now().get("Remove Last Bar"), 15, "the Remove Last Bar button")
    display.click(*lines.window.at(x + w // 2, y + h // 2))
    display.wait_for(lambda: "Values 2" not in lines.widgets.now(), 15, "the Values 2 line gone")
    one = shot_until(display, "bars-removed", lambda i: changed_pixels(two, i, graph) > 500)
    check(changed_pixels(two, one, graph) > 500, "Remove Last Bar left the second bars drawn")
    display.key("ctrl+z")
    lines.at("Values 2")
    back = shot_until(display, "bars-back", lambda i: changed_pixels(two, i, graph) < 50)
    check(changed_pixels(two, back, graph) < 50,
          f"undo did not bring the second bars back as they were ({changed_pixels(two, back, graph)} pixels differ)")


def saved_bars(display):
    """Saved through the save panel (last, the other kinds added), the
    document holds the bars' categories, rows' columns and error column."""
    path = os.path.join(display.folder, "bars.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    saved = screens.saved_graph_dicts(path, lambda c: c.get("Type") == "Simple Bars")
    check(len(saved) == 1, f"the saved document holds {len(saved)} bars commands, not 1")
    rows = saved[0].get("Columns", [])
    check(len(rows) == 2, f"the saved bars hold {len(rows)} bar rows, not 2")
    for place, column in ((saved[0].get("Categories"), "group"), (rows[0].get("Column"), "a"),
                          (rows[1].get("Column"), "b"), (rows[0].get("Positive Error"), "err")):
        check(screens.saved_column_at(path, place) == column, f"the saved bars hold {place!r}, not {column}")


def plots(road):
    in_new_graph(road, "plots")
    lines = road.add("Plots", "plots")
    pick_from_pop_up(road.display, "plots-locations-pop-up", lines.at("Locations"), ITEMS["a"])
    picked(road, lines, "plots", "Values", "b")
    pressed(road, lines, "Add Plot", "Values 2")
    picked(road, lines, "plots", "Values 2", "err")


# Each kind by its menu title: the lines picked in order, the last one's
# pick must change the graph. (A new command takes the table's first
# columns where it can: the picks differ from them.)
KINDS = (
    ("Pie", (("Values", "a"),)),
    ("Points", (("X", "b"), ("Y", "err"))),
    ("Stocks", (("Date", "day"), ("Low Value", "a"), ("High Value", "b"))),
    ("Lines", (("Values", "a"),)),
)


def in_new_graph(road, what):
    """Graph › New Graph: one more graph in the strip, its list holding only the graph's own rows."""
    display = road.display
    before = screens.thumbnails(shot(display, f"{what}-graph-before")[0])
    screens.choose(display, "Graph", "New Graph")
    added = shot_until(display, f"{what}-graph", lambda i: screens.thumbnails(i) == before + 1)
    check(screens.thumbnails(added) == before + 1, f"no new graph for the {what}")
    road.opened = None


def kinds(road):
    for title, settings in KINDS:
        what = title.lower()
        in_new_graph(road, what)
        lines = road.add(title, what)
        for line, column in settings[:-1]:
            pick_from_pop_up(road.display, f"{what}-{line}-pop-up", lines.at(line), ITEMS[column])
        line, column = settings[-1]
        picked(road, lines, what, line, column)


# The column list's rows (screen pixels, the window at the screen's
# corner): the middle of the n-th row (0 the row numbers) right of its name
# and "…" button, clear of the controls.
def column_list_row(n):
    return (172, 128 + round(25.8 * n))


def from_column_list(road):
    """In a new graph, "group" clicked in the column list and "a" added with
    Shift, the table's grid left without a selection: Commands › Bar takes
    them, "group" placing the bars and "a" their heights, and draws them."""
    display = road.display
    in_new_graph(road, "listed")
    display.click(*column_list_row(ITEMS["group"]))
    display.settle(0.6)
    display.xdotool("keydown", "shift")
    display.click(*column_list_row(ITEMS["a"]))
    display.xdotool("keyup", "shift")
    display.settle(0.6)
    before, _ = shot(display, "listed-chosen")
    listed = len(screens.command_rows(before, road.w, road.h))
    screens.choose_titled(display, "Commands", screens.COMMANDS_MENU, "Bar")
    added = shot_until(display, "listed-added", lambda i: len(screens.command_rows(i, road.w, road.h)) == listed + 1)
    rows = screens.command_rows(added, road.w, road.h)
    check(len(rows) == listed + 1, "Commands › Bar added no row")
    graph = (975, 110, road.w - 10, rows[0][1] - 8)
    drawn = shot_until(display, "listed-drawn", lambda i: changed_pixels(before, i, graph) > 1000)
    check(changed_pixels(before, drawn, graph) > 1000,
          f"the bar from the column list's columns drew {changed_pixels(before, drawn, graph)} pixels")
    check(dot(drawn, rows[-1]) < 3, "the bar from the column list's columns shows a red dot")


def saved_listed(path):
    """The saved bar from the column list: "group" its positions, "a" its values."""
    saved = screens.saved_graph_dicts(path, lambda c: c.get("Type") == "Bars")
    check(len(saved) == 1, f"the saved document holds {len(saved)} bar commands, not 1")
    for key, column in (("Position", "group"), ("Values", "a")):
        check(screens.saved_column_at(path, saved[0].get(key)) == column,
              f"the saved bar's {key} is {saved[0].get(key)!r}, not {column}")


def road(display):
    with_bars = bars(display)
    plots(with_bars)
    kinds(with_bars)
    from_column_list(with_bars)
    saved_bars(display)
    saved_listed(os.path.join(display.folder, "bars.ambrl"))
    faults = screens.log_faults(display.program_log())
    check(not faults, "the program's log tells of faults: " + " | ".join(faults[:3]))


def main():
    screens.road_arguments()
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
