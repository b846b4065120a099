/*
 * Turns plot data into a drawing for one magnified rectangle. scaleBy finds the visible box in own
 * coordinates, has updatePaths refresh the mutable path caches under the lock, cuts those paths to
 * the box, maps them to magnified coordinates and then stacks fill, fill below, content above and
 * line in one clipped group. Two levels of cache save work: the cached paths come from the plot
 * data, the windowed paths are what remains of them around the visible box. For large plots both
 * levels hold the same window-sized paths, since there the data is cut before a path is made.
 */
#include "app/Graphs/Commands/LinePlot/KRPlotCommand_HighQuality_Plot.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/LinePlot/KRPlotSlab.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Drawing/VQContainerPath2D+Drawing.h"

using Ptr = KRPlotCommand_HighQuality_Plot::Ptr;

// With the style below removed, buildPaths makes a single split of type whichFillType. The
// direction is read into inY first because settings is moved from in the next statement.
Ptr KRPlotCommand_HighQuality_Plot::createWithCachedPlot(Settings settings) {
    settings.fillStyleBelow.reset();
    const bool inY = settings.whichFillType < 10;
    return std::make_shared<KRPlotCommand_HighQuality_Plot>(std::move(settings), inY);
}

// scaleBy prefers a pattern to a graphic and a graphic to a style, so either one left in the
// settings would hide fillAbove. The split type can be 0 because buildPaths does not read it while
// a style for below is set.
Ptr KRPlotCommand_HighQuality_Plot::createWithFillAboveFillBelow(Settings settings, StylePtr fillAbove,
                                                                  StylePtr fillBelow, bool fillInY) {
    settings.fillStyle = std::move(fillAbove);
    settings.fillStyleBelow = std::move(fillBelow);
    settings.whichFillType = 0;
    settings.graphicForFill.reset();
    settings.pattern = nullptr;
    settings.contentAboveFill.reset();
    return std::make_shared<KRPlotCommand_HighQuality_Plot>(std::move(settings), fillInY);
}

// Members are initialised in declaration order, so s_ already holds the settings when the slabs
// are copied from it. The parameter itself has been moved from by then.
KRPlotCommand_HighQuality_Plot::KRPlotCommand_HighQuality_Plot(Settings settings, bool yFunctionOfX)
    : s_(std::move(settings)), yFunctionOfX_(yFunctionOfX), lineSlab_(s_.lineSlab), fillSlab_(s_.fillSlab) {}

KRPlotCommand_HighQuality_Plot::~KRPlotCommand_HighQuality_Plot() = default;

// Decides whether buildPaths makes fill outlines at all. contentAboveFill counts although it is no
// fill itself, because scaleBy clips it to the fill outline.
bool KRPlotCommand_HighQuality_Plot::fills() const {
    return s_.fillStyle || s_.graphicForFill || s_.pattern || s_.contentAboveFill;
}

namespace {

// Distances along a logarithmic x axis follow the logarithm of x, so that axis needs its own
// thinning. A null plot gives null, and the caller then falls back to the plot it had.
KRPlotCommand_HighQuality_Plot::PlotPtr thinned(const KRPlotCommand_HighQuality_Plot::PlotPtr& plot,
                                                const VQ1DAdezDrawingInfo& info, double scale) {
    if (!plot) return nullptr;
    return info.xLinear() ? plot->simplifyInXDirectionForScale(scale) : plot->simplifyInXDirectionForLogScale(scale);
}

bool hasPoints(const VQContainerPath2D::Ptr& path) { return path && !path->isEmpty(); }

}  // namespace

// Needs a plot that is not null. The split works on the mapped path, which is why fillFromValue
// has to be in own coordinates and not in data coordinates.
void KRPlotCommand_HighQuality_Plot::buildPaths(const PlotPtr& plot, const PlotPtr& fill) const {
    const VQ1DAdezDrawingInfo& I = *s_.info;
    auto path = [&](const PlotPtr& p) {
        return p->pathVersionXLinearShiftScaleYLinearShiftScale(I.xLinear(), I.shiftX(), I.scaleX(), I.yLinear(),
                                                                I.shiftY(), I.scaleY());
    };
    cachedPath_ = path(plot);
    // Cleared before the early returns below, so that outlines of an earlier window cannot outlast
    // the line path they belonged to.
    cachedFilledPath_.reset();
    cachedFilledPathBelow_.reset();
    if (!fills() || !cachedPath_) return;
    // A finished outline is already closed, so it is only mapped. The path for below stays empty
    // in this case.
    if (fill) {
        cachedFilledPath_ = path(fill);
        return;
    }
    auto split = [&](int type) {
        return yFunctionOfX_ ? cachedPath_->separateAndCloseX(s_.fillFromValue, type)
                             : cachedPath_->separateAndCloseY(s_.fillFromValue, type);
    };
    if (s_.fillStyleBelow) {
        cachedFilledPath_ = split(yFunctionOfX_ ? 2 : 12);
        cachedFilledPathBelow_ = split(yFunctionOfX_ ? 3 : 13);
    } else {
        cachedFilledPath_ = split(static_cast<int>(s_.whichFillType));
    }
}

namespace {

// Whether the box lies inside the window.
bool insideWindow(const Box2D& B, const Box2D& window) {
    // A box that touches the window's edge still counts as inside.
    return !(B.xmin < window.xmin || B.xmax > window.xmax || B.ymin < window.ymin || B.ymax > window.ymax);
}

// Three times the box, about the same centre.
Box2D windowAround(const Box2D& B) {
    // A box from 10 to 20 in x has w = 10 and gets a window from 0 to 30, so it can move by its
    // whole width either way before a new cut is needed.
    const double w = B.xmax - B.xmin, h = B.ymax - B.ymin;
    return CreateBox2D(B.xmin - w, B.xmax + w, B.ymin - h, B.ymax + h);
}

}  // namespace

// The part of a plot that the window can show, in data coordinates.
KRPlotCommand_HighQuality_Plot::PlotPtr KRPlotCommand_HighQuality_Plot::slabOf(
    const PlotPtr& plot, std::shared_ptr<const KRPlotSlab>& slab, const Box2D& window) const {
    if (!plot) return nullptr;
    // slab refers to a mutable member, so the index made here serves later windows too. This is
    // also why the function has to run under the lock.
    if (!slab) slab = std::make_shared<const KRPlotSlab>(plot->plot());
    const VQ1DAdezDrawingInfo& I = *s_.info;
    // The inverse transform can reverse the order of the edges when an axis scale is negative,
    // hence the min and max below. An edge that is not finite leaves the plot uncut in that
    // direction.
    const double x0 = I.inverseTransformX(window.xmin), x1 = I.inverseTransformX(window.xmax);
    const double y0 = I.inverseTransformY(window.ymin), y1 = I.inverseTransformY(window.ymax);
    Plot1D p = std::isfinite(x0) && std::isfinite(x1) ? slab->inX(std::min(x0, x1), std::max(x0, x1)) : plot->plot();
    if (std::isfinite(y0) && std::isfinite(y1)) p = KRPlotSlab::cut(p, 1, std::min(y0, y1), std::max(y0, y1));
    return VQContainerPlot1D::createFromObject(p);
}

// Plots of many points: thinned for the magnified scale, and made into paths
// for the window only (the slab of the data it can show), so that the work
// follows the visible part rather than the plot's size.
void KRPlotCommand_HighQuality_Plot::updateLargePaths(double s, const Box2D& B) const {
    const VQ1DAdezDrawingInfo& I = *s_.info;
    // Thinning at 100 stays in use while t is between 50 and 200; exactly 50 or exactly 200 thins
    // again. Without a thinned plot, as on the first call, it is made whatever t is.
    const double t = std::fabs(2 * I.scaleX() * scaleX() * s);
    const bool rethin = !sparsifiedCachedPlot_ || t <= scaleUsedToSparsifyCachedPlot_ / 2 ||
                        t >= 2 * scaleUsedToSparsifyCachedPlot_;
    // The scale is kept unless the plot is thinned again, and the calls below use the kept value
    // rather than t. A window that moves at t = 150 after thinning at 100 is thinned at 100 again,
    // so the detail does not change from window to window.
    if (rethin) scaleUsedToSparsifyCachedPlot_ = t;
    if (!rethin && windowedPath_ && insideWindow(B, windowForBox_)) return;
    windowForBox_ = windowAround(B);
    const PlotPtr line = slabOf(s_.cachedPlot, lineSlab_, windowForBox_);
    const PlotPtr fill = slabOf(s_.fillPlot, fillSlab_, windowForBox_);
    sparsifiedCachedPlot_ = thinned(line, I, scaleUsedToSparsifyCachedPlot_);
    sparsifiedFillPlot_ = thinned(fill, I, scaleUsedToSparsifyCachedPlot_);
    buildPaths(sparsifiedCachedPlot_ ? sparsifiedCachedPlot_ : line, sparsifiedFillPlot_ ? sparsifiedFillPlot_ : fill);
    // These paths were made from data already cut to the window, so they serve as the windowed
    // paths without another cut.
    windowedPath_ = cachedPath_;
    windowedFilledPath_ = cachedFilledPath_;
    windowedFilledPathBelow_ = cachedFilledPathBelow_;
    ++windowsCut_;
}

void KRPlotCommand_HighQuality_Plot::updatePaths(double s, const Box2D& B) const {
    // The counts are those of the whole plots, not of the window. One large plot is enough: a line
    // of 500 points with a fill outline of 30000 takes the large way for both.
    const bool large = s_.cachedPlot->numberOfPoints() >= kThinFrom ||
                       (s_.fillPlot && s_.fillPlot->numberOfPoints() >= kThinFrom);
    if (large) return updateLargePaths(s, B);
    // The unthinned paths do not depend on the magnification, so they are built once and only the
    // cut to the window below is repeated.
    if (!cachedPath_) {
        scaleUsedToSparsifyCachedPlot_ = 0;
        buildPaths(s_.cachedPlot, s_.fillPlot);
    }
    if (windowedPath_ && insideWindow(B, windowForBox_)) return;
    windowForBox_ = windowAround(B);
    const auto region = VQContainerRegion2D::createWithRegion(windowForBox_);
    auto cut = [&](const PathPtr& path) { return path ? path->simplifyOutside(region) : nullptr; };
    windowedPath_ = cut(cachedPath_);
    windowedFilledPath_ = cut(cachedFilledPath_);
    windowedFilledPathBelow_ = cut(cachedFilledPathBelow_);
    ++windowsCut_;
}

namespace {

// A fill outline as one node, or one node per loop, in the style.
VQDrawingBasic::Ptr fillNodes(const VQContainerPath2D::Ptr& outline, const VQDrawingStyleCurve::Ptr& style) {
    // With two or more loops, each gets a node of its own, so overlapping loops do not affect one
    // another through the fill rule.
    if (outline->numberOfLoops() < 2) {
        auto node = drawingObject(outline);
        node->setCurveStyle(style);
        return node;
    }
    auto group = VQDrawingGroup::create();
    for (const VQContainerPath2D::Ptr& loop : outline->separateLoops()) {
        auto node = drawingObject(loop);
        node->setCurveStyle(style);
        group->addObject(node);
    }
    return group;
}

// Maps two opposite corners and puts them in order again, as a negative scale swaps them. With x
// mapped to 10 - x, a rectangle at 0 of width 4 has corners at 10 and 6 and becomes one at 6 of
// width 4.
VQRect mappedRect(const VQRect& r, const VQContainerShiftScale2D& m) {
    const _Point2D a = m.mapPoint({r.x, r.y}), b = m.mapPoint({r.x + r.width, r.y + r.height});
    return VQRect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

VQRect grownBy(const VQRect& r, double d) { return VQRect{r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d}; }

}  // namespace

// B is R brought back to own coordinates, where the cached paths are cut; M maps the other way,
// into the magnified drawing. Null means there is no plot, no points or no drawing info.
VQDrawingBasic::Ptr KRPlotCommand_HighQuality_Plot::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const {
    if (!s_.cachedPlot || s_.cachedPlot->isEmpty() || !s_.info) return nullptr;
    const Box2D B = spaceCroppingFor(R, s, p, q)->box();
    const VQContainerShiftScale2D::Ptr M = combineScaleBy(s, p, q);
    PathPtr line, fill, below;
    {
        // Covers the cache update and the cuts taken from the caches. The nodes are built
        // afterwards from the local paths, so the pattern function and the nested scaleBy calls
        // run without this lock held.
        std::lock_guard<std::mutex> guard(lock_);
        updatePaths(s, B);
        const auto visible = VQContainerRegion2D::createWithRegion(B);
        auto cut = [&](const PathPtr& path) -> PathPtr {
            if (!path) return nullptr;
            // The cut comes before the mapping because the region is in own coordinates. A path
            // with nothing left becomes null, and its part of the drawing is skipped below.
            PathPtr inside = path->simplifyOutside(visible);
            return hasPoints(inside) ? inside->scaleWith2D(M) : nullptr;
        };
        line = cut(windowedPath_);
        fill = cut(windowedFilledPath_);
        below = cut(windowedFilledPathBelow_);
    }

    auto content = VQDrawingGroup::create();
    std::shared_ptr<VQDrawingPathFromObj> outline;
    if (hasPoints(fill)) {
        outline = drawingObject(fill);
        outline->shouldFillCurve();
        // A pattern or graphic is not shaped like the fill, so it goes into a holder clipped to
        // the fill outline. A null node leaves the holder empty.
        auto cropped = [&](const VQDrawingBasic::Ptr& node) {
            auto holder = VQDrawingGroup::create();
            if (node) holder->addObject(node);
            holder->setCrop(outline);
            content->addObject(holder);
        };
        if (s_.pattern)
            cropped(s_.pattern(R));
        else if (s_.graphicForFill)
            cropped(s_.graphicForFill->scaleBy(s, p, q, R));
        else if (s_.fillStyle)
            content->addObject(fillNodes(fill, s_.fillStyle));
    }
    if (hasPoints(below) && s_.fillStyleBelow) content->addObject(fillNodes(below, s_.fillStyleBelow));
    // Added after both fills and before the line, so it lies between them. Without a visible fill
    // there is no outline to clip it to, and it is left out.
    if (s_.contentAboveFill && outline) {
        auto holder = VQDrawingGroup::create();
        if (auto node = s_.contentAboveFill->scaleBy(s, p, q, R)) holder->addObject(node);
        holder->setCrop(outline);
        content->addObject(holder);
    }
    if (s_.lineStyle && hasPoints(line)) {
        auto node = drawingObject(line);
        node->setCurveStyle(s_.lineStyle);
        VQDrawingBasic::Ptr drawn = node;
        // A missing style or a missing colour counts as not opaque.
        auto opaque = [](const VQDrawingStyleCurve::Ptr& style) {
            const std::optional<VQColor> c = style ? style->color() : std::nullopt;
            return c && c->alpha() >= 1;
        };
        const bool seeThrough = !opaque(s_.fillPointStyle) || !opaque(s_.lineStyle);
        if (s_.mappedPoints && s_.mappedPoints->numberOfPoints() > 0 && seeThrough) {
            // A marker centred outside R can still reach into it. With a point size of 6 and a
            // line width of 2 the rectangle grows by 9 on each side.
            const VQRect R2 = grownBy(R, s_.pointSize + s_.lineStyle->lineWidth() + 1);
            auto visibleMarkers = s_.mappedPoints->cropWith2D(spaceCroppingFor(R2, s, p, q));
            if (visibleMarkers && visibleMarkers->numberOfPoints() > 0) {
                // Takes the line out where the marker insides lie. The marker positions are mapped
                // by M but the point size is passed as set, so the gaps do not grow with the
                // magnification. If no crop results, the line is drawn whole.
                if (auto crop = KRPointsMarkers::createCropForFillPoints(visibleMarkers->scaleWith2D(M), s_.whichPoint,
                                                                         s_.pointSize, nullptr, 1, R2, 1, nullptr)) {
                    auto holder = VQDrawingGroup::createWithDrawingObject(node);
                    holder->setCrop(crop);
                    drawn = holder;
                }
            }
        }
        content->addObject(drawn);
    }
    auto result = VQDrawingGroup::createWithDrawingObject(content);
    // The clip is given in own coordinates and is mapped by M, so it grows and moves with the
    // magnified plot.
    result->setCrop(VQDrawingPathRectangle::createWithRect(mappedRect(clip_ ? *clip_ : s_.info->graphRegion(), *M)));
    return result;
}

// This and the getters below take the lock because scaleBy, though const, writes these members.
KRPlotCommand_HighQuality_Plot::PlotPtr KRPlotCommand_HighQuality_Plot::sparsifiedCachedPlot() const {
    std::lock_guard<std::mutex> guard(lock_);
    return sparsifiedCachedPlot_;
}

double KRPlotCommand_HighQuality_Plot::scaleUsedToSparsifyCachedPlot() const {
    std::lock_guard<std::mutex> guard(lock_);
    return scaleUsedToSparsifyCachedPlot_;
}

Box2D KRPlotCommand_HighQuality_Plot::windowForBox() const {
    std::lock_guard<std::mutex> guard(lock_);
    return windowForBox_;
}

int KRPlotCommand_HighQuality_Plot::windowsCut() const {
    std::lock_guard<std::mutex> guard(lock_);
    return windowsCut_;
}
