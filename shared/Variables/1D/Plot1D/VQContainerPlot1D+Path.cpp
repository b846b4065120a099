// From a plot to a drawing path: thinning to the screen tolerance, mapping
// through the axes and cutting where the line runs off to infinity.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Support/QXParallelChunks.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

using Ptr = VQContainerPlot1D::Ptr;

namespace {

struct AxisMap {
    bool linear;
    double shift, scale;
    double low, high;  // the edge box along this axis

    double map(double v) const {
        if (linear) return (v + shift) * scale;
        // Values a logarithmic axis cannot show go 20 units beyond the edge
        // on the side of the small values.
        if (v <= 0) return scale > 0 ? low - 20 : high + 20;
        return std::log(v) * scale + shift;
    }
    // The drawing difference of b from a; the shift cancels.
    double difference(double b, double a) const { return linear ? (b - a) * scale : std::log(b / a) * scale; }
};

// Loops of the output path in loop form: a header column (0, count) before
// each loop's points.
class LoopWriter {
public:
    explicit LoopWriter(size_t columns) { values_.reserve(2 * columns); }

    void write(double X, double Y) {
        if (count_ == 0) {
            header_ = values_.size();
            values_.push_back(0);
            values_.push_back(0);
        }
        values_.push_back(X);
        values_.push_back(Y);
        ++count_;
    }
    // Unless it repeats the point written just before in this loop.
    void writeDistinct(double X, double Y) {
        if (count_ > 0 && values_[values_.size() - 2] == X && values_.back() == Y) return;
        write(X, Y);
    }
    // Ends the loop: one point is too few (its columns are reused); a last
    // point within 0.001 of the first becomes the first exactly.
    void finish() {
        if (count_ < 2) {
            if (count_ == 1) values_.resize(header_);
            count_ = 0;
            return;
        }
        values_[header_ + 1] = static_cast<double>(count_);
        const double fx = values_[header_ + 2], fy = values_[header_ + 3];
        double& lx = values_[values_.size() - 2];
        double& ly = values_.back();
        if (std::fabs(lx - fx) < 0.001 && std::fabs(ly - fy) < 0.001) {
            lx = fx;
            ly = fy;
        }
        count_ = 0;
    }
    DoubleArray array() const {
        const long n = static_cast<long>(values_.size() / 2);
        if (n == 0) return DoubleArray();
        MutableDoubleArray a(2, n, 1);
        std::copy(values_.begin(), values_.end(), a.Pointer());
        return a;
    }

private:
    std::vector<double> values_;
    size_t header_ = 0;
    long count_ = 0;
};

void MapSegment(const double* v, const Plot1DSegment& s, const AxisMap& mx, const AxisMap& my, LoopWriter& out) {
    bool started = false;
    auto edgeX = [&](double X) { return X < 0 ? mx.low : mx.high; };
    auto edgeY = [&](double Y) { return Y < 0 ? my.low : my.high; };
    auto close = [&](double X, double Y) {
        if (std::isfinite(Y) && std::isinf(X)) out.write(edgeX(X), Y);
        out.finish();
    };
    for (long c = s.first(); c <= s.last(); ++c) {
        const double X = mx.map(v[2 * c]), Y = my.map(v[2 * c + 1]);
        if (!std::isfinite(X)) {
            if (started) {
                close(X, Y);
            } else if (std::isfinite(Y) && std::isinf(X)) {
                out.write(edgeX(X), Y);
                started = true;
            }
        } else if (!std::isfinite(Y)) {
            if (std::isinf(Y)) out.write(X, edgeY(Y));
            if (started) {
                close(X, Y);
            } else if (std::isinf(Y)) {
                started = true;
            }
        } else {
            started = true;
            out.writeDistinct(X, Y);
        }
    }
    if (started) out.finish();
}

// The thinning of one segment (point columns first..last): from an anchor,
// the points are passed over while they lie within the allowed error of
// the line from the anchor through its direction point (the first point at
// least the error away) and beyond the points before; the point before the
// first one that does not becomes the next anchor. Where the thinning goes
// on from an anchor depends on that anchor alone.
class SegmentThinner {
public:
    SegmentThinner(const double* v, long last, const AxisMap& mx, const AxisMap& my, double tau)
        : v_(v), last_(last), mx_(mx), my_(my), tau_(tau) {}

    // The first point from `from` at least the allowed error away from the anchor, or the last.
    long direction(long anchor, long from) const {
        long c = from;
        while (c < last_ && !(dist2(c, anchor) >= tau_)) ++c;
        return c;
    }
    // The anchor after A, or -1 when only the last point follows.
    long next(long A) const {
        const long D = direction(A, A + 1);
        const double sx = dx(D, A), sy = dy(D, A);
        double tmax = 1;
        for (long u = D + 1; u <= last_; ++u) {
            const double vx = dx(u, A), vy = dy(u, A);
            const double t = (vx * sx + vy * sy) / (sx * sx + sy * sy);
            const double ex = t * sx - vx, ey = t * sy - vy;
            if (!(t > tmax && ex * ex + ey * ey < tau_)) return u - 1;
            tmax = t;
        }
        return -1;
    }
    double dist2(long c, long a) const { return dx(c, a) * dx(c, a) + dy(c, a) * dy(c, a); }

private:
    double dx(long c, long a) const { return mx_.difference(v_[2 * c], v_[2 * a]); }
    double dy(long c, long a) const { return my_.difference(v_[2 * c + 1], v_[2 * a + 1]); }

    const double* v_;
    long last_;
    AxisMap mx_, my_;
    double tau_;
};

// Segments of more points than this are thinned in pieces at once.
constexpr long kThinPiece = 1L << 17;

// The anchors from `first` on, in order. A long segment is cut into
// pieces, each followed from its own first point as if that were an
// anchor, at once; then, piece by piece, the true anchors are followed
// from where the piece before left off until one of them is an anchor the
// piece found, from which on the piece's anchors are the true ones (the
// thinning goes on from an anchor alone). So the anchors are those of one
// pass in order.
std::vector<long> anchorsOf(const SegmentThinner& t, long first, long last) {
    const long n = last - first + 1;
    const int pieces = n >= 2 * kThinPiece ? QXChunkCountFor(n, kThinPiece) : 1;
    std::vector<long> bound(static_cast<size_t>(pieces) + 1);
    for (int k = 0; k <= pieces; ++k) bound[size_t(k)] = first + static_cast<long>(int64_t(n) * k / pieces);
    // Each piece's anchors inside it, then the first anchor after it (-1: none).
    std::vector<std::vector<long>> found(static_cast<size_t>(pieces));
    auto follow = [&](int k) {
        std::vector<long>& into = found[size_t(k)];
        long A = bound[size_t(k)];
        for (; A >= 0 && A < bound[size_t(k) + 1]; A = t.next(A)) into.push_back(A);
        into.push_back(A);
    };
    if (pieces > 1)
        QXRunChunks(pieces, pieces, [&](int64_t b0, int64_t b1, int) {
            for (int64_t k = b0; k < b1; ++k) follow(static_cast<int>(k));
        });
    else
        follow(0);
    std::vector<long> anchors(found[0].begin(), found[0].end() - 1);
    long A = found[0].back();
    for (int k = 1; k < pieces && A >= 0; ++k) {
        const std::vector<long>& piece = found[size_t(k)];
        const auto inside = piece.end() - 1;
        while (A >= 0 && A < bound[size_t(k) + 1]) {
            const auto at = std::lower_bound(piece.begin(), inside, A);
            if (at != inside && *at == A) {
                anchors.insert(anchors.end(), at, inside);
                A = piece.back();
                break;
            }
            anchors.push_back(A);
            A = t.next(A);
        }
    }
    return anchors;
}

// Thins one segment P1..Pk (point columns first..last) into the builder.
void ThinSegment(const double* v, const Plot1DSegment& s, const AxisMap& mx, const AxisMap& my, double tau,
                 Plot1DArrayBuilder& out) {
    const long first = s.first(), last = s.last();
    auto x = [&](long c) { return v[2 * c]; };
    auto f = [&](long c) { return v[2 * c + 1]; };
    if (s.count == 1) {
        out.add(x(first), f(first));
        out.close();
        return;
    }
    const SegmentThinner t(v, last, mx, my, tau);
    if (t.direction(first, first + 1) == last) {
        // Everything before the last point lies within the error of the first.
        long far = first + 1;
        double best = t.dist2(far, first);
        for (long c = first + 2; c <= last; ++c)
            if (t.dist2(c, first) > best) best = t.dist2(c, first), far = c;
        if (!(best > 0)) return;  // all points coincide: the segment goes
        out.add(x(first), f(first));
        out.add(x(far), f(far));
        out.close();
        return;
    }
    for (long A : anchorsOf(t, first, last)) out.add(x(A), f(A));
    out.add(x(last), f(last));
    out.close();
}

}  // namespace

std::shared_ptr<VQContainerPath2D> VQContainerPlot1D::pathVersionXLinearShiftScaleYLinearShiftScaleCropWith(
    bool xLinear, double xShift, double xScale, bool yLinear, double yShift, double yScale, const Box2D& edges) const {
    const Plot1D p = plot();
    const double* v = p.data().Pointer();
    const AxisMap mx{xLinear, xShift, xScale, edges.xmin, edges.xmax};
    const AxisMap my{yLinear, yShift, yScale, edges.ymin, edges.ymax};
    LoopWriter out(static_cast<size_t>(p.NumberOfColumns()));
    ForEachPlot1DSegment(p.data(), [&](const Plot1DSegment& s) {
        if (s.count >= 2) MapSegment(v, s, mx, my, out);
    });
    DoubleArray loops = out.array();
    if (loops.IsEmpty()) return VQContainerPath2D::createEmpty();
    return VQContainerPath2D::createPathFromObject(Path2D(loops));
}

std::shared_ptr<VQContainerPath2D> VQContainerPlot1D::pathVersionXLinearShiftScaleYLinearShiftScale(
    bool xLinear, double xShift, double xScale, bool yLinear, double yShift, double yScale) const {
    return pathVersionXLinearShiftScaleYLinearShiftScaleCropWith(xLinear, xShift, xScale, yLinear, yShift, yScale,
                                                                CreateBox2D(-10000, 10000, -10000, 10000));
}

Ptr VQContainerPlot1D::simplifyXLinearShiftScaleYLinearShiftScaleAllowingError(bool xLinear, double xShift,
                                                                               double xScale, bool yLinear,
                                                                               double yShift, double yScale,
                                                                               double error) const {
    const Plot1D p = plot();
    const double* v = p.data().Pointer();
    const AxisMap mx{xLinear, xShift, xScale, 0, 0};
    const AxisMap my{yLinear, yShift, yScale, 0, 0};
    Plot1DArrayBuilder out(static_cast<size_t>(p.NumberOfColumns()));
    ForEachPlot1DSegment(p.data(), [&](const Plot1DSegment& s) { ThinSegment(v, s, mx, my, error * error, out); });
    return createFromObject(Plot1D(out.array()));
}

std::shared_ptr<VQContainerPath2D> VQContainerPlot1D::pathVersion(const VQ1DAdezDrawingInfo& info) const {
    const VQRect region = info.drawRegion();
    Ptr source = self();
    if (increasingPoints()) {
        const double a = info.inverseTransformX(region.x - 50);
        const double b = info.inverseTransformX(region.x + region.width + 50);
        if (std::isfinite(a) && std::isfinite(b))
            source = cropOutsideRange(VQBoundingRangeCreate(std::min(a, b), std::max(a, b)));
    }
    // A resolution scale that is not positive would make the error useless.
    double error = 0.1;
    if (info.destinationIsResolutionIndependent() && info.resolutionScale() > 0) error = 0.1 / info.resolutionScale();
    const Box2D edges = CreateBox2D(region.x, region.x + region.width, region.y, region.y + region.height);
    const bool xLin = info.xLinear(), yLin = info.yLinear();
    const VQBoundingRange xr = source->boundingRange(), fr = source->valueRange();
    std::shared_ptr<VQContainerPath2D> path;
    if ((!xLin && xr.minR <= 0) || (!yLin && fr.minR <= 0)) {
        path = source
                   ->pathVersionXLinearShiftScaleYLinearShiftScaleCropWith(xLin, info.shiftX(), info.scaleX(), yLin,
                                                                           info.shiftY(), info.scaleY(), edges)
                   ->simplifyAllowingError(error);
    } else {
        path = source
                   ->simplifyXLinearShiftScaleYLinearShiftScaleAllowingError(xLin, info.shiftX(), info.scaleX(), yLin,
                                                                             info.shiftY(), info.scaleY(), error)
                   ->pathVersionXLinearShiftScaleYLinearShiftScaleCropWith(xLin, info.shiftX(), info.scaleX(), yLin,
                                                                           info.shiftY(), info.scaleY(), edges);
    }
    return VQContainerPath2D::createPathFromObject(path->path2D());
}
