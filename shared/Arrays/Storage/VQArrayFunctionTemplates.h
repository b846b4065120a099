/*
 * Each template checks its arguments, works out the result's dimensions, allocates a Mut and
 * copies elements into it, returning it as Result. Elements lie column by column, then slice by
 * slice, so (i, j, k) is at i + j*m + k*m*n; runs within a column, and whole leading columns or
 * slices, can be copied as blocks. The strided forms pass unit steps to the plain region forms and
 * otherwise share StridedCopy, which does no bounds checks of its own. Some bad requests are
 * reported and others silently give the empty array, as noted at each check.
 */
#pragma once
// Generic forms of the free functions on arrays (regions, strided samples,
// resizing, transposing, runs of finite values), written once and
// instantiated by each element type with its own texts and result types.
// Result is the handle type returned: where it is the read-only type, a
// whole-array request answers the argument itself; otherwise a deep copy.
#include "shared/Arrays/Storage/VQArrayTemplates.h"

namespace vqarray {

// Holds bare pointers and frees nothing, so the texts must outlive the struct; string literals do.
struct RegionTexts {
    const char* region2D;
    const char* region3D;
    const char* indicesFlat;
    const char* indices2D;
    const char* indices3D;
};

// For ascending a[0..n) with a[0] <= x < a[n-1]: the index lo with
// a[lo] <= x < a[lo+1], by bisection. Values out of order give some index,
// which the callers check.
template <class T>
int64_t BisectBelow(const T* a, int64_t n, T x) {
    // Keeps the answer in [lo, hi). For {0, 10, 20, 30} and x = 15, mid 1 moves lo to 1, mid 2
    // moves hi to 2, and the result is 1. With n of 2 or less the loop does not run and the result
    // is 0 without reading an element.
    int64_t lo = 0, hi = n - 1;
    while (lo < hi - 1) {
        int64_t mid = (lo + hi) / 2;
        // An x equal to a[mid] moves lo, which makes the lower end of the interval inclusive. A
        // NaN x also goes this way and ends at n - 2.
        if (a[mid] > x)
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

// Every si-th, sj-th and sk-th element from (i0, j0, k0): an I x J x K copy
// (the caller has checked that it stays inside A).
template <class Mut, class Read>
Mut StridedCopy(const Read& A, long i0, long si, long I, long j0, long sj, long J, long k0 = 0, long sk = 1,
                long K = 1) {
    Mut r(I, J, K);
    if (r.IsEmpty()) return r;
    const long m = A.m(), n = A.n();
    auto* to = r.Pointer();
    for (long c = 0; c < K; ++c)
        for (long b = 0; b < J; ++b) {
            // Start of the source column. With m = 4, i0 = 1, j0 = 0, sj = 2 and the first slice,
            // column b = 1 starts at 1 + 2*4 = 9; a row step of 2 then reads 9 and 11. The
            // destination is filled in storage order, so its pointer just advances.
            const auto* from = A.Pointer() + i0 + (j0 + b * sj) * m + (k0 + c * sk) * m * n;
            for (long a = 0; a < I; ++a) *to++ = from[a * si];
        }
    return r;
}

// Copies rows i0..i1 and columns j0..j1, both ends inclusive, of the first slice. A range reaching
// the whole array is still copied unless wholeIsSelf is set.
template <class Result, class Mut, class Read>
Result RegionTemplate(const Read& A, long i0, long i1, long j0, long j1, const char* text, bool wholeIsSelf = false) {
    long m = A.m(), n = A.n();
    // The starts are not compared with m and n here: once the next test has passed, i0 <= i1 < m
    // and j0 <= j1 < n hold.
    if (i0 < 0 || j0 < 0 || i1 >= m || j1 >= n) {
        VQPutErrorMessage(text);
        return Result();
    }
    // A reversed range is a valid empty request and gives no message, provided its upper ends lie
    // inside the array.
    if (i1 < i0 || j1 < j0) return Result();
    if (wholeIsSelf && i0 == 0 && j0 == 0 && i1 == m - 1 && j1 == n - 1) return Itself<Result, Mut>(A);
    long I = i1 - i0 + 1, J = j1 - j0 + 1;
    Mut r(I, J, 1);
    if (r.IsEmpty()) return r;
    // One block per column, since only the rows of one column are adjacent. With m = 5, rows 1..3
    // and j0 = 2, the first block is 3 elements from offset 11.
    for (long j = 0; j < J; ++j) copyBlock(r.Pointer() + j * I, A.Pointer() + i0 + (j0 + j) * m, I);
    return r;
}

// Has no whole-array shortcut, so the result is a copy even for the full range.
template <class Result, class Mut, class Read>
Result Region3DTemplate(const Read& A, long i0, long i1, long j0, long j1, long k0, long k1, const char* text) {
    long m = A.m(), n = A.n(), o = A.o();
    if (i0 < 0 || j0 < 0 || k0 < 0 || i1 >= m || j1 >= n || k1 >= o) {
        VQPutErrorMessage(text);
        return Result();
    }
    if (i1 < i0 || j1 < j0 || k1 < k0) return Result();
    long I = i1 - i0 + 1, J = j1 - j0 + 1, K = k1 - k0 + 1;
    Mut r(I, J, K);
    if (r.IsEmpty()) return r;
    // For a 4 x 3 x 2 source and k0 = 1 the first source slice starts at 12, while the result's
    // slices are I*J apart.
    for (long k = 0; k < K; ++k)
        for (long j = 0; j < J; ++j)
            copyBlock(r.Pointer() + j * I + k * I * J, A.Pointer() + i0 + (j0 + j) * m + (k0 + k) * m * n, I);
    return r;
}

// Flat entries first, first+step, ... up to last, shaped like the argument.
template <class Result, class Mut, class Read>
Result RegionOfIndicesFlatTemplate(const Read& A, long first, long step, long last, const char* text) {
    long L = A.Length();
    // A start past the end is silently empty, and this is tested before the step, so a bad step is
    // not reported in that case.
    if (first >= L) return Result();
    if (step < 1 || first < 0) {
        VQPutErrorMessage(text);
        return Result();
    }
    // Number of entries with last inclusive: first = 2, step = 3, last = 10 gives 8/3 + 1 = 3
    // entries, at 2, 5 and 8.
    long K = (last - first) / step + 1;
    // A full request keeps A's dimensions, while a partial one becomes a vector.
    if (first == 0 && step == 1 && K == L) return Itself<Result, Mut>(A);
    // Tests the last entry that is read, not last itself. With L = 10, first = 0 and step = 4,
    // last = 11 is accepted because reading stops at 8; last = 12 is refused.
    if (K > 0 && first + (K - 1) * step >= L) {
        VQPutErrorMessage(text);
        return Result();
    }
    long rm = 1, rn = 1, ro = 1;
    // Two or more rows give a column, a single row with several columns gives a row, and a 1 x 1 x
    // o array gives a vector along the third dimension.
    if (A.m() >= 2)
        rm = K;
    else if (A.n() < 2)
        ro = K;
    else
        rn = K;
    Mut r(rm, rn, ro);
    if (r.IsEmpty()) return r;
    if (step == 1) {
        copyBlock(r.Pointer(), A.Pointer() + first, K);
    } else {
        for (long k = 0; k < K; ++k) r.Pointer()[k] = A.Pointer()[first + k * step];
    }
    return r;
}

// Strided 2D block of the first slice; unit steps are exactly Region.
template <class Result, class Mut, class Read>
Result RegionOfIndices2DTemplate(const Read& A, long i0, long si, long i1, long j0, long sj, long j1,
                                 const char* regionText, const char* text, bool regionWholeIsSelf = false) {
    long m = A.m(), n = A.n();
    if (i0 >= m || j0 >= n) return Result();
    if (i0 == 0 && j0 == 0 && si == 1 && sj == 1 && i1 == m - 1 && j1 == n - 1) return Itself<Result, Mut>(A);
    // Unit steps take the stricter rule of Region, where an upper end outside the array is an
    // error even by one.
    if (si == 1 && sj == 1) return RegionTemplate<Result, Mut>(A, i0, i1, j0, j1, regionText, regionWholeIsSelf);
    if (si < 1 || sj < 1 || i0 < 0 || j0 < 0) {
        VQPutErrorMessage(text);
        return Result();
    }
    // Counts with inclusive ends: i0 = 1, si = 3, i1 = 8 gives rows 1, 4 and 7. For m = 8 this
    // passes the next check, since row 7 is the last one read although i1 equals m.
    long I = (i1 - i0) / si + 1, J = (j1 - j0) / sj + 1;
    if ((I > 0 && i0 + (I - 1) * si >= m) || (J > 0 && j0 + (J - 1) * sj >= n)) {
        VQPutErrorMessage(text);
        return Result();
    }
    return StridedCopy<Mut>(A, i0, si, I, j0, sj, J);
}

template <class Result, class Mut, class Read>
Result RegionOfIndices3DTemplate(const Read& A, long i0, long si, long i1, long j0, long sj, long j1, long k0,
                                 long sk, long k1, const char* regionText, const char* text) {
    long m = A.m(), n = A.n(), o = A.o();
    // Negative starts are silent here, whereas the 2D form reports them.
    if (i0 < 0 || j0 < 0 || k0 < 0 || i0 >= m || j0 >= n || k0 >= o) return Result();
    bool unit = si == 1 && sj == 1 && sk == 1;
    if (unit && i0 == 0 && j0 == 0 && k0 == 0 && i1 == m - 1 && j1 == n - 1 && k1 == o - 1)
        return Itself<Result, Mut>(A);
    if (unit) return Region3DTemplate<Result, Mut>(A, i0, i1, j0, j1, k0, k1, regionText);
    if (si < 1 || sj < 1 || sk < 1) {
        VQPutErrorMessage(text);
        return Result();
    }
    // These divisions need the step check above, since a zero step would divide by zero.
    long I = (i1 - i0) / si + 1, J = (j1 - j0) / sj + 1, K = (k1 - k0) / sk + 1;
    if ((I > 0 && i0 + (I - 1) * si >= m) || (J > 0 && j0 + (J - 1) * sj >= n) ||
        (K > 0 && k0 + (K - 1) * sk >= o)) {
        VQPutErrorMessage(text);
        return Result();
    }
    return StridedCopy<Mut>(A, i0, si, I, j0, sj, J, k0, sk, K);
}

// Every si-th row from i0 and sj-th column from j0, to the end of the array.
template <class Result, class Mut, class Read>
Result Sparsify2DTemplate(const Read& A, long i0, long si, long j0, long sj) {
    long m = A.m(), n = A.n();
    // Bad arguments give the empty array without a message.
    if (m == 0 || n == 0 || si < 1 || sj < 1 || i0 < 0 || j0 < 0 || i0 >= m || j0 >= n) return Result();
    if (i0 == 0 && j0 == 0 && si == 1 && sj == 1) return Itself<Result, Mut>(A);
    // Counts up to the end of the array: m = 10, i0 = 1, si = 4 gives 8/4 + 1 = 3 rows, 1, 5 and
    // 9. With the start inside the array the count is at least 1 and the last index stays in
    // range, so StridedCopy needs no further check.
    long I = (m - i0 - 1) / si + 1, J = (n - j0 - 1) / sj + 1;
    return StridedCopy<Mut>(A, i0, si, I, j0, sj, J);
}

// The 2D rule with a slice step added: o = 5, k0 = 1, sk = 2 takes slices 1 and 3.
template <class Result, class Mut, class Read>
Result Sparsify3DTemplate(const Read& A, long i0, long si, long j0, long sj, long k0, long sk) {
    long m = A.m(), n = A.n(), o = A.o();
    if (si < 1 || sj < 1 || sk < 1 || i0 < 0 || j0 < 0 || k0 < 0 || i0 >= m || j0 >= n || k0 >= o)
        return Result();
    if (i0 == 0 && j0 == 0 && k0 == 0 && si == 1 && sj == 1 && sk == 1) return Itself<Result, Mut>(A);
    long I = (m - i0 - 1) / si + 1, J = (n - j0 - 1) / sj + 1, K = (o - k0 - 1) / sk + 1;
    return StridedCopy<Mut>(A, i0, si, I, j0, sj, J, k0, sk, K);
}

template <class Result, class Mut, class Read>
Result SparsifyFlatTemplate(const Read& A, long first, long step) {
    long L = A.Length();
    if (first < 0 || first >= L || step < 1) return Result();
    if (first == 0 && step == 1) return Itself<Result, Mut>(A);
    // The end passed on is the exact last entry: L = 10, first = 1, step = 4 gives three entries
    // ending at 9. The bounds checks in the flat form therefore hold.
    long K = (L - first - 1) / step + 1;
    return RegionOfIndicesFlatTemplate<Result, Mut>(A, first, step, first + (K - 1) * step, "");
}

// The first count columns of a 2D array.
template <class Result, class Mut, class Read>
Result ExtractColumnsCountTemplate(const Read& A, long count, const char* text3D, const char* textTooMany) {
    // An array with no buffer is answered silently, before the count is compared with its columns.
    if (!A.Pointer()) return Result();
    if (A.o() > 1) {
        VQPutErrorMessage(text3D);
        return Result();
    }
    if (count > A.n()) {
        VQPutErrorMessage(textTooMany);
        return Result();
    }
    if (count == 0) return Result();
    Mut r(A.m(), count, 1);
    if (r.IsEmpty()) return r;
    // The leading columns are adjacent, so one block is enough: 2 columns of 3 rows are the first
    // 6 elements.
    copyBlock(r.Pointer(), A.Pointer(), A.m() * count);
    return r;
}

// A column of the first len entries.
template <class Result, class Mut, class Read>
Result CropLengthTemplate(const Read& A, long len, const char* textTooLong, const char* textNegative) {
    if (len > A.Length()) {
        VQPutErrorMessage(textTooLong);
        return Result();
    }
    if (len < 0) {
        VQPutErrorMessage(textNegative);
        return Result();
    }
    if (len == 0) return Result();
    Mut r(len, 1, 1);
    if (r.IsEmpty()) return r;
    copyBlock(r.Pointer(), A.Pointer(), len);
    return r;
}

// 2D: n x m; 3D: o x n x m, the order of all three indices reversed.
template <class Result, class Mut, class Read>
Result TransposeTemplate(const Read& A) {
    if (!A.Pointer() || A.IsEmpty()) return Result();
    long m = A.m(), n = A.n(), o = A.o();
    const auto* a = A.Pointer();
    if (o <= 1) {
        Mut r(n, m, 1);
        if (r.IsEmpty()) return r;
        // A row and a column have the same element order in storage, so only the dimensions
        // change.
        if (m == 1 || n == 1) {
            copyBlock(r.Pointer(), a, m * n);
        } else {
            auto* out = r.Pointer();
            // Element (0, 2) of a 2 x 3 array moves from offset 4 to offset 2. The order of the
            // loops writes the output sequentially.
            for (long i = 0; i < m; ++i)
                for (long j = 0; j < n; ++j) out[j + i * n] = a[i + j * m];
        }
        return r;
    }
    // Element (i, j, k) becomes (k, j, i). For 2 x 3 x 4, element (1, 0, 0) moves from offset 1 to
    // offset 12, the start of the second result slice.
    Mut r(o, n, m);
    if (r.IsEmpty()) return r;
    auto* out = r.Pointer();
    for (long i = 0; i < m; ++i)
        for (long j = 0; j < n; ++j)
            for (long k = 0; k < o; ++k) out[k + j * o + i * o * n] = a[i + j * m + k * m * n];
    return r;
}

// A deep copy with new dimensions of the same length.
template <class Result, class Mut, class Read>
Result ReshapeTemplate(const Read& A, long m, long n, long o, const char* text) {
    // The signs are tested separately because two negative dimensions could still multiply to the
    // right length, as -2 * -3 * 1 does for 6 elements.
    if (m < 0 || n < 0 || o < 0 || m * n * o != A.Length()) {
        VQPutErrorMessage(text);
        return Result();
    }
    Mut r(m, n, o);
    if (r.NotEmpty()) copyBlock(r.Pointer(), A.Pointer(), A.Length());
    return r;
}

// Puts the elements in a single column in storage order, always as a new array.
template <class Result, class Mut, class Read>
Result ReshapeAsVectorTemplate(const Read& A) {
    Mut r(A.Length(), 1, 1);
    if (r.NotEmpty()) copyBlock(r.Pointer(), A.Pointer(), A.Length());
    return r;
}

// A copy grown by len entries (not initialised).
template <class Result, class Mut, class Read>
Result IncreaseSizeTemplate(const Read& A, long len) {
    // Zero is accepted and gives a plain copy.
    if (len < 0) {
        VQPutErrorMessage("IncreaseSize(Array,Length): Length needs to be >0.");
        return Result();
    }
    long m = A.m(), n = A.n(), o = A.o();
    long rm = m, rn = 1, ro = 1;
    // Growth goes into the last dimension in use, which leaves the existing elements at the same
    // flat offsets. Adding 6 to a 2 x 3 x 2 array gives 2 x 3 x 3, and adding 4 to a 2 x 3 array
    // gives 2 x 5.
    if (o >= 2) {
        if (len % (m * n) != 0) {
            VQPutErrorMessage("IncreaseSize(Array,Length): Length needs to be a multiple of m*n");
            return Result();
        }
        rn = n;
        ro = o + len / (m * n);
    } else if (n >= 2) {
        if (len % m != 0) {
            VQPutErrorMessage("IncreaseSize(Array,Length): Length needs to be a multiple of m");
            return Result();
        }
        rn = n + len / m;
    } else {
        // Arrays with fewer than two columns grow in rows, so a single element plus 3 becomes a 4
        // x 1 column.
        rm = m + len;
    }
    Mut r(rm, rn, ro);
    if (r.NotEmpty()) copyBlock(r.Pointer(), A.Pointer(), A.Length());
    return r;
}

// Which failures of TruncateSize a type reports.
enum class TruncateTexts { All, FloatFew, Integer };

// Cuts the last dimension in use and keeps the others. The texts value only selects which messages
// appear: FloatFew stays silent for a negative or too large length, yet a missing buffer or a
// length that does not fit the shape is still reported.
template <class Result, class Mut, class Read>
Result TruncateSizeTemplate(const Read& A, long len, TruncateTexts texts) {
    // Comes first, so truncating to zero is silent even when the array has no buffer.
    if (len == 0) return Result();
    if (len < 0 && texts != TruncateTexts::Integer) {
        if (texts == TruncateTexts::All) VQPutErrorMessage("TruncateSize(Array,Length): length is negative.");
        return Result();
    }
    if (!A.Pointer()) {
        VQPutErrorMessage("TruncateSize(Array,Length): Array is empty.");
        return Result();
    }
    if (len > A.Length()) {
        if (texts != TruncateTexts::FloatFew) VQPutErrorMessage("TruncateSize(Array,Length): Invalid length.");
        return Result();
    }
    long m = A.m(), n = A.n(), o = A.o();
    long rm = len, rn = 1, ro = 1;
    bool fits = true;
    if (o >= 2) {
        // The cut must fall between slices, or between columns in the 2D case below: 2 x 3 x 4 cut
        // to 12 gives 2 x 3 x 2, and 2 x 5 cut to 6 gives 2 x 3, while 5 is refused there.
        fits = len % (m * n) == 0;
        rm = m;
        rn = n;
        ro = len / (m * n);
    } else if (n >= 2) {
        fits = len % m == 0;
        rm = m;
        rn = len / m;
    }
    if (!fits) {
        VQPutErrorMessage("TruncateSize(Array,Length): Invalid new dimension");
        return Result();
    }
    Mut r(rm, rn, ro);
    // The count is the result's length, because A is usually longer.
    if (r.NotEmpty()) copyBlock(r.Pointer(), A.Pointer(), r.Length());
    return r;
}

// Keeps the three dimensions and computes in type S, scaling before shifting: 3 with scale 2 and
// shift 1 gives 7. Scale and shift must have the same type, since S is deduced from both.
template <class Result, class Mut, class Read, class S>
Result ScaleAndShiftTemplate(const Read& A, S scale, S shift) {
    Mut r(A.m(), A.n(), A.o());
    if (r.NotEmpty()) Map(r.Pointer(), A.Pointer(), A.Length(), [scale, shift](S x) { return x * scale + shift; });
    return r;
}

}  // namespace vqarray
