// The values a histogram counts (the data column's numbers, filtered by the
// column's own flags, the mask, the weights, the crop range and, on a
// logarithmic value axis, by sign), their statistics, weighted when a weight
// column is chosen, and the width of the smoothing kernel.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Graphs/Commands/Shared/KRSelectedColumnSerial.h"
#include "app/Foundation/Calculations/MBStatisticsFunctions.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "core/Support/QXOrder.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

// A value with its weight, ordered by the value alone.
struct KRValueAndWeight {
    double value, weight;
};

// Copies the numbers into a single column; an empty vector gives an array of length 0.
DoubleArray arrayOf(const std::vector<double>& v) {
    MutableDoubleArray a(static_cast<long>(v.size()), 1, 1);
    std::copy(v.begin(), v.end(), a.Pointer());
    return a;
}

// The value is computed before the condition is looked at, so a formula may divide by zero here:
// for n = 1 the sample deviation works out 0 / 0 and is then replaced by NAN.
double nanUnless(bool condition, double value) { return condition ? value : NAN; }

// The range setting answers no range for a text whose lower end lies above
// its upper end; such a crop admits no value at all.
bool runsBackwards(const KRRangeInputController& crop) {
    // Evaluates the text again, because the range itself only reports that it could not be found.
    // Ends 5 and 2 give true; a text that does not yield exactly two numbers gives false, and
    // collectValues then goes on without a crop.
    const std::optional<std::vector<double>> ends =
        KRNumbersOfValue(VQExpression::evaluateArrayOfNumbersFromString(crop.currentString()));
    return ends && ends->size() == 2 && (*ends)[0] > (*ends)[1];
}

}  // namespace

// Logarithmic spacing makes the value axis count as logarithmic even when the drawn axis is
// linear. Otherwise the axis that the values run along decides.
bool KRHistogramCommand::valueAxisIsLinear(bool xLinear, bool yLinear) const {
    if (spacing_->whichTagSelected() == 4) return false;
    return orientation_->whichTagSelected() == 2 ? yLinear : xLinear;
}

void KRHistogramCommand::updateContentXLinearYLinear(bool xLinear, bool yLinear) {
    const bool valueLinear = valueAxisIsLinear(xLinear, yLinear);
    const int64_t sc = KRSelectedColumnSerial(*data_), sw = KRSelectedColumnSerial(*weight_);
    const int64_t sm = mask_->serialNumber();
    // Nothing is collected again while the columns, the mask and the axis kinds are unchanged.
    // Other settings must reset one of these to force a new pass, as entryChangedAlreadySentFor
    // does by setting serialColumn_ to 0.
    if (sc == serialColumn_ && xLinear == xIsLinear_ && yLinear == yIsLinear_ && sm == serialM_ &&
        valueLinear == valueWasLinear_ && sw == cache_.serialWeight.value_or(0))
        return;

    cache_ = Cache();
    // The weight's serial lives inside the cache and is lost with each reset of it, so it has to
    // be written again after emptyEverything as well.
    auto recordSerials = [&] {
        cache_.serialValues = sc;
        cache_.serialWeight = sw;
    };
    recordSerials();
    xIsLinear_ = xLinear;
    yIsLinear_ = yLinear;
    // Must be set before collectValues, which reads it to decide whether values at or below 0 are
    // dropped.
    valueWasLinear_ = valueLinear;
    serialColumn_ = sc;
    serialM_ = sm;
    xRange_ = xRangeSmooth_ = yRange_ = yRangeSmooth_ = VQBoundingRangeCreateInvalid();
    clearCachedDrawing();

    KRColumnLink* column = data_->selectedColumn();
    if (!column) setErrorExplanation(std::nullopt);
    if (!column || !collectValues(*column)) {
        emptyEverything();
        // The serials stay, so that an unchanged setting is not collected again.
        recordSerials();
    }
}

// False when the crop range admits nothing.
bool KRHistogramCommand::collectValues(KRColumnLink& column) {
    // A row number column counts as having no rows, so it contributes no values.
    int64_t N = column.isRowNumberColumn() ? 0 : column.howManyEntries();
    const KRColumnNumbers numbers = column.numbersView(N);
    const KRColumnFlags included = column.includedView(N);
    N = std::min(N, numbers.size());

    bool cropOn = false;
    double lower = -HUGE_VAL, upper = HUGE_VAL;
    const VQBoundingRange crop = cropValues_->range();
    if (!crop.couldBeFound && runsBackwards(*cropValues_)) return false;
    if (crop.couldBeFound) {
        // A missing end is open: a lower end of NaN with an upper end of 10 admits everything up
        // to 10. When both ends are open the crop is switched off.
        lower = std::isnan(crop.minR) ? -HUGE_VAL : crop.minR;
        upper = std::isnan(crop.maxR) ? HUGE_VAL : crop.maxR;
        if (lower == HUGE_VAL || upper == -HUGE_VAL || lower > upper) return false;
        cropOn = !(lower == -HUGE_VAL && upper == HUGE_VAL);
    }
    parameterList_ = {"Minimum", "Maximum", "Range", "σ", "s", "Skewness", "Kurtosis",
                      "Q1",      "Median",  "Q3",    "IQR", "Average", "#"};

    KRColumnNumbers weights;
    KRColumnFlags weightIncluded;
    KRColumnLink* weightColumn = weight_->selectedColumn();
    if (weightColumn) {
        weights = weightColumn->numbersView(N);
        weightIncluded = weightColumn->includedView(N);
        // Rows past the end of the weight column have no weight and are not counted: 100 values
        // with 80 weights leave 80 rows.
        N = std::min({N, weightColumn->howManyEntries(), weights.size()});
    }
    std::shared_ptr<VQCharacterArrayContainer> rowMask;
    if (mask_->maskIsDefined()) {
        // The mask is computed for the length already shortened by the weights, and may then
        // change the number of rows itself.
        rowMask = mask_->computeMaskWithLength(N);
        if (rowMask) N = mask_->modifyNumberOfRows(N);
    }
    const char* maskFlags = rowMask ? rowMask->constCharPointer() : nullptr;
    const int64_t maskLength = rowMask ? static_cast<int64_t>(rowMask->length()) : 0;
    const bool valueLinear = valueWasLinear_;
    // Row positions are remembered only when fewer than kRowMapLimit rows are scanned. For longer
    // data cachedLocationOfValues_ stays empty, so its readers must not assume one entry per
    // value.
    const bool keepRows = N < kRowMapLimit;

    std::vector<double> kept, keptWeights;
    std::vector<int64_t> rows;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int64_t i = 0; i < N; ++i) {
        const double v = numbers[i];
        // Written as a negated test so that NaN, which fails both comparisons, is left out too.
        if (cropOn && !(v >= lower && v <= upper)) continue;
        if (maskFlags && (i >= maskLength || maskFlags[i] == 0)) continue;
        double w = 1;
        if (weightColumn) {
            // A weight that is excluded, not finite, zero or negative removes the whole row, value
            // included.
            w = weights[i];
            if ((!weightIncluded.empty() && (i >= weightIncluded.size() || !weightIncluded[i])) || !std::isfinite(w) ||
                !(w > 0))
                continue;
        }
        if (!std::isfinite(v) || (!valueLinear && !(v > 0))) continue;
        // An empty view of flags means that no row is excluded, whereas rows beyond a view that
        // has entries are left out.
        if (!included.empty() && (i >= included.size() || !included[i])) continue;
        // The values, weights and row positions are pushed together so that the same index means
        // the same row in each. A new filter belongs above this line.
        kept.push_back(v);
        if (keepRows) rows.push_back(i);
        if (weightColumn) keptWeights.push_back(w);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }

    // The presence of these weights is what sends computeStatistics down its weighted branch.
    if (weightColumn) {
        double sum = 0;
        for (double w : keptWeights) sum += w;
        cache_.combinedWeight = sum;
        cache_.weights = arrayOf(keptWeights);
    }
    // Two pairs of ends are kept. Values from 2 to 7 cropped to 0 to 10 give 2 and 7 for the
    // statistics, but 0 and 10 after the crop, which the smoothing width is measured by.
    xminRange_ = xminAfterCrop_ = lo;
    xmaxRange_ = xmaxAfterCrop_ = hi;
    if (cropOn && std::isfinite(lower)) xminAfterCrop_ = lower;
    if (cropOn && std::isfinite(upper)) xmaxAfterCrop_ = upper;
    // Rows, but not one value to count: text, or numbers the import kept as typed.
    std::string leftOutBy = cropOn || maskFlags ? "inside its crop range and mask" : "";
    if (!valueLinear) leftOutBy += std::string(leftOutBy.empty() ? "" : " ") + "above 0 on a logarithmic axis";
    // An empty result still returns true, with the explanation set; false is kept for a crop that
    // cannot admit anything.
    setErrorExplanation(kept.empty() && N > 0 ? std::optional<std::string>(KRNoNumbersExplanation(N, {&column}, leftOutBy))
                                              : settingProblem());
    cache_.values = arrayOf(kept);
    cachedLocationOfValues_ = std::move(rows);
    dropBins();
    dropPlots();
    totalCount_ = 0;
    needToReloadTable();
    return true;
}

void KRHistogramCommand::computeStatistics() {
    // The stored parameters mark the work as done, so new values need a fresh cache before they
    // are measured.
    if (!cache_.values || cache_.parameters) return;
    const DoubleArray& values = *cache_.values;
    const long n = values.Length();
    std::map<std::string, double> p;
    double mean, S2 = 0, S3 = 0, S4 = 0;

    if (cache_.weights) {
        if (!cache_.sortedWeightsValues) {
            std::vector<KRValueAndWeight> records(static_cast<size_t>(n));
            for (long i = 0; i < n; ++i) records[static_cast<size_t>(i)] = {values(i), (*cache_.weights)(i)};
            // Value and weight are sorted as pairs, since sorting the values alone would separate
            // them from their weights.
            std::sort(records.begin(), records.end(),
                      [](const KRValueAndWeight& a, const KRValueAndWeight& b) { return QXNaNLastLess(a.value, b.value); });
            MutableDoubleArray sorted(n, 1, 1), weights(n, 1, 1), cumulative(n, 1, 1);
            double running = 0;
            for (long i = 0; i < n; ++i) {
                sorted(i) = records[static_cast<size_t>(i)].value;
                weights(i) = records[static_cast<size_t>(i)].weight;
                cumulative(i) = running += weights(i);
            }
            cache_.sortedWeightsValues = sorted;
            cache_.sortedWeights = weights;
            cache_.cumulativeWeight = cumulative;
        }
        const double W = cache_.combinedWeight.value_or(0);
        const DoubleArray& sorted = *cache_.sortedWeightsValues;
        // Percentiles are looked up in the running sum of weights. Values 10 and 20 with weights 1
        // and 3 give sums 1 and 4, and the median is sought at 0.5 * 4 = 2.
        p["Median"] = MBComputePercentile(sorted, *cache_.cumulativeWeight, 0.5 * W);
        p["Q1"] = MBComputePercentile(sorted, *cache_.cumulativeWeight, 0.25 * W);
        p["Q3"] = MBComputePercentile(sorted, *cache_.cumulativeWeight, 0.75 * W);
        double sum = 0;
        for (long i = 0; i < n; ++i) sum += values(i) * (*cache_.weights)(i);
        mean = sum / W;
        for (long i = 0; i < n; ++i) {
            const double d = values(i) - mean, w = (*cache_.weights)(i);
            S2 += w * d * d;
            S3 += w * d * d * d;
            S4 += w * d * d * d * d;
        }
        p["σ"] = nanUnless(n >= 1, std::sqrt(S2 / W));
        // The total weight stands in for the number of values, so a weight of 3 acts like three
        // equal rows. For 10 and 20 with weights 1 and 3 the mean is 17.5 and S2 is 75, giving σ =
        // sqrt(75 / 4), about 4.33, and s = sqrt(75 / 3) = 5.
        p["s"] = nanUnless(n >= 2, std::sqrt(S2 / (W - 1)));
        p["Skewness"] = nanUnless(n >= 3, W * std::sqrt(W - 1) / (W - 2) * S3 / (S2 * std::sqrt(S2)));
        p["Kurtosis"] = nanUnless(W > 3, (W + 1) * W * (W - 1) / ((W - 2) * (W - 3)) * S4 / (S2 * S2) -
                                             3 * (W - 1) * (W - 1) / ((W - 2) * (W - 3)));
        p["#"] = W;
    } else {
        if (!cache_.sorted) {
            // Sorts a copy, because the order of cache_.values has to keep matching the remembered
            // row positions.
            MutableDoubleArray sorted = values.Copy();
            sorted.SortEntries();
            cache_.sorted = sorted;
        }
        const DoubleArray& sorted = *cache_.sorted;
        p["Median"] = MBComputeMedian(sorted);
        p["Q1"] = MBComputeFirstQuartile(sorted);
        p["Q3"] = MBComputeThirdQuartile(sorted);
        const double N = static_cast<double>(n);
        mean = MBSumOfValues(values) / N;
        for (long i = 0; i < n; ++i) {
            const double d = values(i) - mean;
            S2 += d * d;
            S3 += d * d * d;
            S4 += d * d * d * d;
        }
        p["σ"] = nanUnless(n >= 1, std::sqrt(S2 / N));
        p["s"] = nanUnless(n >= 2, std::sqrt(S2 / (N - 1)));
        // Stored without weights only, and not among the names offered by numericalValueNames, yet
        // parameterByName finds it.
        p["SEM"] = p["s"] / std::sqrt(N);
        p["Skewness"] = nanUnless(n >= 3, N * std::sqrt(N - 1) / (N - 2) * S3 / (S2 * std::sqrt(S2)));
        // Excess kurtosis with the small-sample correction. For 1, 2, 3, 4: S2 = 5 and S4 = 10.25,
        // so 30 * 10.25 / 25 - 13.5 = -1.2. The divisor N - 3 is why four values are needed.
        p["Kurtosis"] = nanUnless(n >= 4, (N + 1) * N * (N - 1) / ((N - 2) * (N - 3)) * S4 / (S2 * S2) -
                                              3 * (N - 1) * (N - 1) / ((N - 2) * (N - 3)));
        p["#"] = N;
    }
    p["Average"] = mean;
    p["Minimum"] = xminRange_;
    p["Maximum"] = xmaxRange_;
    p["Range"] = xmaxRange_ - xminRange_;
    p["IQR"] = p["Q3"] - p["Q1"];
    cache_.parameters = std::move(p);
}

// The width is in units of the data. With a range of 10 the slider at 0.05 gives 0.5. The field
// may use that range as "width", and a field without a number falls back to a tenth of it, here 1.
double KRHistogramCommand::computeGaussianWidth() {
    const double r = xmaxAfterCrop_ - xminAfterCrop_;
    if (widthOption_->whichTagSelected() == 1) return widthSlider_->number() * r;
    const std::map<std::string, double> width{{"width", r}};
    const std::optional<double> w = widthField_->numberOverwriteParameters(&width);
    return w ? *w : 0.1 * r;
}

// Only the first problem found is reported, and the smoothing and spaced bar widths are examined
// only while the bar type uses them, so a bad text in an idle field raises no message.
std::optional<std::string> KRHistogramCommand::settingProblem() const {
    if (std::optional<std::string> why = KRSettingProblem(*cropValues_, "crop range")) return why;
    if (barType_->whichTagSelected() == kSmooth && widthOption_->whichTagSelected() == 2)
        if (std::optional<std::string> why = KRSettingProblem(*widthField_, "smoothing width")) return why;
    if (barType_->whichTagSelected() == kSpaced)
        if (std::optional<std::string> why = KRSettingProblem(*spacedBarWidth_, "width of the spaced bars")) return why;
    return KRSettingProblem(*probabilityLines_, "list of probability lines");
}

