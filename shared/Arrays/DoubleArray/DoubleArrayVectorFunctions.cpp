// The vector arithmetic of the fits: inner products and scaled sums over
// long arrays, split over the processors.
#include <cstdint>
#include <initializer_list>

#include "core/Support/QXParallelChunks.h"
#include "shared/Arrays/DoubleArray/DoubleArrayFunctions.h"
#include "shared/Support/Errors/VQErrorEntry.h"

namespace {

// A chunk holds 131072 elements. inChunks passes this size to QXChunkCountFor; DotProduct does not
// use it and leaves its split to QXBlockSums.
constexpr int64_t kPerChunk = int64_t(1) << 17;

// Only a length below need fails; longer arrays pass and their extra entries are ignored. The
// first short one is reported and ends the check, so a call gives at most one message.
bool longEnough(const char* name, long need, std::initializer_list<long> lengths) {
    for (long l : lengths)
        if (l < need) {
            VQErrorMessage(name, "Arrays of incompatible lengths.");
            return false;
        }
    return true;
}

// Each call of work gets a half-open range [begin, end). Ranges may run at the same time, so work
// must write only to elements inside its own range.
template <class Work>
void inChunks(long n, Work&& work) {
    QXRunChunks(n, QXChunkCountFor(n, kPerChunk), [&](int64_t begin, int64_t end, int) { work(begin, end); });
}

}  // namespace

// The length of a decides how many terms are summed, and an empty c means no weights. With a = {1,
// 2} and b = {3, 4} the result is 11; with c = {1, 0.5} it is 3 + 4 = 7. A length mismatch is
// reported and gives 0.
double DotProduct(const DoubleArray& a, const DoubleArray& b, const DoubleArray& c) {
    const long n = a.Length();
    if (n == 0) return 0;
    const bool weighted = c.NotEmpty();
    // Without weights n stands in for c's length, so that entry passes the check.
    if (!longEnough("DotProduct", n, {b.Length(), weighted ? c.Length() : n})) return 0;
    const double *A = a.Pointer(), *B = b.Pointer(), *C = weighted ? c.Pointer() : nullptr;
    return QXBlockSums(n, 1, [&](int64_t begin, int64_t end, double* sum) {
        // Summing in a local keeps the loop off the shared result array, which is touched once per
        // range.
        double s = 0;
        if (C) {
            for (int64_t i = begin; i < end; ++i) s += A[i] * B[i] * C[i];
        } else {
            for (int64_t i = begin; i < end; ++i) s += A[i] * B[i];
        }
        *sum += s;
    })[0];
}

// Each product depends only on entries at its own index, so out may be the same array as a or b.
void MultiplyAndPut(const DoubleArray& a, const DoubleArray& b, const MutableDoubleArray& out) {
    const long n = a.Length();
    if (!longEnough("MultiplyAndPut", n, {b.Length(), out.Length()})) return;
    const double *A = a.Pointer(), *B = b.Pointer();
    double* O = out.Pointer();
    inChunks(n, [&](int64_t begin, int64_t end) {
        for (int64_t i = begin; i < end; ++i) O[i] = A[i] * B[i];
    });
}

// Adds to what out already holds, so out must be filled beforehand. Entries of out beyond a's
// length stay as they are.
void MultiplyAndAdd(double s, const DoubleArray& a, const MutableDoubleArray& out) {
    const long n = a.Length();
    if (!longEnough("MultiplyAndAdd", n, {out.Length()})) return;
    const double* A = a.Pointer();
    double* O = out.Pointer();
    inChunks(n, [&](int64_t begin, int64_t end) {
        for (int64_t i = begin; i < end; ++i) O[i] += s * A[i];
    });
}
