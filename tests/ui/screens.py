"""What the display tests share: finding the menu bar's titles and a menu's
items on a screenshot, choosing an item with the mouse, counting ink and
changes in a part of a screenshot, the rows of a document window's command
list, and the windows on the display."""
import os
import subprocess

import numpy as np

# The menu bar's titles, left to right (the menu models' order).
MENUS = ("File", "Edit", "Graph", "Commands", "View", "Help")
MENU_BAR = (3, 21)  # the rows of the bar's titles

# A command row's border and its selection mark (the row boxes' colours).
ROW_BORDER = (140, 140, 140)
SELECTION = (44, 87, 255)


def runs(mask, gap):
    """The (start, end) runs of true entries, runs closer than `gap` joined."""
    found = []
    for i in np.where(mask)[0]:
        if found and i - found[-1][1] <= gap:
            found[-1][1] = i + 1
        else:
            found.append([i, i + 1])
    return found


def menu_titles(display):
    """Where the titles of the menu bar are, found on the screen: the runs of
    text along the bar, words closer than a space joined."""
    image = np.asarray(display.screenshot(os.path.join(display.folder, "menubar.png")), dtype=np.int16)
    bar = image[MENU_BAR[0]:MENU_BAR[1], :1300]
    # Text on the bar's light background (not the screen's black beside a small window).
    text = (bar.sum(axis=2) < 3 * 160).any(axis=0) & (bar.min(axis=2) > 200).any(axis=0)
    titles = runs(text, 8)
    check(len(titles) == len(MENUS), f"the menu bar shows {len(titles)} titles, not {len(MENUS)}")
    return {name: ((a + b) // 2, a) for name, (a, b) in zip(MENUS, titles)}


def choose(display, menu, row, folder=None, settle=1.0):
    """Chooses the item at the row (from 0) of a menu of the menu bar with the
    mouse: the menu's rows are the lines of text found below its title."""
    centre, left = menu_titles(display)[menu]
    display.click(centre, (MENU_BAR[0] + MENU_BAR[1]) // 2)
    display.settle(0.8)
    image = np.asarray(display.screenshot(os.path.join(folder or display.folder, "menu-" + menu + ".png")), dtype=np.int16)
    # Text rows inside the menu's light background (not its frame or shadow).
    column = image[MENU_BAR[1] + 6:, left + 8:left + 80]
    dark = (column.sum(axis=2) < 3 * 170).sum(axis=1)
    light = (column.min(axis=2) > 220).sum(axis=1)
    lines = runs((dark > 0) & (light > 30), 3)
    check(len(lines) > row, f"the {menu} menu shows {len(lines)} items, not more than {row}")
    a, b = lines[row]
    display.click(left + 20, MENU_BAR[1] + 6 + (a + b) // 2)
    display.settle(settle)


def dark_pixels(image, box):
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1]
    return int((region.sum(axis=2) < 3 * 90).sum())


def changed_pixels(a, b, box):
    x0, y0, x1, y1 = box
    return int((np.abs(a[y0:y1, x0:x1] - b[y0:y1, x0:x1]).sum(axis=2) > 30).sum())


def command_rows(image, w, h):
    """The command rows of the window's command list: boxes right of the
    table whose top and bottom edges are runs of the border colour, more
    than 150 pixels long, found by their left ends."""
    region = image[110:h, 250:w]
    border = (np.abs(region - ROW_BORDER).sum(axis=2) < 12) | (np.abs(region - SELECTION).sum(axis=2) < 12)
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
    return [(250 + a, 110 + y, 250 + b, 110 + bottom) for i, (a, y, b, bottom) in enumerate(boxes)
            if not any(abs(y - o[3]) < 3 for o in boxes[:i])]


def selection_pixels(image, box):
    x0, y0, x1, y1 = box
    return int((np.abs(image[y0:y1 + 1, x0:x1] - SELECTION).sum(axis=2) < 30).sum())


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def all_windows(display):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".*"], env=display.env,
                         capture_output=True, text=True).stdout
    return set(out.split())
