#pragma once
// How the strips around the cells follow a resize of their container (y up
// from the container's bottom): the row numbers and their resizer stay on
// the bottom edge at their distance from the top, never less than 3 high;
// the titles and the bridge keep their height and distance from the top and
// reach to the right edge, at least 3 wide.
#include <algorithm>

#include "platform/UI/Geometry.h"
#include "platform/UI/View.h"

namespace spreadsheet_anchoring {

inline platform::GraphicsRect bottomAnchored(const platform::GraphicsRect& f, platform::GraphicsSize old,
                                             platform::GraphicsSize now) {
    const double gap = old.height - (f.y + f.height);
    const double h = now.height - gap;
    if (h < 3) return {f.x, h - 3, f.width, 3};
    return {f.x, 0, f.width, h};
}

inline platform::GraphicsRect topAnchored(const platform::GraphicsRect& f, platform::GraphicsSize old,
                                          platform::GraphicsSize now) {
    return {f.x, now.height - (old.height - (f.y + f.height)) - f.height, std::max(3.0, now.width - f.x), f.height};
}

// Sets the frame only when it changes; answers whether it did.
inline bool setFrameIfChanged(platform::View& view, const platform::GraphicsRect& frame) {
    if (view.frame() == frame) return false;
    view.setFrame(frame);
    return true;
}

// The rules applied to a view after its superview changed from the old
// size; a view without a superview stays as it is.
inline bool followBottomEdge(platform::View& view, platform::GraphicsSize old) {
    if (!view.superview()) return false;
    const platform::View& container = *view.superview();
    return setFrameIfChanged(view, bottomAnchored(view.frame(), old, {container.width(), container.height()}));
}

inline bool followTopEdge(platform::View& view, platform::GraphicsSize old) {
    if (!view.superview()) return false;
    const platform::View& container = *view.superview();
    return setFrameIfChanged(view, topAnchored(view.frame(), old, {container.width(), container.height()}));
}

}  // namespace spreadsheet_anchoring
