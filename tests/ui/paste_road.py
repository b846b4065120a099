#!/usr/bin/python3
"""The clipboard and drags between the interactive program and other
programs under a real X server (Xvfb) with real input (XTEST through
xdotool): rows of comma-separated text another program (xclip) put on the
clipboard, pasted with Ctrl+V, become the table's cells; a PNG picture
another program copied, pasted onto the graph, shows on it; something on
the clipboard that nothing takes changes nothing and an alert says why; a graph of the graph
list dragged onto another program (a small GTK 4 drop target,
tests/ui/drop_target.py) reaches it as files, a PDF and a PNG.

    paste_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screens  # noqa: E402
from display import Display  # noqa: E402
from input_road import filled_document, quit_without_saving, stop, table_cells  # noqa: E402
from screens import changed_pixels, check, shot, shot_until  # noqa: E402

SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
screens.SHOTS = SHOTS
PROGRAM = os.path.abspath(sys.argv[1])
SOURCE = os.getcwd()
DROP_TARGET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "drop_target.py")
PICTURE = os.path.join(SOURCE, "tests", "data", "ui", "copied-picture.png")
# Where the drop target's window is put, right of the document's window.
TARGET_AT = (1300, 300)
ROWS = "time,level\n" + "".join(f"{i},{i * i % 17}.25\n" for i in range(40))


def copy_elsewhere(display, data, mime):
    """Another program (xclip) owns the clipboard, offering the bytes in one type."""
    path = os.path.join(display.folder, "copied")
    with open(path, "wb") as out:
        out.write(data)
    owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", mime, "-i", path],
                             env=display.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True)
    display.wait_for(lambda: mime in subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"],
                                                    env=display.env, capture_output=True, text=True).stdout,
                     10, "xclip to own the clipboard")
    display.settle(1.0)
    return owner


def new_document(display):
    display.start([PROGRAM], cwd=display.folder)
    window = display.wait_window("Untitled")
    display.settle(2.0)
    return display.geometry(window)


def paste_text(display):
    """Rows another program copied become columns; then an unknown type changes nothing."""
    _, _, w, h = new_document(display)
    empty, _ = shot(display, "10-empty-table")
    # The window takes the keys once it was clicked (no window manager here).
    display.click(100, h // 2)
    owner = copy_elsewhere(display, b"\x00\x01not for anyone", "application/x-unknown-data")
    try:
        before = screens.all_windows(display)
        display.key("ctrl+v")
        # An alert says why nothing was pasted; Return closes it.
        screens.read_alert(display, before, "11-unusable-paste-alert", "the unusable paste")
        unchanged, _ = shot(display, "11-unusable-paste")
        check(display.running(), "the program ended at the paste of unknown data")
        check(abs(table_cells(unchanged, w, h) - table_cells(empty, w, h)) < 300,
              "the paste of unknown data changed the table")
    finally:
        stop(owner)
    owner = copy_elsewhere(display, ROWS.encode(), "text/plain")
    try:
        display.key("ctrl+v")
        pasted = shot_until(display, "12-rows-pasted", lambda i: table_cells(i, w, h) > table_cells(empty, w, h) + 3000)
        check(table_cells(pasted, w, h) > table_cells(empty, w, h) + 3000, "the pasted rows show no cells")
    finally:
        stop(owner)
    quit_without_saving(display)


def paste_picture(display):
    """A PNG another program copied, pasted with the graph chosen, is drawn on it."""
    _, screen, box = filled_document(display)
    x0, y0, x1, y1 = box
    display.click((x0 + x1) // 2, (y0 + y1) // 2)
    display.settle(1.0)
    before, _ = shot(display, "20-before-picture")
    with open(PICTURE, "rb") as data:
        owner = copy_elsewhere(display, data.read(), "image/png")
    try:
        display.key("ctrl+v")
        shown = shot_until(display, "21-picture-pasted", lambda i: changed_pixels(before, i, box) > 2000)
        check(changed_pixels(before, shown, box) > 2000, "the pasted picture is not on the graph")
    finally:
        stop(owner)
    quit_without_saving(display)


def drag_graph_out(display):
    """The graph list's card of a graph dragged onto another program: a PDF, then a PNG."""
    filled_document(display)
    # On the graph's card in the list, below its name and clear of its buttons.
    card = (45, 90)
    for ending, start in (("pdf", b"%PDF"), ("png", b"\x89PNG")):
        output = os.path.join(display.folder, "received")
        if os.path.exists(output):
            os.remove(output)
        log = open(os.path.join(display.folder, "drop-target.log"), "w")
        target = subprocess.Popen(["/usr/bin/python3", DROP_TARGET, ending, output], env=display.env, stdout=log,
                                  stderr=subprocess.STDOUT, start_new_session=True)
        try:
            window = display.wait_window("Drop Target", 30)
            display.xdotool("windowmove", "--sync", window, *TARGET_AT)
            display.settle(0.8)
            to = (TARGET_AT[0] + 150, TARGET_AT[1] + 100)
            # The card takes a press once the pointer came over it.
            display.xdotool("mousemove", "--sync", card[0] + 20, card[1] + 10)
            display.settle(0.3)
            display.xdotool("mousemove", "--sync", *card)
            display.settle(0.5)
            display.xdotool("mousedown", 1)
            steps = 20
            for i in range(1, steps + 1):
                display.xdotool("mousemove", "--sync", card[0] + (to[0] - card[0]) * i // steps,
                                card[1] + (to[1] - card[1]) * i // steps)
                time.sleep(0.05)
            time.sleep(0.5)
            display.xdotool("mousemove", "--sync", to[0] + 3, to[1] + 3)
            time.sleep(0.5)
            display.xdotool("mouseup", 1)
            display.wait_for(lambda: os.path.exists(output) and os.path.getsize(output) > 0, 20,
                             f"the drop target to receive the graph's {ending} file")
            with open(output, "rb") as received:
                check(received.read(4) == start, f"the graph's {ending} file dropped is no {ending}")
            shot(display, "30-dropped-" + ending)
        finally:
            stop(target)
        check(display.running(), "the program ended after the drag")
    quit_without_saving(display)


def main():
    screens.run_steps([paste_text, paste_picture, drag_graph_out], Display)


if __name__ == "__main__":
    main()
