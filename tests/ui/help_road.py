#!/usr/bin/python3
"""The help browser under a real X server (Xvfb) with real input (XTEST
through xdotool). First against a help site this test serves itself
(python3 -m http.server in a temporary folder, named to the program by
AMBREL_HELP_SITE): Help's F1 opens the help window at the site's page, whose
title becomes the window's and whose text is drawn in the web area; a
click on a link follows it, the window's Back and Forward buttons walk
the history, Ctrl+W closes the window and the document stays, and its
Close button closes it again. Then the help site of a plain installation,
which cannot be reached from here: the window shows the guides installed
with the program instead and says so in its bar, a link of one guide opens
another, Escape closes it, and the program quits cleanly. Before that, the
Help menu opened and closed by Escape gives the keys back to the window.

    help_road.py AMBREL [SHOTS_FOLDER]"""
import os
import shutil
import sys
import tempfile
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import all_windows, check  # noqa: E402

PROGRAM = screens.road_arguments()

FIRST = ("<!doctype html><html><head><title>Ambrel Help Index</title></head>"
         "<body style='margin:20px'><h1 style='font-size:48px'>Getting started</h1>"
         "<p><a href='second.html' style='font-size:40px;color:#0000ff'>The second page</a></p></body></html>")
SECOND = ("<!doctype html><html><head><title>Second Help Page</title></head>"
          "<body><h1 style='font-size:48px'>Graphs from a CSV file</h1></body></html>")
# The window's bar of buttons above its web area, and the Back and Forward buttons on it.
BAR = 40
BACK, FORWARD = 48, 136
# The Close button at the bar's right end: its middle from the window's right edge.
CLOSE_FROM_RIGHT = 48
# A window's content starts below its menu bar.
MENU_BAR = 21


def serve_site():
    folder = tempfile.mkdtemp(prefix="ambrel-help-site-")
    for name, text in (("index.html", FIRST), ("second.html", SECOND)):
        with open(os.path.join(folder, name), "w") as out:
            out.write(text)
    server, address = screens.serve_folder(folder)
    return server, folder, address + "index.html"


def start(display):
    display.start([PROGRAM], cwd=display.folder)
    document = display.wait_window("Untitled")
    display.settle(1.5)
    return document


def open_help(display, title):
    before = all_windows(display)
    display.key("F1")
    window = display.wait_for(lambda: set(display.windows(title)) - before, 60, f"the help window {title!r}")
    return next(iter(window))


def web_area(display, window):
    x, y, w, h = display.geometry(window)
    return x, y + MENU_BAR + BAR, x + w, y + h


def dark(image, box):
    return screens.dark_pixels(image, box)


def walk_the_site(display):
    window = open_help(display, "Ambrel Help Index")
    area = web_area(display, window)
    image = screens.shot_until(display, "help-page", lambda im: dark(im, area) > 2000)
    check(dark(image, area) > 2000, f"the page's text is not drawn in the web area ({dark(image, area)} dark pixels)")
    # The link: the page's blue text.
    x0, y0, x1, y1 = area
    part = image[y0:y1, x0:x1]
    blue = (part[:, :, 2] > 180) & (part[:, :, 0] < 80) & (part[:, :, 1] < 80)
    ys, xs = np.where(blue)
    check(len(xs) > 200, "the page's link is not drawn")
    # A click before the page takes input is lost (the window's first paint
    # comes before WebKit's view is ready): the user clicks again.
    def follow_link():
        display.click(x0 + int(np.median(xs)), y0 + int(np.median(ys)))
        time.sleep(1.0)
        return display.windows("Second Help Page")
    display.wait_for(follow_link, 30, "the link's page")
    screens.shot(display, "help-second")
    x, y, _, _ = display.geometry(window)
    display.click(x + BACK, y + MENU_BAR + BAR // 2)
    display.wait_for(lambda: display.windows("Ambrel Help Index"), 30, "Back to the first page")
    # The title comes before the load has finished and Forward is enabled: a
    # click on it before then does nothing, so the user clicks again.
    def forward():
        display.click(x + FORWARD, y + MENU_BAR + BAR // 2)
        time.sleep(0.5)
        return display.windows("Second Help Page")
    display.wait_for(forward, 30, "Forward to the second page")
    display.key("ctrl+w")
    display.wait_for(lambda: not display.windows("Second Help Page"), 20, "Ctrl+W to close the help window")
    check(display.windows("Untitled"), "the document window went with the help window")
    # Opened again, it shows the page it was at; its Close button closes it.
    window = open_help(display, "Second Help Page")
    x, y, w, _ = display.geometry(window)
    display.settle(1.0)
    display.click(x + w - CLOSE_FROM_RIGHT, y + MENU_BAR + BAR // 2)
    display.wait_for(lambda: not display.windows("Second Help Page"), 20, "the Close button to close the help window")


def blue_under_title(image, x):
    return screens.accent_pixels(image, (max(0, x - 30), 0, x + 30, MENU_BAR + 2))


def escape_leaves_the_bar(display):
    """Help's menu opened by a click and closed by Escape: its title no longer
    drawn as chosen, and the keys back with the window (a typed key reaches
    the document, not the bar)."""
    x = screens.menu_titles(display)["Help"][0]
    display.click(x, 10)
    display.settle(0.8)
    display.key("Escape")
    display.settle(0.8)
    image, _ = screens.shot(display, "help-menu-closed")
    check(blue_under_title(image, x) < 10,
          f"the Help title is still drawn as chosen after Escape ({blue_under_title(image, x)} accent pixels)")
    # Right arrow on a bar that kept the keys would open the next title's menu.
    before = all_windows(display)
    display.key("Right")
    display.settle(0.8)
    check(not set(all_windows(display)) - before, "a key after Escape went to the menu bar and opened a menu")


# The guides' link colour (their style sheet's #1a5fb4), and the height of their bar of guide links.
LINK = (26, 95, 180)
GUIDE_BAR = 48


def link_below_bar(image, area):
    """The middle of the first link in a guide's text (below its bar of guide
    links), else None."""
    x0, y0, x1, y1 = area
    part = image[y0 + GUIDE_BAR:y1, x0:x1].astype(int)
    near = (abs(part[:, :, 0] - LINK[0]) < 30) & (abs(part[:, :, 1] - LINK[1]) < 30) & (abs(part[:, :, 2] - LINK[2]) < 30)
    ys, xs = np.where(near)
    if len(ys) < 20:
        return None
    first = (ys >= ys.min()) & (ys <= ys.min() + 10)
    return x0 + int(np.median(xs[first])), y0 + GUIDE_BAR + int(np.median(ys[first]))


def follow_guide_link(display, window, shot, title):
    """A click on the first link of the guide shown opens the guide it names."""
    area = web_area(display, window)
    image = screens.shot_until(display, shot, lambda im: link_below_bar(im, area) is not None, seconds=30)
    at = link_below_bar(image, area)
    check(at is not None, f"no link is drawn in the guide ({shot})")

    def follow():
        display.click(*at)
        time.sleep(1.0)
        return display.windows(title)
    display.wait_for(follow, 30, f"the guide {title!r} by its link")


def site_out_of_reach(display):
    """No network: the window shows the guides installed with the program in
    place of the site, says so in its bar, and a guide's link leads to the
    other guide; Escape closes it."""
    escape_leaves_the_bar(display)
    before = all_windows(display)
    display.key("F1")
    window = display.wait_for(lambda: set(display.windows("^Ambrel Guides$")) - before, 60,
                              "the installed guides in the help window")
    window = next(iter(window))
    area = web_area(display, window)
    x0, y0, x1, y1 = area
    # The guides' index: its bar of links on grey and its text on a white page.
    image = screens.shot_until(display, "help-offline-index", lambda im: dark(im, area) > 2000, seconds=60)
    check(dark(image, area) > 2000, f"the guides' index is not drawn ({dark(image, area)} dark pixels)")
    x, y, w, _ = display.geometry(window)
    notice = (x + 272, y + MENU_BAR, x + w - 100, y + MENU_BAR + BAR)
    check(dark(image, notice) > 100, f"the bar does not say the site could not be reached ({dark(image, notice)})")
    follow_guide_link(display, window, "help-offline-index-link", "^The application on a display$")
    follow_guide_link(display, window, "help-offline-application", "^The batch mode: a user guide$")
    screens.shot(display, "help-offline-batch-mode")
    display.click(x + BACK, y + MENU_BAR + BAR // 2)
    display.wait_for(lambda: display.windows("^The application on a display$"), 30, "Back to the application guide")
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^The application on a display$"), 20, "Escape to close the help window")
    check(display.running(), "the program ended with the help window")


def main():
    server, folder, site = serve_site()
    failed = []
    try:
        for name, road, env in (("the help site served here", walk_the_site, {"AMBREL_HELP_SITE": site}),
                                ("the help site out of reach", site_out_of_reach, {})):
            display = Display()
            display.without_leak_check()
            display.env.pop("AMBREL_HELP_SITE", None)
            display.env.update(env)
            try:
                start(display)
                road(display)
                screens.no_faults(display)
                display.key("ctrl+q")
                check(display.wait_exit(30) == 0, "the program did not quit with status 0\n" + display.program_log())
                print(f"ok: {name}")
            except AssertionError as error:
                failed.append(name)
                print(f"FAILED: {name}: {error}")
            finally:
                display.close()
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)
    if failed:
        raise SystemExit("failed: " + ", ".join(failed))


if __name__ == "__main__":
    main()
