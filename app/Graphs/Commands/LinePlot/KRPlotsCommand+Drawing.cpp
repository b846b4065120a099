// The drawing of the multi-column plot: per row a group with its fill (to
// the row's baseline), its line and its markers, rows in list order or
// reversed, later rows on top; a line under translucent filled markers is
// cut away beneath them. The legend sample of one row.
#include <cmath>

#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand_HighQuality_Plot.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

// What one row is drawn with.
struct KRPlotsCommand::RowStyle {
    // Any of these three styles can be null, and the line is then not drawn even if lines are
    // switched on.
    KRPointsMarkers::Style line, outline, markerFill;
    int64_t markerType = 1;
    double markerSize = 0;
    std::shared_ptr<VQContainerPointCollection2D> markers;  // drawing coordinates; none without markers

    // Whether the line must be cut away under the markers (they let it through).
    bool cutsLine() const {
        // An opaque fill, alpha 1, hides the line by itself and needs no cut. A missing fill or
        // one with alpha 0.5 would show the line inside the marker.
        return markers && KRPointsMarkers::typeHasFill(markerType) &&
               (!markerFill || !markerFill->color() || markerFill->color()->alpha() < 1);
    }
};

namespace {
using Group = std::shared_ptr<VQDrawingGroup>;

// Gives null when there is nothing to draw: no points, an empty collection, or a type below 2.
// Callers test the result before adding it to a group.
Group markersOf(const KRPointsMarkers::Style& outline, const KRPointsMarkers::Style& fill, int64_t type, double size,
                const std::shared_ptr<VQContainerPointCollection2D>& points, const VQ1DAdezDrawingInfo& info,
                bool layers, const VQRect& drawRect, const KRMarkerCaller* caller) {
    if (!points || points->numberOfPoints() == 0 || type < 2) return nullptr;
    return KRPointsMarkers::createPoints(points, type, size, nullptr, 1, true, layers, outline, fill, drawRect,
                                         info.bitmapScale(), caller);
}
}  // namespace

// An exception derived from std::exception ends here as a message and a null drawing, so one
// failing plot does not stop its caller.
std::shared_ptr<VQDrawingGroup> KRPlotsCommand::computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch&) {
    if (!info) return nullptr;
    try {
        return drawingFor(*info);
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Drawing a Plots command", e);
        return nullptr;
    }
}

std::shared_ptr<VQDrawingGroup> KRPlotsCommand::drawingFor(const VQ1DAdezDrawingInfo& info) {
    if (info.isEmpty()) return nullptr;
    // The caches must match the axis types of this drawing before the rows are asked for paths or
    // markers, since those come from the rows' cached data.
    updateCacheXLinearYLinear(info.xLinear(), info.yLinear());
    std::vector<RowPtr> all = rows();
    const bool reversed = drawingOrder_->whichTagSelected() == 2;
    const bool smooth = lineType() == 2;
    const std::vector<PathPtr> paths = smooth ? std::vector<PathPtr>() : straightPaths(all, info);
    auto result = VQDrawingGroup::create();
    for (size_t j = 0; j < all.size(); ++j) {
        // Only the order of painting is reversed. With three rows, j = 0 draws position 2, and
        // that position still selects the path and the multiple of the offsets for the baseline.
        const size_t position = reversed ? all.size() - 1 - j : j;
        Group drawn = smooth ? smoothRow(*all[position], info)
                             : straightRow(*all[position], paths[position], int64_t(position), info);
        if (drawn) result->addObject(drawn);
    }
    // smoothRow returns its fill, curve and markers uncropped, so the crop to the axis rectangle
    // is set here for all of them. straightRow crops its own line and fill and leaves the markers
    // out of that crop.
    if (smooth) result->setCrop(VQDrawingPathRectangle::createWithRect(info.axisRect()));
    return result;
}

// The rows' lines in drawing coordinates (none where a row has none, and
// for all when neither lines nor fills are drawn). Thinning a row of a few
// hundred thousand points takes milliseconds on one processor, so rows of
// many points are thinned side by side, each on one thread.
std::vector<KRPlotsCommand::PathPtr> KRPlotsCommand::straightPaths(const std::vector<RowPtr>& rows,
                                                                   const VQ1DAdezDrawingInfo& info) {
    std::vector<PathPtr> paths(rows.size());
    // The paths stay null here, which straightRow accepts because it needs a path only for a line
    // or a fill.
    if (!shouldDrawLines() && fillStyle() == 1) return paths;
    const double width = theLineWidth();
    int64_t points = 0;
    for (const RowPtr& row : rows) points += row->cachedPointCount();
    constexpr int64_t kPointsPerThread = 1 << 18;
    // Threads are considered from 2 * 262144 = 524288 points in total: two rows of 200000 points
    // run on one thread, three such rows may be spread over several.
    const int threads = points < 2 * kPointsPerThread ? 1 : QXChunkCountFor(int64_t(rows.size()), 1);
    QXRunChunks(int64_t(rows.size()), threads, [&](int64_t begin, int64_t end, int) {
        // Each index is written by one chunk only and the vector has its full size beforehand, so
        // the threads need no lock.
        for (int64_t k = begin; k < end; ++k) paths[size_t(k)] = rows[size_t(k)]->computePathForScale(info, width);
    });
    return paths;
}

std::shared_ptr<VQDrawingGroup> KRPlotsCommand::straightRow(KRPlotSingleController& row, const PathPtr& path,
                                                            int64_t position, const VQ1DAdezDrawingInfo& info) {
    const bool lines = shouldDrawLines(), filled = fillStyle() != 1;
    // When a line or fill is wanted but the row has no path, the whole row is skipped, its markers
    // included. With markers alone the missing path is expected.
    if ((lines || filled) && (!path || path->isEmpty())) return nullptr;
    const RowStyle s = rowStyle(row, info);
    auto group = VQDrawingGroup::createWithCapacity(2);
    const bool yVsX = yAgainstX();
    if (filled) {
        // The baseline is the row's own zero after shifting, in drawing coordinates. With a y
        // offset of 1.5 the row at position 2 is filled to the data value 3.
        const double b = yVsX ? info.transformY(double(position) * offsetDY()) : info.transformX(double(position) * offsetDX());
        const std::optional<VQColor> first = firstColor_->color(), second = secondColor_->color();
        // Fill style 5 paints the two sides of the baseline separately, but with equal colours one
        // undivided shape does the same, so that case falls to type 1.
        const bool two = fillStyle() == 5 && first != second;
        // Types 1, 2 and 3 close the path towards a y baseline; 11, 12 and 13 are their
        // counterparts for an x baseline.
        const int add = yVsX ? 0 : 10;
        auto addShape = [&](int type, const std::optional<VQColor>& color) {
            auto shape = yVsX ? path->separateAndCloseX(b, type + add) : path->separateAndCloseY(b, type + add);
            if (!shape) return;
            // Detail outside the axis rectangle is reduced before the node is made; the exact cut
            // at the edge comes from the group's crop below. Either step may leave nothing, hence
            // the null checks.
            shape = shape->simplifyOutside(VQContainerRegion2D::createWithRect(info.axisRect()));
            auto node = shape ? mappedPathNode(shape, info) : nullptr;
            if (!node) return;
            node->shouldFillCurve();
            node->setCurveStyle(VQDrawingStyleCurve::color(color, true));
            group->addObject(node);
        };
        if (two) {
            addShape(2, first);
            addShape(3, second);
        } else {
            const int tag = fillStyle();
            addShape(tag == 3 ? 2 : tag == 4 ? 3 : 1, first);
        }
    }
    // The line is added after the fill so that it lies on top of it.
    if (lines && s.line)
        if (auto node = mappedPathNode(path, info)) {
            node->setCurveStyle(s.line);
            group->addObject(cutUnderMarkers(node, s, info));
        }
    auto result = VQDrawingGroup::create();
    // The markers go into the outer group after this one, so they lie above the line and are not
    // clipped at the axis rectangle: a marker on the edge is not cut in half by it.
    if (!group->isEmpty()) {
        addHigherQuality(*group, row, position, s, info);
        group->setCrop(VQDrawingPathRectangle::createWithRect(info.axisRect()));
        result->addObject(group);
    }
    const bool layers = !info.destinationIsResolutionIndependent();
    if (Group m = markersOf(s.outline, s.markerFill, s.markerType, s.markerSize, s.markers, info, layers,
                            info.drawRegion(), this))
        result->addObject(m);
    // The markers' drawing carries its own redraw for a magnified view.
    return result->isEmpty() ? nullptr : result;
}

// The magnifier redraws the row's line and fill from its data, not from this drawing.
void KRPlotsCommand::addHigherQuality(VQDrawingGroup& group, KRPlotSingleController& row, int64_t position,
                                      const RowStyle& s, const VQ1DAdezDrawingInfo& info) const {
    KRPlotCommand_HighQuality_Plot::Settings q;
    q.cachedPlot = row.cachedPlot();
    q.mappedPoints = s.markers;
    q.fillPointStyle = s.markerFill;
    q.whichPoint = s.markerType;
    q.pointSize = static_cast<float>(s.markerSize);
    // The redraw can happen after this call has returned, while info is only a reference from the
    // caller, so the settings keep a copy.
    q.info = info.copy();
    if (shouldDrawLines()) q.lineStyle = s.line;
    const bool yVsX = yAgainstX();
    const int32_t tag = fillStyle();
    KRPlotCommand_HighQuality_Plot::Ptr redraw;
    if (tag != 1) {
        // This baseline and the fill types below must follow the same rules as in straightRow, or
        // the fill would change under magnification.
        q.fillFromValue = yVsX ? info.transformY(double(position) * offsetDY())
                               : info.transformX(double(position) * offsetDX());
        const std::optional<VQColor> first = firstColor_->color(), second = secondColor_->color();
        if (tag == 5 && first != second) {
            redraw = KRPlotCommand_HighQuality_Plot::createWithFillAboveFillBelow(
                std::move(q), VQDrawingStyleCurve::color(first, true), VQDrawingStyleCurve::color(second, true), yVsX);
        } else {
            // For example, fill style 4 with x against y gives 3 + 10 = 13.
            q.whichFillType = (tag == 3 ? 2 : tag == 4 ? 3 : 1) + (yVsX ? 0 : 10);
            q.fillStyle = VQDrawingStyleCurve::color(first, true);
        }
    }
    if (!redraw) redraw = KRPlotCommand_HighQuality_Plot::createWithCachedPlot(std::move(q));
    group.setHigherQualityCallback(redraw);
}

// The smooth counterpart of straightRow: the row builds its own curve and fill from info, so no
// path computed beforehand is needed. The order of adding puts the fill lowest, then the curve,
// then the markers.
std::shared_ptr<VQDrawingGroup> KRPlotsCommand::smoothRow(KRPlotSingleController& row, const VQ1DAdezDrawingInfo& info) {
    const RowStyle s = rowStyle(row, info);
    auto group = VQDrawingGroup::createWithCapacity(2);
    if (fillStyle() != 1)
        if (auto fill = row.fillDrawingObjectForScale(info, firstColor_->color(), secondColor_->color()))
            group->addObject(fill);
    if (shouldDrawLines() && s.line)
        if (auto curve = row.pathDrawingObjectForScale(info); curve && !curve->isEmpty()) {
            curve->setCurveStyle(s.line);
            group->addObject(cutUnderMarkers(curve, s, info));
        }
    const bool layers = !info.destinationIsResolutionIndependent();
    if (Group m = markersOf(s.outline, s.markerFill, s.markerType, s.markerSize, s.markers, info, layers,
                            info.drawRegion(), this))
        group->addObject(m);
    return group->isEmpty() ? nullptr : group;
}

// Line style and point size are shared by the whole command, while colours and marker type come
// from the row. The shared line styles are therefore recoloured for each row here.
KRPlotsCommand::RowStyle KRPlotsCommand::rowStyle(KRPlotSingleController& row, const VQ1DAdezDrawingInfo& info) {
    RowStyle s;
    const std::optional<VQColor> color = row.lineColor();
    if (auto line = lineStyle_->lineStyle()) s.line = line->overwriteColor(color);
    if (auto outline = lineStyle_->lineStyleForPoint()) s.outline = outline->overwriteColor(color);
    s.markerFill = VQDrawingStyleCurve::color(row.pointColor(), true);
    s.markerType = row.whichPoint();
    s.markerSize = thePointSize();
    // The points are mapped only for types that draw markers; a null collection also tells
    // cutsLine that there is nothing to cut.
    if (s.markerType >= 2) s.markers = row.pointsWithMapping(info);
    return s;
}

VQDrawingBasic::Ptr KRPlotsCommand::cutUnderMarkers(const VQDrawingBasic::Ptr& node, const RowStyle& s,
                                                    const VQ1DAdezDrawingInfo& info) const {
    if (!s.cutsLine()) return node;
    auto holder = VQDrawingGroup::createWithDrawingObject(node);
    // The crop uses the same positions, type and size as the drawn markers, so the holes lie
    // exactly beneath them. It is set on a group around the node, leaving the node itself without
    // a crop.
    holder->setCrop(KRPointsMarkers::createCropForFillPoints(s.markers, s.markerType, s.markerSize, nullptr, 10,
                                                             info.drawRegion(), info.prepareForScale(), this));
    return holder;
}

// ---- legend ----

bool KRPlotsCommand::includedInLegend() const { return includeInLegend_->selected(); }

// A row with an empty legend name is left out, so positions in this list can differ from those in
// rows().
std::vector<KRPlotsCommand::RowPtr> KRPlotsCommand::legendRows() const {
    std::vector<RowPtr> out;
    for (const RowPtr& row : rows())
        if (!row->legendName().empty()) out.push_back(row);
    return out;
}

// The optional is filled in every case, with an empty list if no row has a name. The switch for
// the legend is not consulted here but in howManyLegendEntriesFor.
std::optional<std::vector<std::shared_ptr<KRLegendItem>>> KRPlotsCommand::legendControllers() {
    std::vector<std::shared_ptr<KRLegendItem>> listed;
    for (const RowPtr& row : legendRows()) listed.push_back(row);
    return listed;
}

int64_t KRPlotsCommand::howManyLegendEntriesFor(const std::string&) const {
    return includedInLegend() ? int64_t(legendRows().size()) : 0;
}

std::shared_ptr<VQDrawingGroup> KRPlotsCommand::drawLegendIntoForLine(const VQRect& r, const VQ1DAdezDrawingInfo*,
                                                                      double scale,
                                                                      const KRPlotSingleController& row) {
    // The row is looked up by address among the current rows. One that no longer belongs to the
    // command yields null.
    RowPtr mine;
    for (const RowPtr& candidate : rows())
        if (candidate.get() == &row) mine = candidate;
    if (!mine) return nullptr;
    const double sigma = scale > 0 ? scale : 1;
    // The centre is moved to the middle of a device pixel so that the sample line is crisp. At
    // scale 1, x = 10 and width 20 give 20 - 0.5 = 19.5, rounded to 20, and a centre at 20.5. A
    // scale of zero or less counts as 1.
    const double px = std::round((r.x + r.width / 2) * sigma - 0.5), py = std::round((r.y + r.height / 2) * sigma - 0.5);
    const _Point2D centre{(px + 0.5) / sigma, (py + 0.5) / sigma};
    auto group = VQDrawingGroup::createWithCapacity(2);
    const std::optional<VQColor> color = mine->lineColor();
    if (auto line = lineStyle_->lineStyle(); line && shouldDrawLines())
        if (auto node = VQDrawingPathFromObj::createFromPath(
                VQContainerPath2D::createLineFromTo({r.x, centre.y}, {r.x + r.width, centre.y}))) {
            node->setCurveStyle(line->overwriteColor(color));
            group->addObject(node);
        }
    const int64_t type = mine->whichPoint();
    if (type >= 2) {
        auto outline = lineStyle_->lineStyleForPoint();
        // Marker outlines are made solid in the sample, even where the line style is dashed.
        if (outline) outline = outline->overwriteColor(color)->solidLine();
        const std::optional<VQColor> fill = mine->pointColor();
        auto fillStyle = fill && fill->alpha() > 0 ? VQDrawingStyleCurve::color(fill, true) : nullptr;
        // The marker is limited to 70 percent of the sample's height: at height 10 a point size of
        // 12 is drawn as 7.
        if (Group m = markersOf(outline, fillStyle, type, std::min(0.7 * r.height, thePointSize()),
                                VQContainerPointCollection2D::createWithOnePoint(centre), VQ1DAdezDrawingInfo(), true,
                                r, this))
            group->addObject(m);
    }
    group->setCrop(VQDrawingPathRectangle::createWithRect(r));
    return group;
}
