// Step plots: each valid row connects to the next valid one (the next row,
// or with bridged gaps the next valid row at all) through a corner, or, for
// centred steps, through a riser halfway between them.
#include "app/Graphs/Commands/Shared/KRPlotLineBuilder.h"

#include <utility>

#include "app/Graphs/Commands/Shared/KRPlotLinePieceWriter.h"
#include "core/Support/QXParallelChunks.h"

namespace {

// The valid rows of a step plot, the row each connects to and their positions.
class StepRows {
public:
    StepRows(const KRPlotRows& r, const KRPlotLineOptions& o) : r_(r), o_(o) {}

    bool valid(long i) const {
        return i >= 0 && i < r_.count && KRPlotLineBuilder::classify(r_, i) == KRPlotLineBuilder::Row::Valid;
    }
    _Point2D at(long i) const { return {r_.x[i] + r_.dx, r_.y[i] + r_.dy}; }

    // The row a valid row may connect to: the next row, or with bridged
    // gaps the next valid row; -1 when there is none.
    long nextValid(long i) const {
        if (!o_.bridgeGaps) return valid(i + 1) ? i + 1 : -1;
        for (long j = i + 1; j < r_.count; ++j)
            if (valid(j)) return j;
        return -1;
    }
    long lastValidBefore(long i) const {
        for (long j = i - 1; j >= 0; --j)
            if (valid(j)) return j;
        return -1;
    }
    bool connected(long i, long j) const {
        return j >= 0 && KRPlotLineBuilder::connects(o_.connectionType, at(i).x, at(j).x);
    }

private:
    const KRPlotRows& r_;
    const KRPlotLineOptions& o_;
};

// Where the walk stands at a valid row: the valid row before it and whether
// that one connects to it (then a segment is open).
struct StepState {
    long prev = -1;
    bool prevConnected = false;
};

// The sink of a walk, told only to add points and to close: a segment opens
// with the first point added while none is open.
template <class Sink>
class StepSegments {
public:
    StepSegments(Sink& sink, bool open) : sink_(sink), open_(open) {}
    void add(double x, double y) {
        if (!open_) sink_.start();
        open_ = true;
        sink_.point(x, y);
    }
    void close() {
        if (open_) sink_.end(true);
        open_ = false;
    }

private:
    Sink& sink_;
    bool open_;
};

double mid(double a, double b) { return (a + b) / 2; }

// One row of a centred step line; `swap` exchanges x and y (pieces along y).
template <class Out>
void addCentred(Out& out, bool swap, bool hasPrev, _Point2D p, _Point2D c, bool hasNext, _Point2D n) {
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
        out.close();
    }
}

// The valid rows among begin..end-1 in order, from state `s`.
template <class Sink>
void walkSteps(const StepRows& rows, const KRPlotLineOptions& o, long begin, long end, StepState s, Sink& sink) {
    StepSegments<Sink> out(sink, s.prevConnected);
    const bool centred = o.stepType == 3, alongY = o.fillMethod >= 10;
    for (long i = begin; i < end; ++i) {
        if (!rows.valid(i)) continue;
        const long next = rows.nextValid(i);
        const bool connected = rows.connected(i, next);
        const _Point2D c = rows.at(i);
        if (centred) {
            addCentred(out, alongY, s.prevConnected, s.prevConnected ? rows.at(s.prev) : c, c, connected,
                       connected ? rows.at(next) : c);
        } else if (connected) {
            const _Point2D n = rows.at(next);
            if (!s.prevConnected) out.add(c.x, c.y);
            if (o.stepType == 1) {
                if (n.y != c.y) out.add(n.x, c.y);
            } else if (n.x != c.x) {
                out.add(c.x, n.y);
            }
            out.add(n.x, n.y);
        } else {
            out.close();
        }
        s = {i, connected};
    }
}

// The positions of the valid rows, written by pieces side by side.
ArrayOf<_Point2D> validPositions(const StepRows& rows, long count, int pieces) {
    std::vector<long> offsets(static_cast<size_t>(pieces) + 1, 0);
    QXRunChunks(count, pieces, [&](int64_t begin, int64_t end, int p) {
        for (long i = begin; i < end; ++i) offsets[p + 1] += rows.valid(i);
    });
    for (int p = 0; p < pieces; ++p) offsets[p + 1] += offsets[p];
    ArrayOf<_Point2D> points(offsets[pieces]);
    _Point2D* to = points.Pointer();
    if (!to) return points;
    QXRunChunks(count, pieces, [&](int64_t begin, int64_t end, int p) {
        long k = offsets[p];
        for (long i = begin; i < end; ++i)
            if (rows.valid(i)) to[k++] = rows.at(i);
    });
    return points;
}

}  // namespace

KRPlotLine KRPlotLineBuilder::buildSteps(const KRPlotRows& r, const KRPlotLineOptions& o, int pieces) {
    const StepRows rows(r, o);
    auto stateAt = [&](long begin) {
        const long prev = rows.lastValidBefore(begin);
        return prev < 0 ? StepState{} : StepState{prev, rows.connected(prev, rows.nextValid(prev))};
    };
    KRPlotLine line;
    line.plot = KRPlotLinePieceWriter::write(
        r.count, pieces, stateAt,
        [&](long begin, long end, const StepState& s, auto& sink) { walkSteps(rows, o, begin, end, s, sink); });
    line.hasStepPoints = true;
    line.stepPoints = validPositions(rows, r.count, pieces);
    return line;
}
