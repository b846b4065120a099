#pragma once
// The tick set of the part of an axis that the loupe shows: recomputed from
// what the axis's tick computation recorded in its information ("Range",
// "Locations", "Is Date", "MinDistance", "Linear", "Gap"), for the visible
// values and the magnified length.
#include <optional>

#include "shared/Drawing/Support/VQAxis.h"

namespace KRHighQualityTicks {

// How far apart the recomputed ticks are.
struct Spacing {
    // Given locations of another kind than a dictionary ("Locations" a step or a list).
    double givenMajor, givenMinor;
    // The automatic ticks; none: from "Gap" as x axes do.
    std::optional<double> automaticMajor;
};

// The axis's full range ("Range"); none without information or range.
std::optional<std::pair<double, double>> fullRange(const VQAxis& axis);

// A new tick set for the values [vmin, vmax] drawn `length` points long,
// carrying the same information; none when nothing could be made.
VQAxis::Ptr recompute(const VQAxis& axis, double vmin, double vmax, double length, const Spacing& spacing);

// The visible values of an axis clamped to its range, from the drawing
// extent [lo, hi] mapped back by `inverse`; none when outside the range.
template <class Inverse>
std::optional<std::pair<double, double>> visibleValues(const VQAxis& axis, double lo, double hi, Inverse inverse) {
    const auto range = fullRange(axis);
    if (!range) return std::nullopt;
    const double va = inverse(lo), vb = inverse(hi);
    double vmin = std::min(va, vb), vmax = std::max(va, vb);
    if (vmin >= range->second || range->first > vmax) return std::nullopt;
    return std::make_pair(std::max(vmin, range->first), std::min(vmax, range->second));
}

}  // namespace KRHighQualityTicks
