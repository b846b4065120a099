#!/usr/bin/python3
"""The help browser under a real X server (Xvfb) with real input (XTEST
through xdotool). First against a help site this test serves itself
(python3 -m http.server in a temporary folder, named to the program by
AMBREL_HELP_SITE): Help's F1 opens the help window at the site's page, whose
title becomes the window's and whose text is drawn in the web area; a
click on a link follows it, the window's Back and Forward buttons walk
the history, Ctrl+W closes the window and the document stays. Then the
help site of a plain installation, which cannot be reached from here: the
window says so in its own words in place of the page, keeps its plain
title, closes with Ctrl+W, and the program quits cleanly. Before that, the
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
    # Opened again, it shows the page it was at.
    open_help(display, "Second Help Page")
    display.key("ctrl+w")
    display.wait_for(lambda: not display.windows("Second Help Page"), 20, "Ctrl+W to close the help window again")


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


def site_out_of_reach(display):
    escape_leaves_the_bar(display)
    before = all_windows(display)
    display.key("F1")
    window = display.wait_for(lambda: set(display.windows("^Help$")) - before, 60, "the help window")
    window = next(iter(window))
    area = web_area(display, window)
    # The message's two lines where the page would be, on the window's grey (no white page).
    x0, y0, x1, y1 = area
    lines = (x0, y0 + 30, x1, y0 + 110)

    def says_why(image):
        return dark(image, lines) > 400 and (image[y0 + 150:y1 - 20, x0:x1].min(axis=2) > 245).mean() < 0.05

    image = screens.shot_until(display, "help-out-of-reach", says_why, seconds=60)
    check(says_why(image), f"the help window does not say why there is no page ({dark(image, lines)} dark pixels)")
    check(display.windows("^Help$"), "the window took a title other than its own")
    display.key("ctrl+w")
    display.wait_for(lambda: not display.windows("^Help$"), 20, "Ctrl+W to close the help window")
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
                faults = screens.log_faults(display.program_log())
                check(not faults, "the program's log tells of faults: " + " | ".join(faults[:3]))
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
