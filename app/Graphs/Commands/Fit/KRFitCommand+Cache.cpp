// The engine of the fit command: the point cache built from the columns
// (kept while their change numbers and the mask's stay the same), the fit of
// the chosen model with the one refit without outliers, the curve sampled
// over the display range, and what each change of a setting drops.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Shared/KRFunctionSampling.h"
#include "app/Graphs/Commands/Fit/KRFitSingleConstant.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Work on rows is split into pieces of 65,536.
constexpr int64_t kRowsPerChunk = int64_t(1) << 16;
// A break list is kept for at most this many runs.
constexpr size_t kMaximumRunIndexes = 100;

// The extremes of the used points of one chunk.
struct Extremes {
    // The start values are reversed infinities, so a chunk without used points changes nothing
    // when merged, and a set without points ends with a minimum above its maximum. px and py hold
    // the smallest positive values, for logarithmic axes. For x of -3, 2 and 5 the result is x0 =
    // -3, x1 = 5 and px = 2.
    double x0 = kInf, x1 = -kInf, y0 = kInf, y1 = -kInf, px = kInf, py = kInf;
    void add(double x, double y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        if (x > 0) px = std::min(px, x);
        if (y > 0) py = std::min(py, y);
    }
    void add(const Extremes& o) {
        x0 = std::min(x0, o.x0), x1 = std::max(x1, o.x1), y0 = std::min(y0, o.y0), y1 = std::max(y1, o.y1);
        px = std::min(px, o.px), py = std::min(py, o.py);
    }
};

VQBoundingRange rangeOrInvalid(double a, double b) {
    // The reversed start values of Extremes fail this test and become an invalid range. Equal ends
    // pass, so a single point gives a valid range of zero width.
    return a <= b ? VQBoundingRangeCreate(a, b) : VQBoundingRangeCreateInvalid();
}

// The first and last point of each run of consecutive rows (one run without
// row numbers); none unless fewer than 100 indexes, x strictly monotone and
// every run of 4 points or more.
KRFitCommand::IntArrayPtr breakList(const int32_t* rows, const double* xy, int64_t k, int stride) {
    if (k == 0) return nullptr;
    // The list holds pairs of inclusive point indexes, not row numbers. Rows 3, 4, 5, 6, 9, 10,
    // 11, 12 give 0, 3, 4, 7: points 0 to 3 and points 4 to 7.
    std::vector<int32_t> runs{0};
    for (int64_t i = 1; rows && i < k; ++i) {
        if (rows[i] == rows[i - 1] + 1) continue;
        runs.push_back(static_cast<int32_t>(i - 1));
        runs.push_back(static_cast<int32_t>(i));
        // The last index is still to come at this point: 49 gaps leave 99 entries here and 100 at
        // the end, which is 50 runs, while a fiftieth gap makes 101 and gives up the list.
        if (runs.size() >= kMaximumRunIndexes) return nullptr;
    }
    runs.push_back(static_cast<int32_t>(k - 1));
    // The indexes are inclusive, so a difference of 3 means four points.
    for (size_t r = 0; r < runs.size(); r += 2)
        if (runs[r + 1] - runs[r] < 3) return nullptr;
    bool up = true, down = true;
    for (int64_t i = 1; i < k && (up || down); ++i) {
        const double a = xy[(i - 1) * stride], b = xy[i * stride];
        // Equal neighbours clear both flags, so a repeated x rules out a break list. The loop
        // stops as soon as both are false.
        up = up && b > a;
        down = down && b < a;
    }
    if (!up && !down) return nullptr;
    auto list = VQIntArrayContainer::createArrayOfSizeMN(2, static_cast<int64_t>(runs.size() / 2));
    std::copy(runs.begin(), runs.end(), list->mutableIntPointer());
    return list;
}

}  // namespace

// The columns a cache is read from.
struct KRFitCommand::Columns {
    // A null w means an unweighted fit; x and y are tested for null before points are built from
    // them.
    KRColumnLink *x = nullptr, *y = nullptr, *w = nullptr;
};

// ---- the chain ----

void KRFitCommand::updateCache() { updateEverythingXLinearYLinear(axisIsLinear(true), axisIsLinear(false)); }

// The order matters: new points drop the fit, a missing fit makes updateFunction fit again, and
// missing samples make the last stage sample again. A stage whose result is still present leaves
// it alone, so calling this without a change costs little. The error text comes last because it
// describes the outcome.
void KRFitCommand::updateEverythingXLinearYLinear(bool xLinear, bool yLinear) {
    updateCacheXLinearYLinear(xLinear, yLinear);
    updateFunction();
    updateFunctionValuesXLinearYLinear(xLinear, yLinear);
    setErrorExplanation(drawingProblem());
}

// A null functionSampled_ is the signal to sample again. The value ranges are left as they are, so
// a caller that needs them invalid must reset them itself.
void KRFitCommand::dropCurves() {
    functionSampled_.reset();
    functionSampledEvaluatedAt_.reset();
    guessSampled_.reset();
    functionSubSampled_.reset();
    guessSubSampled_.reset();
}

// The curves are derived from the fit and must go with it, or the sampling stage would find them
// present and keep them.
void KRFitCommand::dropFitAndCurves() {
    fitResult_.reset();
    dropCurves();
}

// Covers the ranges of the points, the curve and the guess. The sampled domain is not touched
// here; the sampling stage sets it anew.
void KRFitCommand::invalidateRanges() {
    inputDomainRange_ = inputDomainRangeLog_ = VQBoundingRangeCreateInvalid();
    sampledValueRange_ = sampledValueRangeLog_ = VQBoundingRangeCreateInvalid();
    functionRange_ = guessRange_ = VQBoundingRangeCreateInvalid();
}

// Nothing is fitted here. The serial numbers are set to -1 so that the next update finds them
// changed and rebuilds the points too, which is needed because the fit range is applied while the
// points are built.
void KRFitCommand::refit() {
    needToUpdateFunctionOutput_ = true;
    serialX_ = serialY_ = serialWeight_ = serialM_ = -1;
    dropFitAndCurves();
    invalidateRanges();
}

// The old fit is dropped before anyone is told, so a listener that asks for values in response
// does not get the previous ones.
void KRFitCommand::announceChange() {
    refit();
    thisControllerChanged();
    entryChanged(this);
}

// ---- the point cache ----

void KRFitCommand::updateCacheXLinearYLinear(bool, bool) {
    Columns c{xColumn_->selectedColumn(), yColumn_->selectedColumn(), weightColumn_->selectedColumn()};
    // A column that is not chosen counts as -1, so choosing or clearing one shows up as a change
    // like an edit does.
    const int64_t sx = c.x ? c.x->serialNumber() : -1, sy = c.y ? c.y->serialNumber() : -1;
    const int64_t sw = c.w ? c.w->serialNumber() : -1, sm = maskController_->serialNumber();
    if (sx == serialX_ && sy == serialY_ && sw == serialWeight_ && sm == serialM_) {
        // Equal numbers with both columns chosen mean the points still hold. With x or y missing
        // there are no points to keep, and the outputs are marked for renewal again.
        if (sx != -1 && sy != -1) return;
        needToUpdateFunctionOutput_ = needToReloadParameterOutput_ = true;
        return;
    }
    serialX_ = sx, serialY_ = sy, serialWeight_ = sw, serialM_ = sm;
    clearCachedDrawing();
    if (!c.x || !c.y) {
        xyPoints_.reset();
        xyBreaks_.reset();
        rowNumberForPoints_.reset();
        dropFitAndCurves();
        needToUpdateFunctionOutput_ = needToReloadParameterOutput_ = true;
        invalidateRanges();
        return;
    }
    // A row number column sets no limit of its own, so the other column decides the length, and
    // two of them give no rows. Otherwise the shorter column counts: 10 and 8 entries give 8, and
    // a weight column of 5 cuts that to 5.
    int64_t n;
    if (c.x->isRowNumberColumn() && c.y->isRowNumberColumn())
        n = 0;
    else if (c.x->isRowNumberColumn())
        n = c.y->howManyEntries();
    else if (c.y->isRowNumberColumn())
        n = c.x->howManyEntries();
    else
        n = std::min(c.x->howManyEntries(), c.y->howManyEntries());
    if (c.w) n = std::min(n, c.w->howManyEntries());
    rowsForPoints_ = std::max<int64_t>(n, 0);
    buildPoints(c, rowsForPoints_);
}

// Filters the rows into a packed array of x, y and, when weighted, the weight, and derives the
// break list and data ranges from it. The filter runs in two passes over the same chunks: one
// counts, the other writes to places known in advance.
void KRFitCommand::buildPoints(const Columns& c, int64_t n) {
    const KRColumnNumbers xv = c.x->numbersView(n), yv = c.y->numbersView(n);
    const KRColumnFlags xf = c.x->includedView(n), yf = c.y->includedView(n);
    // From here on n is cut to what each view really holds, because the loops below index the
    // views without further checks.
    if (xv.size() < n || xf.size() < n) {
        VQMessageCenter::addMessage("Internal error, x column length was reported incorrectly.");
        n = std::min(xv.size(), xf.size());
    }
    if (yv.size() < n || yf.size() < n) {
        VQMessageCenter::addMessage("Internal error, y column length was reported incorrectly.");
        n = std::min(yv.size(), yf.size());
    }
    KRColumnNumbers wv;
    KRColumnFlags wf;
    if (c.w) {
        wv = c.w->numbersView(n), wf = c.w->includedView(n);
        // The weights were requested for the n already cut above, and may shorten it once more.
        n = std::min({n, wv.size(), wf.size()});
    }
    std::shared_ptr<VQCharacterArrayContainer> mask;
    if (maskController_->maskIsDefined() && (mask = maskController_->computeMaskWithLength(n)))
        n = std::min(maskController_->modifyNumberOfRows(n), mask->length());
    const char* maskBytes = mask ? mask->constCharPointer() : nullptr;
    double lo = -kInf, hi = kInf;
    // The limits include their ends: a range of 2 to 5 keeps x = 5 and drops 5.1. If either end is
    // NaN the whole range is ignored and the infinite limits let each finite x pass.
    if (fitRangeType_->whichTagSelected() == 2) {
        const VQBoundingRange r = fitRangeInterval_->range();
        if (!std::isnan(r.minR) && !std::isnan(r.maxR)) lo = r.minR, hi = r.maxR;
    }
    const bool weighted = c.w != nullptr;
    // Called twice for a used row, once to count and once to write. Both calls must give the same
    // answer, or points would land in slots that belong to another chunk, so the test must depend
    // on nothing that changes in between.
    const auto used = [&](int64_t r) {
        if (!xf[r] || !yf[r] || (maskBytes && !maskBytes[r])) return false;
        const double x = xv[r], y = yv[r];
        if (!std::isfinite(x) || !std::isfinite(y) || x < lo || x > hi) return false;
        // A weight of zero leaves the row out altogether; a negative one is accepted and stored as
        // its absolute value.
        return !weighted || (wf[r] && std::isfinite(wv[r]) && wv[r] != 0);
    };

    // Count the used rows of each chunk, then write them to their places.
    const QXKeptRuns runs = QXKeepInChunks(n, QXChunkCountFor(n, kRowsPerChunk),
                                           [&](int64_t r, int64_t) { return used(r); });
    const int64_t k = runs.total;
    const int stride = weighted ? 3 : 2;
    // With no used row this is an empty array and not null, so tests for missing points must look
    // at the length as well.
    ArrayPtr points = k > 0 ? VQDoubleArrayContainer::createArrayOfSizeMN(stride, k)
                            : VQDoubleArrayContainer::createArrayOfLength(0);
    // Row numbers only when a row was left out: else point i is row i.
    IntArrayPtr rows = k < n ? VQIntArrayContainer::createArrayOfLength(k) : nullptr;
    double* to = k > 0 ? points->mutableDoublePointer() : nullptr;
    int32_t* rowTo = rows && k > 0 ? rows->mutableIntPointer() : nullptr;
    // Each chunk has its own record, so the threads share no extremes and need no lock; the
    // records are merged afterwards.
    std::vector<Extremes> extremes(static_cast<size_t>(std::max(1, runs.chunks())));
    if (k > 0)
        QXRunChunks(n, runs.chunks(), [&](int64_t begin, int64_t end, int chunk) {
            // The slot where the chunk starts is the number of rows kept before it. If three
            // chunks keep 5, 0 and 7 rows they start at 0, 5 and 5, and the points stay in row
            // order whichever chunk finishes first.
            int64_t slot = runs.placed[static_cast<size_t>(chunk)];
            Extremes& e = extremes[static_cast<size_t>(chunk)];
            for (int64_t r = begin; r < end; ++r) {
                if (!used(r)) continue;
                double* p = to + slot * stride;
                p[0] = xv[r], p[1] = yv[r];
                if (weighted) p[2] = std::fabs(wv[r]);
                if (rowTo) rowTo[slot] = static_cast<int32_t>(r);
                ++slot;
                e.add(p[0], p[1]);
            }
        });
    Extremes all;
    for (const Extremes& e : extremes) all.add(e);

    xyPoints_ = points;
    rowNumberForPoints_ = rows;
    // rowTo is null when no row was left out, which breakList reads as one unbroken run. With k =
    // 0 it returns before it touches the null point pointer.
    xyBreaks_ = breakList(rowTo, to, k, stride);
    inputDomainRange_ = rangeOrInvalid(all.x0, all.x1);
    // The upper end needs no positive counterpart: if any x is positive the largest x is too. If
    // none is, px stays infinite and the range comes out invalid.
    inputDomainRangeLog_ = rangeOrInvalid(all.px, all.x1);
    sampledValueRange_ = rangeOrInvalid(all.y0, all.y1);
    sampledValueRangeLog_ = rangeOrInvalid(all.py, all.y1);
    // The fit belongs to the former points. Left in place, it would make updateFunction return
    // early and keep the old curve.
    dropFitAndCurves();
}

// ---- the fit ----

int KRFitCommand::polynomialOrderForFit() {
    // A missing or NaN order falls back to 5. Others are rounded and then limited, so 2.5 gives 3,
    // -1 gives 0 and infinity gives 1000; limiting comes before the conversion because the value
    // must fit an int.
    const std::optional<double> order = polynomialOrder_->number();
    if (!order || std::isnan(*order)) return 5;
    return static_cast<int>(std::clamp(std::round(*order), 0.0, 1000.0));
}

// Serves both the first fit and the refit without outliers. The order matters to the polynomial
// model and the breaks to LOESS. Null, as for an unknown model, is turned into a failed result by
// updateFunction and means no second fit to removeOutliersAndRefit.
KRFitCommand::ResultPtr KRFitCommand::fitModel(const ArrayPtr& points, const IntArrayPtr& breaks, int order) {
    switch (model()) {
        case kLinear: return fitLinear(points);
        case kQuadratic: return fitPolynomialOrder(points, 2);
        case kCubic: return fitPolynomialOrder(points, 3);
        case kSum: return fitSumOfFunctions(points, sumOfEntries_->stringValue());
        case kPolynomial: return fitPolynomialOrder(points, order);
        case kScale: return fitScale(points);
        case kExponential: return fitExponential(points);
        case kPower: return fitPower(points);
        case kLOESS: return fitLOESSBreaks(points, breaks);
        case kArbitrary: return fitArbitrary(points);
        case kGaussian: return fitGaussian(points);
        case kPeaks: return fitPeaks(points);
        case kNoFit: return std::make_shared<KRFitResult>();
        default: return nullptr;
    }
}

// Runs when no result is stored. A failed fit is stored as well, so it is not tried again at each
// update but waits until something drops it.
void KRFitCommand::updateFunction() {
    if (fitResult_) return;
    residualGraph_->setGraphic(nullptr);
    if (!xyPoints_ || xyPoints_->length() == 0) {
        needToReloadParameterOutput_ = true;
        return;
    }
    const int order = polynomialOrderForFit();
    // Points that cannot be fitted skip the model entirely, and the reason is put into the failed
    // result.
    const std::optional<std::string> degenerate = whyPointsCannotBeFitted();
    ResultPtr result = degenerate ? nullptr : fitModel(xyPoints_, xyBreaks_, order);
    if (!result) result = KRFitResult::failedResult();
    if (degenerate) result->whyFailed = *degenerate;
    // The result keeps the points and row numbers it was made from. This has to happen before the
    // outlier step, which matches residuals to these points.
    result->xyUsedForFit = xyPoints_;
    result->originalLocation = rowNumberForPoints_;
    fitResult_ = result;
    if (!result->failed) {
        addResidualToInformation(*result);
        if (removeOutliers_->selected() && model() != kNoFit) removeOutliersAndRefit(*result, order);
    }
    needToUpdateFunctionOutput_ = needToReloadParameterOutput_ = true;
}

// Every point whose residual lies within the limit is fitted again with the
// same model, its weight kept; the others are the outliers.
void KRFitCommand::removeOutliersAndRefit(KRFitResult& first, int order) {
    // The distance may be written in terms of the residuals' sigma: with a sigma of 0.4, twice
    // sigma gives a limit of 0.8. A fit without a sigma uses 1.
    const std::map<std::string, double> sigma{{"\u03C3", first.sigmaForResidual.value_or(1)}};
    const std::optional<double> limit = outlierDistance_->numberOverwriteParameters(&sigma);
    // The limit is recorded even when the checks below end the work, so it can be present without
    // a second fit.
    if (limit) first.removeResidualsOutside = *limit;
    if (!limit || !std::isfinite(*limit) || !first.residual || !first.xyUsedForFit) return;
    const int stride = static_cast<int>(first.xyUsedForFit->doubleArray().m());
    const int64_t m = first.residual->length();
    // There must be a point for each residual, since both are read with the same index below.
    if (stride < 2 || first.xyUsedForFit->length() / stride < m) return;
    const double* r = first.residual->constDoublePointer();
    const double* xy = first.xyUsedForFit->constDoublePointer();
    const int32_t* rowOf = first.originalLocation ? first.originalLocation->constIntPointer() : nullptr;
    const double bound = *limit;
    // A residual exactly at the limit is an outlier, and so is a NaN one, because the comparison
    // is then false. A limit of zero or less keeps nothing, and no second fit is made.
    const auto kept = [&](int64_t i) { return bound > std::fabs(r[i]); };

    const QXKeptRuns runs =
        QXKeepInChunks(m, QXChunkCountFor(m, kRowsPerChunk), [&](int64_t i, int64_t) { return kept(i); });
    const int64_t k = runs.total;
    ArrayPtr keptPoints = first.xyUsedForFit;
    IntArrayPtr keptRows = first.originalLocation;
    IntArrayPtr outliers;
    // The points of residual i are point i: with every point kept they are the same points.
    if (k < m) {
        keptPoints = k > 0 ? VQDoubleArrayContainer::createArrayOfSizeMN(stride, k)
                           : VQDoubleArrayContainer::createArrayOfLength(0);
        // Once points are dropped, a point's place no longer tells its row, so row numbers are
        // written even if the first fit had none.
        keptRows = VQIntArrayContainer::createArrayOfLength(k);
        outliers = VQIntArrayContainer::createArrayOfLength(m - k);
        double* to = k > 0 ? keptPoints->mutableDoublePointer() : nullptr;
        int32_t* rowTo = k > 0 ? keptRows->mutableIntPointer() : nullptr;
        int32_t* outlierTo = outliers->mutableIntPointer();
        // Each chunk's outliers follow those of the chunks before it, as its kept points do.
        QXRunChunks(m, runs.chunks(), [&](int64_t begin, int64_t end, int chunk) {
            // Points before this chunk minus those kept before it are the outliers before it. A
            // chunk that begins at 65,536 with 65,530 kept before it writes its first outlier at
            // index 6.
            int64_t slot = runs.placed[static_cast<size_t>(chunk)], dropped = begin - slot;
            for (int64_t i = begin; i < end; ++i) {
                if (!kept(i)) {
                    // Outliers are stored as indexes into the first fit's points, while the kept
                    // rows below hold row numbers of the columns. The two must not be mixed up.
                    outlierTo[dropped++] = static_cast<int32_t>(i);
                    continue;
                }
                std::copy(xy + i * stride, xy + (i + 1) * stride, to + slot * stride);
                rowTo[slot++] = rowOf ? rowOf[i] : static_cast<int32_t>(i);
            }
        });
    }

    // The break list indexes the full set of points and would not match a reduced one, so the
    // second fit gets none.
    ResultPtr again = k > 0 ? fitModel(keptPoints, nullptr, order) : nullptr;
    if (!again) return;
    again->xyUsedForFit = keptPoints;
    again->originalLocation = keptRows;
    again->outliers = outliers;
    addResidualToInformation(*again);
    // The first result stays stored and carries the second one, so the outlier indexes can still
    // be read against the points they refer to.
    first.afterOutlierRemoval = again;
}

// ---- sampling over the display range ----

void KRFitCommand::updateFunctionValuesXLinearYLinear(bool xLinear, bool) {
    // The samples are spread for the kind of x axis they were made for.
    if (functionSampled_ && xLinear != sampledForLinearX_) {
        // Samples spread evenly for one kind of axis are badly spaced on the other: evenly spaced
        // x from 1 to 1000 puts few samples in the first decade. The fit does not depend on the
        // axis and stays.
        dropCurves();
        clearCachedDrawing();
    }
    sampledForLinearX_ = xLinear;
    // An empty plot also counts as sampled, so an expression that gave no values is not evaluated
    // again at each update.
    if (functionSampled_ || !fitResult_) {
        updateResidualGraphic();
        return;
    }
    if (!inputDomainRange_.couldBeFound) {
        sampledDomainRange_ = sampledDomainRangeLog_ = VQBoundingRangeCreateInvalid();
        updateResidualGraphic();
        return;
    }
    const VQBoundingRange D = inputDomainRange_, P = inputDomainRangeLog_;
    // L is the range for a linear axis and G the one for a logarithmic axis. Both start from the
    // data, and the display settings then change them side by side.
    VQBoundingRange L = D, G = P;
    const int32_t type = displayRangeType_->whichTagSelected();
    if (type == 3) {
        const ArrayPtr include = displayRangeInclude_->asDoubleArray();
        const int64_t count = include ? include->length() : 0;
        for (int64_t i = 0; i < count; ++i) {
            const double v = include->constDoublePointer()[i];
            if (!std::isfinite(v)) continue;
            // The listed values widen the data's range and cannot narrow it. Data from 2 to 9 with
            // 0 and 12 listed gives L from 0 to 12 but G from 2 to 12, since 0 has no place on a
            // logarithmic axis.
            L = VQBoundingRangeUnion(L, VQBoundingRangeCreate(v, v));
            if (v > 0) G = VQBoundingRangeUnion(G, VQBoundingRangeCreate(v, v));
        }
    } else if (type != 1) {
        const VQBoundingRange r = displayRangeInterval_->range();
        const double a = r.minR, b = r.maxR;
        // An infinite end stands for the data's own end: from minus infinity to 20 over data from
        // 2 to 9 gives 2 to 20.
        L = VQBoundingRange{a == -kInf ? D.minR : a, b == kInf ? D.maxR : b, false, true};
        // Ends at or below zero are replaced in the same way here: -5 to 20 over data whose
        // smallest positive x is 2 gives 2 to 20.
        G = VQBoundingRange{(a == -kInf || a <= 0) ? P.minR : a, (b == kInf || b <= 0) ? P.maxR : b, false, true};
    }
    const auto usable = [](const VQBoundingRange& r) {
        // An entered range can be reversed, infinite or NaN, and must not reach the sampling. A
        // range of a single value is accepted.
        return r.couldBeFound && std::isfinite(r.minR) && std::isfinite(r.maxR) && r.minR <= r.maxR;
    };
    // Without a positive x in the data there is no logarithmic range, even if the entered interval
    // is positive.
    sampledDomainRangeLog_ = usable(G) && P.couldBeFound ? G : VQBoundingRangeCreateInvalid();
    if (!usable(L)) {
        sampledDomainRange_ = VQBoundingRangeCreateInvalid();
        updateResidualGraphic();
        return;
    }
    sampledDomainRange_ = L;
    // On a logarithmic axis a range that reaches 0 or below is sampled over its positive part.
    if (!xLinear && L.minR <= 0) {
        if (!sampledDomainRangeLog_.couldBeFound) return;
        // Only the local copy changes: sampledDomainRange_ goes on reporting the full range while
        // the samples cover the positive part.
        L = sampledDomainRangeLog_;
    }
    const KRFitResult& fit = fitResult_->inForce();
    if (model() == kLOESS) {
        sampleLOESS(fit, L, xLinear);
        functionRange_ = functionSampled_ ? functionSampled_->valueRange() : VQBoundingRangeCreateInvalid();
        updateResidualGraphic();
        return;
    }
    const ArrayPtr x = samplePositions(L.minR, L.maxR, kSamples, xLinear);
    if (model() == kArbitrary) {
        // The guess of the result in use comes first; if it has none, the one kept with the first
        // fit serves.
        const VQExpression::Ptr& guess = fit.guessExpression ? fit.guessExpression : fitResult_->guessExpression;
        const ArrayPtr values = guess ? KRFunctionSampling::valuesOfFunctionAt(guess, x) : nullptr;
        if (!values) {
            functionSampled_ = VQContainerPlot1D::createEmpty();
            functionRange_ = guessRange_ = VQBoundingRangeCreateInvalid();
            return;
        }
        guessSampled_ = VQContainerPlot1D::createWithDomainAndValues(x, values);
        guessRange_ = guessSampled_ ? guessSampled_->valueRange() : VQBoundingRangeCreateInvalid();
    }
    const ArrayPtr values = evaluateExpressionFromAtLocations(fit, x);
    if (!values) {
        functionSampled_ = VQContainerPlot1D::createEmpty();
        functionRange_ = VQBoundingRangeCreateInvalid();
        return;
    }
    functionSampled_ = VQContainerPlot1D::createWithDomainAndValues(x, values);
    // The positions are kept beside the plot, so the x of each sample can be read without working
    // the spacing out again.
    functionSampledEvaluatedAt_ = x;
    functionRange_ = functionSampled_ ? functionSampled_->valueRange() : VQBoundingRangeCreateInvalid();
    updateResidualGraphic();
}

// Spaces n positions evenly in x, or in log x for a logarithmic axis, where a and b must both be
// positive. Three positions from 1 to 100 are 1, 50.5, 100 or 1, 10, 100. No positions give an
// empty array, and with n = 1 the single position ends up as b.
KRFitCommand::ArrayPtr KRFitCommand::samplePositions(double a, double b, int n, bool xLinear) {
    ArrayPtr x = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(std::max(n, 0)));
    if (n <= 0) return x;
    double* v = x->mutableDoublePointer();
    const double from = xLinear ? a : std::log(a), to = xLinear ? b : std::log(b);
    const double step = n > 1 ? (to - from) / (n - 1) : 0;
    for (int i = 0; i < n; ++i) v[i] = xLinear ? from + i * step : std::exp(from + i * step);
    // The ends are written exactly, because the exponential of a logarithm can miss by a rounding
    // error and land just outside the range asked for.
    v[0] = a;
    v[n - 1] = b;
    return x;
}

// ---- what a change drops ----

void KRFitCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Sorts the change by what it makes stale: the points and fit, the samples alone, or just the
    // printed output. An input that has no effect under the current model or mode drops nothing. A
    // command already visited in this round returns at once.
    if (visited.contains(this)) return;
    const int32_t m = model();
    const auto is = [&](const auto& input) { return supplier == input.get(); };
    // Both casts give null for other kinds of supplier, and the tests below rely on that.
    const auto* row = dynamic_cast<const KRFitSingleConstant*>(supplier);
    const auto* parameter = dynamic_cast<const KRParameterController*>(supplier);
    bool resample = false;
    bool refits = false;
    if (is(xColumn_) || is(yColumn_) || is(weightColumn_) || is(functionType_) || is(valueErrorType_) ||
        is(gaussianOffset_) || is(peakType_) || is(fitRangeType_) || is(removeOutliers_) || is(maskController_)) {
        refits = true;
    } else if (is(numberOfPeaks_)) {
        refits = m == kPeaks;
    } else if (is(fitRangeInterval_)) {
        // The same tag that makes buildPoints apply the interval; under another type an edit of it
        // changes no point.
        refits = fitRangeType_->whichTagSelected() == 2;
    } else if (is(outlierDistance_)) {
        refits = removeOutliers_->selected();
    } else if (is(smoothingOptionLOESS_) || is(smoothLOESSRadius_) || is(smoothLOESSRadiusSlider_)) {
        refits = m == kLOESS;
    } else if (is(sumOfEntries_)) {
        refits = m == kSum;
    } else if (is(polynomialOrder_)) {
        refits = m == kPolynomial;
    } else if (is(arbitraryExpression_) || (row && row->command() == this) ||
               (parameter && globalConstants_.count(parameter->nameOfVariable()))) {
        // Constants matter to the arbitrary model alone. They arrive either as a row owned by this
        // command or as a parameter whose name is among the global constants in use.
        refits = m == kArbitrary;
    } else if (is(displayRangeType_)) {
        resample = true;
    } else if (is(displayRangeInterval_)) {
        resample = displayRangeType_->whichTagSelected() == 2;
    } else if (is(displayRangeInclude_)) {
        resample = displayRangeType_->whichTagSelected() == 3;
    } else if (is(digitsInExpression_)) {
        const std::optional<double> digits = digitsInExpression_->number();
        // Rounded and kept from 1 to 18, with 6 for a missing or non-finite entry: 4.6 gives 5 and
        // 40 gives 18. This changes how numbers are written, so the fit itself is kept.
        howManyDigitsInExpression_ = digits && std::isfinite(*digits)
                                         ? static_cast<int>(std::clamp(std::round(*digits), 1.0, 18.0))
                                         : 6;
        needToUpdateFunctionOutput_ = needToReloadParameterOutput_ = true;
    }
    if (refits) refit();
    // The readouts and the table show the new fit as soon as the change is done.
    if (refits) needToReloadParameterOutput_ = true;
    if (refits || resample || is(digitsInExpression_)) schedulePanelRefresh();
    if (resample) {
        // The fit stays, and with the samples gone the next update goes straight to sampling.
        dropCurves();
        functionRange_ = guessRange_ = VQBoundingRangeCreateInvalid();
    }
    // These tests stand apart from the chain above because one input can need several of them: a
    // new function type renews the view, the mini tab and the icon besides the fit.
    if (is(functionType_)) updateSpecifiedView();
    if (is(arbitraryExpression_)) updateExpressionConstants();
    if (is(functionType_) || is(removeOutliers_)) updateViews();
    if (is(functionType_) || is(smoothingOptionLOESS_)) updateMiniTab();
    if (is(digitsInExpression_)) updateViews();  // the precision sliders follow
    if (is(lineStyle_) || is(fillType_) || is(confidenceOption_) || is(confidenceLineStyle_) || is(functionType_))
        iconChangedFlag_ = true;
    // Passed on last, after the stale results are dropped, so whatever is notified from there
    // finds this command already reset.
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}

// Adds up what is held at the moment and builds nothing, so parts not made yet count as zero.
int64_t KRFitCommand::memoryUsed() const {
    int64_t total = 0;
    for (const ArrayPtr& a : {xyPoints_, functionSampledEvaluatedAt_})
        if (a) total += a->memoryUsed();
    for (const IntArrayPtr& a : {xyBreaks_, rowNumberForPoints_})
        if (a) total += a->memoryUsed();
    for (const PlotPtr& p : {functionSampled_, guessSampled_, functionSubSampled_, guessSubSampled_})
        if (p) total += p->memoryUsed();
    if (fitResult_) total += fitResult_->memoryUsed();
    return total;
}
