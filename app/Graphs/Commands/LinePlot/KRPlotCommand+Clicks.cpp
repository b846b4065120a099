// What a click on a line plot finds: the markers in the click box, whether
// the line passes within the tolerance, and the row or segment closest to the
// click; the click actions on points (selecting rows, copying a marker, the
// mini panel on a double click) and the ranges of the size sliders. Every
// test works on what the last screen drawing left behind.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/Shared/KRPlotSliders.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Shared/KRDataWindow.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

using PL = platform::PropertyList;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The edges do not count as inside, and a NaN coordinate fails every comparison, so such a point
// is never hit. The rectangle test below does include its edges.
bool inside(const Box2D& b, double x, double y) { return x > b.xmin && x < b.xmax && y > b.ymin && y < b.ymax; }
bool inRect(const VQRect& r, _Point2D p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

// Measures to the endless line through a and b, not to the piece between them, so callers must
// check separately that the click lies beside the segment. For p (0, 5), a (0, 0) and b (10, 0) it
// gives 50 / 10 = 5.
double distanceToLine(_Point2D p, _Point2D a, _Point2D b) {
    const double length = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
    // Two equal points define no line. Infinity keeps them out of any tolerance, and the negated
    // test catches a NaN length as well.
    if (!(length > 0)) return kInf;
    return std::fabs((p.x - a.x) * (b.y - a.y) + (p.y - a.y) * (a.x - b.x)) / length;
}

// The spline between two mapped points at drawing x = px (the second
// derivatives are in data units, scaled into drawing units by k).
double splineAt(double px, _Point2D a, _Point2D b, double ma, double mb, double k) {
    const double h = b.x - a.x;
    // The cubic is written with weights u and t that add up to 1. With both derivatives 0 it is
    // the straight line from a to b. With a.y = b.y = 0, h = 1 and k * ma = k * mb = -1, c0 and c1
    // are 1 and the middle comes out at 3/8 + 3/8 = 0.75.
    const double c0 = a.y - h * h * k * ma, c1 = b.y - h * h * k * mb;
    // h must not be 0; the caller ensures this by asking only for a px strictly between a.x and
    // b.x.
    const double t = (px - a.x) / h, u = 1 - t;
    return a.y * u * u * u + (2 * c0 + c1) * u * u * t + (2 * c1 + c0) * u * t * t + b.y * t * t * t;
}

struct HitState {
    bool point = false, line = false;
    PL list = PL::array();
};

}  // namespace

Box2D KRPlotCommand::clickBox(const VQ1DAdezDrawingInfo& info, _Point2D p, double half) {
    return KRDataWindowBetween(info, {p.x - half, p.y - half}, {p.x + half, p.y + half});
}

// ---- the rows as drawn ----

int64_t KRPlotCommand::rowCountOfColumns() const {
    // Counts the rows by the same rules as rebuildCache(), so that a row index found by a click
    // means the same row as in the plot.
    const KRColumnLink* x = xColumn_->selectedColumn();
    const KRColumnLink* y = yColumn_->selectedColumn();
    if (!x || !y) return 0;
    if (x->isRowNumberColumn() && y->isRowNumberColumn()) return 0;
    if (x->isRowNumberColumn()) return y->howManyEntries();
    if (y->isRowNumberColumn()) return x->howManyEntries();
    return std::min(x->howManyEntries(), y->howManyEntries());
}

// Goes back to the columns because the cached plot is split into segments and no longer tells
// which row a point came from. The mask is held by a bare pointer, so the container passed in must
// outlive the returned rows.
KRPlotCommand::DrawnRows KRPlotCommand::drawnRows(const std::shared_ptr<VQCharacterArrayContainer>& mask) {
    DrawnRows rows;
    const KRColumnLink* x = xColumn_->selectedColumn();
    const KRColumnLink* y = yColumn_->selectedColumn();
    rows.count = std::max<int64_t>(0, rowCountOfColumns());
    // The count is also 0 when a column is missing, so x and y are known to be set from here on.
    if (rows.count == 0) return rows;
    KRDataTableLink* table = document() ? document()->table() : nullptr;
    const KRColumnLink* rowNumbers = table ? table->columnNumber(0) : nullptr;
    auto read = [&](const KRColumnLink* c) {
        if (!c->isNumberColumn() && c->isStringColumn() && rowNumbers) c = rowNumbers;
        KRPointsAxisValues v;
        v.constant = false;
        v.numbers = c->numbersView(rows.count);
        v.included = c->includedView(rows.count);
        return v;
    };
    rows.x = read(x);
    rows.y = read(y);
    if (mask) rows.mask = mask->constCharPointer(), rows.maskLength = mask->length();
    rows.offset = offsetValue();
    return rows;
}

std::string KRPlotCommand::hitPointText(double v, bool isDate) {
    if (isDate) return VQNumberFormatter::convertFromDate(v);
    static const auto formatter = VQNumberFormatter::createWithSignificantDigits(8);
    return formatter->convertNumber(v);
}

// ---- the hit test ----

std::optional<platform::PropertyList> KRPlotCommand::performHitTestFindPointInfo(_Point2D p, bool findPointInfo) {
    // Tries the smooth curve, then straight segments, then bare markers, and gathers the outcome
    // in one dictionary. Nothing is found before the first drawing or outside the graph region.
    // The row lookup reads the columns again, so it runs only when the caller asks for point
    // information.
    const InfoPtr& info = lastInfo();
    if (!info || !inRect(info->graphRegion(), p)) return std::nullopt;
    const Box2D box = clickBox(*info, p, kClickTolerance);
    const bool xDate = xColumn_->selectedColumn() && xColumn_->selectedColumn()->isDateColumn();
    const bool yDate = yColumn_->selectedColumn() && yColumn_->selectedColumn()->isDateColumn();
    HitState hit;
    auto list = [&](double x, double y) {
        PL entry = PL::dictionary();
        const std::string tx = hitPointText(x, xDate), ty = hitPointText(y, yDate);
        entry.set("Line", PL::string(tx + "\t" + ty));
        entry.set("Description", PL::string(tx + "," + ty));
        hit.list.push(std::move(entry));
    };
    const Plot1D* plot = cachedPlot_ ? cachedPlot_->plotPointer() : nullptr;
    const Plot1D* second = cachedSecondDerivatives_ ? cachedSecondDerivatives_->plotPointer() : nullptr;
    if (plot && second) {
        // A spline along y is a curve x(y): never hit here.
        if (fillMethod_->whichTagSelected() <= 9 && second->data().n() == plot->data().n()) {
            const double* v = plot->data().Pointer();
            const double* m = second->data().Pointer();
            // Turns a second derivative from data units into drawing units, with the 6 of the
            // spline formula included. Scales of 10 in x and 60 in y give 60 / 100 / 6 = 0.1.
            const double k = info->scaleY() / (info->scaleX() * info->scaleX()) / 6;
            auto mapped = [&](long i) { return _Point2D{info->transformX(v[2 * i]), info->transformY(v[2 * i + 1])}; };
            auto near = [&](_Point2D q) { return std::fabs(q.x - p.x) < kClickTolerance && std::fabs(q.y - p.y) < kClickTolerance; };
            ForEachPlot1DSegment(plot->data(), [&](const Plot1DSegment& s) {
                if (s.last() < s.first()) return;
                if (near(mapped(s.first()))) hit.point = true;
                for (long j = s.first(); j < s.last(); ++j) {
                    const _Point2D a = mapped(j), b = mapped(j + 1);
                    if (near(b)) {
                        list(v[2 * (j + 1)], v[2 * (j + 1) + 1]);
                        hit.point = true;
                    }
                    // Both directions are tested because the drawn x may fall as the data rises.
                    // The strict comparisons leave out segments with a.x equal to b.x, which would
                    // make splineAt() divide by 0.
                    if ((a.x < p.x && p.x < b.x) || (b.x < p.x && p.x < a.x)) {
                        const double y = splineAt(p.x, a, b, m[2 * j + 1], m[2 * (j + 1) + 1], k);
                        if (std::fabs(y - p.y) < kClickTolerance) hit.line = true;
                    }
                }
            });
        }
    } else if (plot && !plot->IsEmpty()) {
        // With a line style tag of 1 or less the pieces between the points are not tested, and a
        // click has to meet a point.
        const bool testLine = lineStyle_->whichLineStyle() > 1;
        const double* v = plot->data().Pointer();
        ForEachPlot1DSegment(plot->data(), [&](const Plot1DSegment& s) {
            for (long j = s.first(); j <= s.last(); ++j) {
                // The last point is paired with itself, which avoids reading beyond the segment.
                // Its length of 0 makes the distance infinite, so it can be hit as a point but not
                // as a line.
                const long n = j < s.last() ? j + 1 : j;
                const double ax = v[2 * j], ay = v[2 * j + 1], bx = v[2 * n], by = v[2 * n + 1];
                if (inside(box, ax, ay)) {
                    list(ax, ay);
                    hit.point = true;
                }
                if (testLine && !hit.line) {
                    // The overlap test confines the hit to the piece between the two points, since
                    // the distance is that to an endless line. Each test allows either order of
                    // the ends: a box from 4 to 6 overlaps a segment from 0 to 10 and one from 10
                    // to 0.
                    const bool xOverlap = (box.xmin < bx && ax < box.xmax) || (bx < box.xmax && box.xmin < ax);
                    const bool yOverlap = (box.ymin < by && ay < box.ymax) || (by < box.ymax && box.ymin < ay);
                    if (xOverlap && yOverlap &&
                        distanceToLine(p, {info->transformX(ax), info->transformY(ay)},
                                       {info->transformX(bx), info->transformY(by)}) < kClickTolerance)
                        hit.line = true;
                }
                // Leaves the loop over this segment only; the following segments are still visited
                // and can add their points to the list.
                if (hit.point && hit.line) break;
            }
        });
    }
    // Without any line data the markers may still stand in cachedPoints_. One marker in the box is
    // enough, so the loop stops there, and "Points Hit" stays empty in this case.
    if (!hit.point && !hit.line && (!plot || plot->IsEmpty()) && cachedPoints_) {
        if (const PointCollection2D* pc = cachedPoints_->pointCollectionPointer())
            for (long i = 0; i < pc->Length() && !hit.point; ++i)
                hit.point = inside(box, pc->Points().Pointer()[i].x, pc->Points().Pointer()[i].y);
    }
    if (!hit.point && !hit.line) return std::nullopt;
    PL result = PL::dictionary();
    result.set("Hits a Point", PL::boolean(hit.point));
    result.set("Hits a Line", PL::boolean(hit.line));
    result.set("Points Hit", std::move(hit.list));
    if (findPointInfo && xColumn_->somethingSelected() && yColumn_->somethingSelected())
        addClosestRow(result, p, box, hit.point);
    return result;
}

// Adds the position closest to the click. After a hit on a marker this is a row, stored under "Row
// Index"; otherwise it is a place on a segment between two neighbouring rows, stored under "Line
// Segment". The caller has already made sure that lastInfo() is set.
void KRPlotCommand::addClosestRow(platform::PropertyList& result, _Point2D p, const Box2D& box, bool pointHit) {
    const VQ1DAdezDrawingInfo& info = *lastInfo();
    const DrawnRows rows = drawnRows(cachedMask_);
    auto drawing = [&](_Point2D d) { return _Point2D{info.transformX(d.x), info.transformY(d.y)}; };
    if (pointHit) {
        int64_t best = -1;
        double bestDistance = kInf;
        _Point2D at{0, 0};
        for (int64_t i = 0; i < rows.count; ++i) {
            if (!rows.drawn(i)) continue;
            const _Point2D d = rows.at(i);
            if (!inside(box, d.x, d.y)) continue;
            const _Point2D q = drawing(d);
            // Closeness is judged in drawing units, because the two axes can have quite different
            // scales. Squares are enough for comparing, and on a tie the earlier row wins.
            const double dd = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
            if (dd < bestDistance) best = i, bestDistance = dd, at = d;
        }
        // If no drawn row lies in the box the dictionary stays without the closest values, so
        // readers must not take those keys for granted.
        if (best < 0) return;
        result.set("Closest X", PL::real(at.x));
        result.set("Closest Y", PL::real(at.y));
        result.set("Row Index", PL::integer(best));
        return;
    }
    if (rows.count < 2) return;
    double bestDistance = kInf;
    _Point2D best{kInf, kInf};
    int64_t segment = -1;
    for (int64_t i = 0; i + 1 < rows.count; ++i) {
        // Segment i joins rows i and i + 1. If either is not drawn, by its flags or the mask for
        // example, there is no such segment to be close to.
        if (!rows.drawn(i) || !rows.drawn(i + 1)) continue;
        const _Point2D a = rows.at(i), b = rows.at(i + 1);
        const bool xOverlap = (box.xmax > a.x && b.x > box.xmin) || (box.xmax > b.x && a.x > box.xmin);
        const bool yOverlap = (box.ymax > a.y && b.y > box.ymin) || (box.ymax > b.y && a.y > box.ymin);
        if (!xOverlap || !yOverlap) continue;
        const _Point2D P1 = drawing(a), P2 = drawing(b);
        const double dx = P2.x - P1.x, dy = P2.y - P1.y, length2 = dx * dx + dy * dy;
        // t is the foot of the perpendicular from the click, as a fraction of the way from P1 to
        // P2. For P1 (0, 0), P2 (10, 0) and a click at (4, 3) it is 40 / 100 = 0.4, and the
        // squared distance below is 30 * 30 / 100 = 9.
        const double t = ((p.x - P1.x) * dx + (p.y - P1.y) * dy) / length2;
        // Two rows at the same place give 0 / 0, which is NaN and would pass both range tests
        // below into the last branch; such a pair is skipped.
        if (!std::isfinite(t) || !std::isfinite(length2)) continue;
        _Point2D candidate;
        double distance;
        // Beyond either end the nearest place is the end point itself, whose data values are taken
        // directly without a way back through the transform.
        if (t < 0) {
            candidate = a;
            distance = (p.x - P1.x) * (p.x - P1.x) + (p.y - P1.y) * (p.y - P1.y);
        } else if (t > 1) {
            candidate = b;
            distance = (p.x - P2.x) * (p.x - P2.x) + (p.y - P2.y) * (p.y - P2.y);
        } else {
            const double cross = (p.x - P1.x) * dy - (p.y - P1.y) * dx;
            distance = cross * cross / length2;
            // The place is found on the drawn line and then turned back into data values.
            // Interpolating the data values instead would miss the line on a logarithmic axis.
            candidate = {info.inverseTransformX(P1.x + t * dx), info.inverseTransformY(P1.y + t * dy)};
        }
        if (distance < bestDistance) bestDistance = distance, best = candidate, segment = i;
        // Written after each candidate with the best so far, so the keys appear as soon as one
        // segment has passed the tests and hold the closest one at the end.
        result.set("Closest X", PL::real(best.x));
        result.set("Closest Y", PL::real(best.y));
        result.set("Line Segment", PL::integer(segment));
    }
}

// ---- clicks ----

bool KRPlotCommand::hitTestEventExtraDataHitInfo(_Point2D p, const platform::PropertyList& event,
                                                 const platform::PropertyList& extraData, platform::PropertyList* hitInfo) {
    // Markers and lines are tried first, and their result is merged into the caller's dictionary,
    // replacing entries of the same name. Fill, error bars and labels follow for a plain yes or
    // no.
    if (!lastInfo()) return false;
    if (std::optional<PL> hit = performHitTestFindPointInfo(p, hitInfo != nullptr)) {
        if (hitInfo) {
            if (!hitInfo->isDictionary()) *hitInfo = PL::dictionary();
            for (const std::string& key : hit->keys()) hitInfo->set(key, *hit->get(key));
            addCommonHitTestForPoint(p, event, *hitInfo);
        }
        return true;
    }
    // A caller that wants details gets them for points and lines alone; a click on the fill, a bar
    // or a label has no point information to report.
    if (hitInfo) return false;
    // The fill path can reach beyond the visible part, so the click must also lie within the
    // rectangle the last drawing was cropped with.
    if (lastFillPath_ && inRect(lastCropWith_, p) && lastFillPath_->hitTestForPoint(p)) return true;
    double scale = 1;
    // A scale that is missing, not a number or 0 leaves the factor at 1.
    if (const PL* s = extraData.get("Scale"); s && s->isNumber() && s->asReal() != 0) scale = s->asReal();
    return (lastErrorBars_ && lastErrorBars_->hitTestForPointScale(p, scale)) ||
           (lastLabels_ && lastLabels_->hitTestForPointScale(p, scale));
}

// Passing no dictionary lets the fill, the error bars and the labels count as hits too.
bool KRPlotCommand::hitTest(_Point2D point) { return hitTestEventExtraDataHitInfo(point, PL(), PL(), nullptr); }

bool KRPlotCommand::handleDoubleClickAtScale(_Point2D point, double) {
    // A double click needs a marker or the line under it; one on the fill, an error bar or a label
    // does not open the panel.
    if (!lastInfo() || !performHitTestFindPointInfo(point, false)) return false;
    if (!miniPanelAllowed()) return false;
    KRMiniPanel::connectToInput(this, PL());
    return true;
}

// Selects every drawn row in the box around the last click, not just the closest one as
// addClosestRow() would. It needs a Cartesian graph, an earlier drawing and a data table, and does
// nothing without them.
void KRPlotCommand::selectedClickedPoint(bool extend) {
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    KRDocumentLink* doc = document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    if (!graph || !lastInfo() || !table) return;
    const auto [cx, cy] = graph->lastMouseClick();
    const VQ1DAdezDrawingInfo& info = *lastInfo();
    const _Point2D a = info.fromScreenToCoordinates({cx - kClickTolerance, cy - kClickTolerance});
    const _Point2D b = info.fromScreenToCoordinates({cx + kClickTolerance, cy + kClickTolerance});
    // The corners are sorted after the conversion because a screen axis may run against its data
    // axis, and inside() finds nothing in a box whose minimum exceeds its maximum.
    Box2D box{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), 0};
    // The box is compared with the column values, before the offset.
    const _Point2D shift = offsetValue();
    // With an x offset of 2, a box from 5 to 6 on the plot has to find column values between 3 and
    // 4.
    box.xmin -= shift.x, box.xmax -= shift.x, box.ymin -= shift.y, box.ymax -= shift.y;
    // A side without a finite coordinate is opened completely. Left as NaN it would fail every
    // comparison, and the click would select nothing.
    if (!std::isfinite(box.xmin)) box.xmin = -kInf;
    if (!std::isfinite(box.ymin)) box.ymin = -kInf;
    if (!std::isfinite(box.xmax)) box.xmax = kInf;
    if (!std::isfinite(box.ymax)) box.ymax = kInf;
    DrawnRows rows = drawnRows(cachedMask_);
    std::vector<int64_t> found;
    for (int64_t i = 0; i < rows.count; ++i)
        if (rows.drawn(i) && inside(box, rows.x.at(i), rows.y.at(i))) found.push_back(i);
    // With no row in the box the selection in the table stays as it was, even when the click was
    // not meant to extend it.
    if (found.empty()) return;
    table->selectRowNumbersExtendSelection(found, extend);
    // The rows were collected in ascending order, so the first entry is the topmost selected by
    // this click.
    table->scrollDataRowToVisible(found.front());
}

// ---- the marker on the pasteboard ----

KRPlotCommand::GroupPtr KRPlotCommand::markerForCopy() {
    // Stays null for a line style tag of 1 or less, and the marker is then made without an outline
    // style.
    std::shared_ptr<VQDrawingStyleCurve> line;
    if (lineStyle_->whichLineStyle() > 1) {
        line = lineStyle_->lineStyle();
        if (line) line = line->changeLineJoin(0);
    }
    auto fill = VQDrawingStyleCurve::color(pointColor_->color(), true);
    return KRPointsMarkers::createOneMarker(pointStyle_->whichTagSelected(), pointSizeValue(), lineStyle_->lineWidth(),
                                            line, fill, this);
}

bool KRPlotCommand::copyMarker() {
    GroupPtr group = markerForCopy();
    // Half the width serves for both coordinates, so the hotspot is the middle of the marker when
    // its frame is as high as it is wide.
    const double c = group->groupFrame().width / 2;
    return KRDrawingView::copyDrawingGroupWithHotspot(group, {c, c});
}

// ---- floating sliders ----

VQBoundingRange KRPlotCommand::rangeOfSliderFor(KRNumberInputController& input) {
    // The slider rules live in KRPlotSliders, which is built from the same two inputs here and
    // below, so the range and the value follow one set of rules.
    return KRPlotSliders{pointSize_.get(), errorBarSize_.get()}.range(input);
}

// The proposed range is ignored; the value depends on the input and the slider position alone.
double KRPlotCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange&,
                                                          double v) {
    return KRPlotSliders{pointSize_.get(), errorBarSize_.get()}.value(input, v);
}
