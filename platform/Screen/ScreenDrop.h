#pragma once
// What another program drops onto a window: file names (GDK's file list,
// which an XDND or Wayland drag of files gives), else a picture (PNG, or
// any picture GDK reads, as PNG), a PDF, or text. The drop target sits on a
// widget that holds the canvas and the widgets lying over it, so that a
// drop on a button over the canvas reaches the view under it; the handler
// hears what was dropped and where it fell (the canvas's coordinates, y
// down) after the drop has been taken, from the main run loop. Main thread
// only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace platform {

struct ForeignDrop {
    std::vector<std::string> paths;
    std::optional<std::vector<uint8_t>> png;
    std::optional<std::vector<uint8_t>> pdf;
    std::optional<std::string> text;
};

using DropHandler = std::function<void(const ForeignDrop& drop, double x, double y)>;

// Drops on `widget` or any widget inside it; the places are given in `canvas`'s coordinates.
void acceptDrops(GtkWidget* widget, GtkWidget* canvas, DropHandler handler);

}  // namespace platform
