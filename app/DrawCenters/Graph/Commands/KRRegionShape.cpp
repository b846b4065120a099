/*
 * Gives a region its geometry: the ellipse or diagonal that fits a box for a tilt f, and the test
 * of which points lie inside. Both tilted cases start from formFor, whose eigenvalues give the
 * lengths of the half axes. KRRegionMaskTest::create does the costly work once, taking logarithms
 * of the bounds on logarithmic axes, so that inside needs only a few operations per point.
 * KRRegionMaskColumnFor then runs inside over a whole collection, in parallel where no two points
 * can write the same row.
 */
#include "app/DrawCenters/Graph/Commands/KRRegionShape.h"

#include <algorithm>
#include <cmath>

#include "core/Support/QXParallelChunks.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

namespace {

// The eigen-decomposition of the form's matrix [[1/a², c], [c, 1/b²]].
struct Form {
    // r0 and c are the first row of the matrix; lambda1 is the larger eigenvalue and so belongs to
    // the shorter half axis.
    double r0, c, lambda1, lambda2;
};

Form formFor(double a, double b, double f) {
    Form form;
    form.r0 = 1 / (a * a);
    const double r1 = 1 / (b * b);
    form.c = -f / (a * b);
    const double t = form.r0 + r1;
    // The eigenvalues follow from trace and determinant. Rounding can push the difference slightly
    // below zero when they are nearly equal, and the clamp keeps the root from becoming NaN. For a
    // = b = 1 and f = 0.5, t is 2 and w is 1, giving 1.5 and 0.5.
    const double w = std::sqrt(std::max(0.0, t * t - 4 * (form.r0 * r1 - form.c * form.c)));
    form.lambda1 = (t + w) / 2;
    form.lambda2 = (t - w) / 2;
    return form;
}

double along(double v, bool log) { return log ? std::log(v) : v; }

}  // namespace

std::optional<KRRegionTilted> KRTiltedEllipseInBox(double xmin, double xmax, double ymin, double ymax, double f) {
    // From -1 down and from 1 up the ellipse has collapsed onto a diagonal. This comes before the
    // size check, so a flat box still gets its line. A NaN f passes both tests and is refused
    // below.
    if (f <= -1) return KRRegionDiagonal{{xmin, ymax}, {xmax, ymin}};
    if (f >= 1) return KRRegionDiagonal{{xmin, ymin}, {xmax, ymax}};
    const double a = (xmax - xmin) / 2, b = (ymax - ymin) / 2;
    // A box without width or height has no ellipse: the form would divide by zero.
    if (!(std::isfinite(a) && std::isfinite(b)) || a == 0 || b == 0 || !std::isfinite(f)) return std::nullopt;
    const _Point2D centre{(xmin + xmax) / 2, (ymin + ymax) / 2};
    // Needed as a case of its own: with f = 0 and a no larger than b, both d and c are 0, so n
    // would be 0 and no direction could be formed.
    if (f == 0) return KRRegionEllipse{centre, a, b, 0};
    const Form form = formFor(a, b, f);
    // (c, d) is the eigenvector of lambda1, and n is its length.
    const double d = form.lambda1 - form.r0, n = std::sqrt(d * d + form.c * form.c);
    const double s = std::sqrt(1 - f * f);
    if (!(n > 0) || !(form.lambda2 > 0)) return std::nullopt;
    // The factor s makes the ellipse touch all four sides of the box. For a = b = 1 and f = 0.5
    // the half axes are 0.707 and 1.225, and the angle of the first is 135 degrees, so the long
    // one follows the rising diagonal.
    return KRRegionEllipse{centre, s / std::sqrt(form.lambda1), s / std::sqrt(form.lambda2),
                           std::atan2(d / n, form.c / n)};
}

std::optional<KRRegionMaskTest> KRRegionMaskTest::create(int32_t type, double f, const VQBoundingRange& x,
                                                         const VQBoundingRange& y, bool xLog, bool yLog) {
    if (!x.couldBeFound || x.isEmpty || !y.couldBeFound || y.isEmpty) return std::nullopt;
    KRRegionMaskTest test;
    test.type_ = type;
    test.xLog_ = xLog;
    test.yLog_ = yLog;
    test.xmin_ = x.minR;
    test.xmax_ = x.maxR;
    test.ymin_ = y.minR;
    test.ymax_ = y.maxR;
    // Centre and half axes are taken in the coordinates the axes show. On a logarithmic x axis
    // from 1 to 100 the centre is ln 10, so the ellipse is centred on 10 and not on 50.5.
    const double x0 = along(x.minR, xLog), x1 = along(x.maxR, xLog);
    const double y0 = along(y.minR, yLog), y1 = along(y.maxR, yLog);
    test.cx_ = (x0 + x1) / 2;
    test.cy_ = (y0 + y1) / 2;
    if (type == kRegionEllipse) {
        test.kx_ = 2 / (x1 - x0);
        test.ky_ = 2 / (y1 - y0);
    } else if (type == kRegionTilted) {
        // Written as a negation so that a NaN f also ends here. A collapsed ellipse has no
        // interior.
        if (!(std::fabs(f) < 1)) {
            test.nothingInside_ = true;
            return test;
        }
        const Form form = formFor((x1 - x0) / 2, (y1 - y0) / 2, f);
        double ex = 1, ey = 0;
        if (std::fabs(form.c) >= 1e-14) {
            ex = form.c;
            ey = form.lambda1 - form.r0;
            const double n = std::hypot(ex, ey);
            ex /= n;
            ey /= n;
        }
        const double theta = std::atan2(ey, ex), s = std::sqrt(1 - f * f);
        test.cosT_ = std::cos(theta);
        test.sinT_ = std::sin(theta);
        // Reciprocals of the half axes, so that the test multiplies instead of dividing. For half
        // axes a = b = 1 and f = 0.5 they are 1.414 and 0.816.
        test.k1_ = std::sqrt(form.lambda1) / s;
        test.k2_ = std::sqrt(form.lambda2) / s;
    }
    return test;
}

// Expects coordinates that already went through `along`. It turns the offset from the centre into
// the ellipse's own axes and scales it to a unit circle. With the numbers above and the centre at
// 0, (0.6, 0.6) gives 0.48 and is inside, while (0.6, -0.6) gives 1.44 and is outside.
bool KRRegionMaskTest::insideTilted(double x, double y) const {
    const double dx = x - cx_, dy = y - cy_;
    const double u = (dx * cosT_ + dy * sinT_) * k1_, v = (dy * cosT_ - dx * sinT_) * k2_;
    return u * u + v * v < 1;
}

bool KRRegionMaskTest::inside(double x, double y) const {
    // Any other type is a rectangle. It includes its border, unlike the ellipses, and can use the
    // plain bounds on logarithmic axes too, because the logarithm keeps the order.
    if (type_ != kRegionEllipse && type_ != kRegionTilted) return xmin_ <= x && x <= xmax_ && ymin_ <= y && y <= ymax_;
    if (nothingInside_) return false;
    // ln of a point that is not positive is NaN or -inf; both compare as outside.
    if ((xLog_ && !(x > 0)) || (yLog_ && !(y > 0))) return false;
    const double px = along(x, xLog_), py = along(y, yLog_);
    if (type_ == kRegionTilted) return insideTilted(px, py);
    const double u = (px - cx_) * kx_, v = (py - cy_) * ky_;
    return u * u + v * v < 1;
}

// Without point numbers, point i fills row i. With them, each point fills the row it names, and
// rows no point names keep 0 in both columns: numbers 0, 2, 5 give six rows with the mask 1, 0, 1,
// 0, 0, 1.
KRRegionMaskColumn KRRegionMaskColumnFor(const PointCollection2D& collection, const KRRegionMaskTest& test) {
    KRRegionMaskColumn column;
    const int64_t n = collection.Length();
    const _Point2D* points = collection.Points().Pointer();
    const int chunks = QXChunkCountFor(n, 1 << 18);
    if (!collection.HasPointNumbers()) {
        column.values.resize(static_cast<size_t>(n));
        column.mask.assign(static_cast<size_t>(n), 1);
        double* values = column.values.data();
        QXRunChunks(n, chunks, [&](int64_t begin, int64_t end, int) {
            for (int64_t i = begin; i < end; ++i) values[i] = test.inside(points[i].x, points[i].y) ? 1 : 0;
        });
        return column;
    }
    const IntArray& numbers = collection.StoredPointNumbers();
    const int32_t* number = numbers.Pointer();
    const int64_t count = std::min<int64_t>(n, numbers.Length());
    // Sized by the largest number, not the last: points may come in any row order.
    int64_t largest = -1;
    for (int64_t i = 0; i < count; ++i) largest = std::max<int64_t>(largest, number[i]);
    column.values.assign(static_cast<size_t>(largest + 1), 0);
    column.mask.assign(static_cast<size_t>(largest + 1), 0);
    double* values = column.values.data();
    char* mask = column.mask.data();
    // Each row number is written by the chunk that holds its point; points
    // that share a number would race, so those are written in one pass.
    bool distinct = true;
    // Strictly rising numbers cannot repeat, which is cheap to check. It is stricter than needed:
    // 3, 1, 2 has no repeats and still takes the single pass. There, the last point with a shared
    // number decides the row.
    for (int64_t i = 1; i < count && distinct; ++i) distinct = number[i - 1] < number[i];
    auto write = [&](int64_t begin, int64_t end, int) {
        for (int64_t i = begin; i < end; ++i) {
            const int32_t p = number[i];
            // A negative number names no row. If all are negative, `largest` stays -1 and the
            // column is empty.
            if (p < 0) continue;
            values[p] = test.inside(points[i].x, points[i].y) ? 1 : 0;
            mask[p] = 1;
        }
    };
    if (distinct)
        QXRunChunks(count, QXChunkCountFor(count, 1 << 18), write);
    else
        write(0, count, 0);
    return column;
}
