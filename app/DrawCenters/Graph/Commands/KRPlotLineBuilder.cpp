#include "app/DrawCenters/Graph/Commands/KRPlotLineBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "shared/Arrays/VQArrayMemory.h"
#include "shared/Variables/1D/Plot1D/Plot1DPieces.h"

namespace {

// A last point that agrees with the first of its segment to a relative 1e-10
// becomes exactly the first, so that a closed outline closes exactly.
void closeEnds(double* v, long header, long count) {
    if (count < 2) return;
    const size_t f = 2 * static_cast<size_t>(header + 1), l = 2 * static_cast<size_t>(header + count);
    auto near = [](double a, double b) { return std::fabs(a - b) <= (std::fabs(a) + std::fabs(b)) * 1e-10; };
    if (near(v[l], v[f]) && near(v[l + 1], v[f + 1])) {
        v[l] = v[f];
        v[l + 1] = v[f + 1];
    }
}

// The plot array of `columns` columns written into `block` (new double[]),
// which it takes over; the block may be longer than the columns.
Plot1D adoptedPlot(std::unique_ptr<double[]> block, long columns) {
    if (columns == 0) return Plot1D();
    return Plot1D(DoubleArray(block.release(), 2, columns, 1, VQAdoptBuffer{}), true);
}

// Segments of points, closed one after the other into a plot array. Writes
// straight into a block large enough for the usual worst case, on huge pages
// and untouched beyond what is written; it grows should a case need more.
class SegmentWriter {
public:
    explicit SegmentWriter(long capacityColumns) : capacity_(std::max(1L, capacityColumns)) {
        values_.reset(VQAllocateBlock<double>(2 * static_cast<size_t>(capacity_)));
        if (!values_) throw std::bad_alloc();
    }

    bool open() const { return header_ >= 0; }
    _Point2D last() const { return {values_[2 * columns_ - 2], values_[2 * columns_ - 1]}; }

    void add(double x, double y) {
        if (header_ < 0) {
            header_ = columns_;
            put(0, 0);
        }
        put(x, y);
        ++count_;
    }

    void close(bool compareEnds) {
        if (header_ < 0) return;
        if (compareEnds) closeEnds(values_.get(), header_, count_);
        values_[2 * static_cast<size_t>(header_) + 1] = static_cast<double>(count_);
        header_ = -1;
        count_ = 0;
    }

    Plot1D plot() {
        close(true);
        return adoptedPlot(std::move(values_), columns_);
    }

private:
    void put(double a, double b) {
        if (columns_ == capacity_) grow();
        values_[2 * columns_] = a;
        values_[2 * columns_ + 1] = b;
        ++columns_;
    }
    void grow() {
        std::unique_ptr<double[]> more(VQAllocateBlock<double>(4 * static_cast<size_t>(capacity_)));
        if (!more) throw std::bad_alloc();
        std::copy(values_.get(), values_.get() + 2 * columns_, more.get());
        values_ = std::move(more);
        capacity_ *= 2;
    }

    std::unique_ptr<double[]> values_;
    long capacity_;
    long columns_ = 0;
    long header_ = -1;
    long count_ = 0;
};

bool cellValid(const char* included, long i) { return !included || included[i] != 0; }

// Whether x may run from a to b under the connection type.
bool connects(int connectionType, double a, double b) {
    if (connectionType == 2) return b > a;
    if (connectionType == 3) return b < a;
    return true;
}

}  // namespace

KRPlotLineBuilder::Row KRPlotLineBuilder::classify(const KRPlotRows& r, long i) {
    if (!cellValid(r.xIncluded, i) || !cellValid(r.yIncluded, i)) return Row::Skipped;
    if (r.mask && i < r.maskLength && r.mask[i] == 0) return Row::Skipped;
    const double x = r.x[i], y = r.y[i];
    if (!std::isfinite(x) || !std::isfinite(y)) return Row::Broken;
    if (!r.xLinear && !(x + r.dx > 0)) return Row::Broken;
    if (!r.yLinear && !(y + r.dy > 0)) return Row::Broken;
    return Row::Valid;
}

KRPlotLine KRPlotLineBuilder::build(const KRPlotRows& rows, const KRPlotLineOptions& options) {
    constexpr long kMinPiece = 1L << 18;
    return build(rows, options, Plot1DPieceCount(rows.count, kMinPiece));
}

KRPlotLine KRPlotLineBuilder::build(const KRPlotRows& rows, const KRPlotLineOptions& options, long pieces) {
    if (rows.count <= 0 || !rows.x || !rows.y) return {};
    if (options.connections == 3) return buildSteps(rows, options);
    return buildLine(rows, options, std::clamp(pieces, 1L, rows.count));
}

namespace {

using Row = KRPlotLineBuilder::Row;

// Where the walk over the rows of a line stands: whether a segment is open
// and the x of its last point.
struct LineState {
    bool open = false;
    double lastX = 0;
};

// The walk of a straight or smooth line over rows begin..end-1 from state
// `s`, told to a sink as segment starts, points and ends (with whether the
// ends are compared, which they are unless a turn of x broke the segment).
template <class Sink>
void walkLine(const KRPlotRows& r, const KRPlotLineOptions& o, long begin, long end, LineState s, Sink& sink) {
    for (long i = begin; i < end; ++i) {
        const Row kind = KRPlotLineBuilder::classify(r, i);
        if (kind == Row::Skipped && o.bridgeGaps) continue;
        if (kind != Row::Valid) {
            if (s.open) sink.end(true);
            s.open = false;
            continue;
        }
        const double x = r.x[i] + r.dx;
        if (s.open && !connects(o.connectionType, s.lastX, x)) {
            sink.end(false);
            s.open = false;
        }
        if (!s.open) sink.start();
        sink.point(x, r.y[i] + r.dy);
        s.open = true;
        s.lastX = x;
    }
}

// The state at row `begin`, from the last row before it that counts.
LineState stateBefore(const KRPlotRows& r, const KRPlotLineOptions& o, long begin) {
    for (long j = begin - 1; j >= 0; --j) {
        const Row kind = KRPlotLineBuilder::classify(r, j);
        if (kind == Row::Skipped && o.bridgeGaps) continue;
        if (kind != Row::Valid) return {};
        return {true, r.x[j] + r.dx};
    }
    return {};
}

struct ColumnCounter {
    long columns = 0;
    void start() { ++columns; }
    void point(double, double) { ++columns; }
    void end(bool) {}
};

// Writes the columns of one piece of rows from column `at` on. Segments that
// start and end in the piece are finished here. The piece's first points may
// continue a segment of an earlier piece (`lead` of them), and the segment
// open at its end (`header`, `count`) may run on into later pieces: those are
// finished once all pieces are written.
struct PieceWriter {
    double* v;
    long at;
    long header = -1, count = 0;
    long lead = 0;
    bool leadEnded = false, leadCompared = false;

    void start() {
        header = at;
        v[2 * at] = 0;
        ++at;
        count = 0;
    }
    void point(double x, double y) {
        v[2 * at] = x;
        v[2 * at + 1] = y;
        ++at;
        if (header >= 0)
            ++count;
        else
            ++lead;
    }
    void end(bool compareEnds) {
        if (header < 0) {
            leadEnded = true;
            leadCompared = compareEnds;
            return;
        }
        finish(v, header, count, compareEnds);
        header = -1;
    }
    static void finish(double* v, long header, long count, bool compareEnds) {
        if (compareEnds) closeEnds(v, header, count);
        v[2 * header + 1] = static_cast<double>(count);
    }
};

}  // namespace

// The rows are walked in pieces side by side twice: once to count each
// piece's columns, once to write them into the final array at their place.
// Each piece finds the state it starts in from the rows before it, so the
// result is the one walk over all rows would give.
KRPlotLine KRPlotLineBuilder::buildLine(const KRPlotRows& r, const KRPlotLineOptions& o, long pieces) {
    auto begin = [&](long p) { return Plot1DPieceBegin(r.count, pieces, p); };
    std::vector<LineState> states(static_cast<size_t>(pieces));
    std::vector<long> offsets(static_cast<size_t>(pieces) + 1, 0);
    Plot1DRunPieces(pieces, [&](long p) {
        states[p] = stateBefore(r, o, begin(p));
        ColumnCounter counter;
        walkLine(r, o, begin(p), begin(p + 1), states[p], counter);
        offsets[p + 1] = counter.columns;
    });
    for (long p = 0; p < pieces; ++p) offsets[p + 1] += offsets[p];
    const long columns = offsets[pieces];
    KRPlotLine line;
    if (columns == 0) return line;

    std::unique_ptr<double[]> block(VQAllocateBlock<double>(2 * static_cast<size_t>(columns)));
    if (!block) throw std::bad_alloc();
    double* v = block.get();
    std::vector<PieceWriter> writers(static_cast<size_t>(pieces));
    Plot1DRunPieces(pieces, [&](long p) {
        writers[p] = PieceWriter{v, offsets[p]};
        walkLine(r, o, begin(p), begin(p + 1), states[p], writers[p]);
    });
    // Segments that cross pieces, in order; the last one ends with the rows.
    long header = -1, count = 0;
    for (const PieceWriter& w : writers) {
        if (header >= 0) {
            count += w.lead;
            if (w.leadEnded) {
                PieceWriter::finish(v, header, count, w.leadCompared);
                header = -1;
            }
        }
        if (w.header >= 0) header = w.header, count = w.count;
    }
    if (header >= 0) PieceWriter::finish(v, header, count, true);
    line.plot = adoptedPlot(std::move(block), columns);
    return line;
}

namespace {

// The walk over the valid rows of a step plot: each valid row, whether it
// connects to the one before and to the one after, and their positions.
class StepWalk {
public:
    StepWalk(const KRPlotRows& r, const KRPlotLineOptions& o) : r_(r), o_(o) {}

    bool valid(long i) const { return i >= 0 && i < r_.count && KRPlotLineBuilder::classify(r_, i) == KRPlotLineBuilder::Row::Valid; }
    _Point2D at(long i) const { return {r_.x[i] + r_.dx, r_.y[i] + r_.dy}; }

    // The row a valid row may connect to: the next row, or with bridged
    // gaps the next valid row; -1 when there is none.
    long nextValid(long i) const {
        if (!o_.bridgeGaps) return valid(i + 1) ? i + 1 : -1;
        for (long j = i + 1; j < r_.count; ++j)
            if (valid(j)) return j;
        return -1;
    }
    long firstValidFrom(long i, long limit) const {
        for (long j = i; j < limit; ++j)
            if (valid(j)) return j;
        return -1;
    }
    bool connected(long i, long j) const { return j >= 0 && connects(o_.connectionType, at(i).x, at(j).x); }

private:
    const KRPlotRows& r_;
    const KRPlotLineOptions& o_;
};

double mid(double a, double b) { return (a + b) / 2; }

// One point of a centred step line; `swap` exchanges x and y (pieces along y).
void addCentred(SegmentWriter& out, bool swap, bool hasPrev, _Point2D p, _Point2D c, bool hasNext, _Point2D n) {
    auto put = [&](double a, double b) { swap ? out.add(b, a) : out.add(a, b); };
    if (swap) {
        std::swap(p.x, p.y);
        std::swap(c.x, c.y);
        std::swap(n.x, n.y);
    }
    if (!hasPrev && hasNext) {
        put(c.x, c.y);
        put(mid(c.x, n.x), c.y);
    } else if (hasPrev && hasNext) {
        if (c.y != p.y) put(mid(p.x, c.x), c.y);
        if ((p.x - c.x) * (n.x - c.x) >= 0) put(c.x, c.y);
        put(mid(c.x, n.x), c.y);
    } else if (hasPrev) {
        if (c.y != p.y) put(mid(p.x, c.x), c.y);
        put(c.x, c.y);
        out.close(true);
    }
}

}  // namespace

KRPlotLine KRPlotLineBuilder::buildSteps(const KRPlotRows& r, const KRPlotLineOptions& o) {
    SegmentWriter out(3 * r.count + 1);
    StepWalk walk(r, o);
    const bool centred = o.stepType == 3, alongY = o.fillMethod >= 10;
    bool prevConnected = false;
    long prev = -1;
    for (long i = walk.firstValidFrom(0, r.count - 1); i >= 0;) {
        const long next = walk.nextValid(i);
        const bool connected = walk.connected(i, next);
        const _Point2D c = walk.at(i);
        if (centred) {
            addCentred(out, alongY, prevConnected, prevConnected ? walk.at(prev) : c, c, connected,
                       connected ? walk.at(next) : c);
        } else if (connected) {
            const _Point2D n = walk.at(next);
            if (!out.open()) out.add(c.x, c.y);
            if (o.stepType == 1) {
                if (n.y != c.y) out.add(n.x, c.y);
            } else if (n.x != c.x) {
                out.add(c.x, n.y);
            }
            out.add(n.x, n.y);
        } else {
            out.close(true);
        }
        prevConnected = connected;
        prev = i;
        i = next >= 0 ? next : walk.firstValidFrom(i + 1, r.count);
    }
    KRPlotLine line;
    line.plot = out.plot();
    line.hasStepPoints = true;
    line.stepPoints = ArrayOf<_Point2D>(r.count);
    _Point2D* to = line.stepPoints.Pointer();
    long valid = 0;
    for (long i = 0; to && i < r.count; ++i)
        if (walk.valid(i)) to[valid++] = walk.at(i);
    line.stepPoints.ShrinkTo(valid);
    return line;
}
