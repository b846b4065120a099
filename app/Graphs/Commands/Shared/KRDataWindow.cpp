/*
 * Maps two screen points to data coordinates and sorts them into a box, so the corners may come in
 * either order.
 */
#include "app/Graphs/Commands/Shared/KRDataWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"

Box2D KRDataWindowBetween(const VQ1DAdezDrawingInfo& info, _Point2D a, _Point2D b) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const _Point2D p = info.fromScreenToCoordinates(a), q = info.fromScreenToCoordinates(b);
    Box2D box{std::min(p.x, q.x), std::max(p.x, q.x), std::min(p.y, q.y), std::max(p.y, q.y), 0};
    // A NaN or infinite bound opens its side, so an xmax of -inf becomes +inf as well.
    if (!std::isfinite(box.xmin)) box.xmin = -kInf;
    if (!std::isfinite(box.ymin)) box.ymin = -kInf;
    if (!std::isfinite(box.xmax)) box.xmax = kInf;
    if (!std::isfinite(box.ymax)) box.ymax = kInf;
    return box;
}
