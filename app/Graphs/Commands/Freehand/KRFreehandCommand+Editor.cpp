// The freehand editor, a headless view inside the command's settings: the
// mapping of the editor's ranges onto the view, the curve in view
// coordinates with its point markers (and the tables of its segments and
// piece ends that the mouse code hits), and the composed drawing with the
// veil, the selected point's handles and the snap marks. Each drawing is
// rebuilt only when marked out of date.
#include <cmath>

#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {
bool finitePoint(_Point2D p) { return std::isfinite(p.x) && std::isfinite(p.y); }
}  // namespace

// Until a size is set there is no mapping, no curve and no placed backdrop. A new size changes the
// mapping, so the curve has to be built again too.
void KRFreehandCommand::setEditorViewSize(double width, double height) {
    editorSize_ = {width, height};
    markEditorOutOfDate();
}

// Covers the curve and the composed drawing. The backdrop is not marked here, because
// editorDrawing() checks it separately through its signature.
void KRFreehandCommand::markEditorOutOfDate() {
    curveUpToDate_ = false;
    graphUpToDate_ = false;
    redrawEditor();
}

void KRFreehandCommand::setScaling() {
    const VQBoundingRange x = xRange_->range(), y = yRange_->range();
    const bool usable = editorSize_ && x.couldBeFound && y.couldBeFound && std::isfinite(x.minR) &&
                        std::isfinite(x.maxR) && std::isfinite(y.minR) && std::isfinite(y.maxR) && x.minR != x.maxR &&
                        y.minR != y.maxR;
    // The mapping is reset, so that one from earlier ranges is not used any longer.
    if (!usable) {
        mapping_ = EditorMapping{};
        return;
    }
    // Finds scale and shift so that v · scale + shift is the position in the view. For 2 to 12
    // over a length of 500, the scale is 50 and the shift −100, so 2 goes to 0 and 12 to 500.
    // Reversed, they are −50 and 600, so 12 goes to 0 and 2 to 500.
    auto axis = [](double lo, double hi, double length, bool reversed, double& scale, double& shift) {
        scale = length / (hi - lo);
        shift = -lo * scale;
        if (reversed) {
            scale = -scale;
            shift = std::fabs(scale) * hi;
        }
    };
    axis(x.minR, x.maxR, editorSize_->x, axisIsReversed(true), mapping_.xscale, mapping_.xshift);
    axis(y.minR, y.maxR, editorSize_->y, axisIsReversed(false), mapping_.yscale, mapping_.yshift);
}

_Point2D KRFreehandCommand::toView(double x, double y) const {
    return {x * mapping_.xscale + mapping_.xshift, y * mapping_.yscale + mapping_.yshift};
}

// The inverse of toView(). It divides by the scales, so it needs a mapping made from usable
// ranges.
_Point2D KRFreehandCommand::toData(_Point2D v) const {
    return {(v.x - mapping_.xshift) / mapping_.xscale, (v.y - mapping_.yshift) / mapping_.yscale};
}

// Builds the curve, not the backdrop. The path, segments_ and ends_ come from one pass over the
// entries and must stay in step, because the mouse code uses their indices to look up entries.
void KRFreehandCommand::makeBackground() {
    if (curveUpToDate_) return;
    curveGraphic_.reset();
    segments_.clear();
    ends_.clear();
    curvePathInView_ = platform::GraphicsPath();
    // Set before the early return, so that an empty curve also counts as built. A later size or
    // table change has to go through markEditorOutOfDate() to get here again.
    curveUpToDate_ = true;
    if (tableEntries_.empty() || !editorSize_) return;
    setScaling();
    ArrayOf<_Point2D> markers(static_cast<long>(tableEntries_.size()));
    long drawn = 0;
    bool previousFinite = false;
    for (size_t i = 0; i < tableEntries_.size(); ++i) {
        const KRFreehandEntry& e = tableEntries_[i];
        const _Point2D P = toView(e.x, e.y);
        const int64_t index = static_cast<int64_t>(i);
        if (!finitePoint(P)) {
            // Kind 1 is the start of a piece and kind 2 its end, stored as neighbouring pairs;
            // snapPointForIndex() relies on that order. With entries 0 to 2 and 4 readable and 3
            // not, the list is 0 start, 2 end, 4 start, 4 end. A lone point appears as both.
            if (previousFinite) ends_.push_back({index - 1, 2});
            previousFinite = false;
            continue;
        }
        markers.Pointer()[drawn++] = P;
        if (!previousFinite) {
            curvePathInView_.moveTo(P.x, P.y);
            ends_.push_back({index, 1});
        } else {
            const KRFreehandEntry& p = tableEntries_[i - 1];
            const _Point2D from = toView(p.x, p.y);
            // The view's mapping is linear, so an offset needs only the scale and no shift. The
            // scale's sign takes care of a reversed axis.
            const _Point2D C1{from.x + p.ax * mapping_.xscale, from.y + p.ay * mapping_.yscale};
            const _Point2D C2{P.x + e.bx * mapping_.xscale, P.y + e.by * mapping_.yscale};
            if (finitePoint(C1) && finitePoint(C2)) {
                curvePathInView_.curveTo(C1.x, C1.y, C2.x, C2.y, P.x, P.y);
                // The flag tells the mouse code whether to test a press against a cubic or a
                // straight line.
                segments_.push_back({index - 1, index, true});
            } else {
                curvePathInView_.lineTo(P.x, P.y);
                segments_.push_back({index - 1, index, false});
            }
        }
        previousFinite = true;
    }
    if (previousFinite) ends_.push_back({static_cast<int64_t>(tableEntries_.size()) - 1, 2});

    auto group = VQDrawingGroup::create();
    group->setUseLayerHint(true);
    if (!curvePathInView_.isEmpty()) {
        VQBezierPath bezier;
        bezier.path = curvePathInView_;
        auto path = VQDrawingPathBezier::withPath(bezier);
        path->setCurveStyle(VQDrawingStyleCurve::createWithColor(VQColor::grey(0), 1));
        group->addObject(path);
    }
    // The first array has room for all entries, but only the first drawn slots were filled; the
    // others must not become markers.
    ArrayOf<_Point2D> kept(drawn);
    for (long k = 0; k < drawn; ++k) kept.Pointer()[k] = markers.Pointer()[k];
    const VQRect view{0, 0, editorSize_->x, editorSize_->y};
    if (drawn > 0)
        if (auto dots = KRPointsMarkers::createPoints(VQContainerPointCollection2D::createWithObject(PointCollection2D(kept)),
                                                      3, 4, nullptr, 1, false, false,
                                                      VQDrawingStyleCurve::createWithColor(VQColor::grey(0), 1),
                                                      VQDrawingStyleCurve::fillWithColor(VQColor::grey(0)), view, 1, nullptr))
            group->addObject(dots);
    curveGraphic_ = group;
}

// Composes from bottom to top: backdrop, veil, curve, handles of the selected point, snap marks.
std::shared_ptr<VQDrawingGroup> KRFreehandCommand::editorDrawing() {
    // Tag 1 means no backdrop, and 100 means the backdrop without a veil. Other tags are the
    // percentage of the backdrop that shows through, so 30 gives a veil of opacity 0.7.
    const int32_t tag = backgroundOption_->whichTagSelected();
    // A change of a command under the backdrop shows at the next drawing.
    const bool backdropStale = tag != 1 && (!backdrop_ || backdropSignature() != backdropUsed_);
    if (graphUpToDate_ && editorGraphic_ && !backdropStale) return editorGraphic_;
    if (tag == 1) {
        // Only the assembled backdrop is dropped. The drawings in backdropCache_ stay, so
        // switching it on again redraws just the commands that have changed.
        backdrop_.reset();
        backdropUsed_.clear();
    } else if (backdropStale) {
        updateBackground();
    }
    // Must come before the handles are drawn: a rebuild of the curve also renews the mapping that
    // toView() uses below.
    makeBackground();
    auto group = VQDrawingGroup::create();
    if (auto placed = placedBackdrop()) group->addObject(placed);
    if (editorSize_ && tag != 1 && tag != 100) {
        // A white veil of opacity 1 − tag/100 over the backdrop.
        auto veil = VQDrawingPathRectangle::createWithRect(VQRect{0, 0, editorSize_->x, editorSize_->y});
        veil->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::grey(1, 1 - tag / 100.0)));
        group->addObject(veil);
    }
    if (curveGraphic_) group->addObject(curveGraphic_);
    // The selection can outlast a table that has become shorter, so it is checked against the
    // current entries.
    if (selectedPoint_ >= 0 && selectedPoint_ < static_cast<int64_t>(tableEntries_.size())) {
        const KRFreehandEntry& e = tableEntries_[static_cast<size_t>(selectedPoint_)];
        const _Point2D P = toView(e.x, e.y);
        const _Point2D B{P.x + e.bx * mapping_.xscale, P.y + e.by * mapping_.yscale};
        const _Point2D A{P.x + e.ax * mapping_.xscale, P.y + e.ay * mapping_.yscale};
        const auto gray = VQColor::grey(0.5);
        platform::GraphicsPath line;
        bool started = false;
        // The order makes one line from handle to handle through the point. A missing handle is
        // skipped, and the line begins at the first position that exists.
        for (_Point2D q : {B, P, A}) {
            if (!finitePoint(q)) continue;
            started ? line.lineTo(q.x, q.y) : line.moveTo(q.x, q.y);
            started = true;
        }
        // Without any handle the path would hold at most the point itself.
        if (finitePoint(A) || finitePoint(B)) {
            VQBezierPath handles;
            handles.path = line;
            auto node = VQDrawingPathBezier::withPath(handles);
            node->setCurveStyle(VQDrawingStyleCurve::createWithColor(gray, 1));
            group->addObject(node);
        }
        for (_Point2D q : {P, B, A}) {
            if (!finitePoint(q)) continue;
            auto square = VQDrawingPathRectangle::createWithRect(VQRect{q.x - 3, q.y - 3, 6, 6});
            square->setCurveStyle(VQDrawingStyleCurve::fillWithColor(gray));
            group->addObject(square);
        }
    }
    if (snapMarks_) group->addObject(snapMarks_);
    editorGraphic_ = group;
    graphUpToDate_ = true;
    return group;
}

// ---- suggested ranges ----

void KRFreehandCommand::suggestRanges() {
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    const auto infos = graph ? graph->lastDrawingInfos() : nullptr;
    const int64_t i = whichXAxis(), j = whichYAxis();
    // Written as !(x > 0) so that NaN is refused along with zero and negative widths; the width is
    // the divisor of the aspect ratio.
    if (!infos || !editorSize_ || !(editorSize_->x > 0) || i < 0 || j < 0 || i >= infos->m() || j >= infos->n()) return;
    const auto info = infos->objectAtIJ(i, j);
    if (!info || info->boundingBox().isEmpty) return;
    Box2D b = info->boundingBox();
    // The graph's data area, padded to the editor's aspect ratio.
    const double r = editorSize_->y / editorSize_->x;
    // Size of the data area in the graph's drawing units, where the two axes can be compared.
    const double W = std::fabs(info->scaleX() * (b.xmax - b.xmin)), H = std::fabs(info->scaleY() * (b.ymax - b.ymin));
    // Too narrow for the editor, so the x range grows by equal amounts on both sides. For an
    // editor of 400 by 200 and W = H = 100, the width should be 200; at scaleX = 10 the missing
    // 100 are 10 data units, 5 on each side. Otherwise the y range grows in the same way.
    if (W * r <= H) {
        const double pad = std::fabs((H / r - W) / info->scaleX()) / 2;
        b.xmin -= pad, b.xmax += pad;
    } else {
        const double pad = std::fabs((r * W - H) / info->scaleY()) / 2;
        b.ymin -= pad, b.ymax += pad;
    }
    // Checked for both axes before either field is written, so the ranges are changed together or
    // not at all.
    if (!std::isfinite(b.xmin) || !std::isfinite(b.xmax) || !std::isfinite(b.ymin) || !std::isfinite(b.ymax)) return;
    auto text = [](double lo, double hi) { return VQAsciiFormat::formatG(lo, 6) + "," + VQAsciiFormat::formatG(hi, 6); };
    xRange_->setRangeStringRecordUndo(text(b.xmin, b.xmax), true);
    yRange_->setRangeStringRecordUndo(text(b.ymin, b.ymax), true);
}
