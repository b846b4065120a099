#!/usr/bin/python3
"""A text block edited in its row under a real X server (Xvfb) with real
input (XTEST through xdotool).

Commands › Text Description adds a row that is open at once, with no triangle and no
exclude or hide switches, showing the text "Text". A click into the text,
Ctrl+A and two lines typed (Return between them), then a click elsewhere
(the table) ends the edit: the row grows by a line and shows the typed text.
Ctrl+Z takes the edit back as one step: the row is one line
again and shows "Text"; Shift+Ctrl+Z brings the two lines back. Saved
through the save panel, the package's text block file holds both lines;
a new process opening it shows the note's row with them, and a long
line typed at their end wraps in the row, which grows with it.

Styles by the keys: the new note's "T" shows its bar; a word selected by
Shift+arrows and made bold (Ctrl+B) and italic (Ctrl+I, which is not Import
Data… there) shows darker; Ctrl+Z after the edit takes both back as one
step. The note's context menu (a press of the right button) lists Bold,
Italic, Underline and the Font, Size and Color submenus, with check marks
before Bold and Italic on that word; 12 pt is chosen for it there, 24 pt
and then Red for the first word (each item chosen by its title): the row
grows, the word shows red, and Ctrl+Z takes the red back but not the size;
the last word is underlined through the menu, and what is typed after it
is underlined too. The saved text block's RTF has the words so styled; a
new process opening the document shows them so (the row as tall, the red
word red), saves them again just as they were (the 12-point word too),
and, its command list made too short for the note, draws the cut row as a
picture with the styled words.

Styles from another program: xclip serves a snippet as HTML only (a bold
word, a red italic one and a script): Ctrl+V into the note shows the words
(no markup), the red one red, and Ctrl+Z after the edit takes the paste
back in one step; a snippet served as RTF only goes on a second line by
Edit › Paste chosen in the menu bar (not into the document), its red word
red. Color › Other Color… (chosen by its title) opens the colour
chooser; the blue picked there colours the selected second line. Copied
from the note (Ctrl+C), the clipboard offers the text as HTML, RTF and
plain text, read back with xclip; a word copied by Edit › Copy in a plain
field of the program is pasted as well. The saved RTF holds the styles, and a new
process shows the red and the blue words.

    note_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import re
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import changed_pixels, check, command_rows, ink, shot, shot_until  # noqa: E402
from guide_road import FIRST_ROW_NUMBER, Road  # noqa: E402
from paste_road import copy_elsewhere  # noqa: E402

PROGRAM = screens.road_arguments()

FIRST, SECOND = "first line of the note", "second line"
STYLED, WORD_AT, WORD = "plain bold words", 6, "bold"
# The row's band (title, icon) is this tall; the text lies under it, its
# lines 15 pixels apart from 8 pixels under the band.
BAND, FIRST_LINE, LINE = 28, 8, 15


def line_box(row, n):
    """The screen box of the row's text line n (from 0)."""
    left, top, right, _ = row
    return left + 4, top + BAND + FIRST_LINE + n * LINE - 2, right - 4, top + BAND + FIRST_LINE + (n + 1) * LINE


def plain_text_of(rtf):
    """The words of a simple RTF: control words and groups' braces left out, \\par a line feed."""
    # Line ends in RTF are no text; one after a control word ends that word.
    body = re.sub(r"(\\[a-z]+-?\d*)\r?\n", r"\1 ", rtf).replace("\r", "").replace("\n", "")
    body = re.sub(r"\{\\fonttbl[^}]*\}", "", body)
    body = re.sub(r"\{\\colortbl[^}]*\}", "", body)
    body = re.sub(r"\\par\b ?", "\n", body)
    body = re.sub(r"\\[a-z]+-?\d* ?", "", body)
    return body.replace("{", "").replace("}", "").strip()


def note_row(display, road, name, listed=None):
    """The list's last row (the note), its box found on the screen."""
    image, _ = shot(display, name)
    rows = command_rows(image, road.w, road.h)
    check(rows and (listed is None or len(rows) == listed), f"the command list shows {len(rows)} rows, not {listed}")
    return image, rows[-1]


def note_added(display, prefix):
    """A document of two rows, the table's first row chosen, and Commands ›
    Text Description: the road, the count of rows before the note, the screen and the
    note's row."""
    road = Road(display, prefix, "x,y\n1,2\n2,3\n")
    display.click(*FIRST_ROW_NUMBER)
    display.settle(0.6)
    before, _ = shot(display, f"{prefix}02-before")
    listed = len(command_rows(before, road.w, road.h))
    screens.choose_titled(display, "Commands", screens.COMMANDS_MENU, "Text Description")
    shot_until(display, f"{prefix}03-note-added", lambda i: len(command_rows(i, road.w, road.h)) == listed + 1)
    added, row = note_row(display, road, f"{prefix}04-note-row", listed + 1)
    return road, listed, added, row


def note_edited_in_its_row(display):
    road, listed, added, row = note_added(display, "n")
    left, top, right, bottom = row
    one_line = bottom - top
    check(one_line > BAND + 10, f"the note's row is {one_line} pixels tall: it shows no text under its band")
    text_box = (left + 4, top + BAND, right - 4, bottom - 2)
    check(ink(added, text_box) > 20, "the note's row shows no text")

    # The edit: a click into the text, everything replaced by two typed lines.
    display.click(left + 60, top + BAND + (one_line - BAND) // 2)
    display.settle(0.6)
    display.key("ctrl+a")
    display.type(FIRST)
    display.key("Return")
    display.type(SECOND)
    display.settle(0.6)
    # A click elsewhere (the table's first row number) ends the edit.
    display.click(*FIRST_ROW_NUMBER)
    display.settle(1.0)
    edited, row = note_row(display, road, "n05-edited", listed + 1)
    check(row[3] - row[1] >= one_line + 10, f"the row did not grow with the second line ({row[3] - row[1]} pixels, "
          f"{one_line} with one)")
    check(changed_pixels(added, edited, line_box(row, 0)) > 40, "the row's first line shows the same as before the typing")
    check(ink(edited, line_box(row, 1)) > 40, "the row's second line shows no text")

    # Ctrl+Z takes the whole edit back: one line, "Text"; Shift+Ctrl+Z brings it again.
    display.key("ctrl+z")
    display.settle(1.0)
    undone, row = note_row(display, road, "n06-undone", listed + 1)
    check(abs((row[3] - row[1]) - one_line) <= 1, f"after Ctrl+Z the row is {row[3] - row[1]} pixels tall, "
          f"not {one_line} as with one line")
    check(changed_pixels(added, undone, (left + 4, top + BAND, right - 4, row[3] - 2)) < 20,
          "after Ctrl+Z the row does not show \"Text\" as it did at first")
    display.key("ctrl+shift+z")
    display.settle(1.0)
    redone, row = note_row(display, road, "n07-redone", listed + 1)
    check(row[3] - row[1] >= one_line + 10, "after Shift+Ctrl+Z the row is one line tall")
    check(changed_pixels(edited, redone, (left + 4, top + BAND, right - 4, row[3] - 2)) < 20,
          "after Shift+Ctrl+Z the row does not show the typed lines")

    # Saved: the package's text block file holds both lines.
    path = os.path.join(display.folder, "note.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    saved = plain_text_of(saved_block_rtf(path))
    check(saved == FIRST + "\n" + SECOND, f"the saved text block holds {saved!r}")

    # Opened again by a new process: the note's row shows the two lines.
    reopened = reopened_in_a_new_process(display, path, "^note", "n08-reopened")
    notes = [r for r in command_rows(reopened, road.w, road.h) if r[3] - r[1] >= one_line + 10]
    check(len(notes) == 1, "the reopened document's list shows no two-line note row")
    r = notes[0]
    check(ink(reopened, line_box(r, 0)) > 40 and ink(reopened, line_box(r, 1)) > 40,
          "the reopened note does not show two lines")

    # A line longer than the row is wide wraps, and the row grows with it.
    display.click(r[0] + 60, r[1] + BAND + FIRST_LINE + LINE + LINE // 2)
    display.settle(0.6)
    display.key("ctrl+End")
    display.type(" " + " ".join(["and a few more words"] * 5))
    display.click(*FIRST_ROW_NUMBER)
    display.settle(1.0)
    wrapped, _ = shot(display, "n09-wrapped")
    longer = [w for w in command_rows(wrapped, road.w, road.h) if w[0] == r[0] and abs(w[1] - r[1]) < 3]
    check(longer and longer[0][3] - longer[0][1] >= r[3] - r[1] + 2 * LINE,
          f"the row did not grow with the wrapped line ({longer}, {r} before)")
    check(ink(wrapped, line_box(longer[0], 3)) > 40, "the wrapped line's fourth line shows no text")
    screens.no_faults(display)


def saved_block_rtf(path):
    """The RTF of the one text block of a saved package."""
    blocks = screens.saved_graph_dicts(path, lambda d: d.get("Type") == "Text Block")
    check(len(blocks) == 1, f"the saved document holds {len(blocks)} text blocks, not one")
    stored = blocks[0].get("File")
    files = [f for f in (os.path.join(path, "Text", str(stored), "TXT.rtf"), os.path.join(path, "Text", str(stored)))
             if os.path.isfile(f)]
    check(files, f"the saved text block names {stored!r}, which the package does not hold")
    with open(files[0], encoding="latin-1") as rtf:
        return rtf.read()


def reopened_in_a_new_process(display, path, title, name):
    """The program ended by Ctrl+Q and started again on the saved document: its screen."""
    display.key("ctrl+q")
    check(display.wait_exit(30) is not None, "the program did not end after Ctrl+Q")
    display.start([PROGRAM, path], cwd=display.folder)
    display.wait_window(title)
    display.settle(3.0)
    check(not screens.alert_blocks(display), "opening the saved document showed an alert")
    return shot(display, name)[0]


def first_letter_has_its_bar(image, box):
    """Whether the top row of the box's first letter is a bar (a "T"'s), not
    the top of a bare upright."""
    mask = (image[box[1]:box[3], box[0]:box[2]] < 160).all(axis=2)
    columns = np.where(mask.any(axis=0))[0]
    if not len(columns):
        return False
    letter = mask[:, columns[0]:columns[0] + 8]
    top = np.where(letter.any(axis=1))[0][0]
    return int(letter[top].sum()) >= 5


STYLE_ROWS = ["Bold", "Italic", "Underline", "Font", "Size", "Color"]


def context_menu(display, road, at, name):
    """The note's context menu opened by the right button at the point: the
    windows before it, its rows on the screen and their titles as listed."""
    before = screens.all_windows(display)
    display.click(*at, button=3)
    _, _, rows = screens.popup_rows(display, before, name)
    titles = [r for r in screens.menu_rows(road.log, "list") if r]
    check(titles == STYLE_ROWS, f"the note's context menu lists {titles}, not its styles and choices")
    check(len(rows) == len(titles), f"the context menu shows {len(rows)} rows, not the {len(titles)} it lists")
    return before, rows, titles


def click_row(display, before, rows, titles, title):
    a, b, first = rows[titles.index(title)]
    display.click(first + 8, (a + b) // 2)


def choose_in_context_submenu(display, road, at, submenu, item, name):
    """The item of that title chosen in the note's context submenu of that
    title, each row found by its title; the submenu's items as listed."""
    before, rows, titles = context_menu(display, road, at, name + "-menu")
    click_row(display, before, rows, titles, submenu)
    display.settle(0.6)
    _, _, shown = screens.popup_rows(display, before, name + "-" + submenu)
    items = [r for r in screens.menu_rows(road.log, "list") if r]
    check(item in items and len(shown) == len(items),
          f"the {submenu} submenu lists {items} in {len(shown)} rows, no {item!r}")
    click_row(display, before, shown, items, item)
    display.wait_for(lambda: not (screens.all_windows(display) - before), 10, f"the {submenu} submenu to close")
    return items


def select_word(display, at, skip, length):
    """A click into the note's first line, the caret to its start, `skip`
    characters on, then `length` of them selected by Shift+Right."""
    display.click(*at)
    display.settle(0.6)
    display.key("ctrl+Home")
    for _ in range(skip):
        display.key("Right")
    for _ in range(length):
        display.key("shift+Right")
    display.settle(0.3)


def text_box(row):
    left, top, right, bottom = row
    return left + 4, top + BAND, right - 4, bottom - 2


def note_styled_by_keys(display):
    road, listed, added, row = note_added(display, "s")
    left, top, right, bottom = row
    one_line = bottom - top
    check(first_letter_has_its_bar(added, line_box(row, 0)), "the new note's \"T\" shows no bar at its top")

    display.click(left + 60, top + BAND + (bottom - top - BAND) // 2)
    display.settle(0.6)
    display.key("ctrl+a")
    display.type(STYLED)
    display.click(*FIRST_ROW_NUMBER)
    display.settle(1.0)
    plain, row = note_row(display, road, "s05-plain", listed + 1)
    plain_ink = ink(plain, line_box(row, 0))

    # The word selected by the keys, then bold and italic.
    display.click(left + 60, top + BAND + FIRST_LINE + LINE // 2)
    display.settle(0.6)
    display.key("ctrl+Home")
    for _ in range(WORD_AT):
        display.key("Right")
    for _ in range(len(WORD)):
        display.key("shift+Right")
    display.key("ctrl+b")
    display.key("ctrl+i")
    display.key("End")  # the selection's highlight gone, the word shows its ink
    display.settle(0.6)
    display.click(*FIRST_ROW_NUMBER)
    display.settle(1.0)
    styled, row = note_row(display, road, "s06-bold", listed + 1)
    styled_ink = ink(styled, line_box(row, 0))
    check(not screens.alert_blocks(display), "Ctrl+I in the note opened a panel")
    check(styled_ink >= plain_ink + 12, f"the bold word adds no ink ({plain_ink} pixels before, {styled_ink} after)")
    words = line_box(row, 0)
    check(changed_pixels(plain, styled, words) > 20, "the line shows the same as before Ctrl+B")

    # One step of the document: Ctrl+Z shows the plain words again, Shift+Ctrl+Z the styled ones.
    display.key("ctrl+z")
    display.settle(1.0)
    undone, _ = shot(display, "s07-undone")
    check(changed_pixels(plain, undone, words) < 10, "Ctrl+Z did not take the bold back in one step")
    display.key("ctrl+shift+z")
    display.settle(1.0)
    redone, _ = shot(display, "s08-redone")
    check(changed_pixels(styled, redone, words) < 10, "Shift+Ctrl+Z did not bring the bold back")

    # The bold italic word selected again: its context menu shows Bold and
    # Italic checked (a tick before their titles), Underline not; 12 points
    # chosen for it, the size a new note's RTF reader took for its own.
    in_line = (left + 60, top + BAND + FIRST_LINE + LINE // 2)
    select_word(display, in_line, WORD_AT, len(WORD))
    before, rows, titles = context_menu(display, road, in_line, "s09-checked-menu")
    firsts = {t: rows[titles.index(t)][2] for t in ("Bold", "Italic", "Underline")}
    check(firsts["Bold"] < firsts["Underline"] - 4 and firsts["Italic"] < firsts["Underline"] - 4,
          f"the context menu of the bold italic word shows no check marks before Bold and Italic ({firsts})")
    display.key("Escape")
    display.wait_for(lambda: not (screens.all_windows(display) - before), 10, "the context menu to close")
    choose_in_context_submenu(display, road, in_line, "Size", "12 pt", "s10-size-12")
    display.click(*FIRST_ROW_NUMBER)
    display.settle(1.0)

    # The first word at 24 points, then red, each its own edit: the line
    # grows, the word shows red; Ctrl+Z takes the red back, not the size.
    select_word(display, in_line, 0, len("plain"))
    sizes = choose_in_context_submenu(display, road, in_line, "Size", "24 pt", "s11-size-24")
    check(sizes[0] == "Default Size" and "12 pt" in sizes, f"the Size submenu lists {sizes}")
    display.click(*FIRST_ROW_NUMBER)
    display.settle(1.0)
    larger, row = note_row(display, road, "s12-larger", listed + 1)
    check(row[3] - row[1] >= one_line + 6, f"the row did not grow with the 24-point word ({row[3] - row[1]} pixels, "
          f"{one_line} before)")
    select_word(display, in_line, 0, len("plain"))
    colours = choose_in_context_submenu(display, road, in_line, "Color", "Red", "s13-red")
    check(colours[0] == "Default Color", f"the Color submenu lists {colours}")
    display.key("End")
    display.click(*FIRST_ROW_NUMBER)
    display.settle(1.0)
    coloured, row = note_row(display, road, "s14-red", listed + 1)
    check(screens.red(coloured, text_box(row)) > 30, "the word chosen red shows no red")
    display.key("ctrl+z")
    display.settle(1.0)
    uncoloured, row_back = note_row(display, road, "s15-red-undone", listed + 1)
    check(screens.red(uncoloured, text_box(row_back)) < 5, "Ctrl+Z did not take the red back")
    check(row_back[3] - row_back[1] == row[3] - row[1], "Ctrl+Z after the colour took the size back too")
    display.key("ctrl+shift+z")
    display.settle(1.0)
    recoloured, row = note_row(display, road, "s16-red-redone", listed + 1)
    check(screens.red(recoloured, text_box(row)) > 30, "Shift+Ctrl+Z did not bring the red back")
    one_line = row[3] - row[1]  # the row as tall as its larger first line from here on

    # The last word underlined through the note's context menu, its item chosen by its title.
    display.click(*in_line)
    display.settle(0.6)
    display.key("ctrl+End")
    display.key("ctrl+shift+Left")
    display.settle(0.4)
    before, rows, titles = context_menu(display, road, in_line, "s17-context-menu")
    click_row(display, before, rows, titles, "Underline")
    display.wait_for(lambda: not (screens.all_windows(display) - before), 10, "the context menu to close")
    # Typed at the caret after the underlined word: underlined too.
    display.key("End")
    display.type("!!")
    display.click(*FIRST_ROW_NUMBER)
    display.settle(1.0)
    underlined, row = note_row(display, road, "s18-underlined", listed + 1)
    check(changed_pixels(recoloured, underlined, text_box(row)) > 8, "the underlined word shows as before")
    styled_ink = ink(underlined, text_box(row))

    path = os.path.join(display.folder, "styled.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    rtf = saved_block_rtf(path)
    check_styled_rtf(rtf, "the saved RTF")

    # A new process shows the styles, and saving again there keeps them all
    # (the 12-point word among them).
    reopened = reopened_in_a_new_process(display, path, "^styled", "s19-reopened")
    rows = command_rows(reopened, road.w, road.h)
    check(rows and abs((rows[-1][3] - rows[-1][1]) - one_line) <= 1,
          f"the reopened note's row is not as tall as with its 24-point word ({rows[-1:]}, {one_line} pixels)")
    again = ink(reopened, text_box(rows[-1]))
    check(again >= plain_ink + 12 and abs(again - styled_ink) <= 12,
          f"the reopened note shows {again} pixels of ink, not the {styled_ink} of the styled words")
    check(screens.red(reopened, text_box(rows[-1])) > 30, "the reopened note shows no red word")
    again_path = os.path.join(display.folder, "styled-again.ambrl")
    screens.save_through_panel(display, "ctrl+shift+s", again_path)
    check_styled_rtf(saved_block_rtf(again_path), "the RTF saved again by the new process")

    # The list made too short for the whole note, its first line left in
    # sight: the row, cut, is drawn as a picture, its words styled still.
    note = rows[-1]
    divider = screens.commands_divider(reopened, road.w, road.h)
    check(divider is not None, "no divider above the command list")
    screens.room_for_commands(display, road.w, road.h, note[1] - divider + BAND + 36, "s20-cut")
    # The rows laid out again at the divider's new place (a busy machine draws them late).
    cut = shot_until(display, "s21-cut", lambda i: len(command_rows(i, road.w, road.h)) >= len(rows) - 1)
    cut_rows = command_rows(cut, road.w, road.h)
    check(len(cut_rows) >= len(rows) - 1, f"the shorter list shows {len(cut_rows)} rows above the note")
    shift = cut_rows[0][1] - rows[0][1]
    visible = (note[0] + 4, note[1] + shift + BAND, note[2] - 4, road.h - 4)
    check(not any(abs(r[1] - (note[1] + shift)) < 3 and r[3] - r[1] == note[3] - note[1] for r in cut_rows),
          "the note's row is still whole in sight")
    check(screens.red(cut, visible) > 30, "the note drawn as a picture shows no red word")
    check(ink(cut, visible) > plain_ink + 12, "the note drawn as a picture shows no more ink than the plain words")
    screens.no_faults(display)


def check_styled_rtf(rtf, what):
    """The styles the road gave the words, as RTF words before them."""
    check(re.search(r"\\fs48 \\cf1 plain\\plain ", rtf), f"{what} has no red 24-point 'plain': {rtf!r}")
    check(re.search(r"\\b \\i \\fs24 " + WORD + r"\\plain ", rtf),
          f"{what} has no bold italic 12-point {WORD!r}: {rtf!r}")
    check(re.search(r"\\ul words!!\}$", rtf.strip()), f"{what} has no underlined 'words!!' at its end: {rtf!r}")
    check(re.search(r"\\colortbl;\\red204\\green0\\blue0;", rtf), f"{what} has no red in its colour table: {rtf!r}")
    check(plain_text_of(rtf) == STYLED + "!!", f"{what} holds {plain_text_of(rtf)!r}")



PASTED_HTML = ('<meta charset="utf-8"><b>Heavy</b> and <span style="color: rgb(220, 0, 0); font-style: italic">'
               'crimson</span><script>document.write("<b>gone</b>")</script>')
PASTED_RTF = r"{\rtf1\ansi{\fonttbl\f0 Helvetica;}{\colortbl;\red220\green0\blue0;}\f0 {\b Strong} {\cf1 scarlet}}"
PASTED_TEXT = "Heavy and crimson\nStrong scarlet"
# The table's "Find rows:" field, and a word typed and copied there.
FIND_ROWS_FIELD, FIELD_TEXT = (470, 758), "zeta"


def read_clipboard(display, mime):
    read = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", mime], env=display.env,
                          capture_output=True, timeout=30)
    check(read.returncode == 0, f"xclip could not read {mime} from the clipboard: {read.stderr!r}")
    return read.stdout.decode("utf-8", "replace")


def blue(image, box):
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    return int(((part[:, :, 2] > 150) & (part[:, :, 0] < 90) & (part[:, :, 2] - part[:, :, 1] > 60)).sum())


def colour_table(rtf):
    """The (red, green, blue) entries of an RTF's colour table."""
    table = re.search(r"\\colortbl;([^}]*)\}", rtf)
    entries = re.findall(r"\\red(\d+)\\green(\d+)\\blue(\d+);", table.group(1) if table else "")
    return [tuple(int(v) for v in e) for e in entries]


def other_colour_picked_blue(display, road, at, name):
    """Color › Other Color… of the note's context menu, each chosen by its
    title, opens the colour chooser; a blue swatch picked and Select."""
    before, rows, titles = context_menu(display, road, at, name + "-menu")
    click_row(display, before, rows, titles, "Color")
    display.settle(0.6)
    _, _, shown = screens.popup_rows(display, before, name + "-Color")
    items = [r for r in screens.menu_rows(road.log, "list") if r]
    check("Other Color\u2026" in items and items[-1] == "Other Color\u2026" and len(shown) == len(items),
          f"the Color submenu lists {items} in {len(shown)} rows, not ending with Other Color\u2026")
    click_row(display, before, shown, items, "Other Color\u2026")
    screens.pick_in_colour_chooser(display, before, name, is_blue_swatch)


def is_blue_swatch(part):
    return (part[:, :, 2] > 170) & (part[:, :, 0] < 60) & (part[:, :, 1] < 130)


def pasted_on_a_new_line(display, in_line, from_the_menu=False):
    """A click into the note, the caret to its end, Return and Ctrl+V (or
    Edit › Paste chosen in the menu bar by its title); the edit ended by a
    click elsewhere."""
    display.click(*in_line)
    display.settle(0.6)
    display.key("ctrl+End")
    display.key("Return")
    if from_the_menu:
        screens.choose(display, "Edit", "Paste")
    else:
        display.key("ctrl+v")
    display.settle(0.6)
    display.click(*FIRST_ROW_NUMBER)
    display.settle(1.0)


def note_pasted_from_another_program(display):
    road, listed, added, row = note_added(display, "c")
    left, top, right, bottom = row
    in_line = (left + 60, top + BAND + FIRST_LINE + LINE // 2)
    owners = []
    try:
        # HTML only on the clipboard: the words with their styles, never the markup.
        owners.append(copy_elsewhere(display, PASTED_HTML.encode(), "text/html"))
        display.click(*in_line)
        display.settle(0.6)
        display.key("ctrl+a")
        display.key("ctrl+v")
        display.settle(0.6)
        display.click(*FIRST_ROW_NUMBER)
        display.settle(1.0)
        pasted, row = note_row(display, road, "c05-html-pasted", listed + 1)
        check(changed_pixels(added, pasted, line_box(row, 0)) > 40, "the note shows the same after Ctrl+V")
        check(screens.red(pasted, line_box(row, 0)) > 20, "the word pasted red from HTML shows no red")
        check(row[3] - row[1] == bottom - top, "the HTML pasted made the note taller than one line")

        # One step of the document: Ctrl+Z shows "Text" again, Shift+Ctrl+Z the pasted words.
        display.key("ctrl+z")
        display.settle(1.0)
        undone, _ = shot(display, "c06-paste-undone")
        check(changed_pixels(added, undone, line_box(row, 0)) < 10, "Ctrl+Z did not take the paste back in one step")
        display.key("ctrl+shift+z")
        display.settle(1.0)
        redone, _ = shot(display, "c07-paste-redone")
        check(changed_pixels(pasted, redone, line_box(row, 0)) < 10, "Shift+Ctrl+Z did not bring the paste back")

        # RTF only on the clipboard: pasted on a second line by Edit › Paste
        # (the menu bar takes the keys from the note meanwhile), its red word red.
        owners.append(copy_elsewhere(display, PASTED_RTF.encode(), "text/rtf"))
        pasted_on_a_new_line(display, in_line, from_the_menu=True)
        both, row = note_row(display, road, "c08-rtf-pasted", listed + 1)
        check(row[3] - row[1] >= bottom - top + 10, "the note did not grow with the RTF's line")
        check(ink(both, line_box(row, 1)) > 40, "the RTF pasted on the second line shows no text")
        check(screens.red(both, line_box(row, 1)) > 20, "the word pasted red from RTF shows no red")

        # The second line made blue through Other Color….
        display.click(*in_line)
        display.settle(0.6)
        display.key("ctrl+End")
        display.key("shift+Home")
        display.settle(0.4)
        other_colour_picked_blue(display, road, in_line, "c09-other-colour")
        # A click into the first line: the selection's highlight gone, the line shows its ink.
        display.click(*in_line)
        display.settle(0.6)
        display.click(*FIRST_ROW_NUMBER)
        display.settle(1.0)
        coloured, row = note_row(display, road, "c10-blue", listed + 1)
        second = line_box(row, 1)
        area = (second[2] - second[0]) * (second[3] - second[1])
        check(20 < blue(coloured, second) < area // 5,
              f"the line given the colour picked shows {blue(coloured, second)} blue pixels: no blue words, or a highlight")
        check(screens.red(coloured, line_box(row, 1)) < 5, "the line given the colour picked still shows red")
        check(screens.red(coloured, line_box(row, 0)) > 20, "the first line's red went with the second line's colour")

        # Copied from the note: the clipboard offers HTML, RTF and plain text to other programs.
        display.click(*in_line)
        display.settle(0.6)
        display.key("ctrl+a")
        display.key("ctrl+c")
        display.settle(0.8)
        targets = set(read_clipboard(display, "TARGETS").split())
        check({"text/html", "text/rtf", "text/plain"} <= targets, f"the note's copy is offered as {sorted(targets)}")
        html = read_clipboard(display, "text/html")
        check(re.search(r"font-weight: bold[^>]*>Heavy<", html) and re.search(r"color: #dc0000[^>]*>crimson<", html),
              f"the copy's HTML has no bold 'Heavy' and red 'crimson': {html!r}")
        copied_rtf = read_clipboard(display, "text/rtf")
        check(copied_rtf.startswith("{\\rtf") and plain_text_of(copied_rtf) == PASTED_TEXT,
              f"the copy's RTF holds {plain_text_of(copied_rtf)!r}: {copied_rtf!r}")
        check(read_clipboard(display, "text/plain") == PASTED_TEXT, "the copy's plain text is not the note's")
        display.key("End")
        display.click(*FIRST_ROW_NUMBER)
        display.settle(0.6)

        # Text a plain field copied by itself (the toolkit's own copy) is pasted too.
        display.click(*FIND_ROWS_FIELD)
        display.settle(0.5)
        display.type(FIELD_TEXT)
        display.key("ctrl+a")
        screens.choose(display, "Edit", "Copy")
        display.settle(0.5)
        pasted_on_a_new_line(display, in_line)
        shot(display, "c11-field-text-pasted")
    finally:
        for owner in owners:
            if owner.poll() is None:
                owner.kill()

    # Saved: the runs in the block's RTF; a new process shows the red and the blue.
    path = os.path.join(display.folder, "pasted.ambrl")
    screens.save_through_panel(display, "ctrl+s", path)
    rtf = saved_block_rtf(path)
    check(plain_text_of(rtf) == PASTED_TEXT + "\n" + FIELD_TEXT,
          f"the saved note holds {plain_text_of(rtf)!r}, not the pasted words")
    check(re.search(r"\\b (\\[a-z]+\d* )*Heavy", rtf) and re.search(r"\\b (\\[a-z]+\d* )*Strong", rtf),
          f"the saved RTF has no bold 'Heavy' and 'Strong': {rtf!r}")
    check(re.search(r"\\i (\\[a-z]+\d* )*crimson", rtf), f"the saved RTF has no italic 'crimson': {rtf!r}")
    table = colour_table(rtf)
    check((220, 0, 0) in table and any(b > 150 and r < 90 for r, _, b in table),
          f"the saved RTF's colours are {table}, not the red pasted and the blue picked")
    reopened = reopened_in_a_new_process(display, path, "^pasted", "c12-reopened")
    rows = command_rows(reopened, road.w, road.h)
    check(rows, "the reopened document shows no command rows")
    check(screens.red(reopened, text_box(rows[-1])) > 20 and blue(reopened, text_box(rows[-1])) > 20,
          "the reopened note shows not the red and the blue words")
    screens.no_faults(display)


def untouched_note_leaves_ctrl_z_to_the_document(display):
    """A click into a new note's text gives it the keys; with nothing typed
    there, Ctrl+Z takes the note's addition back and Shift+Ctrl+Z brings
    the note again."""
    road, listed, _, (left, top, _, bottom) = note_added(display, "u")
    display.click(left + 60, top + BAND + (bottom - top - BAND) // 2)
    display.settle(0.6)
    display.key("ctrl+z")
    undone = shot_until(display, "u05-undone", lambda i: len(command_rows(i, road.w, road.h)) == listed)
    check(len(command_rows(undone, road.w, road.h)) == listed,
          "Ctrl+Z in the untouched note's text did not take the note back")
    display.key("ctrl+shift+z")
    again = shot_until(display, "u06-redone", lambda i: len(command_rows(i, road.w, road.h)) == listed + 1)
    check(len(command_rows(again, road.w, road.h)) == listed + 1, "Shift+Ctrl+Z did not bring the note back")
    screens.no_faults(display)


def note_taken_back_at_once_after_a_panel(display):
    """A file chooser opened and closed first (Ctrl+O, Escape), the note
    added, the pointer resting below the document window as where a low
    menu row leaves it: Ctrl+Z at once still reaches the window and takes
    the note back (the keys went to no window once the chooser had gone)."""
    road = Road(display, "p", "x,y\n1,2\n2,3\n")
    display.click(*FIRST_ROW_NUMBER)
    display.settle(0.6)
    display.key("ctrl+o")
    display.wait_for(lambda: display.windows("Open"), 15, "the open chooser")
    display.settle(0.6)
    display.key("Escape")
    display.wait_for(lambda: not display.windows("Open"), 15, "the open chooser to close")
    display.settle(0.6)
    before, _ = shot(display, "p02-before")
    listed = len(command_rows(before, road.w, road.h))
    screens.choose_titled(display, "Commands", screens.COMMANDS_MENU, "Text Description")
    shot_until(display, "p03-note-added", lambda i: len(command_rows(i, road.w, road.h)) == listed + 1)
    display.xdotool("mousemove", road.w // 2, road.h + 60)
    display.settle(0.4)
    display.key("ctrl+z")
    undone = shot_until(display, "p04-undone", lambda i: len(command_rows(i, road.w, road.h)) == listed, 10)
    check(len(command_rows(undone, road.w, road.h)) == listed, "Ctrl+Z right after adding the note did not take it back")
    screens.no_faults(display)


def main():
    screens.run_steps([note_edited_in_its_row, note_styled_by_keys, note_pasted_from_another_program,
                       untouched_note_leaves_ctrl_z_to_the_document, note_taken_back_at_once_after_a_panel], Display)


if __name__ == "__main__":
    main()
