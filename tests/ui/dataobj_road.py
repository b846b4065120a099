#!/usr/bin/python3
"""The data-object editor and the 3D scene window under a real X server
(Xvfb) with real input (XTEST through xdotool):

- A data object made the way a user makes one: a CSV opened, its two
  columns chosen by their headers, Data › Save Columns as Data Object…
  and a name typed into the save chooser. The program writes the object
  folder and opens it in its editor's window, which shows its name field,
  its lists and its cells (ink where the cells are). A cell is edited by a
  double click and real typing, the name field too; Ctrl+Z takes the name
  back in one step and Ctrl+Shift+Z does it again; Ctrl+S saves, and the
  folder read back (its object description, and the element's text column
  through the program's editor opened again with File › Open Data
  Object…) holds the typed values. A folder that holds no data object
  gives an alert and opens no window. Quitting with an unsaved change in
  the editor asks first: Cancel keeps it, Don't Save writes nothing.
- A 3D scene (the stored scene of every kind the scene tests write) opened
  with File › Open 3D Scene…: the scene drawn (ink), a drag turns it (the
  picture changes and the horizontal angle's field follows), a field of
  view typed into its field on Return changes the picture again, and a
  value out of range is refused with a message and changes nothing. A
  data file without a scene gives an alert.
- The scene's zoom window, opened with its Zoom Window button and its
  context menu: a part of the scene from a camera of its own, turned by
  drags, the zoom box shown in the scene and made larger with a Shift-drag
  there, sizes typed taken or refused; closed with Escape or Ctrl+W, the
  scene as before. At twice the display's scale the scene is drawn sharp.

- The editor's lists and cells edited with real input: a parameter added
  and its name, type and value typed into its list (a type that is no
  whole number is refused in red), a table's description typed, two rows
  selected by clicks (Ctrl for the second) and deleted with Delete; the
  data table's price column copied with Ctrl+C and another program's
  tab-separated text (xclip) pasted with Ctrl+V; Ctrl+Z takes the last
  paste back alone. Saved with Ctrl+S, the folder holds the edits.
- A group linked to an object of the data store (Data › Data Store…,
  Save Selected Columns, Add to Table), one of its columns chosen by its
  header and Data › Group Data-Store Link… opened: the object's columns
  are listed, Select… opens the file chooser (Escape keeps the link),
  Disconnect ends the link, and the saved document's group has no link
  made.

Nothing the program logs may tell of a fault.

    dataobj_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import plistlib
import shutil
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screens  # noqa: E402
from data_sheets_road import copy_elsewhere  # noqa: E402
from display import Display  # noqa: E402
from screens import all_windows, check, shot, shot_until, wait_new_window  # noqa: E402

PROGRAM = screens.road_arguments()
SOURCE = os.getcwd()
SCENE = os.path.join(SOURCE, "fuzz", "corpus", "scene", "every-kind.qxbin")

CITIES = 'city,price\nOslo,12\nRome,35\nLima,99\n'
# The rows of the menu items (from 0): File › New, Open, Save, Save As, Export
# Graph, Import Data, Import Special, Export Data, New from Template, Search
# Documents, Share as Example, Open Data Object, Open 3D Scene; Data › Search
# and Replace, Paste Special, Merge Clipboard by Key, Database Links, Data
# Store, Save Columns as Data Object.
OPEN_DATA_OBJECT_ROW, OPEN_SCENE_ROW, SAVE_COLUMNS_ROW = "Open Data Object…", "Open 3D Scene…", "Save Columns as Data Object…"
DATA_STORE_ROW, GROUP_LINK_ROW = "Data Store…", "Group Data-Store Link…"
# The table's header row and the middle of its first data columns (from 1).
HEADER_Y = 128


def column_x(column):
    return 359 + 71 * (column - 1)


def logged_faults(display):
    return screens.log_faults(display.program_log())


class Window:
    """A window of the program found on the screen; its points (y up, as
    the window lays its views out) turned into the screen's pixels."""

    def __init__(self, display, before, what):
        self.display = display
        self.window, self.x, self.y, self.w, self.h = wait_new_window(display, before, what=what)
        display.settle(1.5)

    def at(self, fx, fy):
        return self.x + int(fx), self.y + self.h - int(fy)

    def move_to(self, x, y):
        """The window moved (there is no window manager to do it), its geometry read again."""
        self.display.xdotool("windowmove", "--sync", self.window, x, y)
        self.display.settle(1.0)
        self.x, self.y, self.w, self.h = self.display.geometry(self.window)

    def down(self, fx, fdown):
        """The point (y up) of a point down from the content's top."""
        return fx, self.h - MENU_BAR - fdown

    def click(self, fx, fy, count=1):
        x, y = self.at(fx, fy)
        self.display.xdotool("mousemove", "--sync", x, y)
        self.display.xdotool("click", "--repeat", count, "--delay", 80, 1)
        self.display.settle(0.8)

    def type_into(self, fx, fy, text):
        """A click on the field at the point, its text replaced by typing, Return."""
        self.click(fx, fy)
        self.display.key("ctrl+a")
        self.display.type(text)
        self.display.key("Return")
        self.display.settle(1.5)

    def box(self, fx0, fy0, fx1, fy1):
        """Screen box (x0, y0, x1, y1) of the window's rectangle in points."""
        x0, y1 = self.at(fx0, fy0)
        x1, y0 = self.at(fx1, fy1)
        return (x0, y0, x1, y1)

    def image(self, name):
        image, _ = shot(self.display, name)
        return image

    def hover(self):
        """Keys go to the window under the pointer (no window manager): a
        bare corner of it, as a menu title under the pointer takes the keys."""
        x, y = self.at(self.w - 6, 6)
        self.display.xdotool("mousemove", "--sync", x, y)


def data_object(display):
    work = display.folder
    open_cities(display, CITIES)
    editor, folder = save_columns(display, "cities.dobject")
    opened = editor.image("dataobject-1-opened")
    grid = Cells(editor, opened)
    check(screens.dark_pixels(opened, grid.cell(1, 0)) > 15, "the editor shows no text in its first cell")
    check(screens.dark_pixels(opened, grid.box()) > 150, "the editor's cells are blank")
    check(screens.dark_pixels(opened, editor.box(12, 12, 272, 200)) > 100, "the editor's lists are blank")

    # A double click on a cell, real typing and Return: one edit of the element.
    grid.double_click(1, 0)
    display.key("ctrl+a")
    display.type("Bergen")
    display.key("Return")
    display.settle(1.0)
    typed = editor.image("dataobject-2-cell-typed")
    check(screens.changed_pixels(opened, typed, grid.cell(1, 0)) > 20, "the typed cell shows no change")
    # Return moves the cell cursor to the row below; the cell beside the edited one is as it was.
    check(screens.changed_pixels(opened, typed, grid.cell(2, 0)) == 0, "a cell next to the edited one changed")
    # The name field takes real typing on Return; Ctrl+Z takes it back, Ctrl+Shift+Z again.
    grid.click_name()
    display.type("Cities of the test")
    display.key("Return")
    display.settle(1.0)
    named = editor.image("dataobject-3-named")
    name_box = grid.name_box()
    check(screens.dark_pixels(named, name_box) > screens.dark_pixels(typed, name_box) + 30,
          "the name field shows no typed name")
    editor.hover()
    display.key("ctrl+z")
    display.settle(1.0)
    undone = editor.image("dataobject-4-name-undone")
    check(screens.changed_pixels(typed, undone, name_box) < 10, "Ctrl+Z did not take the name back")
    check(screens.changed_pixels(typed, undone, grid.cell(1, 0)) == 0, "the name's undo also took the cell back")
    display.key("ctrl+shift+z")
    display.settle(1.0)
    redone = editor.image("dataobject-5-name-redone")
    check(screens.changed_pixels(named, redone, name_box) < 10, "Ctrl+Shift+Z did not give the name again")
    display.key("ctrl+s")
    display.wait_for(lambda: stored_name(folder) == "Cities of the test", 15, "the saved name")
    check(stored_column(folder, "city") == ["Bergen", "Rome", "Lima"],
          f"the saved table holds {stored_column(folder, 'city')}, not the typed cell")
    check(stored_column(folder, "price") == [12, 35, 99], "the saved table lost the other column")

    # Closed and opened again with File › Open Data Object…: the typed values are there.
    display.key("ctrl+w")
    display.wait_for(lambda: not display.windows("Cities of the test") and not display.windows("cities.dobject"), 15,
                     "the editor's window to close")
    display.settle(1.0)
    before = all_windows(display)
    open_data_object(display, folder)
    again = Window(display, before, "the data object's window opened again")
    shown = again.image("dataobject-6-opened-again")
    check(screens.changed_pixels(typed, shown, Cells(again, shown).cell(1, 0)) < 10,
          "the object opened again does not show the typed cell")

    # A folder without a data object: an alert, no window.
    empty = os.path.join(work, "nothing.dobject")
    os.makedirs(empty)
    again.hover()
    display.key("ctrl+w")
    display.settle(1.0)
    before = all_windows(display)
    open_data_object(display, empty)
    screens.answer_alert(display, before, 0, buttons=1)
    display.settle(1.0)
    check(not screens.new_window(display, before, 300, 300), "a folder without a data object opened a window")
    faults = logged_faults(display)
    check(faults == [f for f in faults if "nothing.dobject" in f], "the program logged faults: " + "\n".join(faults))

    # Quitting with an unsaved name asks; Cancel keeps the program and the
    # window, Don't Save quits and leaves the folder as it was saved.
    before = all_windows(display)
    open_data_object(display, folder)
    last = Window(display, before, "the data object's window opened a third time")
    Cells(last, last.image("dataobject-7-before-quit")).click_name()
    display.key("ctrl+a")
    display.type("Not kept")
    display.key("Return")
    display.settle(0.8)
    last.hover()
    before = all_windows(display)
    display.key("ctrl+q")
    screens.answer_alert(display, before, 2)
    check(display.running() and last.window in all_windows(display), "Cancel in the quit's question did not keep the editor")
    last.hover()
    before = all_windows(display)
    display.key("ctrl+q")
    screens.answer_alert(display, before, 1)
    # The CSV's untitled document asks next (the editor's question came first).
    check(display.wait_exit(3) is None, "the program quit without asking about the document after the data object")
    screens.answer_alert(display, before, 1)
    check(display.wait_exit(20) is not None, "the program did not quit")
    check(stored_name(folder) == "Cities of the test", "Don't Save still wrote the data object")


class Cells:
    """The editor's cell table found on its screenshot: its header row is
    the first row of the header's grey below the window's top, all along
    the first column of cells."""
    GREY = (224, 224, 224)

    def __init__(self, editor, image):
        self.editor = editor
        # Grey across the first column's width (not a grey pixel of the title's letters).
        x, _ = editor.at(288 + 44 + 10, 0)
        band = image[editor.y:editor.y + editor.h, x:x + 100]
        rows = np.where((np.abs(band - self.GREY).sum(axis=2) < 6).all(axis=1))[0]
        check(len(rows) > 0, f"the editor shows no cell table (window at {editor.x},{editor.y} {editor.w}x{editor.h})")
        self.top = editor.y + int(rows[0])

    def cell(self, column, row):
        x0 = self.editor.x + 288 + (0 if column == 0 else 44 + 120 * (column - 1))
        y0 = self.top + 17 * (row + 1)
        return (x0 + 2, y0 + 2, x0 + (44 if column == 0 else 120) - 3, y0 + 15)

    def box(self):
        return (self.editor.x + 288, self.top, self.editor.x + self.editor.w - 12, self.top + 17 * 5)

    def click(self, column, row):
        x0, y0, x1, y1 = self.cell(column, row)
        self.editor.display.click((x0 + x1) // 2, (y0 + y1) // 2)
        self.editor.display.settle(0.6)

    def double_click(self, column, row):
        x0, y0, x1, y1 = self.cell(column, row)
        display = self.editor.display
        display.xdotool("mousemove", "--sync", (x0 + x1) // 2, (y0 + y1) // 2)
        display.xdotool("click", "--repeat", 2, "--delay", 80, 1)
        display.settle(0.8)

    def name_box(self):
        canvas = self.top - 72
        return (self.editor.x + 94, canvas + 16, self.editor.x + 310, canvas + 34)

    def click_name(self):
        x0, y0, x1, y1 = self.name_box()
        self.editor.display.click((x0 + x1) // 2, (y0 + y1) // 2)
        self.editor.display.settle(0.5)


def choose_in_chooser(display, row, title, path):
    """The File menu's item of that title (row), the path typed into the chooser it opens."""
    screens.choose(display, "File", row)
    display.wait_for(lambda: display.windows(title), 15, "the chooser " + title)
    display.settle(1.0)
    display.key("ctrl+l")
    display.type(path)
    display.settle(0.8)
    display.key("Return")
    display.settle(1.0)


def open_data_object(display, folder):
    choose_in_chooser(display, OPEN_DATA_OBJECT_ROW, "Open Data Object", folder)


def stored_name(folder):
    try:
        return plistlib.load(open(os.path.join(folder, "DataObject.plist"), "rb")).get("Description")
    except (OSError, plistlib.InvalidFileException):
        return None


def stored_structure(folder):
    """The first element's folder of the object's latest version, and its columns' descriptions."""
    description = plistlib.load(open(os.path.join(folder, "DataObject.plist"), "rb"))
    latest = len(description["Versions"]) - 1
    version = plistlib.load(open(os.path.join(folder, f"{latest}.plist"), "rb"))
    # A sequence of tables (one table alone as the writer of a table's columns keeps it).
    content = version["Content"]
    first = content[0] if isinstance(content, list) else content
    element = os.path.join(folder, first["Data"])
    return element, plistlib.load(open(os.path.join(element, "DataElement.plist"), "rb"))["Structure"]


def stored_column(folder, name):
    """A column of the object's latest version, read from its files: a
    text column's texts, a number column's numbers."""
    element, structure = stored_structure(folder)
    for column in structure:
        if column["Name"] == name:
            path = os.path.join(element, column["File"])
            if column["Type"] == "Binary":
                return np.fromfile(path, dtype="<f8").tolist()
            return plistlib.load(open(path, "rb"))
    return None


def open_scene(display, path):
    choose_in_chooser(display, OPEN_SCENE_ROW, "Open 3D Scene", path)


def scene(display):
    work = display.folder
    shutil.copy(SCENE, os.path.join(work, "scene.qxbin"))
    display.start([PROGRAM], cwd=work)
    display.wait_window("Untitled")
    display.settle(3.0)
    before = all_windows(display)
    open_scene(display, os.path.join(work, "scene.qxbin"))
    window = Window(display, before, "the 3D scene's window")
    picture = window.box(10, 90, window.w - 10, window.h - 40)
    drawn = steady_shot(display, "scene-1-drawn", picture, lambda image: screens.dark_pixels(image, picture) > 500)
    check(screens.dark_pixels(drawn, picture) > 500, "the scene's window draws no scene")
    # A drag across the picture turns the camera: another picture, and the horizontal angle's field follows.
    x0, y0 = window.at(window.w // 2 - 120, window.h // 2)
    display.drag(x0, y0, x0 + 240, y0, steps=12)
    display.settle(1.5)
    turned = steady_shot(display, "scene-2-turned", picture,
                         lambda image: screens.changed_pixels(drawn, image, picture) > 2000)
    check(screens.changed_pixels(drawn, turned, picture) > 2000, "a drag across the scene did not turn it")
    fields = window.box(142, 22, 252, 44)
    check(screens.changed_pixels(drawn, turned, fields) > 10, "the horizontal angle's field did not follow the drag")
    # A field of view typed into its field, with Return: the scene is drawn narrower.
    window.type_into(60, 33, "8")
    narrowed = steady_shot(display, "scene-3-field-of-view", picture,
                           lambda image: screens.changed_pixels(turned, image, picture) > 2000)
    check(screens.changed_pixels(turned, narrowed, picture) > 2000, "a typed field of view did not change the picture")
    # A value out of range: the message in red, the picture as it was.
    window.type_into(60, 33, "500")
    refused, _ = shot(display, "scene-4-refused")
    message = window.box(12, 2, window.w - 12, 20)
    region = refused[message[1]:message[3], message[0]:message[2]]
    red = int(((region[:, :, 0] > 150) & (region[:, :, 1] < 90) & (region[:, :, 2] < 90)).sum())
    check(red > 20, "a field of view of 500 was not refused with a message")
    check(screens.changed_pixels(narrowed, refused, picture) < 200, "a refused field of view changed the picture")
    # A data file without a scene: an alert, no window.
    window.hover()
    display.key("ctrl+w")
    display.settle(1.0)
    plain = os.path.join(work, "plain.qxbin")
    with open(plain, "wb") as out:
        out.write(b"not a data file")
    before = all_windows(display)
    open_scene(display, plain)
    screens.answer_alert(display, before, 0, buttons=1)
    check(not screens.new_window(display, before, 300, 300), "a file without a scene opened a window")
    faults = logged_faults(display)
    check(faults == [f for f in faults if "plain.qxbin" in f], "the program logged faults: " + "\n".join(faults))


def steady_shot(display, name, box, ready, seconds=90):
    """A screenshot once the condition holds and the box has stopped
    changing (two shots a second apart alike): the scene is drawn by the
    software renderer, which under the sanitizers on two busy processors
    takes tens of seconds for a picture and may show one half done."""
    deadline = time.time() + seconds
    last = None
    while True:
        image, _ = shot(display, name)
        if ready(image) and last is not None and screens.changed_pixels(last, image, box) < 30:
            return image
        if time.time() > deadline:
            return image
        last = image if ready(image) else None
        time.sleep(1.0)


def orange(image, box):
    """The pixels of the zoom box's edges (orange) in the box."""
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1].astype(int)
    return int(((region[:, :, 0] > 190) & (region[:, :, 1] > 50) & (region[:, :, 1] < 170) &
                (region[:, :, 2] < 90)).sum())


def red_text(image, box):
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1]
    return int(((region[:, :, 0] > 150) & (region[:, :, 1] < 90) & (region[:, :, 2] < 90)).sum())


def shift_drag(display, x0, y0, x1, y1):
    display.xdotool("keydown", "shift")
    display.drag(x0, y0, x1, y1, steps=10)
    display.xdotool("keyup", "shift")
    display.settle(1.0)


def open_scene_window(display, work):
    shutil.copy(SCENE, os.path.join(work, "scene.qxbin"))
    before = all_windows(display)
    open_scene(display, os.path.join(work, "scene.qxbin"))
    return Window(display, before, "the 3D scene's window")


def scene_zoom(display):
    """The zoom window: opened with the scene's Zoom Window button, the
    zoom box shown in the scene meanwhile; drags in it turn its own camera
    (the scene stays), a Shift-drag in the scene makes the box larger,
    typed sizes are taken or refused; Escape closes it and the scene is as
    it was. The scene's context menu opens it again, Ctrl+W there closes it
    alone."""
    work = display.folder
    display.start([PROGRAM], cwd=work)
    display.wait_window("Untitled")
    display.settle(3.0)
    window = open_scene_window(display, work)
    picture = window.box(10, 90, window.w - 10, window.h - 40)
    plain = steady_shot(display, "zoom-1-scene", picture, lambda image: screens.dark_pixels(image, picture) > 500)
    check(orange(plain, picture) < 20, "the scene shows a zoom box before the zoom window is open")

    before = all_windows(display)
    window.click(467, 32)
    zoom = Window(display, before, "the zoom window")
    # Side by side with the scene's window (no window manager places it).
    display.xdotool("windowmove", zoom.window, window.x + window.w + 20, window.y)
    display.settle(1.0)
    zoom.x, zoom.y, zoom.w, zoom.h = display.geometry(zoom.window)
    check(zoom.x > window.x + window.w, "the zoom window could not be moved beside the scene")
    inside = zoom.box(10, 122, zoom.w - 10, zoom.h - 40)
    opened = steady_shot(display, "zoom-2-opened", inside,
                         lambda image: screens.dark_pixels(image, inside) > 300 and orange(image, picture) > 60)
    check(screens.dark_pixels(opened, inside) > 300, "the zoom window shows no part of the scene")
    check(orange(opened, picture) > 60, "the scene does not show the zoom box while the zoom window is open")

    # A drag in the zoom window turns the zoom's camera: its picture changes, the scene's does not.
    x0, y0 = zoom.at(zoom.w // 2 - 110, zoom.h // 2)
    display.drag(x0, y0, x0 + 220, y0, steps=12)
    display.settle(1.5)
    turned = steady_shot(display, "zoom-3-turned", inside, lambda image: screens.changed_pixels(opened, image, inside) > 1500)
    check(screens.changed_pixels(opened, turned, inside) > 1500, "a drag in the zoom window did not turn its view")
    check(screens.changed_pixels(opened, turned, picture) < 40, "a drag in the zoom window turned the scene")
    check(screens.changed_pixels(opened, turned, zoom.box(142, 70, 252, 92)) > 10,
          "the zoom's horizontal angle does not follow the drag")
    # A Shift-drag in the zoom view, towards its centre: a wider field of view.
    x0, y0 = zoom.at(zoom.w // 2 - 150, zoom.h // 2 + 100)
    shift_drag(display, x0, y0, x0 + 80, y0 + 50)
    widened = steady_shot(display, "zoom-4-widened", inside, lambda image: screens.changed_pixels(turned, image, inside) > 1000)
    check(screens.changed_pixels(turned, widened, zoom.box(12, 70, 122, 92)) > 10,
          "a Shift-drag in the zoom window did not change its field of view")

    # A Shift-drag upwards in the scene makes the zoom box larger: the scene's
    # box and the zoom's picture change, the size field follows.
    x0, y0 = window.at(window.w // 2 + 150, window.h // 2 - 100)
    shift_drag(display, x0, y0, x0, y0 - 40)
    larger = steady_shot(display, "zoom-5-larger", inside, lambda image: screens.changed_pixels(widened, image, inside) > 1000)
    check(screens.changed_pixels(widened, larger, inside) > 1000, "a Shift-drag in the scene did not change the zoom")
    check(screens.changed_pixels(widened, larger, picture) > 60, "the scene's zoom box did not grow")
    check(screens.changed_pixels(widened, larger, zoom.box(312, 22, 392, 44)) > 10, "the size field did not follow")

    # A size typed is taken; one out of range is refused in red and changes nothing.
    zoom.type_into(352, 33, "0.1")
    small = steady_shot(display, "zoom-6-typed", inside, lambda image: screens.changed_pixels(larger, image, inside) > 1000)
    check(screens.changed_pixels(larger, small, inside) > 1000, "a typed size did not change the zoom")
    zoom.type_into(352, 33, "0.9")
    refused, _ = shot(display, "zoom-7-refused")
    check(red_text(refused, zoom.box(12, 2, zoom.w - 12, 20)) > 20, "a size of 0.9 was not refused with a message")
    check(screens.changed_pixels(small, refused, inside) < 200, "a refused size changed the zoom")

    # Escape closes the zoom window: the scene is drawn as it was before it opened.
    zoom.click(zoom.w - 60, 46)
    display.key("Escape")
    display.wait_for(lambda: zoom.window not in all_windows(display), 15, "Escape to close the zoom window")
    # The scene draws through the software renderer: under the sanitizers on two busy
    # processors its picture comes tens of seconds after the window has gone.
    closed = shot_until(display, "zoom-8-closed", lambda image: screens.changed_pixels(plain, image, picture) < 30,
                        seconds=90)
    check(screens.changed_pixels(plain, closed, picture) < 30,
          f"the scene is not as before once the zoom window closed "
          f"({screens.changed_pixels(plain, closed, picture)} pixels differ)")

    # The scene's context menu opens it again; Ctrl+W in it closes it alone.
    x, y = window.at(window.w // 2, window.h // 2)
    before = all_windows(display)
    screens.menu_item_until(display, (x, y), "zoom-9-menu",
                            lambda: screens.new_window(display, before, 150, 80) is not None)
    again = Window(display, before, "the zoom window from the context menu")
    display.xdotool("windowmove", again.window, window.x + window.w + 20, window.y)
    display.settle(1.0)
    again.x, again.y, again.w, again.h = display.geometry(again.window)
    again.hover()
    display.key("ctrl+w")
    display.wait_for(lambda: again.window not in all_windows(display), 15, "Ctrl+W to close the zoom window")
    display.settle(1.0)
    check(window.window in all_windows(display) and display.windows("Untitled"),
          "Ctrl+W in the zoom window closed another window")
    faults = logged_faults(display)
    check(not faults, "the program logged faults: " + "\n".join(faults))


# The editor's buttons and message along its bottom, in the window's points
# (y up from its bottom); its lists, which keep to its top, in points down
# from the top of its content (below the window's menu bar).
ADD_PARAMETER = (74, 22)
MESSAGE = (288, 8, 768, 28)
MENU_BAR = 21
PARAMETER_ROW = 508  # the middle of the parameter list's first row
PARAMETER_NAME, PARAMETER_TYPE, PARAMETER_VALUE = 62, 132, 212
TABLE_ROW, TABLE_DESCRIPTION = 216, 187
FIVE_CITIES = 'city,price\nOslo,12\nRome,35\nLima,99\nKyiv,7\nPune,41\n'


def red_ink(image, box):
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1].astype(int)
    return int(((region[:, :, 0] > 150) & (region[:, :, 1] < 90) & (region[:, :, 2] < 90)).sum())


def focus(display, window):
    """The keyboard to the window, as a window manager gives it to a window clicked into."""
    display.xdotool("windowfocus", "--sync", window)
    display.settle(0.8)


def open_cities(display, text):
    """The CSV opened, its two columns chosen by their headers; the document's window."""
    csv = os.path.join(display.folder, "cities.csv")
    with open(csv, "w") as out:
        out.write(text)
    display.start([PROGRAM, csv], cwd=display.folder)
    window = display.wait_window(screens.document_window(csv))
    display.settle(3.0)
    display.click(column_x(1), HEADER_Y)
    display.xdotool("keydown", "shift")
    display.click(column_x(2), HEADER_Y)
    display.xdotool("keyup", "shift")
    display.settle(1.0)
    return window


def save_columns(display, name):
    """Data › Save Columns as Data Object… with the name typed into the save
    chooser: the object's editor and the folder written."""
    before = all_windows(display)
    screens.choose(display, "Data", SAVE_COLUMNS_ROW)
    folder = os.path.join(display.folder, name)
    display.wait_for(lambda: display.windows("Save"), 15, "the save chooser")
    display.settle(1.0)
    display.key("ctrl+a")
    display.type(folder)
    display.key("Return")
    display.wait_for(lambda: os.path.exists(os.path.join(folder, "DataObject.plist")), 15, "the data object's folder")
    return Window(display, before, "the data object's window"), folder


def editor_edits(display):
    document = open_cities(display, FIVE_CITIES)
    editor, folder = save_columns(display, "five.dobject")
    # Beside the document window, whose table gives a column to paste.
    editor.move_to(800, 0)
    opened = editor.image("dataobject-10-five")

    # A parameter: added, named, a bad type refused, its value typed.
    editor.click(*ADD_PARAMETER)
    row_y = editor.down(0, PARAMETER_ROW)[1]
    parameter = editor.box(PARAMETER_NAME - 50, row_y - 7, PARAMETER_VALUE + 60, row_y + 7)
    added = editor.image("dataobject-11-parameter-added")
    check(screens.changed_pixels(opened, added, parameter) > 20, "Add Parameter shows no parameter")
    for x, text in ((PARAMETER_NAME, "scale"), (PARAMETER_TYPE, "one")):
        editor.click(x, row_y, count=2)
        display.key("ctrl+a")
        display.type(text)
        display.key("Return")
        display.settle(1.0)
    refused = editor.image("dataobject-12-type-refused")
    check(red_ink(refused, editor.box(*MESSAGE)) > 20, "a type that is no whole number is not refused in red")
    editor.click(PARAMETER_VALUE, row_y, count=2)
    display.key("ctrl+a")
    display.type("2*21")
    display.key("Return")
    display.settle(1.0)
    # The table's description.
    table_y = editor.down(0, TABLE_ROW)[1]
    editor.click(TABLE_DESCRIPTION, table_y, count=2)
    display.key("ctrl+a")
    display.type("Five cities")
    display.key("Return")
    display.settle(1.0)
    described = editor.image("dataobject-13-described")
    check(screens.changed_pixels(refused, described, editor.box(110, table_y - 7, 272, table_y + 7)) > 20,
          "the table's typed description does not show")

    # Rows 2 and 4 chosen (a click, Ctrl and a click) and deleted with Delete.
    grid = Cells(editor, described)
    grid.click(1, 1)
    display.xdotool("keydown", "ctrl")
    grid.click(1, 3)
    display.xdotool("keyup", "ctrl")
    chosen = editor.image("dataobject-14-rows-chosen")
    check(screens.changed_pixels(described, chosen, grid.cell(2, 3)) > 20, "the chosen rows are not marked")
    editor.hover()
    display.key("Delete")
    display.settle(1.0)
    deleted = editor.image("dataobject-15-rows-deleted")
    check(screens.changed_pixels(chosen, deleted, grid.cell(1, 1)) > 20, "Delete left the chosen rows")

    # The data table's price column copied (Ctrl+C) over the editor's.
    display.click(column_x(2), HEADER_Y)
    focus(display, document)
    display.key("ctrl+c")
    display.settle(1.0)
    editor.hover()
    focus(display, editor.window)
    display.key("ctrl+v")
    display.settle(1.0)
    from_table = editor.image("dataobject-16-pasted-column")
    check(screens.changed_pixels(deleted, from_table, grid.cell(2, 3)) > 20,
          "the data table's copied column does not show")
    # Another program's tab-separated text over both columns, then one step back.
    owner = copy_elsewhere(display, "city\tprice\nNice\t1\nBonn\t2\n")
    editor.hover()
    display.key("ctrl+v")
    display.settle(1.0)
    from_xclip = editor.image("dataobject-17-pasted-text")
    check(screens.changed_pixels(from_table, from_xclip, grid.cell(1, 0)) > 20 and
          screens.changed_pixels(from_table, from_xclip, grid.cell(2, 3)) > 20, "the pasted text does not show")
    owner.kill()
    display.key("ctrl+z")
    display.settle(1.0)
    undone = editor.image("dataobject-18-paste-undone")
    check(screens.changed_pixels(from_table, undone, grid.box()) < 10, "Ctrl+Z did not take back the last paste alone")
    display.key("ctrl+s")
    display.wait_for(lambda: stored_column(folder, "city") == ["Oslo", "Lima", "Pune"], 15,
                     "the cities left after the delete, saved")
    check(stored_column(folder, "price") == [12, 35, 99, 7, 41],
          f"the saved prices are {stored_column(folder, 'price')}, not the data table's")
    description = plistlib.load(open(os.path.join(folder, "DataObject.plist"), "rb"))
    parameters = description.get("Parameters", [])
    check(len(parameters) == 1 and parameters[0].get("Name") == "scale" and parameters[0].get("Type") == 0 and
          parameters[0].get("Value") == 42, f"the saved parameters are {parameters}")
    check(stored_description(folder) == "Five cities", f"the saved table's description is {stored_description(folder)}")
    faults = logged_faults(display)
    check(not faults, "the program logged faults: " + "\n".join(faults))


def save_selected_columns(display, store):
    """The data store's Save Selected Columns: the new object opens in its
    editor, which is closed again."""
    before = all_windows(display)
    store.click(100, 40)
    editor = Window(display, before, "the stored object's editor")
    editor.hover()
    display.key("ctrl+w")
    display.wait_for(lambda: editor.window not in all_windows(display), 15, "the editor to close")


def group_link(display):
    for area in ("Objects", "Elements"):
        os.makedirs(os.path.join(display.home, "Data.datastorage", area))
    open_cities(display, CITIES)
    before = all_windows(display)
    screens.choose(display, "Data", DATA_STORE_ROW)
    store = Window(display, before, "the data store")
    store.image("link-0-store")
    save_selected_columns(display, store)
    store.click(260, 40)
    shot(display, "link-1-added")
    store.click(store.w - 52, 26)
    display.wait_for(lambda: store.window not in all_windows(display), 15, "the data store to close")
    # A column of the group (after the table's two and the group's start) chosen by its header.
    display.click(column_x(4), HEADER_Y)
    display.settle(0.8)
    before = all_windows(display)
    screens.choose(display, "Data", GROUP_LINK_ROW)
    link = Window(display, before, "the group's data-store link")
    shown = link.image("link-2-panel")
    structure = link.box(12, 230, 548, 274)
    check(screens.dark_pixels(shown, structure) > 100, "the link window lists no columns of the object")
    # Select… asks for a package in the file chooser; Escape keeps the link.
    link.click(*link.down(497, 50))
    display.wait_for(lambda: display.windows("Open"), 15, "the chooser of Select…")
    display.settle(1.0)
    display.key("Escape")
    display.wait_for(lambda: not display.windows("Open"), 15, "the chooser to close")
    display.settle(0.8)
    link.click(67, 26)
    disconnected = link.image("link-3-disconnected")
    check(screens.changed_pixels(shown, disconnected, structure) > 50, "Disconnect left the object's columns listed")
    link.hover()
    display.key("Escape")
    display.settle(1.0)
    saved = os.path.join(display.folder, "linked.ambrl")
    display.xdotool("mousemove", "--sync", column_x(1), HEADER_Y + 40)
    screens.save_through_panel(display, "ctrl+s", saved)
    with open(os.path.join(saved, "Content.plist"), "rb") as f:
        columns = plistlib.load(f)["Columns"]
    groups = [c for c in columns if c.get("Type") == "Open Collapser"]
    check(len(groups) == 1 and groups[0].get("Connection Type") == 0 and groups[0].get("URL Name"),
          f"the saved group is still linked: {groups}")
    faults = logged_faults(display)
    check(not faults, "the program logged faults: " + "\n".join(faults))


def hard_steps(region):
    """Hard steps between neighbouring columns of the screen's pixels (the
    region starting at a point's left edge): within the two columns of each
    point, and between the points. A frame drawn one pixel a point and
    stretched has none within."""
    grey = region.astype(int).sum(axis=2)
    hard = np.abs(np.diff(grey, axis=1)) > 240
    return int(hard[:, 0::2].sum()), int(hard[:, 1::2].sum())


def scene_at_scale_2(display):
    """At twice the display's scale the scene is drawn with its own pixels:
    its edges as hard within a point as between points. On a screen of its own,
    large enough for the window at that scale."""
    big = Display(3200, 2000)
    try:
        sharp_at_scale_2(big)
    finally:
        big.close()


def sharp_at_scale_2(display):
    display.env["GDK_SCALE"] = "2"
    work = display.folder
    display.start([PROGRAM], cwd=work)
    display.wait_window("Untitled")
    display.settle(3.0)
    kept = screens.MENU_BAR
    screens.MENU_BAR = (kept[0] * 2, kept[1] * 2)
    try:
        shutil.copy(SCENE, os.path.join(work, "scene.qxbin"))
        before = all_windows(display)
        open_scene(display, os.path.join(work, "scene.qxbin"))
    finally:
        screens.MENU_BAR = kept
    _, x, y, w, h = wait_new_window(display, before, what="the 3D scene's window at scale 2")
    check(w >= 1280, f"the scene's window is {w} pixels wide at scale 2")
    picture = (x + 20, y + 80, x + w - 20, y + h - 2 * 90)  # 10 points in: a point's left edge
    image = steady_shot(display, "zoom-10-scale-2", picture, lambda i: screens.dark_pixels(i, picture) > 2000)
    region = image[picture[1]:picture[3], picture[0]:picture[2]]
    check(screens.dark_pixels(image, picture) > 2000, "the scene is not drawn at scale 2")
    within, between = hard_steps(region)
    check(between > 100 and within > 0.3 * between,
          f"the scene at scale 2 is drawn one pixel a point: {within} hard steps within points, {between} between")
    faults = logged_faults(display)
    check(not faults, "the program logged faults: " + "\n".join(faults))


def stored_description(folder):
    """The description of the first table of the object's latest version."""
    description = plistlib.load(open(os.path.join(folder, "DataObject.plist"), "rb"))
    latest = len(description["Versions"]) - 1
    content = plistlib.load(open(os.path.join(folder, f"{latest}.plist"), "rb"))["Content"]
    first = content[0] if isinstance(content, list) else content
    return first.get("Description")


def main():
    screens.run_steps([data_object, editor_edits, group_link, scene, scene_zoom, scene_at_scale_2], Display)


if __name__ == "__main__":
    main()
