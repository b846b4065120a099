#include "shared/Arrays/UShortArray/VQUShortArrayMedianFilter.h"

#include <algorithm>

namespace {

using Pixel = unsigned short;

bool sameShape(const VQUShortArray& a, const VQUShortArray& b) {
    return a.m() == b.m() && a.n() == b.n() && a.o() == b.o();
}

// The 2D rule: position count / 2 of the sorted window.
Pixel upperMedian(Pixel* window, int count) {
    std::nth_element(window, window + count / 2, window + count);
    return window[count / 2];
}

// The 3D rule: the middle value of an odd window, the mean of the two middle
// values of an even one, truncated.
Pixel meanMedian(Pixel* window, int count) {
    if (count % 2) return upperMedian(window, count);
    std::sort(window, window + count);
    return static_cast<Pixel>((double(window[count / 2 - 1]) + double(window[count / 2])) * 0.5);
}

// One image or stack and the ranges its border windows are cut to.
struct Volume {
    const Pixel* data;
    long m, n, o;
    long mn() const { return m * n; }

    // The window of (i, j, k), cut at the borders; answers its size.
    int gather(long i, long j, long k, Pixel* window) const {
        int count = 0;
        for (long kk = std::max(0L, k - 1); kk <= std::min(o - 1, k + 1); ++kk)
            for (long jj = std::max(0L, j - 1); jj <= std::min(n - 1, j + 1); ++jj) {
                const Pixel* row = data + kk * mn() + jj * m;
                for (long ii = std::max(0L, i - 1); ii <= std::min(m - 1, i + 1); ++ii) window[count++] = row[ii];
            }
        return count;
    }
};

// Row j of the image: its two edge pixels gathered with bounds, the interior
// from three row pointers without any test.
void filterRow2D(const Volume& v, long j, Pixel* out) {
    Pixel window[9];
    Pixel* target = out + j * v.m;
    target[0] = upperMedian(window, v.gather(0, j, 0, window));
    target[v.m - 1] = upperMedian(window, v.gather(v.m - 1, j, 0, window));
    if (j == 0 || j == v.n - 1) {
        for (long i = 1; i < v.m - 1; ++i) target[i] = upperMedian(window, v.gather(i, j, 0, window));
        return;
    }
    const Pixel* rows[3] = {v.data + (j - 1) * v.m, v.data + j * v.m, v.data + (j + 1) * v.m};
    for (long i = 1; i < v.m - 1; ++i) {
        int c = 0;
        for (const Pixel* row : rows) {
            window[c++] = row[i - 1];
            window[c++] = row[i];
            window[c++] = row[i + 1];
        }
        target[i] = upperMedian(window, 9);
    }
}

// Slice k of a stack: the rim of every slice and every voxel of the first and
// last slices have cut windows; the inside of an inner slice has all 27.
void filterSlice3D(const Volume& v, long k, Pixel* out) {
    Pixel window[27];
    const bool innerSlice = k > 0 && k < v.o - 1;
    for (long j = 0; j < v.n; ++j) {
        Pixel* target = out + k * v.mn() + j * v.m;
        if (!innerSlice || j == 0 || j == v.n - 1) {
            for (long i = 0; i < v.m; ++i) target[i] = meanMedian(window, v.gather(i, j, k, window));
            continue;
        }
        target[0] = meanMedian(window, v.gather(0, j, k, window));
        target[v.m - 1] = meanMedian(window, v.gather(v.m - 1, j, k, window));
        const Pixel* rows[9];
        for (int dk = 0; dk < 3; ++dk)
            for (int dj = 0; dj < 3; ++dj) rows[dk * 3 + dj] = v.data + (k - 1 + dk) * v.mn() + (j - 1 + dj) * v.m;
        for (long i = 1; i < v.m - 1; ++i) {
            int c = 0;
            for (const Pixel* row : rows) {
                window[c++] = row[i - 1];
                window[c++] = row[i];
                window[c++] = row[i + 1];
            }
            target[i] = upperMedian(window, 27);
        }
    }
}

// Filters from a copy when the output would overwrite the input it reads.
template <class Filter>
bool withSeparateInput(const VQUShortArray& in, VQMutableUShortArray& out, Filter filter) {
    if (!out.SharesStorageWith(in)) return filter(Volume{in.Pointer(), in.m(), in.n(), in.o()});
    const VQUShortArray copy = in.Copy();
    return filter(Volume{copy.Pointer(), copy.m(), copy.n(), copy.o()});
}

}  // namespace

bool MedianFilter(const VQUShortArray& in, VQMutableUShortArray& out, VQProgressCPP& progress) {
    if (!sameShape(in, out)) return false;
    return in.o() == 1 ? MedianFilter2D(in, out, progress) : MedianFilter3D(in, out, progress);
}

bool MedianFilter2D(const VQUShortArray& in, VQMutableUShortArray& out, VQProgressCPP&) {
    if (in.m() < 2 || in.n() < 2 || in.o() != 1 || !sameShape(in, out)) return false;
    Pixel* target = out.Pointer();
    return withSeparateInput(in, out, [&](const Volume& v) {
        for (long j = 0; j < v.n; ++j) filterRow2D(v, j, target);
        return true;
    });
}

bool MedianFilter3D(const VQUShortArray& in, VQMutableUShortArray& out, VQProgressCPP& progress) {
    if (in.m() < 2 || in.n() < 2 || in.o() < 2 || !sameShape(in, out)) return false;
    Pixel* target = out.Pointer();
    return withSeparateInput(in, out, [&](const Volume& v) {
        // About one report (and one chance to abort) per 200,000 voxels.
        const long interval = v.mn() <= 200000 ? 200000 / v.mn() : 1;
        filterSlice3D(v, 0, target);
        for (long k = 1; k < v.o - 1; ++k) {
            if (k % interval == 0) {
                progress.UpdatePercentage(float(k) / float(v.o));
                if (progress.UserHasAborted()) return false;
            }
            filterSlice3D(v, k, target);
        }
        filterSlice3D(v, v.o - 1, target);
        return true;
    });
}
