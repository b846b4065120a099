#!/usr/bin/python3
"""The rows of the definitions list under a real X server (Xvfb) with real
input (XTEST through xdotool).

A number: with the bundled CSV, Data › Add Numerical Parameter adds a row
below the column list whose top line shows the name field, the red dot (a
variable without a name is invalid), the lock and the gear, and whose
"Value" line shows "0". "width" typed straight after the menu item goes
into its name field (which has the keys at once) and takes the dot away. The value field clicked, "7.5" typed and Return pressed: the value
field shows other ink, and the document saved through the save panel holds
"7.5" as the value of "width"; Ctrl+Z, saved again, holds "0". The lock
clicked closes its shackle (darker ink) and the saved document holds the
variable locked; Ctrl+Z opens it again. The gear clicked pops up its menu;
its "Add Note" puts the note button at the row's right and moves the gear
left of it; the note button clicked with no note typed goes again.

A colour scheme and a font style: Data › Add Color Scheme and Data › Add
Font Style add rows whose lines show their controls drawn: the scheme's
first rule with its black colour well and its plus button, below them
its kind pop-up and its value field, its opacity field; the font style's font, its size field and its
black colour well. The rule's kind pop-up clicked and "Pattern" picked
with the mouse shows the pattern field ("*") in place of the value's, and
the saved document holds the rule's kind 6; the size field clicked and
"18" typed, the font line shows the new size and the saved document holds
the style at 18 points; Ctrl+Z twice shows both as they were, and saved,
the document holds kind 1 and 12 points again. Data › Add Marker Scheme
adds a row whose rule shows its marker pop-up ("Circle") and its kind
pop-up; "Solid Circle" picked in the first with the mouse is saved.

A font from the font panel: the font style's font button clicked opens
GTK's font chooser; "Liberation Mono" typed and picked with the keys is
the style's font, the button shows it and the saved document holds it;
Ctrl+Z takes it back to Helvetica, saved again.

A colour ramp and a discrete colour map: Data › Add Color Ramp adds a row
whose interval line shows its range "0,1", its black colour wells and its
buttons, then the scale pop-up, the default colour's well and the preview.
The plus button clicked adds a second interval line (the row grows); "1,2"
typed into its range field is saved; its end colour picked red in the
colour panel shows red in the well and in the preview, and is saved;
Ctrl+Z takes the red out of the preview again. The first line's end
slider pressed shows the floating slider over the row while the press
lasts; dragged down, it moves the border between the two intervals, saved
in both ranges. A document holding a
discrete colour map opened: its first line shows "Lowest" and its well;
the plus button clicked adds an entry with the value "1"; "5" typed into
it is saved.

    variables_road.py AMBREL [SHOTS_FOLDER]"""
import os
import plistlib
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from rows_road import dark_ink, popover_window, red_ink  # noqa: E402
from screens import check, shot, shot_until  # noqa: E402
from tour import changed_box_in  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
# The Data menu's rows (from 0) of the variables it adds.
NUMBER_ROW, SCHEME_ROW, MARKERS_ROW, FONT_ROW, RAMP_ROW = ("Add Numerical Parameter", "Add Color Scheme", "Add Marker Scheme",
                                                   "Add Font Style", "Add Color Ramp")
# A row's parts, in points from its left edge and down from its top: the
# name field, the red dot, the lock and the gear on the top line (28 high),
# then lines 24 high whose controls begin 90 points in.
NAME = (38, 8, 150, 20)
DOT = (195, 8, 208, 20)
LOCK = (209, 5, 225, 23)
GEAR = (227, 5, 246, 23)
NOTE = (226, 5, 246, 23)
TOP_LINE, LINE, CONTROL_X, CONTROL_END = 28, 24, 90, 240
# A colour scheme's rule: on its first line the well and, at the right end,
# the minus and plus buttons; on the second the kind pop-up and the rule's field.
WELL = (90, 114)
RULE_PLUS = (222, 240)
KIND = (90, 156)
RULE_FIELD = (160, 240)


def part(row, box):
    x0, y0, x1, y1 = box
    return row[0] + x0, row[1] + y0, row[0] + x1, row[1] + y1


def control(row, line, x0=CONTROL_X, x1=CONTROL_END):
    """The box of a control on the row's line (from 0, below the top line)."""
    top = row[1] + TOP_LINE + line * LINE
    return row[0] + x0, top + 4, row[0] + x1, top + LINE - 2


def centre(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def black_area(image, box):
    x0, y0, x1, y1 = box
    return int((image[y0:y1, x0:x1] < 40).all(axis=2).sum())


def differs(a, b, box):
    x0, y0, x1, y1 = box
    return int((np.abs(a[y0:y1, x0:x1] - b[y0:y1, x0:x1]).sum(axis=2) > 60).sum())


def new_document(display, name):
    """The CSV's document: the left panel's lower half, where the
    definitions list lies, and its screenshot while the list is empty."""
    display.start([PROGRAM, CSV], cwd=display.folder)
    _, _, _, h = display.geometry(display.wait_window(screens.document_window(CSV)))
    display.settle(2.0)
    top = 115
    empty, _ = shot(display, name)
    return (0, top + (h - top) // 2, 250, h), empty


def added_row(display, before, pane, name, menu_row):
    """Chooses the Data menu's row; the box of what it drew in the pane: the new row.
    A row added before takes the keys in its name field at once: Escape
    leaves that field first, so that only the new row changes the pane."""
    display.key("Escape")
    display.settle(0.5)
    before, _ = shot(display, name + "-before")
    screens.choose(display, "Data", menu_row, settle=0.5)
    image = shot_until(display, name, lambda i: changed_box_in(before, i, pane) is not None, 10)
    box = changed_box_in(before, image, pane)
    check(box is not None, f"Data menu row {menu_row} added no row to the definitions list")
    # The row's own box: its left edge at the pane's, its top where the change begins.
    return image, (pane[0] + 2, box[1], pane[0] + 250, box[3])


def first_black_line(image, x0, x1, y0, y1):
    """The first row of pixels from y0 to y1 that is black over most of x0 to x1."""
    for y in range(y0, y1):
        if (image[y, x0:x1] < 40).all(axis=1).sum() > (x1 - x0) // 2:
            return y
    return None


def saved_content(path):
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        return plistlib.load(f)


def saved_variables(path):
    return saved_content(path).get("Parameters", {}).get("List", [])


def saved_again(display, path):
    screens.saved_by_keys(display, path, (700, 500))
    return saved_variables(path)


def the_one(variables, test, what):
    found = [v for v in variables if test(v)]
    check(len(found) == 1, f"the saved document holds {len(found)} {what}: {variables}")
    return found[0]


# ---- a number ------------------------------------------------------------------------------

def number_row(display):
    pane, empty = new_document(display, "v00-empty")
    added, row = added_row(display, empty, pane, "v01-number-added", NUMBER_ROW)
    print(f"the number's row at {row}")
    check(red_ink(added, part(row, DOT)) > 10, "a variable without a name shows no red dot")
    check(dark_ink(added, part(row, LOCK)) > 15, "the row shows no lock")
    check(dark_ink(added, part(row, GEAR)) > 30, "the row shows no gear")
    check(dark_ink(added, control(row, 0)) > 5, "the Value line shows no value")

    # Named by keys typed straight after the menu item (the name field has
    # them at once, as the guide says): the dot goes.
    display.type("width")
    display.key("Return")
    named = shot_until(display, "v02-named", lambda i: red_ink(i, part(row, DOT)) == 0, 10)
    check(red_ink(named, part(row, DOT)) == 0, "the red dot stays once the variable is named")
    check(dark_ink(named, part(row, NAME)) > 30, "the name field shows no name")

    # A value typed: shown, saved; Ctrl+Z, saved again.
    value = control(row, 0)
    display.click(*centre(value))
    display.settle(0.4)
    display.key("ctrl+a")
    display.type("7.5")
    display.key("Return")
    typed = shot_until(display, "v03-value-typed", lambda i: differs(named, i, value) > 10, 10)
    check(differs(named, typed, value) > 10, "the value field shows what it showed before the typing")
    path = os.path.join(display.folder, "variables.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    width = the_one(saved_variables(path), lambda v: v.get("Name") == "width", "variables named width")
    check(width.get("Value") == "7.5", f"the saved variable is {width}, not the typed 7.5")
    display.key("ctrl+z")
    shot_until(display, "v04-value-undone", lambda i: differs(named, i, value) < 5, 10)
    width = the_one(saved_again(display, path), lambda v: v.get("Name") == "width", "variables named width")
    check(width.get("Value") == "0", f"after Ctrl+Z the saved variable is {width}")

    # The lock: closed when clicked, saved locked; Ctrl+Z opens it.
    before, _ = shot(display, "v05-before-lock")
    display.click(*centre(part(row, LOCK)))
    locked = shot_until(display, "v06-locked", lambda i: differs(before, i, part(row, LOCK)) > 5, 10)
    check(differs(before, locked, part(row, LOCK)) > 5, "the lock clicked looks as it did")
    width = the_one(saved_again(display, path), lambda v: v.get("Name") == "width", "variables named width")
    check(width.get("Locked") == "YES", f"the lock clicked, the saved variable is {width}")
    display.key("ctrl+z")
    opened = shot_until(display, "v07-unlocked", lambda i: differs(before, i, part(row, LOCK)) < 3, 10)
    check(differs(before, opened, part(row, LOCK)) < 3, "Ctrl+Z left the lock closed")
    width = the_one(saved_again(display, path), lambda v: v.get("Name") == "width", "variables named width")
    check("Locked" not in width, f"after Ctrl+Z the saved variable is {width}")

    # The gear: its menu pops up; its "Add Note" (the row above "Help", its
    # last) puts the note button at the row's right, the gear moved left of
    # it, and opens the note's popover. The button clicked with no note
    # typed closes the popover (the press opens no other) and takes itself
    # away again.
    windows = screens.all_windows(display)
    display.click(*centre(part(row, GEAR)))
    _, _, lines = screens.popup_rows(display, windows, "v08-gear-menu")
    check(len(lines) >= 4, f"the gear's menu shows {len(lines)} rows")
    top, bottom, left = lines[-2]
    display.click(left + 10, (top + bottom) // 2)
    moved_gear = part(row, (GEAR[0] - 30, GEAR[1], GEAR[2] - 30, GEAR[3]))
    noted = shot_until(display, "v09-note-button", lambda i: dark_ink(i, part(row, NOTE)) > 20, 10)
    check(dark_ink(noted, part(row, NOTE)) > 20, "Add Note put no note button on the row")
    check(dark_ink(noted, moved_gear) > 30, "the gear did not move left of the note button")
    display.click(*centre(part(row, NOTE)))
    gone = shot_until(display, "v10-note-gone", lambda i: dark_ink(i, part(row, NOTE)) < 5, 10)
    check(dark_ink(gone, part(row, GEAR)) > 30, "without a note the gear did not go back to the right")
    check("Comment Note" not in the_one(saved_again(display, path), lambda v: v.get("Name") == "width", "widths"),
          "an empty note was saved")
    screens.no_faults(display)
    display.key("ctrl+q")
    display.wait_exit(20)


# ---- a colour scheme and a font style ------------------------------------------------------

def scheme_and_font_rows(display):
    pane, empty = new_document(display, "v20-empty")
    with_scheme, scheme = added_row(display, empty, pane, "v21-scheme-added", SCHEME_ROW)
    _, font = added_row(display, with_scheme, pane, "v22-font-added", FONT_ROW)
    # The scheme's row ends where the font style's begins.
    scheme = (scheme[0], scheme[1], scheme[2], font[1])
    print(f"the scheme's row at {scheme}, the font style's at {font}")
    image, _ = shot(display, "v23-both-rows")
    for name, row in (("scheme", scheme), ("font style", font)):
        check(dark_ink(image, part(row, GEAR)) > 30, f"the {name}'s row shows no gear")
        check(dark_ink(image, part(row, LOCK)) > 15, f"the {name}'s row shows no lock")
    rule = control(scheme, 0)
    check(black_area(image, (rule[0] + WELL[0] - CONTROL_X + 3, rule[1] + 3, rule[0] + WELL[1] - CONTROL_X - 3,
                             rule[3] - 3)) > 60, "the rule's colour well shows no black")
    check(dark_ink(image, control(scheme, 0, *RULE_PLUS)) > 10, "the rule's line shows no plus button")
    check(dark_ink(image, control(scheme, 1, *KIND)) > 20, "the rule's kind pop-up shows no title")
    check(dark_ink(image, control(scheme, 1, *RULE_FIELD)) > 5, "the rule's value field shows no value")
    check(dark_ink(image, control(scheme, 2)) > 5, "the opacity field shows no number")
    check(dark_ink(image, control(font, 0)) > 60, "the font style shows no font")
    check(dark_ink(image, control(font, 1)) > 10, "the size field shows no size")
    check(black_area(image, control(font, 2, CONTROL_X + 3, CONTROL_X + 38)) > 60,
          "the font style's colour well shows no black")

    # The rule's kind picked with the mouse: the pattern's field shows.
    screens.pick_from_pop_up(display, "v24-kind-pop-up", centre(control(scheme, 1, *KIND)), 5)
    before = image
    pattern = shot_until(display, "v25-pattern", lambda i: differs(before, i, control(scheme, 1, *RULE_FIELD)) > 5, 10)
    check(differs(before, pattern, control(scheme, 1, *RULE_FIELD)) > 5, "the rule's field shows the value still")
    path = os.path.join(display.folder, "schemes.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    saved = saved_variables(path)
    lines = the_one(saved, lambda v: "Lines" in v, "colour schemes")["Lines"]
    check(lines and lines[0].get("Type") == 6, f"the saved rule is {lines}, not of kind 6 (a pattern)")

    # A size typed.
    display.click(*centre(control(font, 1)))
    display.settle(0.4)
    display.key("ctrl+a")
    display.type("18")
    display.key("Return")
    sized = shot_until(display, "v26-size-typed", lambda i: differs(pattern, i, control(font, 0)) > 10, 10)
    check(differs(pattern, sized, control(font, 0)) > 10, "the font line shows the font at its old size")
    style = the_one(saved_again(display, path), lambda v: "Font Size" in v, "font styles")
    check(style.get("Font Size") == 18, f"the saved font style is {style}, not at 18 points")

    # Both undone.
    display.key("ctrl+z")
    display.settle(0.5)
    display.key("ctrl+z")
    undone = shot_until(display, "v27-undone", lambda i: differs(image, i, control(scheme, 1, *RULE_FIELD)) < 5, 10)
    for line in (0, 1):
        check(differs(image, undone, control(font, line)) < 5, "Ctrl+Z left the font at another size")
    saved = saved_again(display, path)
    lines = the_one(saved, lambda v: "Lines" in v, "colour schemes")["Lines"]
    check(lines[0].get("Type") == 1, f"after Ctrl+Z the saved rule is {lines}")
    style = the_one(saved, lambda v: "Font Size" in v, "font styles")
    check(style.get("Font Size") == 12, f"after Ctrl+Z the saved font style is {style}")

    # A marker scheme below them: its rule's marker pop-up shows the circle;
    # "Solid Circle" picked with the mouse is saved.
    before, _ = shot(display, "v28-before-markers")
    _, markers = added_row(display, before, pane, "v28-markers-added", MARKERS_ROW)
    # Added after the font style (the row selected); the rows above it may
    # change too (a control there loses the keyboard focus).
    markers = (markers[0], font[3], markers[2], markers[3])
    print(f"the marker scheme's row at {markers}")
    marker = control(markers, 0)
    image, _ = shot(display, "v29-markers")
    check(dark_ink(image, marker) > 20, "the marker pop-up shows no title")
    check(dark_ink(image, control(markers, 1, CONTROL_X, CONTROL_X + 66)) > 20,
          "the marker rule's kind pop-up shows no title")
    screens.pick_from_pop_up(display, "v30-marker-pop-up", centre(marker), 2)
    shot_until(display, "v31-solid-circle", lambda i: differs(image, i, marker) > 10, 10)
    saved = the_one(saved_again(display, path), lambda v: "Markers" in v, "marker schemes")["Markers"]
    check(saved and saved[0].get("Marker") == 3, f"the saved marker rule is {saved}, not a solid circle (3)")
    screens.no_faults(display)
    display.key("ctrl+q")
    display.wait_exit(20)


def font_from_panel(display):
    pane, empty = new_document(display, "vf40-empty")
    _, font = added_row(display, empty, pane, "vf41-font-added", FONT_ROW)
    button = control(font, 0)
    before, _ = shot(display, "vf42-font-button")
    display.click(*centre(button))
    display.wait_for(lambda: display.windows("Fonts"), 15, "the font chooser")
    display.settle(1.0)
    shot(display, "vf43-font-chooser")
    display.type("Liberation Mono")
    display.settle(0.8)
    display.key("Down")
    display.key("Return")
    display.wait_for(lambda: not display.windows("Fonts"), 10, "the font chooser closed")
    chosen = shot_until(display, "vf44-font-chosen", lambda i: differs(before, i, button) > 10, 10)
    check(differs(before, chosen, button) > 10, "the font button shows the font it had")
    path = os.path.join(display.folder, "font.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    style = the_one(saved_variables(path), lambda v: "Font Size" in v, "font styles")
    check("LiberationMono" in str(style.get("Font Name")), f"the saved font style is {style}, not Liberation Mono")
    display.key("ctrl+z")
    undone = shot_until(display, "vf45-font-undone", lambda i: differs(before, i, button) < 5, 10)
    check(differs(before, undone, button) < 5, "Ctrl+Z left the chosen font on the button")
    style = the_one(saved_again(display, path), lambda v: "Font Size" in v, "font styles")
    check(style.get("Font Name") == "Helvetica", f"after Ctrl+Z the saved font style is {style}")
    screens.no_faults(display)
    display.key("ctrl+q")
    display.wait_exit(20)


# ---- a colour ramp and a discrete colour map -----------------------------------------------

# A line of a ramp or map whose controls take the whole line, from 8 points
# in to 8 from the right: on a ramp's interval line the range field, the
# start well, the swatch, the end well, the end slider, minus and plus; on
# a map's line the value (or "Lowest"), the title, the well, minus and plus.
RANGE, END_WELL, SLIDER, PLUS = (8, 92), (154, 178), (182, 196), (222, 240)
VALUE, MAP_WELL = (8, 56), (172, 196)


def red_pixels(image, box):
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    return int(((part[:, :, 0] > 170) & (part[:, :, 1] < 90) & (part[:, :, 2] < 90)).sum())


def typed_into(display, box, text):
    display.click(*centre(box))
    display.settle(0.4)
    display.key("ctrl+a")
    display.type(text)
    display.key("Return")


def ramp_and_map_rows(display):
    pane, empty = new_document(display, "v40-empty")
    added, ramp = added_row(display, empty, pane, "v41-ramp-added", RAMP_ROW)
    print(f"the colour ramp's row at {ramp}")
    check(ramp[3] - ramp[1] >= TOP_LINE + 4 * LINE - 4, f"the ramp's row is {ramp[3] - ramp[1]} high, not 4 lines")
    check(dark_ink(added, control(ramp, 0, *RANGE)) > 5, "the interval line shows no range")
    check(black_area(added, control(ramp, 0, END_WELL[0] + 3, END_WELL[1] - 3)) > 40, "the end well shows no black")
    end_well = control(ramp, 0, END_WELL[0] + 4, END_WELL[1] - 4)
    ramp_well = first_black_line(added, end_well[0], end_well[2], ramp[1], ramp[3])
    check(dark_ink(added, control(ramp, 0, *PLUS)) > 5, "the interval line shows no plus button")
    check(dark_ink(added, control(ramp, 1)) > 20, "the scale pop-up shows no title")
    preview = control(ramp, 3)
    check(black_area(added, preview) > 500, "the preview of a black ramp is not black")

    # The plus button: a second interval line, the row a line taller.
    display.click(*centre(control(ramp, 0, *PLUS)))
    grown = shot_until(display, "v42-line-added", lambda i: dark_ink(i, control(ramp, 1, *RANGE)) > 5 and
                       black_area(i, control(ramp, 4)) > 500, 10)
    check(black_area(grown, control(ramp, 4)) > 500, "the preview did not move a line down")
    preview = control(ramp, 4)
    typed_into(display, control(ramp, 1, *RANGE), "1,2")
    path = os.path.join(display.folder, "ramps.ambrl")
    display.settle(0.5)
    screens.save_through_panel(display, "ctrl+s", path)
    saved = the_one(saved_variables(path), lambda v: "Intervals" in v, "colour ramps")["Intervals"]
    check(len(saved) == 2 and saved[1].get("Range") == "1,2", f"the saved intervals are {saved}")

    # The second line's end colour picked red: the well and the preview show it, saved.
    before, _ = shot(display, "v43-before-colour")
    check(red_pixels(before, preview) < 5, "the preview shows red before a colour is picked")
    display.click(*centre(control(ramp, 1, *END_WELL)))
    screens.pick_red_in_colour_panel(display, "v44-colour-panel")
    picked = shot_until(display, "v45-red-picked", lambda i: red_pixels(i, preview) > 40, 10)
    check(red_pixels(picked, control(ramp, 1, *END_WELL)) > 40, "the end well does not show the red")
    check(red_pixels(picked, preview) > 40, "the preview does not show the red")
    saved = the_one(saved_again(display, path), lambda v: "Intervals" in v, "colour ramps")["Intervals"]
    check(saved[1].get("To Color", {}).get("Red", 0) > 0.8, f"the saved interval is {saved[1]}, not red")

    # Ctrl+Z: no red in the preview again.
    display.key("ctrl+z")
    undone = shot_until(display, "v46-colour-undone", lambda i: red_pixels(i, preview) < 5, 10)
    check(red_pixels(undone, preview) < 5, "Ctrl+Z left the red in the preview")
    check(red_pixels(undone, control(ramp, 1, *END_WELL)) < 5, "Ctrl+Z left the well red")

    # The first line's end slider pressed and dragged down 20 points: the
    # border between the two intervals moves down from 1 (by a quarter of
    # the slider's travel, 0 to 2), in both range fields.
    # While the press lasts the floating slider shows over the row: its dark
    # track, 20 points wide and 100 high, with the knob under the pointer
    # (the first line's end, 1, lies half way up); the release takes it away.
    x, y = centre(control(ramp, 0, *SLIDER))
    track = (x - 6, y - 40, x + 6, y + 40)
    dark_before = dark_ink(undone, track)
    display.xdotool("mousemove", "--sync", x, y)
    display.xdotool("mousedown", "1")
    for dy in (5, 10, 15, 20):
        display.xdotool("mousemove", "--sync", x, y + dy)
        time.sleep(0.1)
    held = shot_until(display, "v46b-slider-held", lambda i: dark_ink(i, track) > dark_before + 300, 20)
    check(dark_ink(held, track) > dark_before + 300,
          f"no floating slider shows while the press lasts ({dark_before} then {dark_ink(held, track)} dark pixels)")
    display.xdotool("mouseup", "1")
    released = shot_until(display, "v46c-slider-gone", lambda i: dark_ink(i, track) < dark_before + 100, 20)
    check(dark_ink(released, track) < dark_before + 100, "the floating slider stays after the release")
    shot_until(display, "v46a-border-moved", lambda i: differs(undone, i, control(ramp, 0, *RANGE)) > 5, 10)
    saved = the_one(saved_again(display, path), lambda v: "Intervals" in v, "colour ramps")["Intervals"]
    first, second = saved[0].get("Range", ""), saved[1].get("Range", "")
    border = first.split(",")[-1]
    check(first.startswith("0,") and 0.3 < float(border) < 0.8 and second == border + ",2",
          f"after the slider's drag the saved ranges are {first!r} and {second!r}")
    screens.no_faults(display)
    display.key("ctrl+q")
    display.wait_exit(20)

    # A document holding a discrete colour map, opened.
    content = saved_content(path)
    variables = content.setdefault("Parameters", {}).setdefault("List", [])
    variables[:] = [{"Name": "bands", "Type": "Color Map - Discrete", "First Line": {}, "Entries": []}]
    with open(os.path.join(path, "Content.plist"), "wb") as f:
        plistlib.dump(content, f)
    display.start([PROGRAM, path], cwd=display.folder)
    # The map's row is the first of the definitions list, in the window as
    # the document saved it: found by its first line's black well, which
    # stands as far below the row's top as the ramp's end well did.
    _, _, _, h = display.geometry(display.wait_window("ramps"))
    display.settle(2.0)
    opened = shot_until(display, "v47-map-opened", lambda i: first_black_line(
        i, pane[0] + 2 + MAP_WELL[0] + 4, pane[0] + 2 + MAP_WELL[1] - 4, 115, h) is not None, 15)
    well_top = first_black_line(opened, pane[0] + 2 + MAP_WELL[0] + 4, pane[0] + 2 + MAP_WELL[1] - 4, 115, h)
    check(well_top is not None, "no row of the definitions list shows the map's black well")
    band_top = well_top - (ramp_well - ramp[1])
    band = (ramp[0], band_top, ramp[2], band_top + TOP_LINE + 2 * LINE)
    print(f"the discrete map's row at {band}")
    check(dark_ink(opened, control(band, 0, *VALUE)) > 20, "the map's first line shows no \"Lowest\"")
    check(dark_ink(opened, control(band, 0, *PLUS)) > 5, "the map's first line shows no plus button")
    display.click(*centre(control(band, 0, *PLUS)))
    entry = control(band, 1, *VALUE)
    shot_until(display, "v48-entry-added", lambda i: dark_ink(i, entry) > 5, 10)
    typed_into(display, entry, "5")
    display.settle(0.5)
    saved = the_one(saved_again(display, path), lambda v: "First Line" in v, "discrete maps")["Entries"]
    check(len(saved) == 1 and "5" in str(saved[0].get("Value")), f"the saved entries are {saved}")
    shot(display, "v49-value-typed")
    screens.no_faults(display)
    display.key("ctrl+q")
    display.wait_exit(20)


# ---- a variable's note in its popover ------------------------------------------------------

def note_popover_window(display, before, name):
    """The note's popover, a window of its own: its box once drawn, and the shot."""
    window, box = popover_window(display, before, (320, 120), "the note's popover")
    image = shot_until(display, name, lambda i: dark_ink(i, box) > 20, 10)
    return window, box, image


def gone(display, window, what):
    display.wait_for(lambda: window not in screens.all_windows(display), 20, what)


def ink_rows(image, box):
    """The first and the last row (from the box's top) holding dark ink, or None."""
    x0, y0, x1, y1 = box
    rows = np.nonzero((image[y0:y1, x0:x1].sum(axis=2) < 3 * 150).sum(axis=1) > 0)[0]
    return (int(rows[0]), int(rows[-1])) if len(rows) else None


def selected_ink(image, box):
    """Pixels of a selection's blue inside the box."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    return int(((part[:, :, 2] > 150) & (part[:, :, 2] - part[:, :, 0] > 60)).sum())


def note_popover(display):
    """A variable's note added from its gear opens the note's popover beside
    the note button (its right); two lines typed in it (Return between them)
    and Escape close it, and the saved document holds both lines; the note
    button clicked shows them again, two lines of ink, nothing selected, the
    caret after the note so that text typed adds to it, and a press
    elsewhere in the window closes it. Ctrl+Z in the document then takes
    the added text back whole, not the keys typed one by one."""
    pane, empty = new_document(display, "vn40-empty")
    _, row = added_row(display, empty, pane, "vn41-number-added", NUMBER_ROW)
    path = os.path.join(display.folder, "noted.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    before = screens.all_windows(display)
    display.click(*centre(part(row, GEAR)))
    _, _, lines = screens.popup_rows(display, before, "vn42-gear-menu")
    top, bottom, left = lines[-2]
    display.click(left + 10, (top + bottom) // 2)
    window, box, shown = note_popover_window(display, before, "vn43-note-popover")
    note = part(row, NOTE)
    print(f"the note's popover at {box}, the note button at {note}")
    check(note[2] <= box[0] <= note[2] + 12, "the popover does not open at the note button's right")
    check(box[1] < centre(note)[1] < box[3], "the popover is not level with the note button")
    # Its text view: a light face inside the popover's margin.
    inner = (box[0] + 14, box[1] + 14, box[2] - 14, box[3] - 14)
    face = shown[inner[1]:inner[3], inner[0]:inner[2]]
    check(face.min(axis=2).mean() > 200, "the popover shows no light text view")
    edge = shown[box[1], box[0] + 4:box[2] - 4]
    check(edge.mean() < face.mean() - 30, "the popover has no frame along its top")
    check(dark_ink(shown, note) > 20, "the note button went from the row")

    # Typed where the pointer is (the keys go to the window under it): a
    # line, Return, a second line; then Escape.
    display.xdotool("mousemove", "--sync", *centre(box))
    display.type("Tall enough")
    typed = shot_until(display, "vn44-note-typed", lambda i: dark_ink(i, inner) > dark_ink(shown, inner) + 40, 10)
    check(dark_ink(typed, inner) > dark_ink(shown, inner) + 40, "the typed note does not show in the popover")
    one_line = ink_rows(typed, inner)
    check(one_line is not None, "the typed line left no ink")
    display.key("Return")
    display.type("wide too")
    two = shot_until(display, "vn44b-second-line", lambda i: (ink_rows(i, inner) or (0, 0))[1] > one_line[1] + 8, 10)
    check((ink_rows(two, inner) or (0, 0))[1] > one_line[1] + 8, "the second line does not show below the first")
    display.key("Escape")
    gone(display, window, "the popover closed by Escape")
    check(dark_ink(shot(display, "vn45-closed")[0], note) > 20, "with a note the note button went")
    screens.saved_by_keys(display, path, (700, 500))
    saved = the_one(saved_variables(path), lambda v: True, "variables")
    check(saved.get("Comment Note") == "Tall enough\nwide too", f"the saved variable is {saved}")

    # Shown again with both lines, nothing selected; a press elsewhere in the window closes it.
    before = screens.all_windows(display)
    display.click(*centre(note))
    window, box, again = note_popover_window(display, before, "vn46-note-again")
    inner = (box[0] + 14, box[1] + 14, box[2] - 14, box[3] - 14)
    check(dark_ink(again, inner) > dark_ink(shown, inner) + 40, "the popover shown again shows no note")
    rows = ink_rows(again, inner)
    print(f"one line's ink in rows {one_line}, the note shown again in rows {rows}")
    check(rows is not None and rows[1] - rows[0] > 1.7 * (one_line[1] - one_line[0]),
          "the note shown again is not drawn on two lines")
    check(selected_ink(again, inner) < 10, "the note shown again is selected")
    # The caret after the note: what is typed adds to it.
    display.xdotool("mousemove", "--sync", *centre(box))
    display.type(" indeed")
    shot_until(display, "vn47-note-added-to", lambda i: dark_ink(i, inner) > dark_ink(again, inner) + 30, 10)
    display.click(700, 500)
    gone(display, window, "the popover closed by a press outside")
    saved = the_one(saved_again(display, path), lambda v: True, "variables")
    check(saved.get("Comment Note") == "Tall enough\nwide too indeed",
          f"typed after the note shown again and closed, the saved variable is {saved}")

    # The document's undo: the added text goes back whole, none of its keys one by one.
    display.key("ctrl+z")
    display.settle(0.5)
    saved = the_one(saved_again(display, path), lambda v: True, "variables")
    check(saved.get("Comment Note") == "Tall enough\nwide too", f"after Ctrl+Z the saved variable is {saved}")
    screens.no_faults(display)
    display.key("ctrl+q")
    display.wait_exit(20)


def main():
    screens.run_steps([number_row, scheme_and_font_rows, font_from_panel, ramp_and_map_rows, note_popover],
                      lambda: Display())


if __name__ == "__main__":
    main()
