#!/usr/bin/python3
"""Pictures in a text block, under a real X server (Xvfb) with real input
(XTEST through xdotool).

Another program (xclip) serves a PNG picture alone (image/png): Ctrl+V
into a new note puts it in the note's text, drawn there (its green and
magenta pixels, at its size) and the row grows to hold it; Ctrl+Z after
the edit takes it back in one step, Shift+Ctrl+Z brings it again. Copied
from the note (Ctrl+A, Ctrl+C), the clipboard offers RTF whose \\pict group
holds the very PNG bytes, HTML with the picture as a data address, a
plain text without it, and (the note holding the picture alone) the PNG
itself. Saved through the save panel, the package's text
block holds the picture; a new process opening the document draws it in
the note again, and words typed after it stand beside it. There, data
served as image/png that is no picture is
refused: an alert says why, and the note stays as it was; the command
list made too short for the whole note, its cut row drawn as a picture
shows the note's picture still.

Dropped from another program (tests/ui/drag_source.py, as a file manager
drags files): a PNG file carried between the two words of a note goes in
there, drawn between them; Ctrl+Z after the edit takes it back in one
step, Shift+Ctrl+Z brings it again, and saved and opened in a new process
the note shows it between its words. A file that is no picture nor text
dropped into the note is refused: an alert names it and says why, and the
note stays as it was. Text an editor drags goes in between the words, and
a picture an image viewer drags (image/png) after them; HTML a web browser
drags, its picture given as data, goes in with its bold words and picture,
and a text field that takes text alone takes its plain text. An RTF file holding words and a picture dropped on
the command list below its rows makes a new note that shows both.

    note_pictures_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import base64
import io
import os
import re
import subprocess
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import check, command_rows, shot, shot_until  # noqa: E402
from guide_road import FIRST_ROW_NUMBER, Road  # noqa: E402
from note_road import (BAND, FIRST_LINE, LINE, note_added, note_row, read_clipboard,  # noqa: E402
                       reopened_in_a_new_process, saved_block_rtf)
from paste_road import copy_elsewhere  # noqa: E402
from input_road import drag_from_source, start_drag_source, stop  # noqa: E402

PICTURE_W, PICTURE_H = 64, 48


def picture_png():
    """A green picture with a magenta band across its middle."""
    pixels = np.zeros((PICTURE_H, PICTURE_W, 3), dtype=np.uint8)
    pixels[:, :] = (0, 170, 0)
    pixels[PICTURE_H // 2 - 4:PICTURE_H // 2 + 4, :] = (220, 0, 220)
    out = io.BytesIO()
    Image.fromarray(pixels).save(out, format="PNG")
    return out.getvalue()


def green(image, box):
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    return (part[:, :, 1] > 140) & (part[:, :, 0] < 40) & (part[:, :, 2] < 40)


def magenta(image, box):
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    return (part[:, :, 0] > 190) & (part[:, :, 2] > 190) & (part[:, :, 1] < 40)


def picture_drawn(image, row, what):
    """The picture shows in the row's text at its size: its green pixels'
    extent is the picture's, with the magenta band inside."""
    box = (row[0] + 2, row[1] + BAND, row[2] - 2, row[3] - 2)
    mask = green(image, box)
    ys, xs = np.where(mask)
    check(len(xs) > PICTURE_W * PICTURE_H // 2, f"{what}: the note shows {len(xs)} of the picture's green pixels")
    w, h = xs.max() - xs.min() + 1, ys.max() - ys.min() + 1
    check(abs(w - PICTURE_W) <= 2 and abs(h - PICTURE_H) <= 2,
          f"{what}: the picture is drawn {w} x {h} pixels, not {PICTURE_W} x {PICTURE_H}")
    check(magenta(image, box).sum() > PICTURE_W * 4, f"{what}: the picture's magenta band does not show")


def no_picture(image, row):
    return green(image, (row[0] + 2, row[1] + BAND, row[2] - 2, row[3] - 2)).sum() < 50


def into_the_note(display, row):
    """A click into the note's first line, everything selected."""
    display.click(row[0] + 60, row[1] + BAND + FIRST_LINE + LINE // 2)
    display.settle(0.6)
    display.key("ctrl+a")


def end_edit(display):
    display.click(*FIRST_ROW_NUMBER)
    display.settle(1.0)


def rtf_pictures(rtf):
    """The bytes of each PNG \\pict group of an RTF."""
    groups = re.findall(r"\{\\pict\\pngblip((?:\\[a-z]+-?\d* ?)*)([0-9a-fA-F\s]*)\}", rtf)
    return [bytes.fromhex(re.sub(r"\s", "", hexa)) for _, hexa in groups]


def picture_pasted_saved_and_reopened(display):
    road, listed, added, row = note_added(display, "i")
    one_line = row[3] - row[1]
    png = picture_png()
    owners = []
    try:
        owners.append(copy_elsewhere(display, png, "image/png"))
        into_the_note(display, row)
        display.key("ctrl+v")
        display.settle(0.8)
        end_edit(display)
        pasted, row = note_row(display, road, "i05-picture-pasted", listed + 1)
        check(row[3] - row[1] >= one_line + PICTURE_H - LINE,
              f"the note's row is {row[3] - row[1]} pixels tall with the picture, {one_line} with a line of text")
        picture_drawn(pasted, row, "pasted")

        # One step of the document: Ctrl+Z shows "Text" again, Shift+Ctrl+Z the picture.
        display.key("ctrl+z")
        display.settle(1.0)
        undone, undone_row = note_row(display, road, "i06-undone", listed + 1)
        check(no_picture(undone, undone_row) and abs((undone_row[3] - undone_row[1]) - one_line) <= 1,
              "Ctrl+Z did not take the pasted picture back")
        display.key("ctrl+shift+z")
        display.settle(1.0)
        redone, row = note_row(display, road, "i07-redone", listed + 1)
        picture_drawn(redone, row, "after Shift+Ctrl+Z")

        # Copied out: RTF with the PNG itself, HTML with a data address, plain text without it.
        into_the_note(display, row)
        display.key("ctrl+c")
        display.settle(0.8)
        targets = set(read_clipboard(display, "TARGETS").split())
        check({"text/rtf", "text/html", "text/plain"} <= targets, f"the note's copy is offered as {sorted(targets)}")
        copied = rtf_pictures(read_clipboard(display, "text/rtf"))
        check(copied == [png], f"the copy's RTF holds {len(copied)} PNG pictures, not the one pasted")
        html = read_clipboard(display, "text/html")
        data = re.search(r'<img src="data:image/png;base64,([A-Za-z0-9+/=]+)"', html)
        check(data and base64.b64decode(data.group(1)) == png, f"the copy's HTML has no data image: {html[:200]!r}")
        check(read_clipboard(display, "text/plain") == "", "the copy's plain text is not empty")
        # The note holds the picture alone: it is offered as a picture too.
        offered = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "image/png"], env=display.env,
                                 capture_output=True, timeout=30).stdout
        check("image/png" in targets and offered == png, "the note's lone picture is not offered as image/png")
        display.key("End")
        end_edit(display)
    finally:
        for owner in owners:
            screens.stop_process(owner)

    path = os.path.join(display.folder, "pictures.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    check(rtf_pictures(saved_block_rtf(path)) == [png], "the saved text block does not hold the pasted picture")

    reopened = reopened_in_a_new_process(display, path, "^pictures", "i08-reopened")
    rows = command_rows(reopened, road.w, road.h)
    tall = [r for r in rows if r[3] - r[1] >= one_line + PICTURE_H - LINE]
    check(len(tall) == 1, f"the reopened document shows {len(tall)} rows as tall as the note with its picture")
    picture_drawn(reopened, tall[0], "reopened")

    # Words typed after the picture stand beside it on its line.
    into_the_note(display, tall[0])
    display.key("End")
    display.type(" beside")
    end_edit(display)
    typed, _ = shot(display, "i09-typed-beside")
    box = (tall[0][0] + 2, tall[0][1] + BAND, tall[0][2] - 2, tall[0][3] - 2)
    ys, xs = np.where(green(typed, box))
    words = (box[0] + xs.max() + 3, box[1] + ys.min(), box[2], box[1] + ys.max() + 1)
    check(screens.ink(typed, words) > 40, "the words typed after the picture do not show beside it")
    tall = [r for r in command_rows(typed, road.w, road.h) if abs(r[1] - tall[0][1]) < 3]
    check(len(tall) == 1, "the note's row is not where it was after the typing")

    # Bytes served as image/png that are no picture: refused, an alert says
    # why, the note as it was.
    owner = copy_elsewhere(display, b"\x89PNG\r\n\x1a\nnot a picture at all", "image/png")
    try:
        into_the_note(display, tall[0])
        display.key("End")
        before = screens.all_windows(display)
        display.key("ctrl+v")
        screens.read_alert(display, before, "i10-refused-told", "the refused picture")
        alerts = [b for b in screens.alert_blocks(display) if "Part of what was pasted was left out" in b]
        check(alerts and "not a PNG, JPEG, TIFF or JPEG 2000 image" in alerts[-1],
              f"the alert does not say why the picture was refused: {alerts}")
        end_edit(display)
    finally:
        screens.stop_process(owner)
    refused, _ = shot(display, "i11-refused")
    after = [r for r in command_rows(refused, road.w, road.h) if abs(r[1] - tall[0][1]) < 3]
    check(after and after[0][3] - after[0][1] == tall[0][3] - tall[0][1], "the refused paste changed the note's height")
    picture_drawn(refused, after[0], "after the refused paste")
    # The list made too short for the whole note: the cut row, drawn as a
    # picture, shows the top of the note's picture.
    note = after[0]
    divider = screens.commands_divider(refused, road.w, road.h)
    check(divider is not None, "no divider above the command list")
    screens.room_for_commands(display, road.w, road.h, note[1] - divider + BAND + 36, "i12-cut-list")
    cut = shot_until(display, "i13-cut", lambda i: not any(r[3] - r[1] == note[3] - note[1]
                                                            for r in command_rows(i, road.w, road.h)))
    check(not any(r[3] - r[1] == note[3] - note[1] for r in command_rows(cut, road.w, road.h)),
          "the note's row is still whole in sight")
    rows = command_rows(cut, road.w, road.h)
    shown = green(cut, (note[0] + 2, rows[-1][1] + BAND, note[2] - 2, road.h - 2)).sum()
    check(shown > PICTURE_W * 10, f"the cut note drawn as a picture shows {shown} of its picture's green pixels")

    # The alert read above is the only thing the log tells.
    rest = display.program_log()
    for block in alerts:
        rest = rest.replace(block, "")
    faults = screens.log_faults(rest)
    check(not faults, "the program's log tells of faults:\n" + "\n".join(faults[:5]))


def write_file(display, name, data):
    path = os.path.join(display.folder, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


def note_of_two_words(display, prefix):
    """A new note whose text is "left right", its edit ended: the road, the
    rows listed before it, its one-line height and its row."""
    road, listed, _, row = note_added(display, prefix)
    one_line = row[3] - row[1]
    into_the_note(display, row)
    display.type("left right")
    end_edit(display)
    _, row = note_row(display, road, f"{prefix}05-two-words", listed + 1)
    return road, listed, one_line, row


def ink_columns(image, row):
    """The x of each column of the note's first line with dark ink."""
    x0, y0 = row[0] + 4, row[1] + BAND + FIRST_LINE - 4
    part = image[y0:y0 + LINE + 6, x0:row[2] - 4].astype(int)
    dark = (part.max(axis=2) < 110).any(axis=0)
    return [x0 + x for x in np.where(dark)[0]]


def gap_between_words(image, row):
    """The middle of the widest gap inside the first line's ink: the space between its two words."""
    xs = ink_columns(image, row)
    check(len(xs) > 20, f"the note's first line shows {len(xs)} columns of ink, not two words")
    gaps = [(b - a, a, b) for a, b in zip(xs, xs[1:]) if b - a > 1]
    check(gaps, "the note's words show no gap between them")
    _, a, b = max(gaps)
    return (a + b) // 2


def between_words(image, row, what):
    """The picture stands between the words: ink of "left" before it and of "right" after it."""
    box = (row[0] + 2, row[1] + BAND, row[2] - 2, row[3] - 2)
    ys, xs = np.where(green(image, box))
    left, right = box[0] + xs.min(), box[0] + xs.max()
    band = (row[1] + BAND, box[1] + ys.max() + 1)
    part = image[band[0]:band[1], box[0]:box[2]].astype(int)
    dark = np.where((part.max(axis=2) < 110).any(axis=0))[0] + box[0]
    before, after = (dark < left - 1).sum(), (dark > right + 1).sum()
    check(before > 10 and after > 10,
          f"{what}: the picture is not between the words ({before} columns of ink before it, {after} after)")


def picture_dropped_between_words(display):
    road, listed, one_line, row = note_of_two_words(display, "d")
    words, _ = shot(display, "d06-words")
    gap = gap_between_words(words, row)
    png = write_file(display, "dropped.png", picture_png())
    source = start_drag_source(display, [png])
    try:
        # drag_from_source lets go 3 pixels right of and below the point.
        drag_from_source(display, (gap - 3, row[1] + BAND + FIRST_LINE + LINE // 2 - 3))
        display.settle(1.5)
    finally:
        stop(source)
    end_edit(display)
    dropped, row = note_row(display, road, "d07-dropped", listed + 1)
    check(row[3] - row[1] >= one_line + PICTURE_H - LINE,
          f"the note's row is {row[3] - row[1]} pixels tall with the dropped picture, {one_line} with a line")
    picture_drawn(dropped, row, "dropped")
    between_words(dropped, row, "dropped")

    display.key("ctrl+z")
    display.settle(1.0)
    undone, undone_row = note_row(display, road, "d08-undone", listed + 1)
    check(no_picture(undone, undone_row) and abs((undone_row[3] - undone_row[1]) - one_line) <= 1,
          "Ctrl+Z did not take the dropped picture back")
    check(len(ink_columns(undone, undone_row)) > 20, "after Ctrl+Z the note's words do not show")
    display.key("ctrl+shift+z")
    display.settle(1.0)
    redone, row = note_row(display, road, "d09-redone", listed + 1)
    picture_drawn(redone, row, "after Shift+Ctrl+Z")
    between_words(redone, row, "after Shift+Ctrl+Z")

    path = os.path.join(display.folder, "dropped.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    check(rtf_pictures(saved_block_rtf(path)) == [picture_png()], "the saved text block does not hold the dropped picture")
    reopened = reopened_in_a_new_process(display, path, "^dropped", "d10-reopened")
    tall = [r for r in command_rows(reopened, road.w, road.h) if r[3] - r[1] >= one_line + PICTURE_H - LINE]
    check(len(tall) == 1, f"the reopened document shows {len(tall)} rows as tall as the note with its picture")
    picture_drawn(reopened, tall[0], "reopened")
    between_words(reopened, tall[0], "reopened")
    faults = screens.log_faults(display.program_log())
    check(not faults, "the program's log tells of faults:\n" + "\n".join(faults[:5]))


def file_not_a_picture_dropped(display):
    road, listed, one_line, row = note_of_two_words(display, "f")
    words, _ = shot(display, "f06-words")
    gap = gap_between_words(words, row)
    data = write_file(display, "numbers.bin", bytes(range(256)) * 4)
    source = start_drag_source(display, [data])
    try:
        before = screens.all_windows(display)
        drag_from_source(display, (gap - 3, row[1] + BAND + FIRST_LINE + LINE // 2 - 3))
        screens.read_alert(display, before, "f07-refused-told", "the dropped file that is no picture")
    finally:
        stop(source)
    said = [b for b in screens.alert_blocks(display) if "numbers.bin" in b]
    check(said and "was not put in the text block" in said[-1] and "not a PNG, JPEG, TIFF or JPEG 2000 picture" in said[-1],
          f"the alert does not say why the file was refused: {said}")
    end_edit(display)
    after, after_row = note_row(display, road, "f08-unchanged", listed + 1)
    check(after_row[3] - after_row[1] == row[3] - row[1], "the refused drop changed the note's height")
    check(abs(len(ink_columns(after, after_row)) - len(ink_columns(words, row))) <= 2,
          "the refused drop changed the note's words")


def text_and_picture_data_dropped(display):
    road, listed, one_line, row = note_of_two_words(display, "t")
    words, _ = shot(display, "t06-words")
    gap = gap_between_words(words, row)
    line_y = row[1] + BAND + FIRST_LINE + LINE // 2
    source = start_drag_source(display, ["--text", "WIDE WORDS "])
    try:
        drag_from_source(display, (gap - 3, line_y - 3))
        display.settle(1.5)
    finally:
        stop(source)
    end_edit(display)
    texts, row = note_row(display, road, "t07-text-dropped", listed + 1)
    # The line is longer by the dropped words, and "right" moved right after them.
    before, after = ink_columns(words, row), ink_columns(texts, row)
    check(max(after) - max(before) > 40, f"the dropped text does not lengthen the line ({max(before)} to {max(after)})")
    check(min(after) == min(before), "the dropped text did not go in after the first word")

    png = write_file(display, "viewed.png", picture_png())
    source = start_drag_source(display, ["--picture", png])
    try:
        drag_from_source(display, (max(after) + 20, line_y - 3))
        display.settle(1.5)
    finally:
        stop(source)
    end_edit(display)
    pictured, row = note_row(display, road, "t08-picture-dropped", listed + 1)
    picture_drawn(pictured, row, "the dragged picture")
    box = (row[0] + 2, row[1] + BAND, row[2] - 2, row[3] - 2)
    xs = np.where(green(pictured, box))[1] + box[0]
    check(xs.min() > max(after), "the dragged picture is not after the words")
    check(not screens.alert_blocks(display), "the drops gave an alert")


def styled_text_dragged_in(display):
    road, listed, one_line, row = note_of_two_words(display, "h")
    png = picture_png()
    html = ('<b>HEAVY</b> <img src="data:image/png;base64,' + base64.b64encode(png).decode() + '">').encode()
    page = write_file(display, "page.html", html)
    words, _ = shot(display, "h06-words")
    source = start_drag_source(display, ["--rich", "text/html", page, "HEAVY"])
    try:
        drag_from_source(display, (max(ink_columns(words, row)) + 20, row[1] + BAND + FIRST_LINE + LINE // 2 - 3))
        display.settle(1.5)
    finally:
        stop(source)
    end_edit(display)
    dropped, row = note_row(display, road, "h07-html-dropped", listed + 1)
    picture_drawn(dropped, row, "the dragged HTML's picture")
    box = (row[0] + 2, row[1] + BAND, row[2] - 2, row[3] - 2)
    xs = np.where(green(dropped, box))[1] + box[0]
    check(xs.min() > max(ink_columns(words, row)) + 30, "the HTML's words do not stand between the note's and its picture")
    check(not screens.alert_blocks(display), "the HTML's drop gave an alert")
    path = os.path.join(display.folder, "html.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    saved = saved_block_rtf(path)
    check(rtf_pictures(saved) == [png], "the saved note does not hold the HTML's picture")
    check(re.search(r"\\b\s?HEAVY", saved) or re.search(r"\\b [^}]*HEAVY", saved),
          f"the HTML's bold word is not bold in the saved note: {saved[:300]!r}")


def rtf_file_dropped_on_the_list(display):
    road = Road(display, "r", "x,y\n1,2\n2,3\n")
    display.click(*FIRST_ROW_NUMBER)
    display.settle(0.6)
    before, _ = shot(display, "r02-before")
    rows = command_rows(before, road.w, road.h)
    listed = len(rows)
    rtf = (r"{\rtf1\ansi words {\pict\pngblip\picw64\pich48 " + picture_png().hex() + "}}").encode()
    path = write_file(display, "note.rtf", rtf)
    source = start_drag_source(display, [path])
    try:
        drag_from_source(display, (rows[-1][0] + 100, rows[-1][3] + 60))
        shot_until(display, "r03-dropped", lambda i: len(command_rows(i, road.w, road.h)) == listed + 1)
    finally:
        stop(source)
    dropped, row = note_row(display, road, "r04-note", listed + 1)
    picture_drawn(dropped, row, "the dropped RTF's note")
    words = (row[0] + 4, row[3] - 4 - LINE, row[0] + 40, row[3] - 2)
    check(screens.ink(dropped, words) > 20, "the dropped RTF's note does not show its words before the picture")
    check(not screens.alert_blocks(display), "the dropped RTF file gave an alert")


def main():
    screens.run_steps([picture_pasted_saved_and_reopened, picture_dropped_between_words, file_not_a_picture_dropped,
                       text_and_picture_data_dropped, styled_text_dragged_in, rtf_file_dropped_on_the_list], Display)


if __name__ == "__main__":
    main()
