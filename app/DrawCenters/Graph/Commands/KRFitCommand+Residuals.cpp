// The residuals of a fit at its points and the statistics from them (R²,
// RMSE, the sample size, the sums the confidence bands read), and the
// residual graphic of the panel: the residuals against x with the refit's,
// the outlier limits and a histogram of the residuals beside them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/DrawCenters/Graph/Commands/KRFitCommand.h"
#include "app/DrawCenters/Graph/Commands/Markers/KRPointsMarkers.h"
#include "app/Views/MBGraphicView.h"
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

// Stands for a statistic that has no value, such as the RMSE of a fit without parameters.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t kChunk = int64_t(1) << 16;

using ArrayPtr = KRFitCommand::ArrayPtr;

ArrayPtr arrayOf(int64_t n) { return VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(n)); }

// The smallest and largest finite value (0 and 0 when there is none).
std::pair<double, double> finiteExtremes(const double* v, int64_t n) {
    // At least one chunk is kept even for n = 0, because the extremes of lo and hi are
    // dereferenced below and an empty vector has none.
    const int chunks = std::max(1, QXChunkCountFor(n, kChunk));
    // Each chunk writes only its own slot. A slot whose chunk holds no finite value keeps +∞ and
    // −∞, which cannot win the final minimum or maximum.
    std::vector<double> lo(static_cast<size_t>(chunks), HUGE_VAL), hi(static_cast<size_t>(chunks), -HUGE_VAL);
    QXRunChunks(n, chunks, [&](int64_t b, int64_t e, int c) {
        double a = HUGE_VAL, z = -HUGE_VAL;
        for (int64_t i = b; i < e; ++i)
            if (std::isfinite(v[i])) a = std::min(a, v[i]), z = std::max(z, v[i]);
        lo[static_cast<size_t>(c)] = a, hi[static_cast<size_t>(c)] = z;
    });
    const double a = *std::min_element(lo.begin(), lo.end()), z = *std::max_element(hi.begin(), hi.end());
    // a ≤ z fails only when no finite value was met: {NaN, 3, −2} gives (−2, 3), while {NaN, NaN}
    // leaves +∞ > −∞ and gives (0, 0).
    return a <= z ? std::pair{a, z} : std::pair{0.0, 0.0};
}

// Calls work(j) once for each j below n, in chunks that may run side by side, so work may write
// only what belongs to its own j.
template <class Work>
void inChunks(int64_t n, Work&& work) {
    QXRunChunks(n, QXChunkCountFor(n, kChunk), [&](int64_t b, int64_t e, int) {
        for (int64_t j = b; j < e; ++j) work(j);
    });
}

}  // namespace

void KRFitCommand::addResidualToInformation(KRFitResult& fit) {
    // A fit that already has residuals is left as it is, so the statistics are worked out once per
    // result. The residual is assigned only near the end, after the early returns, so a fit that
    // stopped at one of them can be tried again.
    if (fit.residual || !fit.xyUsedForFit || fit.xyUsedForFit->length() == 0) return;
    // Each point takes `rows` consecutive values: x, y and, from three rows on, a weight. With
    // rows = 3, point 2 has its x at p[6], its y at p[7] and its weight at p[8].
    const int64_t rows = fit.xyUsedForFit->doubleArray().m();
    if (rows < 2) return;
    int64_t n = fit.xyUsedForFit->length() / rows;
    const double* p = fit.xyUsedForFit->constDoublePointer();
    const bool weighted = rows >= 3;
    const int32_t type = model();
    const bool logarithmic = type == kExponential || type == kPower || fit.logarithmic;

    ArrayPtr x = arrayOf(n);
    double* X = x->mutableDoublePointer();
    inChunks(n, [&](int64_t j) { X[j] = p[j * rows]; });
    ArrayPtr residual, values;
    // LOESS has no expression to evaluate; its fitted values are already in computedY. When there
    // are fewer of them than points, n shrinks, and every sum below covers only the points that
    // have a fitted value.
    if (type == kLOESS) {
        if (!fit.xIndexValues || !fit.computedY) return;
        n = std::min(n, fit.computedY->length());
        residual = arrayOf(n);
        const double* f = fit.computedY->constDoublePointer();
        double* r = residual->mutableDoublePointer();
        for (int64_t j = 0; j < n; ++j) r[j] = p[j * rows + 1] - f[j];
        values = residual;
    } else {
        fit.setParameter("Sample Size", static_cast<double>(n));
        const ArrayPtr f = evaluateExpressionFromAtLocations(fit, x);
        if (!f) {
            // Without fitted values there are no residuals, so the panel's graphic is dropped too,
            // and fit.residual stays unset.
            residualGraph_->setGraphic(nullptr);
            return;
        }
        residual = arrayOf(n);
        // Outside logarithmic mode both pointers lead to the same array, so writing v[j] below
        // also fills r[j]. Logarithmic mode needs two: r for the statistics, v for the plain
        // differences.
        values = logarithmic ? arrayOf(n) : residual;
        double *r = residual->mutableDoublePointer(), *v = values->mutableDoublePointer();
        // Fewer fitted values than points leave residuals of 0.
        const double* F = f->length() >= n ? f->constDoublePointer() : nullptr;
        inChunks(n, [&](int64_t j) {
            const double y = p[j * rows + 1];
            v[j] = F ? y - F[j] : 0.0;
            // This equals log10(y) − log10(F) when both are positive: y = 100 and F = 10 give v =
            // 90 but r = 1. A ratio of zero or below gives −∞ or NaN, which the sums skip.
            if (logarithmic) r[j] = F ? std::log10(y / F[j]) : 0.0;
        });
    }

    // Σw·r², finite residuals; Σw·response, Σw over the points in the mean.
    const double* r = residual->constDoublePointer();
    const auto weight = [&](int64_t j) { return weighted ? p[j * rows + 2] : 1.0; };
    const auto response = [&](int64_t j) { return logarithmic ? std::log10(p[j * rows + 1]) : p[j * rows + 1]; };
    const auto inMean = [&](int64_t j) { return !logarithmic || p[j * rows + 1] > 0; };
    // The slots hold Σw·r², the unweighted count of finite residuals, Σw·response, Σw over the
    // points in the mean, and Σw over all points. In logarithmic mode a y of zero or below stays
    // out of the mean, since one −∞ or NaN response would spoil it.
    const std::vector<double> s = QXBlockSums(n, 5, [&](int64_t b, int64_t e, double* sum) {
        for (int64_t j = b; j < e; ++j) {
            const double w = weight(j);
            if (std::isfinite(r[j])) sum[0] += w * r[j] * r[j], sum[1] += 1;
            if (inMean(j)) sum[2] += w * response(j), sum[3] += w;
            sum[4] += w;
        }
    });
    const double SSR = s[0], m = s[1], yBar = s[2] / s[3], allWeights = s[4];
    const bool onLogX = type == kPower;
    const bool withX = type == kLinear || type == kExponential || type == kPower;
    // A power law is a straight line in log x against log y, so its mean and spread of x are taken
    // over log10(x); linear and exponential fits use x itself.
    const auto xOf = [&](int64_t j) { return onLogX ? std::log10(X[j]) : X[j]; };
    double xBar = 0;
    if (withX) {
        const std::vector<double> sx = QXBlockSums(n, 1, [&](int64_t b, int64_t e, double* sum) {
            for (int64_t j = b; j < e; ++j) sum[0] += weight(j) * xOf(j);
        });
        xBar = sx[0] / (weighted ? allWeights : static_cast<double>(n));
    }
    // A second pass is needed because the squared deviations are measured from yBar and xBar,
    // which are known only after the first sums are complete.
    const std::vector<double> t = QXBlockSums(n, 2, [&](int64_t b, int64_t e, double* sum) {
        for (int64_t j = b; j < e; ++j) {
            const double w = weight(j);
            if (inMean(j)) sum[0] += w * (response(j) - yBar) * (response(j) - yBar);
            if (withX) sum[1] += w * (xOf(j) - xBar) * (xOf(j) - xBar);
        }
    });
    const double SST = t[0];
    if (withX) {
        fit.xAverage = xBar;
        fit.sumOfXSquares = t[1];
    }
    fit.sumOfResidualSquares = SSR;
    // "Scale" measures R² against zero instead of against the mean. Without weights, and with
    // every point in the mean, SST + n·ȳ² is Σy²: for y = 1 and 3, SST = 2 and ȳ = 2, so the total
    // is 2 + 2·4 = 10 = 1 + 9.
    const double total = fit.fitMethod == "Scale" ? SST + static_cast<double>(n) * yBar * yBar : SST;
    fit.setParameter("R\u00B2", 1 - SSR / total);
    fit.sigmaForResidual = std::sqrt(SSR / m);
    const int64_t parameters = fit.numberOfParameters.value_or(0);
    // The RMSE divides by the degrees of freedom, while sigmaForResidual above divides by the
    // count alone. With SSR = 8, m = 10 and 2 parameters the RMSE is √(8/8) = 1 and sigma √0.8 ≈
    // 0.894. An unset or zero number of parameters gives NaN.
    fit.setParameter("RMSE", parameters == 0 ? kNaN : std::sqrt(SSR / (m - static_cast<double>(parameters))));

    const auto [x0, x1] = finiteExtremes(X, n);
    const auto [r0, r1] = finiteExtremes(r, n);
    fit.minEvaluate = x0, fit.maxEvaluate = x1, fit.minResidual = r0, fit.maxResidual = r1;
    fit.residual = residual;
    fit.residualValues = values;
    // x was filled for all points before LOESS could lower n, so it is cropped here to keep
    // positions and residuals the same length.
    fit.evaluateResidualAt = x->length() == n ? x : x->cropLengthTo(static_cast<uint64_t>(n));
    // Starts as the identity: entry j refers to residual j.
    fit.residualIndex = VQIntArrayContainer::createArrayOfLength(n);
    int32_t* index = fit.residualIndex->mutableIntPointer();
    inChunks(n, [&](int64_t j) { index[j] = static_cast<int32_t>(j); });
}

// ---- the residual graphic ----

namespace {

using Group = std::shared_ptr<VQDrawingGroup>;

// Straight segments (x0, y0, x1, y1) in view coordinates as one path.
std::shared_ptr<VQDrawingPathFromObj> segments(const std::vector<double>& ends, const VQColor& color, double width) {
    if (ends.empty()) return nullptr;
    MutableDoubleArray a(4, static_cast<long>(ends.size() / 4), 1);
    std::copy(ends.begin(), ends.end(), a.Pointer());
    auto node = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(a)));
    if (node) node->setCurveStyle(VQDrawingStyleCurve::createWithColor(color, width));
    return node;
}

// The first column is a header (0, number of corners) and the corners follow, so five corners make
// six columns. Nothing is closed here: a caller that wants a closed shape repeats its first corner
// at the end.
std::shared_ptr<VQDrawingPathFromObj> polygon(const std::vector<_Point2D>& corners, const VQDrawingStyleCurve::Ptr& style) {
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
    // The shorter of the two arrays sets the count, so neither is read past its end.
    const int64_t n = std::min(x->length(), values->length());
    std::vector<double> xy;
    xy.reserve(static_cast<size_t>(2 * n));
    const double *X = x->constDoublePointer(), *V = values->constDoublePointer();
    for (int64_t i = 0; i < n; ++i)
        if (std::isfinite(V[i])) xy.push_back(X[i]), xy.push_back(V[i]);
    MutableDoubleArray a(2, static_cast<long>(xy.size() / 2), 1);
    std::copy(xy.begin(), xy.end(), a.Pointer());
    auto data = VQContainerPointCollection2D::createWithObject(PointCollection2D(a));
    return KRPointsMarkers::mapPoints(data, VQBoundingRangeCreate(x0 - 1, x1 + 1), &info);
}

Group markers(const KRPointsMarkers::Points& mapped, double size, const VQColor& color, const VQRect& frame) {
    if (!mapped) return nullptr;
    const auto style = VQDrawingStyleCurve::color(color, true);
    // Above 4000 points the markers are rasterized instead of being created as point objects.
    if (mapped->numberOfPoints() > 4000) return KRPointsMarkers::rasterizedPoints(mapped, style, frame, nullptr);
    return KRPointsMarkers::createPoints(mapped, 2, size, nullptr, 1, true, true, style, nullptr, frame, 1, nullptr);
}

}  // namespace

void KRFitCommand::updateResidualGraphic() {
    // An existing graphic is kept. To have the panel redrawn after a change, its graphic must be
    // cleared first; otherwise this returns at once.
    if (!residualVisible_ || !residualGraph_ || residualGraph_->graphic() || !fitResult_) return;
    const KRFitResult& fit = *fitResult_;
    if (!fit.residual || !fit.evaluateResidualAt) return;
    double x0 = fit.minEvaluate.value_or(0), x1 = fit.maxEvaluate.value_or(0);
    double r0 = fit.minResidual.value_or(0), r1 = fit.maxResidual.value_or(0);
    const KRFitResult* again = fit.afterOutlierRemoval.get();
    // The axes are widened to take in the refit's residuals as well, so both sets share one scale.
    // An extreme the refit lacks falls back to the current bound and changes nothing.
    if (again && again->residual && again->residual->length() > 0) {
        x0 = std::min(x0, again->minEvaluate.value_or(x0)), x1 = std::max(x1, again->maxEvaluate.value_or(x1));
        r0 = std::min(r0, again->minResidual.value_or(r0)), r1 = std::max(r1, again->maxResidual.value_or(r1));
    }
    // Zero is forced into the range so that the zero line can be drawn, then a tenth is added at
    // both ends. Residuals from 2 to 8 give 0 to 8, a pad of 0.8 and a final range of −0.8 to 8.8.
    r0 = std::min(r0, 0.0), r1 = std::max(r1, 0.0);
    const double pad = (r1 - r0) / 10;
    r0 -= pad, r1 += pad;
    // Written as negated comparisons so that NaN bounds stop here too. Equal bounds, from a single
    // x or from residuals that are all 0, would divide by zero in the scales below.
    if (!(x1 > x0) || !(r1 > r0)) {
        residualGraph_->setGraphic(nullptr);
        return;
    }
    const double W = residualGraph_->frameSize().width, H = residualGraph_->frameSize().height;
    const VQRect frame{40.5, 16.5, W - 140, H - 23};
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    const double sx = frame.width / (x1 - x0), sy = frame.height / (r1 - r0);
    // The shift is in data units and comes before the scale: (x0 + frame.x / sx − x0)·sx =
    // frame.x, so x0 falls on the left edge of the frame and x1 on its right edge. The y shift
    // does the same for r0 and r1.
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
    // Ticks on the bounds get no grid line because the frame is drawn there, and the tick at 0
    // gets none because the red zero line takes its place.
    std::vector<double> grid;
    for (double t : xTicks)
        if (t != x0 && t != x1) grid.insert(grid.end(), {X(t), Y(r0), X(t), Y(r1)});
    for (double t : rTicks)
        if (t != r0 && t != r1 && t != 0) grid.insert(grid.end(), {X(x0), Y(t), X(x1), Y(t)});
    if (auto node = segments(grid, VQColor::rgb(0.8, 0.8, 0.8), 0.5)) group->addObject(node);

    const VQColor black = VQColor::rgb(0, 0, 0), grey = VQColor::rgb(0.5, 0.5, 0.5);
    const double size = fit.residual->length() > 500 ? 3 : 4;
    if (auto points = markers(pointsOf(fit.evaluateResidualAt, fit.residual, *info, x0, x1), size, black, frame))
        group->addObject(points);
    if (again && again->residualValues && again->evaluateResidualAt) {
        // From 1000 residuals on, the refit is drawn as one thin grey line through its points in
        // array order instead of as markers. Fewer than two mapped points make no line.
        if (again->residualValues->length() > 999) {
            const KRPointsMarkers::Points mapped = pointsOf(again->evaluateResidualAt, again->residualValues, *info,
                                                            -HUGE_VAL, HUGE_VAL);
            std::vector<_Point2D> line;
            const int count = mapped ? mapped->numberOfPoints() : 0;
            for (int i = 0; i < count; ++i) line.push_back(mapped->pointCollectionPointer()->Points()(i));
            if (line.size() > 1) group->addObject(polygon(line, VQDrawingStyleCurve::createWithColor(grey, 0.5)));
        } else if (auto points = markers(pointsOf(again->evaluateResidualAt, again->residualValues, *info, x0, x1), 4,
                                         grey, frame)) {
            group->addObject(points);
        }
    }
    const double left = frame.x, right = frame.x + frame.width, bottom = frame.y, top = frame.y + frame.height;
    group->addObject(polygon({{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}},
                             VQDrawingStyleCurve::createWithColor(black, 0.5)));
    group->addObject(segments({X(x0), Y(0), X(x1), Y(0)}, VQColor::rgb(1, 0, 0), 0.5));
    // The outlier limit is a distance from zero, so it gives a line on either side. Each is drawn
    // only if it lies inside the range: a limit of 3 in a range of −2 to 4 shows only the line at
    // +3.
    if (fit.removeResidualsOutside) {
        std::vector<double> limits;
        for (double d : {*fit.removeResidualsOutside, -*fit.removeResidualsOutside})
            if (d > r0 && d < r1) limits.insert(limits.end(), {left, Y(d), right, Y(d)});
        if (auto node = segments(limits, VQColor::rgb(0, 0.6, 0), 0.5)) group->addObject(node);
    }

    auto labels = VQDrawingGroup::create();
    const auto font = VQDrawingStyleFont::styleWithFont("Helvetica", 8, black);
    if (auto f = VQNumberFormatter::formatterForListAfterScaleBy(xTicks, 1))
        for (double t : xTicks)
            if (auto text = VQDrawingExpressionText::stringAtPoint(f->convertNumber(t), {X(t), bottom - 5}, font, 2, 0))
                labels->addObject(text);
    if (auto f = VQNumberFormatter::formatterForListAfterScaleBy(rTicks, 1))
        for (double t : rTicks)
            if (auto text = VQDrawingExpressionText::stringAtPoint(f->convertNumber(t), {left - 3, Y(t)}, font, 1, 1))
                labels->addObject(text);
    group->addObject(labels);

    // The histogram: bin k holds the residuals whose value over the bin width rounds to k.
    const double strip = W - 102, binWidth = (r1 - r0) / 20;
    const long k0 = std::lround(r0 / binWidth), k1 = std::lround(r1 / binWidth);
    std::vector<double> counts(static_cast<size_t>(k1 - k0 + 1), 0.0);
    const double* r = fit.residual->constDoublePointer();
    for (int64_t i = 0; i < fit.residual->length(); ++i) {
        if (!std::isfinite(r[i])) continue;
        const long k = std::lround(r[i] / binWidth);
        // The check keeps the index inside counts, also when the stored extremes do not cover a
        // residual.
        if (k >= k0 && k <= k1) counts[static_cast<size_t>(k - k0)] += 1;
    }
    double largest = *std::max_element(counts.begin(), counts.end());
    // With no residual counted, all bars get length 0 instead of 0/0.
    if (largest == 0) largest = 1;
    // The outline starts at the lower edge of the first bin and adds two corners per bin, the
    // lower and upper end of its bar. The fullest bin reaches 88 to the right of strip; one with
    // half its count reaches 44. Repeating the first corner closes the shape for the fill.
    std::vector<_Point2D> outline{{strip, Y((k0 - 0.5) * binWidth)}};
    for (long k = k0; k <= k1; ++k) {
        const double reach = strip + counts[static_cast<size_t>(k - k0)] * 88 / largest;
        outline.push_back({reach, Y((k - 0.5) * binWidth)});
        outline.push_back({reach, Y((k + 0.5) * binWidth)});
    }
    outline.push_back({strip, Y((k1 + 0.5) * binWidth)});
    outline.push_back(outline.front());
    group->addObject(polygon(outline, VQDrawingStyleCurve::color(VQColor::rgb(0.8, 0.8, 0.8), true)));
    group->addObject(segments({strip, Y(0), strip + 88, Y(0)}, VQColor::rgb(1, 0, 0), 0.5));
    group->setGroupFrame(VQRect{0, 0, W, H});
    // Storing the graphic is also what makes later calls return early, so this comes once the
    // group is complete.
    residualGraph_->setGraphic(group);
}
