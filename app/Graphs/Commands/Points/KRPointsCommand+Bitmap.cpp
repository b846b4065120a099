// Very many points of one style drawn as a bitmap straight from the point
// cache: each point is mapped as it is marked, so no mapped copy of the
// cache (16 bytes a point, plus a row number a point when some are left
// out) is ever written. The choice between bitmap and markers is the one
// the mapped points would give: the kept points are counted first.
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkersMapping.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

std::optional<KRPointsCommand::Group> KRPointsCommand::bitmapFromCache(
    const VQ1DAdezDrawingInfo& info, const KRPointsMarkersMapping& mapping,
    std::optional<KRPointsMarkersMapping::Kept>& kept) {
    const int64_t type = pointStyle_->whichTagSelected();
    if (type <= 1 || onlyDrawInLoupeTool() || sizesFromColumn() || markerSources(type).any()) return std::nullopt;
    const PointCollection2D& pc = *cachedPoints_->pointCollectionPointer();
    const int64_t enough = KRPointsMarkers::maximumPointNumber();
    if (pc.Length() < enough) return std::nullopt;
    kept = mapping.countKeptInChunks(pc);
    if (kept->total < enough) return std::nullopt;
    return KRPointsMarkers::createBitmapFromData(cachedPoints_, mapping, type, pointSizeValue(), sizeScale(),
                                                 pointSizeType_->whichTagSelected() == 1, lineStyle(), fillStyle(),
                                                 info.drawRegion(), this, info.bitmapScale());
}
