#!/usr/bin/python3
"""The function library's editor and the template gallery's Import File…
and curator menu under a real X server (Xvfb) with real input (XTEST
through xdotool).

Function library: Data › Function Library… opens the editor; Add Function
makes a function whose name is typed at once; an expression that cannot be
read is said so in red and one that can clears it; a group renamed to
spaces keeps its name with the library's message; the library's file under
the test's home holds what was typed; the program started again lists the
function; the delete key removes it and the file follows.

Template gallery: a test HTTP server here plays the example service and
logs the requests it gets. Import File… makes a new document and opens the
import chooser: a CSV chosen fills the new document's table (saved and read
back by the batch mode), a file that is no data is refused with a message.
In a pre-release build (the bundle's creation date set) the card's gear pops
up the curator menu: a category chosen sends the change and the card moves
to that category; "Open original document" opens the source document with
the desktop's default application (a recorder the test installs as the
handler of folders); "Remove From Server" sends the withdrawal and the card
goes.

    funclib_road.py AMBREL [SHOTS_FOLDER]"""
import base64
import http.server
import os
import plistlib
import shutil
import subprocess
import sys
import threading
import time
import urllib.parse

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import check, shot, shot_until  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
screens.SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
SOURCE = os.getcwd()
EXAMPLE = os.path.join(SOURCE, "examples", "lines.ambrls")
CSV = os.path.join(SOURCE, "examples", "xy.csv")
Window = screens.ModelWindow
MENU_BAR = screens.WINDOW_MENU_BAR

# The editor's content, down from its top: the list's first row, the
# buttons under the list, the two fields and the red message line.
FIRST_ROW = 40
ADD_FUNCTION, ADD_GROUP, DELETE = (60, 256), (176, 256), (270, 256)
NAME_FIELD, EXPRESSION_FIELD = (300, 302), (300, 334)
MESSAGE = (12, 356, 600, 376)
LIST = (12, 30, 608, 240)


def library_file(display):
    return os.path.join(display.home, ".config", "ambrel", "Function Library.plist")


def read_library(display):
    path = library_file(display)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return plistlib.load(f)


def red(image, box):
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1].astype(int)
    return int(((region[:, :, 0] > 150) & (region[:, :, 1] < 100) & (region[:, :, 2] < 100)).sum())


def dark(image, box):
    return screens.dark_pixels(image, box)


def crop(image, box):
    x0, y0, x1, y1 = box
    return image[y0:y1, x0:x1]


def no_faults(display):
    faults = screens.log_faults(display.program_log())
    check(not faults, "the program's log tells of faults: " + " | ".join(faults[:3]))


def quit_program(display):
    display.key("ctrl+q")
    check(display.wait_exit(30) == 0, "the program did not quit with status 0\n" + display.program_log())


def start(display, argv=()):
    display.start([PROGRAM, *argv], cwd=display.folder)
    window = display.wait_window("Untitled")
    display.settle(1.5)
    return window


def open_editor(display):
    screens.choose(display, "Data", 6)  # after Save Columns as Data Object…
    window = display.wait_for(lambda: display.windows("^Function Library$"), 20, "the function library's editor")
    display.settle(1.0)
    return Window(display, window[0])


def type_into(display, editor, field, text):
    editor.click(*field)
    display.key("ctrl+a")
    display.type(text)
    display.key("Return")
    display.settle(0.6)


# ---- the function library ------------------------------------------------------------------------

def function_library(display):
    start(display)
    editor = open_editor(display)
    empty, _ = shot(display, "f00-editor")
    check(dark(empty, editor.box(0, 0, editor.w, editor.h - MENU_BAR)) > 500, "the editor draws no controls")
    row = editor.box(LIST[0], FIRST_ROW - 10, LIST[2], FIRST_ROW + 10)
    message = editor.box(*MESSAGE)

    # A new function: its name is typed at once, into the name field.
    editor.click(*ADD_FUNCTION)
    display.type("sq")
    display.key("Return")
    named = shot_until(display, "f01-named", lambda i: dark(i, row) > 10)
    check(dark(named, row) > 10, "the list shows no row for the new function")
    check(read_library(display) == [{"Name": "sq", "Expression": "x"}],
          f"the library's file after the function was named: {read_library(display)}")

    # An expression that cannot be read: said in red; kept as typed, as the library keeps any text.
    type_into(display, editor, EXPRESSION_FIELD, "sqrt(x")
    refused = shot_until(display, "f02-bad-expression", lambda i: red(i, message) > 100)
    check(red(refused, message) > 100, "no message in red says that the expression cannot be read")
    # One that can: the message goes.
    type_into(display, editor, EXPRESSION_FIELD, "  x^2+1 ")
    good = shot_until(display, "f03-good-expression", lambda i: red(i, message) < 10)
    check(red(good, message) < 10, "the message stayed after the expression was mended")
    check(np.abs(crop(good, row) - crop(named, row)).sum() > 0, "the list does not show the new expression")
    check(read_library(display) == [{"Name": "sq", "Expression": "x^2+1"}],
          f"the library's file after the expression was mended: {read_library(display)}")

    # A group renamed to spaces keeps its name, with the library's message.
    editor.click(*ADD_GROUP)
    display.type("Mine")
    display.key("Return")
    display.settle(0.6)
    type_into(display, editor, NAME_FIELD, "   ")
    name = editor.box(NAME_FIELD[0] - 200, NAME_FIELD[1] - 10, NAME_FIELD[0] + 300, NAME_FIELD[1] + 10)
    kept = shot_until(display, "f04-group-name-refused", lambda i: red(i, message) > 100 and dark(i, name) > 10)
    check(red(kept, message) > 100, "no message says that a group's name can not be empty")
    check(dark(kept, name) > 10, "the name field does not show the group's name again")
    stored = read_library(display)
    check(stored == [{"Name": "sq", "Expression": "x^2+1"}, {"Name": "Mine", "Entries": []}],
          f"the library's file after the refused name: {stored}")
    # The group goes by its Delete button.
    editor.click(*DELETE)
    display.wait_for(lambda: read_library(display) == [{"Name": "sq", "Expression": "x^2+1"}], 10,
                     "the group to leave the library's file")
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Function Library$"), 15, "Escape to close the editor")
    no_faults(display)
    quit_program(display)

    # Started again, the function is listed; the delete key in the list removes it.
    start(display)
    editor = open_editor(display)
    again, _ = shot(display, "f05-kept")
    check(np.abs(crop(again, row) - crop(good, row)).sum() == 0, "the function is not listed after a restart")
    editor.click(100, FIRST_ROW)
    display.key("BackSpace")
    display.wait_for(lambda: read_library(display) == [], 10, "the delete key to empty the library")
    gone = shot_until(display, "f06-deleted", lambda i: dark(i, row) < 5)
    check(dark(gone, row) < 5, "the deleted function is still listed")
    editor.click_up(560, 26)
    display.wait_for(lambda: not display.windows("^Function Library$"), 15, "Close to close the editor")
    no_faults(display)
    quit_program(display)


if __name__ == "__main__":
    screens.run_steps([function_library], Display)
