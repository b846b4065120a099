// Splitting a sampled function where it runs off to infinity.
#include <cmath>
#include <limits>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/Plot1DAlgorithms.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

double Towards(double f) { return f >= 0 ? kInf : -kInf; }

// Whether the pair (c-1, c) of the segment is a split: an infinite value,
// or a jump across ±10 that the neighbours do not show as a monotone run.
bool IsSplit(const double* v, const Plot1DSegment& s, long c) {
    const double fp = v[2 * c - 1], fc = v[2 * c + 1];
    if (std::isinf(fc)) return true;
    const bool down = fp > 10 && fc < -10, up = fp < -10 && fc > 10;
    if (!down && !up) return false;
    const long p = c - 1;
    if (p < s.first() + 1 || c > s.last() - 1) return false;
    const double fq = v[2 * p - 1], fr = v[2 * c + 3];
    if (down) return !(fq > fp && fc > fr);
    return !(fq < fp && fc < fr);
}

void SplitSegment(const double* v, const Plot1DSegment& s, Plot1DArrayBuilder& out) {
    long start = s.first();
    if (std::isinf(v[2 * start + 1])) {
        while (start <= s.last() && std::isinf(v[2 * start + 1])) ++start;
        if (start > s.last()) return;  // infinite everywhere: dropped
        out.add(v[2 * (start - 1)], Towards(v[2 * start + 1]));
    }
    out.add(v[2 * start], v[2 * start + 1]);
    for (long c = start + 1; c <= s.last(); ++c) {
        const double xc = v[2 * c], fc = v[2 * c + 1];
        if (!IsSplit(v, s, c)) {
            out.add(xc, fc);
            continue;
        }
        const double xp = v[2 * c - 2], fp = v[2 * c - 1];
        const double m = (xp + xc) / 2;
        if (std::isfinite(fp)) out.add(m, Towards(fp));
        out.close();
        if (std::isfinite(fc)) out.add(m, Towards(fc));
        out.add(xc, fc);
    }
    out.close();
}

}  // namespace

VQContainerPlot1D::Ptr VQContainerPlot1D::splitInfinityAsymptotes() const {
    // Sampled poles are often all finite (1/x sampled beside 0): the jumps
    // across ±10 are looked for whether or not a value is infinite.
    const Plot1D clean = RemoveNan(plot());
    if (clean.IsEmpty()) return createFromObject(clean);
    const double* v = clean.data().Pointer();
    Plot1DArrayBuilder out(static_cast<size_t>(clean.NumberOfColumns()) + 16);
    ForEachPlot1DSegment(clean.data(), [&](const Plot1DSegment& s) { SplitSegment(v, s, out); });
    return createWithArray(VQDoubleArrayContainer::createArrayWithConstObject(out.array()));
}
