#pragma once
// The segments of a line plot written by pieces of rows side by side: a walk
// over each piece's rows is run twice, once to count the piece's columns and
// once to write them into the final plot array at their place, so the array
// is touched once and by all pieces at the same time. Segments that cross
// pieces are finished last, in order; the result is the one walk over all
// rows would give, whatever the number of pieces.
//
// A walk tells its sink start() for a new segment (its header column),
// point(x, y) for each point and end(compareEnds) when the open segment ends;
// with compareEnds a last point that agrees with the segment's first to a
// relative 1e-10 becomes exactly the first, so a closed outline closes.
// The points' extent and whether x never decreases inside a segment are
// noted as they are written, so the plot needs no pass of its own over
// them (unless a last point was moved onto its first).
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "core/Support/QXParallelChunks.h"
#include "shared/Arrays/Storage/VQArrayMemory.h"
#include "shared/Classes/VQPairExtent.h"
#include "shared/Variables/1D/Plot1D/Plot1D.h"

class KRPlotLinePieceWriter {
public:
    struct Counter {
        long columns = 0;
        void start() { ++columns; }
        void point(double, double) { ++columns; }
        void end(bool) {}
    };

    KRPlotLinePieceWriter() = default;
    KRPlotLinePieceWriter(double* v, long at) : v_(v), at_(at) {}

    void start() {
        header_ = at_;
        v_[2 * at_] = 0;
        ++at_;
        count_ = 0;
    }
    void point(double x, double y) {
        v_[2 * at_] = x;
        v_[2 * at_ + 1] = y;
        ++at_;
        // The first point of a piece's lead is compared with the earlier piece's last by write().
        if ((header_ >= 0 ? count_ : lead_) > 0 && lastX_ > x) increasing_ = false;
        lastX_ = x;
        if (header_ >= 0)
            ++count_;
        else
            ++lead_;
        // As VQExtentOfPairs: pairs with a coordinate that is not finite are left out, the first of equals kept.
        if (std::isfinite(x) && std::isfinite(y)) {
            if (x < extent_.xmin) extent_.xmin = x;
            if (x > extent_.xmax) extent_.xmax = x;
            if (y < extent_.ymin) extent_.ymin = y;
            if (y > extent_.ymax) extent_.ymax = y;
        }
    }
    void end(bool compareEnds) {
        if (header_ < 0) {
            leadEnded_ = true;
            leadCompared_ = compareEnds;
            return;
        }
        moved_ |= finish(v_, header_, count_, compareEnds);
        header_ = -1;
    }

    // The plot of walk(begin, end, state, sink) over the pieces of rows
    // 0..rows-1, where stateAt(begin) is the state the walk is in at row
    // `begin` (found from the rows before it).
    template <class StateAt, class Walk>
    static Plot1D write(long rows, int pieces, const StateAt& stateAt, const Walk& walk);

private:
    // Whether the last point was moved onto the first.
    static bool finish(double* v, long header, long count, bool compareEnds) {
        v[2 * header + 1] = static_cast<double>(count);
        if (!compareEnds || count < 2) return false;
        const long f = 2 * (header + 1), l = 2 * (header + count);
        auto near = [](double a, double b) { return std::fabs(a - b) <= (std::fabs(a) + std::fabs(b)) * 1e-10; };
        if (!near(v[l], v[f]) || !near(v[l + 1], v[f + 1]) || (v[l] == v[f] && v[l + 1] == v[f + 1])) return false;
        v[l] = v[f];
        v[l + 1] = v[f + 1];
        return true;
    }

    double* v_ = nullptr;
    long at_ = 0;
    // The segment opened in this piece and still open, and its points.
    long header_ = -1, count_ = 0;
    // The points that continue a segment of an earlier piece, and how it ended.
    long lead_ = 0;
    bool leadEnded_ = false, leadCompared_ = false;
    // What the points written show.
    VQPairExtent extent_ = VQPairExtent::none();
    double lastX_ = 0;
    bool increasing_ = true, moved_ = false;
};

template <class StateAt, class Walk>
Plot1D KRPlotLinePieceWriter::write(long rows, int pieces, const StateAt& stateAt, const Walk& walk) {
    using State = decltype(stateAt(0L));
    std::vector<State> states(static_cast<size_t>(pieces));
    std::vector<long> offsets(static_cast<size_t>(pieces) + 1, 0);
    QXRunChunks(rows, pieces, [&](int64_t begin, int64_t end, int p) {
        states[p] = stateAt(begin);
        Counter counter;
        walk(begin, end, states[p], counter);
        offsets[p + 1] = counter.columns;
    });
    for (int p = 0; p < pieces; ++p) offsets[p + 1] += offsets[p];
    const long columns = offsets[pieces];
    if (columns == 0) return Plot1D();

    std::unique_ptr<double[]> block(VQAllocateBlock<double>(2 * static_cast<size_t>(columns)));
    if (!block) throw std::bad_alloc();
    double* v = block.get();
    std::vector<KRPlotLinePieceWriter> writers(static_cast<size_t>(pieces));
    QXRunChunks(rows, pieces, [&](int64_t begin, int64_t end, int p) {
        writers[p] = KRPlotLinePieceWriter(v, offsets[p]);
        walk(begin, end, states[p], writers[p]);
    });
    // Segments that cross pieces, in order; one still open ends with the rows.
    long header = -1, count = 0;
    VQPairExtent extent = VQPairExtent::none();
    bool increasing = true, moved = false;
    for (int p = 0; p < pieces; ++p) {
        const KRPlotLinePieceWriter& w = writers[size_t(p)];
        extent.take(w.extent_);
        increasing &= w.increasing_;
        moved |= w.moved_;
        if (header >= 0) {
            if (w.lead_ > 0 && v[2 * (offsets[p] - 1)] > v[2 * offsets[p]]) increasing = false;
            count += w.lead_;
            if (w.leadEnded_) {
                moved |= finish(v, header, count, w.leadCompared_);
                header = -1;
            }
        }
        if (w.header_ >= 0) header = w.header_, count = w.count_;
    }
    if (header >= 0) moved |= finish(v, header, count, true);
    DoubleArray array(block.release(), 2, columns, 1, VQAdoptBuffer{});
    return moved ? Plot1D(array, true) : Plot1D(array, extent, increasing ? 1 : 0);
}
