/*
 * Builds drawing informations that map a data window onto a fixed region at the origin, and copies
 * a plot's points into plain vectors. The three builders differ in region size, axis kinds and
 * destination settings. Each derives shift and scale from the window's ends, so the two ends of an
 * axis must differ.
 */
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"

#include <cmath>

namespace command_test {

std::shared_ptr<VQ1DAdezDrawingInfo> linearInfo(double x0, double x1, double y0, double y1, bool screen) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    const VQRect region = VQRectMake(0, 0, 400, 300);
    info->setGraphRegion(region);
    info->setAxisRegion(region);
    info->setDrawRegion(region);
    info->setAxisRect(region);
    // Drawn position is (v + shift)·scale: for x from 2 to 10 the shift is -2 and the scale 50, so
    // 2 lands on 0 and 10 on 400.
    info->setXLinearShiftScale(-x0, 400 / (x1 - x0));
    info->setYLinearShiftScale(-y0, 300 / (y1 - y0));
    info->setBoundingBox(Box2D{x0, x1, y0, y1, 0});
    info->setDestinationIsResolutionIndependentResolutionScale(!screen, 1);
    info->setPrepareForScale(1);
    return info;
}

std::shared_ptr<VQ1DAdezDrawingInfo> windowInfo(double x0, double x1, double y0, double y1, bool xLinear,
                                                bool yLinear) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    const VQRect region{0, 0, 400, 300};
    info->setGraphRegion(region);
    info->setAxisRegion(region);
    info->setDrawRegion(region);
    info->setAxisRect(region);
    // On a logarithmic axis the shift is added after scaling ln v, so it is in drawing units. For
    // x from 1 to 100, 10 lands on 200. Both ends must be positive.
    if (xLinear) info->setXLinearShiftScale(-x0, 400 / (x1 - x0));
    else info->setXLogarithmicShiftScale(-400 * std::log(x0) / std::log(x1 / x0), 400 / std::log(x1 / x0));
    if (yLinear) info->setYLinearShiftScale(-y0, 300 / (y1 - y0));
    else info->setYLogarithmicShiftScale(-300 * std::log(y0) / std::log(y1 / y0), 300 / std::log(y1 / y0));
    info->setBoundingBox(Box2D{x0, x1, y0, y1, 0});
    info->setDestinationIsResolutionIndependentResolutionScale(false, 1);
    info->setPrepareForScale(1);
    info->setDrawingToScreen(true);
    return info;
}

// Leaves the axis region, axis rectangle and destination unset, unlike the other two builders.
std::shared_ptr<VQ1DAdezDrawingInfo> squareInfo(double x0, double x1, double y0, double y1) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setXLinearShiftScale(-x0, 100 / (x1 - x0));
    info->setYLinearShiftScale(-y0, 100 / (y1 - y0));
    info->setBoundingBox(Box2D{x0, x1, y0, y1, 0});
    info->setGraphRegion(VQRect{0, 0, 100, 100});
    info->setDrawRegion(VQRect{0, 0, 100, 100});
    info->setPrepareForScale(1);
    return info;
}

Points pointsOf(const VQContainerPlot1D& curve) {
    Points p;
    const DoubleArray X = curve.plotPointer()->X(), F = curve.plotPointer()->F();
    // X sets the count, so F needs at least as many values; an empty plot gives empty vectors.
    for (long i = 0; i < X.Length(); ++i) {
        p.x.push_back(X(i));
        p.f.push_back(F(i));
    }
    return p;
}

}  // namespace command_test
