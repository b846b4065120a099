// From a plot to a drawing path: thinning to the screen tolerance, mapping
// through the axes and cutting where the line runs off to infinity.
#include <algorithm>
#include <cmath>
#include <vector>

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

// Thins one segment P1..Pk (point columns first..last) into the builder.
void ThinSegment(const double* v, const Plot1DSegment& s, const AxisMap& mx, const AxisMap& my, double tau,
                 Plot1DArrayBuilder& out) {
    const long first = s.first(), last = s.last();
    auto x = [&](long c) { return v[2 * c]; };
    auto f = [&](long c) { return v[2 * c + 1]; };
    auto dx = [&](long c, long a) { return mx.difference(x(c), x(a)); };
    auto dy = [&](long c, long a) { return my.difference(f(c), f(a)); };
    auto dist2 = [&](long c, long a) { return dx(c, a) * dx(c, a) + dy(c, a) * dy(c, a); };
    // The first point from `from` at least the allowed error away from the anchor, or the last.
    auto direction = [&](long anchor, long from) {
        long c = from;
        while (c < last && !(dist2(c, anchor) >= tau)) ++c;
        return c;
    };
    if (s.count == 1) {
        out.add(x(first), f(first));
        out.close();
        return;
    }
    long A = first, D = direction(A, first + 1);
    if (D == last) {
        // Everything before the last point lies within the error of the first.
        long far = first + 1;
        double best = dist2(far, A);
        for (long c = first + 2; c <= last; ++c)
            if (dist2(c, A) > best) best = dist2(c, A), far = c;
        if (!(best > 0)) return;  // all points coincide: the segment goes
        out.add(x(first), f(first));
        out.add(x(far), f(far));
        out.close();
        return;
    }
    out.add(x(A), f(A));
    double sx = dx(D, A), sy = dy(D, A), tmax = 1;
    for (long u = D + 1; u <= last; ++u) {
        const double vx = dx(u, A), vy = dy(u, A);
        const double t = (vx * sx + vy * sy) / (sx * sx + sy * sy);
        const double ex = t * sx - vx, ey = t * sy - vy;
        if (t > tmax && ex * ex + ey * ey < tau) {
            tmax = t;
            continue;
        }
        A = u - 1;
        out.add(x(A), f(A));
        D = direction(A, u);
        sx = dx(D, A);
        sy = dy(D, A);
        tmax = 1;
        u = D;  // examination resumes after the new direction point
    }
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
