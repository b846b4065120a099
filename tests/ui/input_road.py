#!/usr/bin/python3
"""Input and desktop services of the interactive program under a real X
server (Xvfb) with real input (XTEST through xdotool): the bundled CSV
dragged from another program (a small GTK 4 drag source, tests/ui/drag_source.py)
and dropped onto the table imports it; a dropped file that cannot be read
gives an alert and changes nothing; the pointer over a point of a graph
shows its values (the hover readout) and leaving the graph takes them
away; right-clicks on the graph, the table and the command list open their
context menus, and Super-click (the models' Control-click) too; File >
Print (Ctrl+P) through the desktop's print dialog to its "Print to File"
printer writes a PDF of the graph; a zoomed graph pans by dragging its
tick labels; the display going away under a running program with unsaved
changes ends it without a crash, the document with a file saved in it and
the untitled one kept in the recovered-documents folder. Drops from other
programs besides files: text dropped onto the table of a new document
becomes its columns, a picture (PNG data) dropped onto the command list
becomes an image command, and a picture file dropped exactly on a GTK
pop-up over the command list reaches the list too. A command's row of one
document's window carried onto the graph card of another document's
window copies the command into that graph (its saved document shows it),
and that window's strip refuses the other document's graph card.

    input_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import plistlib
import signal
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screens  # noqa: E402
from display import Display  # noqa: E402
from screen_features_road import held_drag, saved_command_types  # noqa: E402
from widgets_road import widgets_shown  # noqa: E402
from screens import (all_windows, changed_pixels, check, choose, command_rows, dark_pixels, wait_new_window, shot,  # noqa: E402
                     shot_until)

PROGRAM = os.path.abspath(sys.argv[1])
SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
screens.SHOTS = SHOTS
SOURCE = os.getcwd()
CSV = os.path.join(SOURCE, "examples", "measurements.csv")
TEMPLATE = os.path.join(SOURCE, "examples", "signal.ambrls")
DRAG_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "drag_source.py")
# Where the drag source's window is put, right of the document's window.
SOURCE_AT = (1380, 300)
# The middle of the first graph card of a document's window (from its top left).
CARD = (62, 60)


def start_drag_source(display, files):
    """The drag source offering the files (or, with "--text" or "--picture"
    first, what drag_source.py says)."""
    log = open(os.path.join(display.folder, "drag-source.log"), "w")
    source = subprocess.Popen(["/usr/bin/python3", DRAG_SOURCE] + files, env=display.env, stdout=log,
                              stderr=subprocess.STDOUT, start_new_session=True)
    window = display.wait_window("Drag Source", 30)
    display.xdotool("windowmove", "--sync", window, *SOURCE_AT)
    display.settle(0.8)
    return source


def stop(process):
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def drag_from_source(display, to):
    """A press on the drag source's label, the pointer carried over to the point, and a release."""
    x0, y0 = SOURCE_AT[0] + 100, SOURCE_AT[1] + 60
    display.xdotool("mousemove", "--sync", x0, y0)
    display.xdotool("mousedown", 1)
    steps = 20
    for i in range(1, steps + 1):
        display.xdotool("mousemove", "--sync", x0 + (to[0] - x0) * i // steps, y0 + (to[1] - y0) * i // steps)
        time.sleep(0.05)
    time.sleep(0.5)
    display.xdotool("mousemove", "--sync", to[0] + 3, to[1] + 3)
    time.sleep(0.5)
    display.xdotool("mouseup", 1)


def table_cells(image, w, h):
    """Dark text pixels among the table's cells (right of the left pane, left of the graph)."""
    return dark_pixels(image, (250, 130, 960, h))


def new_document(display, name):
    """The program started with a new, empty document: its window's geometry and its screenshot."""
    display.start([PROGRAM], cwd=display.folder)
    window = display.wait_window("Untitled")
    display.settle(2.0)
    geometry = display.geometry(window)
    empty, _ = shot(display, name)
    return geometry, empty


def drop_files(display):
    """The CSV dropped onto the table imports it; a file that cannot be read
    (gone before the drop) gives an alert and the table stays as it was."""
    work = display.folder
    (x, y, w, h), empty = new_document(display, "10-before-drop")
    table = (500, h // 2)  # among the table's cells
    gone = os.path.join(work, "gone.csv")
    source = start_drag_source(display, [gone])
    try:
        before = all_windows(display)
        drag_from_source(display, table)
        _, ax, ay, aw, ah = wait_new_window(display, before, 20, "the alert of an unreadable drop")
        display.settle(0.8)
        alert, _ = shot(display, "11-unreadable-drop-alert")
        check(dark_pixels(alert, (ax, ay, ax + aw, ay + ah)) > 200, "the alert shows no message")
        display.click(ax + aw // 2, ay + ah - 22)
        display.settle(1.0)
        after, _ = shot(display, "12-after-unreadable-drop")
        check(display.running(), "the program ended after the unreadable drop")
        check(abs(table_cells(after, w, h) - table_cells(empty, w, h)) < 300,
              "the unreadable drop changed the table")
    finally:
        stop(source)
    source = start_drag_source(display, [CSV])
    try:
        drag_from_source(display, table)
        imported = shot_until(display, "13-csv-dropped",
                              lambda i: table_cells(i, w, h) > table_cells(empty, w, h) + 3000)
        check(table_cells(imported, w, h) > table_cells(empty, w, h) + 3000,
              "the CSV dropped onto the table shows no cells")
    finally:
        stop(source)


def filled_document(display):
    """The bundled CSV in the template's document, opened: its window and graph area."""
    return screens.filled_document(display, PROGRAM, CSV, TEMPLATE, "20-graph")


def marker_point(image, box):
    """A point on a marker of the graph: the middle of the marks' ink inside
    the plot (away from the frame and the axes)."""
    x0, y0, x1, y1 = box
    inner = (x0 + (x1 - x0) // 5, y0 + (y1 - y0) // 6, x1 - (x1 - x0) // 10, y1 - (y1 - y0) // 5)
    part = image[inner[1]:inner[3], inner[0]:inner[2]]
    ys, xs = np.where((part < 160).all(axis=2))
    check(len(xs) > 20, "no marks inside the graph")
    i = len(xs) // 2
    return inner[0] + int(xs[i]), inner[1] + int(ys[i])


def hover_readout(display):
    """The pointer over a marker shows a bubble beside it; away from the graph it goes."""
    window, screen, box = filled_document(display)
    px, py = marker_point(screen, box)
    display.xdotool("mousemove", "--sync", px - 30, py - 30)
    display.xdotool("mousemove", "--sync", px, py)
    near = (max(0, px - 250), max(0, py - 150), px + 250, py + 150)
    shown = shot_until(display, "21-hover", lambda i: changed_pixels(screen, i, near) > 300, 10)
    check(changed_pixels(screen, shown, near) > 300, "the pointer over a point shows no readout")
    # Over the table, and out of the window: the readout goes each time.
    x, y, w, h = display.geometry(window)
    for name, away in (("table", (box[0] // 2, (box[1] + box[3]) // 2)), ("outside", (w + 100, h + 100))):
        display.xdotool("mousemove", "--sync", px, py)
        shot_until(display, f"22-hover-again-{name}", lambda i: changed_pixels(screen, i, near) > 300, 10)
        display.xdotool("mousemove", "--sync", *away)
        gone = shot_until(display, f"23-hover-gone-{name}", lambda i: changed_pixels(screen, i, box) < 50, 10)
        check(changed_pixels(screen, gone, box) < 50, f"the readout stays after the pointer left for the {name}")
    # The graph laid out again under a pointer at rest (a zoom and its undo):
    # the readout is that of the new layout, as a fresh move there shows it.
    x0, y0, x1, y1 = box
    rest = (x0 + (x1 - x0) * 3 // 5, y0 + (y1 - y0) * 3 // 5)
    display.drag(x0 + (x1 - x0) // 4, y0 + (y1 - y0) // 5, *rest)
    shot_until(display, "24a-zoomed", lambda i: changed_pixels(screen, i, box) > 1500)
    display.settle(1.0)
    display.key("ctrl+z")
    display.settle(2.0)
    at_rest, _ = shot(display, "24b-undone-at-rest")
    display.xdotool("mousemove", "--sync", x0 // 2, (y0 + y1) // 2)
    display.settle(1.0)
    display.xdotool("mousemove", "--sync", *rest)
    fresh = shot_until(display, "24c-moved-back", lambda i: changed_pixels(at_rest, i, box) < 50, 10)
    check(changed_pixels(at_rest, fresh, box) < 50, "the readout shown after the new layout is a stale one")
    quit_without_saving(display)


def x_axis_row(image, box):
    """The row of the plot's frame along its bottom: the longest dark run in the graph's lower half."""
    x0, y0, x1, y1 = box
    dark = (image[y0:y1, x0:x1] < 100).all(axis=2).sum(axis=1)
    half = (y1 - y0) // 2
    return y0 + half + int(np.argmax(dark[half:]))


def panning(display):
    """Zoomed with a dragged rectangle, the graph is panned by dragging its x
    tick labels (the crop window of the axis): the plot and its tick labels
    move sideways, and Undo leaves the panned view."""
    window, screen, box = filled_document(display)
    x0, y0, x1, y1 = box
    gw, gh = x1 - x0, y1 - y0
    display.drag(x0 + gw // 4, y0 + gh // 5, x0 + gw * 3 // 4, y0 + gh * 3 // 5)
    zoomed = shot_until(display, "24-zoomed", lambda i: changed_pixels(screen, i, box) > 1500)
    check(changed_pixels(screen, zoomed, box) > 1500, "the dragged rectangle did not zoom the graph")
    display.settle(1.0)
    zoomed, _ = shot(display, "24-zoomed")
    axis = x_axis_row(zoomed, box)
    labels = axis + 12  # the tick labels below the frame
    display.drag(x0 + gw // 2, labels, x0 + gw // 2 - 60, labels, steps=12)
    # The tick labels' row (a readout the pointer left over the plot lies above it).
    ticks = (x0 + 40, axis + 4, x1 - 5, axis + 22)
    panned = shot_until(display, "25-panned", lambda i: changed_pixels(zoomed, i, ticks) > 100)
    check(changed_pixels(zoomed, panned, ticks) > 100, "dragging the tick labels did not pan the zoomed graph")
    display.key("ctrl+z")
    back = shot_until(display, "26-pan-undone", lambda i: changed_pixels(panned, i, ticks) > 100)
    check(changed_pixels(panned, back, ticks) > 100, "Undo did not take the pan back")
    quit_without_saving(display)


def popover_pixels(before, image, around):
    """Pixels changed near a point (a menu that opened there)."""
    x, y = around
    return changed_pixels(before, image, (max(0, x - 300), max(0, y - 300), x + 300, y + 400))


def context_menus(display):
    """Right-clicks on the graph, the table and the command list open their
    menus (Escape closes them); Super-click on the graph opens its menu too."""
    window, screen, box = filled_document(display)
    x0, y0, x1, y1 = box
    x, y, w, h = display.geometry(window)
    places = {"graph": ((x0 + x1) // 2, (y0 + y1) // 2), "table": (x0 // 2, h // 2),
              "command list": ((x0 + x1) // 2, y1 + 18)}  # the first command's row, below the graph
    for name, at in places.items():
        # The pointer is there first: a readout it brings is no menu.
        display.xdotool("mousemove", "--sync", *at)
        display.settle(1.0)
        before, _ = shot(display, f"30-before-{name.replace(' ', '-')}-menu")
        display.xdotool("click", 3)
        opened = shot_until(display, f"31-{name.replace(' ', '-')}-menu",
                            lambda i: popover_pixels(before, i, at) > 1500, 10)
        check(popover_pixels(before, opened, at) > 1500, f"a right-click on the {name} opened no menu")
        display.key("Escape")
        closed = shot_until(display, f"32-{name.replace(' ', '-')}-menu-closed",
                            lambda i: popover_pixels(before, i, at) < 300, 10)
        check(popover_pixels(before, closed, at) < 300, f"Escape did not close the {name}'s menu")
    at = places["graph"]
    display.xdotool("mousemove", "--sync", *at)
    display.settle(1.0)
    before, _ = shot(display, "33-before-super-click")
    display.xdotool("keydown", "super")
    display.xdotool("click", 1)
    display.xdotool("keyup", "super")
    opened = shot_until(display, "34-super-click-menu", lambda i: popover_pixels(before, i, at) > 1500, 10)
    check(popover_pixels(before, opened, at) > 1500, "Super-click on the graph opened no menu")
    display.key("Escape")
    display.settle(0.8)
    quit_without_saving(display)


def print_to_file(display):
    """Ctrl+P opens the print dialog; its "Print to File" printer writes the graph as a PDF."""
    filled_document(display)
    # "Print to File" writes into the program's working folder unless told otherwise.
    printed = os.path.join(display.folder, "output.pdf")
    display.key("ctrl+p")
    dialog = display.wait_window("Print", 30)
    display.settle(2.0)
    shot(display, "40-print-dialog")
    # The printer list's first row is "Print to File"; choosing it shows its file and formats.
    x, y, w, h = display.geometry(dialog)
    display.click(x + 100, y + 90)
    display.settle(1.5)
    shot(display, "41-print-to-file-chosen")
    x, y, w, h = display.geometry(dialog)
    display.click(x + w - 50, y + h - 29)  # Print, the last button along the bottom
    display.wait_for(lambda: os.path.exists(printed) and os.path.getsize(printed) > 1000, 30, "the printed file")
    display.wait_for(lambda: not display.windows("^Print$"), 15, "the print dialog to close")
    display.settle(1.0)
    with open(printed, "rb") as f:
        check(f.read(5) == b"%PDF-", "the printed file is not a PDF")
    info = subprocess.run(["pdfinfo", printed], capture_output=True, text=True, timeout=60)
    pages = [line.split()[-1] for line in info.stdout.splitlines() if line.startswith("Pages:")]
    check(info.returncode == 0 and pages == ["1"], f"the printed PDF is not one page: {info.stdout}")
    text = subprocess.run(["pdftotext", printed, "-"], capture_output=True, text=True, timeout=60).stdout
    check("Measured signal" in text and "Time (s)" in text, f"the printed page is not the graph: {text!r}")
    quit_without_saving(display)


def display_goes_away(display):
    """Xvfb killed under the program with two documents changed and unsaved:
    the program ends with status 1 (no crash); the document with a file is
    saved in it, the untitled one kept in the recovered-documents folder."""
    work = display.folder
    saved = os.path.join(work, "saved.ambrl")
    subprocess.run([PROGRAM, "-cmdline", CSV, "-script", TEMPLATE, "-output", saved], cwd=work, check=True,
                   capture_output=True, env=display.env, timeout=120)
    check(len(os.listdir(os.path.join(saved, "Graphs"))) == 1, "the template's document has not one graph")
    display.start([PROGRAM, saved], cwd=work)
    display.wait_window("saved.ambrl")
    display.settle(2.0)
    choose(display, "Graph", "New Graph")  # an unsaved change: a second graph
    display.key("ctrl+n")
    display.wait_window("Untitled")
    display.settle(2.0)
    choose(display, "Graph", "New Graph")  # and one in the untitled document
    display.settle(1.0)
    display.server.kill()
    status = display.wait_exit(60)
    check(status is not None, "the program kept running after its display went away")
    log = display.program_log()
    check(status == 1, f"the program ended with {status} after its display went away:\n{log[-3000:]}")
    check(len(os.listdir(os.path.join(saved, "Graphs"))) == 2,
          f"the document with a file was not saved with its new graph:\n{log[-3000:]}")
    kept = [os.path.join(folder, name) for folder, subs, _ in os.walk(display.home)
            if os.path.basename(folder) == "Recovered Documents" for name in subs if name.endswith(".ambrl")]
    check(len(kept) == 1, f"the unsaved untitled document was not kept: {kept}\n{log[-3000:]}")
    graphs = os.listdir(os.path.join(kept[0], "Graphs"))
    check(len(graphs) == 2, f"the kept document does not hold its two graphs: {graphs}")


def dropped_onto(display, offer, at):
    """The drag source's offer carried onto the point of the screen and dropped there."""
    source = start_drag_source(display, offer)
    try:
        drag_from_source(display, at)
        display.settle(1.5)
    finally:
        stop(source)


def picture_file(folder):
    """A small PNG picture in the folder: its path."""
    from PIL import Image
    path = os.path.join(folder, "dropped.png")
    Image.new("RGB", (40, 30), (200, 30, 30)).save(path)
    return path


def template_document(display, name):
    """The CSV in the template's document, made by the batch mode in the display's folder: its path."""
    work = display.folder
    path = os.path.join(work, name + ".ambrl")
    subprocess.run([PROGRAM, "-cmdline", CSV, "-script", TEMPLATE, "-output", path], cwd=work, check=True,
                   capture_output=True, env=display.env, timeout=120)
    return path


def text_and_picture_drops(display):
    """Text from another program dropped onto a new document's table becomes
    its columns; a picture (PNG data, not a file) dropped onto a document's
    command list becomes an image command of its graph."""
    work = display.folder
    (x, y, w, h), empty = new_document(display, "40-before-text-drop")
    dropped_onto(display, ["--text", "width\theight\n1.5\t2.5\n3.5\t4.5\n5.5\t6.5\n"], (500, h // 2))
    pasted = shot_until(display, "41-text-dropped", lambda i: table_cells(i, w, h) > table_cells(empty, w, h) + 80)
    check(table_cells(pasted, w, h) > table_cells(empty, w, h) + 80, "the text dropped onto the table shows no cells")
    saved = os.path.join(work, "texts.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    with open(os.path.join(saved, "Columns.plist"), "rb") as f:
        columns = plistlib.load(f)
    check(len(columns) == 2, f"the dropped text's two columns are not saved: {columns}")
    quit_without_saving(display)

    path, (x, y, w, h), before, rows = opened_with_rows(display, "picture", "42-before-picture-drop")
    # Below the last row, inside the list: a PNG picture, then a PDF.
    below = ((rows[-1][0] + rows[-1][2]) // 2, rows[-1][3] + 90)
    dropped_onto(display, ["--picture", picture_file(work)], below)
    shot_until(display, "43-picture-dropped", lambda i: len(command_rows(i, w, h)) > len(rows))
    pdf = os.path.join(work, "dropped.pdf")
    from PIL import Image
    Image.open(picture_file(work)).save(pdf)
    dropped_onto(display, ["--pdf", pdf], below)
    shot_until(display, "43b-pdf-dropped", lambda i: len(command_rows(i, w, h)) > len(rows) + 1)
    after = saved_after_save(display, path, (w // 2, h // 2))[0]
    check(after == before + ["Anchored Image"] * 2,
          f"the dropped picture and PDF are not two image commands: {before} became {after}")


def opened_with_rows(display, name, shot_name):
    """The template's document opened, large enough to list its commands'
    rows: its path, its window's geometry, its graph's command types as
    saved, and the rows on the screen."""
    path = template_document(display, name)
    display.start([PROGRAM, path], cwd=display.folder)
    window = display.wait_window(name + ".ambrl")
    display.xdotool("windowsize", "--sync", window, 1300, 900)
    display.xdotool("windowmove", "--sync", window, 0, 0)
    display.settle(1.5)
    x, y, w, h = display.geometry(window)
    # The graph took the height the window gained: its lower divider dragged up gives it to the command list.
    screens.room_for_commands(display, w, h, 560, shot_name + "-room-for-commands")
    before = saved_command_types(path)[0]
    listed = shot_until(display, shot_name, lambda i: len(command_rows(i, w, h)) >= len(before) - 1)
    rows = command_rows(listed, w, h)
    check(rows, "no command rows on the screen")
    return path, (x, y, w, h), before, rows


def saved_after_save(display, path, over):
    """Ctrl+S with the pointer over the window (the keys go there): the saved document's command types."""
    screens.saved_by_keys(display, path, over)
    return saved_command_types(path)


def file_dropped_on_a_widget(display):
    """A picture file dropped exactly on a GTK pop-up that lies over the
    command list (a setting of the opened points row) reaches the list: the
    graph gets an image command."""
    work = display.folder
    log = os.path.join(work, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    path, (x, y, w, h), before, rows = opened_with_rows(display, "widget", "44-rows")
    row = rows[-1]  # the points command's
    display.click(row[0] + 12, row[1] + 14)  # its triangle opens its settings

    def pop_ups():
        return [v for v in widgets_shown(log).values() if v[0] == "GtkMenuButton" and v[2] > row[1] - 110]
    display.wait_for(lambda: pop_ups(), 15, "the pop-ups of the opened row")
    display.settle(1.0)
    kind, px, py, pw, ph = pop_ups()[0]
    # The frame log gives the content's pixels from its top; the content lies below the menu bar.
    canvas_top = screens.MENU_BAR[1] + 2
    at = (x + px + pw // 2, y + canvas_top + py + ph // 2)
    shot(display, "45-row-opened")
    dropped_onto(display, [picture_file(work)], (at[0] - 3, at[1] - 3))
    shot(display, "46-file-dropped-on-pop-up")
    after = saved_after_save(display, path, (w // 2, h // 2))[0]
    check(sorted(after) == sorted(before + ["Anchored Image"]),
          f"the file dropped on the pop-up did not reach the command list: {before} became {after}")


def commands_between_document_windows(display):
    """Two documents' windows side by side: the points command's row of the
    left one carried onto the graph card of the right one and let go there
    copies the command into that document's graph (as its saved file shows),
    the left one keeping its own; the left one's graph card carried onto the
    right one's strip is refused (graphs travel only within their document)."""
    work = display.folder
    left, right = template_document(display, "left"), template_document(display, "right")
    display.start([PROGRAM, left, right], cwd=work)
    lw, rw = display.wait_window("left.ambrl"), display.wait_window("right.ambrl")
    display.xdotool("windowsize", "--sync", lw, 900, 900)
    display.xdotool("windowmove", "--sync", lw, 0, 0)
    display.xdotool("windowsize", "--sync", rw, 690, 900)
    display.xdotool("windowmove", "--sync", rw, 910, 0)
    display.settle(1.5)
    x, y, w, h = display.geometry(lw)
    screens.room_for_commands(display, w, h, 560, "50a-room-for-commands")
    before_left, before_right = saved_command_types(left), saved_command_types(right)

    # The graph card of each window: the first in its strip, below the menu bar.
    left_card, right_card = (x + CARD[0], y + CARD[1]), (910 + CARD[0], CARD[1])
    screen = shot_until(display, "50-two-windows", lambda i: len(command_rows(i, w, h)) >= len(before_left[0]))
    rows = command_rows(screen, w, h)
    check(len(rows) >= len(before_left[0]), "the left window does not list its commands' rows")
    row = rows[-1]
    held_drag(display, ((row[0] + row[2]) // 2, (row[1] + row[3]) // 2), right_card, 24)
    shot(display, "51-over-the-other-windows-card")
    display.xdotool("mouseup", 1)
    display.settle(1.0)
    shot(display, "52-dropped-in-the-other-window")
    after_right = saved_after_save(display, right, (1250, 600))
    added = list(after_right[0])
    for kind in before_right[0]:
        if kind in added:
            added.remove(kind)
    check(len(added) == 1 and added[0] == before_left[0][-1],
          f"the other document's graph did not get the dragged command: {before_right} became {after_right}")

    # The left window's graph card onto the right window's strip, right of its card:
    # refused, so neither document has a change to ask about when the program quits.
    windows = all_windows(display)
    held_drag(display, left_card, (right_card[0] + 250, right_card[1]), 24)
    display.xdotool("mouseup", 1)
    display.settle(1.5)
    shot(display, "53-card-refused")
    check(not (all_windows(display) - windows), "a window opened (an alert?) at the refused drop")
    check(saved_command_types(left) == before_left, "the left document changed")
    display.xdotool("mousemove", "--sync", 400, 500)
    display.key("ctrl+q")
    check(display.wait_exit(15) is not None,
          "the program asks to save a change when it quits: the refused card changed a document")
    screens.no_faults(display)


def quit_without_saving(display):
    # Without a window manager the keys go to the window under the pointer.
    display.xdotool("mousemove", "--sync", 60, 40)
    before = all_windows(display)
    display.key("ctrl+q")
    if display.wait_exit(5) is None:
        screens.answer_alert(display, before, 1)
        display.wait_exit(20)
    check(not display.running(), "the program did not quit" + display.program_log()[-1500:])


def main():
    screens.run_steps([drop_files, hover_readout, panning, context_menus, print_to_file, display_goes_away,
                       text_and_picture_drops, file_dropped_on_a_widget, commands_between_document_windows], Display)


if __name__ == "__main__":
    main()
