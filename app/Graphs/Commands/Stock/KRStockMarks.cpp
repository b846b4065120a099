/*
 * Turns stock records into line segments and candlestick boxes, then into a styled drawing group.
 * KRStockBuildMarks filters and maps the records through the functions in its input and gathers
 * plain coordinates. KRStockAssembleMarks takes that result and knows nothing of data or axes, so
 * all choices about what is visible are made in the first step.
 */
#include "app/Graphs/Commands/Stock/KRStockMarks.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Stock/KRStockCommand.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

KRStockMarks KRStockBuildMarks(const KRStockMarkInput& in) {
    KRStockMarks marks;
    const KRStockRecords& r = *in.records;
    const bool bars = in.drawingType == 2;
    marks.segments.reserve(r.count() * (bars ? 3 : 1));
    // Side is -1 for the open, to the left, and 1 for the close. The tick's end is t drawing units
    // from X when k is 3; otherwise half of wd is added to the date before mapping.
    auto tick = [&](double X, double value, double date, double side) {
        const double Y = in.mapY(value);
        if (!std::isfinite(Y) || !in.tickAllowed(value, Y)) return;
        const double end = in.k == 3 ? X + side * in.t : in.mapX(date + side * in.wd / 2);
        if (std::isfinite(end)) marks.segments.push_back({X, Y, end, Y});
    };
    for (size_t i = 0; i < r.count(); ++i) {
        const double date = r.date(i);
        // Written as a negation so that a NaN date is left out as well.
        if (!(date >= in.xmin && date <= in.xmax)) continue;
        const double X = in.mapX(date), YL = in.mapY(r.low(i)), YH = in.mapY(r.high(i));
        if (in.skip(r.low(i), r.high(i), YL, YH)) continue;
        // On an axis that runs downwards the low lies above the high: the line runs between them either way.
        const double a = std::clamp(std::min(YL, YH), in.lineLo, in.lineHi);
        const double b = std::clamp(std::max(YL, YH), in.lineLo, in.lineHi);
        // Clamping folds a line wholly outside the limits into a point: with limits 0 and 200,
        // ends at 250 and 300 both become 200 and nothing is drawn.
        if (a != b && in.lineAt(X)) marks.segments.push_back({X, a, X, b});
        const double open = r.open(i), close = r.close(i);
        if (bars) {
            tick(X, open, date, -1);
            tick(X, close, date, 1);
            continue;
        }
        // A box needs both values; with one missing, only the low-high line remains.
        if (!std::isfinite(open) || !std::isfinite(close)) continue;
        const double YO = in.mapY(open), YC = in.mapY(close);
        // Boxes in data units are inset by half the pen width plus 1 on each side: edges at 100
        // and 120 with a pen of 2 give 102 to 118, which keeps neighbours apart. Equal open and
        // close count as falling.
        const double left = in.k == 3 ? X - in.t : in.mapX(date - in.wd / 2) + in.sw / 2 + 1;
        const double right = in.k == 3 ? X + in.t : in.mapX(date + in.wd / 2) - in.sw / 2 - 1;
        (close > open ? marks.rising : marks.falling)
            .add({{left, YO}, {right, YO}, {right, YC}, {left, YC}, {left, YO}});
    }
    return marks;
}

std::shared_ptr<VQDrawingGroup> KRStockAssembleMarks(const KRStockMarks& marks, const VQDrawingStyleCurve::Ptr& outline,
                                                     const VQDrawingStyleCurve::Ptr& risingFill,
                                                     const VQDrawingStyleCurve::Ptr& fallingFill) {
    if (marks.segments.empty()) return nullptr;
    auto group = VQDrawingGroup::createWithCapacity(4);
    // Each segment fills one column of four: start x, start y, end x, end y.
    MutableDoubleArray segments(4, long(marks.segments.size()), 1);
    for (size_t s = 0; s < marks.segments.size(); ++s)
        for (long c = 0; c < 4; ++c) segments(c, long(s)) = marks.segments[s][size_t(c)];
    if (auto lines = VQDrawingPathLineCollection::createLines(VQDoubleArrayContainer::createArrayWithMutableObject(segments),
                                                              nullptr)) {
        lines->setStyle(outline);
        group->addObject(lines);
    }
    for (const auto& [loops, fill] : {std::pair{&marks.rising, risingFill}, std::pair{&marks.falling, fallingFill}}) {
        if (loops->empty()) continue;
        // The fill and the outline are two objects made from the same path, with the fill added
        // first.
        auto path = VQContainerPath2D::createPathFromObject(loops->path());
        if (auto filled = VQDrawingPathFromObj::createFromPath(path)) {
            filled->setStyle(fill);
            group->addObject(filled);
        }
        if (auto outlined = VQDrawingPathFromObj::createFromPath(path)) {
            outlined->setStyle(outline);
            group->addObject(outlined);
        }
    }
    return group;
}
