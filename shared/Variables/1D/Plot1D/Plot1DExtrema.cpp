// Local maxima and minima that dominate a window of given half-width.
#include <algorithm>
#include <vector>

#include "shared/Variables/1D/Plot1D/Plot1DAlgorithms.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

namespace {

struct Candidate {
    long column;
    bool isMaximum;
    bool present = true;
};

// Inner points that are local maxima or minima; a flat top gives its last
// point, a flat bottom its first, so the two kinds alternate.
std::vector<Candidate> Candidates(const double* v, const Plot1DSegment& s) {
    std::vector<Candidate> list;
    list.reserve(500);
    for (long k = s.first() + 1; k < s.last(); ++k) {
        const double prev = v[2 * k - 1], f = v[2 * k + 1], next = v[2 * k + 3];
        if (f >= prev && f > next)
            list.push_back({k, true});
        else if (f < prev && next >= f)
            list.push_back({k, false});
    }
    return list;
}

void ThinSegment(const double* v, const Plot1DSegment& s, double dx, bool maxima, Plot1DArrayBuilder& out) {
    if (s.count <= 2) return;
    std::vector<Candidate> list = Candidates(v, s);
    const long C = static_cast<long>(list.size());
    if (C == 0) return;
    const long j0 = list[0].isMaximum == maxima ? 0 : 1;
    if (j0 >= C) return;
    auto x = [&](long j) { return v[2 * list[j].column]; };
    auto f = [&](long j) { return v[2 * list[j].column + 1]; };
    auto lessExtreme = [&](double a, double b) { return maxima ? a < b : a > b; };

    // First thinning over the wanted candidates: within dx of a reference,
    // only the most extreme (the later one on ties) survives.
    long r = j0, a = j0 + 2;
    while (a < C - 2) {
        long k = a;
        for (; k < C; k += 2) {
            if (x(k) > x(r) + dx) {
                a = std::max(a, r + 4);
                r += 2;
                break;
            }
            if (lessExtreme(f(k), f(r))) {
                list[k].present = false;
                a = std::max(a, k + 2);
                continue;
            }
            list[r].present = false;
            a = std::max(a, k + 2);
            r = k;
            break;
        }
    }

    // Second check against every point of the segment in [x − dx, x + dx).
    long left = s.first(), right = s.first();
    for (long j = j0; j < C; j += 2) {
        if (!list[j].present) continue;
        const long c = list[j].column;
        const double xc = v[2 * c], fc = v[2 * c + 1];
        while (left <= s.last() && v[2 * left] < xc - dx) ++left;
        right = std::max(right, c);
        while (right <= s.last() && v[2 * right] < xc + dx) ++right;
        for (long i = left; i < right; ++i)
            if (lessExtreme(fc, v[2 * i + 1])) {
                list[j].present = false;
                break;
            }
    }
    for (long j = j0; j < C; j += 2)
        if (list[j].present) out.add(x(j), f(j));
    out.close();
}

}  // namespace

Plot1D FindLocalExtrema(const Plot1D& p, double dx, bool maxima) {
    Plot1D clean = RemoveNanAndInf(p);
    if (clean.IsEmpty()) return Plot1D();
    const double* v = clean.data().Pointer();
    Plot1DArrayBuilder out(100);
    ForEachPlot1DSegment(clean.data(), [&](const Plot1DSegment& s) { ThinSegment(v, s, dx, maxima, out); });
    DoubleArray a = out.array();
    return a.IsEmpty() ? Plot1D() : Plot1D(a);
}
