// The residuals of a fit at its points and the statistics from them (R²,
// RMSE, the sample size, the sums the confidence bands read), and the
// residual graphic of the panel: the residuals against x with the refit's,
// the outlier limits and a histogram of the residuals beside them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

namespace {

// Computes what a fit leaves over at its points and draws it in the panel.
// addResidualToInformation evaluates the fit block by block, keeps separate sums for each block,
// merges them and stores the residuals, their extremes and R², RMSE and the x sums on the
// KRFitResult. updateResidualGraphic later reads those stored values, together with those of the
// refit after outlier removal, and builds one group that it hands to residualGraph_. The two meet
// in that view: a failed evaluation clears its graphic, and drawing is skipped while a graphic is
// present. The helpers between them turn coordinate lists into paths and markers.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using ArrayPtr = KRFitCommand::ArrayPtr;

ArrayPtr arrayOf(int64_t n) { return VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(n)); }

}  // namespace

namespace {

// What one block of points adds to the sums of the residuals: Σw·r² and the
// count over finite residuals, Σw·response and Σw over the points in the
// mean, Σw and Σw·x over all, and the extremes of the finite residuals and x.
struct BlockSums {
    double squares = 0, finite = 0, response = 0, inMean = 0, weights = 0, wx = 0;
    // The extremes start inverted (+inf, -inf), so a block without a finite value changes nothing
    // when merged, and a pair still inverted at the end means that no finite value was seen.
    double r0 = HUGE_VAL, r1 = -HUGE_VAL, x0 = HUGE_VAL, x1 = -HUGE_VAL;
};

}  // namespace

// Works in two passes: the first stores the residuals and gathers the sums for the means, the
// second sums squares about those means. A fit that already has a residual is left as it is, so
// repeated calls cost nothing.
void KRFitCommand::addResidualToInformation(KRFitResult& fit) {
    if (fit.residual || !fit.xyUsedForFit || fit.xyUsedForFit->length() == 0) return;
    // Each point is one column of the array: x, y and, from three rows on, a weight. The row count
    // is therefore the stride from one point to the next.
    const int64_t rows = fit.xyUsedForFit->doubleArray().m();
    if (rows < 2) return;
    int64_t n = fit.xyUsedForFit->length() / rows;
    const double* p = fit.xyUsedForFit->constDoublePointer();
    const bool weighted = rows >= 3;
    const int32_t type = model();
    // On the logarithmic scale the residual is log10(y / f) and the mean is taken of log10(y), so
    // SSR and SST are measured in the same unit.
    const bool logarithmic = type == kExponential || type == kPower || fit.logarithmic;
    const bool loess = type == kLOESS;
    if (loess) {
        if (!fit.xIndexValues || !fit.computedY) return;
        // The local regression brings its own fitted values. The shorter length wins, and it must
        // be settled before the arrays and blocks below are sized from n.
        n = std::min(n, fit.computedY->length());
    } else {
        // Counts every point handed to the fit, whereas the divisor of sigma and RMSE further down
        // counts finite residuals.
        fit.setParameter("Sample Size", static_cast<double>(n));
    }
    const bool onLogX = type == kPower;
    const bool withX = type == kLinear || type == kExponential || type == kPower;
    const auto weight = [&](int64_t j) { return weighted ? p[j * rows + 2] : 1.0; };
    const auto response = [&](int64_t j) { return logarithmic ? std::log10(p[j * rows + 1]) : p[j * rows + 1]; };
    // A y of zero or below has no finite logarithm, so on that scale it stays out of the mean and
    // of the centred y sum. It still counts in the weights and the x sums.
    const auto inMean = [&](int64_t j) { return !logarithmic || p[j * rows + 1] > 0; };
    const auto xOf = [&](int64_t j) { return onLogX ? std::log10(p[j * rows]) : p[j * rows]; };

    // One pass: the fitted values block by block, the residuals and their sums.
    const ArrayPtr residual = arrayOf(n), values = logarithmic && !loess ? arrayOf(n) : residual;
    // Unless the scale is logarithmic and the model is not LOESS, r and v point at the same
    // memory: writing v[j] then writes the residual itself.
    double *r = residual->mutableDoublePointer(), *v = values->mutableDoublePointer();
    // Rounds up so that a last partial block has a slot too: 2 * kEvaluationBlock + 1 points need
    // three. Each block writes to its own slot, found by first / kEvaluationBlock, so first has to
    // be a multiple of the block size.
    std::vector<BlockSums> blocks(static_cast<size_t>((n + kEvaluationBlock - 1) / kEvaluationBlock));
    // Residuals on a linear scale (most models) take the loop below with the
    // weights and x known when it is compiled: the same sums in the same
    // order, without a test of the model at every point.
    const auto plainPass = [&](auto weightedFlag, auto xFlag) -> ValuesUse {
        constexpr bool W = decltype(weightedFlag)::value, X = decltype(xFlag)::value;
        constexpr int64_t R = W ? 3 : 2;
        // F holds the fitted values of this block alone, so it is indexed from the block's start,
        // while p and r are indexed over all points.
        return [&](int64_t first, int64_t end, const double* F) {
            BlockSums& s = blocks[static_cast<size_t>(first / kEvaluationBlock)];
            for (int64_t j = first; j < end; ++j) {
                const double x = p[j * R], y = p[j * R + 1], w = W ? p[j * R + 2] : 1.0, e = y - F[j - first];
                r[j] = e;
                // A residual that is not finite stays in the array at its index, which keeps r
                // aligned with the points, but is left out of the squares, the count and the
                // extremes.
                if (std::isfinite(e)) {
                    s.squares += w * e * e, s.finite += 1;
                    s.r0 = std::min(s.r0, e), s.r1 = std::max(s.r1, e);
                }
                s.response += w * y, s.inMean += w;
                s.weights += w;
                if constexpr (X) s.wx += w * x;
                if (std::isfinite(x)) s.x0 = std::min(s.x0, x), s.x1 = std::max(s.x1, x);
            }
        };
    };
    using Yes = std::true_type;
    using No = std::false_type;
    // The compiled loops assume a stride of exactly 2 or 3. Arrays with more rows take the general
    // pass, which steps by rows.
    const bool plain = !logarithmic && rows <= 3;
    const ValuesUse pass = !plain ? ValuesUse() : weighted ? (withX ? plainPass(Yes(), Yes()) : plainPass(Yes(), No()))
                                                                : (withX ? plainPass(No(), Yes()) : plainPass(No(), No()));
    const ValuesUse general = [&](int64_t first, int64_t end, const double* F) {
        BlockSums& s = blocks[static_cast<size_t>(first / kEvaluationBlock)];
        for (int64_t j = first; j < end; ++j) {
            const double x = p[j * rows], y = p[j * rows + 1], f = F[j - first], w = weight(j);
            // This must come before the finite test below: where v and r are one array, it is what
            // fills r[j]. On the logarithmic scale v keeps the plain difference and the next line
            // fills r, so y = 100 against f = 10 gives v = 90 and r = 1.
            v[j] = y - f;
            if (logarithmic && !loess) r[j] = std::log10(y / f);
            if (std::isfinite(r[j])) {
                s.squares += w * r[j] * r[j], s.finite += 1;
                s.r0 = std::min(s.r0, r[j]), s.r1 = std::max(s.r1, r[j]);
            }
            if (inMean(j)) s.response += w * response(j), s.inMean += w;
            s.weights += w;
            if (withX) s.wx += w * xOf(j);
            // The extremes take x itself even for the power model, whose mean uses log10(x),
            // because the residual graphic has a linear x axis.
            if (std::isfinite(x)) s.x0 = std::min(s.x0, x), s.x1 = std::max(s.x1, x);
        }
    };
    const ValuesUse& use = plain ? pass : general;
    if (loess) {
        const double* computed = fit.computedY->constDoublePointer();
        // The computed values lie in one long array, so the pointer is moved to the block's start
        // to match the indexing the passes expect.
        forEachEvaluationBlock(n, [&](int64_t first, int64_t end) { use(first, end, computed + first); });
    } else if (!evaluateExpressionFromAtPoints(fit, p, rows, n, use)) {
        // Without fitted values no residual is stored, so the guard at the top lets a later call
        // try again. The graphic is cleared so that it does not go on showing earlier residuals.
        residualGraph_->setGraphic(nullptr);
        return;
    }
    // Merging runs in block order after the pass, so the rounding of the totals does not depend on
    // the order in which blocks were worked on.
    BlockSums all;
    for (const BlockSums& s : blocks) {
        all.squares += s.squares, all.finite += s.finite, all.response += s.response, all.inMean += s.inMean;
        all.weights += s.weights, all.wx += s.wx;
        all.r0 = std::min(all.r0, s.r0), all.r1 = std::max(all.r1, s.r1);
        all.x0 = std::min(all.x0, s.x0), all.x1 = std::max(all.x1, s.x1);
    }
    // The y mean is divided by the weight of the points that entered it, which on the logarithmic
    // scale can be less than the weight of all points.
    const double SSR = all.squares, m = all.finite, yBar = all.response / all.inMean;
    const double xBar = withX ? all.wx / (weighted ? all.weights : static_cast<double>(n)) : 0;
    // The centred sums, once the means are known.
    const auto centred = [&](auto weightedFlag, auto xFlag) {
        constexpr bool W = decltype(weightedFlag)::value, X = decltype(xFlag)::value;
        constexpr int64_t R = W ? 3 : 2;
        return QXBlockSums(n, 2, [&](int64_t b, int64_t e, double* sum) {
            for (int64_t j = b; j < e; ++j) {
                const double w = W ? p[j * R + 2] : 1.0, dy = p[j * R + 1] - yBar;
                sum[0] += w * dy * dy;
                if constexpr (X) sum[1] += w * (p[j * R] - xBar) * (p[j * R] - xBar);
            }
        });
    };
    const auto centredGeneral = [&] {
        return QXBlockSums(n, 2, [&](int64_t b, int64_t e, double* sum) {
            for (int64_t j = b; j < e; ++j) {
                const double w = weight(j);
                if (inMean(j)) sum[0] += w * (response(j) - yBar) * (response(j) - yBar);
                if (withX) sum[1] += w * (xOf(j) - xBar) * (xOf(j) - xBar);
            }
        });
    };
    const std::vector<double> t = !plain    ? centredGeneral()
                                  : weighted ? (withX ? centred(Yes(), Yes()) : centred(Yes(), No()))
                                             : (withX ? centred(No(), Yes()) : centred(No(), No()));
    const double SST = t[0];
    if (withX) {
        fit.xAverage = xBar;
        fit.sumOfXSquares = t[1];
    }
    fit.sumOfResidualSquares = SSR;
    // A scale fit has no constant term, so its R² is measured against the sum of squares about
    // zero. For unweighted y of 1, 2, 3 the mean is 2 and SST is 2; adding 3 * 4 gives 14 = 1 + 4
    // + 9.
    const double total = fit.fitMethod == "Scale" ? SST + static_cast<double>(n) * yBar * yBar : SST;
    fit.setParameter("R\u00B2", 1 - SSR / total);
    fit.sigmaForResidual = std::sqrt(SSR / m);
    // A local regression fits no parameters: its RMSE is the residuals' own
    // root mean square; a formula's gives up one degree of freedom for each.
    const int64_t parameters = fit.numberOfParameters.value_or(0);
    // With SSR = 8, ten finite residuals and two parameters, sigma above is sqrt(8 / 10), about
    // 0.894, and RMSE is sqrt(8 / 8) = 1.
    fit.setParameter("RMSE", std::sqrt(SSR / (m - static_cast<double>(parameters))));
    const bool anyX = all.x0 <= all.x1, anyR = all.r0 <= all.r1;
    fit.minEvaluate = anyX ? all.x0 : 0, fit.maxEvaluate = anyX ? all.x1 : 0;
    fit.minResidual = anyR ? all.r0 : 0, fit.maxResidual = anyR ? all.r1 : 0;
    // Stored last, since a residual that is present marks the fit as done.
    fit.residual = residual;
    fit.residualValues = values;
}

// ---- the residual graphic ----

namespace {

using Group = std::shared_ptr<VQDrawingGroup>;

// Straight segments (x0, y0, x1, y1) in view coordinates as one path.
std::shared_ptr<VQDrawingPathFromObj> segments(const std::vector<double>& ends, const VQColor& color, double width) {
    if (ends.empty()) return nullptr;
    // One column of four numbers for each segment, so the length of ends must be a multiple of
    // four: eight numbers make two segments. The copy below writes every number of ends into this
    // array.
    MutableDoubleArray a(4, static_cast<long>(ends.size() / 4), 1);
    std::copy(ends.begin(), ends.end(), a.Pointer());
    auto node = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(a)));
    if (node) node->setCurveStyle(VQDrawingStyleCurve::createWithColor(color, width));
    return node;
}

std::shared_ptr<VQDrawingPathFromObj> polygon(const std::vector<_Point2D>& corners, const VQDrawingStyleCurve::Ptr& style) {
    // One column more than there are corners: the first holds 0 and the number of corners, the
    // rest are the points. Callers that want a closed shape repeat the first corner at the end.
    MutableDoubleArray a(2, static_cast<long>(corners.size()) + 1, 1);
    double* v = a.Pointer();
    v[0] = 0, v[1] = static_cast<double>(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) v[2 * i + 2] = corners[i].x, v[2 * i + 3] = corners[i].y;
    auto node = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(a)));
    if (node) node->setCurveStyle(style);
    return node;
}

// The points (x, value) with a finite value, in the view.
KRPointsMarkers::Points pointsOf(const ArrayPtr& x, const ArrayPtr& values, const VQ1DAdezDrawingInfo& info,
                                 double x0, double x1) {
    const int64_t n = std::min(x->length(), values->length());
    std::vector<double> xy;
    xy.reserve(static_cast<size_t>(2 * n));
    const double *X = x->constDoublePointer(), *V = values->constDoublePointer();
    for (int64_t i = 0; i < n; ++i)
        if (std::isfinite(V[i])) xy.push_back(X[i]), xy.push_back(V[i]);
    // Sized after filtering, because points with a value that is not finite were dropped above.
    MutableDoubleArray a(2, static_cast<long>(xy.size() / 2), 1);
    std::copy(xy.begin(), xy.end(), a.Pointer());
    auto data = VQContainerPointCollection2D::createWithObject(PointCollection2D(a));
    return KRPointsMarkers::mapPoints(data, VQBoundingRangeCreate(x0 - 1, x1 + 1), &info);
}

Group markers(const KRPointsMarkers::Points& mapped, double size, const VQColor& color, const VQRect& frame) {
    if (!mapped) return nullptr;
    const auto style = VQDrawingStyleCurve::color(color, true);
    // Above 4000 points the markers are drawn as a raster, which does not use the size passed in.
    if (mapped->numberOfPoints() > 4000) return KRPointsMarkers::rasterizedPoints(mapped, style, frame, nullptr);
    return KRPointsMarkers::createPoints(mapped, 2, size, nullptr, 1, true, true, style, nullptr, frame, 1, nullptr);
}

}  // namespace

// Builds the graphic when the panel shows it and none is set. A change to the fit therefore
// becomes visible once the old graphic has been cleared.
void KRFitCommand::updateResidualGraphic() {
    if (!residualVisible_ || !residualGraph_ || residualGraph_->graphic() || !fitResult_) return;
    const KRFitResult& fit = *fitResult_;
    const ArrayPtr at = fit.evaluateResidualAt();
    if (!at) return;
    double x0 = fit.minEvaluate.value_or(0), x1 = fit.maxEvaluate.value_or(0);
    double r0 = fit.minResidual.value_or(0), r1 = fit.maxResidual.value_or(0);
    const KRFitResult* again = fit.afterOutlierRemoval.get();
    // The axes cover the refit as well, so that its residuals share the scale of the first fit's.
    if (again && again->residual && again->residual->length() > 0) {
        x0 = std::min(x0, again->minEvaluate.value_or(x0)), x1 = std::max(x1, again->maxEvaluate.value_or(x1));
        r0 = std::min(r0, again->minResidual.value_or(r0)), r1 = std::max(r1, again->maxResidual.value_or(r1));
    }
    // Zero is always inside the range because the red zero line is drawn there. Residuals from -2
    // to 3 get a pad of 0.5 and an axis from -2.5 to 3.5.
    r0 = std::min(r0, 0.0), r1 = std::max(r1, 0.0);
    const double pad = (r1 - r0) / 10;
    r0 -= pad, r1 += pad;
    // A single x, or residuals that are all zero, would make the scales below divide by zero. The
    // negated tests also catch NaN.
    if (!(x1 > x0) || !(r1 > r0)) {
        residualGraph_->setGraphic(nullptr);
        return;
    }
    const double W = residualGraph_->frameSize().width, H = residualGraph_->frameSize().height;
    // The space on the left and below takes the tick labels, the space on the right the histogram.
    // A view 400 wide gives a frame from 40.5 to 300.5.
    const VQRect frame{40.5, 16.5, W - 140, H - 23};
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    const double sx = frame.width / (x1 - x0), sy = frame.height / (r1 - r0);
    // The shift is in data units and applies before the scale: (x0 + shift) * sx = frame.x, so x0
    // lands on the left edge and x1 on the right one.
    info->setXLinearShiftScale(frame.x / sx - x0, sx);
    info->setYLinearShiftScale(frame.y / sy - r0, sy);
    info->setGraphRegion(frame);
    info->setDrawRegion(frame);
    info->setBoundingBox(Box2D{x0, x1, r0, r1, 0});
    const auto X = [&](double v) { return info->transformX(v); };
    const auto Y = [&](double v) { return info->transformY(v); };
    const VQAxis::Ptr xAxis = VQAxis::linearAxis(x0, x1, frame.width, 30);
    const VQAxis::Ptr rAxis = VQAxis::linearAxis(r0, r1, frame.height, 15);
    const std::vector<double> xTicks = xAxis && xAxis->majorTickMarks() ? *xAxis->majorTickMarks() : std::vector<double>();
    const std::vector<double> rTicks = rAxis && rAxis->majorTickMarks() ? *rAxis->majorTickMarks() : std::vector<double>();

    auto group = VQDrawingGroup::createWithCapacity(10);
    std::vector<double> grid;
    for (double t : xTicks)
        if (t != x0 && t != x1) grid.insert(grid.end(), {X(t), Y(r0), X(t), Y(r1)});
    for (double t : rTicks)
        if (t != r0 && t != r1 && t != 0) grid.insert(grid.end(), {X(x0), Y(t), X(x1), Y(t)});
    if (auto node = segments(grid, VQColor::rgb(0.8, 0.8, 0.8), 0.5)) group->addObject(node);

    const VQColor black = VQColor::rgb(0, 0, 0), grey = VQColor::rgb(0.5, 0.5, 0.5);
    const double size = fit.residual->length() > 500 ? 3 : 4;
    if (auto points = markers(pointsOf(at, fit.residual, *info, x0, x1), size, black, frame)) group->addObject(points);
    const ArrayPtr againAt = again ? again->evaluateResidualAt() : nullptr;
    if (againAt && again->residualValues) {
        // Beyond 999 points the refit is drawn as one thin grey line through its points in array
        // order, left open, instead of markers.
        if (again->residualValues->length() > 999) {
            const KRPointsMarkers::Points mapped = pointsOf(againAt, again->residualValues, *info, -HUGE_VAL, HUGE_VAL);
            std::vector<_Point2D> line;
            const int count = mapped ? mapped->numberOfPoints() : 0;
            for (int i = 0; i < count; ++i) line.push_back(mapped->pointCollectionPointer()->Points()(i));
            if (line.size() > 1) group->addObject(polygon(line, VQDrawingStyleCurve::createWithColor(grey, 0.5)));
        } else if (auto points = markers(pointsOf(againAt, again->residualValues, *info, x0, x1), 4, grey, frame)) {
            group->addObject(points);
        }
    }
    const double left = frame.x, right = frame.x + frame.width, bottom = frame.y, top = frame.y + frame.height;
    group->addObject(polygon({{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}},
                             VQDrawingStyleCurve::createWithColor(black, 0.5)));
    group->addObject(segments({X(x0), Y(0), X(x1), Y(0)}, VQColor::rgb(1, 0, 0), 0.5));
    if (fit.removeResidualsOutside) {
        // A limit outside the axis is skipped: with an axis from -1.5 to 2.5 and a distance of 2,
        // just the upper line appears.
        std::vector<double> limits;
        for (double d : {*fit.removeResidualsOutside, -*fit.removeResidualsOutside})
            if (d > r0 && d < r1) limits.insert(limits.end(), {left, Y(d), right, Y(d)});
        if (auto node = segments(limits, VQColor::rgb(0, 0.6, 0), 0.5)) group->addObject(node);
    }

    auto labels = VQDrawingGroup::create();
    const auto font = VQDrawingStyleFont::styleWithFont("Helvetica", 8, black);
    if (auto f = VQNumberFormatter::formatterForTickLabels(xTicks, 1))
        for (double t : xTicks)
            if (auto text = VQDrawingExpressionText::stringAtPoint(f->convertNumber(t), {X(t), bottom - 5}, font, 2, 0))
                labels->addObject(text);
    if (auto f = VQNumberFormatter::formatterForTickLabels(rTicks, 1))
        for (double t : rTicks)
            if (auto text = VQDrawingExpressionText::stringAtPoint(f->convertNumber(t), {left - 3, Y(t)}, font, 1, 1))
                labels->addObject(text);
    group->addObject(labels);

    // The histogram: bin k holds the residuals whose value over the bin width rounds to k.
    const double strip = W - 102, binWidth = (r1 - r0) / 20;
    // For an axis from -2.5 to 3.5 the bin width is 0.3, k0 is -8 and k1 is 12, which makes 21
    // bins. Bin 0 is centred on zero and spans -0.15 to 0.15.
    const long k0 = std::lround(r0 / binWidth), k1 = std::lround(r1 / binWidth);
    std::vector<double> counts(static_cast<size_t>(k1 - k0 + 1), 0.0);
    const double* r = fit.residual->constDoublePointer();
    for (int64_t i = 0; i < fit.residual->length(); ++i) {
        if (!std::isfinite(r[i])) continue;
        const long k = std::lround(r[i] / binWidth);
        // The range test keeps the index inside counts, whose first entry belongs to bin k0.
        if (k >= k0 && k <= k1) counts[static_cast<size_t>(k - k0)] += 1;
    }
    double largest = *std::max_element(counts.begin(), counts.end());
    // Avoids 0 / 0 in the bar lengths when no residual was counted.
    if (largest == 0) largest = 1;
    std::vector<_Point2D> outline{{strip, Y((k0 - 0.5) * binWidth)}};
    for (long k = k0; k <= k1; ++k) {
        // The fullest bin reaches 88 units: with a largest count of 20, a bin of 5 reaches 22. An
        // empty bin stays on the base line, so one outline can run through all bins.
        const double reach = strip + counts[static_cast<size_t>(k - k0)] * 88 / largest;
        outline.push_back({reach, Y((k - 0.5) * binWidth)});
        outline.push_back({reach, Y((k + 0.5) * binWidth)});
    }
    outline.push_back({strip, Y((k1 + 0.5) * binWidth)});
    outline.push_back(outline.front());
    group->addObject(polygon(outline, VQDrawingStyleCurve::color(VQColor::rgb(0.8, 0.8, 0.8), true)));
    group->addObject(segments({strip, Y(0), strip + 88, Y(0)}, VQColor::rgb(1, 0, 0), 0.5));
    group->setGroupFrame(VQRect{0, 0, W, H});
    // From here on the guard at the top returns early until the graphic is cleared.
    residualGraph_->setGraphic(group);
}
