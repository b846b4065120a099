#pragma once
// What another program drops onto a window: file names (GDK's file list,
// which an XDND or Wayland drag of files gives), else styled text (RTF or
// HTML, with its plain text), a picture (PNG, or any picture GDK reads, as
// PNG), a PDF, or text. The drop target sits on a
// widget that holds the canvas and the widgets lying over it, so that a
// drop on a button over the canvas reaches the view under it; the handler
// hears what was dropped and where it fell (the canvas's coordinates, y
// down) after the drop has been taken, from the main run loop. Main thread
// only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GInputStream GInputStream;
typedef struct _GCancellable GCancellable;
typedef struct _GBytes GBytes;

namespace platform {

struct ForeignDrop {
    std::vector<std::string> paths;
    std::optional<std::vector<uint8_t>> png;
    std::optional<std::vector<uint8_t>> pdf;
    std::optional<std::string> text;
    // Styled text (with the plain text in `text` when the program offers it).
    std::optional<std::string> rtf, html;
};

using DropHandler = std::function<void(const ForeignDrop& drop, double x, double y)>;

// What a drag of another program moving over the window offers, before
// its data is read.
struct ForeignOffer {
    bool files = false, picture = false, pdf = false, text = false, styled = false;
};
// Told as such a drag moves over the window (where, in the canvas's
// coordinates), and with none when it leaves it or is dropped.
using DragOverHandler = std::function<void(const std::optional<ForeignOffer>& offer, double x, double y)>;

// The whole of a stream another program writes, read chunk by chunk, up
// to `most` bytes: `done` hears the bytes (its own to release), or none
// when the read failed or the stream held more.
using StreamBytes = std::function<void(GBytes* bytes)>;
void readWholeStream(GInputStream* stream, int priority, GCancellable* cancellable, size_t most, StreamBytes done);

// Drops on `widget` or any widget inside it; the places are given in `canvas`'s coordinates.
void acceptDrops(GtkWidget* widget, GtkWidget* canvas, DropHandler handler, DragOverHandler over = {});

}  // namespace platform
