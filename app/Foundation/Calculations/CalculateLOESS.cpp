#include "app/Foundation/Calculations/CalculateLOESS.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/Support/QXError.h"
#include "core/Support/QXParallelChunks.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Evaluation lists this long are grouped; shorter ones get one regression each.
constexpr long kGroupingFrom = 601;

struct LOESSSortByX {
    double x, y;
};
struct LOESSSortByXWeight {
    double x, y, weight;
};

// The points sorted by x, as separate runs so that a window is contiguous.
struct SortedPoints {
    std::vector<double> x, y, weight;  // weight empty without a weight row
};

template <class Record>
SortedPoints sortRecords(const DoubleArray& points) {
    const long n = points.n();
    std::vector<Record> records(static_cast<size_t>(n));
    const double* p = points.Pointer();
    for (long i = 0; i < n; ++i) {
        Record& r = records[static_cast<size_t>(i)];
        const double* column = p + i * points.m();
        r.x = column[0];
        r.y = column[1];
        if constexpr (sizeof(Record) == sizeof(LOESSSortByXWeight)) r.weight = column[2];
    }
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.x < b.x; });
    SortedPoints s;
    s.x.resize(static_cast<size_t>(n));
    s.y.resize(static_cast<size_t>(n));
    if constexpr (sizeof(Record) == sizeof(LOESSSortByXWeight)) s.weight.resize(static_cast<size_t>(n));
    for (size_t i = 0; i < records.size(); ++i) {
        s.x[i] = records[i].x;
        s.y[i] = records[i].y;
        if constexpr (sizeof(Record) == sizeof(LOESSSortByXWeight)) s.weight[i] = records[i].weight;
    }
    return s;
}

// The weighted local fit at x0 over the points [e, c): its intercept.
double localFit(const SortedPoints& s, size_t e, size_t c, double x0, double h, bool quadratic) {
    const size_t n = c - e;
    if (n < (quadratic ? 3u : 2u)) return kNaN;
    double S[5] = {0, 0, 0, 0, 0}, T[3] = {0, 0, 0};
    const bool weighted = !s.weight.empty();
    for (size_t i = e; i < c; ++i) {
        const double d = s.x[i] - x0;
        const double u = std::fabs(d) / h;
        const double t = 1 - u * u * u;
        double w = t * t * t;
        if (weighted) w *= s.weight[i];
        const double wy = w * s.y[i];
        const double d2 = d * d;
        S[0] += w;
        S[1] += w * d;
        S[2] += w * d2;
        T[0] += wy;
        T[1] += wy * d;
        if (quadratic) {
            S[3] += w * d2 * d;
            S[4] += w * d2 * d2;
            T[2] += wy * d2;
        }
    }
    if (!quadratic) return (T[0] * S[2] - S[1] * T[1]) / (S[0] * S[2] - S[1] * S[1]);
    const double A = S[1] * S[3] - S[2] * S[2];
    const double B = S[2] * S[4] - S[3] * S[3];
    const double C = S[1] * S[4] - S[2] * S[3];
    return (T[0] * B - T[1] * C + T[2] * A) / (S[0] * B - S[1] * C + S[2] * A);
}

// Smooths at each of xs[begin, end). The window [e, c) of the sorted points
// follows the evaluation points forward; a point before the previous one
// searches its window afresh, so unordered lists get the right windows too.
void smoothRun(const SortedPoints& s, const std::vector<double>& xs, size_t begin, size_t end, double h,
               bool quadratic, std::vector<double>& out) {
    size_t e = 0, c = 0;
    double previous = std::numeric_limits<double>::infinity();
    for (size_t k = begin; k < end; ++k) {
        const double x0 = xs[k];
        if (!(x0 >= previous)) {
            e = static_cast<size_t>(std::lower_bound(s.x.begin(), s.x.end(), x0 - h) - s.x.begin());
            c = static_cast<size_t>(std::lower_bound(s.x.begin() + static_cast<long>(e), s.x.end(), x0 + h) -
                                    s.x.begin());
        } else {
            while (e < s.x.size() && s.x[e] < x0 - h) ++e;
            if (c < e) c = e;
            while (c < s.x.size() && s.x[c] < x0 + h) ++c;
        }
        previous = x0;
        out[k] = localFit(s, e, c, x0, h, quadratic);
    }
}

// Each evaluation point's group, or an empty list when every point would be
// its own group. Representatives are the groups' first points, and the last
// point always represents a group so that the last value is exact.
std::vector<long> groupEvaluationPoints(const std::vector<double>& xs, double h, std::vector<double>& representatives) {
    const size_t L = xs.size();
    const double tolerance = std::min(0.025 * h, 0.01 * (xs.back() - xs.front()));
    std::vector<long> group(L);
    for (size_t k = 0; k < L; ++k) {
        if (representatives.empty() || !(std::fabs(xs[k] - representatives.back()) < tolerance)) {
            representatives.push_back(xs[k]);
        }
        group[k] = static_cast<long>(representatives.size()) - 1;
    }
    if (L > 1 && group[L - 1] == group[L - 2]) {
        representatives.push_back(xs[L - 1]);
        group[L - 1] = static_cast<long>(representatives.size()) - 1;
    }
    if (representatives.size() == L) return {};
    return group;
}

// Smooths at every x of xs, in chunks over the available processors.
std::vector<double> smoothAt(const SortedPoints& s, const std::vector<double>& xs, double h, bool quadratic) {
    std::vector<double> out(xs.size());
    const int chunks = QXChunkCountFor(static_cast<int64_t>(xs.size()), 64);
    QXRunChunks(static_cast<int64_t>(xs.size()), chunks, [&](int64_t begin, int64_t end, int) {
        smoothRun(s, xs, static_cast<size_t>(begin), static_cast<size_t>(end), h, quadratic, out);
    });
    return out;
}

}  // namespace

DoubleArray CalculateLOESS(const DoubleArray& points, const DoubleArray& at, double radius, bool quadratic) {
    if (points.m() == 0 && points.n() == 0) {
        QXErrorMessage("LOESS", "Array is empty");
        return points;
    }
    if (points.m() != 2 && points.m() != 3) {
        QXErrorMessage("CalculateLOESS", "Invalid size.");
        return DoubleArray();
    }
    if (points.n() == 0) return DoubleArray();
    const SortedPoints sorted =
        points.m() == 3 ? sortRecords<LOESSSortByXWeight>(points) : sortRecords<LOESSSortByX>(points);

    const std::vector<double> xs(at.Pointer(), at.Pointer() + at.Length());
    MutableDoubleArray result(at.Length(), 1, 1);
    if (xs.empty()) return result;
    std::vector<double> representatives;
    const std::vector<long> group =
        xs.size() >= kGroupingFrom ? groupEvaluationPoints(xs, radius, representatives) : std::vector<long>();
    if (group.empty()) {
        const std::vector<double> values = smoothAt(sorted, xs, radius, quadratic);
        std::copy(values.begin(), values.end(), result.Pointer());
        return result;
    }
    const std::vector<double> values = smoothAt(sorted, representatives, radius, quadratic);
    for (size_t k = 0; k < xs.size(); ++k) {
        const size_t g = static_cast<size_t>(group[k]);
        if (xs[k] == representatives[g] || g + 1 == values.size()) {
            result(static_cast<long>(k)) = values[g];
        } else {
            result(static_cast<long>(k)) = values[g] + (xs[k] - representatives[g]) * (values[g + 1] - values[g]) /
                                                           (representatives[g + 1] - representatives[g]);
        }
    }
    return result;
}
