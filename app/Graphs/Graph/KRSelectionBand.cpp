/*
 * Turns a cropping drag into translucent rectangles and stores the ends of the band in the
 * selection. The drawing information of the axes the drag began in supplies the transform and the
 * clipping region; the x and y crops are then handled independently, so both can add rectangles to
 * the same group.
 */
#include "app/Graphs/Graph/KRSelectionBand.h"

#include <algorithm>
#include <cmath>

#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

std::shared_ptr<VQ1DAdezDrawingInfo> KRSelectionBand::infoAt(const InfoMatrix& infos, long i, long j) {
    if (i < 0 || j < 0 || i >= infos.m() || j >= infos.n()) return nullptr;
    return infos.objectAtIJ(i, j);
}

VQDrawingGroup::Ptr KRSelectionBand::create(KRCurrentSelection& selection, const InfoMatrix* lastInfos,
                                            long xInfoCount, long yInfoCount, bool joinX, bool joinY) {
    auto info = lastInfos ? infoAt(*lastInfos, selection.i, selection.j) : nullptr;
    // Returning here leaves the crop ends in the selection as they were.
    if (!info) return nullptr;
    const VQRect D = info->drawRegion(), G = info->graphRegion();
    // The start is kept in data coordinates and the mouse in drawing coordinates, so the start is
    // transformed before the two are compared.
    const double px = info->transformX(selection.xStart), py = info->transformY(selection.yStart);
    const _Point2D M = selection.mouseNow;
    auto fill = VQDrawingStyleCurve::color(VQColor::rgb(0, 0, 1, 0.25), true);
    auto group = VQDrawingGroup::createWithCapacity(10);
    auto add = [&](const VQRect& r) {
        auto rectangle = VQDrawingPathRectangle::createWithRect(r);
        rectangle->setCurveStyle(fill);
        group->addObject(rectangle);
    };

    if (selection.cropX) {
        // The minimum and the absolute difference let the drag run either way: a start at 120 and
        // the mouse at 80 give x 80 and width 40.
        VQRect B = VQDrawingRectIntersection({std::min(px, M.x), D.y, std::fabs(px - M.x), D.height}, G);
        selection.cropMinX = B.x;
        selection.cropMaxX = B.x + B.width;
        const VQRect band{B.x, D.y, B.width, D.height};
        if (joinY) {
            add(VQDrawingRectIntersection(band, G));
        } else {
            // Axes without drawing information are skipped, and infoAt() also turns away indexes
            // beyond the matrix.
            for (long j = 0; j < yInfoCount; ++j)
                if (auto other = infoAt(*lastInfos, selection.i, j))
                    add(VQDrawingRectIntersection(band, other->graphRegion()));
        }
    }
    if (selection.cropY) {
        VQRect B = VQDrawingRectIntersection({D.x, std::min(py, M.y), D.width, std::fabs(py - M.y)}, G);
        selection.cropMinY = B.y;
        selection.cropMaxY = B.y + B.height;
        const VQRect band{D.x, B.y, D.width, B.height};
        if (joinX) {
            add(VQDrawingRectIntersection(band, G));
        } else {
            for (long i = 0; i < xInfoCount; ++i)
                if (auto other = infoAt(*lastInfos, i, selection.j))
                    add(VQDrawingRectIntersection(band, other->graphRegion()));
        }
    }
    return group;
}
