#!/usr/bin/python3
"""Copying and exporting the graph under a real X server (Xvfb) with real
input (XTEST through xdotool), read back as another program sees them:
Ctrl+C after a click in the graph puts the graph on the clipboard (PDF,
PNG, TIFF, SVG and its text), after a click in the table the table's cells;
a press with the right button on the graph makes Edit › Copy copy the
graph; the program writes no notes of its own to standard error and ends
as soon as its windows are gone. Export Graph's chooser shows the export's
controls: its format list gives the name its ending, a 300 dpi PNG is
written at 300 dpi, and a resolution no bitmap can have is told in an
alert with nothing written. Printed to a file, the graph is in the middle
of the page. A damaged document's path typed in the open chooser gives
the alert a double click on it gives.

    copy_export_road.py AMBREL [SCREENSHOT_FOLDER]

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
from PIL import Image  # noqa: E402
from screens import all_windows, check, choose, filled_document, read_alert, shot  # noqa: E402

screens.SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
PROGRAM = os.path.abspath(sys.argv[1])
SOURCE = os.getcwd()
CSV = os.path.join(SOURCE, "examples", "measurements.csv")
TEMPLATE = os.path.join(SOURCE, "examples", "signal.ambrls")
GRAPH_TYPES = ("application/pdf", "image/png", "image/tiff", "image/svg+xml", "text/plain")


def clipboard_targets(display):
    out = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"], env=display.env,
                         capture_output=True, text=True, timeout=30).stdout
    return set(out.split())


def clipboard(display, mime):
    read = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", mime], env=display.env,
                          capture_output=True, timeout=30)
    check(read.returncode == 0, f"xclip could not read {mime}: {read.stderr!r}")
    return read.stdout


def graph_on_clipboard(display, what):
    """The clipboard offers the graph in every form, each what it says it is."""
    display.wait_for(lambda: set(GRAPH_TYPES) <= clipboard_targets(display), 10, f"the graph on the clipboard ({what})")
    magic = {"application/pdf": b"%PDF", "image/png": b"\x89PNG", "image/tiff": (b"II*\x00", b"MM\x00*")}
    for mime, start in magic.items():
        check(clipboard(display, mime).startswith(start), f"the clipboard's {mime} is not one ({what})")
    svg = clipboard(display, "image/svg+xml")
    check(b"<svg" in svg[:400] and svg.rstrip().endswith(b"</svg>"), f"the clipboard's SVG is not SVG ({what})")
    # The graph's title and an axis title are in the SVG as text.
    check(b"Measured signal" in svg and b"Time (s)" in svg, f"the SVG does not hold the graph's titles ({what})")
    check(clipboard(display, "text/plain") == svg, f"the clipboard's text is not the SVG's source ({what})")


def ends_at_once(display):
    """Ctrl+Q with nothing unsaved: the program ends as its windows go."""
    display.xdotool("mousemove", "--sync", 60, 40)
    display.key("ctrl+q")
    display.wait_for(lambda: not display.windows("filled.ambrl"), 10, "the window to close")
    gone = time.time()
    status = display.wait_exit(10)
    took = time.time() - gone
    check(status == 0, f"the program did not end with status 0: {status}")
    check(took < 0.5, f"the program ran on {took:.2f} s after its windows were gone")


def copy_graph_and_cells(display):
    _, _, (left, top, right, bottom) = filled_document(display, PROGRAM, CSV, TEMPLATE, "01-document")
    # A click in the graph (on its title, which selects nothing) and Ctrl+C: the graph.
    display.click((left + right) // 2, top + 6)
    display.settle(0.5)
    display.key("ctrl+c")
    graph_on_clipboard(display, "Ctrl+C in the graph")
    # A click on a row of the table (the second, at 0.25 s) and Ctrl+C: the row's values, as text only.
    display.click(86, 165)
    display.settle(0.5)
    display.key("ctrl+c")
    display.wait_for(lambda: b"0.2669" in clipboard(display, "text/plain"), 10, "the row on the clipboard")
    check("image/svg+xml" not in clipboard_targets(display), "the table's copy still offers the graph")
    # Edit › Copy Graph's key, wherever the user works: the graph.
    display.key("ctrl+shift+c")
    graph_on_clipboard(display, "Shift+Ctrl+C after a click in the table")
    display.click(86, 165)
    display.settle(0.5)
    display.key("ctrl+c")
    display.wait_for(lambda: "image/svg+xml" not in clipboard_targets(display), 10, "the row on the clipboard again")
    # A press with the right button on the graph, the menu closed, and Edit › Copy: the graph again.
    before = all_windows(display)
    display.click((left + right) // 2, (top + bottom) // 2, button=3)
    display.wait_for(lambda: all_windows(display) - before, 10, "the graph's context menu")
    display.settle(0.5)
    shot(display, "02-context-menu")
    display.key("Escape")
    display.wait_for(lambda: not (all_windows(display) - before), 10, "the context menu to close")
    choose(display, "Edit", "Copy")
    graph_on_clipboard(display, "Edit > Copy after a right press on the graph")
    ends_at_once(display)
    screens.no_faults(display)
    notes = [line for line in display.program_log().splitlines()
             if line.strip() and not screens.HARMLESS.search(line)]
    check(not notes, "the program wrote to standard error:\n" + "\n".join(notes))


# The export chooser's controls along its bottom (screen pixels): the
# resolution's pop-up at the left, the format list at the right.
RESOLUTION_POP_UP = (125, 337)
FORMAT_LIST = (1555, 337)
RESOLUTIONS = ("72", "144", "150", "300", "600")
FORMATS = ("PDF", "SVG", "EPS", "PNG", "TIFF", "JPEG")


def pick(display, at, index, name):
    """Opens the pop-up and picks its item by the keys (the list opens on its first item),
    once the list shows: keys sent before it opens would go to the chooser."""
    closed, _ = shot(display, name + "-closed")
    x, y = at
    h, w = closed.shape[:2]
    around = (max(x - 150, 0), max(y - 150, 0), min(x + 150, w), min(y + 150, h))
    display.click(*at)
    opened = screens.shot_until(display, name, lambda i: screens.changed_pixels(closed, i, around) > 200)
    check(screens.changed_pixels(closed, opened, around) > 200, f"the pop-up at {at} did not open")
    display.settle(0.3)
    for _ in range(index):
        display.key("Down")
    display.key("Return")
    display.settle(0.8)


def open_export_chooser(display, typed):
    display.key("ctrl+shift+e")
    display.wait_window("Export Graph")
    display.settle(1.5)
    display.key("ctrl+a")
    display.type(typed)
    display.settle(0.3)


def export_300_dpi(display):
    """The format list gives the typed name the PNG ending; 300 dpi is what the PNG has."""
    _, _, (left, top, right, bottom) = filled_document(display, PROGRAM, CSV, TEMPLATE, "10-document")
    open_export_chooser(display, os.path.join(display.folder, "graph.pdf"))
    pick(display, FORMAT_LIST, FORMATS.index("PNG"), "11-formats")
    pick(display, RESOLUTION_POP_UP, RESOLUTIONS.index("300"), "12-resolutions")
    shot(display, "13-chosen")
    display.click(400, 14)  # back in the name, where Return saves
    display.key("Return")
    written = os.path.join(display.folder, "graph.png")
    display.wait_for(lambda: os.path.exists(written) and os.path.getsize(written) > 0, 20, "the exported PNG")
    display.settle(1.0)
    check(not os.path.exists(os.path.join(display.folder, "graph.pdf")), "the typed PDF name was written too")
    picture = Image.open(written)
    dpi = picture.info.get("dpi", (0, 0))
    check(abs(dpi[0] - 300) < 1 and abs(dpi[1] - 300) < 1, f"the PNG says {dpi} dpi, not 300")
    # The graph on the screen is (right - left) pixels wide at 72 dpi: 300/72 times that, within the frame's points.
    expected = (right - left) * 300 / 72
    check(abs(picture.size[0] - expected) < 0.05 * expected, f"the PNG is {picture.size}, not about {expected:.0f} wide")
    # The next export starts from these choices: the chooser proposes PNG.
    open_export_chooser(display, os.path.join(display.folder, "again"))
    shot(display, "14-again")
    display.key("Return")
    display.wait_for(lambda: os.path.exists(os.path.join(display.folder, "again.png")), 20, "the second PNG")
    again = Image.open(os.path.join(display.folder, "again.png"))
    check(abs(again.info.get("dpi", (0, 0))[0] - 300) < 1, "the second export did not keep 300 dpi")


def impossible_resolution(display):
    """A resolution kept in the settings that gives a bitmap too large is told, and nothing is written."""
    settings = os.path.join(display.env.get("XDG_CONFIG_HOME", os.path.join(display.home, ".config")), "ambrel",
                            "preferences.plist")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    with open(settings, "wb") as out:
        plistlib.dump({"Export DPI": "36000", "Export Format": 4.0}, out)
    filled_document(display, PROGRAM, CSV, TEMPLATE, "20-document")
    target = os.path.join(display.folder, "huge.png")
    open_export_chooser(display, target)
    shot(display, "21-huge-chosen")
    before = all_windows(display)
    display.key("Return")
    read_alert(display, before, "22-too-large", "a bitmap too large")
    check(not os.path.exists(target), "a file was written for a bitmap no one can have")
    check("could not be exported" in display.program_log() and "pixels a side" in display.program_log(),
          "the alert does not say why:\n" + display.program_log()[-1500:])


def print_centred(display):
    """Ctrl+P, "Print to File": one page with the graph in its middle, at its own size."""
    _, _, (left, top, right, bottom) = filled_document(display, PROGRAM, CSV, TEMPLATE, "30-document")
    printed = os.path.join(display.folder, "output.pdf")
    display.key("ctrl+p")
    dialog = display.wait_window("Print", 30)
    display.settle(2.0)
    x, y, w, h = display.geometry(dialog)
    display.click(x + 100, y + 90)  # the printer list's first row, "Print to File"
    display.settle(1.5)
    shot(display, "31-print-dialog")
    display.click(x + w - 50, y + h - 29)  # Print
    display.wait_for(lambda: os.path.exists(printed) and os.path.getsize(printed) > 1000, 30, "the printed file")
    display.settle(1.0)
    page = os.path.join(display.folder, "page")
    subprocess.run(["pdftoppm", "-r", "72", "-png", "-singlefile", printed, page], check=True, timeout=60)
    ink = np.asarray(Image.open(page + ".png").convert("L")) < 200
    rows, cols = np.where(ink)
    check(len(rows) > 500, "the printed page is blank")
    high, wide = ink.shape
    middle = ((cols.min() + cols.max()) / 2, (rows.min() + rows.max()) / 2)
    check(abs(middle[0] - wide / 2) < 20 and abs(middle[1] - high / 2) < 20,
          f"the graph's ink is centred at {middle} on a page of {wide} x {high} points")
    # At its own size: about as wide as on the screen (one pixel a point there).
    check(abs((cols.max() - cols.min()) - (right - left)) < 40,
          f"the printed graph is {cols.max() - cols.min()} points wide, on the screen {right - left}")


def typed_damaged_path(display):
    """Ctrl+O, a damaged document's path typed and Return: the alert says it could not be opened."""
    for name, make in (("damaged.ambrl", lambda p: (os.makedirs(p), open(os.path.join(p, "junk"), "w").write("x"))),
                       ("damaged.ambrls", lambda p: open(p, "w").write("not a document"))):
        path = os.path.join(display.folder, name)
        make(path)
    display.start([PROGRAM], cwd=display.folder)
    display.wait_window("Untitled")
    display.settle(2.0)
    for index, name in enumerate(("damaged.ambrl", "damaged.ambrls")):
        display.key("ctrl+o")
        display.wait_window("Open")
        display.settle(1.0)
        display.type(os.path.join(display.folder, name))
        display.settle(0.3)
        before = all_windows(display)
        display.key("Return")
        read_alert(display, before - set(display.windows("Open")), f"4{index}-damaged-{name}", f"the damaged {name}")
        check(f"\u201C{name}\u201D could not be opened." in display.program_log(),
              f"the alert of {name} does not say it could not be opened:\n" + display.program_log()[-1000:])


def main():
    screens.run_steps([copy_graph_and_cells, export_300_dpi, impossible_resolution, print_centred, typed_damaged_path],
                      Display)


if __name__ == "__main__":
    main()
