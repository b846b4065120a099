#pragma once
// The numerical core the function command and the fits share: sampling a
// function of x (with its extrema refined and its poles split), evaluating it
// at the x values of a curve, a Newton search for a root and the closed
// regions between a curve and a function. The operations keep no state but
// the table of sample offsets.
#include <memory>
#include <optional>
#include <vector>

#include "shared/Classes/VQBoundingRange.h"
#include "shared/VQExpression/Expression/VQExpression.h"

class VQContainerPlot1D;
class VQDoubleArrayContainer;

class KRFunctionSampling {
public:
    using PlotPtr = std::shared_ptr<VQContainerPlot1D>;
    using Expression = VQExpression::Ptr;
    using ArrayPtr = std::shared_ptr<VQDoubleArrayContainer>;

    // Samples of a command's curve and of the loupe's; the length of the table of offsets.
    static constexpr int kCurveSamples = 3000;
    static constexpr int kOffsetTableLength = 10000;

    // The process-wide table of sample offsets, each strictly between -0.35
    // and 0.35: (u - 0.5)·0.7 for successive open uniform draws u of the
    // Mersenne Twister seeded with 5489. Built once.
    static const std::vector<double>& sampleOffsets();
    // The function sampled at n points from a to b (evenly spaced in ln x on
    // a logarithmic axis), the inner points shifted by the offsets when n is
    // below the table's length; local extrema refined by Newton steps on the
    // derivative; split where it runs off to infinity. None when the function
    // gives no values.
    static PlotPtr computeFunction(const Expression& function, double a, double b, int n, bool xLinear);
    // The function's values at the x values: a number (a function that does
    // not depend on x) spread over all; none for a failure or a result of
    // another length.
    static ArrayPtr valuesOfFunctionAt(const Expression& function, const ArrayPtr& x);
    // The function at the x values of the curve, its segments kept.
    static PlotPtr computeFunctionAtXFrom(const Expression& function, const PlotPtr& curve);
    // The 10th Newton iterate from the middle of [a, b]; none when a step
    // leaves the interval or the result is not finite.
    static std::optional<double> findRootOf(const Expression& function, double a, double b);
    // The closed regions between the curve and the function at its x values
    // (forward along the function, back along the curve), one per run of
    // finite function values; the function's value range goes to `range`.
    static PlotPtr connectWithFunction(const PlotPtr& curve, const Expression& function, VQBoundingRange* range);
};
