// The whole area between a smooth line and a second smooth curve (or a
// level), uncut where they cross: one closed outline per stretch of rows,
// the first curve forward, a connection, the second curve (or the level)
// back and a closing side, split into pieces of monotone x and given the
// second derivatives of their splines. With bridged gaps a stretch runs on
// over rows where only one of the curves has a value. Also the exchange of
// x and y in a result, for fills computed with the axes exchanged.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include <cmath>
#include <vector>

#include "app/Graphs/Commands/LinePlot/KRPlotFillRows.h"
#include "app/Graphs/Commands/LinePlot/KRPlotSplineOutline.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Variables/1D/Plot1D/Plot1DAlgorithms.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/Plot1DSpline.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

// A point before any exchange of axes: t is the independent coordinate and v the value. Only put()
// decides which of them is written as x.
struct Pair {
    double t, v;
};

}  // namespace

// Collects the points of both curves while rows are usable and writes one closed outline when a
// row ends the stretch. Everything is computed in t and v, so the same code serves vertical and
// horizontal fills.
Plot1D KRSplineOutlineOfStretches(const KRFillRows& rows, const KRSplineOutlineOptions& o) {
    auto t = [&](int64_t i) { return rows.t[i] + o.shiftT; };
    auto f = [&](int64_t i) { return rows.f[i] + o.shiftV; };
    auto common = [&](int64_t i) {
        return rows.t.includes(i) && rows.maskKeeps(i) && std::isfinite(t(i)) && (o.tLinear || t(i) > 0);
    };
    auto usable1 = [&](int64_t i) {
        return common(i) && rows.f.includes(i) && std::isfinite(f(i)) && (o.vLinear || f(i) > 0);
    };
    double level = o.level;
    // A level of 0 has no place on a logarithmic axis, so the first usable value of the curve
    // replaces the given level. Values 5, 2, 8 give the level 5; with no usable value it is 1.
    if (!rows.hasG && !o.vLinear) {
        level = 1;
        for (int64_t i = 0; i < rows.count; ++i)
            if (usable1(i)) {
                level = f(i);
                break;
            }
    }
    auto g = [&](int64_t i) { return rows.hasG ? rows.g[i] + o.shiftV : level; };
    // Without a second column the level counts as a value in each row with a usable t, so with
    // bridged gaps the baseline also spans rows where the first curve has none.
    auto usable2 = [&](int64_t i) {
        return common(i) && (!rows.hasG || rows.g.includes(i)) && std::isfinite(g(i)) && (o.vLinear || g(i) > 0);
    };

    Plot1DArrayBuilder out(static_cast<size_t>(5 * rows.count + 3));
    auto put = [&](Pair p) { o.exchange ? out.add(p.v, p.t) : out.add(p.t, p.v); };
    auto segment = [&](std::initializer_list<Pair> points) {
        for (const Pair& p : points) put(p);
        out.close();
    };
    std::vector<Pair> forward, back;
    auto closeStretch = [&] {
        // A stretch needs a point of each curve and more than one of the second.
        if (!forward.empty() && back.size() >= 2) {
            for (const Pair& p : forward) put(p);
            out.close();
            // Both lists are in row order, so their last points are the far ends, which the
            // connection joins before the way back.
            const Pair lf = forward.back(), lb = back.back();
            // Ends that coincide need no connection, unless the caller asks for a side in each
            // outline.
            if (o.alwaysConnect || lf.t != lb.t || lf.v != lb.v) segment({lf, lb});
            if (rows.hasG) {
                for (auto p = back.rbegin(); p != back.rend(); ++p) put(*p);
                out.close();
            } else {
                // The level is constant, so one straight segment from the last to the first point
                // replaces the whole way back.
                segment({lb, back.front()});
            }
            segment({back.front(), forward.front()});
        }
        // The lists are emptied even when nothing was written, so a stretch that is too short
        // cannot run into the next one.
        forward.clear();
        back.clear();
    };
    for (int64_t i = 0; i < rows.count; ++i) {
        const bool one = usable1(i), two = usable2(i);
        // Without bridging a row needs both values; with bridging either one is enough, and only a
        // row with neither ends the stretch.
        if (!((one && (o.bridgeGaps || two)) || (o.bridgeGaps && two))) {
            closeStretch();
            continue;
        }
        if (one) forward.push_back({t(i), f(i)});
        if (two) back.push_back({t(i), g(i)});
    }
    // The last stretch has no unusable row after it to close it.
    closeStretch();
    return Plot1D(out.array());
}

KRPlotCommand::SplineFill KRSplineOutlineWithDerivatives(const Plot1D& outline, bool xLinear, bool yLinear,
                                                         bool alongY, int splineType) {
    auto container = VQContainerPlot1D::createFromObject(outline);
    // The way back runs against the direction of the first curve, and a spline needs its
    // independent coordinate in one direction, so the split must come before the derivatives.
    KRPlotCommand::PlotPtr split = alongY ? KRPlotCommand::splitPlotIntoIncreasingValueComponents(container)
                                          : KRPlotCommand::splitPlotIntoIncreasingComponents(container);
    Plot1D base = split ? split->plot() : outline;
    // Logarithms are taken only for the derivatives, which therefore belong to the curve in
    // logarithmic coordinates. The path returned beside them stays in data units.
    if (!xLinear && !yLinear)
        base = LogXY(base);
    else if (!xLinear)
        base = LogX(base);
    else if (!yLinear)
        base = LogY(base);
    // Spline type 1 takes the natural spline; any other value takes the one with approximated end
    // slopes.
    const bool natural = splineType == 1;
    const Plot1D second = alongY ? (natural ? SecondDerivativesNormalSplineYDirection(base)
                                            : SecondDerivativesApproximateEndSlopeYDirection(base))
                                 : (natural ? SecondDerivativesNormalSplineXDirection(base)
                                            : SecondDerivativesApproximateEndSlopeXDirection(base));
    return {split, VQContainerPlot1D::createFromObject(second)};
}

std::optional<KRPlotCommand::SplineFill>
KRPlotCommand::splineFillBridgeGapsXColY1ColY2ColCachedMaskXLinearYLinearShiftXShiftYY0SplineType(
    bool bridgeGaps, const KRColumnLink* xCol, const KRColumnLink* y1Col, const KRColumnLink* y2Col,
    const MaskPtr& cachedMask, bool xLinear, bool yLinear, double shiftX, double shiftY, double y0, int splineType) {
    const KRFillRows rows = KRReadFillRows(xCol, y1Col, y2Col, cachedMask.get());
    if (rows.count == 0) return std::nullopt;
    KRSplineOutlineOptions o;
    o.shiftT = shiftX, o.shiftV = shiftY;
    o.tLinear = xLinear, o.vLinear = yLinear;
    o.level = y0;
    o.bridgeGaps = bridgeGaps;
    return KRSplineOutlineWithDerivatives(KRSplineOutlineOfStretches(rows, o), xLinear, yLinear, false, splineType);
}

std::optional<KRPlotCommand::SplineFill> KRPlotCommand::swapXYInResult(const std::optional<SplineFill>& result) {
    if (!result) return std::nullopt;
    if (!result->path || !result->derivatives) {
        VQMessageCenter::addMessage("derivative or path is nil, please report");
        return std::nullopt;
    }
    const Plot1D path = result->path->plot(), second = result->derivatives->plot();
    // Without matching columns there is nothing to pair, so the two plots are handed back
    // unexchanged.
    if (path.IsEmpty() || second.NumberOfColumns() != path.NumberOfColumns())
        return SplineFill{VQContainerPlot1D::createFromObject(path), VQContainerPlot1D::createFromObject(second)};
    // The exchange works on copies, which leaves the plots in the given result as they were.
    MutableDoubleArray p = path.data().Copy(), d = second.data().Copy();
    double* pv = p.Pointer();
    double* dv = d.Pointer();
    ForEachPlot1DSegment(p, [&](const Plot1DSegment& s) {
        // Only columns inside segments are exchanged; those between segments keep their contents.
        for (long c = s.first(); c <= s.last(); ++c) {
            const double x = pv[2 * c], y = pv[2 * c + 1];
            pv[2 * c] = y;
            pv[2 * c + 1] = x;
            // The derivative plot repeats the path's first coordinate, so that one must follow the
            // exchange while the second derivative stays in place. A path point (2, 7) with
            // derivative column (2, 0.5) becomes (7, 2) with (7, 0.5).
            dv[2 * c] = y;
        }
    });
    return SplineFill{VQContainerPlot1D::createFromObject(Plot1D(p)),
                      VQContainerPlot1D::createFromObject(Plot1D(d))};
}
