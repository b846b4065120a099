#!/usr/bin/python3
"""A fit's own panel and the animation's frames, under a real X server
(Xvfb) with real input (XTEST through xdotool).

A CSV of ten points near y = 1 + 2x + 0.05x² opened, a graph added and a fit added
through the Commands menu, X and Y picked in its row. The row shows the
fitted function and the parameter table. Arbitrary picked as the function
type, "a+b*x" typed as the expression: the constants' rows come, one per
constant, with their value fields; "3" typed as b's value and b's box
unchecked, the next fit holds b at 3. The export pop-up's Copy Parameters
puts the table on the clipboard (another program reads it there): b is 3,
a the mean of y - 3x. Quadratic picked next: the "Fitted Function"
readout shows the quadratic at once, and the row's box holds its panel
under its title (the tabs of its settings never over the title band).
Polynomial picked then: the line of its order comes under the type's.
Then the document's animation, at the foot of the definitions, opened by
its triangle (closed while its slider has no name): Commands › Function
(chosen by its title, as every menu item here) adds a function, and
File › Create Movie… before the slider has a name opens no movie window
but an alert that says so. The slider named "t" and the
duration typed as 1 second in their fields, "12+10*sin(20*x+6*t)" typed as
the function: Play moves the graph for about a second and the picture then
stands (the loop off); Loop ticked, Play runs on past the end until Play
(now Stop) stops it. File › Save Movie Frames…: the desktop's chooser with
the frame rate's choice, a name typed, and the frames file written: 31
frames of t from 0 to 1 in one second at 30 a second. File › Create
Movie… opens the movie window on them, Next Frame changes its picture,
Save Movie… writes an H.264 movie whose frames 0, 15 and 30 (decoded by
ffmpeg) all differ, and Ctrl+W closes the window.
Then File › Print (Ctrl+P) twice to the print
dialog's "Print to File": its Graph tab's Print Crop Marks on at the
first print, the page with marks at the graph's corners; turned off, the
next page without them.

    fit_movie_road.py AMBREL [SHOTS_FOLDER]"""
import os
import re
import subprocess
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import all_windows, changed_pixels, check, choose, dark_pixels, pick_from_pop_up, shot, shot_until  # noqa: E402
from guide_road import Road  # noqa: E402

PROGRAM = screens.road_arguments()
# The fit's Function Type pop-up: Quadratic and Arbitrary among its titled items (Scale first).
QUADRATIC_ITEM, POLYNOMIAL_ITEM, ARBITRARY_ITEM = 2, 4, 6
# The document's animation, under its definitions, by what its controls are read out as.
ANIMATION_CONTROLS = ("Animation Name", "Animation Value", "Play Animation", "Loop Animation", "Animation Duration")
# A function of the animation's slider t, drawn over the fit's points.
FUNCTION = "12+10*sin(20*x+6*t)"
# 0 to 1 in one second at 30 frames a second, both ends.
FRAMES = 31
# The print dialog's own tab of the graph's options (after General and
# Page Setup) and its Print Crop Marks box, from the dialog's top left.
GRAPH_TAB, CROP_BOX = (214, 17), (24, 60)
XS = list(range(10))
YS = [round(2 * x + 1 + 0.05 * x * x + (0.3 if x % 2 else -0.2), 4) for x in XS]


def clipboard_text(display):
    read = subprocess.run(["xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-o"], env=display.env,
                          capture_output=True, text=True, timeout=30)
    return read.stdout


def parameters(text):
    """The copied table's lines "name<TAB>value" as {name: value}."""
    found = {}
    for line in text.splitlines():
        name, _, value = line.partition("\t")
        found[name] = value
    return found


def number(text):
    return float(text.replace("\u2212", "-"))


def copy_parameters(display, lines, widgets, name):
    """The export pop-up's last item, Copy Parameters; the clipboard's text."""
    lines.at("Export")
    x, y, w, h = widgets.now()["Export"]
    at = win.at(x + w // 2, y + h // 2)
    before = all_windows(display)
    display.click(*at)
    _, _, rows = screens.popup_rows(display, before, name)
    check(len(rows) > 5, f"the export pop-up shows {len(rows)} rows")
    a, b, left = rows[-1]
    display.click(left + 8, (a + b) // 2)
    display.settle(0.5)
    return clipboard_text(display)


def fit_panel(display):
    global win
    road = Road(display, "f", "x,y\n" + "".join(f"{x},{y}\n" for x, y in zip(XS, YS)))
    # Room for the fit's tall row.
    display.xdotool("windowsize", "--sync", road.window, 1560, 980)
    display.settle(0.8)
    _, _, road.w, road.h = display.geometry(road.window)
    screens.room_for_commands(display, road.w, road.h, 760, "f-room")
    lines = road.add("Fit", "fit")
    pick_from_pop_up(display, "f02-x-pop-up", lines.at("X"), 1)
    pick_from_pop_up(display, "f03-y-pop-up", lines.at("Y"), 2)
    widgets, win = lines.widgets, lines.window
    lines.at("Fitted Function")  # scrolled back into sight

    def in_sight(name):
        lines.at(name)
        return widgets.now()[name]

    def readout_box():
        x, y, w, h = in_sight("Fitted Function")
        x0, y0 = win.at(x, y)
        return x0, y0, x0 + w, y0 + h
    linear = shot_until(display, "f04-linear", lambda i: dark_pixels(i, readout_box()) > 40)
    check(dark_pixels(linear, readout_box()) > 40, "the Fitted Function readout is empty")
    copied = parameters(copy_parameters(display, lines, widgets, "f05-export-linear"))
    check("Slope" in copied and "SE Slope" in copied, f"the copied table lacks the slope and its error: {copied}")
    slope = float(np.polyfit(XS, YS, 1)[0])
    check(abs(number(copied["Slope"]) - slope) < 1e-4, f"the copied slope is {copied['Slope']}, not {slope:.6g}")

    # An expression with two constants; b held at a value typed into its row.
    pick_from_pop_up(display, "f06-type-pop-up", lines.at("Function Type"), ARBITRARY_ITEM)
    display.click(*lines.at("Expression"))
    display.settle(0.6)
    display.key("ctrl+a")
    display.type("a+b*x")
    display.key("Return")
    display.wait_for(lambda: "b" in widgets.now() and "Optimize b" in widgets.now(), 20, "the constants' rows")
    shot(display, "f07-constants")
    x, y, w, h = in_sight("b")
    display.click(*win.at(x + w // 2, y + h // 2))
    display.settle(0.6)
    display.key("ctrl+a")
    display.type("3")
    display.key("Return")
    display.settle(1.0)
    x, y, w, h = in_sight("Optimize b")
    display.click(*win.at(x + 8, y + h // 2))
    display.settle(1.0)
    shot(display, "f08-b-held")
    copied = parameters(copy_parameters(display, lines, widgets, "f09-export-arbitrary"))
    mean = sum(y - 3 * x for x, y in zip(XS, YS)) / len(XS)
    check("a" in copied and "b" in copied, f"the copied table lacks the constants: {copied}")
    check(abs(number(copied["b"]) - 3) < 1e-9, f"b is {copied['b']}, not the 3 typed")
    check(abs(number(copied["a"]) - mean) < 1e-4, f"a is {copied['a']}, not {mean:.6g} (b held at 3)")

    # Quadratic: the readout follows at once, the box holds the relaid panel.
    before = shot(display, "f10-before-quadratic")[0]
    pick_from_pop_up(display, "f11-type-pop-up", lines.at("Function Type"), QUADRATIC_ITEM)
    after = shot_until(display, "f12-quadratic", lambda i: changed_pixels(before, i, readout_box()) > 30)
    check(changed_pixels(before, after, readout_box()) > 30, "the Fitted Function readout did not follow the type")
    strip = lines.groups()
    if strip:
        (sx, sy, sw, sh), _ = strip
        check(win.at(0, sy)[1] >= readout_box()[3], "the settings' tabs lie over the readouts")
    copied = parameters(copy_parameters(display, lines, widgets, "f13-export-quadratic"))
    check("Quadratic" in copied, f"the copied table is not the quadratic's: {copied}")
    curvature = float(np.polyfit(XS, YS, 2)[0])
    check(abs(number(copied["Quadratic"]) - curvature) < 1e-4,
          f"the copied quadratic term is {copied['Quadratic']}, not {curvature:.6g}")
    polynomial_order(display, lines, widgets, win)
    return road


def polynomial_order(display, lines, widgets, win):
    """Polynomial picked: the line of its order comes under the type's,
    the lines below it one line lower; a quadratic fit had none."""
    at = lines.at("Function Type")
    shown = widgets.now()
    check("Polynomial Order" not in shown, "a quadratic fit shows the polynomial order")
    below = shown.get("Fit Range Type")
    check(below is not None, "the Fit Range Type line is not in sight under the type's")
    before, _ = shot(display, "f13b-before-polynomial")
    pick_from_pop_up(display, "f13c-type-pop-up", at, POLYNOMIAL_ITEM)
    order = display.wait_for(lambda: widgets.now().get("Polynomial Order"), 15, "the Polynomial Order line")
    shown = widgets.now()
    after, _ = shot(display, "f13d-polynomial")
    kind = shown["Function Type"]
    check(order[1] == kind[1] + screens.SETTING_LINE, f"the order's line is at {order}, not under the type's {kind}")
    check(shown["Fit Range Type"][1] == order[1] + screens.SETTING_LINE,
          f"the Fit Range Type line is at {shown['Fit Range Type']}, not under the order's {order}")
    # The order's line drawn: its name left of its field, which shows the order.
    x, y, w, h = order
    left, top = win.at(x, y)
    name, field = (left - 100, top, left - 10, top + h), (left + 2, top + 2, left + w - 2, top + h - 2)
    check(dark_pixels(after, name) > 40, "the Polynomial Order line shows no name")
    check(dark_pixels(after, field) > 5, "the Polynomial Order field shows no order")
    check(changed_pixels(before, after, name) > 40, "the name left of the order's field was there before")


def labelled(display, widgets, label):
    """The box in its window's canvas of the control read out as the label, once in sight."""
    return display.wait_for(lambda: widgets.now().get(label), 15, f"the {label!r} control")


def click_labelled(display, window, widgets, label, settle=0.6, times=1):
    """Clicks the middle of the labelled control, found once: the log names
    a control by its number in its window, which another window's control
    may share, so a later reading may not find it until it is drawn again."""
    x, y, w, h = labelled(display, widgets, label)
    for _ in range(times):
        press(display, window.at(x + w // 2, y + h // 2))
        display.settle(settle)


def press(display, point):
    """A click at the point, the pointer first moved off it: a move to where
    the pointer already is never reports that it arrived."""
    display.xdotool("mousemove", point[0] + 3, point[1] + 3)
    display.click(*point)


def found(display, window, widgets, label):
    """The screen point of the middle of the labelled control."""
    x, y, w, h = labelled(display, widgets, label)
    return window.at(x + w // 2, y + h // 2)


def type_into(display, window, widgets, label, text):
    click_labelled(display, window, widgets, label)
    display.key("ctrl+a")
    display.type(text)
    display.key("Return")
    display.settle(0.8)


def graph_shots(display, name, box, count, gap):
    """`count` pictures of the graph `gap` seconds apart."""
    pictures = []
    for i in range(count):
        pictures.append(shot(display, f"{name}-{i}")[0][box[1]:box[3], box[0]:box[2]])
        time.sleep(gap)
    return pictures


def moved(a, b):
    return int((np.abs(a - b).sum(axis=2) > 60).sum())


def unnamed_slider(display, road):
    """Before the slider has a name nothing can follow it: Create Movie…
    opens no movie window, and an alert says why."""
    before = all_windows(display)
    screens.choose_logged(display, road.log, "File", "Create Movie…", settle=0.3)
    screens.read_alert(display, before, "f15-unnamed-slider", "a movie of a slider without a name")
    said = [b for b in screens.alert_blocks(display) if b.startswith("ambrel: Create Movie")]
    check(said and "The animation slider has no name" in said[-1],
          f"the alert does not say that the slider has no name: {said}")
    check(not display.windows("^Movie Generation$"), "a movie window opened for a slider without a name")


def animation_controls(display, road):
    """The document's animation under its definitions: its slider named t
    there, a function of t drawn, Play runs the picture for the duration
    typed and stops; with Loop on it runs on past the end until stopped."""
    widgets = screens.LabelledWidgets(road.log)
    window = screens.ModelWindow(display, road.window)
    # A new document's slider has no name: its panel is closed, its title and triangle at the pane's foot.
    check(not any(label in widgets.now() for label in ANIMATION_CONTROLS), "the animation's panel shows open")
    shot(display, "f14-animation-closed")
    click_labelled(display, window, widgets, "Show Animation")
    for label in ANIMATION_CONTROLS:
        labelled(display, widgets, label)
    shot(display, "f14-animation-panel")
    lines = road.add("Function", "function")
    unnamed_slider(display, road)
    type_into(display, window, widgets, "Animation Name", "t")
    type_into(display, window, widgets, "Animation Duration", "1")
    # The graph given back its room: the list needs only the function's row now.
    screens.room_for_commands(display, road.w, road.h, 420, "f16-graph-room")
    rows = screens.command_rows(shot(display, "f16-graph-rows")[0], road.w, road.h)
    road.graph = (975, 110, road.w - 10, rows[0][1] - 8)
    before, _ = shot(display, "f16-before-function")
    display.click(*lines.at("Function"))
    display.settle(0.6)
    display.key("ctrl+a")
    display.type(FUNCTION)
    display.key("Return")
    drawn = shot_until(display, "f17-function-of-t", lambda i: changed_pixels(before, i, road.graph) > 150)
    check(changed_pixels(before, drawn, road.graph) > 150, f"the graph does not draw {FUNCTION}")
    box = road.graph
    # The controls where they stand, found before the animation redraws them.
    play, loop = (found(display, window, widgets, label) for label in ("Play Animation", "Loop Animation"))
    # Play, the loop off: the picture moves for about a second, then stands.
    press(display, play)
    playing = graph_shots(display, "f18-playing", box, 4, 0.15)
    display.settle(1.5)
    ended = graph_shots(display, "f19-ended", box, 2, 0.5)
    check(max(moved(a, b) for a, b in zip(playing, playing[1:])) > 100, "Play does not move the graph")
    check(moved(ended[0], ended[1]) < 20, "the graph still moves after the duration with the loop off")
    check(moved(playing[0], ended[1]) > 100, "the graph at the animation's end is the one it started with")
    # Loop on, Play: still moving past the duration, until Play again stops it.
    press(display, loop)
    display.settle(0.6)
    press(display, play)
    display.settle(1.6)
    looping = graph_shots(display, "f20-looping", box, 3, 0.2)
    check(max(moved(a, b) for a, b in zip(looping, looping[1:])) > 100,
          "with the loop on the graph stands still after the duration")
    press(display, play)
    display.settle(0.5)
    stopped = graph_shots(display, "f21-stopped", box, 2, 0.5)
    check(moved(stopped[0], stopped[1]) < 20, "the graph still moves after Stop")


def movie_frames(display, road):
    """File › Save Movie Frames…: the frames of t from 0 to 1 in the second
    typed, 31 at 30 a second; Create Movie… shows them, Next Frame shows the
    next picture, and Save Movie… writes an H.264 movie whose frames differ."""
    road_frames = os.path.join(display.folder, "frames.dframes")
    before = all_windows(display)
    screens.choose_logged(display, road.log, "File", "Save Movie Frames…")
    display.wait_for(lambda: display.windows("Save"), 15, "the frames' save panel")
    display.settle(1.0)
    shot(display, "f22-frames-panel")
    check(all_windows(display) - before, "no chooser opened")
    display.key("ctrl+a")
    display.type(road_frames)
    display.key("Return")
    display.wait_for(lambda: os.path.exists(road_frames) and os.path.getsize(road_frames) > 1000, 30,
                     "the frames file")
    display.settle(1.0)
    data = open(road_frames, "rb").read()
    check(b"Seq_image" in data and b"SeqInfo_image_TimeValues" in data, "the frames file lacks its sequence entries")
    # Each name is in its entry and in the index block.
    frames = sorted({int(n) for n in re.findall(rb"image_(\d+)_time\x00", data)})
    check(frames == list(range(FRAMES)),
          f"the frames file holds frames {frames[:3]}...{frames[-3:]} ({len(frames)}), not the {FRAMES} of 0 to 1 "
          "in one second at 30 a second")
    # Create Movie…: the frames in the movie window, the first shown; Next Frame shows the next.
    screens.choose_logged(display, road.log, "File", "Create Movie…")
    movie = display.wait_window("^Movie Generation$", 40)
    display.settle(1.0)
    x, y, w, h = display.geometry(movie)
    view = (x, y + 30, x + w, y + h - 80)
    first = shot_until(display, "f23-movie-window", lambda i: dark_pixels(i, view) > 500)
    check(dark_pixels(first, view) > 500, "the movie window shows no frame")
    widgets = screens.LabelledWidgets(road.log)
    window = screens.ModelWindow(display, movie, menu_bar=False)
    click_labelled(display, window, widgets, "Next Frame", settle=0.2, times=8)
    stepped = shot_until(display, "f24-movie-stepped", lambda i: changed_pixels(first, i, view) > 100)
    check(changed_pixels(first, stepped, view) > 100, "Next Frame does not change the movie window's picture")
    written = os.path.join(display.folder, "movie.mp4")
    click_labelled(display, window, widgets, "Save Movie")
    display.wait_for(lambda: display.windows("Save"), 15, "the movie's save panel")
    display.settle(1.0)
    display.key("ctrl+a")
    display.type(written)
    display.key("Return")
    display.wait_for(lambda: decoded_frames(written) == FRAMES, 60, "the movie written")
    pictures = movie_pictures(written, (0, FRAMES // 2, FRAMES - 1))
    for (i, a), (j, b) in ((p, q) for n, p in enumerate(pictures) for q in pictures[n + 1:]):
        check(moved(a, b) > 100, f"the movie's frames {i} and {j} are alike")
    # Ctrl+W closes the movie window, not the document.
    display.key("ctrl+w")
    display.wait_for(lambda: not display.windows("^Movie Generation$"), 15, "the movie window to close")
    display.settle(0.5)
    faults = unexpected_faults(display)
    check(not faults, "the program's log tells of faults: " + " | ".join(faults[:3]))


def unexpected_faults(display):
    """The faults of the program's log but the alert the road asked for and
    the written movie's file not shown in a file manager (the test desktop
    runs none)."""
    return [line for line in screens.log_faults(display.program_log())
            if not line.startswith(("ambrel: Create Movie The animation slider has no name",
                                    "Could not show the file in the file manager"))]


def decoded_frames(movie):
    """The frames ffprobe counts in the movie; 0 while it cannot read it."""
    if not os.path.exists(movie):
        return 0
    probe = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                            "stream=nb_read_frames", "-of", "csv=p=0", movie], capture_output=True, text=True,
                           timeout=60)
    return int(probe.stdout.strip()) if probe.returncode == 0 and probe.stdout.strip().isdigit() else 0


def movie_pictures(movie, numbers):
    """The movie's frames of those numbers, decoded by ffmpeg, as (number, pixels)."""
    folder = os.path.join(screens.SHOTS or os.path.dirname(movie), "movie-frames")
    os.makedirs(folder, exist_ok=True)
    chosen = "+".join(f"eq(n\\,{n})" for n in numbers)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", movie, "-vf", f"select={chosen}", "-vsync", "0",
                    os.path.join(folder, "frame-%d.png")], check=True, timeout=60)
    return [(n, np.asarray(Image.open(os.path.join(folder, f"frame-{k + 1}.png")).convert("RGB"), dtype=np.int16))
            for k, n in enumerate(numbers)]


def print_page(display, name, crop_marks):
    """Ctrl+P, "Print to File", the dialog's Graph tab: its Print Crop Marks
    box shown as remembered, clicked when it is not as asked; Print. The
    page rendered by poppler (grey, 300 dpi)."""
    printed = os.path.join(display.folder, "output.pdf")
    if os.path.exists(printed):
        os.remove(printed)
    display.key("ctrl+p")
    dialog = display.wait_window("^Print$", 30)
    display.settle(1.2)
    x, y, w, h = display.geometry(dialog)
    display.click(x + 100, y + 90)  # the printer list's first row, Print to File
    display.settle(1.0)
    display.click(x + GRAPH_TAB[0], y + GRAPH_TAB[1])
    display.settle(1.0)
    page, _ = shot(display, name + "-graph-tab")
    bx, by = x + CROP_BOX[0], y + CROP_BOX[1]
    ticked = screens.accent_pixels(page, (bx - 8, by - 8, bx + 8, by + 8)) > 40
    if ticked != crop_marks:
        display.click(bx, by)
        display.settle(0.8)
    chosen, _ = shot(display, name + "-chosen")
    check((screens.accent_pixels(chosen, (bx - 8, by - 8, bx + 8, by + 8)) > 40) == crop_marks,
          f"the Print Crop Marks box does not show {'on' if crop_marks else 'off'} ({name})")
    display.click(x + w - 50, y + h - 29)  # Print
    display.wait_for(lambda: os.path.exists(printed) and os.path.getsize(printed) > 1000, 30, "the printed file")
    display.wait_for(lambda: not display.windows("^Print$"), 15, "the print dialog to close")
    display.settle(1.0)
    base = os.path.join(screens.SHOTS or display.folder, name + "-page")
    subprocess.run(["pdftoppm", "-r", "300", "-gray", "-singlefile", "-png", printed, base], check=True, timeout=60)
    return ticked, np.asarray(Image.open(base + ".png").convert("L"), dtype=np.int16)


def print_crop_marks(display):
    """The first print shows the crop marks on (nothing stored yet); turned
    off in the dialog, the next page has no marks."""
    first, with_marks = print_page(display, "f16-print-marks", True)
    check(first, "the first print's dialog does not offer crop marks on")
    _, without = print_page(display, "f17-print-no-marks", False)
    check(with_marks.shape == without.shape, "the two printed pages differ in size")
    # The marks: thin dark strokes only the first page has, at the corners of the graph's page.
    marks = (without - with_marks) > 60
    ys, xs = np.nonzero(marks)
    check(len(xs) > 150, f"the page printed with crop marks has no more ink than the one without ({len(xs)})")
    gone = (with_marks - without) > 60
    check(gone.sum() < 20, f"the page without crop marks has ink the one with them lacks ({gone.sum()})")
    # Four corners: the marked pixels lie in four clusters, far apart.
    wide, high = xs.max() - xs.min(), ys.max() - ys.min()
    check(wide > 300 and high > 300, f"the marks do not span the graph's page ({wide} x {high} pixels)")
    faults = unexpected_faults(display)
    check(not faults, "the program's log tells of faults: " + " | ".join(faults[:3]))


def fit_and_frames(display):
    road = fit_panel(display)
    animation_controls(display, road)
    movie_frames(display, road)
    print_crop_marks(display)


def main():
    screens.run_steps([fit_and_frames], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
