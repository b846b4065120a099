// The value cache of the simple bars command: one KRSimpleBarsValues per bar
// row, rebuilt only when a column, the mask, an error column, an axis kind
// or the percentage mode changed (unchanged rows reuse their entry by
// column serial); the drawn values as read or as percentages of each table
// row's total; the side-by-side and stacked value ranges; the ranges the
// axes need.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/KRCommandInputNeeds.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsSingleController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The flag keeps the infinite starting values of an empty search from becoming a range.
VQBoundingRange rangeOrInvalid(double lo, double hi, bool valid) {
    return valid ? VQBoundingRangeCreate(lo, hi) : VQBoundingRangeCreateInvalid();
}

// Errors as percentages of the row totals, with the extents of the drawn values.
std::optional<KRSimpleBarsErrorExtents> percentErrors(const std::optional<KRSimpleBarsErrorExtents>& raw,
                                                      const KRSimpleBarsValues& v, const std::vector<double>& T,
                                                      bool upward) {
    // The numbers in v must already be percentages, because the extents are measured from them,
    // while the sizes still come from the raw errors. With a row total of 50, a raw error of 2
    // becomes 4, and a bar at 30 percent then reaches 34 upward or 26 downward.
    if (!raw) return std::nullopt;
    KRSimpleBarsErrorExtents e;
    e.sizes = raw->sizes;
    e.startExtents(upward);
    const std::vector<double>& N = *v.numbers;
    for (int64_t j = v.minIndex; j < v.maxIndex; ++j) {
        const size_t k = static_cast<size_t>(j);
        if (k >= e.sizes.size() || k >= T.size() || k >= N.size()) break;
        e.sizes[k] = raw->sizes[k] / T[k] * 100;
        e.include(upward ? N[k] + e.sizes[k] : N[k] - e.sizes[k], upward);
    }
    return e;
}

}  // namespace

void KRSimpleBarsCommand::updateCache() { updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false)); }

void KRSimpleBarsCommand::dropGeometry() {
    if (geometry_) clearCachedDrawing();
    geometry_.reset();
}

// Compares the cache with the rows index by index, so both must have the same length;
// updateCacheXLinearYLinear drops a cache of another length before it calls this. A bar without a
// column is compared as serial number -1.
bool KRSimpleBarsCommand::cacheChanged(int64_t maskNumber) const {
    if (!cachedValues_) return true;
    const std::vector<RowPtr> all = rows();
    // Error bars in the existing geometry count as well as those now switched on, so switching the
    // last ones off is also noticed.
    bool errors = geometry_ && geometry_->errors.n() > 0;
    for (size_t i = 0; i < all.size(); ++i) {
        KRColumnLink* c = all[i]->column().selectedColumn();
        const KRSimpleBarsValues& v = (*cachedValues_)[i];
        if ((c ? c->serialNumber() : -1) != v.serialNumber || v.maskNumber != maskNumber) return true;
        errors = errors || all[i]->drawErrorBars();
    }
    if (!errors) return false;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->errorBarsChanged((*cachedValues_)[i])) return true;
    return false;
}

void KRSimpleBarsCommand::updateCacheXLinearYLinear(bool xLinear, bool yLinear) {
    const std::vector<RowPtr> all = rows();
    // Copied before the cache can be dropped below, so that after a bar is added or removed the
    // remaining rows can still find their old entries. When two bars use the same column, emplace
    // keeps the first entry.
    KRSimpleBarsSingleController::Previous previous;
    if (cachedValues_)
        for (const KRSimpleBarsValues& v : *cachedValues_) previous.emplace(v.serialNumber, v);
    if (cachedValues_ && cachedValues_->size() != all.size()) {
        cachedValues_.reset();
        sideBySideCachedUpToDate_ = stackedCachedUpToDate_ = false;
    }
    const bool masked = maskController_->maskIsDefined();
    const int64_t maskNumber = masked ? maskController_->serialNumber() : -1;
    // These three comparisons need the state of the previous call, so they come before the members
    // are overwritten.
    const bool changed = cacheChanged(maskNumber);
    const bool scales = xLinear != xIsLinear_ || yLinear != yIsLinear_;
    const bool percentages = valuesArePercentages_ != percentageType(barType());
    xIsLinear_ = xLinear, yIsLinear_ = yLinear;
    valuesArePercentages_ = percentageType(barType());
    // The mask is computed anew on each call, even when the cached values stay, and is made long
    // enough for the longest selected column.
    overallMask_.reset();
    if (masked) {
        int64_t longest = 0;
        for (const RowPtr& row : all)
            if (KRColumnLink* c = row->column().selectedColumn()) longest = std::max(longest, c->howManyEntries());
        overallMask_ = maskController_->computeMaskWithLength(longest);
    }
    if (changed || scales || percentages) {
        ++rebuilds_;
        clearCachedDrawing();
        dropGeometry();
        cachedValues_.reset();
        valueRange_ = valueRangeLogarithmic_ = domainRange_ = sideBySideRange_ = sideBySideRangeForLog_ =
            VQBoundingRangeCreateInvalid();
        sideBySideCachedUpToDate_ = stackedCachedUpToDate_ = false;
        // Starting values that give an empty domain: unless some bar has rows, the minimum stays
        // above the maximum and the domain range below becomes invalid.
        minValueOverall_ = 2000000000, maxValueOverall_ = 0;
        std::vector<KRSimpleBarsValues> values;
        values.reserve(all.size());
        for (const RowPtr& row : all) {
            KRSimpleBarsValues v = row->updateInformation(previous, overallMask_.get(), maskNumber);
            // Bars without rows must not pull the shared minimum down to their own start index.
            if (v.maxIndex > 0) {
                minValueOverall_ = static_cast<int32_t>(std::min<int64_t>(minValueOverall_, v.minIndex));
                maxValueOverall_ = static_cast<int32_t>(std::max<int64_t>(maxValueOverall_, v.maxIndex));
            }
            values.push_back(std::move(v));
        }
        cachedValues_ = std::move(values);
        // Fills the drawn numbers, extents and errors from the raw ones. Both range computations
        // read these drawn fields, so this has to come first.
        if (valuesArePercentages_) cookPercentages();
        else cookPlain();
        // The domain is in row indexes, with the maximum one past the last row: three full rows
        // give 0 to 3.
        domainRange_ = rangeOrInvalid(minValueOverall_, maxValueOverall_, minValueOverall_ < maxValueOverall_);
    }
    // Only the ranges of the current family are computed. The other family's flag stays false
    // until a bar type of that family is chosen, so switching between them needs no rebuild of the
    // values unless the percentage mode changes too.
    const bool stacked = stackedFamily(barType());
    if (!stacked && !sideBySideCachedUpToDate_) computeSideBySide();
    if (stacked && !stackedCachedUpToDate_) computeStacked();
    valueRange_ = stacked ? stackedRange_ : sideBySideRange_;
    valueRangeLogarithmic_ = stacked ? stackedRangeForLog_ : sideBySideRangeForLog_;
    // Reads the value ranges just assigned, so it cannot move above them. Its text takes
    // precedence: the settings are examined only when it finds nothing to explain.
    setErrorExplanation(noBarsExplanation(all, masked));
    // Widths and offsets that cannot be read stand at their defaults.
    bool errors = false;
    if (cachedValues_)
        for (const KRSimpleBarsValues& v : *cachedValues_) errors |= v.rawPosError.has_value() || v.rawNegError.has_value();
    // A setting that the current style or error columns do not use is passed as a null pointer in
    // the list below, so that its text is not reported while it has no effect.
    const bool patterns = styleTag() == kPattern;
    if (!hasErrorExplanation())
        setErrorExplanation(KRSettingProblem({{combinedWidth_.get(), "combined width of the bars"},
                                              {betweenBars_.get(), "space between the bars"},
                                              {positionOffset_.get(), "offset of the bars"},
                                              {lineStyle_->lineStyleSpecified() ? lineWidth_.get() : nullptr,
                                               "line width of the outlines"},
                                              {errors ? errorWidth_.get() : nullptr, "line width of the error bars"},
                                              {patterns ? patternWidth_.get() : nullptr, "line width of the patterns"},
                                              {patterns && patternSize_->whichTagSelected() == 10 ? patternSizeExactly_.get()
                                                                                               : nullptr,
                                               "size of the patterns"}}));
}

// Columns with rows, but not one finite value among them: no bar to draw.
// A series without a value among others leaves its bars out: each is named.
std::optional<std::string> KRSimpleBarsCommand::noBarsExplanation(const std::vector<RowPtr>& all, bool masked) const {
    std::vector<const KRColumnLink*> columns;
    std::vector<std::string> emptySeries;
    int64_t longest = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        KRColumnLink* c = all[i]->column().selectedColumn();
        // Row number columns take no part in the explanation, neither in the longest length nor
        // among the named series.
        if (!c || c->isRowNumberColumn()) continue;
        columns.push_back(c);
        longest = std::max(longest, c->howManyEntries());
        // The raw minimum is present only for a series with a usable value, whichever of raw
        // numbers or percentages is drawn.
        const bool valued = cachedValues_ && i < cachedValues_->size() && (*cachedValues_)[i].rawMinValue;
        if (valued) continue;
        const int64_t n = c->howManyEntries();
        emptySeries.push_back((n == 0 ? "The column \"" + c->name() + "\" is empty"
                                      : "None of the " + VQNumberFormatter::convertToLocalizedCount(n) +
                                            (n == 1 ? " row" : " rows") + " of \"" + c->name() +
                                            "\" has a finite number" + (masked ? " inside its mask" : "")) +
                              ", so its bars are left out");
    }
    // A text column named the categories (taken alone from the table's
    // selection) but no bar row names a column: the bars have their names and
    // nothing to draw.
    const KRColumnLink* categories = categoryColumn_->selectedColumn();
    if (categories && categories->isStringColumn() &&
        std::none_of(all.begin(), all.end(), [](const RowPtr& row) { return row->column().selectedColumn(); }))
        return KRMissingInputOf(*this);
    // With no column selected, or only empty ones, nothing is explained, and the sentences
    // gathered above are dropped.
    if (longest <= 0) return std::nullopt;
    // When no range was found for either kind of axis, one explanation for all columns replaces
    // the sentences for the single series.
    if (!valueRange_.couldBeFound && !valueRangeLogarithmic_.couldBeFound)
        return KRNoNumbersExplanation(longest, columns, masked ? "inside its mask" : "");
    if (emptySeries.empty()) return std::nullopt;
    std::string text;
    for (const std::string& why : emptySeries) text += (text.empty() ? "" : "\n") + why;
    return text;
}

// Copies the raw values instead of moving them, because the raw fields are read again when a later
// rebuild reuses an entry.
void KRSimpleBarsCommand::cookPlain() {
    for (KRSimpleBarsValues& v : *cachedValues_) {
        v.numbers = v.rawNumbers;
        v.minValue = v.rawMinValue;
        v.maxValue = v.rawMaxValue;
        v.minValueLog = v.rawMinValueLog;
        v.posError = v.rawPosError;
        v.negError = v.rawNegError;
    }
}

// Two passes: first the total of the sizes in each table row over all bars, then each value as its
// share of that total. A row holding 3, -1 and 4 has the total 8 and becomes 37.5, -12.5 and 50,
// so the sizes, not the signed values, add up to 100.
void KRSimpleBarsCommand::cookPercentages() {
    // Negative values count with their size.
    std::vector<double> T(static_cast<size_t>(std::max(maxValueOverall_, 0)), 0.0);
    for (const KRSimpleBarsValues& v : *cachedValues_)
        for (int64_t j = v.minIndex; j < v.maxIndex; ++j)
            if (const double x = v.rawNumbers[static_cast<size_t>(j)]; std::isfinite(x)) T[static_cast<size_t>(j)] += std::fabs(x);
    for (KRSimpleBarsValues& v : *cachedValues_) {
        std::vector<double> N = v.rawNumbers;
        double lo = kInf, hi = -kInf, loLog = kInf;
        for (int64_t j = v.minIndex; j < v.maxIndex; ++j) {
            const size_t k = static_cast<size_t>(j);
            // A row whose values are all zero or not finite has no total to divide by. Its numbers
            // stay as read and do not count towards the extents.
            if (!(T[k] > 0)) continue;
            N[k] = v.rawNumbers[k] / T[k] * 100;
            if (!std::isfinite(N[k])) continue;
            lo = std::min(lo, N[k]);
            hi = std::max(hi, N[k]);
            if (N[k] > 0) loLog = std::min(loLog, N[k]);
        }
        v.numbers = std::move(N);
        v.minValue = v.maxValue = v.minValueLog = std::nullopt;
        // The smallest positive value may still be infinite here, when no share is above zero;
        // computeSideBySide tests for that before it makes a logarithmic range.
        if (std::isfinite(lo)) v.minValue = lo, v.minValueLog = loLog, v.maxValue = hi;
        // Needs the percentages already stored in v.numbers above.
        v.posError = percentErrors(v.rawPosError, v, T, true);
        v.negError = percentErrors(v.rawNegError, v, T, false);
    }
}

// Each bar starts from the axis, so the range is the union of the single extents. Error extents
// widen it only for rows that draw error bars, and the lower end for a logarithmic axis ignores
// the negative errors, which could reach zero or below.
void KRSimpleBarsCommand::computeSideBySide() {
    const std::vector<RowPtr> all = rows();
    double lo = kInf, hi = -kInf, loLog = kInf;
    for (size_t i = 0; i < cachedValues_->size(); ++i) {
        const KRSimpleBarsValues& v = (*cachedValues_)[i];
        if (!v.minValue) continue;
        lo = std::min(lo, *v.minValue);
        hi = std::max(hi, v.maxValue.value_or(-kInf));
        loLog = std::min(loLog, v.minValueLog.value_or(kInf));
        if (i < all.size() && all[i]->drawErrorBars()) {
            if (v.posError) hi = std::max(hi, v.posError->extreme);
            if (v.negError) lo = std::min(lo, v.negError->extreme);
        }
    }
    sideBySideRange_ = rangeOrInvalid(lo, hi, std::isfinite(lo));
    sideBySideRangeForLog_ = rangeOrInvalid(loLog, hi, std::isfinite(loLog));
    sideBySideCachedUpToDate_ = true;
}

// The error extents of a bar are measured from the running sum after it.
void KRSimpleBarsCommand::computeStacked() {
    // Keeps a running sum S per table row, with the highest and lowest sums reached so far in HI
    // and LO. Values 5 and -2 in one row give the sums 5 and 3, so HI is 5 and LO is 3; a positive
    // error of 3 on the second bar raises HI to 6. LOP follows the lowest sum without errors, for
    // the logarithmic range.
    const size_t rowsCount = static_cast<size_t>(std::max(maxValueOverall_, 0));
    std::vector<double> S(rowsCount, 0.0), HI(rowsCount, -kInf), LO(rowsCount, kInf), LOP(rowsCount, kInf);
    for (const KRSimpleBarsValues& v : *cachedValues_) {
        if (!v.numbers) continue;
        const std::vector<double>& N = *v.numbers;
        for (int64_t j = v.minIndex; j < v.maxIndex; ++j) {
            const size_t k = static_cast<size_t>(j);
            if (k >= rowsCount || k >= N.size() || !std::isfinite(N[k])) continue;
            S[k] += N[k];
            HI[k] = std::max(HI[k], S[k]);
            LO[k] = std::min(LO[k], S[k]);
            LOP[k] = std::min(LOP[k], S[k]);
        }
        for (int64_t j = v.minIndex; j < v.maxIndex; ++j) {
            const size_t k = static_cast<size_t>(j);
            if (k >= rowsCount) break;
            if (const double e = KRSimpleBarsValues::sizeAt(v.posError, j); std::isfinite(e)) HI[k] = std::max(HI[k], S[k] + e);
            if (const double e = KRSimpleBarsValues::sizeAt(v.negError, j); std::isfinite(e)) LO[k] = std::min(LO[k], S[k] - e);
        }
    }
    double hi = -kInf, lo = kInf, lop = kInf;
    for (size_t k = 0; k < rowsCount; ++k) {
        if (std::isfinite(HI[k])) hi = std::max(hi, HI[k]);
        if (std::isfinite(LO[k])) lo = std::min(lo, LO[k]);
        // A sum of zero or below has no place on a logarithmic axis.
        if (std::isfinite(LOP[k]) && LOP[k] > 0) lop = std::min(lop, LOP[k]);
    }
    stackedRange_ = rangeOrInvalid(lo, hi, std::isfinite(hi));
    stackedRangeForLog_ = rangeOrInvalid(lop, hi, std::isfinite(lop));
    stackedCachedUpToDate_ = true;
}

namespace {

// Turns row indexes into axis positions, widened by half a bar at both ends and shifted by c. Rows
// 0 to 3 with width 0.8 and no offset give 0.6 to 3.4 on a linear axis, where the bars are centred
// at 1, 2 and 3. On a logarithmic axis the centres are 1, 10 and 100, and the range runs from
// 10^-0.4 to 10^2.4.
VQBoundingRange positionRange(const VQBoundingRange& domain, double w, double c, bool linear) {
    if (!domain.couldBeFound) return domain;
    const double a = domain.minR, b = domain.maxR;
    if (linear) return VQBoundingRangeCreate(a + c + 1 - w / 2, b + c + w / 2);
    return VQBoundingRangeCreate(std::pow(10.0, a + c - w / 2), std::pow(10.0, b + c - 1 + w / 2));
}

// Includes the base of the bars: 0 on a linear axis, 1 on a logarithmic one when all values lie
// above it. On a logarithmic axis 20 to 500 becomes 1 to 500, while 0.5 to 500 stays. Without
// values a linear axis still gets 0 to 0, but a logarithmic one gets the invalid range.
VQBoundingRange valueAxisRange(const VQBoundingRange& linearRange, const VQBoundingRange& logRange, bool linear) {
    if (linear) {
        const VQBoundingRange zero = VQBoundingRangeCreate(0, 0);
        return linearRange.couldBeFound ? VQBoundingRangeUnion(linearRange, zero) : zero;
    }
    if (logRange.couldBeFound && logRange.minR > 1) return VQBoundingRangeUnion(logRange, VQBoundingRangeCreate(1, 1));
    return logRange;
}

}  // namespace

// The x axis carries the bar positions when the bars stand along x, and the values otherwise;
// valueRangeXLinearYLinear makes the opposite choice for y, so the two have to be changed
// together.
VQBoundingRange KRSimpleBarsCommand::domainRangeXLinearYLinear(bool xLinear, bool yLinear) const {
    if (!barsAlongX()) return valueAxisRange(valueRange_, valueRangeLogarithmic_, xLinear);
    const double w = combineWidthValue();
    // Bars of no width ask for no room on the axis.
    if (w == 0) return VQBoundingRangeCreateInvalid();
    // Areas reach only from the first to the last position, without the half bar at each end.
    return positionRange(domainRange_, areaType(barType()) ? 0 : w, positionOffsetValue(), xLinear);
}

VQBoundingRange KRSimpleBarsCommand::valueRangeXLinearYLinear(bool xLinear, bool yLinear) const {
    if (barsAlongX()) return valueAxisRange(valueRange_, valueRangeLogarithmic_, yLinear);
    const double w = combineWidthValue();
    if (w == 0) return VQBoundingRangeCreateInvalid();
    return positionRange(domainRange_, areaType(barType()) ? 0 : w, positionOffsetValue(), yLinear);
}
