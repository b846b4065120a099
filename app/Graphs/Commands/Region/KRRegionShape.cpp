/*
 * Does the geometry of regions: the outline of an ellipse tilted inside a box, and the test that
 * marks which points lie inside a region. Both build the tilted ellipse from the same quadratic
 * form. The test is prepared once by create, in axis coordinates (ln on a log axis), and
 * withPredicate then picks one closure for the region type, so the type is not examined again for
 * each point. KRRegionMaskColumnFor runs that closure over the points in chunks, writing each
 * answer to the row given by the point's number; chunks work at once only where their rows can't
 * overlap.
 */
#include "app/Graphs/Commands/Region/KRRegionShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Support/QXParallelChunks.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

namespace {

// The eigen-decomposition of the form's matrix [[1/a², c], [c, 1/b²]].
struct Form {
    // lambda1 is the larger eigenvalue and so belongs to the shorter axis of the ellipse.
    double r0, c, lambda1, lambda2;
};

// a and b are half the box's width and height and must not be 0. For a = b = 1 and f = 0.5, r0 is
// 1, c is -0.5, t is 2 and w is 1, so the eigenvalues are 1.5 and 0.5.
Form formFor(double a, double b, double f) {
    Form form;
    form.r0 = 1 / (a * a);
    const double r1 = 1 / (b * b);
    form.c = -f / (a * b);
    const double t = form.r0 + r1;
    // The difference can't be negative in exact arithmetic, but rounding may push it just below 0,
    // where the root would be NaN.
    const double w = std::sqrt(std::max(0.0, t * t - 4 * (form.r0 * r1 - form.c * form.c)));
    form.lambda1 = (t + w) / 2;
    form.lambda2 = (t - w) / 2;
    return form;
}

double along(double v, bool log) { return log ? std::log(v) : v; }

}  // namespace

std::optional<KRRegionTilted> KRTiltedEllipseInBox(double xmin, double xmax, double ymin, double ymax, double f) {
    // At the limits the ellipse collapses to a diagonal, falling for -1 and rising for 1. These
    // cases come before the size check, so a flat box still gets its line.
    if (f <= -1) return KRRegionDiagonal{{xmin, ymax}, {xmax, ymin}};
    if (f >= 1) return KRRegionDiagonal{{xmin, ymin}, {xmax, ymax}};
    const double a = (xmax - xmin) / 2, b = (ymax - ymin) / 2;
    // A box without width or height has no ellipse: the form would divide by zero.
    if (!(std::isfinite(a) && std::isfinite(b)) || a == 0 || b == 0 || !std::isfinite(f)) return std::nullopt;
    const _Point2D centre{(xmin + xmax) / 2, (ymin + ymax) / 2};
    // Without tilt c is 0, and the direction computed below could come out as 0 divided by 0.
    if (f == 0) return KRRegionEllipse{centre, a, b, 0};
    const Form form = formFor(a, b, f);
    const double d = form.lambda1 - form.r0, n = std::sqrt(d * d + form.c * form.c);
    // Scaling by s makes the ellipse touch all four sides of the box whatever f is.
    const double s = std::sqrt(1 - f * f);
    // Written as negated comparisons so that NaN is refused too.
    if (!(n > 0) || !(form.lambda2 > 0)) return std::nullopt;
    // For a = b = 1 and f = 0.5 the half axes are about 0.707 and 1.225, the first at 135 degrees,
    // so the long one follows the rising diagonal.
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
    // The centre is taken after the logarithm: a log range from 1 to 100 has its centre at ln 10,
    // the point 10, not 50.5.
    const double x0 = along(x.minR, xLog), x1 = along(x.maxR, xLog);
    const double y0 = along(y.minR, yLog), y1 = along(y.maxR, yLog);
    test.cx_ = (x0 + x1) / 2;
    test.cy_ = (y0 + y1) / 2;
    if (type == kRegionEllipse) {
        // One over half the width, so the edges of the range map to -1 and 1. A range without
        // width gives an infinite factor, and then no point compares as inside.
        test.kx_ = 2 / (x1 - x0);
        test.ky_ = 2 / (y1 - y0);
    } else if (type == kRegionTilted) {
        // Also catches NaN. The test is still returned, so the column gets a 0 for each point
        // instead of being empty.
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
        // These are the reciprocals of the half axes in KRTiltedEllipseInBox, which puts the
        // outline where u * u + v * v is 1.
        test.k1_ = std::sqrt(form.lambda1) / s;
        test.k2_ = std::sqrt(form.lambda2) / s;
    }
    return test;
}

template <class Use>
void KRRegionMaskTest::withPredicate(Use&& use) const {
    const double x0 = xmin_, x1 = xmax_, y0 = ymin_, y1 = ymax_, cx = cx_, cy = cy_;
    const bool xLog = xLog_, yLog = yLog_;
    // Every other type is tested as a plain box, edges included, while the ellipses leave their
    // outline out. Raw values are enough on log axes, since the logarithm keeps their order.
    if (type_ != kRegionEllipse && type_ != kRegionTilted) {
        // Counted rather than joined with &&, so the loop has no branches for
        // the compiler to keep (random points would mispredict them).
        use([=](double x, double y) {
            return int(x0 <= x) + int(x <= x1) + int(y0 <= y) + int(y <= y1) == 4;
        });
        return;
    }
    if (nothingInside_) {
        use([](double, double) { return false; });
        return;
    }
    // ln of a point that is not positive is NaN or -inf; both compare as outside.
    auto in = [xLog, yLog](double& x, double& y) {
        if ((xLog && !(x > 0)) || (yLog && !(y > 0))) return false;
        if (xLog) x = std::log(x);
        if (yLog) y = std::log(y);
        return true;
    };
    if (type_ == kRegionEllipse) {
        const double kx = kx_, ky = ky_;
        if (!xLog && !yLog) {
            use([=](double x, double y) {
                const double u = (x - cx) * kx, v = (y - cy) * ky;
                return u * u + v * v < 1;
            });
            return;
        }
        use([=](double x, double y) {
            if (!in(x, y)) return false;
            const double u = (x - cx) * kx, v = (y - cy) * ky;
            return u * u + v * v < 1;
        });
        return;
    }
    const double c = cosT_, s = sinT_, k1 = k1_, k2 = k2_;
    use([=](double x, double y) {
        if (!in(x, y)) return false;
        const double dx = x - cx, dy = y - cy;
        // With a = b = 1 and f = 0.5 on linear axes centred at 0, (0.7, 0.7) gives about 0.65 and
        // is inside, while (0.7, -0.7) gives 1.96 and is outside.
        const double u = (dx * c + dy * s) * k1, v = (dy * c - dx * s) * k2;
        return u * u + v * v < 1;
    });
}

bool KRRegionMaskTest::inside(double x, double y) const {
    bool answer = false;
    withPredicate([&](auto&& inside) { answer = inside(x, y); });
    return answer;
}

namespace {

// The rows the point numbers reach (the largest number + 1) and whether
// they rise strictly, found in one pass over the numbers in chunks at once.
struct NumberOrder {
    int64_t length = 0;
    bool ascending = true;
};

// Numbers 2, 5, 3 give length 6 and not ascending; equal neighbours also count as not ascending.
NumberOrder orderOf(const int32_t* number, int64_t count) {
    if (count <= 0) return {};
    const int chunks = QXChunkCountFor(count, 1 << 18);
    struct Part {
        int64_t length = 0;
        bool ascending = true;
    };
    std::vector<Part> parts(static_cast<size_t>(chunks));
    QXRunChunks(count, chunks, [&](int64_t begin, int64_t end, int chunk) {
        Part part;
        int32_t largest = number[begin];
        bool rising = true;
        for (int64_t i = begin + 1; i < end; ++i) {
            rising &= number[i - 1] < number[i];
            largest = std::max(largest, number[i]);
        }
        // Widened before adding 1, so the largest int32 can't overflow. Only negative numbers give
        // length 0.
        part.length = std::max<int64_t>(0, int64_t(largest) + 1);
        // Also compares with the last number of the chunk before, otherwise a drop exactly at a
        // seam would go unnoticed.
        part.ascending = rising && (begin == 0 || number[begin - 1] < number[begin]);
        parts[static_cast<size_t>(chunk)] = part;
    });
    NumberOrder order;
    for (const Part& part : parts) {
        order.length = std::max(order.length, part.length);
        order.ascending = order.ascending && part.ascending;
    }
    return order;
}

}  // namespace

KRRegionMaskColumn KRRegionMaskColumnFor(const PointCollection2D& collection, const KRRegionMaskTest& test) {
    KRRegionMaskColumn column;
    const int64_t n = collection.Length();
    const _Point2D* points = collection.Points().Pointer();
    const IntArray& numbers = collection.StoredPointNumbers();
    const bool numbered = collection.HasPointNumbers();
    const int32_t* number = numbered ? numbers.Pointer() : nullptr;
    // Reads no further than the shorter of the two arrays.
    const int64_t count = numbered ? std::min<int64_t>(n, numbers.Length()) : n;
    // Sized by the largest number, not the last: points may come in any row order.
    const NumberOrder order = numbered ? orderOf(number, count) : NumberOrder{n, true};
    const int64_t length = order.length;
    const bool ascending = order.ascending;
    column.values = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(length));
    column.mask = VQCharacterArrayContainer::createArrayOfLength(length);
    double* values = column.values->mutableDoublePointer();
    char* mask = column.mask->mutableCharPointer();
    // Each row is written by the chunk that holds its point; points that
    // share a row number (or come out of order) are written in one pass.
    const int chunks = ascending ? QXChunkCountFor(count, 1 << 18) : 1;
    // Out of order, the gaps between points can't be found on the way, so every row starts as
    // masked off.
    if (numbered && !ascending) {
        std::fill(values, values + length, 0.0);
        std::fill(mask, mask + length, char(0));
    }
    test.withPredicate([&](auto&& inside) {
        if (!numbered) {
            QXRunChunks(n, chunks, [&](int64_t begin, int64_t end, int) {
                for (int64_t i = begin; i < end; ++i) values[i] = static_cast<double>(inside(points[i].x, points[i].y));
                std::fill(mask + begin, mask + end, char(1));
            });
            return;
        }
        QXRunChunks(count, chunks, [&](int64_t begin, int64_t end, int) {
            // Rows between two points have none: masked off.
            int64_t next = begin == 0 ? 0 : std::max<int64_t>(0, int64_t(number[begin - 1]) + 1);
            for (int64_t i = begin; i < end; ++i) {
                const int32_t p = number[i];
                // A negative number has no row in the column.
                if (p < 0) continue;
                // Numbers 0, 3, 4, 7 in two chunks: the first writes rows 0 and 3 and clears 1 and
                // 2, the second starts at row 4 and clears 5 and 6.
                if (ascending) {
                    std::fill(values + next, values + p, 0.0);
                    std::fill(mask + next, mask + p, char(0));
                    next = int64_t(p) + 1;
                }
                // When points share a row number, the last one in the collection decides the
                // value.
                values[p] = static_cast<double>(inside(points[i].x, points[i].y));
                mask[p] = 1;
            }
            if (!ascending) return;
            // The maximum keeps stop from falling below next, as it would after a chunk ending in
            // -5, because std::fill needs an end that is not before its start.
            const int64_t stop = end == count ? length : std::max<int64_t>(next, int64_t(number[end - 1]) + 1);
            std::fill(values + next, values + stop, 0.0);
            std::fill(mask + next, mask + stop, char(0));
        });
    });
    return column;
}
