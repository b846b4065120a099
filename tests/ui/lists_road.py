#!/usr/bin/python3
"""The document window's left panel under a real X server (Xvfb) with real
input (XTEST through xdotool): the column list above, the definitions list
below, and the drags the user makes on them.

Column rows: in a new document with the bundled CSV, the "signal" row
pressed by its face and carried above the "time" row moves the column: the
list and the table show it first, and the document saved through the save
panel lists it first; Ctrl+Z puts it back, on the screen and in the saved
document.

A column's settings: the "time" row's triangle clicked opens its settings
under the row (the "signal" row moves down, the format pop-up shows
there); "1 Decimal" chosen in it shows in the table and reaches the saved
document; the triangle clicked again closes them.

A column's drag picture: while the "signal" row is carried over the table,
its picture (icon and name) follows near the pointer; Escape ends the drag
without a drop and takes the picture away.

A column onto a setting: in the template's document (its scatter command
draws "signal" against "time"), the "time" row carried onto the scatter's Y
pop-up and let go there makes "time" its Y column, as the saved document
shows.

A column row onto the table and a table column onto a setting: in the
template's document the "signal" row let go on the table's cells drops
nothing (the table takes no column rows); the table's "time" title carried
onto the scatter's Y pop-up and let go there makes "time" its Y column: the
pop-up shows it, the graph is drawn again, the saved document has it.

The drag picture at twice the display's scale (GDK_SCALE=2): the "signal"
row's picture over the table has the hard text edges of a picture drawn with
the display's pixels, not the soft ones of a picture stretched to them.

Definitions rows: the template's document lists its three text parameters
in the definitions list, each row drawn with its name; the last one carried
above the first moves it there (the saved document's parameters follow),
Ctrl+Z puts it back; and the divider between the two lists dragged up gives
the definitions list more room (its rows move up with it).

A mapped column's table: in the template's document with a "Map Text"
column of "time" (numbers to texts by its table, its settings open), the
table shows as fields under the column's settings; "0" typed into the
empty row's key field and Return makes a row (another empty row shows
under it), "zero" typed into its value, then "0.25" and "quarter" into the
new row: the table's mapped column shows the texts; Ctrl+Z takes back the
last cell only, and the saved document holds both rows, the second
without its value.

A mapped column's intervals: the same with the column mapping "time" by
intervals; "0,0.5" and "low" typed into its interval line's fields, its
plus button clicked and "0.5,1" and "high" typed into the new line: the
mapped column shows the texts, the saved document the two intervals. The
first line's end slider shows right of its text field; pressed and dragged
down 20 points, the floating slider shows while the press lasts and the
border between the intervals moves down, as the saved document shows.

A field's colour map from its pop-up: in a pre-release build's new graph a
scalar field's "Color Map" pop-up clicked and its "New Discrete Color Map"
chosen: a colour map's row shows in the definitions list and the pop-up
shows the new map; "bands" typed into the map's name field shows in the
pop-up, and the saved document holds the map and the field's choice. On
the Coloring page a colour ramp created from the Ramp pop-up leaves the
page's other lines in sight.

A long menu: the "time" row's gear menu, which with its submenus' items in
it would be longer than the screen is high, opens inside the screen with
each submenu a row of its own; Lock Column, near its end, chosen there
locks the column in the saved document.

A column group's rows: in the template's document with a group ("grp")
after its columns holding a mapped column and a nested group, the group's
rows, the ends of both groups slim bands without a name field under their
members, each showing its bracket at its group's start; the group's
triangle clicked closes it: its members' rows and its end's go from the
column list while the rows above stay; the document saved and opened again
shows the group closed; its triangle clicked there brings the rows back;
clicked with Alt held it closes the nested group too, which stays closed
when the group is opened again. Ctrl-click on a second row adds it to the
list's selection (both rows show the selection frame), Ctrl-click on the
first takes that one out.

    lists_road.py AMBREL [SHOTS_FOLDER]

Run from the source folder."""
import os
import plistlib
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screens  # noqa: E402
from display import Display  # noqa: E402
from screen_features_road import held_drag  # noqa: E402
from screens import changed_pixels, check, command_rows, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
SOURCE = os.getcwd()
CSV = os.path.join(SOURCE, "examples", "measurements.csv")
TEMPLATE = os.path.join(SOURCE, "examples", "signal.ambrls")
SIZE = (1500, 900)
# The face of a command row's box, in its margin left of the lines' titles.
ROW_FACE = (238, 238, 238)
# The left panel: its rows' name fields are white boxes crossed by this
# column (right of the names' text) and begin right of NAME_X.
FIELD_X, NAME_X = 130, 38
PANEL = (0, 110, 250)  # left, top, right
# A column's row is pressed by its face left of its name field, right of
# its triangle; a definition's left of its picture.
PRESS_X, DEFINITION_PRESS_X = 27, 8
# A column row's triangle, left of its face.
TRIANGLE_X = 12


def let_go(display):
    """The button of a held drag let go."""
    display.xdotool("mouseup", 1)
    display.settle(1.0)


def name_fields(image, top=PANEL[1], bottom=None, scale=1):
    """The name fields of the left panel's rows from the top down: the runs
    of white crossing the field column, (top, bottom) each (pixels of a
    display of that scale)."""
    column = image[top:bottom, FIELD_X * scale]
    white = (column == 255).all(axis=1)
    return [(top + a, top + b) for a, b in screens.runs(white, 0) if 12 * scale <= b - a <= 24 * scale]


def field_box(field):
    return (NAME_X, field[0], FIELD_X + 10, field[1])


def same_text(a, field_a, b, field_b):
    """Whether two name fields (of two screenshots) show the same text."""
    (x0, y0, x1, y1), (_, z0, _, z1) = field_box(field_a), field_box(field_b)
    h = min(y1 - y0, z1 - z0)
    return int((np.abs(a[y0:y0 + h, x0:x1] - b[z0:z0 + h, x0:x1]).sum(axis=2) > 30).sum()) < 20


def shows_rows(image, before, order, top=PANEL[1], bottom=400):
    """Whether the list's name fields show the rows of the earlier
    screenshot in the order given (their positions in it)."""
    now, then = name_fields(image, top, bottom), name_fields(before, top, bottom)
    return len(now) == len(order) and all(same_text(image, f, before, then[i]) for f, i in zip(now, order))


def window_of(display, name):
    window = display.wait_window(name)
    display.xdotool("windowsize", "--sync", window, *SIZE)
    display.xdotool("windowmove", "--sync", window, 0, 0)
    display.settle(2.0)
    return window


def content_of(path):
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        return plistlib.load(f)


def column_names(path):
    return [c.get("Name") for c in content_of(path).get("Columns", [])]


def parameter_names(path):
    return [p.get("Name") for p in content_of(path).get("Parameters", {}).get("List", [])]


def undone(display, over):
    display.xdotool("mousemove", "--sync", *over)
    display.key("ctrl+z")
    display.settle(1.0)


def csv_document(display, name):
    """A new document of the bundled CSV: its screenshot once the column list
    shows its three rows, and their name fields."""
    display.start([PROGRAM, CSV], cwd=display.folder)
    window_of(display, screens.document_window(CSV))
    before = shot_until(display, name, lambda i: len(name_fields(i, bottom=400)) >= 3)
    fields = name_fields(before, bottom=400)
    check(len(fields) == 3, f"the column list shows {len(fields)} rows, not #, time and signal")
    return before, fields


def column_rows(display):
    """The new document's column rows: "signal" carried above "time", saved; Ctrl+Z, saved again."""
    work = display.folder
    before, fields = csv_document(display, "01-column-list")
    header = (250, 115, 700, 135)  # the table's column titles
    time_row, signal_row = fields[1], fields[2]
    held_drag(display, (PRESS_X, (signal_row[0] + signal_row[1]) // 2), (PRESS_X, time_row[0] - 3), 16)
    dragging, _ = shot(display, "02-signal-over-time")
    # The drop line between the "#" row and the "time" row.
    line = dragging[fields[0][1] + 4:time_row[0] - 2, 100:200]
    check(((line.sum(axis=2) < 3 * 60).sum(axis=1) > 60).any(), "no drop line shows where the row would go")
    let_go(display)
    moved = shot_until(display, "03-signal-moved", lambda i: shows_rows(i, before, [0, 2, 1]))
    check(shows_rows(moved, before, [0, 2, 1]), "the column list does not show signal above time")
    check(changed_pixels(before, moved, header) > 100, "the table's columns did not follow the column list")
    path = os.path.join(work, "moved.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    check(column_names(path) == ["#", "signal", "time"], f"the saved columns: {column_names(path)}")

    undone(display, (700, 500))
    back = shot_until(display, "04-move-undone", lambda i: shows_rows(i, before, [0, 1, 2]))
    check(shows_rows(back, before, [0, 1, 2]), "Ctrl+Z did not put the column back")
    check(changed_pixels(before, back, header) < 30, "the table did not follow the undone move")
    screens.saved_by_keys(display, path, (700, 500))
    check(column_names(path) == ["#", "time", "signal"], f"the saved columns after Ctrl+Z: {column_names(path)}")
    screens.no_faults(display)


def saved_columns(path):
    return {c.get("Name"): c for c in content_of(path).get("Columns", [])}


def menu_items(image, below):
    """The lines of text (top, bottom) of a menu open on its white face left
    in the column list, under a point."""
    part = image[below:, 20:170]
    face = (part.min(axis=2) > 230).sum(axis=1) > 60
    ink = (part.sum(axis=2) < 3 * 150).any(axis=1)
    return [(below + a, below + b) for a, b in screens.runs(ink & face, 3) if b - a >= 6]


def column_settings_open(display):
    """The "time" row's triangle opens its settings under it; a format chosen
    there reaches the table and the saved document; the triangle closes them."""
    work = display.folder
    before, fields = csv_document(display, "30-columns-closed")
    time_row, signal_row = fields[1], fields[2]
    display.click(TRIANGLE_X, (time_row[0] + time_row[1]) // 2)

    def opened_by(image, rows=25):
        now = name_fields(image, bottom=400)
        return len(now) == 3 and abs(now[2][0] - (signal_row[0] + rows)) <= 2
    opened = shot_until(display, "31-time-settings-open", opened_by, 10)
    check(opened_by(opened), f"the settings did not open under the time row: the rows are {name_fields(opened, bottom=400)}")
    # The format pop-up lies in the opened band, under the time row's header.
    band = (8, time_row[1] + 6, 130, time_row[1] + 26)
    check(changed_pixels(before, opened, band) > 300, "nothing shows in the opened settings")
    check(screens.dark_pixels(opened, band) > 20, "the opened settings show no format pop-up title")
    check(changed_pixels(before, opened, (0, PANEL[1], PANEL[2], time_row[0] - 4)) < 30, "the rows above moved")

    table = (260, 130, 420, 400)  # the time column's cells
    display.click(60, (band[1] + band[3]) // 2)
    menu = shot_until(display, "32-format-menu", lambda i: len(menu_items(i, band[3])) >= 15, 10)
    items = menu_items(menu, band[3])
    check(len(items) >= 15, f"the format pop-up's menu shows {len(items)} items")
    display.click(80, sum(items[6]) // 2)  # "1 Decimal"
    display.settle(1.0)
    decimals = shot_until(display, "33-one-decimal", lambda i: changed_pixels(opened, i, table) > 200, 10)
    check(changed_pixels(opened, decimals, table) > 200, "the table did not show the time column's new format")
    path = os.path.join(work, "formatted.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    saved = saved_columns(path).get("time", {})
    check(saved.get("Number Format") == 51, f"the saved time column's format: {saved.get('Number Format')}")

    display.click(TRIANGLE_X, (time_row[0] + time_row[1]) // 2)
    # The pointer then leaves the list, as it was away when the list was first
    # shot: left over the triangle it gives it the hover shade (reached after
    # the theme's fade, so a busy machine that moves the rows back late shows it).
    display.xdotool("mousemove", "--sync", 700, 500)
    # The list is drawn again in parts: on a busy machine the rows move back before the last of it.
    list_box = (0, PANEL[1], PANEL[2], 400)
    closed = shot_until(display, "34-time-settings-closed",
                        lambda i: opened_by(i, 0) and changed_pixels(before, i, list_box) < 60, 20)
    check(opened_by(closed, 0), f"the triangle did not close the settings: the rows are {name_fields(closed, bottom=400)}")
    check(changed_pixels(before, closed, list_box) < 60,
          f"the closed list does not look as before ({changed_pixels(before, closed, list_box)} pixels differ)")
    screens.no_faults(display)


def column_drag_picture(display):
    """The "signal" row carried over the table shows its picture near the
    pointer; Escape ends the drag with no drop and no picture."""
    before, fields = csv_document(display, "40-before-drag")
    signal_row = fields[2]
    over = (700, 560)
    around = (over[0] - 120, over[1] - 40, over[0] + 160, over[1] + 40)
    held_drag(display, (PRESS_X, (signal_row[0] + signal_row[1]) // 2), over, 16)
    dragging, _ = shot(display, "41-signal-picture")
    x0, y0, x1, y1 = around
    moved = (np.abs(dragging[y0:y1, x0:x1] - before[y0:y1, x0:x1]).sum(axis=2) > 60)
    check(int(moved.sum()) > 80, f"no picture shows near the pointer ({int(moved.sum())} pixels changed)")
    ys, xs = np.nonzero(moved)
    check(abs(int(np.median(xs)) + x0 - over[0]) < 90 and abs(int(np.median(ys)) + y0 - over[1]) < 30,
          f"the picture lies away from the pointer: around ({int(np.median(xs)) + x0}, {int(np.median(ys)) + y0})")
    check(screens.dark_pixels(dragging, around) > screens.dark_pixels(before, around) + 20,
          "the picture shows no name")
    # The picture follows the pointer.
    display.xdotool("mousemove", "--sync", over[0] - 200, over[1] - 150)
    display.settle(0.5)
    followed, _ = shot(display, "42-picture-followed")
    check(changed_pixels(before, followed, around) < 40, "the picture stayed behind")
    display.xdotool("mousemove", "--sync", *over)
    display.settle(0.5)
    display.key("Escape")
    display.settle(0.5)
    let_go(display)
    after = shot_until(display, "43-drag-cancelled", lambda i: changed_pixels(before, i, around) < 40, 10)
    check(changed_pixels(before, after, around) < 40, "the picture stays after Escape")
    check(shows_rows(after, before, [0, 1, 2]), "Escape dropped the column somewhere")
    screens.no_faults(display)


def template_document(display, name, columns=()):
    """The CSV in the template's document (made by the batch mode), with its
    left panel open when the window shows it; `columns` (stored columns'
    descriptions) added after its columns."""
    work = display.folder
    path = os.path.join(work, name + ".ambrl")
    subprocess.run([PROGRAM, "-cmdline", CSV, "-script", TEMPLATE, "-output", path], cwd=work, check=True,
                   capture_output=True, env=display.env, timeout=120)
    content = content_of(path)
    if columns:
        content["Columns"].extend(columns)
    content.setdefault("Parameters", {})["Parameters Open"] = True
    with open(os.path.join(path, "Content.plist"), "wb") as f:
        plistlib.dump(content, f, fmt=plistlib.FMT_BINARY)
    display.start([PROGRAM, path], cwd=work)
    window_of(display, name + ".ambrl")
    return path


def definition_rows(display):
    """The template's three parameters listed below the columns, each with
    its name; "ytitle" carried above "title", saved; Ctrl+Z, saved again;
    the divider between the lists dragged up."""
    path = template_document(display, "definitions")
    before = shot_until(display, "10-definitions-list", lambda i: len(name_fields(i, 400)) >= 3)
    rows = name_fields(before, 400)
    check(len(rows) == 3, f"the definitions list shows {len(rows)} rows, not the template's three parameters")
    check(all(screens.dark_pixels(before, field_box(r)) > 20 for r in rows), "a definitions row shows no name")
    over = (700, 500)
    # Let go over the upper half of the first row: the line above it.
    held_drag(display, (DEFINITION_PRESS_X, (rows[2][0] + rows[2][1]) // 2), (DEFINITION_PRESS_X, rows[0][0] + 2), 16)
    shot(display, "11-ytitle-over-title")
    let_go(display)
    moved = shot_until(display, "12-ytitle-moved", lambda i: shows_rows(i, before, [2, 0, 1], 400, None))
    check(shows_rows(moved, before, [2, 0, 1], 400, None), "the definitions list does not show ytitle first")
    screens.saved_by_keys(display, path, over)
    check(parameter_names(path) == ["ytitle", "title", "xtitle"], f"the saved parameters: {parameter_names(path)}")
    undone(display, over)
    back = shot_until(display, "13-move-undone", lambda i: shows_rows(i, before, [0, 1, 2], 400, None))
    check(shows_rows(back, before, [0, 1, 2], 400, None), "Ctrl+Z did not put the parameter back")
    screens.saved_by_keys(display, path, over)
    check(parameter_names(path) == ["title", "xtitle", "ytitle"],
          f"the saved parameters after Ctrl+Z: {parameter_names(path)}")

    # The divider lies a point above the list's top; its grip takes a press
    # along the list's top, over the first row's border.
    top = rows[0][0] - 6
    held_drag(display, (150, top), (150, top - 150), 10)
    let_go(display)

    def followed(image):
        now = name_fields(image, 200)
        return len(now) == 3 and abs(now[0][0] - (rows[0][0] - 150)) < 12
    raised = shot_until(display, "14-divider-raised", followed)
    check(followed(raised), f"the definitions rows did not follow the divider up 150 points: {rows[0]} became "
          f"{name_fields(raised, 200)[:1]}")
    check(name_fields(raised, PANEL[1], 200)[:3] == name_fields(before, PANEL[1], 200)[:3],
          "the column rows moved with the divider")
    screens.no_faults(display)


def scatter_columns(path):
    """The saved scatter command's X and Y column names: a saved document
    holds the columns' places in its list of columns (0 the row numbers)."""
    scatter = screens.saved_graph_dicts(path, lambda d: d.get("Type") == "Scatter")
    check(len(scatter) == 1, f"the saved document holds {len(scatter)} scatter commands")
    return tuple(screens.saved_column_at(path, scatter[0].get(key)) for key in ("X", "Y"))


def opened_scatter(display, name, shots):
    """The template's document with its scatter command's row opened by its
    triangle (its first screenshots named from `shots` on): the document's
    path, the opened screenshot, the faces of the X and Y pop-ups and the Y
    pop-up's middle."""
    path = template_document(display, name)
    check(scatter_columns(path) == ("time", "signal"), f"the template's scatter: {scatter_columns(path)}")
    w, h = SIZE
    # The parts sized as a user makes room for the rows and the table's
    # cells: the graph's lower divider up, the table's divider right up to
    # the graph's least width.
    screens.room_for_commands(display, w, h, 560, f"{shots}-room-for-commands")
    # (The graph's pane keeps room for a whole command row: 306 points.)
    screens.widen_table(display, w, h, w - 320, f"{shots}-table-widened")
    listed = shot_until(display, f"{shots}-command-rows", lambda i: len(command_rows(i, w, h)) >= 4)
    rows = command_rows(listed, w, h)
    row = rows[-1]  # the scatter's
    display.click(row[0] + 12, row[1] + 14)
    opened = shot_until(display, f"{shots + 1}-scatter-opened",
                        lambda i: changed_pixels(listed, i, (row[0], row[3], w, row[3] + 200)) > 2000, 10)
    # The opened row's setting lines from the top, each with a white face
    # (pop-ups and fields alike, near white) crossing this column, left of
    # the pop-ups' arrows and right of their text;
    # X and Y among them.
    # The opened row is scrolled to the list's top, below the graph: its
    # lines begin below its header band there.
    below = rows[0][1] + 20
    column = opened[below:, row[0] + 250]
    faces = [(below + a, below + b) for a, b in screens.runs((column >= 245).all(axis=1), 0) if 10 <= b - a <= 24]
    # Not the tabs of the settings' groups above them (drawn on the canvas
    # where the window cuts the row): in the row's margin left of the lines'
    # titles a line shows the row's grey face, a tab its own (white, or the
    # chosen one's blue).
    faces = [(a, b) for a, b in faces if (np.abs(opened[(a + b) // 2, row[0] + 20] - ROW_FACE) < 8).all()]
    check(len(faces) > screens.Y_LINE, f"the opened scatter row shows {len(faces)} setting lines")

    def pop_up(line):
        """The face of the pop-up of a setting line, and its middle."""
        a, b = faces[line]
        return (row[0] + 163, a + 2, row[2] - 12, b - 2), (row[0] + 175, (a + b) // 2)
    (x_face, _), (y_face, y_at) = pop_up(screens.X_LINE), pop_up(screens.Y_LINE)
    check(not faces_alike(opened, x_face, y_face), "the X and Y pop-ups show the same column before the drop")
    return path, opened, x_face, y_face, y_at


def faces_alike(image, x_face, y_face):
    """Whether the X and Y pop-ups show the same column."""
    a, b = image[x_face[1]:x_face[3], x_face[0]:x_face[2]], image[y_face[1]:y_face[3], y_face[0]:y_face[2]]
    return int((np.abs(a - b).sum(axis=2) > 30).sum()) < 20


def column_onto_a_setting(display):
    """The "time" row of the column list carried onto the scatter command's
    Y pop-up (the command's row opened by its triangle) and let go there:
    the pop-up shows "time", as the X pop-up does, and the saved scatter
    draws "time" against "time"."""
    path, opened, x_face, y_face, y_at = opened_scatter(display, "setting", 20)
    fields = name_fields(opened, bottom=400)
    check(len(fields) == 3, f"the column list shows {len(fields)} rows")
    held_drag(display, (PRESS_X, (fields[1][0] + fields[1][1]) // 2), y_at, 24)
    shot(display, "22-time-over-y")
    let_go(display)
    # The pointer off the pop-up, whose face it lights while over it.
    display.xdotool("mousemove", "--sync", 700, 500)
    dropped = shot_until(display, "23-time-dropped-on-y", lambda i: faces_alike(i, x_face, y_face), 5)
    screens.saved_by_keys(display, path, (700, 500))
    check(scatter_columns(path) == ("time", "time"), f"the saved scatter after the drop: {scatter_columns(path)}")
    check(faces_alike(dropped, x_face, y_face), "the Y pop-up does not show the dropped column")
    screens.no_faults(display)


def grid_drops(display):
    """In the template's document, with the scatter's settings open: the
    "signal" row of the column list carried onto the table's cells and let
    go there is no drop (the table takes no column rows): the table and the
    list stay as they were. The table's "time" title carried onto the
    scatter's Y pop-up and let go there chooses "time" for Y: the pop-up
    shows it as the X pop-up does, the graph is drawn again, and the saved
    scatter draws "time" against "time" with the table's columns as they
    were."""
    path, opened, x_face, y_face, y_at = opened_scatter(display, "grid", 50)
    fields = name_fields(opened, bottom=400)
    check(len(fields) == 3, f"the column list shows {len(fields)} rows")
    table = (250, 140, 1280, 880)  # the cells, left of the graph and its commands
    graph = (1300, 115, 1500, 320)
    cells = (450, 500)  # over the signal column's cells
    held_drag(display, (PRESS_X, (fields[2][0] + fields[2][1]) // 2), cells, 16)
    shot(display, "52-signal-over-the-cells")
    let_go(display)
    around = (cells[0] - 150, cells[1] - 40, cells[0] + 200, cells[1] + 40)
    after = shot_until(display, "53-signal-let-go-on-the-cells", lambda i: changed_pixels(opened, i, around) < 40, 10)
    check(changed_pixels(opened, after, table) < 40, "the table changed where a column row was let go on it")
    check(shows_rows(after, opened, [0, 1, 2]), "the column list changed after a column row was let go on the table")

    # The "time" title, pressed in its middle (its right edge resizes it).
    title = (355, 128)
    held_drag(display, title, y_at, 24)
    shot(display, "54-time-title-over-y")
    let_go(display)
    display.xdotool("mousemove", "--sync", 700, 500)
    dropped = shot_until(display, "55-time-title-dropped-on-y",
                         lambda i: faces_alike(i, x_face, y_face) and changed_pixels(after, i, graph) > 300, 10)
    check(faces_alike(dropped, x_face, y_face), "the Y pop-up does not show the table's dropped column")
    check(changed_pixels(after, dropped, graph) > 300, "the graph was not drawn again with the dropped column")
    screens.saved_by_keys(display, path, (700, 500))
    check(scatter_columns(path) == ("time", "time"), f"the saved scatter after the drop: {scatter_columns(path)}")
    check(column_names(path) == ["#", "time", "signal"], f"the saved columns after the drops: {column_names(path)}")
    screens.no_faults(display)


def hard_steps(image, box):
    """The light-dark steps inside a box of a screenshot: how many
    neighbouring pixels side by side differ by more than half the range, and
    by more than a sixth of it (any edge of text)."""
    x0, y0, x1, y1 = box
    grey = image[y0:y1, x0:x1].mean(axis=2)
    step = np.abs(grey[:, 1:] - grey[:, :-1])
    return int((step > 150).sum()), int((step > 40).sum())


def picture_at_2x(display):
    """At twice the display's scale the "signal" row carried over the table
    shows its picture drawn at that scale: its text steps from light to dark
    between neighbouring pixels as the list's own text does, where a picture
    of the row's points stretched to twice the pixels would step over two."""
    display.env["GDK_SCALE"] = "2"
    display.start([PROGRAM, CSV], cwd=display.folder)
    window = display.wait_window(screens.document_window(CSV))
    display.xdotool("windowsize", "--sync", window, 1600, 1000)
    display.xdotool("windowmove", "--sync", window, 0, 0)
    display.settle(2.0)
    top = 2 * PANEL[1]
    before = shot_until(display, "60-2x-column-list", lambda i: len(name_fields(i, top, 800, 2)) >= 3)
    fields = name_fields(before, top, 800, 2)
    check(len(fields) == 3, f"at 2x the column list shows {len(fields)} rows, not #, time and signal")
    signal_row = fields[2]
    over = (1000, 600)
    held_drag(display, (2 * PRESS_X, (signal_row[0] + signal_row[1]) // 2), over, 16)
    x0, y0, x1, y1 = around = (over[0] - 300, over[1] - 80, over[0] + 300, over[1] + 80)
    dragging = shot_until(display, "61-2x-signal-picture", lambda i: changed_pixels(before, i, around) > 300)
    moved = (np.abs(dragging[y0:y1, x0:x1] - before[y0:y1, x0:x1]).sum(axis=2) > 60)
    check(int(moved.sum()) > 300, f"no picture shows near the pointer at 2x ({int(moved.sum())} pixels changed)")
    ys, xs = np.nonzero(moved)
    picture = (x0 + int(xs.min()), y0 + int(ys.min()), x0 + int(xs.max()) + 1, y0 + int(ys.max()) + 1)
    hard, edges = hard_steps(dragging, picture)
    # The list's own row, drawn by the window at the display's scale: its name field.
    list_hard, list_edges = hard_steps(before, (2 * NAME_X, signal_row[0], 2 * FIELD_X, signal_row[1]))
    print(f"2x: the picture {picture}: {hard} hard steps of {edges} edges; the list's row {list_hard} of {list_edges}")
    check(edges > 40, f"the picture at 2x shows no text ({edges} edges)")
    check(hard >= 0.5 * edges * list_hard / max(list_edges, 1) and hard > 10,
          f"the picture at 2x is soft: {hard} of its {edges} edges step hard, "
          f"of the list's text {list_hard} of {list_edges}")
    display.key("Escape")
    display.settle(0.5)
    let_go(display)
    after = shot_until(display, "62-2x-drag-cancelled", lambda i: changed_pixels(before, i, picture) < 40, 10)
    check(changed_pixels(before, after, picture) < 40, "the picture stays after Escape at 2x")
    screens.no_faults(display)


GEAR_X = 199  # a column row's gear button
TIME_CELL = (330, 150)  # the table's first cell of "time"


def long_menu_scrolls(display):
    """The "time" row's gear menu, its submenus' items shown in it, would be
    longer than the screen is high: it opens inside the screen, each submenu
    a row that opens on its own, and an item of its end (Lock Column, third
    from the last) chosen there locks the column, as the saved document
    shows."""
    before, fields = csv_document(display, "60-columns")
    time_row = fields[1]
    windows = screens.all_windows(display)
    display.click(GEAR_X, (time_row[0] + time_row[1]) // 2)
    _, (left, top, right, bottom), rows = screens.popup_rows(display, windows, "61-gear-menu")
    check(top >= 0 and bottom <= 1000 and len(rows) > 8,
          f"the gear menu at {(left, top, right, bottom)} with {len(rows)} rows does not fit the screen")
    lock = rows[-3]
    display.click(lock[2] + 8, (lock[0] + lock[1]) // 2)
    display.wait_for(lambda: not (screens.all_windows(display) - windows), 10, "the gear menu to close")
    path = os.path.join(display.folder, "locked.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    locked = saved_columns(path)["time"].get("Locked")
    check(locked == "YES", f"the item chosen at the scrolled menu's end did not lock the column: {locked!r}")
    locked_cell_says_so(display)
    screens.no_faults(display)


def locked_cell_says_so(display):
    """A double click on a locked column's cell opens no editor: the floating
    alert "Locked" shows over the table, a dark box with white text, and
    fades away by itself."""
    windows = screens.all_windows(display)
    display.xdotool("mousemove", "--sync", *TIME_CELL)
    display.xdotool("click", "--repeat", 2, "--delay", 80, 1)
    found = display.wait_for(lambda: [display.geometry(w) for w in screens.all_windows(display) - windows
                                      if display.geometry(w)[2] >= 40], 10, "the floating alert over the locked cell")
    x, y, w, h = found[0]
    image, _ = shot(display, "63-locked-alert")
    box = image[max(y, 0) + 4:y + h - 4, max(x, 0) + 6:x + w - 6]
    dark = int((box.max(axis=2) < 90).sum())
    white = int((box.min(axis=2) > 200).sum())
    check(w == 70 and dark > box.shape[0] * box.shape[1] // 2 and white > 15,
          f"the alert at {found[0]} is not a dark box with text ({dark} dark, {white} white pixels)")
    display.wait_for(lambda: not [g for g in (display.geometry(w) for w in screens.all_windows(display) - windows)
                                  if g[2] >= 40], 10, "the floating alert to fade away")


def mapped_document(display, name):
    """The template's document with a "Map Text" column of "time" after its
    columns, mapping numbers to texts by its table, its settings open."""
    return template_document(display, name, [{"Type": "Map Text", "Name": "mapped", "Column": 1, "Mapping Method": 1,
                                              "Mapping Type": 3, "Open": True, "Width": 80.0}])


def white_boxes(image, x, top, bottom=440):
    """The white boxes (fields) a column of the left panel crosses: (top, bottom) each."""
    white = (image[top:bottom, x] >= 250).all(axis=1)
    return [(top + a, top + b) for a, b in screens.runs(white, 0) if 14 <= b - a <= 24]


def table_rows(image, top):
    """The rows of a mapping table's fields in the left panel: boxes whose
    middle line crosses two white fields side by side (a key and a value),
    each as (top, bottom, key x, value x); pop-ups and single fields cross one."""
    rows = []
    for box in white_boxes(image, 60, top):
        line = (image[(box[0] + box[1]) // 2, 20:PANEL[2]] >= 250).all(axis=1)
        fields = [(20 + a, 20 + b) for a, b in screens.runs(line, 0) if b - a >= 60]
        if len(fields) == 2:
            rows.append((box[0], box[1], sum(fields[0]) // 2, sum(fields[1]) // 2))
    return rows


def typed_into(display, x, row, text):
    """Text typed into the field crossing the row at x, taken by Return."""
    display.click(x, (row[0] + row[1]) // 2)
    display.settle(0.3)
    display.type(text)
    display.key("Return")
    display.settle(0.3)


def saved_map(path):
    return saved_columns(path).get("mapped", {}).get("Table", {}).get("Map")


def mapped_column_table(display):
    """Rows typed into a mapped column's table through its fields: the
    column shows the texts, the saved document the rows, one Ctrl+Z one cell."""
    path = mapped_document(display, "mapped")
    rows_top = 160
    opened = shot_until(display, "40-mapped-table", lambda i: len(table_rows(i, rows_top)) >= 1, 15)
    rows = table_rows(opened, rows_top)
    check(len(rows) == 1, f"the mapped column's table shows {len(rows)} rows of fields, not its empty row")
    typed_into(display, rows[0][2], rows[0], "0")
    grown = shot_until(display, "41-key-typed", lambda i: len(table_rows(i, rows_top)) >= 2, 10)
    rows = table_rows(grown, rows_top)
    check(len(rows) == 2, f"a key typed into the empty row gives {len(rows)} rows of fields, not 2")
    typed_into(display, rows[0][3], rows[0], "zero")
    typed_into(display, rows[1][2], rows[1], "0.25")
    added = shot_until(display, "42-second-row", lambda i: len(table_rows(i, rows_top)) >= 3, 10)
    rows = table_rows(added, rows_top)
    check(len(rows) == 3, f"the second key typed gives {len(rows)} rows of fields, not 3")
    typed_into(display, rows[1][3], rows[1], "quarter")
    first, second = (465, 140, 545, 156), (465, 156, 545, 172)  # the mapped column's first two cells
    mapped = shot_until(display, "43-mapped", lambda i: min(screens.dark_pixels(i, first),
                                                             screens.dark_pixels(i, second)) > 15, 10)
    check(screens.dark_pixels(mapped, first) > 15, "the mapped column's first row does not show its text")
    check(screens.dark_pixels(mapped, second) > 15, "the mapped column's second row does not show its text")
    # Ctrl+Z takes back the last cell only: its row stays, without its value.
    undone(display, (700, 500))
    back = shot_until(display, "44-last-cell-undone", lambda i: screens.dark_pixels(i, second) < 5, 10)
    check(screens.dark_pixels(back, second) < 5, "Ctrl+Z left the second row's text in the mapped column")
    check(screens.dark_pixels(back, first) > 15, "Ctrl+Z took the first row's text out of the mapped column")
    screens.saved_by_keys(display, path, (700, 500))
    check(saved_map(path) == [{"Key": "0", "Value": "zero"}, {"Key": "0.25"}],
          f"the saved table after Ctrl+Z: {saved_map(path)}")
    screens.no_faults(display)


def intervals_document(display, name):
    """The template's document with a "Map Text" column of "time" after its
    columns, mapping numbers to texts by intervals, its settings open; the
    frame log names where its controls are drawn."""
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    path = template_document(display, name, [{"Type": "Map Text", "Name": "mapped", "Column": 1,
                                              "Mapping Method": 3, "Open": True, "Width": 80.0}])
    return path, screens.LabelledWidgets(log)


def saved_intervals(path):
    return [(i.get("Range"), i.get("Value")) for i in
            saved_columns(path).get("mapped", {}).get("Interval Map", {}).get("Intervals", [])]


def interval_map_column(display):
    """Intervals typed into a mapped column's lines through their fields and
    a line added by its plus button: the column shows the texts; the first
    line's end slider shows right of its text field, and pressed and dragged
    down it moves the border between the two intervals, in the fields and
    the saved document."""
    path, widgets = intervals_document(display, "intervals")
    model = screens.ModelWindow(display, display.wait_window("intervals.ambrl"))

    def place(label):
        x, y, w, h = display.wait_for(lambda: widgets.now().get(label), 15, f"the interval line's {label!r}")
        return model.at(x + w // 2, y + h // 2), (x, y, w, h)

    (rx, ry), _ = place("Interval")
    (tx, ty), _ = place("Text")
    (px, py), _ = place("Add Interval")
    opened, _ = shot(display, "50-interval-line")
    check(screens.dark_pixels(opened, (rx - 25, ry - 8, rx + 25, ry + 8)) > 10, "the interval line shows no range")

    def typed(x, y, text):
        display.click(x, y)
        display.settle(0.3)
        display.key("ctrl+a")
        display.type(text)
        display.key("Return")
        display.settle(0.3)
    typed(rx, ry, "0,0.5")
    typed(tx, ty, "low")
    display.click(px, py)
    # The second line, a line's height (24 points) under the first.
    display.wait_for(lambda: saved_or_shown_lines(widgets) >= 2, 15, "the second interval line")
    typed(rx, ry + 24, "0.5,1")
    typed(tx, ty + 24, "high")
    # The mapped column's cells (time 0, 0.25 and 0.75 in rows 1, 2 and 4) show the texts.
    first, fourth = (465, 140, 545, 156), (465, 188, 545, 204)
    mapped = shot_until(display, "51-intervals-typed", lambda i: min(screens.dark_pixels(i, first),
                                                                     screens.dark_pixels(i, fourth)) > 15, 10)
    check(screens.dark_pixels(mapped, first) > 15, "the mapped column's first row does not show its text")
    check(screens.dark_pixels(mapped, fourth) > 15, "the mapped column's fourth row does not show its text")
    screens.saved_by_keys(display, path, (700, 500))
    check(saved_intervals(path) == [("0,0.5", "low"), ("0.5,1", "high")],
          f"the saved intervals are {saved_intervals(path)}")

    # The end slider: its icon in sight right of the text field, on the first line.
    (sx, sy), (_, _, sw, _) = place("End Slider")
    check(sx > tx + 20 and abs(sy - ry) <= 2, f"the end slider is at {(sx, sy)}, not right of the text at {(tx, ty)}")
    icon = (sx - sw // 2, sy - 9, sx + sw // 2, sy + 9)
    check(screens.ink(mapped, icon) > 10, "the end slider's icon is not drawn")
    # Pressed and dragged down 20 points: the floating slider shows while the
    # press lasts; the border moves down from 0.5 (by a quarter of its travel, 0 to 1).
    track = (sx - 6, sy - 40, sx + 6, sy + 40)
    before = screens.dark_pixels(mapped, track)
    display.xdotool("mousemove", "--sync", sx, sy)
    display.xdotool("mousedown", "1")
    for dy in (5, 10, 15, 20):
        display.xdotool("mousemove", "--sync", sx, sy + dy)
        time.sleep(0.1)
    held = shot_until(display, "52-end-slider-held", lambda i: screens.dark_pixels(i, track) > before + 300, 20)
    check(screens.dark_pixels(held, track) > before + 300, "no floating slider shows while the press lasts")
    display.xdotool("mouseup", "1")
    gone = shot_until(display, "53-end-slider-gone", lambda i: screens.dark_pixels(i, track) < before + 100, 20)
    check(screens.dark_pixels(gone, track) < before + 100, "the floating slider stays after the release")
    fields = (rx - 25, ry - 8, rx + 25, ry + 32)  # both lines' range fields
    moved = shot_until(display, "54-border-moved", lambda i: screens.changed_pixels(mapped, i, fields) > 5, 10)
    check(screens.changed_pixels(mapped, moved, fields) > 5, "the range fields do not show the moved border")
    screens.saved_by_keys(display, path, (700, 500))
    (a, low), (b, high) = saved_intervals(path)
    border = a.split(",")[-1]
    check(a.startswith("0,") and 0.1 < float(border) < 0.45 and b == border + ",1" and (low, high) == ("low", "high"),
          f"after the slider's drag the saved intervals are {saved_intervals(path)}")
    screens.no_faults(display)


# The pre-release Commands menu's row of the scalar field.
SCALAR_FIELD_ROW = "Scalar Field"
# The field's colour-map pop-up ("Color Map", on the Line page): the predefined ramp, then the add item.
NEW_DISCRETE_MAP = 1
# The field's Ramp pop-up: None, then the item that creates a colour ramp.
CREATE_RAMP = 1


def colour_map_pop_up(display):
    """A scalar field's colour-map pop-up worked by real input: its "New
    Discrete Color Map" item makes a discrete colour map, whose row shows in
    the definitions list and whose name the pop-up then shows; the saved
    document holds the map and the field's choice of it."""
    from funclib_road import pre_release_bundle
    from guide_road import Road
    pre_release_bundle(display)
    road = Road(display, "f", "x,v\n0,1\n1,2\n")
    lines = road.add(SCALAR_FIELD_ROW, "scalar-field", screens.COMMANDS_MENU_PRE_RELEASE)
    lines.toggle_section("Coloring")
    at = lines.at("Color Map")
    before, _ = shot(display, "60-field-ramp-line")
    definitions = (0, 400, PANEL[2] - 40, road.h - 40)
    # Its title, at the left of the control (which takes the rest of its line).
    x, y, _, h = lines.widgets.now()["Color Map"]
    left, middle = lines.window.at(x, y + h // 2)
    pop_up = (left + 4, middle - 6, left + 120, middle + 6)
    screens.pick_from_pop_up(display, "61-ramp-items", at, NEW_DISCRETE_MAP)
    made = shot_until(display, "62-discrete-map-made", lambda i: changed_pixels(before, i, definitions) > 200, 10)
    check(changed_pixels(before, made, definitions) > 200, "no colour map's row shows in the definitions list")
    # The new map has no name yet: the pop-up shows its colours in place of the predefined ramp's title.
    check(changed_pixels(before, made, pop_up) > 20, "the pop-up still shows the predefined ramp, not the new (unnamed) map")
    # The map named in its row's name field: the pop-up shows the name.
    rows = white_boxes(made, 120, definitions[1], definitions[3])
    check(rows, "the colour map's row shows no name field")
    typed_into(display, 120, rows[0], "bands")
    named = shot_until(display, "63-map-named", lambda i: screens.ink(i, pop_up) > 20, 10)
    check(screens.ink(named, pop_up) > 20, "the pop-up does not show the map's name")
    path = os.path.join(display.folder, "field.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    maps = [v for v in content_of(path).get("Parameters", {}).get("List", []) if v.get("Type") == "Color Map - Discrete"]
    check(len(maps) == 1 and maps[0].get("Name") == "bands",
          f"the saved document holds the discrete colour maps {maps}, not the one made and named")
    fields = screens.saved_graph_dicts(path, lambda d: "Color Map" in d and "Display Coloring" in d)
    check([f["Color Map"] for f in fields] == [100],
          f"the saved field's colour map is {[f.get('Color Map') for f in fields]}, not the first map (100)")
    # On the Coloring page a colour ramp created from the Ramp pop-up takes
    # the predefined ramp's lines away: the page keeps its other lines in sight.
    screens.pick_from_pop_up(display, "64-ramp-items", lines.at("Ramp"), CREATE_RAMP)
    display.wait_for(lambda: "Predefined Ramp" not in lines.widgets.now(), 10, "the predefined ramp's lines to go")
    shot(display, "65-ramp-created")
    shown = lines.widgets.now()
    check("Ramp" in shown and "Include Coloring" in shown,
          f"after the ramp's creation the Coloring page shows only {sorted(shown)}")
    screens.no_faults(display)


def saved_or_shown_lines(widgets):
    """How many interval lines show their remove buttons (a line each)."""
    widgets.now()
    return sum(1 for f in widgets.placed.values() if f.get("label") == "Remove_Interval" and f["shown"] == "1")


def middle(row):
    return (row[0] + row[1]) // 2


def row_selected(image, row):
    """Whether the column row around that name field shows the selection
    frame: its lines above and below the field (4 points off it), not the
    neighbours' frames."""
    return screens.selection_pixels(image, (2, row[0] - 5, PANEL[2] - 10, row[1] + 4)) > 300


def group_end_brackets(image, below):
    """The groups' ends shown under the row whose field ends at `below`:
    the (x, y) of each bracket's corner (its upright stroke meets its
    foot), top down, in the list's left part, before anything wider
    (a field, another row's text) shows."""
    x0, x1 = PANEL[0] + 2, 60
    area = image[below + 4:below + 60, x0:x1]
    dark = area.sum(axis=2) < 3 * 140
    found = []
    for a, b in screens.runs(dark.any(axis=1), 0):
        rows = dark[a:b]
        if b - a > 16 or rows.sum(axis=1).max() > 30:  # taller or wider than a bracket: not a group's end
            break
        cols = np.where(rows.any(axis=0))[0]
        found.append((x0 + int(cols.min()), below + 4 + b))
    return found


def divider_line(image, below):
    """The y of a divider's line under `below`, within 40 pixels: a grey
    run of at least 150 pixels inside a row's box (apart from the box's
    left edge, where a box's own border runs from)."""
    x0 = PANEL[0] + 2
    light = image[:, :, :3].sum(axis=2) > 3 * 200
    for y in range(below + 2, below + 40):
        row = light[y, x0:x0 + 240]
        edge = int(np.argmin(row)) if not row.all() else None
        if edge is None or not row[edge + 1:edge + 5].all():
            continue
        if (~row[edge + 5:edge + 235]).sum() >= 150:
            return y
    return None


def column_group_rows(display):
    """A group's triangle takes its members' rows out of the column list and
    brings them back, the saved document keeps the group closed; Alt on the
    triangle closes the nested group too; Ctrl-click adds a row to the
    list's selection and takes one out."""
    def mapped(name):
        return {"Type": "Map Text", "Name": name, "Column": 1, "Mapping Method": 1, "Mapping Type": 3, "Open": False,
                "Width": 80.0}
    template_document(display, "grouped", [
        {"Type": "Open Collapser", "Name": "grp", "Open": True}, mapped("mapped"),
        {"Type": "Open Collapser", "Name": "inner", "Open": True}, mapped("inner mapped"),
        {"Type": "Close Collapser"}, {"Type": "Close Collapser"}, {"Type": "Divider"}])
    # The rows with a name: #, time, signal, grp, mapped, inner, inner
    # mapped; under them the two groups' ends, slim bands with no field,
    # and the divider, a line with no field either.
    opened = shot_until(display, "70-group-open", lambda i: len(name_fields(i, bottom=400)) >= 7, 10)
    fields = name_fields(opened, bottom=400)
    check(len(fields) == 7, f"the column list shows {len(fields)} named rows, not the 7 of the columns and the groups")
    ends = group_end_brackets(opened, fields[-1][1])
    check(len(ends) == 2, f"under the last member the list shows {len(ends)} group ends' brackets, not 2: {ends}")
    # The inner group's end one indentation step right of grp's, as their starts are.
    (inner_x, inner_y), (outer_x, outer_y) = ends
    check(inner_y < outer_y and inner_x > outer_x + 5,
          f"the ends' brackets are at {ends}: not the inner end above and right of the outer one")
    line = divider_line(opened, outer_y)
    check(line is not None, "under the groups' ends the list shows no divider's line")
    display.click(TRIANGLE_X, middle(fields[3]))
    closed = shot_until(display, "71-group-closed", lambda i: len(name_fields(i, bottom=400)) == 4, 10)
    check(len(name_fields(closed, bottom=400)) == 4 and shows_rows(closed, opened, [0, 1, 2, 3]),
          f"the closed group's member still shows: the rows are {name_fields(closed, bottom=400)}")
    saved = os.path.join(display.folder, "closed-group.ambrl")
    screens.save_through_panel(display, "ctrl+shift+s", saved)
    group = saved_columns(saved).get("grp", {})
    check(group.get("Open") in (False, "NO"), f"the saved group is not closed: {group}")
    display.xdotool("mousemove", "--sync", 700, 500)
    display.key("ctrl+q")
    check(display.wait_exit(30) is not None, "the program did not end after Ctrl+Q")

    display.start([PROGRAM, saved], cwd=display.folder)
    window_of(display, "closed-group.ambrl")
    reopened = shot_until(display, "72-reopened-closed", lambda i: len(name_fields(i, bottom=400)) >= 4, 10)
    rows = name_fields(reopened, bottom=400)
    check(len(rows) == 4 and shows_rows(reopened, opened, [0, 1, 2, 3]),
          f"the reopened document does not show the group closed: the rows are {rows}")
    display.click(TRIANGLE_X, middle(rows[3]))
    back = shot_until(display, "73-group-open-again", lambda i: len(name_fields(i, bottom=400)) == 7, 10)
    check(shows_rows(back, opened, list(range(7))), "the group's triangle did not bring the members' rows back")
    check(len(group_end_brackets(back, name_fields(back, bottom=400)[-1][1])) == 2,
          "the opened group does not show both ends again")
    display.xdotool("keydown", "alt")
    display.click(TRIANGLE_X, middle(rows[3]))
    display.xdotool("keyup", "alt")
    shot_until(display, "74-alt-closed", lambda i: len(name_fields(i, bottom=400)) == 4, 10)
    display.click(TRIANGLE_X, middle(rows[3]))
    nested = [0, 1, 2, 3, 4, 5]
    inner = shot_until(display, "75-inner-stays-closed", lambda i: shows_rows(i, opened, nested), 10)
    check(shows_rows(inner, opened, nested),
          f"after Alt closed the group and a click opened it the rows are {name_fields(inner, bottom=400)}, "
          "not the group's with the nested group closed")

    time_row, signal_row = rows[1], rows[2]
    display.click(PRESS_X, middle(time_row))
    one = shot_until(display, "76-time-selected", lambda i: row_selected(i, time_row), 10)
    check(row_selected(one, time_row) and not row_selected(one, signal_row), "a click did not select the time row alone")
    display.xdotool("keydown", "ctrl")
    display.click(PRESS_X, middle(signal_row))
    display.xdotool("keyup", "ctrl")
    both = shot_until(display, "77-ctrl-click-adds", lambda i: row_selected(i, signal_row), 10)
    check(row_selected(both, time_row) and row_selected(both, signal_row),
          "Ctrl-click did not add the signal row to the selection")
    display.xdotool("keydown", "ctrl")
    display.click(PRESS_X, middle(time_row))
    display.xdotool("keyup", "ctrl")
    out = shot_until(display, "78-ctrl-click-takes-out", lambda i: not row_selected(i, time_row), 10)
    check(not row_selected(out, time_row) and row_selected(out, signal_row),
          "Ctrl-click on a selected row did not take it out of the selection")
    screens.no_faults(display)


def main():
    screens.run_steps([column_rows, column_settings_open, column_drag_picture, definition_rows, column_onto_a_setting,
                       grid_drops, picture_at_2x, long_menu_scrolls, mapped_column_table, interval_map_column,
                       colour_map_pop_up, column_group_rows], Display)


if __name__ == "__main__":
    main()
