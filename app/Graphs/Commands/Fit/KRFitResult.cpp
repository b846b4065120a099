/*
 * Makes the result of a fit that failed, and answers what a finished one can be asked: a published
 * number, the x of each residual and the memory held. The memory count takes care that arrays
 * shared between fields, or between a fit and its refit, are added once.
 */
#include "app/Graphs/Commands/Fit/KRFitResult.h"

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

KRFitResult::Ptr KRFitResult::failedResult() {
    auto result = std::make_shared<KRFitResult>();
    result->display = kNotPossible;
    result->failed = true;
    return result;
}

std::optional<double> KRFitResult::number(const std::string& name) const {
    auto it = parameterValues.find(name);
    if (it == parameterValues.end()) return std::nullopt;
    // A parameter published as text, such as "None", is present but still gives no number.
    if (const double* v = std::get_if<double>(&it->second)) return *v;
    return std::nullopt;
}

KRFitResult::ArrayPtr KRFitResult::evaluateResidualAt() const {
    if (!residual || !xyUsedForFit || xyUsedForFit->length() == 0) return nullptr;
    const int64_t rows = xyUsedForFit->doubleArray().m(), n = residual->length();
    // Points lie one after another, each taking rows values, so 12 values in 3 rows make 4 points
    // with x at 0, 3, 6 and 9. Fewer points than residuals would make the loop read past the end;
    // testing rows first also keeps the division from zero.
    if (rows < 2 || xyUsedForFit->length() / rows < n) return nullptr;
    auto x = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(n));
    const double* p = xyUsedForFit->constDoublePointer();
    double* to = x->mutableDoublePointer();
    for (int64_t i = 0; i < n; ++i) to[i] = p[i * rows];
    return x;
}

namespace {
template <class P>
int64_t sizeOf(const P& p) {
    // Unfilled arrays count as 0, so the sums need no null tests.
    return p ? p->memoryUsed() : 0;
}
}  // namespace

int64_t KRFitResult::memoryUsed() const {
    int64_t total = static_cast<int64_t>(sizeof(KRFitResult));
    for (const ArrayPtr& a : {coefficients, sortedXY, computedY, xIndexValues, residual})
        total += sizeOf(a);
    // "Residual Values" is the residual array itself outside logarithmic mode.
    if (residualValues != residual) total += sizeOf(residualValues);
    for (const IntArrayPtr& a : {originalLocation, outliers}) total += sizeOf(a);
    if (segments)
        for (const KRLOESSSegment& s : *segments)
            total += sizeOf(s.sortedXY) + sizeOf(s.computedY) + sizeOf(s.xIndexValues);
    // The first fit's points are the command's own; the refit's are its own unless it kept them all.
    if (afterOutlierRemoval) {
        // The nested call leaves out the refit's own points, which is why they are added
        // separately.
        total += afterOutlierRemoval->memoryUsed();
        if (afterOutlierRemoval->xyUsedForFit != xyUsedForFit) total += sizeOf(afterOutlierRemoval->xyUsedForFit);
    }
    return total;
}
