#include "app/DrawCenters/Graph/Commands/KRPlotLineBuilder.h"

#include <cmath>
#include <utility>

namespace {

// Segments of points, closed one after the other into a plot array.
class SegmentWriter {
public:
    explicit SegmentWriter(long reserveColumns) { values_.reserve(2 * static_cast<size_t>(reserveColumns)); }

    bool open() const { return header_ >= 0; }
    long count() const { return count_; }
    _Point2D last() const { return {values_[values_.size() - 2], values_.back()}; }

    void add(double x, double y) {
        if (header_ < 0) {
            header_ = static_cast<long>(values_.size() / 2);
            values_.push_back(0);
            values_.push_back(0);
        }
        values_.push_back(x);
        values_.push_back(y);
        ++count_;
    }

    // With compareEnds, a last point that agrees with the first to a relative
    // 1e-10 becomes exactly the first, so that a closed outline closes exactly.
    void close(bool compareEnds) {
        if (header_ < 0) return;
        if (compareEnds && count_ > 1) {
            const size_t f = 2 * static_cast<size_t>(header_ + 1), l = values_.size() - 2;
            auto near = [](double a, double b) { return std::fabs(a - b) <= (std::fabs(a) + std::fabs(b)) * 1e-10; };
            if (near(values_[l], values_[f]) && near(values_[l + 1], values_[f + 1])) {
                values_[l] = values_[f];
                values_[l + 1] = values_[f + 1];
            }
        }
        values_[2 * static_cast<size_t>(header_) + 1] = static_cast<double>(count_);
        header_ = -1;
        count_ = 0;
    }

    Plot1D plot() {
        close(true);
        const long n = static_cast<long>(values_.size() / 2);
        if (n == 0) return Plot1D();
        MutableDoubleArray a(2, n, 1);
        std::copy(values_.begin(), values_.end(), a.Pointer());
        return Plot1D(a, true);
    }

private:
    std::vector<double> values_;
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
    if (rows.count <= 0 || !rows.x || !rows.y) return {};
    return options.connections == 3 ? buildSteps(rows, options) : buildLine(rows, options);
}

KRPlotLine KRPlotLineBuilder::buildLine(const KRPlotRows& r, const KRPlotLineOptions& o) {
    SegmentWriter out(o.connectionType == 1 ? r.count + 1 : 2 * r.count + 1);
    for (long i = 0; i < r.count; ++i) {
        const Row kind = classify(r, i);
        if (kind == Row::Skipped && o.bridgeGaps) continue;
        if (kind != Row::Valid) {
            out.close(true);
            continue;
        }
        const double x = r.x[i] + r.dx, y = r.y[i] + r.dy;
        if (out.open() && !connects(o.connectionType, out.last().x, x)) out.close(false);
        out.add(x, y);
    }
    KRPlotLine line;
    line.plot = out.plot();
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
    for (long i = 0; i < r.count; ++i)
        if (walk.valid(i)) line.stepPoints.push_back(walk.at(i));
    return line;
}
