#!/usr/bin/python3
"""A small GTK 4 program that takes drops as a picture editor does: its
window (titled "Drop Target") is one label that takes a drop in the one
MIME type named on the command line and writes the bytes it received to
the file named after it; it prints "dropped" with their count.

    drop_target.py MIME_TYPE OUTPUT"""
import sys

import gi

gi.require_version("Gtk", "4.0")
gi.require_version("Gdk", "4.0")
from gi.repository import Gdk, Gio, GLib, Gtk  # noqa: E402


def main():
    mime, output = sys.argv[1], sys.argv[2]
    app = Gtk.Application(application_id=None, flags=Gio.ApplicationFlags.NON_UNIQUE)

    def activate(app):
        window = Gtk.ApplicationWindow(application=app, title="Drop Target")
        window.set_default_size(300, 200)
        label = Gtk.Label(label="drop here")
        target = Gtk.DropTargetAsync(formats=Gdk.ContentFormats.new([mime]), actions=Gdk.DragAction.COPY)

        def read(drop, result):
            stream, _ = drop.read_finish(result)
            received = Gio.MemoryOutputStream.new_resizable()
            received.splice(stream, Gio.OutputStreamSpliceFlags.CLOSE_SOURCE | Gio.OutputStreamSpliceFlags.CLOSE_TARGET)
            data = received.steal_as_bytes().get_data()
            with open(output, "wb") as out:
                out.write(data)
            print("dropped", len(data), flush=True)
            drop.finish(Gdk.DragAction.COPY)

        def dropped(target, drop, x, y):
            drop.read_async([mime], GLib.PRIORITY_DEFAULT, None, read)
            return True

        target.connect("drop", dropped)
        target.connect("accept", lambda target, drop: drop.get_formats().contain_mime_type(mime))
        label.add_controller(target)
        window.set_child(label)
        window.present()

    app.connect("activate", activate)
    app.run([])


if __name__ == "__main__":
    GLib.set_prgname("drop-target")
    main()
