/*
 * Turns a list of values into a smooth curve: it picks a grid from σ and the bounds, then lets
 * KRSumKernels add up the kernels and KRScaleKernelSums bring them to the wanted units.
 */
#include "app/Foundation/Calculations/KRKernelDensity.h"

#include <cmath>
#include <vector>

#include "app/Foundation/Calculations/KRSmoothStructure.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

KRKernelDensity::PlotPtr KRKernelDensity::kernelDensityValuesSigmaMinXMaxXUnitTagCdfChoice(
    const std::shared_ptr<VQDoubleArrayContainer>& values, double sigma, double minX, double maxX, int32_t unitTag,
    int32_t cdfChoice) {
    if (!values) return nullptr;
    const DoubleArray v = values->doubleArray();
    const int64_t A = v.Length();
    const double span = maxX - minX;
    // The negated comparisons also turn away NaN.
    if (A == 0 || !(sigma > 0) || !std::isfinite(sigma) || !(span > 0) || !std::isfinite(span))
        return VQContainerPlot1D::createEmpty();
    double D = sigma / 10;
    // The limits are tested on the double, so a huge quotient never reaches the cast. Over a span
    // of 10, σ = 5 gives 20 steps and so 21 points 0.5 apart; σ = 0.01 gives 10,000 and so 1,401
    // points.
    const double steps = std::floor(span / D);
    int32_t E;
    if (steps < 21) {
        E = 21;
        D = span / 20;
    } else if (steps > 1401) {
        E = 1401;
        D = span / 1400;
    } else {
        E = static_cast<int32_t>(steps);
    }
    std::vector<double> f = KRSumKernels(v.Pointer(), nullptr, A, sigma, minX, D, E, true);
    KRScaleKernelSums(f, sigma, static_cast<double>(A), unitTag, cdfChoice);
    MutableDoubleArray x(E, 1, 1), y(E, 1, 1);
    for (long j = 0; j < E; ++j) {
        x(j) = minX + static_cast<double>(j) * D;
        y(j) = f[static_cast<size_t>(j)];
    }
    return VQContainerPlot1D::createFromObject(Plot1D(x, y));
}
