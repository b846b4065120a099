#pragma once
// Helpers of the plot code: walking the segments of a valid plot array, and
// building a new plot array segment by segment.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"

// The segments of a valid plot array (2 x n, headers checked): for each one
// the column of its header and its point count.
struct Plot1DSegment {
    long header;
    long count;
    long first() const { return header + 1; }
    long last() const { return header + count; }
};

template <class Visit>
void ForEachPlot1DSegment(const DoubleArray& a, Visit visit) {
    if (a.IsEmpty()) return;
    const double* p = a.Pointer();
    const long n = a.n();
    for (long h = 0; h < n;) {
        const long k = static_cast<long>(p[2 * h + 1]);
        visit(Plot1DSegment{h, k});
        h += k + 1;
    }
}

// Collects points into runs; each closed run becomes a segment. The header
// of a run is written when it is closed: (0, count), or the count in both
// rows where the caller asks for it.
class Plot1DArrayBuilder {
public:
    explicit Plot1DArrayBuilder(size_t reserveColumns = 0) { values_.reserve(2 * reserveColumns); }

    void add(double x, double f) {
        if (header_ < 0) {
            header_ = columns();
            values_.push_back(0);
            values_.push_back(0);
        }
        values_.push_back(x);
        values_.push_back(f);
        ++count_;
    }
    void close(bool countInBothRows = false) {
        if (header_ < 0) return;
        values_[2 * header_] = countInBothRows ? static_cast<double>(count_) : 0.0;
        values_[2 * header_ + 1] = static_cast<double>(count_);
        header_ = -1;
        count_ = 0;
    }
    long columns() const { return static_cast<long>(values_.size() / 2); }
    // The 2 x columns array (closes an open run); no storage when empty.
    DoubleArray array() {
        close();
        const long n = columns();
        if (n == 0) return DoubleArray();
        MutableDoubleArray a(2, n, 1);
        std::copy(values_.begin(), values_.end(), a.Pointer());
        return a;
    }

private:
    std::vector<double> values_;
    long header_ = -1;
    long count_ = 0;
};

// The cubic through the four consecutive point columns c0 .. c0+3 of the
// plot array p, evaluated at t (Lagrange form).
inline double Plot1DCubicThrough(const double* p, long c0, double t) {
    double sum = 0;
    for (long i = 0; i < 4; ++i) {
        const double xi = p[2 * (c0 + i)];
        double w = p[2 * (c0 + i) + 1];
        for (long j = 0; j < 4; ++j)
            if (j != i) w *= (t - p[2 * (c0 + j)]) / (xi - p[2 * (c0 + j)]);
        sum += w;
    }
    return sum;
}

// Linear interpolation in the interval between the point columns c and c+1.
inline double Plot1DLinear(const double* p, long c, double t) {
    const double x0 = p[2 * c], f0 = p[2 * c + 1];
    return f0 + (p[2 * c + 3] - f0) * (t - x0) / (p[2 * c + 2] - x0);
}
