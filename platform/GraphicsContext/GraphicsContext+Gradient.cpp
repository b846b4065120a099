// Linear gradients: a cairo linear pattern painted through the clip.
#include <algorithm>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContextImpl.h"

namespace platform {

// Turns the stops into a temporary cairo pattern and paints it over the current clip; with no save
// and restore, the pattern stays the context's source afterwards.
void GraphicsContext::drawLinearGradient(GraphicsPoint start, GraphicsPoint end,
                                         const std::vector<GraphicsGradientStop>& stops) {
    if (!impl_->usable() || stops.empty()) return;
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) || !std::isfinite(end.y)) return;
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    const double alpha = impl_->state().alpha;
    for (const GraphicsGradientStop& stop : stops) {
        const GraphicsColor& c = stop.color;
        // An offset of 1.2 lands on 1; a stop alpha of 0.5 under a context alpha of 0.5 gives
        // 0.25.
        cairo_pattern_add_color_stop_rgba(pattern, std::clamp(stop.offset, 0.0, 1.0), c.red, c.green, c.blue,
                                          std::clamp(c.alpha, 0.0, 1.0) * alpha);
    }
    // Nothing is painted before the start or past the end.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    if (cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS) {
        cairo_set_source(impl_->cr, pattern);
        impl_->applyAntialias();
        cairo_paint(impl_->cr);
    }
    // The context holds its own reference, so this drops only ours.
    cairo_pattern_destroy(pattern);
}

}  // namespace platform
