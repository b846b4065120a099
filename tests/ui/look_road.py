#!/usr/bin/python3
"""The look following the desktop, under a real X server (Xvfb) with real
input (XTEST through xdotool): the program started four times, each on a
display of its own, with the bundled CSV: in the light theme at 1× (the
reference), in dark mode (GTK_THEME=Adwaita:dark), at twice the display's
scale (GDK_SCALE=2) and with a large interface font (gtk-font-name "Sans
16" in GTK's settings). Each time the document window, Preferences
(Ctrl+,) and the about window (Help › About Ambrel, through the menu
bar's keys) are opened and looked at; in the light and the dark start also
the template gallery (Shift+Ctrl+N) with the cards of a test HTTP server
playing the example service (prefs_templates_road's):

  dark     each window's own face dark for the most part, with light text
           on it; the data table's cells, a card's face and the help note
           of a new document (Show Help PostIts on) dark (low mean
           luminance) with light text ink, where the light start shows
           them light with dark ink
  2×       each window twice as wide and high in pixels as at 1×, its
           text drawn at the device's scale: the ink's edges fall inside
           2×2 pixel blocks (never so in a 1× picture blown up pixel by
           pixel) and are steep (a 1× picture smoothed up to 2× spreads
           each over two pixels)
  font     the texts larger than at 1×, and as many lines of text as at
           1× (none ran into the next; that each label's ink stays inside
           its frame is ScreenControlsLookTest's, which knows the frames)

and nothing logged as an error. The desktop's settings portal: with
GTK_THEME unset, a small org.freedesktop.portal.Settings service of this
script's own (Gio through python3-gi) owns the portal's name on the
program's session bus and answers color-scheme = 1: the program starts
dark; told that the scheme changed to 2, it turns light, its table drawn
pixel for pixel as in the light start. Then the desktop changes under the
running program: started under an XSETTINGS daemon (xsettingsd) in the
light theme with "Sans 10", Preferences open, the daemon is given the theme
"Adwaita-dark" and "Sans 16" (SIGHUP after its file changed), and the open
Preferences turn dark with larger texts without being opened again, the
document's table under them dark too.

    look_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import plistlib
import shutil
import signal
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import all_windows, check, runs, shot, shot_until  # noqa: E402
# The example service the gallery's cards come from.
import prefs_templates_road as templates  # noqa: E402

PROGRAM = screens.road_arguments()
CSV = os.path.join(os.getcwd(), "examples", "measurements.csv")
# The document window's data table, in points of its content (below its
# menu bar): the CSV's two columns and the empty rows right of them.
TABLE_CELLS = (330, 128, 950, 600)
# The first card's lines of text (its title and what it is) below its picture.
CARD_TEXT = (templates.CARDS_LEFT + 6, templates.CARDS_TOP + 130,
             templates.CARDS_LEFT + templates.CARD_W - 6, templates.CARDS_TOP + 170)
# The help note a new document shows at the top left of its empty table,
# inside its frame.
NOTE = (326, 121, 642, 237)
# The settings portal's bus name, object and interface.
PORTAL = ("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings")


def luminance(image):
    return image[:, :, 0] * 0.2126 + image[:, :, 1] * 0.7152 + image[:, :, 2] * 0.0722


def open_windows(name, width=1600, height=1000, env=None, settings=None, scale=1, service=None):
    """The three windows' screenshots and boxes (x0, y0, x1, y1) on a display
    set up so; with an example service, the template gallery's too, under
    "card" the box of its first card's text, under "table" the data table's."""
    d = Display(width, height)
    try:
        d.env.update(env or {})
        if service:
            templates.set_service(d, service)
        if settings:
            folder = os.path.join(d.home, ".config", "gtk-4.0")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "settings.ini"), "w") as out:
                out.write("[Settings]\n" + settings + "\n")
        d.start([PROGRAM, CSV], cwd=d.folder)
        found = {}
        document = d.wait_window(screens.document_window(CSV))
        x, y, w, h = d.geometry(document)
        d.settle(2.5)
        found["document"] = (shot(d, f"look-{name}-document")[0], (x, y, x + w, y + h))
        found["table"] = (found["document"][0], screens.ModelWindow(d, document).box(*TABLE_CELLS))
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
        if service:
            gallery = templates.Window(d, templates.open_gallery(d))
            card = gallery.box(*CARD_TEXT)
            # Shown once its picture came from the service.
            picture = gallery.box(templates.CARDS_LEFT, templates.CARDS_TOP,
                                  templates.CARDS_LEFT + templates.CARD_W, templates.CARDS_TOP + templates.CARD_H)
            image = shot_until(d, f"look-{name}-gallery", lambda i: templates.picture(i, picture) > 3000, seconds=30)
            found["card"] = (image, card)
            d.key("Escape")
            d.wait_for(lambda: not d.windows("^Templates$"), 10, "the gallery to close")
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
    for window in ("document", "preferences", "about"):
        image, box = dark[window]
        part = face(image, box, 22)
        lum = luminance(part)
        dark_share = float((lum < 80).mean())
        light_share = float((luminance(face(*light[window], 22)) < 80).mean())
        print(f"dark: {window}: {dark_share:.0%} of its face dark (light theme {light_share:.0%})")
        check(dark_share > 0.4 and dark_share > light_share + 0.3, f"dark: the {window} window is not dark")
        check(int((lum > 170).sum()) > 150, f"dark: the {window} window shows no light text")
    for part in ("table", "card"):
        check_part(part, light[part], dark=False)
        check_part(part, dark[part], dark=True)


def crop(image, box):
    x0, y0, x1, y1 = box
    return image[y0:y1, x0:x1]


def check_part(part, shown, dark, where="dark"):
    """The data table's cells or a card's face: dark with light text ink in
    the dark look, light with dark ink in the light one."""
    lum = luminance(crop(*shown))
    # Ink: far from the face's brightness either way (small texts are drawn in greys).
    ink = int((lum > 120).sum()) if dark else int((lum < 150).sum())
    look = "dark" if dark else "light"
    print(f"{where}: the {part} in the {look} look: mean luminance {lum.mean():.0f}, {ink} pixels of text ink")
    if dark:
        check(lum.mean() < 70, f"{where}: the {part} is not dark")
    else:
        check(lum.mean() > 200, f"{where}: the {part} is not light")
    check(ink > 150, f"{where}: the {part} shows no {'light' if dark else 'dark'} text")


def check_note():
    """A new document with the help notes on: its note in the table light
    with dark ink in the light theme, dark with light ink in dark mode."""
    for look, env in (("light", {}), ("dark", {"GTK_THEME": "Adwaita:dark"})):
        d = Display()
        try:
            d.env.update(env)
            path = os.path.join(d.home, ".config", "ambrel", "preferences.plist")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                plistlib.dump({"Show Help PostIts": True}, out)
            d.start([PROGRAM], cwd=d.folder)
            note = screens.ModelWindow(d, d.wait_window("Untitled")).box(*NOTE)
            d.settle(2.5)
            check_part("help note", (shot(d, f"look-{look}-note")[0], note), dark=look == "dark", where=look)
            problems = screens.log_faults(d.program_log())
            check(not problems, f"{look} note: the program logged errors: {problems}")
        finally:
            d.close()


def check_scale(light, double):
    for window in ("document", "preferences", "about"):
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
        document = d.wait_window(screens.document_window(CSV))
        table = screens.ModelWindow(d, document).box(*TABLE_CELLS)
        d.settle(2.0)
        # The table drawn in the light look (a busy machine draws the window's first frames late).
        before_shot = shot_until(d, "look-live-table-before", lambda i: luminance(crop(i, table)).mean() > 200, seconds=15)
        check_part("table", (before_shot, table), dark=False, where="live")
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
        # Under Preferences, the document's table turned dark as well.
        d.key("Escape")
        d.wait_for(lambda: not (set(d.windows("^Preferences$")) - before), 10, "Preferences to close")
        d.settle(1.0)
        after_shot = shot_until(d, "look-live-table-after", lambda i: luminance(crop(i, table)).mean() < 70, seconds=15)
        check_part("table", (after_shot, table), dark=True, where="live")
        problems = screens.log_faults(d.program_log())
        check(not problems, f"live: the program logged errors: {problems}")
    finally:
        daemon.terminate()
        daemon.wait()
        d.close()


def serve_portal(argv):
    """On the session bus the program is started under: the desktop's
    settings portal answering that the colour scheme prefers dark (1); on
    SIGUSR1 it tells of a change to light (2). The program (argv) is started
    once the portal's name is owned, and its exit status is this one's."""
    import gi
    gi.require_version("Gio", "2.0")
    from gi.repository import Gio, GLib

    scheme = {"value": 1}
    name, path, interface = PORTAL
    node = Gio.DBusNodeInfo.new_for_xml(f"""<node><interface name="{interface}">
      <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>
        <arg type="v" direction="out"/></method>
      <method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>
        <arg type="v" direction="out"/></method>
      <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
      <property name="version" type="u" access="read"/></interface></node>""")
    loop = GLib.MainLoop()
    state = {"program": None, "status": 1}

    def call(connection, sender, object_path, interface_name, method, parameters, invocation):
        space, key = parameters.unpack()
        if (space, key) != ("org.freedesktop.appearance", "color-scheme"):
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", f"no setting {space} {key}")
            return
        value = GLib.Variant("u", scheme["value"])
        # Read wraps the value once more, as the portal's first version did.
        invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value) if method == "Read" else value,)))

    def changed():
        scheme["value"] = 2
        bus.emit_signal(None, path, interface, "SettingChanged",
                        GLib.Variant("(ssv)", ("org.freedesktop.appearance", "color-scheme", GLib.Variant("u", 2))))
        return GLib.SOURCE_CONTINUE

    def program_ended(pid, status):
        state["status"] = os.waitstatus_to_exitcode(status)
        loop.quit()

    def acquired(connection, _name):
        flags = GLib.SpawnFlags.DO_NOT_REAP_CHILD | GLib.SpawnFlags.CHILD_INHERITS_STDIN
        pid, _, _, _ = GLib.spawn_async(argv, flags=flags)
        GLib.child_watch_add(GLib.PRIORITY_DEFAULT, pid, program_ended)

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.register_object(path, node.interfaces[0], call, None, None)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, changed)
    with open(os.environ["LOOK_ROAD_PORTAL_PID"], "w") as out:
        out.write(str(os.getpid()))
    Gio.bus_own_name_on_connection(bus, name, Gio.BusNameOwnerFlags.NONE, acquired, lambda *a: loop.quit())
    loop.run()
    sys.exit(state["status"])


def check_portal(light_table):
    """GTK_THEME unset, no dark variant in GTK's settings: the settings
    portal's colour scheme alone turns the program dark, and its change to
    light, told while the program runs, turns it light again."""
    d = Display()
    try:
        d.env.pop("GTK_THEME", None)
        d.env["LOOK_ROAD_PORTAL_PID"] = os.path.join(d.folder, "portal.pid")
        d.start(["/usr/bin/python3", os.path.abspath(__file__), "--portal", PROGRAM, CSV], cwd=d.folder)
        document = d.wait_window(screens.document_window(CSV))
        box = screens.ModelWindow(d, document).box(*TABLE_CELLS)
        d.settle(2.5)
        check_part("table", (shot(d, "look-portal-dark")[0], box), dark=True, where="portal")
        x, y, w, h = d.geometry(document)
        face_lum = luminance(face(shot(d, "look-portal-dark")[0], (x, y, x + w, y + h), 22))
        check((face_lum < 80).mean() > 0.4, "portal: the document window is not dark")
        with open(d.env["LOOK_ROAD_PORTAL_PID"]) as f:
            os.kill(int(f.read()), signal.SIGUSR1)
        image = shot_until(d, "look-portal-light", lambda i: luminance(crop(i, box)).mean() > 200, seconds=15)
        check_part("table", (image, box), dark=False, where="portal")
        same = np.abs(crop(image, box).astype(int) - crop(*light_table).astype(int)).max()
        print(f"portal: back to light, the table differs from the light start's by at most {same}")
        check(same == 0, "portal: the table turned light is not drawn as in the light start")
        problems = screens.log_faults(d.program_log())
        check(not problems, f"portal: the program logged errors: {problems}")
    finally:
        d.close()


def main():
    work = tempfile.mkdtemp(prefix="ambrel-look-")
    server, folder, address = templates.serve_examples(work)
    try:
        light = open_windows("light", service=address)
        check_dark(light, open_windows("dark", env={"GTK_THEME": "Adwaita:dark"}, service=address))
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)
    check_note()
    check_portal(light["table"])
    check_scale(light, open_windows("2x", 3200, 2000, env={"GDK_SCALE": "2"}, scale=2))
    check_font(light, open_windows("large-font", settings="gtk-font-name=Sans 16"))
    check_live_change()
    print("the look follows the desktop: dark, 2×, large font, and a change while it runs")


if __name__ == "__main__":
    if sys.argv[1] == "--portal":
        serve_portal(sys.argv[2:])
    main()
