#pragma once
// The kernel density the distribution commands share (the histogram's smooth
// shape, the violins of the box command).
#include <cstdint>
#include <memory>

class VQContainerPlot1D;
class VQDoubleArrayContainer;

class KRKernelDensity {
public:
    using PlotPtr = std::shared_ptr<VQContainerPlot1D>;
    // The smooth curve of values on a σ/10 grid between the bounds (21 to
    // 1,401 points): the density in the units (1 counts, 2 density, 3
    // probability, 4 percent) or, by the CDF tag (2, 3), its normalised
    // running sums. None without values; an empty plot for no values, a σ
    // that is not positive or bounds that are not increasing.
    static PlotPtr kernelDensityValuesSigmaMinXMaxXUnitTagCdfChoice(const std::shared_ptr<VQDoubleArrayContainer>& values,
                                                                    double sigma, double minX, double maxX,
                                                                    int32_t unitTag, int32_t cdfChoice);
};
