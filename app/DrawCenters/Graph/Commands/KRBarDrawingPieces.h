#pragma once
// What the bar-drawing commands share when they draw: an outline given in
// data coordinates mapped onto the screen, and the grain of the two-colour
// noise their "Noise Size" menu names.
#include <cstdint>
#include <memory>

class DoubleArray;
class VQ1DAdezDrawingInfo;
class VQContainerPath2D;

// The outline's plot mapped to the screen, cut to the graph region and
// simplified within the tolerance when asked; none for an empty array or
// when nothing is left.
std::shared_ptr<VQContainerPath2D> KRReducedBarOutline(const DoubleArray& outline, const VQ1DAdezDrawingInfo& info,
                                                       double tolerance, bool simplify);

struct KRBarNoise {
    double weight, grain;
    // Tags 2 and 3 are the coarser grains; any other tag the finest.
    static KRBarNoise forSizeTag(int32_t tag);
};
