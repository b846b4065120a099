#!/usr/bin/python3
"""A small GTK 4 program that offers files by drag and drop, as a file
manager does: its window (titled "Drag Source") is one label, and a drag
that starts on it carries the files named on the command line (which need
not exist: a file that went away is a drop of a file that cannot be read).
With --text it offers the text instead, as an editor does, and with
--picture the picture read from the file (GTK offers it as PNG and its
other picture types), as an image viewer does; with --pdf the file's
bytes as a PDF; with --rich the file's bytes under the MIME type (text/rtf,
text/html) and the text beside them, as an editor or a web browser does.

    drag_source.py FILE...
    drag_source.py --text TEXT
    drag_source.py --picture FILE
    drag_source.py --pdf FILE
    drag_source.py --rich MIME FILE TEXT"""
import sys

import gi

gi.require_version("Gtk", "4.0")
gi.require_version("Gdk", "4.0")
from gi.repository import Gdk, Gio, GLib, GObject, Gtk  # noqa: E402


def offered(arguments):
    """The value the drag carries."""
    if arguments[:1] == ["--text"]:
        return GObject.Value(str, arguments[1])
    if arguments[:1] == ["--picture"]:
        return GObject.Value(Gdk.Texture, Gdk.Texture.new_from_filename(arguments[1]))
    if arguments[:1] == ["--pdf"]:
        with open(arguments[1], "rb") as f:
            return GLib.Bytes.new(f.read())
    if arguments[:1] == ["--rich"]:
        with open(arguments[2], "rb") as f:
            return (arguments[1], GLib.Bytes.new(f.read()), arguments[3])
    files = [Gio.File.new_for_path(path) for path in arguments]
    return GObject.Value(Gdk.FileList, Gdk.FileList.new_from_array(files))


def main():
    value = offered(sys.argv[1:])
    app = Gtk.Application(application_id=None, flags=Gio.ApplicationFlags.NON_UNIQUE)

    def activate(app):
        window = Gtk.ApplicationWindow(application=app, title="Drag Source")
        window.set_default_size(200, 120)
        label = Gtk.Label(label="drag me")
        source = Gtk.DragSource(actions=Gdk.DragAction.COPY)

        def prepare(source, x, y):
            if isinstance(value, tuple):
                mime, data, text = value
                return Gdk.ContentProvider.new_union([Gdk.ContentProvider.new_for_bytes(mime, data),
                                                      Gdk.ContentProvider.new_for_value(GObject.Value(str, text))])
            if isinstance(value, GLib.Bytes):
                return Gdk.ContentProvider.new_for_bytes("application/pdf", value)
            return Gdk.ContentProvider.new_for_value(value)

        source.connect("prepare", prepare)
        source.connect("drag-end", lambda *a: print("drag ended", flush=True))
        label.add_controller(source)
        window.set_child(label)
        window.present()

    app.connect("activate", activate)
    app.run([])


if __name__ == "__main__":
    GLib.set_prgname("drag-source")
    main()
