#include "app/Graphs/Commands/LinePlot/KRPlotSlab.h"

#include <algorithm>
#include <cmath>

#include "core/Support/QXParallelChunks.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

namespace {

// Segments of more points than this are cut into chains in pieces at once.
constexpr long kChainPiece = 1L << 17;

// The walk that cuts points into chains: a chain ends before the point at
// which x turns (the next begins with it, its direction not yet known) and
// around a point whose x is not a number. Where it goes on from a point at
// which a chain has just begun depends on that point alone.
struct ChainWalk {
    const double* v;
    long start;
    int direction = 0;

    // Takes point c; push(first, last, increasing) for each chain it ends.
    template <class Push>
    void step(long c, const Push& push) {
        const double x = v[2 * c];
        if (std::isnan(x)) {
            push(start, c - 1, direction >= 0);
            push(c, c, true);
            direction = 0;
            start = c + 1;
            return;
        }
        if (c == start) return;
        const double d = x - v[2 * (c - 1)];
        const int here = d > 0 ? 1 : d < 0 ? -1 : 0;
        if (here == 0 || here == direction) return;
        if (direction == 0) {
            direction = here;
            return;
        }
        push(start, c - 1, direction >= 0);
        start = c;
        direction = 0;
    }
    // Whether a chain began at point c, just taken.
    bool begunAt(long c) const { return direction == 0 && (start == c || start == c + 1); }
};

}  // namespace

// A long segment is cut into pieces, each walked at once as if a chain began
// at its first point; then, piece by piece, the walk in order goes on from
// where the piece before left off until a chain begins where one of the
// piece's chains began, from which on the piece's chains are its own. So the
// chains are those of one walk in order.
void KRPlotSlab::addChains(long first, long last) {
    const double* v = plot_.data().Pointer();
    const long n = last - first + 1;
    const int pieces = n >= 2 * kChainPiece ? QXChunkCountFor(n, kChainPiece) : 1;
    std::vector<long> bound(static_cast<size_t>(pieces) + 1);
    for (int k = 0; k <= pieces; ++k) bound[size_t(k)] = first + static_cast<long>(int64_t(n) * k / pieces);
    std::vector<std::vector<Chain>> found(static_cast<size_t>(pieces));
    std::vector<ChainWalk> ends(static_cast<size_t>(pieces), ChainWalk{v, 0});
    auto walk = [&](int k) {
        std::vector<Chain>& into = found[size_t(k)];
        ChainWalk w{v, bound[size_t(k)]};
        const auto push = [&](long a, long b, bool increasing) {
            if (a <= b) into.push_back({a, b, increasing});
        };
        for (long c = bound[size_t(k)]; c < bound[size_t(k) + 1]; ++c) w.step(c, push);
        ends[size_t(k)] = w;
    };
    if (pieces > 1)
        QXRunChunks(pieces, pieces, [&](int64_t b0, int64_t b1, int) {
            for (int64_t k = b0; k < b1; ++k) walk(static_cast<int>(k));
        });
    else
        walk(0);
    const auto push = [&](long a, long b, bool increasing) {
        if (a <= b) chains_.push_back({a, b, increasing});
    };
    chains_.insert(chains_.end(), found[0].begin(), found[0].end());
    ChainWalk w = ends[0];
    for (int k = 1; k < pieces; ++k) {
        const std::vector<Chain>& piece = found[size_t(k)];
        for (long c = bound[size_t(k)]; c < bound[size_t(k) + 1]; ++c) {
            w.step(c, push);
            if (!w.begunAt(c)) continue;
            const auto at = std::lower_bound(piece.begin(), piece.end(), w.start,
                                             [](const Chain& chain, long p) { return chain.first < p; });
            if (at != piece.end() && at->first == w.start) {
                chains_.insert(chains_.end(), at, piece.end());
            } else if (ends[size_t(k)].start != w.start) {
                continue;
            }
            w = ends[size_t(k)];
            break;
        }
    }
    push(w.start, last, w.direction >= 0);
}

KRPlotSlab::KRPlotSlab(Plot1D plot) : plot_(std::move(plot)) {
    if (plot_.IsEmpty()) return;
    ForEachPlot1DSegment(plot_.data(), [&](const Plot1DSegment& s) {
        addChains(s.first(), s.last());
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
    return Plot1D(out.array());
}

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
            const int here = q < lo ? -1 : q > hi ? 1 : 0;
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
    return Plot1D(out.array());
}
