#!/usr/bin/python3
"""The standard controls are GTK's own widgets, under a real X server (Xvfb)
with real input (XTEST through xdotool), on the preferences window.

The frame log names the widget over each control: a GtkCheckButton over the
first check box, a GtkButton over Close. A click on the check box ticks it
in GTK's theme (its accent colour, which no face the program draws has) and
the setting reaches the settings file; a second click clears both. The keys
stay the window's after those clicks (Escape closes it); Close, clicked,
closes it too. The data export format's pop-up is a GtkMenuButton: its
second item, clicked in GTK's list below it, reaches the settings file and
the button shows the item's title. The cloud images window's bar, while a
slow test service (cloud_road's) takes an upload, is a GtkProgressBar.

    widgets_road.py AMBREL [SHOTS_FOLDER]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import cloud_road  # noqa: E402
import prefs_templates_road as prefs_road  # noqa: E402
import screens  # noqa: E402
from screens import check, pick_from_pop_up, shot, shot_until  # noqa: E402

FIRST_LINE, CHECK_BOX_X, CLOSE = prefs_road.FIRST_LINE, prefs_road.CHECK_BOX_X, prefs_road.CLOSE
SETTING = "HideThumbnailForSingleGraph"


def accent_pixels(image, box):
    """Pixels of GTK's blue accent (Adwaita's checked box, about #3584e4)."""
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1].astype(int)
    r, g, b = region[:, :, 0], region[:, :, 1], region[:, :, 2]
    return int(((b > 180) & (r < 110) & (g > 90) & (g < 170)).sum())


def widgets_shown(path):
    """{id: (kind, x, y, w, h)} of the widgets the frame log shows on the canvas now, in its pixels."""
    shown = {}
    with open(path) as f:
        for line in f:
            if line.startswith("widget="):
                fields = dict(item.split("=", 1) for item in line.split())
                if fields["shown"] == "1":
                    shown[fields["id"]] = (fields["widget"], *(int(fields[k]) for k in ("x", "y", "w", "h")))
                else:
                    shown.pop(fields["id"], None)
    return shown


def widget_at(path, x, down):
    """The kind of the widget shown over a point of the content (from its top), or None."""
    for name, wx, wy, ww, wh in widgets_shown(path).values():
        if wx <= x < wx + ww and wy <= down < wy + wh:
            return name
    return None


def controls_are_gtk_widgets(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    prefs_road.start(display)
    window = prefs_road.open_preferences(display)
    close_down = window.h - prefs_road.MENU_BAR - CLOSE[1]
    display.wait_for(lambda: widget_at(log, CHECK_BOX_X, FIRST_LINE), 10, "the check box's widget")
    check(widget_at(log, CHECK_BOX_X, FIRST_LINE) == "GtkCheckButton",
          f"the check box is shown by {widget_at(log, CHECK_BOX_X, FIRST_LINE)}, not a GtkCheckButton")
    check(widget_at(log, CLOSE[0], close_down) == "GtkButton",
          f"the Close button is shown by {widget_at(log, CLOSE[0], close_down)}, not a GtkButton")

    square = window.box(CHECK_BOX_X - 10, FIRST_LINE - 10, CHECK_BOX_X + 10, FIRST_LINE + 10)
    opened, _ = shot(display, "w00-opened")
    check(accent_pixels(opened, square) < 5, "the check box shows GTK's accent before it is ticked")
    window.click(CHECK_BOX_X, FIRST_LINE)
    ticked = shot_until(display, "w01-ticked", lambda i: accent_pixels(i, square) > 60)
    check(accent_pixels(ticked, square) > 60, "the ticked check box is not drawn by GTK's theme")
    display.wait_for(lambda: prefs_road.read_settings(display).get(SETTING) is True, 10, "the ticked setting saved")
    window.click(CHECK_BOX_X, FIRST_LINE)
    cleared = shot_until(display, "w02-cleared", lambda i: accent_pixels(i, square) < 5)
    check(accent_pixels(cleared, square) < 5, "the check box shows a tick after the second click")
    display.wait_for(lambda: prefs_road.read_settings(display).get(SETTING) is False, 10, "the cleared setting saved")

    # The clicks took no keyboard focus from the window: Escape is still its own.
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Preferences$"), 15, "Escape to close the preferences")
    window = prefs_road.open_preferences(display)
    window.click_up(*CLOSE)
    display.wait_for(lambda: not display.windows("^Preferences$"), 15, "Close, clicked, to close the preferences")
    check(display.windows("Untitled"), "the document window went with the preferences")
    prefs_road.no_faults(display)
    prefs_road.quit_program(display)


def pop_up_is_a_gtk_menu_button(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    prefs_road.start(display)
    window = prefs_road.open_preferences(display)
    prefs_road.pane(window, "Export")
    x = prefs_road.POP_UP_X
    display.wait_for(lambda: widget_at(log, x, FIRST_LINE), 10, "the pop-up's widget")
    check(widget_at(log, x, FIRST_LINE) == "GtkMenuButton",
          f"the format pop-up is shown by {widget_at(log, x, FIRST_LINE)}, not a GtkMenuButton")
    face = window.box(176, FIRST_LINE - 9, 436, FIRST_LINE + 9)
    before, _ = shot(display, "w03-export-pane")
    pick_from_pop_up(display, "w04-format-list", window.at(x, FIRST_LINE), 1)
    display.wait_for(lambda: prefs_road.read_settings(display).get("Export Data Format") == 2, 10,
                     "the picked format saved")
    picked = shot_until(display, "w05-format-picked", lambda i: screens.changed_pixels(before, i, face) > 30)
    check(screens.changed_pixels(before, picked, face) > 30, "the pop-up still shows the format it showed")
    # The list closed, the keys are the window's again.
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Preferences$"), 15, "Escape to close the preferences")
    prefs_road.no_faults(display)
    prefs_road.quit_program(display)


def progress_bar_is_gtk(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    service = cloud_road.Service()
    service.mode = "slow"
    try:
        cloud_road.set_services(display, service.address, service.address)
        cloud_road.start(display)
        window = cloud_road.cloud_window(display)
        bars = lambda: [k for k, *_ in widgets_shown(log).values() if k == "GtkProgressBar"]
        check(not bars(), "a progress bar is shown before anything is sent")
        window.click_up(cloud_road.SEND_X, cloud_road.BUTTONS)
        display.wait_for(lambda: service.receiving, 30, "the service to take the upload")
        display.wait_for(bars, 10, "a GtkProgressBar while the upload runs")
        shot(display, "w06-sending")
        display.key("Escape")
        display.wait_for(lambda: not display.windows("^Cloud Images$"), 5, "Escape to close the window mid-upload")
        display.wait_for(lambda: service.abandoned, 10, "the program to stop the upload")
        cloud_road.no_faults(display)
    finally:
        service.stop()


if __name__ == "__main__":
    screens.run_steps([controls_are_gtk_widgets, pop_up_is_a_gtk_menu_button, progress_bar_is_gtk], Display)
