#pragma once
// The part of a plot (a line, or the closed outlines of a fill) that a slab
// lo <= x <= hi, or lo <= y <= hi, can show: every run of consecutive
// points beyond one side of the slab is reduced to its first and last point.
// The chain taken out and the straight side put in its place both lie
// beyond that side, so the lines and the filled area inside the slab do not
// change; the magnified redraw then thins and maps only what is left.
//
// Made for one plot, the slab in x finds its points by binary search in the
// pieces along which x runs one way (found once), so that moving a small
// slab over a plot of millions of points costs what the slab holds.
#include <vector>

#include "shared/Variables/1D/Plot1D/Plot1D.h"

class KRPlotSlab {
public:
    explicit KRPlotSlab(Plot1D plot);
    // The plot cut to lo <= x <= hi.
    Plot1D inX(double lo, double hi) const;
    // Any plot cut to lo <= row r <= hi (r 0: x, 1: the value), by one pass over its points.
    static Plot1D cut(const Plot1D& plot, int r, double lo, double hi);

private:
    // Points first..last (columns of the plot array) along which x does not
    // decrease (increasing) or does not increase; a point whose x is not a
    // number is a chain of its own.
    struct Chain {
        long first, last;
        bool increasing;
    };

    // Appends the chains of the segment's points first..last.
    void addChains(long first, long last);

    Plot1D plot_;
    std::vector<Chain> chains_;
    std::vector<size_t> segmentEnds_;  // one past the last chain of each segment
};
