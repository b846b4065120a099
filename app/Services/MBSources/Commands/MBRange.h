#pragma once
// Two doubles, lower end then upper end: how the embedding interface passes
// axis, crop, interval and source ranges. Ranges it returns are ordered.
#include <algorithm>

#include "shared/Classes/VQBoundingRange.h"

struct MBRange {
    double lower = 0, upper = 0;
    bool operator==(const MBRange&) const = default;
    static MBRange ordered(double a, double b) { return {std::min(a, b), std::max(a, b)}; }
    // The ends of a range that was found, ordered; 0 to 0 otherwise.
    static MBRange of(const VQBoundingRange& range) {
        return range.couldBeFound && !range.isEmpty ? ordered(range.minR, range.maxR) : MBRange{};
    }
};
