#!/usr/bin/python3
"""The small floating windows of the View menu under a real X server (Xvfb)
with real input (XTEST through xdotool).

Scratch pad: View › Scratch Pad opens the "Scratch" panel; text typed into
its text area shows there; the expression x*2 typed with 21 for x shows a
result, which changes when x changes; a second expression with too many
unknowns shows its message instead, and with the y field emptied the
message that y has no value. Import puts the pad's text (two
comma-separated lines) into the front document's table, which the saved
document holds.

Scroller, first in the same program: a data object of 60 rows saved from a CSV's columns (Data › Save
Columns as Data Object…) opens in its editor; the scroller's knob at the
cells' right edge, pressed and dragged down, scrolls the cells while it is
held; as the editor keeps the row numbers in sight, no floating window of
row labels opens over them.

Quick look: View › Quick Look opens the "Quick Look" window for the table's
two number columns: a line graph drawn; its Open button opens the template
as a new untitled document, and the window goes. File › My Templates lists
the user's templates folder (a template put there before the start): its
template chosen opens as one more untitled document.

Community: Help › Community… opens the "Community" window with a pass code
already in its password field. Create Account, with a name and an e-mail
address typed, sends them to the community site (a PHP site of the tests
under php -S, its public key in the preferences): the site's answer shows
next to the button and the site received the name and address typed; a
name the site refuses shows its refusal instead. Request Account, whose
site does not answer, shows the alert that asks to write to support, which
Return dismisses. Visit Forum opens the forum's page in the browser (a
recorder registered as the desktop's handler of web addresses).

Streaming debug window: a pre-release build (the bundle's creation date
set) reads streamed commands on its standard input. "debug" opens the
window "standard in/out": the received lines listed with their results, a
command that fails shown in red; a focus on a column fills the list of its
settings and lets its Column button reveal it (the column chosen in the
document's list). Close hides the window; the next failing line opens it
again.

    small_windows_road.py AMBREL [SHOTS_FOLDER]"""
import json
import os
import plistlib
import shutil
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (all_windows, changed_pixels, check, choose, command_rows, open_command_row, shot,  # noqa: E402
                     shot_until)
from dataobj_road import HEADER_Y, Cells, column_x, save_columns  # noqa: E402
from import_alert_road import choose_through_chooser  # noqa: E402
from funclib_road import pre_release_bundle  # noqa: E402
import variables_road as variables  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "xy.csv")
Window = screens.ModelWindow

# The View menu's rows: hover, loupe, presentations, then these.
SCRATCH_ROW, QUICK_LOOK_ROW = 3, 4
# Help: Ambrel Help, About, then Community.
COMMUNITY_ROW = 2
# The community window (640 x 280), up from its bottom: the fields, the create button and its answer, the forum button.
NAME_FIELD, EMAIL_FIELD, PASSWORD_FIELD = (360, 206), (360, 174), (360, 142)
CREATE, REQUEST, FORUM = (229, 66), (86, 66), (229, 28)
ANSWER = (302, 56, 624, 80)
# The graph's own rows: Style, Canvas, Axes.
CANVAS_ROW = 1
# File › My Templates: after Open Recent (the program's own Templates are hidden: it ships none).
MY_TEMPLATES_ROW = 14
# The pad's content, up from its bottom (the panel is 440 x 400 below its menu bar).
TEXT_AREA = (200, 300)
IMPORT = (378, 134)
EXPRESSION, X_FIELD, Y_FIELD, T_FIELD = (250, 98), (80, 64), (230, 64), (370, 64)
RESULT = (92, 16, 420, 40)


def ink(image, box):
    return screens.ink(image, box)


def type_into(display, pad, field, text):
    pad.display.click(*pad.up(*field))
    display.settle(0.4)
    display.key("ctrl+a")
    if text:
        display.type(text)
    else:
        display.key("BackSpace")
    display.settle(0.8)


def scratch_pad(display):
    csv = os.path.join(display.folder, "many.csv")
    with open(csv, "w") as out:
        out.write("city,price\n" + "".join(f"c{r},{r}\n" for r in range(1, 61)))
    display.start([PROGRAM, csv], cwd=display.folder)
    display.wait_window(screens.document_window(csv))
    display.settle(3.0)
    cells_scroller(display)
    choose(display, "View", SCRATCH_ROW)
    pad = Window(display, display.wait_window("^Scratch$", 20))
    display.settle(1.0)
    empty, _ = shot(display, "s00-pad")
    area = pad.box(20, 20, pad.w - 20, pad.h - 180)
    result = (pad.x + RESULT[0], pad.y + pad.h - RESULT[3], pad.x + RESULT[2], pad.y + pad.h - RESULT[1])
    check(ink(empty, result) < 5, "the pad shows a result before anything was typed")

    # Typed into the text area.
    display.click(*pad.up(*TEXT_AREA))
    display.settle(0.4)
    display.type("u,v")
    display.key("Return")
    display.type("1,2")
    typed = shot_until(display, "s01-typed", lambda i: changed_pixels(i, empty, area) > 100)
    check(changed_pixels(typed, empty, area) > 100, "text typed into the pad's text area does not show")

    # The calculator: x*2 with x = 21, then x = 5.
    type_into(display, pad, X_FIELD, "21")
    type_into(display, pad, EXPRESSION, "x*2")
    first = shot_until(display, "s02-result", lambda i: ink(i, result) > 12)
    check(ink(first, result) > 12, "x*2 with x = 21 shows no result")
    type_into(display, pad, X_FIELD, "5")
    second = shot_until(display, "s03-changed", lambda i: changed_pixels(i, first, result) > 20)
    check(changed_pixels(second, first, result) > 20, "a new value of x does not change the result")
    # With y and t given, four unknowns are one too many; without y, y's value is missing.
    type_into(display, pad, Y_FIELD, "1")
    type_into(display, pad, T_FIELD, "2")
    type_into(display, pad, EXPRESSION, "x+y+t+z")
    many = shot_until(display, "s04-too-many", lambda i: ink(i, result) > ink(second, result) + 150)
    check(ink(many, result) > ink(second, result) + 150, "too many unknowns show no message")
    type_into(display, pad, Y_FIELD, "")
    no_y = shot_until(display, "s05-no-y", lambda i: changed_pixels(i, many, result) > 100)
    check(changed_pixels(no_y, many, result) > 100, "an empty y field does not say that y has no value")

    # Import: the two lines into the document's table, which a save keeps.
    display.click(*pad.up(*IMPORT))
    display.settle(1.5)
    shot(display, "s06-imported")
    saved = os.path.join(display.folder, "imported.ambrl")
    # Save, from the pad, saves the front document.
    screens.save_through_panel(display, "ctrl+s", saved)
    check(os.path.exists(saved), "the document with the imported lines was not saved")
    with open(os.path.join(saved, "Content.plist"), "rb") as f:
        names = [c.get("Name") for c in plistlib.load(f).get("Columns", [])]
    check(names[1:] == ["u", "v"], f"the pad's import did not make the columns u and v of the table (found {names})")


def knob_rows(image, x0, x1, top, bottom):
    """The rows of the scroller's knob: the strip's pixels darker than the cells' faces."""
    strip = image[top:bottom, x0:x1].astype(int)
    rows = np.where(((strip.sum(axis=2) < 3 * 200).sum(axis=1)) >= 4)[0]
    return (top + int(rows[0]), top + int(rows[-1])) if len(rows) else None


def cells_scroller(display):
    """In the document of 60 rows that is open."""
    display.click(column_x(1), HEADER_Y)
    display.xdotool("keydown", "shift")
    display.click(column_x(2), HEADER_Y)
    display.xdotool("keyup", "shift")
    display.settle(1.0)
    editor, _ = save_columns(display, "many.dobject")
    opened = editor.image("r00-editor")
    cells = Cells(editor, opened)
    right = editor.x + editor.w - 12
    knob = knob_rows(opened, right - 10, right - 3, cells.top, editor.y + editor.h - 10)
    check(knob is not None, "the cells of 60 rows show no scroller knob at their right edge")
    first_cell = cells.cell(1, 0)
    before = all_windows(display)

    # The knob pressed and dragged down, held: the cells scroll.
    x, y = right - 6, (knob[0] + knob[1]) // 2
    display.xdotool("mousemove", "--sync", x, y)
    display.xdotool("mousedown", 1)
    for step in range(1, 9):
        display.xdotool("mousemove", "--sync", x, y + 10 * step)
        time.sleep(0.05)
    held = shot_until(display, "r01-held", lambda i: changed_pixels(i, opened, first_cell) > 20, seconds=10)
    floating = all_windows(display) - before
    moved = knob_rows(held, right - 10, right - 3, cells.top, editor.y + editor.h - 10)
    display.xdotool("mouseup", 1)
    check(changed_pixels(held, opened, first_cell) > 20, "dragging the scroller's knob does not scroll the cells")
    check(moved is not None and moved[0] > knob[0] + 40, f"the knob {knob} did not follow the drag ({moved})")
    check(not floating, "a floating window of row labels opened over cells that keep their row numbers in sight")
    editor.hover()
    display.key("ctrl+w")
    display.wait_for(lambda: not display.windows("many.dobject"), 15, "the data object's editor to close")
    display.settle(0.8)


def quick_look(display):
    templates = os.path.join(display.home, ".local", "share", "Ambrel", "Templates")
    os.makedirs(templates, exist_ok=True)
    shutil.copy(os.path.join(os.getcwd(), "examples", "lines.ambrls"), os.path.join(templates, "Lines.ambrls"))
    display.start([PROGRAM, CSV], cwd=display.folder)
    display.wait_window(screens.document_window(CSV))
    display.settle(2.0)
    before = set(display.windows("Untitled"))
    choose(display, "View", QUICK_LOOK_ROW)
    look = Window(display, display.wait_window("^Quick Look$", 20))
    graph_box = look.box(10, 10, look.w - 10, look.h - 70)
    drawn = shot_until(display, "q00-quick-look", lambda i: ink(i, graph_box) > 200)
    check(ink(drawn, graph_box) > 200, "the quick look of the two number columns draws no graph")

    # Open: the template as a new untitled document; the quick look goes.
    look.click_up(look.w - 52, 22)
    display.wait_for(lambda: set(display.windows("Untitled")) - before, 20, "the quick look's document")
    display.wait_for(lambda: not display.windows("^Quick Look$"), 10, "the quick look to close")
    shot(display, "q01-opened")

    # File › My Templates › Lines (after Open in Finder): the template as one more untitled document.
    opened = set(display.windows("Untitled"))
    before = all_windows(display)
    choose(display, "File", MY_TEMPLATES_ROW)
    shot(display, "t00-submenu")
    # The submenu is the popup right of the File menu; the template is its last row.
    popups = [display.geometry(w) for w in all_windows(display) - before]
    check(len(popups) >= 2, f"File › My Templates opened no submenu ({len(popups)} popups)")
    x, y, w, h = max(popups, key=lambda g: g[0])
    # The row lit under the pointer first, then clicked where the pointer is.
    display.xdotool("mousemove", "--sync", x + w // 2, y + h - 26)
    display.settle(0.5)
    display.xdotool("click", 1)
    display.wait_for(lambda: set(display.windows("Untitled")) - opened, 20, "the template's document")
    shot(display, "t01-template-opened")
    screens.no_faults(display)


def community_site(display):
    """The tests' community site under php -S in a folder of the road's, and
    its key pair; answers the site's address, its folder and the public key."""
    site = os.path.join(display.folder, "community-site")
    shutil.copytree(os.path.join(os.getcwd(), "tests", "data", "app", "community"), site)
    key, public = os.path.join(display.folder, "key.pem"), os.path.join(display.folder, "public.pem")
    subprocess.run(["openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", key],
                   check=True, capture_output=True)
    subprocess.run(["openssl", "pkey", "-in", key, "-pubout", "-out", public], check=True, capture_output=True)
    port = 18000 + os.getpid() % 2000
    server = subprocess.Popen(["php", "-S", f"127.0.0.1:{port}", "-t", site], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    time.sleep(0.8)
    with open(public) as f:
        return server, f"http://127.0.0.1:{port}/", site, f.read()


def browser_recorder(display):
    """A handler of web addresses for the desktop that writes each address it is given to a file."""
    record = os.path.join(display.folder, "opened-addresses.txt")
    script = os.path.join(display.folder, "record-address")
    with open(script, "w") as out:
        out.write(f"#!/bin/sh\necho \"$1\" >> {record}\n")
    os.chmod(script, 0o755)
    applications = os.path.join(display.home, ".local", "share", "applications")
    os.makedirs(applications, exist_ok=True)
    with open(os.path.join(applications, "recorder.desktop"), "w") as out:
        out.write("[Desktop Entry]\nType=Application\nName=Recorder\n"
                  f"Exec={script} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n")
    with open(os.path.join(display.home, ".config", "mimeapps.list"), "w") as out:
        out.write("[Default Applications]\nx-scheme-handler/http=recorder.desktop\n"
                  "x-scheme-handler/https=recorder.desktop\n")
    return record


def community_account(display):
    server, address, site, public_key = community_site(display)
    try:
        community_window(display, address, site, public_key)
    finally:
        server.terminate()


def community_window(display, address, site, public_key):
    record = browser_recorder(display)
    preferences = os.path.join(display.home, ".config", "ambrel", "preferences.plist")
    os.makedirs(os.path.dirname(preferences), exist_ok=True)
    with open(preferences, "wb") as f:
        plistlib.dump({"Community Site Address": address, "Main Web Site Address": "",
                       "Community Public Key": public_key}, f)
    display.env["AMBREL_FRAME_LOG"] = os.path.join(display.folder, "frames.log")
    display.start([PROGRAM], cwd=display.folder)
    display.wait_window("Untitled")
    display.settle(2.0)
    choose(display, "Help", COMMUNITY_ROW)
    community = Window(display, display.wait_window("^Community$", 20))
    display.settle(1.0)
    opened, _ = shot(display, "c00-community")
    check(ink(opened, community.box_up(104, PASSWORD_FIELD[1] + 8, 620, PASSWORD_FIELD[1] - 8)) > 20,
          "the password field shows no pass code")
    answer = (community.x + ANSWER[0], community.y + community.h - ANSWER[3],
              community.x + ANSWER[2], community.y + community.h - ANSWER[1])
    check(ink(opened, answer) < 5, "the community window shows an answer before anything was asked")

    # Create Account: the name and address typed go to the site, its answer shows beside the button.
    type_into(display, community, NAME_FIELD, "Road Runner")
    type_into(display, community, EMAIL_FIELD, "road@example.org")
    community.click_up(*CREATE)
    created = shot_until(display, "c01-created", lambda i: ink(i, answer) > 40, seconds=20)
    check(ink(created, answer) > 40, "Create Account shows no answer of the site")
    sent_to = os.path.join(site, "adduser.json")
    check(os.path.exists(sent_to), "the community site received no account")
    with open(sent_to) as f:
        sent = json.load(f)
    check(sent.get("name") == "Road Runner" and sent.get("email") == "road@example.org" and sent.get("pwd"),
          f"the site received {sent}")
    # A name the site refuses: its refusal, another text.
    type_into(display, community, NAME_FIELD, "taken")
    community.click_up(*CREATE)
    refused = shot_until(display, "c02-refused", lambda i: changed_pixels(i, created, answer) > 40, seconds=20)
    check(changed_pixels(refused, created, answer) > 40, "a refused name shows the same answer as a created account")

    # Request Account: the main site has no address, so the alert asks to write to support.
    before = all_windows(display)
    community.click_up(*REQUEST)
    display.wait_for(lambda: all_windows(display) - before, 20, "the account request's alert")
    shot(display, "c03-request-alert")
    display.key("Return")
    display.wait_for(lambda: not (all_windows(display) - before), 10, "the alert to go")

    # Visit Forum: the forum's page in the browser.
    community.click_up(*FORUM)
    display.wait_for(lambda: os.path.exists(record), 20, "the browser to be given the forum's address")
    with open(record) as f:
        opened_addresses = f.read().split()
    check(opened_addresses == [address + "ambrel/forums"], f"the browser was given {opened_addresses}")
    shot(display, "c04-forum")
    community.click_up(community.w - 20, 120)
    display.key("ctrl+w")
    display.wait_for(lambda: not display.windows("^Community$"), 10, "the community window to close")
    split_axis(display)
    palette_picker(display)
    screens.no_faults(display)


def split_axis(display):
    """In the untitled document that is open (its graph's rows: Style, Canvas, Axes)."""
    window = display.windows("Untitled")[0]
    _, _, w, h = display.geometry(window)
    listed = shot(display, "a00-rows")[0]
    rows = command_rows(listed, w, h)
    check(len(rows) == 3, f"the new graph's list shows {len(rows)} rows, not Style, Canvas and Axes")
    graph = (975, 110, w - 10, rows[0][1] - 8)
    open_command_row(display, rows[CANVAS_ROW], "a01-canvas")
    lines = screens.SettingLines(display, window, display.env["AMBREL_FRAME_LOG"], rows[0][0],
                                 (rows[0][0] + 8, h - 60), (rows[0][1] + 20, h - 100))
    lines.at("Add Y Axis")
    x, y, bw, bh = lines.widgets.now()["Add Y Axis"]
    before, _ = shot(display, "a02-canvas-opened")
    display.click(*lines.window.at(x + bw // 2, y + bh // 2))
    added = shot_until(display, "a03-y-axis-added", lambda i: changed_pixels(before, i, graph) > 300)
    check(changed_pixels(before, added, graph) > 300, "Add Y Axis drew no second y axis in the graph")
    # The canvas row closed by its triangle: the list shows the split axis's row too.
    top = screens.opened_row_top(added, rows[CANVAS_ROW])
    display.click(rows[CANVAS_ROW][0] + 12, top + 14)
    closed = shot_until(display, "a04-rows", lambda i: len(command_rows(i, w, h)) == 4)
    check(len(command_rows(closed, w, h)) == 4, "the list shows no row of the split axis")
    path = os.path.join(display.folder, "split.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    axes = screens.saved_graph_dicts(path, lambda d: d.get("Type") == "Y Axis")
    check(len(axes) == 1, f"the saved graph holds {len(axes)} split y axes, not 1")
    display.key("ctrl+z")
    undone = shot_until(display, "a05-undone", lambda i: len(command_rows(i, w, h)) == 3)
    check(len(command_rows(undone, w, h)) == 3, "Ctrl+Z left the split axis's row in the list")
    check(changed_pixels(closed, undone, graph) > 300, "Ctrl+Z left the split axis in the graph")


# The palettes of three colours the pull-down lists first (its title row aside, if shown).
THREE_COLOURS = {"Accent": [(127, 201, 127), (190, 174, 212), (253, 192, 134)],
                 "Dark2": [(27, 158, 119), (217, 95, 2), (117, 112, 179)]}


def well_colour(image, row, line):
    """The colour in the middle of the rule's colour well (the first of its two lines)."""
    x0, y0, x1, y1 = variables.control(row, 2 * line, *variables.WELL)
    part = image[y0 + 6:y1 - 6, x0 + 6:x1 - 6].reshape(-1, 3)
    return tuple(int(v) for v in np.median(part, axis=0))


def palette_picker(display):
    """In the document saved as split.ambrl, open."""
    window = display.windows("split")[0]
    _, _, w, h = display.geometry(window)
    top = 115
    pane = (0, top + (h - top) // 2, 250, h)
    before, _ = shot(display, "p00-before-scheme")
    added, row = variables.added_row(display, before, pane, "p01-scheme-added", variables.SCHEME_ROW)
    well = variables.control(row, 0, *variables.WELL)
    well_top = variables.first_black_line(added, well[0] + 4, well[2] - 4, row[1], row[3])
    check(well_top is not None, "the scheme's rule line shows no black well")
    path = os.path.join(display.folder, "split.ambrl")
    screens.saved_by_keys(display, path, (700, 500))

    # A copy whose scheme has three rule lines, opened.
    copy = os.path.join(display.folder, "palette.ambrl")
    shutil.copytree(path, copy)
    content = variables.saved_content(copy)
    schemes = [v for v in content.get("Parameters", {}).get("List", []) if "Lines" in v]
    check(len(schemes) == 1, f"the saved document holds {len(schemes)} colour schemes")
    first = schemes[0]["Lines"][0]
    schemes[0]["Lines"] = [dict(first) for _ in range(3)]
    with open(os.path.join(copy, "Content.plist"), "wb") as f:
        plistlib.dump(content, f)
    choose_through_chooser(display, "ctrl+o", copy)
    shown = display.wait_window("palette", 20)
    display.settle(2.0)
    x0 = row[0]
    opened = shot_until(display, "p02-three-lines", lambda i: variables.first_black_line(
        i, well[0] + 4, well[2] - 4, 115, h) is not None, 15)
    found = variables.first_black_line(opened, well[0] + 4, well[2] - 4, 115, h)
    check(found is not None, "the opened document's scheme shows no black well")
    band_top = found - (well_top - row[1])
    # Each rule takes two lines: its well's, then what it matches.
    scheme = (x0, band_top, row[2], band_top + variables.TOP_LINE + 8 * variables.LINE)
    print(f"the scheme's row at {scheme}")
    for line in range(3):
        check(max(well_colour(opened, scheme, line)) < 60, f"the scheme's line {line} shows no black well")

    # The Palette pull-down (after the three rules and Opacity): its first palette.
    pull_down = variables.centre(variables.control(scheme, 7))
    screens.pick_from_pop_up(display, "p03-palettes", pull_down, 1)
    picked = shot_until(display, "p04-palette-picked", lambda i: max(well_colour(i, scheme, 0)) > 60, 10)
    colours = [well_colour(picked, scheme, line) for line in range(3)]
    name = next((n for n, want in THREE_COLOURS.items()
                 if all(max(abs(a - b) for a, b in zip(got, c)) < 12 for got, c in zip(colours, want))), None)
    check(name is not None, f"the wells show {colours}, not the colours of a palette of three")
    print(f"picked {name}")
    saved_copy = variables.saved_again(display, copy)
    lines = variables.the_one(saved_copy, lambda v: "Lines" in v, "colour schemes")["Lines"]
    stored = [tuple(round(line["Color"][k] * 255) for k in ("Red", "Green", "Blue")) for line in lines]
    check(all(max(abs(a - b) for a, b in zip(s, c)) <= 1 for s, c in zip(stored, THREE_COLOURS[name])),
          f"the saved lines hold {stored}, not {name}'s colours")
    display.key("ctrl+z")
    undone = shot_until(display, "p05-undone", lambda i: max(well_colour(i, scheme, 0)) < 60, 10)
    check(all(max(well_colour(undone, scheme, line)) < 60 for line in range(3)), "Ctrl+Z left the palette's colours")


# The debug window (960 x 660), up from its bottom: its lists (left, top,
# right, bottom) and the Column button's middle.
RECEIVED = (12, 562, 474, 371)
SETTINGS = (486, 562, 948, 371)
COLUMN_BUTTON = (788, 612)
# The document window's column list: the rows "#" and "Speed", down from the window's top.
COLUMN_ROWS_TOP = 114


def framed_blue(image, box):
    """Pixels of the frame round a chosen row of the column list."""
    x0, y0, x1, y1 = box
    return int((np.abs(image[y0:y1, x0:x1].astype(int) - (44, 87, 255)).sum(axis=2) < 40).sum())


def streaming_debug(display):
    pre_release_bundle(display)
    display.start([PROGRAM], cwd=display.folder, stdin=subprocess.PIPE)

    def send(*lines):
        display.program.stdin.write("".join(line + "\n" for line in lines).encode())
        display.program.stdin.flush()

    display.wait_window("Untitled")
    display.settle(1.5)
    send("new file", "debug")
    debug = Window(display, display.wait_window("^standard in/out$", 20))
    received = debug.box_up(*RECEIVED)
    listed = shot_until(display, "d00-debug", lambda i: ink(i, received) > 100, seconds=20)
    check(ink(listed, received) > 100, "the debug window lists no received lines")
    check(screens.red(listed, received) < 20, "a command that worked is shown in red")

    send("frobnicate")
    failed = shot_until(display, "d01-failed", lambda i: screens.red(i, received) > 40, seconds=20)
    check(screens.red(failed, received) > 40, "the failed line's result is not shown in red")

    # A new column takes the focus: its settings listed, its Column button lit.
    settings = debug.box_up(*SETTINGS)
    button = debug.box_up(COLUMN_BUTTON[0] - 40, COLUMN_BUTTON[1] + 8, COLUMN_BUTTON[0] + 40, COLUMN_BUTTON[1] - 8)
    check(ink(failed, settings) < 20, "the settings list shows rows before a column or command has the focus")
    send("new data column Speed")
    focused = shot_until(display, "d02-focused", lambda i: ink(i, settings) > 100, seconds=20)
    check(ink(focused, settings) > 100, "a focus on a column lists none of its settings")
    check(ink(focused, button) > ink(failed, button) + 20,
          "the Column button does not light with a column in focus")

    # The Column button brings the document's window over this one, the column chosen in its list.
    debug.click_up(*COLUMN_BUTTON)
    revealed = shot_until(display, "d03-revealed", lambda i: screens.changed_pixels(i, focused, received) > 2000, 10)
    check(screens.changed_pixels(revealed, focused, received) > 2000,
          "the Column button did not bring the document's window to the front")
    document = Window(display, display.windows("Untitled")[0])
    framed = [framed_blue(revealed, (document.x, document.y + top, document.x + 250, document.y + top + 26))
              for top in (COLUMN_ROWS_TOP, COLUMN_ROWS_TOP + 26)]
    check(framed[0] < 20 and framed[1] > 100, f"the column Speed is not the one chosen in the list ({framed})")

    # Close hides it; a failing line shows it again.
    send("debug")
    display.settle(1.0)
    debug.click_up(300, 60)
    display.key("ctrl+w")
    display.wait_for(lambda: not display.windows("^standard in/out$"), 10, "the debug window to close")
    send("frobnicate again")
    display.wait_window("^standard in/out$", 20)
    shot(display, "d04-shown-again")
    screens.no_faults(display)


def main():
    screens.run_steps([scratch_pad, quick_look, community_account, streaming_debug], lambda: Display(1400, 900))


if __name__ == "__main__":
    main()
