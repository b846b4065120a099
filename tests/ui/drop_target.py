#!/usr/bin/python3
"""A small GTK 4 program that takes dropped files as a picture editor does:
its window (titled "Drop Target") is one label that takes a drop of files
(GDK's file list) and copies the dropped file with the ending named on the
command line to OUTPUT; it prints "dropped" and the files' names. (A drop of
raw data cannot be read from Python here: PyGObject frees the MIME type
that Gdk.Drop.read_finish lends it, and the program aborts.)

    drop_target.py ENDING OUTPUT"""
import shutil
import sys

import gi

gi.require_version("Gtk", "4.0")
gi.require_version("Gdk", "4.0")
from gi.repository import Gdk, Gio, GLib, Gtk  # noqa: E402


def main():
    ending, output = sys.argv[1], sys.argv[2]
    app = Gtk.Application(application_id=None, flags=Gio.ApplicationFlags.NON_UNIQUE)

    def activate(app):
        window = Gtk.ApplicationWindow(application=app, title="Drop Target")
        window.set_default_size(300, 200)
        label = Gtk.Label(label="drop here")
        target = Gtk.DropTarget.new(Gdk.FileList, Gdk.DragAction.COPY)

        def dropped(target, value, x, y):
            paths = [f.get_path() for f in value.get_files()]
            print("dropped", paths, flush=True)
            for path in paths:
                if path and path.endswith("." + ending):
                    shutil.copyfile(path, output)
                    return True
            return False

        target.connect("drop", dropped)
        label.add_controller(target)
        window.set_child(label)
        window.present()

    app.connect("activate", activate)
    app.run([])


if __name__ == "__main__":
    GLib.set_prgname("drop-target")
    main()
