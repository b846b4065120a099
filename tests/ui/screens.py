"""What the display tests share: screenshots and what is found on them (the
menu bar's titles and menus, the graph strip's thumbnails, the command
list's rows and an opened row's setting lines, pop-up menus, alerts), and
choosing through them with real input.

The folder screenshots go to is SHOTS (none: the display's own folder)."""
import os
import re
import subprocess
import sys
import time

import numpy as np

# Where screenshots go to be looked at; none: the display's temporary folder.
SHOTS = None

# The menu bar's titles, left to right (the menu models' order).
MENUS = ("File", "Edit", "Data", "Graph", "Commands", "View", "Window", "Help")
MENU_BAR = (3, 21)  # the rows of the bar's titles
# The table's plus button's menu, its items from the top (separators are no rows).
PLUS_MENU = ("Add Number Column", "Add Text Column", "Add Expression Column...", "Add Date Column...",
             "Add String Expression Column...", "Add Binary Column", "Add Map Text Column...",
             "Add Category Interpolation Column...", "Add Plot Action Column...", "Add Column Group",
             "Add Divider", "Link to Data File...", "Link to Table File...", "Link to JSON File...",
             "Link to JSON Folder...")


def road_arguments():
    """The program a road runs (its first argument) and the folder its
    screenshots go to (the second; none without it), made at the first shot.
    A road imported by another one takes the same arguments."""
    global SHOTS
    SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    return os.path.abspath(sys.argv[1])


def shot(display, name):
    folder = SHOTS or display.folder
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name + ".png")
    return np.asarray(display.screenshot(path), dtype=np.int16), path


def runs(mask, gap):
    """The (start, end) runs of true entries, runs closer than `gap` joined."""
    found = []
    for i in np.where(mask)[0]:
        if found and i - found[-1][1] <= gap:
            found[-1][1] = i + 1
        else:
            found.append([i, i + 1])
    return found


def menu_titles(display, scale=1):
    """Where the titles of the menu bar are, found on the screen: the runs of
    text along the bar, words closer than a space joined (at the display's
    scale, GDK_SCALE)."""
    image = np.asarray(display.screenshot(os.path.join(display.folder, "menubar.png")), dtype=np.int16)
    bar = image[MENU_BAR[0] * scale:MENU_BAR[1] * scale, :1300 * scale]
    # Text on the bar's light background (not the screen's black beside a small window).
    text = (bar.sum(axis=2) < 3 * 160).any(axis=0) & (bar.min(axis=2) > 200).any(axis=0)
    titles = runs(text, 8 * scale)
    check(len(titles) == len(MENUS), f"the menu bar shows {len(titles)} titles, not {len(MENUS)}")
    return {name: ((a + b) // 2, a) for name, (a, b) in zip(MENUS, titles)}


def shot_until(display, name, condition, seconds=20):
    """Screenshots until the condition holds on one (redraws take their time,
    more so in the sanitizer build); the last one either way."""
    deadline = time.time() + seconds
    while True:
        image, _ = shot(display, name)
        if condition(image) or time.time() > deadline:
            return image
        time.sleep(0.3)


def open_bar_menu(display, menu, centre, left, scale=1):
    """Clicks the menu's title and waits until its first rows appear below
    it: until they do (a loaded machine and the sanitizer build take their
    time), the lines below the bar are the window's own, and a row of them
    would be taken for the menu's."""
    top = (MENU_BAR[1] + 6) * scale
    first_rows = (left + 8 * scale, top, left + 80 * scale, top + 40 * scale)
    closed = np.asarray(display.screenshot(os.path.join(display.folder, "menu-closed.png")), dtype=np.int16)
    display.click(centre, (MENU_BAR[0] + MENU_BAR[1]) * scale // 2)
    wait = 10 * float(os.environ.get("AMBREL_UI_WAIT_SCALE", "2"))
    opened = shot_until(display, "menu-opening", lambda i: changed_pixels(closed, i, first_rows) > 100 * scale * scale,
                        wait)
    check(changed_pixels(closed, opened, first_rows) > 100 * scale * scale, f"the {menu} menu did not open")
    display.settle(0.8)


# The Commands menu's items in the order it shows them (the kinds a graph
# adds, then what groups a selection): an item is chosen by its title.
COMMANDS_MENU = ("Group", "Plot", "Points", "Fit", "Bar", "Bars", "Pivot", "Pie", "Stocks", "Plots",
                 "Multivariable Fit", "Connection", "Custom Legend", "Box", "Function", "Label", "Bracket", "Range",
                 "Region", "Text", "Lines", "Graphic", "Histogram", "Extra Axis", "Legend", "Magnification",
                 "Text Description", "Freehand", "Group Selection")


# The same menu of a pre-release build, which offers the scalar field and the
# colour-ramp legend as well.
COMMANDS_MENU_PRE_RELEASE = COMMANDS_MENU[:23] + ("Scalar Field", "Extra Axis", "Legend", "Color Ramp Legend") + COMMANDS_MENU[25:]


def choose_titled(display, menu, titles, title, **options):
    """Chooses the item of that title in a menu of the menu bar whose items
    are `titles`, in order: a menu that shows another number of rows fails
    rather than have another item chosen."""
    check(title in titles, f"no item {title!r} among the {menu} menu's titles")
    choose(display, menu, titles.index(title), count=len(titles), **options)


def menu_rows(log, menu):
    """The titles of the rows of the menu bar's menu, from the top, as the
    program last listed them in its frame log (AMBREL_FRAME_LOG)."""
    rows = None
    if os.path.exists(log):
        with open(log, errors="replace") as f:
            for line in f:
                if line.startswith("menu="):
                    name, _, listed = line.rstrip("\n").partition(" rows=")
                    if name[len("menu="):].replace("_", " ") == menu:
                        rows = listed.split("|")[:-1]  # each title followed by "|"
    check(rows is not None, f"the frame log {log} lists no {menu} menu")
    return rows


def menu_row(log, menu, title):
    """The row (from 0) of the menu's item of that title."""
    rows = menu_rows(log, menu)
    check(title in rows, f"the {menu} menu has no item {title!r}: {rows}")
    return rows.index(title)


def choose_logged(display, log, menu, title, **options):
    """Chooses the menu's item by its title: its row among the rows the
    program lists, the menu on the screen showing as many rows."""
    rows = menu_rows(log, menu)
    check(title in rows, f"the {menu} menu has no item {title!r}: {rows}")
    choose(display, menu, rows.index(title), count=len(rows), **options)


def menu_lines(image, left, scale=1):
    """The (top, bottom) rows, from the top below the menu bar, of the text
    lines of the open menu of the bar whose title starts at `left`: text
    inside the menu's light background (not its frame or shadow), down to
    its frame, a band dark across the whole strip (on a display without a
    compositor its shadow is black): the window's own lines below it are
    not the menu's."""
    top = (MENU_BAR[1] + 6) * scale
    column = image[top:, left + 8 * scale:left + 80 * scale]
    edge = [y for y in np.where((column.sum(axis=2) < 3 * 50).all(axis=1))[0] if y > 10 * scale]
    if edge:
        column = column[:edge[0]]
    dark = (column.sum(axis=2) < 3 * 170).sum(axis=1)
    light = (column.min(axis=2) > 220).sum(axis=1)
    return runs((dark > 0) & (light > 30 * scale), 3 * scale)


def choose(display, menu, row, folder=None, settle=1.0, scale=1, count=None):
    """Chooses the item at the row (from 0) of a menu of the menu bar with the
    mouse: the menu's rows are the lines of text found below its title (as
    many as `count` when given). The menu's screenshot goes into the folder
    (the screenshots' folder). A title for the row chooses the item of that
    title among the rows the program last listed in its frame log."""
    if isinstance(row, str):
        rows = menu_rows(display.env["AMBREL_FRAME_LOG"], menu)
        check(row in rows, f"the {menu} menu has no item {row!r}: {rows}")
        row, count = rows.index(row), len(rows)
    centre, left = menu_titles(display, scale)[menu]
    top = (MENU_BAR[1] + 6) * scale
    open_bar_menu(display, menu, centre, left, scale)
    image = np.asarray(display.screenshot(os.path.join(folder or SHOTS or display.folder, "menu-" + menu + ".png")),
                       dtype=np.int16)
    lines = menu_lines(image, left, scale)
    check(len(lines) > row, f"the {menu} menu shows {len(lines)} items, not more than {row}")
    check(count is None or len(lines) == count, f"the {menu} menu shows {len(lines)} rows, not the {count} it has")
    click_menu_row(display, left, top, lines[row], scale)
    display.settle(settle)


def submenu_titled(display, menu, title, item, name):
    """Chooses the item titled `item` of the submenu titled `title` of a menu
    of the menu bar, with the mouse: each found among the rows the program
    last listed in its frame log (AMBREL_FRAME_LOG), the menu on the screen
    showing as many rows as it lists (another count fails rather than have
    another item chosen)."""
    log = display.env["AMBREL_FRAME_LOG"]
    rows, items = menu_rows(log, menu), menu_rows(log, title)
    check(title in rows, f"the {menu} menu has no submenu {title!r}: {rows}")
    check(item in items, f"the {title} submenu has no item {item!r}: {items}")
    submenu_item(display, menu, rows.index(title), items.index(item), name, count=len(rows), items=len(items))


def submenu_item(display, menu, row, item_row, name, count=None, items=None):
    """Opens the menu's row (from 0; from the end when negative) as a
    submenu, with the mouse, and chooses its item; the menu showing `count`
    rows and the submenu `items` when given."""
    centre, left = menu_titles(display)[menu]
    open_bar_menu(display, menu, centre, left)
    image, _ = shot(display, f"{name}-menu")
    lines = menu_lines(image, left)
    check(len(lines) > row, f"the {menu} menu shows {len(lines)} items")
    check(count is None or len(lines) == count, f"the {menu} menu shows {len(lines)} rows, not the {count} it has")
    a, b = lines[row]
    y = MENU_BAR[1] + 6 + (a + b) // 2
    # Clicked once it lights under the pointer (screens.point_at_menu_row tells why).
    click_menu_row(display, left, MENU_BAR[1] + 6, (a, b))
    # The submenu opens beside the menu, its rows from the item's height
    # down (moved up as far as a long one needs to fit the screen): right
    # of the menu's face, the white run (in the gap above the item's text)
    # that holds the item's text column.
    white = (image[MENU_BAR[1] + 6 + a - 3, left:] > 240).all(axis=1)
    face = [end for start, end in runs(white, 2) if start <= 8 < end]
    right = left + 8 + (face[0] if face else int(np.where(white)[0].max()))

    def submenu_band(opened):
        """The rows of the screen the submenu takes: between its frame's
        dark edges above and below the item's height (from the item's
        height down, as far as a short submenu's rows, without them)."""
        across = (opened[:, right + 10:right + 110].sum(axis=2) < 3 * 170).mean(axis=1) > 0.9
        top = next((t for t in range(y, MENU_BAR[1], -1) if across[t]), None)
        bottom = next((t for t in range(y, len(across)) if across[t]), None)
        if top is None or bottom is None:
            return y - 15, y + 100
        return top, bottom + 1

    def submenu_rows(opened):
        top, bottom = submenu_band(opened)
        strip = opened[top:bottom, right + 10:right + 200]
        # The submenu's frame (dark columns at its sides, dark rows above
        # and below its items) is no text: only what lies inside is read.
        dark = strip.sum(axis=2) < 3 * 170
        frame = np.where(dark.mean(axis=0) > 0.6)[0]
        inner_left = 0
        if len(frame) and frame[0] < 20:  # the frame where the menus meet
            inner_left = frame[frame < 20].max() + 1
        after = frame[frame > inner_left + 20]
        inner_right = after[0] if len(after) else dark.shape[1]
        # Inside the frame, clear of its rounded corners.
        dark = dark[:, inner_left + 8:inner_right - 10]
        strip = strip[:, inner_left + 8:inner_right - 10]
        return runs((dark.sum(axis=1) > 0) & (dark.mean(axis=1) < 0.5) & ((strip.min(axis=2) > 220).sum(axis=1) > 30), 3)
    opened = shot_until(display, f"{name}-submenu",
                        lambda i: len(submenu_rows(i)) > item_row if items is None else len(submenu_rows(i)) == items, 10)
    rows = submenu_rows(opened)
    check(len(rows) > item_row, f"the submenu shows {len(rows)} items")
    check(items is None or len(rows) == items, f"the submenu shows {len(rows)} rows, not the {items} it has")
    a, b = rows[item_row]
    display.click(right + 40, submenu_band(opened)[0] + (a + b) // 2)
    display.settle(1.0)


def click_menu_row(display, left, top, row, scale=1):
    """Clicks a row of an open menu (its text's lines `row` from `top`, the
    menu's left edge at `left`) once it lights under the pointer; its shade
    shows in the strip just above its text."""
    a, b = row
    point_at_menu_row(display, (left + 20 * scale, top + (a + b) // 2),
                      (left + 4 * scale, top + a - 4 * scale, left + 60 * scale, top + a - scale))
    display.xdotool("click", 1)


def lit_row(image, band):
    """Whether a menu's row shows the hover shade: most of the band is light
    but not the menu's white face."""
    x0, y0, x1, y1 = band
    part = image[y0:y1, x0:x1]
    return bool(((part.min(axis=2) > 200) & (part.max(axis=2) < 250)).mean() > 0.5)


def point_at_menu_row(display, at, band, seconds=10):
    """The pointer put on a row of an open menu, once the menu shows the row
    under it in its hover shade (the band given lit, not white): on a busy
    machine a click that comes before the row has lit can leave the row
    unlit and its submenu unshown (its window left a pixel wide) until the
    pointer moves again. A row that has not lit a second after the pointer
    came has it moved by a pixel, as a hand on the mouse does, and again
    each second until it lights."""
    x, y = at
    seconds *= float(os.environ.get("AMBREL_UI_WAIT_SCALE", "2"))  # as Display.wait_for's
    began = time.time()
    moved = began
    display.xdotool("mousemove", "--sync", x, y)
    while True:
        image = np.asarray(display.screenshot(os.path.join(display.folder, "menu-row.png")), dtype=np.int16)
        if lit_row(image, band):
            return
        now = time.time()
        check(now - began < seconds, f"the menu's row at {at} does not light under the pointer")
        if now - moved > 1.0:
            x += 1 if x == at[0] else -1
            display.xdotool("mousemove", "--sync", x, y)
            moved = now
        time.sleep(0.1)


def dark_pixels(image, box):
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1]
    return int((region.sum(axis=2) < 3 * 90).sum())


def ink(image, box):
    """Marks and lines: darker than 160 in every colour."""
    x0, y0, x1, y1 = box
    return int((image[y0:y1, x0:x1] < 160).all(axis=2).sum())


def reddish(image, box):
    """The box's pixels and which of them are reddish: the marks' red and its antialiased edges."""
    x0, y0, x1, y1 = box
    part = image[y0:y1, x0:x1].astype(int)
    return part, (part[:, :, 0] > 120) & (part[:, :, 0] - part[:, :, 1] > 60) & (part[:, :, 0] - part[:, :, 2] > 60)


def red(image, box):
    return int(reddish(image, box)[1].sum())


def changed_pixels(a, b, box):
    x0, y0, x1, y1 = box
    return int((np.abs(a[y0:y1, x0:x1] - b[y0:y1, x0:x1]).sum(axis=2) > 30).sum())


def near(mask, radius=1):
    """The mask grown by `radius` pixels in every direction."""
    grown = mask.copy()
    padded = np.pad(mask, radius)
    rows, cols = mask.shape
    for dy in range(2 * radius + 1):
        for dx in range(2 * radius + 1):
            grown |= padded[dy:dy + rows, dx:dx + cols]
    return grown


def thumbnails(image, scale=1):
    """The graphs in the strip along the window's top: its white cards, each
    wider than 60 points, counted on the row of the strip that crosses the
    most (a card's picture, axis titles and all, can leave no wide white run
    across its middle, but its margin above or below the picture is white)."""
    def cards(y):
        row = image[y * scale, :1300 * scale]
        return sum(1 for a, b in runs((row > 245).all(axis=1), 2 * scale) if b - a > 60 * scale)
    return max(cards(y) for y in range(28, 112, 2))


# A command row's border and its selection mark (the row boxes' colours).
ROW_BORDER = (140, 140, 140)
SELECTION = (44, 87, 255)
# A row outlined while one of its controls has the keys.
FOCUS_OUTLINE = (53, 132, 228)


def command_rows(image, w, h):
    """The command rows of the window's command list: boxes right of the
    table whose top and bottom edges are runs of the border colour, more
    than 150 pixels long, found by their left ends. They are looked for
    right of x 250 (the left panel's width), or of a narrower table's divider."""
    divider = table_divider(image, w, h)
    left = 250 if divider is None else min(250, divider + 1)
    region = image[110:h, left:w]
    border = ((np.abs(region - ROW_BORDER).sum(axis=2) < 12) | (np.abs(region - SELECTION).sum(axis=2) < 12) |
              (np.abs(region - FOCUS_OUTLINE).sum(axis=2) < 12))
    edges = []
    for y in range(region.shape[0]):
        for a, b in runs(border[y], 1):
            if b - a > 150:
                edges.append((y, a, b))
    # Edges that share their ends pair up into boxes, top and bottom.
    boxes = []
    for i, (y, a, b) in enumerate(edges):
        below = [e for e in edges[i + 1:] if abs(e[1] - a) <= 1 and abs(e[2] - b) <= 1 and e[0] - y > 10]
        if below and not any(abs(y - top) < 3 and abs(a - left) <= 1 for left, top, _, _ in boxes):
            boxes.append((a, y, b, min(e[0] for e in below)))
    # A box's bottom edge paired with the next row's bottom is no row.
    return [(left + a, 110 + y, left + b, 110 + bottom) for i, (a, y, b, bottom) in enumerate(boxes)
            if not any(abs(y - o[3]) < 3 for o in boxes[:i])]


# The split views' dividers: lines of this colour between the window's parts.
DIVIDER = (189, 189, 189)


def divider_lines(band, axis):
    """The rows (axis 1) or the columns (axis 0) of the band all in the dividers' colour."""
    if band.shape[0] == 0 or band.shape[1] == 0:
        return np.array([], dtype=int)
    return np.where((np.abs(band - DIVIDER).sum(axis=-1) < 6).all(axis=axis))[0]


def commands_divider(image, w, h):
    """The y of the divider between the graph and its command list of a
    document window at the screen's top left, w x h: the first divider row
    below the graph strip across the panes' right end (where the graph, at
    least 200 points wide, always is)."""
    rows = divider_lines(image[120:h - 2, w - 190:w - 10], 1)
    return 120 + int(rows[0]) if len(rows) else None


def table_divider(image, w, h):
    """The x of the divider between the table and the graph of a document
    window at the screen's top left: the rightmost divider column left of
    the graph's least width or at it (a window that opens with its graph
    that narrow has it there; a left panel's edge lies farther left)."""
    columns = divider_lines(image[160:h - 40, 20:w - 199], 0)
    return 20 + int(columns[-1]) if len(columns) else None


def drag_divider(display, name, find, press, to, along):
    """A divider found by `find` on a screenshot dragged by real input from
    `press` (its place given the divider's) to `to`, where it must follow;
    the screenshot after."""
    # The window may still be drawing what the last input changed (a loaded
    # machine takes its time): the divider is looked for until it shows.
    image = shot_until(display, name + "-before", lambda i: find(i) is not None, 10)
    at = find(image)
    check(at is not None, f"no divider to drag ({name})")
    x0, y0 = press(at)
    display.drag(x0, y0, to if along == "x" else x0, to if along == "y" else y0)
    moved = shot_until(display, name, lambda i: abs((find(i) or -100) - to) <= 3)
    check(abs((find(moved) or -100) - to) <= 3, f"the divider did not follow the drag to {to}: at {find(moved)} ({name})")
    return moved


def room_for_commands(display, w, h, height, name):
    """The divider between the graph and its command list dragged, as a
    user makes room for the list's rows, until the list below it is about
    `height` points high (the window at the screen's top left, w x h)."""
    return drag_divider(display, name, lambda i: commands_divider(i, w, h), lambda y: (w - 100, y), h - 1 - height, "y")


def widen_table(display, w, h, x, name):
    """The divider between the table and the graph dragged to x (the window at the screen's top left, w x h)."""
    return drag_divider(display, name, lambda i: table_divider(i, w, h), lambda d: (d + 2, (h + 160) // 2), x, "x")


def accent_pixels(image, box):
    """Pixels of GTK's blue accent (Adwaita's checked box, a chosen title, about #3584e4)."""
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1].astype(int)
    r, g, b = region[:, :, 0], region[:, :, 1], region[:, :, 2]
    return int(((b > 180) & (r < 110) & (g > 90) & (g < 170)).sum())


def card_top(image, button, start=None):
    """The row of a card's top edge and the span of its heading left of the
    heading's button (its screen box left, top, w, h; a custom legend entry's
    or a plots row's minus), from `start` (200 pixels left of the button
    unless given): of the rows just above the button, the one drawn most as
    an edge (the card's grey border or the selection's blue), the nearest
    one to the button (the card above ends a gap higher)."""
    left, top, w, h = button
    x0, x1 = left - 200 if start is None else start, left - 10
    rows = image[top - 14:top + 1, x0:x1]
    grey = (np.abs(rows - rows.mean(axis=2, keepdims=True)) < 12).all(axis=2) & (rows[:, :, 0] > 100) & \
        (rows[:, :, 0] < 190)
    blue = (rows[:, :, 2] > 180) & (rows[:, :, 0] < 120) & (rows[:, :, 2] - rows[:, :, 0] > 100)
    edge = (grey | blue).sum(axis=1)[::-1]
    return top - int(np.argmax(edge)), (x0, left + w)


def card_selection_blue(image, button, start=None):
    """Pixels of the selection's blue along the top edge of the card whose
    heading holds the button (its screen box), from `start` as card_top's."""
    y, (x0, x1) = card_top(image, button, start)
    band = image[y - 1:y + 2, x0:x1]
    return int(((band[:, :, 2] > 180) & (band[:, :, 0] < 120) & (band[:, :, 2] - band[:, :, 0] > 100)).sum())


def selection_pixels(image, box):
    x0, y0, x1, y1 = box
    return int((np.abs(image[y0:y1 + 1, x0:x1] - SELECTION).sum(axis=2) < 30).sum())


# The settings of an opened command row: under the row band the strip of
# its groups' tabs (Data open first; the tabs side by side from the strip's
# left, in as many rows of 26 points as the row's 300 points need), and
# under it one line per setting of the group shown, in the order the kind
# connects them (a points command's X and Y are its Data group's 1st and
# 3rd, each followed by its default), each control from 160 points right of
# the row's left edge.
SETTING_LINE = 22
TAB_ROW = 26
ROW_BAND = 28
X_LINE, Y_LINE = 0, 2
# The groups of the points (scatter) command's settings, in their order.
POINTS_GROUPS = ["Data", "Markers", "Fill", "Error bars", "Labels", "Legend", "Axes"]
# The row's tab view is read out as "Settings: Data, Markers, ..." (its label in the frame log).
GROUPS_LABEL = "Settings: "


def tab_width(title):
    """A group's tab's width in points: as the program lays its tabs out."""
    return max(48, 24 + 7 * len(title))


def tab_places(titles, width=300):
    """Each tab's (left, top, width) in points from the strip's top left: side by side, wrapping to the next row."""
    places, x, row = [], 0, 0
    for title in titles:
        w = tab_width(title)
        if x > 0 and x + w > width:
            x, row = 0, row + 1
        places.append((x, row * TAB_ROW, w))
        x += w
    return places


def strip_height(titles, width=300):
    places = tab_places(titles, width)
    return places[-1][1] + TAB_ROW if len(titles) > 1 else 0


def tab_middle(titles, title, width=300):
    """The middle (x, y) of the titled tab, in points from the strip's top left."""
    x, y, w = tab_places(titles, width)[titles.index(title)]
    return x + w // 2, y + TAB_ROW // 2


def first_line_middle(titles):
    """The middle of a page's first line, down from the row box's top: the row band, the strip, half a line."""
    return ROW_BAND + strip_height(titles) + SETTING_LINE // 2


class LabelledWidgets:
    """The controls the frame log (AMBREL_FRAME_LOG) shows now that carry a
    label (a setting's control is labelled by its line's name), GTK's
    widgets and the fields the canvas draws alike: `now()` reads what the
    log gained since the last call and answers {label: (x, y, w, h)} in the
    canvas's pixels from its top, the latest placed of a label winning. A
    control is shown only when it is whole in sight."""

    def __init__(self, log):
        self.log, self.offset, self.placed = log, 0, {}

    def now(self):
        if os.path.exists(self.log):
            with open(self.log, "rb") as f:
                f.seek(self.offset)
                text = f.read()
            whole = text[:text.rfind(b"\n") + 1]
            self.offset += len(whole)
            for line in whole.decode(errors="replace").splitlines():
                if line.startswith(("widget=", "control=")):
                    fields = dict(item.split("=", 1) for item in line.split())
                    key = (line.split("=", 1)[0], fields["id"])
                    self.placed.pop(key, None)
                    self.placed[key] = fields
        return {f["label"].replace("_", " "): tuple(int(f[k]) for k in ("x", "y", "w", "h"))
                for f in self.placed.values() if f["shown"] == "1" and "label" in f}


class SettingLines:
    """The lines of an opened command row, found by their names: `at(name)`
    scrolls the list with the wheel (over `wheel`, a screen point) until the
    line's control is in sight, between the screen rows `band` where the
    list can bring it there, and answers the middle of its line at `dx`
    right of the row's left edge `left`. Needs the program started with
    AMBREL_FRAME_LOG naming `log`."""

    def __init__(self, display, window, log, left, wheel, band):
        self.display, self.widgets = display, LabelledWidgets(log)
        self.window = window if isinstance(window, ModelWindow) else ModelWindow(display, window)
        self.left, self.wheel, self.band = left, wheel, band

    def _scroll(self, steps):
        # Without --sync: xdotool waits for ever for a move to where the pointer already is.
        self.display.xdotool("mousemove", *self.wheel)
        for _ in range(abs(steps)):
            self.display.xdotool("click", 5 if steps > 0 else 4)
        self.display.settle(0.4)

    def groups(self):
        """The strip of the row's group tabs in sight: its box in the canvas and its titles; None when not in sight."""
        for label, box in self.widgets.now().items():
            if label.startswith(GROUPS_LABEL):
                return box, label[len(GROUPS_LABEL):].split(", ")
        return None

    def row_top(self):
        """The screen row of the row box's top: the row band over its tabs' strip, which must be in sight."""
        strip = self.groups()
        check(strip is not None, "the row's tabs are not in sight")
        (x, y, w, h), _ = strip
        return self.window.at(0, y)[1] - ROW_BAND

    def open_group(self, group):
        """Clicks the group's tab (the list scrolled up until the strip is in
        sight); nothing for a row whose lines are all of one group (no tabs)."""
        for _ in range(25):
            strip = self.groups()
            if strip:
                break
            before = self.widgets.now()
            self._scroll(-1)
            # With nothing labelled in sight (a stretch of a page without
            # lines) the log cannot tell a move: only a still line is the top.
            if before and self.widgets.now() == before:
                break  # the list's top
        if not strip:
            return
        (x, y, w, h), titles = strip
        check(group in titles, f"no {group!r} tab among {titles}")
        tx, ty = tab_middle(titles, group, w)
        self.display.click(*self.window.at(x + tx, y + ty))
        self.display.settle(0.8)

    def toggle_section(self, title):
        """Opens or closes the section of that title by a click on its
        triangle (its control, labelled by the section's title), brought into sight first."""
        self.at(title)
        x, y, w, h = self.widgets.now()[title]
        self.display.click(*self.window.at(x + w // 2, y + h // 2))
        self.display.settle(1.0)

    def at(self, name, dx=230, group=None):
        """As above; with a group, its tab opened first."""
        if group:
            self.open_group(group)
        top, bottom = self.band
        direction, turned, backing = 1, False, False
        for _ in range(100):
            shown = self.widgets.now()
            if name in shown:
                x, y, w, h = shown[name]
                middle = self.window.at(0, y + h // 2)[1]
                # In the band, or the nearest place to it the list's edge lets it have.
                if top <= middle <= bottom or backing:
                    return self.left + dx, middle
                # A wheel step moves the list 40 points.
                steps = -(-(middle - bottom) // 40) if middle > bottom else -(-(top - middle) // 40) * -1
                self._scroll(steps)
                after = self.widgets.now()
                if name not in after:
                    # It went past the list's edge (the band lies beyond what the list shows):
                    # back a step at a time to the first place it shows whole.
                    direction, backing = (-1 if steps > 0 else 1), True
                elif self.window.at(0, after[name][1] + after[name][3] // 2)[1] == middle:
                    return self.left + dx, middle  # the list's end
                continue
            self._scroll(direction)
            if not backing and shown and self.widgets.now() == shown:
                # The list's end (a line in sight that did not move): the line lies the other way.
                check(not turned, f"no line named {name!r} in the list")
                direction, turned = -direction, True
        check(False, f"the line {name!r} never came into sight")


def pick_from_pop_up(display, name, at, item):
    """Clicks the pop-up button at the point and the item (from 0) among the
    titled rows of the menu that opens (a row that shows only the check mark
    of an item without a title is not counted)."""
    x, y = at
    before = all_windows(display)
    display.click(x, y)
    lines, label = [], x
    # The program may still be drawing after the last choice when the click comes.
    for _ in range(10):
        image, (_, _, right, _), rows = popup_rows(display, before, name)
        # The titles begin in one column: most rows' first ink.
        label = sorted(first for _, _, first in rows)[len(rows) // 2] if rows else x
        dark = image.sum(axis=2) < 3 * 170
        lines = [(a, b) for a, b, _ in rows if dark[a:b, label + 2:right].any()]
        if len(lines) > item:
            break
        display.settle(0.5)
    check(len(lines) > item, f"the pop-up menu shows {len(lines)} items, not more than {item} ({name})")
    a, b = lines[item]
    display.click(label + 8, (a + b) // 2)
    display.settle(1.0)


def document_window(path=None):
    """The name (a pattern for `display.windows`) of the window of the
    document opened from the data file at `path`: it goes by the file's name
    without its ending, with "*" while edited; no file: an untitled one."""
    name = os.path.splitext(os.path.basename(path))[0] if path else "Untitled"
    return "^\\*?" + re.escape(name) + "$"


def start_logged(display, program, files, size=(1560, 980)):
    """Starts the program on the files with its frame log, its first window
    sized (a new window's size leaves tall opened rows cut); answers the
    window, its width and height, the log's labelled widgets and the
    window's model."""
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    display.start([program, *files], cwd=display.folder)
    window = display.wait_window(document_window(files[0] if files else None))
    display.xdotool("windowsize", "--sync", window, *size)
    display.settle(2.0)
    _, _, w, h = display.geometry(window)
    return window, w, h, LabelledWidgets(log), ModelWindow(display, window)


def type_into_open_panel(display, path, what="the open panel"):
    """Waits for the open panel, types the whole path into it (Ctrl+L) and
    takes it (Return)."""
    display.wait_for(lambda: display.windows("Open"), 15, what)
    display.settle(1.0)
    display.key("ctrl+l")
    display.type(path)
    display.key("Return")


def link_from_plus_menu(display, at, item, path, name):
    """Chooses the item of the table's plus menu (its button at the screen
    point) that links a file to the table, and types the path into the open
    panel that comes; answers the windows open before the group's details."""
    menu_item_until(display, at, name, lambda: display.windows("Open"), item=item, button=1)
    display.settle(1.0)
    before = all_windows(display)
    display.key("ctrl+l")
    display.type(path)
    display.key("Return")
    return before


def menu_item_until(display, at, name, done, item=0, button=3, tries=3, seconds=20):
    """Opens the menu at the point (a right-click, or the button given), clicks
    its item (from 0, among its text rows) and waits for `done`. On a busy
    machine a click as the menu maps can miss it or close it unchosen: then,
    with the menu gone, the user opens it again (up to `tries` times). The
    screenshot of each miss is kept."""
    for attempt in range(tries):
        if done():
            return
        before = all_windows(display)
        display.xdotool("mousemove", "--sync", *at)
        display.xdotool("click", str(button))
        _, _, rows = popup_rows(display, before, f"{name}-{attempt + 1}")
        check(len(rows) > item, f"the menu shows {len(rows)} rows, not more than {item} ({name})")
        a, b, left = rows[item]
        display.click(left + 8, (a + b) // 2)
        deadline = time.time() + seconds * float(os.environ.get("AMBREL_UI_WAIT_SCALE", "2"))
        while time.time() < deadline and not done():
            time.sleep(0.2)
        if done():
            return
        shot(display, f"{name}-{attempt + 1}-missed")
        if all_windows(display) - before:
            display.key("Escape")
        display.settle(1.0)
    check(done(), f"the menu's item {item} did nothing after {tries} tries ({name})")


def choose_listed_row(display, log, before, title, name):
    """In the pop-up menu that opened (not among the windows `before`), the
    row of that title among those the program listed in its frame log."""
    _, _, rows = popup_rows(display, before, name)
    listed = [r for r in menu_rows(log, "list") if r]
    check(title in listed, f"the pop-up menu has no {title!r}: {listed}")
    check(len(rows) == len(listed), f"the pop-up shows {len(rows)} rows, not the {len(listed)} it lists: {listed}")
    a, b, first = rows[listed.index(title)]
    display.click(first + 8, (a + b) // 2)
    display.settle(1.0)


def popup_rows_counted(display, before, name, count):
    """The rows of the menu that opened (popup_rows), looked at again until
    it shows `count` of them (a busy machine lays a menu out late); the last
    rows seen when it never does."""
    rows = []
    for _ in range(10):
        _, _, rows = popup_rows(display, before, name)
        if len(rows) == count:
            break
        display.settle(0.5)
    return rows


def popup_rows(display, before, name):
    """The menu that opened as a window of its own (not among `before`; the
    rightmost, a submenu, when its menu opened too): its screenshot, its box
    and the (top, bottom, leftmost ink) of each text row, once two
    screenshots in a row show the same rows (a busy machine paints a new
    window's rows late)."""
    def opened():
        return [tuple(box) for _, *box in windows_larger(display, before, 60, 30)]
    found = display.wait_for(opened, 10, f"the menu of {name}")
    display.settle(0.6)
    # A submenu opens right of its menu.
    x, y, w, h = max(found)
    x, y = max(x, 0), max(y, 0)
    last = None
    deadline = time.time() + 10
    while True:
        image, _ = shot(display, name)
        box, rows = _menu_rows(image, x, y, w, h)
        if rows and rows == last or time.time() > deadline:
            return image, box, rows
        last = rows
        display.settle(0.3)


def _menu_rows(image, x, y, w, h):
    # The menu's light face inside the window's frame and shadow, a few pixels in from its rounded edges.
    light = image[y:y + h, x:x + w].min(axis=2) > 220
    inside_rows = np.where(light.mean(axis=1) > 0.5)[0]
    inside_cols = np.where(light.mean(axis=0) > 0.5)[0]
    if not len(inside_rows) or not len(inside_cols):
        return (x, y, x + w, y + h), []
    top, bottom = y + int(inside_rows.min()) + 4, y + int(inside_rows.max()) - 4
    left, right = x + int(inside_cols.min()) + 4, x + int(inside_cols.max()) - 4
    dark = image[top:bottom, left:right].sum(axis=2) < 3 * 170
    rows = []
    for a, b in runs(dark.any(axis=1), 3):
        ink = np.where(dark[a:b].any(axis=0))[0]
        rows.append((top + a, top + b, left + int(ink.min())))
    return (left, top, right, bottom), rows


def saved_graph_dicts(path, keep):
    """The dictionaries of the saved document's graphs (its "Graphs" folder)
    that `keep` takes, at every depth: commands, their settings."""
    import plistlib
    found = []

    def walk(value):
        if isinstance(value, dict):
            if keep(value):
                found.append(value)
            for entry in value.values():
                walk(entry)
        elif isinstance(value, list):
            for entry in value:
                walk(entry)
    graphs = os.path.join(path, "Graphs")
    for name in sorted(os.listdir(graphs)):
        with open(os.path.join(graphs, name), "rb") as f:
            walk(plistlib.load(f))
    return found


def saved_column_at(path, place):
    """The name of the column a saved document's setting names: a saved
    document holds the column's place in its list of columns (0 the row
    numbers); None for a place outside it or a setting that is no place."""
    import plistlib
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        names = [c.get("Name") for c in plistlib.load(f).get("Columns", [])]
    return names[place] if isinstance(place, int) and 0 <= place < len(names) else None


def choose_points_columns(display, row, list_top, w):
    """Opens the points command's row by its triangle, which a new command
    fills with the table's first two number columns ("time" and "signal",
    drawn at once); its Y pop-up (the menus list "#", then the table's
    columns) set to the row numbers moves the points, and set back to
    "signal" draws them as they were. Answers where the opened row's top is
    on the screen."""
    graph = (row[0], 110, w - 10, list_top - 8)
    before, _ = shot(display, "03b-before-columns")
    display.click(row[0] + 12, row[1] + 14)
    opened = shot_until(display, "03c-points-row-opened",
                        lambda i: changed_pixels(before, i, (row[0], row[3], row[2], row[3] + 200)) > 2000, 10)
    check(changed_pixels(before, opened, (row[0], row[3], row[2], row[3] + 200)) > 2000,
          "the triangle did not open the command's settings")
    # The opened row is scrolled into view: its top is where its selection mark now begins.
    marks = np.where((np.abs(opened[110:, row[0] + 100] - SELECTION).sum(axis=1) < 30))[0]
    check(len(marks) > 0, "the opened row is not to be seen")
    top = 110 + int(marks[0])

    def line(n):
        return (row[0] + 230, top + first_line_middle(POINTS_GROUPS) + n * SETTING_LINE)
    pick_from_pop_up(display, "03d-y-pop-up-rows", line(Y_LINE), 0)  # the row numbers
    moved = shot_until(display, "03e-points-against-rows", lambda i: changed_pixels(before, i, graph) > 300)
    check(changed_pixels(before, moved, graph) > 300, "the Y pop-up did not move the points")
    pick_from_pop_up(display, "03f-y-pop-up", line(Y_LINE), 2)  # signal
    drawn = shot_until(display, "03g-points-drawn", lambda i: changed_pixels(moved, i, graph) > 300)
    check(changed_pixels(before, drawn, graph) < 200,
          "the points of the chosen columns are not those the new command drew")
    return top


# What the log may hold without a fault: the session bus's own notes, the
# note of WebKit's sandboxed web process that it cannot see the tests'
# font configuration (FONTCONFIG_FILE names a file in the source tree,
# outside its sandbox): it draws the help pages with the system's fonts.
HARMLESS = re.compile(r"^dbus-daemon\[|^Fontconfig error: Cannot load default config file"
                      # The sanitizer's note on the press's own stack, whose switches the program annotates.
                      r"|WARNING: ASan doesn't fully support makecontext/swapcontext functions")
FAULT = re.compile(r"CRITICAL|WARNING|ERROR|[Ee]rror|ambrel:|Ambrel:")


def log_faults(text):
    """The lines of the program's log that tell of a fault."""
    return [line for line in text.splitlines() if line.strip() and not HARMLESS.search(line) and FAULT.search(line)]


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def all_windows(display):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".*"], env=display.env,
                         capture_output=True, text=True).stdout
    return set(out.split())


def windows_larger(display, before, width, height):
    """The windows not among `before` that are wider and taller than given:
    (window, x, y, width, height) each. A window gone since it was listed (a
    tool tip, a menu closing) is passed over."""
    found = []
    for window in all_windows(display) - before:
        try:
            x, y, w, h = display.geometry(window)
        except AssertionError:
            continue
        if w > width and h > height:
            found.append((window, x, y, w, h))
    return found


def new_window(display, before, width, height):
    """The geometry of a window not among `before` that is wider and taller
    than given (not a menu or a tool tip); none when there is none."""
    return next((tuple(box) for _, *box in windows_larger(display, before, width, height)), None)


def pick_in_colour_chooser(display, before, name, swatch):
    """GTK's colour chooser, a window not among `before`, waited for; the
    middle of its swatches that `swatch` tells (an array of pixels: a mask)
    picked and Select, the chooser closed."""
    def chooser():
        return new_window(display, before, 200, 200)
    display.wait_for(chooser, 15, "the colour chooser")
    x, y, w, h = chooser()

    def swatches(image):
        return np.argwhere(swatch(image[y:y + h, x:x + w].astype(int)))
    # The window is there before it is painted (slowly in the sanitizer build).
    palette = shot_until(display, name + "-chooser", lambda i: len(swatches(i)) > 50, 30)
    found = swatches(palette)
    check(len(found) > 50, "the colour chooser shows no swatch of the colour")
    sy, sx = found[len(found) // 2]
    display.click(x + int(sx), y + int(sy))
    display.settle(0.5)
    shot(display, name + "-picked")
    display.click(x + w - 38, y + h - 16)  # Select, at the chooser's bottom right
    display.wait_for(lambda: chooser() is None, 10, "the colour chooser to close")


def new_windows(display, before):
    """The windows that were not there before and are larger than a menu's or
    a tooltip's: (window, x, y, width, height) each."""
    return windows_larger(display, before, 150, 80)


def wait_new_window(display, before, seconds=15, what="a new window"):
    """Waits for a window that was not there before and is larger than a
    menu's or a tooltip's: (window, x, y, width, height)."""
    return display.wait_for(lambda: next(iter(new_windows(display, before)), None), seconds, what)


def answer_alert(display, before, button, buttons=3):
    """Waits for a new window (the alert) and presses one of its buttons,
    which lie side by side along its bottom, equally wide."""
    def alert_window():
        return new_window(display, before, 150, 80)

    display.wait_for(alert_window, 15, "the alert")
    display.settle(0.8)
    x, y, w, h = alert_window()
    shot(display, f"alert-{button}")
    display.click(x + w * (2 * button + 1) // (2 * buttons), y + h - 22)
    display.settle(1.0)


def filled_document(display, program, csv, template, name):
    """The CSV in the template's document (made by the batch mode), opened:
    its window, the screenshot once its graph is drawn, and the graph area's
    box on the screen (the white block right of the table)."""
    work = display.folder
    filled = os.path.join(work, "filled.ambrl")
    subprocess.run([program, "-cmdline", csv, "-script", template, "-output", filled], cwd=work, check=True,
                   capture_output=True, env=display.env, timeout=120)
    display.start([program, filled], cwd=work)
    window = display.wait_window("filled.ambrl")
    # The graph pane is the window's right part (the document stores no size:
    # its window is a new window's, the table taking the room on the left).
    x, _, w, _ = display.geometry(window)
    left, right = max(0, x + w - 360), x + w

    def graph_drawn(image):
        part = image[110:330, left:right]
        return int((part == 255).all(axis=2).sum()) > 20000 and dark_pixels(image, (left, 110, right, 330)) > 1000

    screen = shot_until(display, name, graph_drawn)
    white = (screen == 255).all(axis=2)
    rows = np.where(white[:, left + 50:right].sum(axis=1) > 150)[0]
    check(len(rows) > 50, "no graph area on the screen")
    top, bottom = rows.min(), rows.max() + 1
    cols = left + np.where(white[top:bottom, left:right].sum(axis=0) > (bottom - top) * 0.5)[0]
    return window, screen, (int(cols.min()), int(top), int(cols.max()) + 1, int(bottom))


def own_clipboard(display, data, mime=None):
    """Another program (xclip) owns the clipboard with the bytes (of the MIME
    type; none: text); its process, which stop_process ends."""
    owner = subprocess.Popen(["xclip", "-selection", "clipboard"] + (["-t", mime] if mime else []) + ["-i", "-quiet"],
                             stdin=subprocess.PIPE, env=display.env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
    owner.stdin.write(data)
    owner.stdin.close()
    display.settle(1.0)
    return owner


def stop_process(process):
    if process.poll() is None:
        process.kill()
        process.wait()


def alert_blocks(display):
    """The alerts the program's log holds: each alert's heading and text are
    written there too, from a line "ambrel: <heading>" up to the next line
    of the program's ("ambrel: ...")."""
    blocks = []
    for line in display.program_log().splitlines():
        if line.startswith("ambrel: "):
            blocks.append(line)
        elif blocks:
            blocks[-1] += "\n" + line
    return blocks


def alerts_in_log(display, name):
    """The alerts of the log whose heading names the file (in quotes)."""
    return [block for block in alert_blocks(display) if f"\u201c{name}\u201d" in block.splitlines()[0]]


def faults_besides_alerts(display, names):
    """The faults of the program's log, the alerts about the named files
    left out (a step that expected them read and checked them)."""
    log = display.program_log()
    for name in names:
        for block in alerts_in_log(display, name):
            log = log.replace(block, "")
    return log_faults(log)


def no_faults(display, told=()):
    """Fails when the program's log tells of a fault, the alerts about the
    files `told` left out (the step that expected them checked them)."""
    faults = faults_besides_alerts(display, told)
    check(not faults, "the program's log tells of faults:\n" + "\n".join(faults[:5]))


def read_alert(display, before, name, what):
    """The alert that opened (a window not among `before`) shows its message; Return closes it."""
    _, ax, ay, aw, ah = wait_new_window(display, before, 15, f"the alert of {what}")
    display.settle(0.8)
    alert, _ = shot(display, name)
    check(dark_pixels(alert, (ax, ay, ax + aw, ay + ah)) > 300, f"the alert of {what} shows no message")
    display.key("Return")
    display.wait_for(lambda: not (all_windows(display) - before), 10, f"the alert of {what} closed")
    display.settle(0.8)


def save_through_panel(display, key, path):
    """The key opens the save panel, whose name field takes the whole path
    typed; Return saves, and the file is there."""
    display.key(key)
    display.wait_for(lambda: display.windows("Save Document"), 15, "the save panel")
    display.settle(1.0)
    display.key("ctrl+a")
    display.type(path)
    display.key("Return")
    display.wait_for(lambda: os.path.exists(path), 15, "the saved document")
    # The file is written before the panel has gone: a click given while it
    # still holds the input (a busy machine closes it late) reaches nothing.
    display.wait_for(lambda: not display.windows("Save Document"), 15, "the save panel to close")
    display.settle(1.0)


def serve_folder(folder):
    """A Python HTTP server of the folder on a free port of 127.0.0.1, once it
    answers: (the process, the server's address ending in /)."""
    import socket
    import subprocess
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    server = subprocess.Popen(["/usr/bin/python3", "-m", "http.server", "--bind", "127.0.0.1", str(port)],
                              cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 20
    while True:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            break
        except OSError:
            check(time.time() < deadline, "the test's HTTP server did not start")
            time.sleep(0.1)
    return server, f"http://127.0.0.1:{port}/"


SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")
# The height of the menu bar GTK puts at the top of every model window.
WINDOW_MENU_BAR = 21


class ModelWindow:
    """A model window on the screen: `at` gives points of its content, down
    from the content's top (below the window's menu bar), as screen
    pixels; `up` points up from the window's bottom."""

    def __init__(self, display, window, menu_bar=True):
        """A small window (the movie window, the scratch pad) has no menu bar of its own."""
        self.display = display
        self.x, self.y, self.w, self.h = display.geometry(window)
        self.bar = WINDOW_MENU_BAR if menu_bar else 0

    def at(self, x, down):
        return self.x + x, self.y + self.bar + down

    def up(self, x, up):
        return self.x + x, self.y + self.h - up

    def click(self, x, down):
        self.display.click(*self.at(x, down))
        self.display.settle(0.6)

    def click_up(self, x, up):
        self.display.click(*self.up(x, up))
        self.display.settle(0.6)

    def box(self, x0, down0, x1, down1):
        """Screen box (left, top, right, bottom) of a content rectangle."""
        return (self.x + x0, self.y + self.bar + down0, self.x + x1,
                self.y + self.bar + down1)

    def box_up(self, x0, up0, x1, up1):
        """Screen box of a rectangle measured up from the bottom (up0 above up1)."""
        return self.x + x0, self.y + self.h - up0, self.x + x1, self.y + self.h - up1


def run_steps(steps, display_class):
    """Each step on a display of its own (AMBREL_UI_STEPS=a,b picks some); exits 1 when one failed.

    A step that fails is tried once more on a fresh display: on a loaded
    machine a window may miss a check's wait. The first failure is printed
    with the program's log, and a step whose program reported a sanitizer
    finding is not tried again."""
    import sys
    failures = []
    chosen = os.environ.get("AMBREL_UI_STEPS")
    if chosen:
        unknown = set(chosen.split(",")) - {s.__name__ for s in steps}
        if unknown and not any(s.__name__ in chosen.split(",") for s in steps):
            print(f"FAIL the road has no step named {', '.join(sorted(unknown))}", flush=True)
            sys.exit(1)
        steps = [s for s in steps if s.__name__ in chosen.split(",")]
    for step in steps:
        for attempt in (1, 2):
            began = time.time()
            fault, log = run_step(step, display_class)
            if fault is None:
                print(f"ok   {step.__name__}" + (" (second try)" if attempt == 2 else ""), flush=True)
                break
            print(f"FAIL {step.__name__}: {fault}", flush=True)
            kept = keep_failed_shots(f"{step.__name__}-{attempt}", began)
            if kept:
                print(f"     its screenshots: {kept}", flush=True)
            if log:
                print(f"---- the program's log (its end) ----\n{log[-4000:]}\n----", flush=True)
            if attempt == 2 or any(report in log for report in SANITIZER_REPORTS):
                failures.append(step.__name__)
                break
            print(f"     {step.__name__} once more on a fresh display", flush=True)
    sys.exit(1 if failures else 0)


def keep_failed_shots(name, since):
    """The screenshots a failed try took (those written since it began) copied
    into SHOTS/failed-tries/NAME, where a second try does not write over them;
    answers that folder (none without a screenshots folder or screenshots)."""
    import shutil
    if not SHOTS or not os.path.isdir(SHOTS):
        return None
    taken = [f for f in os.listdir(SHOTS)
             if f.endswith(".png") and os.path.getmtime(os.path.join(SHOTS, f)) >= since - 1]
    if not taken:
        return None
    folder = os.path.join(SHOTS, "failed-tries", name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for f in taken:
        shutil.copy2(os.path.join(SHOTS, f), folder)
    return folder


def run_step(step, display_class):
    """Runs one step; answers its fault (None when it passed) and the program's log."""
    try:
        display = display_class()
    except SystemExit as error:  # the display server did not start or answer
        return str(error), ""
    fault = None
    try:
        step(display)
    except Exception as error:  # a check, a wait that ran out, a program that did not start
        fault = str(error) if isinstance(error, AssertionError) else f"{type(error).__name__}: {error}"
    finally:
        log = ""
        if fault is not None and getattr(display, "log", None) is not None:
            try:
                log = display.program_log()
            except OSError:
                pass
        display.close()
    return fault, log


def command_in_new_graph(display, commands_row, w, h, shots, what):
    """Graph › New Graph, then the Commands menu's row (or its item of that
    title): the new command's row opened by its triangle. `shots` names the
    three screenshots (the new graph, the command added, its row opened).
    Answers the command rows as they were when the command was added (the
    new one last)."""
    choose(display, "Graph", "New Graph")
    graph = shot_until(display, shots[0], lambda i: thumbnails(i) == 2)
    listed = command_rows(graph, w, h)
    if isinstance(commands_row, str):
        choose_titled(display, "Commands", COMMANDS_MENU, commands_row)
    else:
        choose(display, "Commands", commands_row)
    added = shot_until(display, shots[1], lambda i: len(command_rows(i, w, h)) == len(listed) + 1)
    rows = command_rows(added, w, h)
    check(len(rows) == len(listed) + 1, f"{what} has no row")
    open_command_row(display, rows[-1], shots[2])
    return rows


def open_command_row(display, row, name, scale=1):
    """Selects the row by a click and opens it by its triangle: where its top
    is once it has been scrolled into sight (screen pixels, at the display's
    scale)."""
    display.click((row[0] + row[2]) // 2, (row[1] + row[3]) // 2)
    display.settle(0.8)
    before, _ = shot(display, name + "-selected")
    display.click(row[0] + 12 * scale, row[1] + 14 * scale)
    opened = shot_until(display, name + "-opened",
                        lambda i: changed_pixels(before, i, (row[0], row[3], row[2], row[3] + 150 * scale)) > 1500, 10)
    return opened_row_top(opened, row, scale)


def opened_row_top(image, row, scale=1):
    """The top (screen pixels) of the selected, opened row of the list in
    the screenshot, by its selection mark: a tab showing a shorter page
    shortens the list, which may then scroll the row down."""
    marks = np.where((np.abs(image[110 * scale:, row[0] + 100 * scale] - SELECTION).sum(axis=1) < 30))[0]
    check(len(marks) > 0, "the opened row is not to be seen")
    return 110 * scale + int(marks[0])



def pick_red_in_colour_panel(display, name):
    """Once a colour well's click opened the colour panel: its red swatch
    double-clicked picks red and closes the panel. Answers the screenshot
    of the panel open."""
    display.wait_for(lambda: display.windows("^Colors$"), 15, "the colour panel")
    display.settle(1.0)
    px, py, pw, ph = display.geometry(display.windows("^Colors$")[0])
    opened, _ = shot(display, name)
    panel = opened[py:py + ph, px:px + pw]
    reds = np.argwhere((panel[:, :, 0] > 200) & (panel[:, :, 1] < 60) & (panel[:, :, 2] < 60))
    check(len(reds) > 50, "the colour panel shows no red swatch")
    ry, rx = reds[len(reds) // 2]
    display.xdotool("mousemove", "--sync", px + int(rx), py + int(ry))
    display.xdotool("click", "--repeat", "2", "--delay", "80", "1")
    display.wait_for(lambda: not display.windows("^Colors$"), 15, "the colour panel to close on the pick")
    return opened

def saved_by_keys(display, path, over):
    """Ctrl+S with the pointer over the window (the keys go there), once the document is there."""
    stamp = os.path.getmtime(os.path.join(path, "Content.plist"))
    display.xdotool("mousemove", "--sync", *over)
    display.key("ctrl+s")
    display.wait_for(lambda: os.path.getmtime(os.path.join(path, "Content.plist")) != stamp, 15, "the document saved")
    display.settle(0.5)
