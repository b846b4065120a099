#!/usr/bin/python3
"""The look following the desktop, under a real X server (Xvfb) with real
input (XTEST through xdotool): the program started four times, each on a
display of its own, with the bundled CSV: in the light theme at 1× (the
reference), in dark mode (GTK_THEME=Adwaita:dark), at twice the display's
scale (GDK_SCALE=2) and with a large interface font (gtk-font-name "Sans
16" in GTK's settings). Each time the document window, Preferences
(Ctrl+,) and the about window (Help › About Ambrel, through the menu
bar's keys) are opened and looked at:

  dark     each window's own face dark for the most part (the data table
           keeps its light cells), with light text on it
  2×       each window twice as wide and high in pixels as at 1×, its
           text drawn at the device's scale: the ink's edges fall inside
           2×2 pixel blocks (never so in a 1× picture blown up pixel by
           pixel) and are steep (a 1× picture smoothed up to 2× spreads
           each over two pixels)
  font     the texts larger than at 1×, and as many lines of text as at
           1× (none ran into the next; that each label's ink stays inside
           its frame is ScreenControlsLookTest's, which knows the frames)

and nothing logged as an error. Then the desktop changes under the
running program: started under an XSETTINGS daemon (xsettingsd) in the
light theme with "Sans 10", Preferences open, the daemon is given the theme
"Adwaita-dark" and "Sans 16" (SIGHUP after its file changed), and the open
Preferences turn dark with larger texts without being opened again.

    look_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import shutil
import signal
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import all_windows, check, runs, shot  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
screens.SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")


def luminance(image):
    return image[:, :, 0] * 0.2126 + image[:, :, 1] * 0.7152 + image[:, :, 2] * 0.0722


def open_windows(name, width=1600, height=1000, env=None, settings=None, scale=1):
    """The three windows' screenshots and boxes (x0, y0, x1, y1) on a display set up so."""
    d = Display(width, height)
    try:
        d.env.update(env or {})
        if settings:
            folder = os.path.join(d.home, ".config", "gtk-4.0")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "settings.ini"), "w") as out:
                out.write("[Settings]\n" + settings + "\n")
        d.start([PROGRAM, CSV], cwd=d.folder)
        found = {}
        document = d.wait_window("Untitled")
        x, y, w, h = d.geometry(document)
        d.settle(2.5)
        found["document"] = (shot(d, f"look-{name}-document")[0], (x, y, x + w, y + h))
        for window, keys, title in (("preferences", ["ctrl+comma"], "^Preferences$"),
                                    # F10 opens the first menu, Left goes round to Help, Down to its second item.
                                    ("about", ["F10", "Left", "Down", "Return"], "About Ambrel")):
            before = all_windows(d)
            for key in keys:
                d.key(key)
                d.settle(0.4)
            shown = d.wait_for(lambda: sorted(set(d.windows(title)) - before), 15, f"the {window} window")[0]
            wx, wy, ww, wh = d.geometry(shown)
            d.settle(1.5)
            found[window] = (shot(d, f"look-{name}-{window}")[0], (wx, wy, wx + ww, wy + wh))
            if window == "preferences":
                d.key("Escape")
            else:
                # Its OK button, at the lower right of its 360-point layout.
                d.click(wx + 314 * scale, wy + wh - 26 * scale)
            d.wait_for(lambda: not (set(d.windows(title)) - before), 10, f"the {window} window to close")
            d.settle(0.5)
        problems = screens.log_faults(d.program_log())
        check(not problems, f"{name}: the program logged errors: {problems}")
        return found
    finally:
        d.close()


def face(image, box, menu_bar):
    """The window's content below its menu bar."""
    x0, y0, x1, y1 = box
    return image[y0 + menu_bar:y1, x0:x1]


def text_ink(part, dark_background):
    """Text pixels: far from the background's brightness."""
    if dark_background:
        return luminance(part) > 170
    return (part < 100).all(axis=2)


def check_dark(light, dark):
    for window in light:
        image, box = dark[window]
        part = face(image, box, 22)
        lum = luminance(part)
        dark_share = float((lum < 80).mean())
        light_share = float((luminance(face(*light[window], 22)) < 80).mean())
        print(f"dark: {window}: {dark_share:.0%} of its face dark (light theme {light_share:.0%})")
        check(dark_share > 0.4 and dark_share > light_share + 0.3, f"dark: the {window} window is not dark")
        check(int((lum > 170).sum()) > 150, f"dark: the {window} window shows no light text")


def check_scale(light, double):
    for window in light:
        (_, (a0, b0, a1, b1)), (image, box) = light[window], double[window]
        x0, y0, x1, y1 = box
        print(f"2×: {window}: {x1 - x0}×{y1 - y0} pixels (1×: {a1 - a0}×{b1 - b0})")
        check(abs((x1 - x0) - 2 * (a1 - a0)) <= 4 and abs((y1 - y0) - 2 * (b1 - b0)) <= 4,
              f"2×: the {window} window is not twice its size at 1×")
        # Below GTK's menu bar, the views' own drawing: blocks of 2×2 pixels
        # with text ink in them, and how many are not of one colour.
        part = face(image, box, 50).astype(int)
        part = part[:part.shape[0] // 2 * 2, :part.shape[1] // 2 * 2]
        ink = text_ink(part, False)
        blocks = ink.reshape(ink.shape[0] // 2, 2, ink.shape[1] // 2, 2).any(axis=(1, 3))
        spread = part.reshape(part.shape[0] // 2, 2, part.shape[1] // 2, 2, 3)
        mixed = (spread.max(axis=(1, 3)) - spread.min(axis=(1, 3))).max(axis=2) > 40
        share = float((mixed & blocks).sum()) / max(1, int(blocks.sum()))
        # And steep edges: a picture smoothed up to 2× spreads each of them over two pixels.
        lum = luminance(part)
        steep = float((np.abs(np.diff(lum, axis=1)) > 140).sum()) / max(1, int(ink.sum()))
        print(f"2×: {window}: {share:.0%} of the inked 2×2 blocks hold an edge, {steep:.2f} steep edges a text pixel")
        check(blocks.sum() > 200 and share > 0.25 and steep > 0.15,
              f"2×: the {window} window's text is a 1× picture blown up")


def check_font(light, large):
    for window in ("preferences", "about"):
        small_ink = text_ink(face(*light[window], 22), False)
        image, box = large[window]
        part = face(image, box, 30)
        ink = text_ink(part, False)
        print(f"font: {window}: {int(ink.sum())} pixels of text (at 1×: {int(small_ink.sum())})")
        check(ink.sum() > 1.3 * small_ink.sum(), f"font: the {window} window's texts did not grow")
        # Each line of text keeps its own rows: none runs into the next.
        lines, small_lines = runs(ink.sum(axis=1) > 0, 1), runs(small_ink.sum(axis=1) > 0, 1)
        print(f"font: {window}: {len(lines)} lines of text (at 1×: {len(small_lines)})")
        check(len(lines) == len(small_lines), f"font: the {window} window's texts run into each other")


def check_live_change():
    if shutil.which("xsettingsd") is None:
        raise SystemExit("missing tool (scripts/install-deps --tests installs it): xsettingsd")
    d = Display()
    settings = os.path.join(d.folder, "xsettingsd.conf")
    with open(settings, "w") as out:
        out.write('Net/ThemeName "Adwaita"\nGtk/FontName "Sans 10"\n')
    daemon = subprocess.Popen(["xsettingsd", "-c", settings], env=d.env, stdout=subprocess.DEVNULL,
                              stderr=open(os.path.join(d.folder, "xsettingsd.log"), "w"))
    try:
        d.settle(0.5)
        check(daemon.poll() is None, "xsettingsd did not start: " + open(os.path.join(d.folder, "xsettingsd.log")).read())
        d.start([PROGRAM, CSV], cwd=d.folder)
        d.wait_window("Untitled")
        d.settle(2.0)
        before = all_windows(d)
        d.key("ctrl+comma")
        shown = d.wait_for(lambda: sorted(set(d.windows("^Preferences$")) - before), 15, "Preferences")[0]
        x, y, w, h = d.geometry(shown)
        d.settle(1.0)
        light = face(shot(d, "look-live-before")[0], (x, y, x + w, y + h), 30)
        with open(settings, "w") as out:
            out.write('Net/ThemeName "Adwaita-dark"\nGtk/FontName "Sans 16"\n')
        daemon.send_signal(signal.SIGHUP)

        def changed():
            x, y, w, h = d.geometry(shown)
            part = face(shot(d, "look-live-after")[0], (x, y, x + w, y + h), 30)
            return [part] if (luminance(part) < 80).mean() > 0.4 else None
        dark = d.wait_for(changed, 15, "the open Preferences to turn dark")[0]
        before_text, after_text = int(text_ink(light, False).sum()), int(text_ink(dark, True).sum())
        print(f"live: Preferences turned dark; {after_text} pixels of text (before: {before_text})")
        check(after_text > 1.3 * before_text, "live: the open Preferences' texts did not grow with the desktop's font")
        problems = screens.log_faults(d.program_log())
        check(not problems, f"live: the program logged errors: {problems}")
    finally:
        daemon.terminate()
        daemon.wait()
        d.close()


def main():
    light = open_windows("light")
    check_dark(light, open_windows("dark", env={"GTK_THEME": "Adwaita:dark"}))
    check_scale(light, open_windows("2x", 3200, 2000, env={"GDK_SCALE": "2"}, scale=2))
    check_font(light, open_windows("large-font", settings="gtk-font-name=Sans 16"))
    check_live_change()
    print("the look follows the desktop: dark, 2×, large font, and a change while it runs")


if __name__ == "__main__":
    main()
