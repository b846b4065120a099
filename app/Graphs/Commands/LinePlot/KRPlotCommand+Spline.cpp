// Smooth lines: the range a spline really covers (its pieces overshoot
// between the points), and the drawing of a smooth line for one scale as
// exact cubic Bézier paths, the curve and its fill, with the markers and
// error bars. A spline runs along x, or along y for horizontal fill
// methods; on logarithmic axes its second derivatives are those of the
// logarithms, and the Bézier pieces are the same cubics on the screen.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include <cmath>
#include <limits>
#include <vector>

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

// The range of the spline through the points, the parameter in row p of the
// plots and the values in the other row.
VQBoundingRange splineRange(const KRPlotCommand::PlotPtr& points, const KRPlotCommand::PlotPtr& second,
                            bool alongY, bool valuesLinear, bool parameterLinear) {
    // A missing plot, an empty one or a differing number of columns gives an invalid range; the
    // columns must match because both arrays are read with the same index.
    if (!points || !second) return VQBoundingRangeCreateInvalid();
    const Plot1D p = points->plot(), d = second->plot();
    if (p.IsEmpty() || d.NumberOfColumns() != p.NumberOfColumns()) return VQBoundingRangeCreateInvalid();
    const double* pv = p.data().Pointer();
    const double* dv = d.data().Pointer();
    // Columns lie one after another as pairs, so column c has x at 2c and y at 2c + 1. Along y the
    // two rows swap roles, while the second derivatives stay in row 1 either way.
    const int pr = alongY ? 1 : 0, vr = 1 - pr;
    // On a logarithmic axis the sums run on natural logarithms, to match second derivatives that
    // are those of the logarithms.
    auto value = [&](long c) { return valuesLinear ? pv[2 * c + vr] : std::log(pv[2 * c + vr]); };
    auto spacing = [&](long a, long b) {
        return parameterLinear ? pv[2 * b + pr] - pv[2 * a + pr] : std::log(pv[2 * b + pr] / pv[2 * a + pr]);
    };
    double low = std::numeric_limits<double>::infinity(), high = -low;
    // The order of the arguments matters: with the running bound first, a NaN value compares false
    // and leaves the bound as it was.
    auto take = [&](double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    };
    // Segments are handled apart, so no piece is taken across a gap between them.
    ForEachPlot1DSegment(p.data(), [&](const Plot1DSegment& s) {
        for (long j = s.first(); j < s.last(); ++j) {
            const double u0 = value(j), u1 = value(j + 1), M0 = dv[2 * j + 1], M1 = dv[2 * (j + 1) + 1];
            const double h = spacing(j, j + 1);
            take(u0);
            // The piece's slope, divided by h² with t from 0 to 1, is a t² + b t + c. With u0 = u1
            // = 0, h = 1 and M0 = M1 = -8 this gives a = 0, b = -8, c = 4 and a turn at t = 0.5,
            // where the value is 1 although both points lie at 0.
            const double a = (M1 - M0) / 2, b = M0, c = (u1 - u0) / (h * h) - M0 / 3 - M1 / 6;
            // The turning points: roots of a t² + b t + c; with equal second
            // derivatives at both ends (a = 0) the one root of b t + c.
            std::vector<double> turns;
            if (a != 0) {
                // A negative discriminant means the piece rises or falls all the way, and its end
                // points bound it.
                const double disc = b * b - 4 * a * c;
                if (disc >= 0) turns = {(std::sqrt(disc) - b) / (2 * a), (-b - std::sqrt(disc)) / (2 * a)};
            } else if (b != 0) {
                turns = {-c / b};
            }
            for (double t : turns) {
                // The ends are taken as points already; written this way round, the test also
                // skips a t that is NaN.
                if (!(t > 0 && t < 1)) continue;
                const double k = h * h / 6;
                take((1 - t) * (u0 - k * M0) + t * (u1 - k * M1) + k * ((1 - t) * (1 - t) * (1 - t) * M0 + t * t * t * M1));
            }
        }
        // The loop takes the start of its pieces, so the last point is added here; for a segment
        // of a single point this is its one value.
        take(value(s.last()));
    });
    // The exponential keeps order, so low stays the lower bound. If nothing was taken, low is
    // still infinite and the next test turns the range invalid.
    if (!valuesLinear) low = std::exp(low), high = std::exp(high);
    if (!std::isfinite(low) || !std::isfinite(high)) return VQBoundingRangeCreateInvalid();
    return VQBoundingRangeCreate(low, high);
}

// The Bézier piece from a to P in drawing coordinates that is the spline
// piece with second derivatives Ma at a and Mb at P (along x, or along y);
// straight where those give no finite control point.
void splinePiece(VQCubicBezierColumns& out, const VQ1DAdezDrawingInfo& info, bool alongY, _Point2D P, double Ma,
                 double Mb) {
    // The piece begins where the path stands, so a path must have been started before.
    const _Point2D a = out.last();
    if (alongY) {
        // The same as the branch for x below, with the roles of the axes exchanged.
        const double dY = P.y - a.y, k = dY * dY * info.scaleX() / (info.scaleY() * info.scaleY()) / 6;
        const double A = a.x - k * Ma, B = P.x - k * Mb;
        if (std::isfinite(dY) && std::isfinite(A) && std::isfinite(B))
            return out.piece({(2 * A + B) / 3, a.y + dY / 3}, {(2 * B + A) / 3, a.y + 2 * dY / 3}, P);
    } else {
        // dX / scaleX is the step h in axis units, so k is h² / 6 in drawing units of y. With dX =
        // 60, scaleX = 10 and scaleY = 5, h is 6 and k is 30; ends at y = 0 with Ma = Mb = -1 give
        // A = B = 30, so both control points lie at 30.
        const double dX = P.x - a.x, k = dX * dX * info.scaleY() / (info.scaleX() * info.scaleX()) / 6;
        const double A = a.y - k * Ma, B = P.y - k * Mb;
        if (std::isfinite(dX) && std::isfinite(A) && std::isfinite(B))
            return out.piece({a.x + dX / 3, (2 * A + B) / 3}, {a.x + 2 * dX / 3, (2 * B + A) / 3}, P);
    }
    out.line(P);
}

// The plot's segments as Bézier paths; joined: a segment that begins where
// the last one ended continues its path (fill outlines).
DoubleArray bezierOf(const KRPlotCommand::PlotPtr& points, const KRPlotCommand::PlotPtr& second,
                     const VQ1DAdezDrawingInfo& info, bool alongY, bool joined) {
    // Neither pointer is tested here, so both must be set before the call.
    const Plot1D p = points->plot(), d = second->plot();
    if (p.IsEmpty() || d.NumberOfColumns() != p.NumberOfColumns()) return DoubleArray();
    const double* pv = p.data().Pointer();
    const double* dv = d.data().Pointer();
    auto screen = [&](long c) { return _Point2D{info.transformX(pv[2 * c]), info.transformY(pv[2 * c + 1])}; };
    VQCubicBezierColumns out;
    ForEachPlot1DSegment(p.data(), [&](const Plot1DSegment& s) {
        const _Point2D first = screen(s.first());
        // Exact comparison is enough: equal data values go through the same transform and give
        // equal coordinates.
        if (!joined || !out.open() || out.last().x != first.x || out.last().y != first.y) out.start(first);
        for (long c = s.first() + 1; c <= s.last(); ++c) splinePiece(out, info, alongY, screen(c), dv[2 * (c - 1) + 1], dv[2 * c + 1]);
        if (!joined) out.finish();
    });
    return out.array();
}

bool visibleColor(const std::optional<VQColor>& c) { return c && c->alpha() > 0; }

VQRect grown(const VQRect& r, double by) { return VQRectMake(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by); }

}  // namespace

VQBoundingRange KRPlotCommand::valueRangeForSplineValuesAlongXSecondDerivativeXLinearYLinear(const PlotPtr& points,
                                                                                            const PlotPtr& second,
                                                                                            bool xLinear, bool yLinear) {
    // splineRange takes the scale of the values first and that of the parameter second, so y leads
    // here and x leads in the version along y.
    return splineRange(points, second, false, yLinear, xLinear);
}

VQBoundingRange KRPlotCommand::domainRangeForSplineValuesAlongYSecondDerivativeXLinearYLinear(const PlotPtr& points,
                                                                                             const PlotPtr& second,
                                                                                             bool xLinear, bool yLinear) {
    return splineRange(points, second, true, xLinear, yLinear);
}

DoubleArray KRPlotCommand::splineBezierColumns(const PlotPtr& points, const PlotPtr& second,
                                               const VQ1DAdezDrawingInfo& info, bool alongY, bool joined) {
    if (!points || !second) return DoubleArray();
    return bezierOf(points, second, info, alongY, joined);
}

void KRPlotCommand::updateSplineRange() {
    // Runs once per set of second derivatives for as long as the valid flag stands; without
    // derivatives there is no spline to measure.
    if (!cachedSecondDerivatives_ || cachedSplineRangeValid_) return;
    const int32_t method = fillMethod_->whichTagSelected();
    if (method <= 9)
        cachedSplineRange_ = valueRangeForSplineValuesAlongXSecondDerivativeXLinearYLinear(
            cachedPlot_, cachedSecondDerivatives_, xIsLinear_, yIsLinear_);
    else if (method >= 11)
        cachedSplineRange_ = domainRangeForSplineValuesAlongYSecondDerivativeXLinearYLinear(
            cachedPlot_, cachedSecondDerivatives_, xIsLinear_, yIsLinear_);
    cachedSplineRangeValid_ = true;
}

std::shared_ptr<VQDrawingCubicBezier> KRPlotCommand::splineFillPath(const VQ1DAdezDrawingInfo& info) {
    if (!cachedFilledSecondDerivative_ || !cachedFilledPath_) return nullptr;
    // The outline is built joined, so segments that meet end to end form one path to fill instead
    // of separate slivers.
    const bool alongY = fillMethod_->whichTagSelected() >= 10;
    auto node = VQDrawingCubicBezier::createWithArray(
        bezierOf(cachedFilledPath_, cachedFilledSecondDerivative_, info, alongY, true));
    if (!node) return nullptr;
    node->shouldFillCurve();
    // The region is widened by 4 on all sides, so that where the outline is simplified lies clear
    // of the graph's edge.
    return node->simplifyOutside(grown(info.graphRegion(), 4));
}

// Builds the picture from back to front: fill, curve, error bars, markers. It returns null when
// nothing of the plot's x range is visible, or when there is no clip rectangle.
KRPlotCommand::GroupPtr KRPlotCommand::splineForScale(const VQ1DAdezDrawingInfo& info) {
    const bool screen = !info.destinationIsResolutionIndependent();
    const Box2D& box = info.boundingBox();
    // The crop narrows the visible x range: a box from 0 to 10 with a crop from 2 to 20 leaves 2
    // to 10.
    const VQBoundingRange visible = VQBoundingRangeIntersection(VQBoundingRangeCreate(box.xmin, box.xmax), crop_->range());
    if (!visible.couldBeFound || visible.isEmpty || !cachedPlot_) return nullptr;
    const std::optional<VQRect> clip = clipRectangle(info, visible);
    if (!clip) return nullptr;
    lastCropWith_ = *clip;

    VQDrawingStyleCurve::Ptr line;
    if (lineStyle_->whichLineStyle() > 1 && visibleColor(lineStyle_->color()))
        if (auto style = lineStyle_->lineStyle()) line = style->changeLineJoin(0);

    auto plot = VQDrawingGroup::create();
    if (fillType_->fillSpecified() && cachedFilledSecondDerivative_ && cachedFilledPath_) {
        std::shared_ptr<VQDrawingCubicBezier> fill = splineFillPath(info);
        // The fill path and the error bars are remembered for the screen alone, so a
        // resolution-independent drawing does not replace them.
        if (screen) lastFillPath_ = fill;
        if (fill && !fill->isEmpty()) {
            if (fillType_->solidColor()) {
                fill->setCurveStyle(VQDrawingStyleCurve::color(fillType_->fillColor().color(), true));
                plot->addObject(fill);
            } else if (GroupPtr graphic = fillGraphicInside(fill, info)) {
                plot->addObject(graphic);
            }
        }
    }
    // The markers are placed before the curve is made, because the curve is cut under them, but
    // they are drawn last.
    const Markers m = markersFor(info, visible);
    if (line) {
        const bool alongY = fillMethod_->whichTagSelected() >= 10;
        auto curve = VQDrawingCubicBezier::createWithArray(
            bezierOf(cachedPlot_, cachedSecondDerivatives_, info, alongY, false));
        if (curve) curve = curve->simplifyOutside(info.graphRegion());
        // A long curve with a thick line is left to plotForScale, and the group gathered so far is
        // dropped. With 7000 control points a width of 1 goes there, while a width of 0.5 stays
        // here.
        if (curve && curve->howManyControlPoints() > 6000 && line->lineWidth() > 0.5) return plotForScale(info);
        if (curve && !curve->isEmpty()) {
            curve->setCurveStyle(line);
            curve->setMapping(info.xLinear(), info.shiftX(), info.scaleX(), info.yLinear(), info.shiftY(),
                              info.scaleY());
            plot->addObject(cutUnderMarkers(curve, m, line->color(), info));
        }
    }
    // The crop is set on the group of fill and curve. Bars and markers are added beside that
    // group, so this crop does not cut a marker at the edge.
    if (!plot->isEmpty()) plot->setCrop(VQDrawingPathRectangle::createWithRect(lastCropWith_));
    GroupPtr bars;
    if (errorBarsSelected()) {
        bars = computeErrorBarsCropWith(info, visible);
        if (screen) lastErrorBars_ = bars;
    }
    GroupPtr markers = drawMarkers(m, info);
    if (!bars && !markers) return plot;
    auto result = VQDrawingGroup::create();
    result->addObject(plot);
    if (bars) result->addObject(bars);
    if (markers) result->addObject(markers);
    return result;
}
