#!/usr/bin/python3
"""The presentations, the loupe and the cropping window of an axis, under a
real X server of two monitors side by side (the X.Org server's dummy driver,
no window manager) with real input (XTEST through xdotool), on a document of
two graphs (points, then lines):

- View > Presentation > Present in Window, chosen with the mouse, shows the
  current graph filling the first monitor (the document window hidden under
  it); the arrow keys go on to the second graph and back at once, with no
  click on the window first; Escape closes it and the document window shows
  as before;
- View > Presentation > Screen 2 (right) shows the graph filling the second
  monitor while the first keeps the document window as it was; the arrow
  keys go through the graphs there, Escape ends it;
- View > Loupe, the pointer on a marker: a loupe opens over the window and
  shows that marker magnified (more of its ink in the loupe than the whole
  graph has); the pointer leaving the graph takes it away;
- a rectangle dragged over the graph crops both axes, and the document
  saved and opened again; the pointer under the x axis opens the cropping
  window (its dark band, slider and ticks); the right end of its filled part
  dragged to the right widens the crop, which the document saved and read
  back holds; the wheel over the slider widens the crop at both ends; Ctrl+Z
  brings the crop back as it was, as one step;
- a right click on the graph presented on the second monitor opens the
  graph's own context menu on that monitor, nothing logged.

    present_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import re
import plistlib
import shutil
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (all_windows, changed_pixels, check, dark_pixels, # noqa: E402
                     runs, save_through_panel, shot, shot_until)

PROGRAM = screens.road_arguments()
DOCUMENT = os.path.join(os.getcwd(), "examples", "two-graphs.ambrls")
SCREEN = (1600, 1000)
# The document's window (it stores no size: as large as a new window at
# the screen's corner, then made 1380 x 820 so that the graph's page of
# 400 x 260 points fits its pane): the graph's plot region and the marker
# at (3, 0.1) in it (the cropping window opens just under its x axis).
WINDOW = (0, 0, 1380, 820)
PLOT = (1048, 126, 1359, 333)
MARKER = (1218, 211)
# The View menu's Presentation submenu, its item for a window and its item for the second monitor.
PRESENTATION, IN_WINDOW, SECOND_SCREEN = "Presentation", "Present in Window", "Screen 2 (right)"


def ink_mask(image):
    return (image < 160).all(axis=2)


def open_document(display):
    doc = os.path.join(display.folder, "two.ambrls")
    shutil.copy(DOCUMENT, doc)
    display.start([PROGRAM, doc], cwd=display.folder)
    window = display.wait_window("two.ambrls")
    # Room for the graph's page (400 by 260 points) in its pane, which
    # would show a larger page with scrollers.
    display.xdotool("windowsize", "--sync", window, WINDOW[2], WINDOW[3])
    display.settle(1.0)
    shot_until(display, "00-document", lambda i: ink_mask(i[PLOT[1]:PLOT[3], PLOT[0]:PLOT[2]]).sum() > 500)
    # The thumbnails come from the background: the window once it stays the same.
    previous, _ = shot(display, "00-document")
    for _ in range(20):
        display.settle(0.5)
        now, _ = shot(display, "00-document")
        if changed_pixels(previous, now, WINDOW) == 0:
            break
        previous = now
    return window, now


def presentation(display):
    window, document = open_document(display)
    before = all_windows(display)
    screens.submenu_titled(display, "View", PRESENTATION, IN_WINDOW, "p01")
    display.wait_for(lambda: all_windows(display) - before, 15, "the presentation window")

    def filling(image):
        # The graph's ink spread over the screen: far beyond the document window.
        ink = ink_mask(image[30:, :])
        cols = np.where(ink.any(axis=0))[0]
        rows = np.where(ink.any(axis=1))[0]
        return len(cols) and cols.max() - cols.min() > 0.7 * SCREEN[0] and rows.max() - rows.min() > 0.7 * SCREEN[1]

    shown = shot_until(display, "p02-presented", filling)
    check(filling(shown), "the presented graph does not fill the screen")
    # White along the screen's bottom: the window covers the screen (not the bare server's black).
    check(int((shown[-12:, :] > 240).all(axis=2).sum()) > 0.95 * 12 * SCREEN[0], "the presentation does not cover the screen")
    # Chosen with the mouse, the window takes the keys at once (no click on it first).
    display.key("Right")

    def lines_shown(image):
        # The second graph draws a line, not markers: many more ink pixels in long rows
        # (counted away from the menu bar's menus: a key opening one is no next graph).
        return changed_pixels(shown, image, (400, 250, SCREEN[0], SCREEN[1])) > 2000
    second = shot_until(display, "p03-next-graph", lines_shown)
    check(lines_shown(second), "the right arrow did not go on to the second graph")
    display.key("Left")
    back = shot_until(display, "p04-first-again", lambda i: changed_pixels(shown, i, (0, 30) + SCREEN) < 500)
    check(changed_pixels(shown, back, (0, 30) + SCREEN) < 500, "the left arrow did not come back to the first graph")
    display.key("Escape")
    display.wait_for(lambda: not (all_windows(display) - before), 15, "the presentation window closing")
    after = shot_until(display, "p05-escaped", lambda i: changed_pixels(document, i, (0, 90, 1380, 820)) < 300)
    check(changed_pixels(document, after, (0, 90, 1380, 820)) < 300, "the document window is not as it was")
    check((0, 0) + tuple(display.geometry(window)[2:]) == WINDOW, "the document window moved")
    check(display.running(), "the program ended")
    screens.no_faults(display)


def loupe(display):
    window, document = open_document(display)
    screens.choose(display, "View", "Loupe")
    display.xdotool("mousemove", "--sync", MARKER[0] - 40, MARKER[1] + 40)
    display.settle(0.3)
    display.xdotool("mousemove", "--sync", *MARKER)

    def glass(image):
        return changed_pixels(document, image, (0, 24, 1380, 820)) > 8000
    magnified = shot_until(display, "l01-loupe", glass)
    check(glass(magnified), "no loupe over the window")
    # The marker's ring: its ink in the graph against the ink the loupe's
    # magnified circle shows (what changed away from the plot: the ring,
    # and a few tick labels of the magnified axis).
    marker_ink = int(ink_mask(document[MARKER[1] - 8:MARKER[1] + 8, MARKER[0] - 8:MARKER[0] + 8]).sum())
    changed = (np.abs(magnified[:770, :1300] - document[:770, :1300]).sum(axis=2) > 30)
    changed[PLOT[1] - 5:PLOT[3] + 25, PLOT[0] - 60:PLOT[2] + 5] = False
    loupe_ink = int((ink_mask(magnified[:770, :1300]) & changed).sum())
    check(marker_ink > 10, f"the marker shows {marker_ink} ink pixels in the graph")
    check(loupe_ink > 4 * marker_ink, f"the loupe shows {loupe_ink} ink pixels, the marker in the graph {marker_ink}")
    # Off the graph the loupe goes.
    display.xdotool("mousemove", "--sync", 60, 300)
    gone = shot_until(display, "l02-loupe-gone", lambda i: not glass(i))
    check(not glass(gone), "the loupe stayed after the pointer left the graph")
    screens.no_faults(display)


def crops_x(saved):
    """The crop ranges of the x axes in the saved document, graph by graph:
    the texts of their main axes' "Crop X"."""
    found = []

    def walk(value):
        if isinstance(value, dict):
            for key, inner in value.items():
                if key == "Crop X":
                    found.append(inner)
                walk(inner)
        elif isinstance(value, list):
            for inner in value:
                walk(inner)
    folder = os.path.join(saved, "Graphs")
    for name in sorted(os.listdir(folder)):
        try:
            walk(plistlib.load(open(os.path.join(folder, name), "rb")))
        except plistlib.InvalidFileException:
            continue
    check(found, "the saved document holds no crop of an x axis")
    return found


def bounds(text):
    low, high = text.replace("\u2212", "-").replace("\u221e", "inf").split(",")
    return float(low), float(high)


def the_cropped(crops, what):
    """The bounds of the one cropped x axis among the graphs' crops."""
    cropped = [bounds(text) for text in crops if bounds(text) != (float("-inf"), float("inf"))]
    check(len(cropped) == 1, f"{what} gave the x crops {crops}")
    return cropped[0]


def open_cropping_window(display):
    """The graph cropped by a rectangle dragged over it (saved), and the
    cropping window opened under the x axis: the screenshots of the cropped
    graph and of the window, the saved crops, the saved document's path and
    the slider's filled part (its row and its ends on the screen)."""
    window, document = open_document(display)
    saved = os.path.join(display.folder, "cropped.ambrl")
    # A rectangle dragged over the graph crops both axes (one undo step).
    display.drag(PLOT[0] + 60, PLOT[1] + 18, PLOT[2] - 80, PLOT[3] - 27)

    def zoomed(image):
        # Changed, and the band the drag shows while it lasts is gone.
        part = image[PLOT[1]:PLOT[3], PLOT[0]:PLOT[2]]
        return changed_pixels(document, image, PLOT) > 500 and int(((part[:, :, 2] - part[:, :, 0]) > 60).sum()) < 50
    cropped = shot_until(display, "c01-cropped", zoomed)
    save_through_panel(display, "ctrl+shift+s", saved)
    first = crops_x(saved)
    # The rectangle's crop is a step of its own: the gestures that follow are the next ones.
    # Under the x axis: the cropping window opens over it.
    display.xdotool("mousemove", "--sync", 1190, 339)
    display.settle(0.2)
    display.xdotool("mousemove", "--sync", 1200, 344)
    floating = shot_until(display, "c02-cropping-window", cropping_window_shown)
    check(cropping_window_shown(floating), "the cropping window did not open under the x axis")
    # The slider: the white-framed row with the filled (white) part.
    # The slider runs along the axis, right of the window's two buttons.
    slider = (PLOT[0] - 2, BAND[1], PLOT[2] + 2, BAND[3])
    part = floating[slider[1]:slider[3], slider[0]:slider[2]]
    white = (part.min(axis=2) > 240)
    # Its longest white run along a row: the filled part (the frame's lines are antialiased grey).
    longest = [max((b - a for a, b in runs(white[r], 1)), default=0) for r in range(white.shape[0])]
    row = int(np.argmax(longest))
    filled = max(runs(white[row], 1), key=lambda r: r[1] - r[0])
    check(filled[1] - filled[0] > 30, f"the filled part of the slider is {filled[1] - filled[0]} pixels wide")
    return cropped, floating, first, saved, (slider[1] + row, slider[0] + filled[0], slider[0] + filled[1] - 1)


BAND = (980, 335, 1372, 378)  # below the graph's frame: where the cropping window lies


def cropping_window_shown(image):
    part = image[BAND[1]:BAND[3], BAND[0]:BAND[2]]
    dark = int((part.max(axis=2) < 140).sum())
    white = int((part.min(axis=2) > 240).sum())
    return dark > 5000 and white > 800


def undo_gives_back(display, saved, first, cropped):
    """Away from the axis, the window closes; Undo takes back the gesture
    alone, as one step, and brings the rectangle's crop back."""
    display.xdotool("mousemove", "--sync", 60, 300)
    display.settle(1.2)
    closed = shot_until(display, "c04-closed", lambda i: not cropping_window_shown(i))
    check(not cropping_window_shown(closed), "the cropping window stayed open after the pointer left it")
    display.key("ctrl+z")
    display.settle(1.0)
    display.key("ctrl+s")
    display.settle(2.0)
    # (A save writes a changed graph under a new file name: the crops are compared as a set.)
    check(sorted(crops_x(saved)) == sorted(first), f"Undo gave the crops {crops_x(saved)}, not {first}")
    back = shot_until(display, "c05-undone", lambda i: changed_pixels(cropped, i, PLOT) < 300)
    check(changed_pixels(cropped, back, PLOT) < 300, "the graph after Undo is not the cropped one")
    screens.no_faults(display)


def cropping_window(display):
    cropped, floating, first, saved, (y, _, end) = open_cropping_window(display)
    was_low, was_high = the_cropped(first, "the dragged rectangle")
    # The right end of the filled part dragged to the right.
    display.drag(end - 1, y, end + 35, y, steps=10)
    widened = shot_until(display, "c03-dragged", lambda i: changed_pixels(floating, i, BAND) > 40)
    check(changed_pixels(floating, widened, BAND) > 40, "the dragged end did not move")
    display.key("ctrl+s")
    display.settle(2.0)
    second = crops_x(saved)
    check(sorted(second) != sorted(first), f"the drag did not change the saved crop ({first})")
    low, high = the_cropped(second, "the dragged end")
    # The left end stays (within one step of the rounding to a readable value at the new scale).
    check(high > was_high + 0.2 and abs(low - was_low) < 0.0101,
          f"the crop went from {was_low},{was_high} to {low},{high}, not wider on the right")
    undo_gives_back(display, saved, first, cropped)


def cropping_wheel(display):
    """The wheel over the cropping window's slider: up widens the crop about
    its middle, both ends outward; the clicks of one gesture are one undo step."""
    cropped, floating, first, saved, (y, start, end) = open_cropping_window(display)
    was_low, was_high = the_cropped(first, "the dragged rectangle")
    display.xdotool("mousemove", "--sync", (start + end) // 2, y)
    for _ in range(3):
        display.xdotool("click", 4)
        time.sleep(0.05)
    widened = shot_until(display, "w03-wheeled", lambda i: changed_pixels(floating, i, BAND) > 40)
    check(changed_pixels(floating, widened, BAND) > 40, "the wheel over the slider changed nothing in it")
    display.key("ctrl+s")
    display.settle(2.0)
    low, high = the_cropped(crops_x(saved), "the wheel")
    # Outward at both ends by about as much (each end rounds to a readable value).
    check(low < was_low and high > was_high, f"the wheel took the crop from {was_low},{was_high} to {low},{high}")
    grown_left, grown_right = was_low - low, high - was_high
    check(0.5 < grown_left / grown_right < 2,
          f"the wheel widened the crop by {grown_left} on the left and {grown_right} on the right")
    undo_gives_back(display, saved, first, cropped)


def ink_on_second(image):
    """A white presentation over the second monitor (the bare server shows
    black), the graph's ink spread over it."""
    part = image[:, SCREEN[0]:]
    if int((part > 240).all(axis=2).sum()) < 0.8 * SCREEN[0] * SCREEN[1]:
        return False
    ink = ink_mask(part)
    cols, rows = np.where(ink.any(axis=0))[0], np.where(ink.any(axis=1))[0]
    return bool(len(cols)) and cols.max() - cols.min() > 0.7 * SCREEN[0] and rows.max() - rows.min() > 0.7 * SCREEN[1]


def presented_context_menu(display):
    """A right click on the graph presented on the second monitor opens the
    graph's own context menu (its coordinates, its groups and more below
    the undo and redo items), on that monitor at its right edge, with
    nothing logged; Escape closes it and Escape ends the presentation."""
    open_document(display)
    screens.submenu_titled(display, "View", PRESENTATION, SECOND_SCREEN, "m01")
    shown = shot_until(display, "m02-on-second-screen", ink_on_second)
    check(ink_on_second(shown), "the graph does not fill the second monitor")
    before = all_windows(display)
    display.click(SCREEN[0] + SCREEN[0] // 2, SCREEN[1] // 2, button=3)
    _, (left, top, right, bottom), rows = screens.popup_rows(display, before, "m03-context-menu")
    check(SCREEN[0] <= left and right <= 2 * SCREEN[0] and 0 <= top and bottom <= SCREEN[1],
          f"the context menu is not on the second monitor: {(left, top, right, bottom)}")
    # Undo, Redo, the coordinates, the Graph Style group, Add Text Label and the Copy group.
    check(len(rows) >= 6, f"the context menu shows {len(rows)} rows, not the graph's items below undo and redo")
    screens.no_faults(display)
    display.key("Escape")
    display.wait_for(lambda: not (all_windows(display) - before), 10, "the context menu to close")
    display.key("Escape")
    ended = shot_until(display, "m04-ended", lambda i: not ink_on_second(i))
    check(not ink_on_second(ended), "Escape did not end the presentation on the second monitor")


def second_screen(display):
    """Presentation > the second screen, chosen with the mouse: the graph
    fills the second monitor, the document window stays as it was on the
    first; the arrow keys go through the graphs there and Escape ends it."""
    window, document = open_document(display)
    listed = os.path.join(display.folder, "screens.log")
    screen_list = display.wait_for(lambda: os.path.exists(listed) and open(listed).read().splitlines(), 20,
                                   "the program's list of screens")
    # Each screen as the program lists it: its place, its size in pixels and,
    # where the display says it, its width in millimetres.
    check(re.search(r"2 screen\(s\): 1 at 0,0 1600x1000( \d+mm)?; 2 at 1600,0 1600x1000( \d+mm)?;", screen_list[-1]),
          f"the program sees the screens as {screen_list[-1]!r}")
    second = (SCREEN[0], 0, 2 * SCREEN[0], SCREEN[1])
    before = shot(display, "s00-before")[0]
    check(not ink_on_second(before), "the second monitor shows a graph before the presentation")
    screens.submenu_titled(display, "View", PRESENTATION, SECOND_SCREEN, "s01")
    shown = shot_until(display, "s02-on-second-screen", ink_on_second)
    check(ink_on_second(shown), "the graph does not fill the second monitor")
    # The first monitor: the document window as it was, nothing over the rest of it.
    check(changed_pixels(document, shown, (0, 90, 1380, 820)) < 300, "the document window changed")
    check(display.geometry(window)[:2] == (0, 0), "the document window moved")
    # Beside and below the document window the bare server's black shows.
    beside = int((shown[:, WINDOW[2] + 10:SCREEN[0]] > 240).all(axis=2).sum())
    below = int((shown[WINDOW[3] + 10:, :SCREEN[0]] > 240).all(axis=2).sum())
    check(beside + below < 1000, "the presentation covers the first monitor too")
    # The keys go to the presentation at once.
    display.key("Right")
    following = shot_until(display, "s03-next-graph", lambda i: changed_pixels(shown, i, second) > 3000)
    check(changed_pixels(shown, following, second) > 3000, "the right arrow did not go on to the second graph there")
    display.key("Escape")
    ended = shot_until(display, "s04-ended", lambda i: not ink_on_second(i))
    check(not ink_on_second(ended), "Escape did not end the presentation on the second monitor")
    check(changed_pixels(document, ended, (0, 90, 1380, 820)) < 300, "the document window is not as it was")
    check(display.running(), "the program ended")
    screens.no_faults(display)


def main():
    def two_monitors():
        # Two monitors side by side, each of SCREEN's size; the program lists
        # the screens it sees.
        display = Display(2 * SCREEN[0], SCREEN[1], monitors=2)
        display.env["AMBREL_SCREEN_LOG"] = os.path.join(display.folder, "screens.log")
        return display
    screens.run_steps((presentation, loupe, cropping_window, cropping_wheel, second_screen, presented_context_menu),
                      two_monitors)


if __name__ == "__main__":
    main()
