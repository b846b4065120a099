/*
 * Builds the result that stands for a failed fit, looks up numeric parameters by name and
 * estimates the memory a result holds. The estimate adds the arrays to the size of the object and
 * descends into the LOESS segments and the refit.
 */
#include "app/DrawCenters/Graph/Commands/KRFitResult.h"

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
    // A parameter stored as something other than a double reads like a missing one: both give no
    // value.
    if (const double* v = std::get_if<double>(&it->second)) return *v;
    return std::nullopt;
}

namespace {
// An array that was never filled counts as 0, so callers need not test each pointer.
template <class P>
int64_t sizeOf(const P& p) {
    return p ? p->memoryUsed() : 0;
}
}  // namespace

int64_t KRFitResult::memoryUsed() const {
    int64_t total = static_cast<int64_t>(sizeof(KRFitResult));
    for (const ArrayPtr& a : {coefficients, sortedXY, computedY, xIndexValues, residual, evaluateResidualAt})
        total += sizeOf(a);
    // "Residual Values" is the residual array itself outside logarithmic mode.
    if (residualValues != residual) total += sizeOf(residualValues);
    for (const IntArrayPtr& a : {originalLocation, outliers, residualIndex}) total += sizeOf(a);
    if (segments)
        for (const KRLOESSSegment& s : *segments)
            total += sizeOf(s.sortedXY) + sizeOf(s.computedY) + sizeOf(s.xIndexValues);
    // The first fit's points are the command's own; the refit's are its own copy.
    if (afterOutlierRemoval) total += afterOutlierRemoval->memoryUsed() + sizeOf(afterOutlierRemoval->xyUsedForFit);
    return total;
}
