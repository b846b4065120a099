#!/usr/bin/python3
"""The main road a user walks through the interactive program, under a real
X server (Xvfb) with real input events (XTEST through xdotool): started
without files, an untitled document; the bundled CSV imported through the
open panel (Ctrl+O), its cells shown; a graph added through the menu, taken
away with Ctrl+Z and brought back with Shift+Ctrl+Z; a points command added
through the add-command menu, its row in the command list selected by a
click and opened by its triangle, its X and Y columns chosen through the
settings' pop-ups and the graph drawing the points; the document saved with Ctrl+S through the
file chooser, the saved file holding both graphs and the points command and
read again by the batch mode; a new document with Ctrl+N; quitting with
unsaved changes asks, Cancel keeps the program and its windows, Don't Save
quits with status 0; the saved document opened again with its graphs, its
graph drawn pixel for pixel as before the save, its table scrolled by the
wheel. A saved document's graph on the screen is compared
with the same graph exported as PNG at the same size, on a display of
scale 1 and of scale 2 (GDK_SCALE), then zoomed with a dragged rectangle
and the zoom undone; the graph exported through the menu's panel as PNG
and PDF, and copied: another program (xclip) reads it as PNG and PDF. Without a display the program says so and names the
batch mode.

    main_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder. Screenshots go to the folder when given (to be
looked at), else to the test's temporary folder."""
import os
import subprocess
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (  # noqa: E402
    shot,
    shot_until,
    choose,
    dark_pixels,
    near,
    changed_pixels,
    thumbnails,
    command_rows,
    selection_pixels,
    choose_points_columns,
    check,
    all_windows,
    answer_alert)

PROGRAM = os.path.abspath(sys.argv[1])
SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
screens.SHOTS = SHOTS
SOURCE = os.getcwd()
CSV = os.path.join(SOURCE, "examples", "measurements.csv")
TEMPLATE = os.path.join(SOURCE, "examples", "signal.ambrls")

def main_road(display):
    work = display.folder
    # Started without files: an untitled document.
    display.start([PROGRAM], cwd=work)
    display.wait_window("Untitled")
    display.settle(2.0)
    empty, _ = shot(display, "00-started")
    # The CSV imported through the menu's open panel (Ctrl+O), typed as a path.
    before = all_windows(display)
    display.key("ctrl+o")
    display.wait_for(lambda: display.windows("Open"), 15, "the open panel")
    display.settle(1.0)
    display.key("ctrl+l")
    display.type(CSV)
    display.key("Return")
    window = display.wait_for(lambda: display.windows(screens.document_window(CSV)), 20, "the imported data's window")[-1]
    x, y, w, h = display.geometry(window)
    check((w, h) == (1300, 770), f"a new document's window is 1300 x 770, not {w} x {h}")
    table = shot_until(display, "01-csv-imported",
                       lambda i: dark_pixels(i, (0, 30, w, h)) > dark_pixels(empty, (0, 30, w, h)) + 3000)
    # The table's cells: many more dark text pixels than in the empty document.
    check(dark_pixels(table, (0, 30, w, h)) > dark_pixels(empty, (0, 30, w, h)) + 3000,
          "the imported table shows no cells")

    # A graph, then a points command, through the menus.
    choose(display, "Graph", "New Graph")
    with_graph = shot_until(display, "02-graph-added", lambda i: thumbnails(i) == 2)
    strip = (0, 24, w, 110)
    check(changed_pixels(table, with_graph, strip) > 500, "adding a graph changed nothing in the graph strip")
    # Undo and redo of the new graph (Ctrl+Z, Shift+Ctrl+Z).
    display.key("ctrl+z")
    undone = shot_until(display, "02a-graph-undone", lambda i: thumbnails(i) == 1)
    check(thumbnails(table) == 1 and thumbnails(with_graph) == 2, "the strip does not show the graphs")
    check(thumbnails(undone) == 1, "Ctrl+Z did not take the new graph away")
    display.key("ctrl+shift+z")
    redone = shot_until(display, "02b-graph-redone", lambda i: thumbnails(i) == 2)
    check(thumbnails(redone) == 2, "Shift+Ctrl+Z did not bring the new graph back")
    choose(display, "Commands", "Points")
    # The current graph's command list shows one row more, the points command's, and a click selects it.
    listed = len(command_rows(redone, w, h))
    check(listed > 0, "the command list shows no rows of the current graph's commands")
    with_points = shot_until(display, "03-points-added", lambda i: len(command_rows(i, w, h)) == listed + 1)
    rows = command_rows(with_points, w, h)
    check(len(rows) == listed + 1, f"the command list shows {len(rows)} rows after the points command, not {listed + 1}")
    row = rows[-1]
    check(not any(selection_pixels(with_points, box) for box in rows), "a row is selected before a click")
    display.click((row[0] + row[2]) // 2, (row[1] + row[3]) // 2)
    selected = shot_until(display, "03a-points-row-selected", lambda i: selection_pixels(i, row) > 100, 10)
    check(selection_pixels(selected, row) > 100, "a click on the command's row did not select it")
    check(all(selection_pixels(selected, box) == 0 for box in rows[:-1]), "the click selected other rows too")
    # The row shows its disclosure triangle and name, before the click and after it.
    inside = (row[0] + 3, row[1] + 3, row[2] - 3, row[3] - 2)
    check(dark_pixels(with_points, inside) > 40, "the new command's row shows no triangle or name")
    check(dark_pixels(selected, inside) >= dark_pixels(with_points, inside) - 5,
          "the selected row lost its triangle or name")
    choose_points_columns(display, row, rows[0][1], w)
    # The graph as it is drawn before the save, to be found again when the
    # document is opened by another process.
    graph = (row[0], 110, w - 10, rows[0][1] - 8)
    drawn, _ = shot(display, "03h-before-save")

    # Save with Ctrl+S: the file chooser takes a whole path in its name field.
    saved = os.path.join(work, "saved.ambrl")
    before = all_windows(display)
    screens.save_through_panel(display, "ctrl+s", saved)
    check(all_windows(display) <= before, "the save panel stayed open")
    # The points command went into the saved document's graphs.
    graphs = os.path.join(saved, "Graphs")
    stored = [open(os.path.join(graphs, f), errors="replace").read() for f in os.listdir(graphs)]
    check(len(stored) == 2 and any("Scatter" in text for text in stored),
          "the saved document does not hold the two graphs and the points command")
    check(display.windows("saved.ambrl"), "the window's title is not the saved file's name")
    exported = os.path.join(work, "from-saved.png")
    batch = subprocess.run([PROGRAM, "-cmdline", "-script", saved, "-output", exported], cwd=work,
                           capture_output=True, text=True, env=display.env, timeout=120)
    check(batch.returncode == 0 and os.path.exists(exported),
          f"the batch mode did not read the saved document: {batch.stdout}{batch.stderr}")

    # A new document with Ctrl+N: a window of its own.
    display.key("ctrl+n")
    display.wait_for(lambda: len(display.windows("Untitled")) >= 1, 15, "a new document's window")
    display.settle(1.5)
    shot(display, "04-new-document")

    # Quitting with the new document unsaved asks; Cancel keeps everything.
    choose(display, "Graph", "New Graph")  # a change, so that there is something to lose
    before = all_windows(display)
    display.key("ctrl+q")
    answer_alert(display, before, 2)  # Save, Don't Save, Cancel
    shot(display, "05-quit-cancelled")
    check(display.running(), "Cancel in the quit alert ended the program")
    check(display.windows("saved.ambrl") and display.windows("Untitled"), "a window went after Cancel")

    # Quitting again: Don't Save ends the program, and its status is 0.
    before = all_windows(display)
    display.key("ctrl+q")
    answer_alert(display, before, 1)
    status = display.wait_exit(20)
    check(status == 0, f"the program did not end with 0 after Don't Save: {status}\n" + display.program_log())

    # Opened again (as the file manager opens it): the same document, its two graphs.
    display.start([PROGRAM, saved], cwd=work)
    window = display.wait_window("saved.ambrl")
    again = shot_until(display, "06-reopened", lambda i: thumbnails(i) == 2 and changed_pixels(drawn, i, graph) == 0)
    check(thumbnails(again) == 2, "the reopened document does not show its two graphs")
    # Another process draws the same columns: the graph pixel for pixel as before the save.
    check(display.geometry(window)[2:] == (w, h), "the reopened window is not the size it was saved at")
    check(changed_pixels(drawn, again, graph) == 0,
          f"the reopened graph differs from the saved one in {changed_pixels(drawn, again, graph)} pixels")
    # The wheel over the table scrolls it: other rows come into the window.
    x, y, w, h = display.geometry(window)
    display.xdotool("mousemove", "--sync", 330, h // 2)
    for _ in range(3):
        display.xdotool("click", 5)
    # The row numbers, a view of their own beside the cells, follow.
    numbers = (250, 130, 320, h - 10)
    scrolled = shot_until(display, "07-table-scrolled",
                          lambda i: changed_pixels(again, i, (250, 130, 430, h - 10)) > 2000
                          and changed_pixels(again, i, numbers) > 200, 10)
    check(changed_pixels(again, scrolled, (250, 130, 430, h - 10)) > 2000, "the wheel did not scroll the table")
    check(changed_pixels(again, scrolled, numbers) > 200, "the row numbers did not follow the wheel")
    before = all_windows(display)
    display.key("ctrl+q")
    if display.wait_exit(5) is None:
        answer_alert(display, before, 1)
        display.wait_exit(20)
    check(not display.running(), "the program did not quit")


def graph_matches_export(display, scale=1):
    """The graph of a saved document on the screen is its PNG export at the
    graph area's size (see the tolerance below); on a display of scale 2 it
    has twice the pixels each way, as the export at 144 dpi has, not a
    blurred enlargement. Zooming with a dragged rectangle, and its undo."""
    work = display.folder
    if scale != 1:
        display.env["GDK_SCALE"] = str(scale)
    filled = os.path.join(work, "filled.ambrl")
    subprocess.run([PROGRAM, "-cmdline", CSV, "-script", TEMPLATE, "-output", filled], cwd=work, check=True,
                   capture_output=True, env=display.env, timeout=120)
    display.start([PROGRAM, filled], cwd=work)
    window = display.wait_window("filled.ambrl")
    # The graph pane is the window's right part (the document stores no
    # size: its window is a new window's, the table taking the room).
    gx, _, gw, _ = display.geometry(window)
    pane_left, pane_right = max(0, gx + gw - 360 * scale), gx + gw

    def graph_drawn(image):
        part = image[110 * scale:330 * scale, pane_left:pane_right]
        return (int((part == 255).all(axis=2).sum()) > 20000 * scale * scale and
                dark_pixels(image, (pane_left, 110 * scale, pane_right, 330 * scale)) > 1000 * scale)

    screen = shot_until(display, f"06-saved-graph-x{scale}", graph_drawn)
    path = os.path.join(SHOTS or work, f"06-saved-graph-x{scale}.png")
    # The graph area: the white rectangle right of the table in the window's upper half.
    white = (screen == 255).all(axis=2)
    rows = np.where(white[:, pane_left + 50 * scale:pane_right].sum(axis=1) > 150 * scale)[0]
    check(len(rows) > 50, f"no graph area on the screen ({path})")
    top, bottom = rows.min(), rows.max() + 1
    cols = pane_left + np.where(white[top:bottom, pane_left:pane_right].sum(axis=0) > (bottom - top) * 0.5)[0]
    left, right = cols.min(), cols.max() + 1
    area = screen[top:bottom, left:right]
    exported = os.path.join(work, "export.png")
    subprocess.run([PROGRAM, "-cmdline", "-script", filled, "-output", exported, "-width", str((right - left) / scale),
                    "-height", str((bottom - top) / scale), "-dpi", str(72 * scale)], cwd=work, check=True,
                   capture_output=True, env=display.env, timeout=120)
    export = np.asarray(Image.open(exported).convert("RGB"), dtype=np.int16)
    check(export.shape == area.shape, f"export {export.shape} against screen {area.shape}")
    check(dark_pixels(area, (0, 0, area.shape[1], area.shape[0])) > 400 * scale, "the graph area shows no marks")
    # The tolerance: the same ink at the same places within one point (a
    # pixel at scale 1, two at scale 2). The screen's view starts at a
    # fraction of a point where the export starts at 0, and on the screen
    # lines are drawn at least a device pixel wide (the window's line
    # width), so the marks are darker there: ink is compared, not levels.
    # Ink on the screen is darker than 160 in every colour; in the export
    # lighter lines count too (230).
    screen_ink = (area < 160).all(axis=2)
    export_ink = (export < 230).all(axis=2)
    unmatched_screen = float((screen_ink & ~near(export_ink, scale)).sum() / max(1, screen_ink.sum()))
    unmatched_export = float(((export < 160).all(axis=2) & ~near(screen_ink, scale)).sum() / max(1, screen_ink.sum()))
    Image.fromarray(np.concatenate([area, export], axis=0).astype(np.uint8)).save(
        os.path.join(SHOTS or work, f"07-screen-above-export-x{scale}.png"))
    check(unmatched_screen < 0.01 and unmatched_export < 0.01,
          f"the graph on the screen is not its export: {unmatched_screen:.2%} of the screen's ink and "
          f"{unmatched_export:.2%} of the export's lie more than a pixel from the other's")
    # And the comparison can fail: the export moved by a tenth of the graph does not pass.
    moved = np.roll(export_ink, area.shape[1] // 10, axis=1)
    check(float((screen_ink & ~near(moved, scale)).sum() / screen_ink.sum()) > 0.05,
          "the comparison cannot tell graphs apart")

    # Zooming with a rectangle dragged over the graph (a real press, moves
    # and release, which the view's tracking loop takes), and its undo.
    box = (left, top, right, bottom)
    gw, gh = right - left, bottom - top
    display.drag(left + gw // 4, top + gh // 5, left + gw * 3 // 5, top + gh * 3 // 5)
    def zoom_done(image):
        # Changed, and the band the drag shows while it lasts is gone.
        x0, y0, x1, y1 = box
        part = image[y0:y1, x0:x1]
        band = int(((part[:, :, 2] - part[:, :, 0]) > 60).sum())
        return changed_pixels(screen, image, box) > 1500 * scale and band < 50

    zoomed = shot_until(display, f"08-zoomed-x{scale}", zoom_done)
    check(zoom_done(zoomed), "the dragged rectangle did not zoom the graph")
    # Off the graph, which shows the readout of the point under a pointer at rest.
    display.xdotool("mousemove", "--sync", left // 2, (top + bottom) // 2)
    display.key("ctrl+z")
    def as_before(image):
        # The same ink within a pixel both ways: the markers may come back
        # antialiased a little differently, a zoom moves them by many pixels.
        x0, y0, x1, y1 = box
        was = (screen[y0:y1, x0:x1] < 160).all(axis=2)
        now = (image[y0:y1, x0:x1] < 160).all(axis=2)
        astray = (now & ~near(was, scale)).sum() + (was & ~near(now, scale)).sum()
        return astray < 0.01 * max(1, was.sum())

    unzoomed = shot_until(display, f"09-zoom-undone-x{scale}", as_before)
    check(as_before(unzoomed), "Undo did not take the zoom back")
    # Exported through the menu's panel (and its key, Shift+Ctrl+E), as PNG and as PDF.
    if scale == 1:
        for ending, magic, open_it in (("png", b"\x89PNG", lambda: choose(display, "File", "Export Graph…")),
                                       ("pdf", b"%PDF", lambda: display.key("ctrl+shift+e"))):
            target = os.path.join(work, "exported." + ending)
            open_it()
            display.wait_for(lambda: display.windows("Export Graph"), 15, "the export panel")
            display.settle(1.0)
            display.key("ctrl+a")
            display.type(target)
            display.key("Return")
            display.wait_for(lambda: os.path.exists(target) and os.path.getsize(target) > 0, 15, "the exported graph")
            display.settle(0.5)
            with open(target, "rb") as f:
                check(f.read(4) == magic, f"the exported {ending} file is not {ending}")
        check(Image.open(os.path.join(work, "exported.png")).size[0] > 100, "the exported PNG is empty")
        # Copied, and read from the clipboard by another program (xclip) as PNG and as PDF.
        choose(display, "Edit", "Copy Graph")
        for mime, magic in (("image/png", b"\x89PNG"), ("application/pdf", b"%PDF")):
            read = subprocess.run(["xclip", "-selection", "clipboard", "-t", mime, "-o"], env=display.env,
                                  capture_output=True, timeout=30)
            check(read.returncode == 0 and read.stdout[:4] == magic,
                  f"xclip did not read the copied graph as {mime}: {read.stderr!r}")
        pasted = os.path.join(work, "pasted.png")
        with open(pasted, "wb") as f:
            f.write(subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"], env=display.env,
                                   capture_output=True, timeout=30).stdout)
        copied = np.asarray(Image.open(pasted).convert("RGB"), dtype=np.int16)
        check(dark_pixels(copied, (0, 0, copied.shape[1], copied.shape[0])) > 400, "the copied picture is blank")
    # The document counts the zoom and its undo as changes: quitting asks.
    before = all_windows(display)
    display.key("ctrl+q")
    answer_alert(display, before, 1)
    status = display.wait_exit(20)
    check(status == 0, f"the program did not quit with status 0: {status}\n" + display.program_log()[-3000:])


def without_display(display):
    """Without a display the program says so in one line, names the batch
    mode, and ends with status 1, files named or not."""
    env = {k: v for k, v in display.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    for args in ([], [CSV]):
        run = subprocess.run([PROGRAM] + args, env=env, capture_output=True, text=True, timeout=60)
        lines = [line for line in run.stdout.split("\n") if line]
        check(run.returncode == 1, f"status {run.returncode} without a display")
        check(len(lines) == 1 and "no display" in lines[0] and "ambrl -help" in lines[0],
              f"not one line naming the batch mode: {run.stdout!r}")


def batch_job_handed_over(display):
    """A batch job that asks for no output (a template and a CSV file) is
    handed to the application: the job ends with status 1, the program
    opens on the display with the template filled in, an untitled document
    whose table shows the file's cells, and the ticket's folder is gone once
    it has been read. Without a display the job says why and ends with 255,
    leaving no ticket behind."""
    handed = os.path.join(display.folder, "system-tmp")
    os.makedirs(handed)
    env = dict(display.env, TMPDIR=handed)
    errors = os.path.join(display.folder, "handed.log")
    before = all_windows(display)
    with open(errors, "w") as err:
        run = subprocess.run([PROGRAM, "-script", TEMPLATE, CSV], env=env, cwd=display.folder, stdout=subprocess.PIPE,
                             stderr=err, text=True, timeout=120)
    check(run.returncode == 1, f"the handed job ended with status {run.returncode}: {run.stdout!r}")
    check("could not be handed" not in run.stdout, f"the job was not handed over: {run.stdout!r}")
    found = display.wait_for(lambda: set(display.windows("^Untitled")) - before, 60, "the handed job's window")
    window = next(iter(found))
    pid = display.xdotool("getwindowpid", window).strip()
    try:
        display.wait_for(lambda: not [n for n in os.listdir(handed) if n.startswith("ambrel-job-")], 30,
                         "the handed ticket's folder removed once read")
        x, y, w, h = display.geometry(window)
        image = shot_until(display, "handed-job", lambda i: dark_pixels(i, (x, y + 120, x + 240, y + 300)) > 150)
        check(dark_pixels(image, (x, y + 120, x + 240, y + 300)) > 150,
              "the handed job's table shows no cells of the file")
        faults = screens.log_faults(open(errors).read())
        check(not faults, "the handed program's log tells of faults: " + " | ".join(faults[:3]))
    finally:
        if pid.isdigit():
            os.kill(int(pid), 9)

    # No display named at all: nor the backend the tests choose for GTK.
    no_display = {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "GDK_BACKEND")}
    run = subprocess.run([PROGRAM, "-script", TEMPLATE, CSV], env=no_display, cwd=display.folder,
                         capture_output=True, text=True, timeout=120)
    check(run.returncode == 255, f"without a display the handed job ended with status {run.returncode}")
    check("could not be handed to Ambrel" in run.stdout and "display" in run.stdout,
          f"without a display the job does not say why: {run.stdout!r}")
    check(not os.listdir(handed), f"a ticket was left behind: {os.listdir(handed)}")


def main():
    failures = []
    def graph_at_scale_2(display):
        graph_matches_export(display, 2)

    for step in (without_display, batch_job_handed_over, main_road, graph_matches_export, graph_at_scale_2):
        display = Display()
        try:
            step(display)
            print(f"ok   {step.__name__}")
        except AssertionError as fault:
            failures.append(step.__name__)
            print(f"FAIL {step.__name__}: {fault}")
        finally:
            display.close()
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
