/*
 * Computes the Euclidean norm of a long vector so that squaring very large or very small values
 * neither overflows nor underflows. Each value goes by its magnitude into a plain sum or into one
 * of two sums scaled by their largest member. The sums are kept per block of rows: addRows refills
 * blocks, and norm appends them in block order before taking the root, so it reflects the latest
 * fill of each block.
 */
#include "shared/Variables/1D/Plot1D/VQBlockedNorm.h"

#include <cfloat>
#include <cmath>

#include "shared/Variables/1D/Plot1D/VQLevenbergMarquardt.h"
#include "shared/Variables/1D/Plot1D/VQRowKernels.h"

namespace {

const double kSqrtDwarf = std::sqrt(DBL_MIN);

inline double square(double x) { return x * x; }

// Scaled sums rescaled to the larger of the two scales (a NaN is kept).
void combine(double& sum, double& scale, double nextSum, double nextScale) {
    if (nextScale > scale) {
        sum = nextSum + sum * square(scale / nextScale);
        scale = nextScale;
    } else if (nextSum != 0) {
        // Skipping a zero sum avoids 0 / 0 when both scales are still zero.
        sum += nextSum * square(nextScale / scale);
    }
}

}  // namespace

void VQNormSums::add(double x, double giant) {
    const double xabs = std::fabs(x);
    if (xabs > kSqrtDwarf && xabs < giant) {
        s2 += xabs * xabs;
    } else if (xabs > kSqrtDwarf) {
        if (xabs > x1max) {
            // Rescales to the new maximum: 3 then 6 gives 1 + 1 * (3 / 6)^2 = 1.25, and 1.25 * 36
            // = 9 + 36.
            s1 = 1 + s1 * square(x1max / xabs);
            x1max = xabs;
        } else {
            s1 += square(xabs / x1max);
        }
    } else if (xabs > x3max) {
        s3 = 1 + s3 * square(x3max / xabs);
        x3max = xabs;
    } else if (xabs != 0) {
        s3 += square(xabs / x3max);
    }
}

void VQNormSums::addRun(const double* x, int64_t count, double giant) {
    double sum = 0;
    // s2 changes only on success, so the value-by-value fallback counts nothing twice.
    if (VQRowsSquares(x, count, kSqrtDwarf, giant, &sum)) {
        s2 += sum;
        return;
    }
    for (int64_t k = 0; k < count; ++k) add(x[k], giant);
}

void VQNormSums::append(const VQNormSums& next) {
    s2 += next.s2;
    combine(s1, x1max, next.s1, next.x1max);
    combine(s3, x3max, next.s3, next.x3max);
}

double VQNormSums::norm() const {
    // Divides twice because x1max squared could overflow.
    if (s1 != 0) return x1max * std::sqrt(s1 + (s2 / x1max) / x1max);
    if (s2 != 0) {
        if (s2 >= x3max) return std::sqrt(s2 * (1 + (x3max / s2) * (x3max * s3)));
        return std::sqrt(x3max * ((s2 / x3max) + (x3max * s3)));
    }
    return x3max * std::sqrt(s3);
}

// With count values below this limit, their squares add up to at most DBL_MAX / count.
double VQNormGiantFor(int64_t count) { return std::sqrt(DBL_MAX) / static_cast<double>(count); }

int64_t VQBlocksIn(int64_t rows) { return rows <= 0 ? 0 : (rows - 1) / lm_kBlockRows + 1; }

VQNormSums VQNormSumsAppended(const std::vector<VQNormSums>& parts, size_t first, size_t stride) {
    VQNormSums total;
    for (size_t i = first; i < parts.size(); i += stride) total.append(parts[i]);
    return total;
}

VQBlockedNorm::VQBlockedNorm(int64_t count)
    : parts_(static_cast<size_t>(VQBlocksIn(count))), giant_(VQNormGiantFor(count)) {}

void VQBlockedNorm::addRows(const double* x, int64_t from, int64_t to) {
    VQForBlocksIn(from, to, lm_kBlockRows, [&](int64_t begin, int64_t end, int64_t block) {
        VQNormSums& part = parts_[static_cast<size_t>(block)];
        // Starting afresh makes a repeated fill replace the block's old sums.
        part = VQNormSums();
        part.addRun(x + begin, end - begin, giant_);
    });
}

double VQBlockedNorm::norm() const { return VQNormSumsAppended(parts_, 0, 1).norm(); }
