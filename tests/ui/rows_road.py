#!/usr/bin/python3
"""The command rows' buttons, the font line of a command's settings and the
empty table's help note under a real X server (Xvfb) with real input (XTEST
through xdotool).

Row buttons: with the bundled CSV and a graph, Commands › Function adds a
function whose row shows its exclude and hide switches, its gear and its
help button (ink in each one's place). The gear clicked pops up its menu
with the user's function library (a library file in the test's home holds
"sq" = x^2+1) under "Function Library"; "sq" clicked puts its expression
into the function. The exclude switch clicked turns red, the hide switch
too; the document saved through the save panel holds the function's new
expression and both switches on.

Font line: a text command's row opened by its triangle and its Labels tab; its "Font Style"
line shows the style pop-up and the font button beside it (found as the
white box that begins right of the line's left edge); the pop-up's title
(the saved style's) is drawn whole: letters, ending in a letter, not in
the dots of a title cut with "…". At 1× and at twice the display's scale
(GDK_SCALE=2).

Help note: a new document with the help notes on shows its note with text
ink above its buttons, in the light look and in dark mode.

Click options: a points command's gear menu "Enable click action" opens
the options' popover beside the row's click indicator (its picture drawn),
a window of its own showing the options as check boxes; "Overwrite
variable with row" clicked in it ticks its box and leaves it
open, a press elsewhere in the document window closes it, and the saved
document holds that option on.

    rows_road.py AMBREL [SHOTS_FOLDER]"""
import os
import plistlib
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import all_windows, check, choose, command_rows, shot, shot_until, thumbnails  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
# The Commands menu's rows (Group first).
FUNCTION_ROW, TEXT_ROW, POINTS_ROW = "Function", "Text", "Points"
# A row's parts, in points from its box's left edge (the row is 300 wide):
# the exclude and hide switches, the gear and the help button, 18 square.
EXCLUDE, HIDE, GEAR, HELP = 58, 78, 254, 276
PART_SIDE = 18
# The text command's settings' groups (their tabs, in order).
TEXT_GROUPS = ["Data", "Line", "Fill", "Labels", "Axes"]
# A setting line's height and where its control begins, from the row's left.
SETTING_LINE, CONTROL_X = 22, 160
# Where a control that goes under its title starts.
UNDER_TITLE_X = 40
# The titles of the font styles by their stored tags.
FONT_STYLES = {1: "Main", 2: "X/Y Title", 3: "Axis", 4: "Label", 5: "Local", 10: "Specify...", 20: "LaTeX",
               30: "Common Font"}
# The note a new document shows at the top left of its empty table, down from the content's top:
# its text above its buttons.
NOTE_TEXT = (330, 123, 630, 160)


def dark_ink(image, box):
    x0, y0, x1, y1 = box
    return int((image[y0:y1, x0:x1].sum(axis=2) < 3 * 150).sum())


def red_ink(image, box):
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1]
    return int(((part[:, :, 0] > 150) & (part[:, :, 1] < 100) & (part[:, :, 2] < 100)).sum())


def part_box(row, left, scale=1):
    """A row part's box on the screen: its column from the row's left, in the row's top band."""
    x = row[0] + left * scale
    return x, row[1] + 3 * scale, x + PART_SIDE * scale, row[1] + 25 * scale


def centre(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def new_graph_with(display, command_row, name, scale=1):
    """The CSV's document with a new graph and the command of the Commands
    menu's row added: the window's size and the command's row."""
    display.start([PROGRAM, CSV], cwd=display.folder)
    window = display.wait_window(screens.document_window(CSV))
    display.settle(2.0)
    _, _, w, h = display.geometry(window)
    choose(display, "Graph", "New Graph", scale=scale)
    graph = shot_until(display, name + "-graph", lambda i: thumbnails(i, scale) == 2)
    listed = len(command_rows(graph, w, h))
    choose(display, "Commands", command_row, scale=scale)
    added = shot_until(display, name + "-added", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == listed + 1, f"the {name} command has no row")
    # Its row is the last; 300 points wide.
    row = rows[-1]
    check(abs((row[2] - row[0]) - 300 * scale) < 4 * scale, f"the row is {row[2] - row[0]} pixels wide")
    return w, h, row


def popover_window(display, before, size, what):
    """A new window of the popover's size (each popover is a window of its
    own, of its content's size): the window and its box."""
    def sized(window):
        try:
            _, _, w, h = display.geometry(window)
        except AssertionError:  # gone meanwhile
            return False
        return abs(w - size[0]) <= 2 and abs(h - size[1]) <= 2
    window = display.wait_for(lambda: next((w for w in all_windows(display) - before if sized(w)), None), 20, what)
    x, y, w, h = display.geometry(window)
    return window, (x, y, x + w, y + h)


def saved_commands(path, kind):
    """The saved graphs' commands whose type names the kind."""
    return screens.saved_graph_dicts(path, lambda value: kind in str(value.get("Type", "")))


# ---- the row's buttons and the function library from the gear ------------------------------

def row_buttons_and_function_library(display):
    library = os.path.join(display.home, ".config", "ambrel", "Function Library.plist")
    os.makedirs(os.path.dirname(library), exist_ok=True)
    with open(library, "wb") as out:
        plistlib.dump([{"Name": "sq", "Expression": "x^2+1"}], out)
    _, _, row = new_graph_with(display, FUNCTION_ROW, "r01-function")
    image, _ = shot(display, "r02-function-row")
    for name, left in (("exclude", EXCLUDE), ("hide", HIDE), ("gear", GEAR), ("help", HELP)):
        ink = dark_ink(image, part_box(row, left))
        check(ink > 25, f"the row's {name} button is not drawn ({ink} pixels of ink)")
    for name, left in (("exclude", EXCLUDE), ("hide", HIDE)):
        check(red_ink(image, part_box(row, left)) == 0, f"the {name} switch shows on in a new command")

    # The gear's menu: "Function Library" over its entries, indented; "sq" is the first.
    before = all_windows(display)
    display.click(*centre(part_box(row, GEAR)))
    _, _, lines = screens.popup_rows(display, before, "r03-gear-menu")
    check(len(lines) >= 4, f"the gear's menu shows {len(lines)} rows")
    check(lines[1][2] > lines[0][2] + 10, "the library's entries are not under the Function Library title")
    display.click(lines[1][2] + 10, (lines[1][0] + lines[1][1]) // 2)
    display.wait_for(lambda: not (all_windows(display) - before), 10, "the gear's menu closed")
    display.settle(1.0)

    # The switches, clicked: each turns red.
    for name, left in (("exclude", EXCLUDE), ("hide", HIDE)):
        display.click(*centre(part_box(row, left)))
        shown = shot_until(display, f"r04-{name}-on", lambda i: red_ink(i, part_box(row, left)) > 20, 10)
        check(red_ink(shown, part_box(row, left)) > 20, f"the {name} switch clicked does not show on")

    saved = os.path.join(display.folder, "rows.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    functions = saved_commands(saved, "Function")
    check(len(functions) == 1, f"the saved document holds {len(functions)} function commands")
    function = functions[0]
    check(function.get("Function") == "x^2+1",
          f"the library's function did not go into the expression: {function.get('Function')!r}")
    for name in ("Exclude", "Hide"):
        check(function.get(name) is True, f"the saved {name} switch is {function.get(name)!r}, not on")
    screens.no_faults(display)


# ---- the font line's style pop-up ---------------------------------------------------------

def font_line(display, scale):
    """The text command's font line at the display's scale: its style pop-up shows its title whole."""
    if scale != 1:
        display.env["GDK_SCALE"] = str(scale)
    tag = f"r1{scale}"
    w, h, row = new_graph_with(display, TEXT_ROW, f"{tag}-text", scale)
    # Selected and opened: the list scrolls the opened row into sight, its top where its selection mark begins.
    top = screens.open_command_row(display, row, tag, scale)
    display.settle(1.0)
    # The font style is on the Labels tab.
    tab = screens.tab_middle(TEXT_GROUPS, "Labels")
    display.click(row[0] + tab[0] * scale, top + (screens.ROW_BAND + tab[1]) * scale)
    display.settle(1.0)
    opened, _ = shot(display, f"{tag}-opened")
    control_right = row[2] - 10 * scale
    # Beside its title, or, where the font's name needs the room, on the line
    # under its title, where the line's controls start (40 points in).
    for left in (CONTROL_X, UNDER_TITLE_X):
        control_left = row[0] + left * scale
        line = font_line_on(opened, (row[0], top, row[2], row[3]), control_left, control_right, scale)
        if line is not None:
            break
    check(line is not None, "no line of the text's settings shows a style pop-up with a font button beside it")
    top, bottom, button_left = line
    print(f"{scale}x: the font line at {top}..{bottom}, its pop-up {control_left}..{button_left}")
    # The saved style's title.
    saved = os.path.join(display.folder, f"font-{scale}.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    texts = saved_commands(saved, "Multiple Lines")
    check(texts, "the saved document holds no text command")
    style = texts[0].get("Font Style")
    check(isinstance(style, dict) and style.get("Font") in FONT_STYLES, f"the saved font style: {style!r}")
    title = FONT_STYLES[style["Font"]]
    # The title's ink: from the pop-up's left to its arrow (the arrow is the last ink).
    band = opened[top + 2 * scale:bottom - 2 * scale, control_left + 2 * scale:button_left - 2 * scale]
    dark = band.sum(axis=2) < 3 * 140
    groups = screens.runs(dark.any(axis=0), 5 * scale)
    check(len(groups) >= 2, f"the style pop-up shows no title beside its arrow: {groups}")
    left, right = groups[0][0], groups[-2][1]
    rows = np.where(dark[:, left:right].any(axis=1))[0]
    height = int(rows.max() - rows.min() + 1)
    # Letters, not the dots of a title cut down to "…", and it ends in a
    # letter, not in the dots of a title cut short (a title of its own that
    # ends in dots is not judged by its end).
    check(height >= 5 * scale, f"the style pop-up shows no letters of its title ({height} pixels high)")
    end = np.where(dark[:, right - 3 * scale:right].any(axis=1))[0]
    end_height = int(end.max() - end.min() + 1) if len(end) else 0
    print(f"{scale}x: the title {title!r} drawn {right - left} x {height} pixels, its last letter {end_height} high")
    if not title.endswith("."):
        check(end_height >= 0.4 * height, f"the style pop-up's title {title!r} ends in an ellipsis: it is cut")
    screens.no_faults(display)


def font_line_on(image, row, control_left, control_right, scale):
    """The setting line whose control is a pop-up with the font button right
    of it: the (top, bottom, the button's left edge) of the line, or none.
    The button is a white box in a grey frame that begins right of the
    control's left edge (a field's white box begins at the edge)."""
    first = row[1] + (27 + screens.strip_height(TEXT_GROUPS)) * scale
    for n in range(40):
        top = first + n * SETTING_LINE * scale
        bottom = top + SETTING_LINE * scale
        if bottom >= image.shape[0] - 4:
            break
        # Columns of the box's face: white somewhere between its frame's top and bottom (its text leaves some).
        box = image[top + 4 * scale:bottom - 4 * scale, control_left:control_right]
        white = (box.min(axis=2) > 250).any(axis=0)
        for a, b in screens.runs(white, 0):
            if a > 30 * scale and b - a > 20 * scale and b > len(white) - 8 * scale:
                return top, bottom, control_left + a
    return None


def font_line_1x(display):
    font_line(display, 1)


def font_line_2x(display):
    font_line(display, 2)


# ---- the help note ----------------------------------------------------------------------------

def help_note(display):
    """The new document's help note in the light look, then in dark mode: text ink above its buttons."""
    path = os.path.join(display.home, ".config", "ambrel", "preferences.plist")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        plistlib.dump({"Show Help PostIts": True}, out)
    for look, theme in (("light", None), ("dark", "Adwaita:dark")):
        if theme:
            display.env["GTK_THEME"] = theme
        display.start([PROGRAM], cwd=display.folder)
        note = screens.ModelWindow(display, display.wait_window("Untitled")).box(*NOTE_TEXT)
        display.settle(2.5)
        image, _ = shot(display, f"r20-note-{look}")
        part = image[note[1]:note[3], note[0]:note[2]].astype(int)
        lum = part[:, :, 0] * 0.2126 + part[:, :, 1] * 0.7152 + part[:, :, 2] * 0.0722
        ink = int((lum > 150).sum()) if theme else int((lum < 120).sum())
        print(f"{look}: the note's text area: mean luminance {lum.mean():.0f}, {ink} pixels of text ink")
        check(lum.mean() < 90 if theme else lum.mean() > 200, f"{look}: the note's face has not the {look} look")
        check(ink > 300, f"{look}: the help note shows no text above its buttons ({ink} pixels of ink)")
        screens.no_faults(display)
        display.key("ctrl+q")
        display.wait_exit(20)


# ---- a command's click options in their popover --------------------------------------------

def click_options(display):
    _, h, row = new_graph_with(display, POINTS_ROW, "r30-points")
    before = all_windows(display)
    display.click(*centre(part_box(row, GEAR)))
    _, _, lines = screens.popup_rows(display, before, "r31-gear-menu")
    # A new points command draws the table's first number columns at once, so its
    # menu begins with "Use in Fit command"; "Enable click action" follows.
    top, bottom, left = lines[1]
    display.click(left + 10, (top + bottom) // 2)
    window, box = popover_window(display, before, (360, 92), "the click options' popover")
    shown = shot_until(display, "r32-click-options", lambda i: dark_ink(i, box) > 200, 10)
    indicator = part_box(row, GEAR - 22)
    print(f"the click options' popover at {box}, the indicator at {indicator}")
    # On the indicator's left (its preferred edge), level with it.
    check(indicator[0] - 12 <= box[2] <= indicator[0], "the popover does not open at the indicator's left")
    check(box[1] < centre(indicator)[1] < box[3], "the popover is not level with the indicator")
    check(dark_ink(shown, box) > 200, "the popover shows no options")
    # The indicator left of the gear shows its picture while the click action is on.
    check(dark_ink(shown, indicator) > 15, f"the click indicator is not drawn ({dark_ink(shown, indicator)} pixels)")
    # Each option is a check box: a small square at the left of its line,
    # the title beside it; the first one's square takes a tick when clicked.
    square = (box[0] + 9, box[1] + 15, box[0] + 27, box[1] + 33)
    empty = dark_ink(shown, square)
    # The first option, at the left of the top line, clicked: the popover stays.
    display.click(box[0] + 40, box[1] + 24)
    ticked = shot_until(display, "r33-option-ticked", lambda i: dark_ink(i, square) > empty + 12, 10)
    check(dark_ink(ticked, square) > empty + 12,
          f"the first option's square shows no tick when clicked ({empty} then {dark_ink(ticked, square)} pixels)")
    check(window in all_windows(display), "a click inside the popover closed it")
    # A press elsewhere in the window (the empty part of the command list) closes it.
    display.click(row[0] + 150, min(row[3] + 200, h - 60))
    display.wait_for(lambda: window not in all_windows(display), 20, "the popover closed by a press outside")
    path = os.path.join(display.folder, "clicks.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    points = saved_commands(path, "Scatter")
    check(len(points) == 1, f"the saved document holds {len(points)} points commands")
    option = points[0].get("Click Option")
    check(option in (True, 1, "YES"), f"the saved click option is {option!r}, not on")
    screens.no_faults(display)
    display.key("ctrl+q")
    display.wait_exit(20)


def main():
    # A screen that holds the window at twice the scale.
    screens.run_steps([row_buttons_and_function_library, font_line_1x, font_line_2x, help_note, click_options],
                      lambda: Display(3200, 2000))


if __name__ == "__main__":
    main()
