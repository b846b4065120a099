/*
 * Finds the screen that holds the largest part of the view's window, and brings screen points into
 * the view's coordinates by way of that window.
 */
#include "shared/Drawing/Support/VQMagnifiedPlatformView.h"

#include <algorithm>

using platform::GraphicsPoint;
using platform::GraphicsRect;

// The screen that shows most of the view's window.
std::optional<platform::Screen> VQMagnifiedPlatformView::screenForMagnification() const {
    const std::shared_ptr<platform::Window> window = this->window();
    if (!window) return std::nullopt;
    const GraphicsRect w = window->frame();
    std::optional<platform::Screen> best;
    double bestArea = 0;
    for (const platform::Screen& s : platform::Screen::screens()) {
        const double dx = std::min(w.x + w.width, s.frame.x + s.frame.width) - std::max(w.x, s.frame.x);
        const double dy = std::min(w.y + w.height, s.frame.y + s.frame.height) - std::max(w.y, s.frame.y);
        // The strict comparison leaves out screens that merely touch the window and keeps the
        // first of equals; with no overlap the result is none.
        if (dx > 0 && dy > 0 && dx * dy > bestArea) best = s, bestArea = dx * dy;
    }
    return best;
}

GraphicsPoint VQMagnifiedPlatformView::convertScreenPointToMagnifiedView(GraphicsPoint point) const {
    if (auto window = this->window()) point = window->convertPointFromScreen(point);
    return convertPointFromView(point, nullptr);
}
