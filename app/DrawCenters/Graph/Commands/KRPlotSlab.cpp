/*
 * Thins a line plot to what a slab of x or y values can show: a run of points beyond one side
 * shrinks to its first and last point, and points inside stay. The constructor splits each segment
 * once into chains along which x never turns back, and inX then finds the slab's edges in each
 * chain by binary search instead of testing every point. cut uses no chains and walks all points,
 * for either coordinate. Both close their output wherever a source segment ended, so no line joins
 * two segments.
 */
#include "app/DrawCenters/Graph/Commands/KRPlotSlab.h"

#include <algorithm>
#include <cmath>

#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

KRPlotSlab::KRPlotSlab(Plot1D plot) : plot_(std::move(plot)) {
    if (plot_.IsEmpty()) return;
    const double* v = plot_.data().Pointer();
    ForEachPlot1DSegment(plot_.data(), [&](const Plot1DSegment& s) {
        long start = s.first();
        int direction = 0;
        auto push = [&](long first, long last) {
            if (first <= last) chains_.push_back({first, last, direction >= 0});
        };
        // Equal neighbours neither set nor turn the direction, and a NaN x gets a chain of its
        // own, so every other chain is ordered from end to end. For x = 0, 2, 2, 1, 3 the chains
        // are points 0 to 2 and 3 to 4, both increasing.
        for (long c = s.first(); c <= s.last(); ++c) {
            const double x = v[2 * c];
            if (std::isnan(x)) {
                push(start, c - 1);
                direction = 0;
                push(c, c);
                start = c + 1;
                continue;
            }
            // Here the point before belongs to another segment or has a NaN x, so there is no step
            // to measure.
            if (c == start) continue;
            const double d = x - v[2 * (c - 1)];
            const int here = d > 0 ? 1 : d < 0 ? -1 : 0;
            if (here == 0 || here == direction) continue;
            if (direction == 0) {
                direction = here;
                continue;
            }
            // x turns: the chain ends before this point, the next begins with it.
            push(start, c - 1);
            start = c;
            direction = 0;
        }
        push(start, s.last());
        // One past the segment's last chain; inX closes its output at these counts.
        segmentEnds_.push_back(chains_.size());
    });
}

Plot1D KRPlotSlab::inX(double lo, double hi) const {
    if (plot_.IsEmpty() || !(lo <= hi)) return plot_;
    const double* v = plot_.data().Pointer();
    auto x = [v](long c) { return v[2 * c]; };
    Plot1DArrayBuilder out;
    auto add = [&](long c) { out.add(v[2 * c], v[2 * c + 1]); };
    // A run first..last beyond one side: its first and last point.
    auto run = [&](long first, long last) {
        if (first > last) return;
        add(first);
        if (last > first) add(last);
    };
    size_t chain = 0;
    for (size_t end : segmentEnds_) {
        for (; chain < end; ++chain) {
            const Chain& k = chains_[chain];
            if (k.first == k.last && std::isnan(x(k.first))) {
                add(k.first);
                continue;
            }
            // The points before the slab, in it, and beyond it, in chain order.
            auto position = [&](auto beyond) {
                // Finds the first point for which `beyond` fails, or k.last + 1 if there is none.
                // This needs `beyond` to hold for a leading stretch only, which the order of x in
                // a chain guarantees.
                long a = k.first, b = k.last + 1;
                while (a < b) {
                    const long m = a + (b - a) / 2;
                    if (beyond(x(m)))
                        a = m + 1;
                    else
                        b = m;
                }
                return a;
            };
            // With x = 0 to 9 in steps of 1 and a slab from 4 to 5, i0 is 4 and i1 is 6, so points
            // 0, 3, 4, 5, 6 and 9 are written.
            const long i0 = k.increasing ? position([&](double q) { return q < lo; })
                                         : position([&](double q) { return q > hi; });
            const long i1 = k.increasing ? position([&](double q) { return q <= hi; })
                                         : position([&](double q) { return q >= lo; });
            run(k.first, i0 - 1);
            for (long c = i0; c < i1; ++c) add(c);
            run(i1, k.last);
        }
        out.close();
    }
    return Plot1D(out.array(), false);
}

// The coordinate tested is x for r = 0 and y for r = 1. Bounds that are reversed or NaN give the
// plot back whole.
Plot1D KRPlotSlab::cut(const Plot1D& p, int r, double lo, double hi) {
    if (p.IsEmpty() || !(lo <= hi)) return p;
    const double* v = p.data().Pointer();
    Plot1DArrayBuilder out;
    ForEachPlot1DSegment(p.data(), [&](const Plot1DSegment& s) {
        int side = 0;
        long pending = -1;  // the last point of the run beyond `side`, not written yet
        auto flush = [&] {
            if (pending >= 0) out.add(v[2 * pending], v[2 * pending + 1]);
            pending = -1;
        };
        for (long c = s.first(); c <= s.last(); ++c) {
            const double q = v[2 * c + r];
            // A NaN compares false on both sides and counts as inside, so it is written and its
            // gap survives.
            const int here = q < lo ? -1 : q > hi ? 1 : 0;
            // The first point of a run is already out, and later ones only replace `pending`. With
            // a slab from 0 to 1, the values 5, 6, 7, 0.5 give 5, 7, 0.5.
            if (here != 0 && here == side) {
                pending = c;
                continue;
            }
            flush();
            out.add(v[2 * c], v[2 * c + 1]);
            side = here;
        }
        flush();
        out.close();
    });
    return Plot1D(out.array(), false);
}
