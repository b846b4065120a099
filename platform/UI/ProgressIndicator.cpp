/*
 * Holds a value within its range, works out its share of that range and paints a framed bar filled
 * to match.
 */
#include "platform/UI/ProgressIndicator.h"

#include <algorithm>

#include "platform/GraphicsContext/GraphicsContext.h"

namespace platform {

void ProgressIndicator::setDoubleValue(double value) {
    // Raising the upper bound to the minimum keeps std::clamp valid when the two are reversed.
    const double held = std::clamp(value, min_, std::max(min_, max_));
    if (held == value_) return;
    value_ = held;
    setNeedsDisplay();
}

double ProgressIndicator::filledFraction() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
}

void ProgressIndicator::drawRect(GraphicsContext& context, const GraphicsRect&) {
    // The half-point inset keeps the one-point stroke, which straddles its path, inside the
    // bounds.
    const GraphicsRect track{0.5, 0.5, width() - 1, height() - 1};
    context.setFillColor({0.93, 0.93, 0.93, 1});
    context.fillRect(track);
    context.setFillColor({0.2, 0.45, 0.85, 1});
    context.fillRect({1, 1, (width() - 2) * filledFraction(), height() - 2});
    context.setStrokeColor({0.6, 0.6, 0.6, 1});
    context.setLineWidth(1);
    context.beginPath();
    context.addRect(track);
    context.strokePath();
}

}  // namespace platform
