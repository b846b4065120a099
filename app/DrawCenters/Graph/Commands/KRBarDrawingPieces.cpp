/*
 * Turns bar outlines from data coordinates into screen paths, optionally reduced, and maps a menu
 * tag to noise settings.
 */
#include "app/DrawCenters/Graph/Commands/KRBarDrawingPieces.h"

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

namespace {

// Null stands for both an empty outline and a plot that could not be made, so the caller tests
// once.
std::shared_ptr<VQContainerPath2D> mapped(const DoubleArray& outline, const VQ1DAdezDrawingInfo& info) {
    if (outline.IsEmpty()) return nullptr;
    auto plot = VQContainerPlot1D::createFromObject(Plot1D(outline, false));
    return plot ? plot->pathVersion(info) : nullptr;
}

}  // namespace

std::shared_ptr<VQContainerPath2D> KRReducedBarOutline(const DoubleArray& outline, const VQ1DAdezDrawingInfo& info,
                                                       double tolerance, bool simplify) {
    std::shared_ptr<VQContainerPath2D> path = mapped(outline, info);
    if (path && simplify) {
        // The path is already in screen coordinates, so the region and the tolerance are too.
        // Cutting comes first and may leave nothing, hence the second null test.
        path = path->simplifyOutside(VQContainerRegion2D::createWithRect(info.graphRegion()));
        if (path) path = path->simplifyAllowingError(tolerance);
    }
    return path;
}

KRBarNoise KRBarNoise::forSizeTag(int32_t tag) {
    switch (tag) {
        case 2: return {0.6, 5};
        case 3: return {1.0, 20};
        default: return {0.3, 2};
    }
}
