"""What the display tests share: screenshots (kept in SHOTS when a folder is
given, else in the display's temporary folder), runs of pixels, the menu
bar's titles found on the screen and items chosen from them with the mouse,
and alerts answered by their buttons."""
import os
import subprocess
import time

import numpy as np

# Where screenshots go to be looked at (none: the display's own folder).
SHOTS = None
# The menu bar's titles, left to right (the menu models' order).
MENUS = ("File", "Edit", "Graph", "Commands", "View")
MENU_BAR = (3, 21)  # the rows of the bar's titles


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


def shot_until(display, name, condition, seconds=20):
    """Screenshots until the condition holds on one (redraws take their time,
    more so in the sanitizer build); the last one either way."""
    deadline = time.time() + seconds
    while True:
        image, _ = shot(display, name)
        if condition(image) or time.time() > deadline:
            return image
        time.sleep(0.3)


def choose(display, menu, row):
    """Chooses the item at the row (from 0) of a menu of the menu bar with the
    mouse: the menu's rows are the lines of text found below its title."""
    centre, left = menu_titles(display)[menu]
    display.click(centre, (MENU_BAR[0] + MENU_BAR[1]) // 2)
    display.settle(0.8)
    image = np.asarray(display.screenshot(os.path.join(SHOTS or display.folder, "menu-" + menu + ".png")), dtype=np.int16)
    # Text rows inside the menu's light background (not its frame or shadow).
    column = image[MENU_BAR[1] + 6:, left + 8:left + 80]
    dark = (column.sum(axis=2) < 3 * 170).sum(axis=1)
    light = (column.min(axis=2) > 220).sum(axis=1)
    lines = runs((dark > 0) & (light > 30), 3)
    check(len(lines) > row, f"the {menu} menu shows {len(lines)} items, not more than {row}")
    a, b = lines[row]
    display.click(left + 20, MENU_BAR[1] + 6 + (a + b) // 2)
    display.settle(1.0)


def dark_pixels(image, box):
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1]
    return int((region.sum(axis=2) < 3 * 90).sum())


def changed_pixels(a, b, box):
    x0, y0, x1, y1 = box
    return int((np.abs(a[y0:y1, x0:x1] - b[y0:y1, x0:x1]).sum(axis=2) > 30).sum())


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def all_windows(display):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".*"], env=display.env,
                         capture_output=True, text=True).stdout
    return set(out.split())


def new_window(display, before, seconds=15, what="a new window"):
    """A window that was not there before and is larger than a menu's or a
    tooltip's: (window, x, y, width, height)."""
    def found():
        for window in all_windows(display) - before:
            try:
                x, y, w, h = display.geometry(window)
            except AssertionError:
                continue
            if w > 150 and h > 80:
                return (window, x, y, w, h)
        return None
    return display.wait_for(found, seconds, what)


def answer_alert(display, before, button, buttons=3):
    """Waits for a new window (the alert) and presses one of its buttons,
    which lie side by side along its bottom, equally wide."""
    window = new_window(display, before, 15, "the alert")[0]
    display.settle(0.8)
    x, y, w, h = display.geometry(window)
    shot(display, f"alert-{button}")
    display.click(x + w * (2 * button + 1) // (2 * buttons), y + h - 22)
    display.settle(1.0)
