#pragma once
// Generic algorithms behind the handles and free functions of every element
// type, written once over the read-only handle, the mutable handle and the
// element type. Included by the array sources only; each type's source
// instantiates what it offers.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "shared/Arrays/Storage/VQArrayKernels.h"
#include "shared/Arrays/Storage/VQNumberOrder.h"
#include "shared/Arrays/Storage/VQRadixSort.h"
#include "shared/Support/Errors/VQErrorEntry.h"

namespace vqarray {

template <class Read>
using Elem = typename Read::ElementType;

template <class T>
inline void copyBlock(T* to, const T* from, long count) {
    if (count > 0) std::memcpy(to, from, static_cast<size_t>(count) * sizeof(T));
}

// A deep copy with the same shape.
template <class Mut, class Read>
Mut CopyOf(const Read& a) {
    Mut r(a.m(), a.n(), a.o());
    if (r.NotEmpty()) copyBlock(r.Pointer(), a.Pointer(), a.Length());
    return r;
}

// The argument itself where the result is a read-only handle, else a deep copy,
// so that writing into a mutable result never reaches the argument.
template <class Result, class Mut, class Read>
Result Itself(const Read& a) {
    if constexpr (std::is_same_v<Result, Read>)
        return a;
    else
        return CopyOf<Mut>(a);
}

// ---- Queries ----------------------------------------------------------------

template <class T>
inline bool isFinite(T v) {
    if constexpr (std::is_floating_point_v<T>)
        return std::isfinite(v);
    else
        return true;
}

// Smallest and largest finite element; false (min = max = 0) when none.
template <class T>
bool FiniteMinMax(const T* p, long len, T& min, T& max, bool* nonFinite) {
    min = max = 0;
    if (len == 0) return false;
    bool found = false, bad = false;
    for (long i = 0; i < len; ++i) {
        T v = p[i];
        if (!isFinite(v)) {
            bad = true;
            continue;
        }
        if (!found) {
            min = max = v;
            found = true;
        } else if (v < min) {
            min = v;
        } else if (v > max) {
            max = v;
        }
    }
    if (nonFinite) *nonFinite = bad;
    return found;
}

// Smallest and largest of all elements; false (min, max unchanged) when empty.
template <class T>
bool AllMinMax(const T* p, long len, T& min, T& max) {
    if (len <= 0) return false;
    T lo = p[0], hi = p[0];
    for (long i = 1; i < len; ++i) {
        lo = std::min(lo, p[i]);
        hi = std::max(hi, p[i]);
    }
    min = lo;
    max = hi;
    return true;
}

template <class T>
bool ContainsNonFinite(const T* p, long len) {
    for (long i = 0; i < len; ++i)
        if (!isFinite(p[i])) return true;
    return false;
}

// Flat index of the first largest (or smallest) finite element, or -1.
template <class T>
long IndexOfExtreme(const T* p, long len, bool largest) {
    long at = -1;
    for (long i = 0; i < len; ++i) {
        if (!isFinite(p[i])) continue;
        if (at < 0 || (largest ? p[i] > p[at] : p[i] < p[at])) at = i;
    }
    return at;
}

// Slice at a fractional index along dimension `dim` (0, 1 or 2), interpolated
// linearly between the two neighbouring slices in the element type.
template <class Mut, class Read, class T>
Mut SliceFix(const Read& A, T x, int dim) {
    long m = A.m(), n = A.n(), o = A.o();
    long size = dim == 0 ? m : dim == 1 ? n : o;
    if (!(x >= 0) || x > static_cast<T>(size - 1)) return Mut();
    long d1 = dim == 0 ? n : m;
    long d2 = dim == 2 ? n : o;
    Mut r(d1, d2, 1);
    if (r.IsEmpty()) return r;
    T f = std::floor(x);
    long fi = static_cast<long>(f);
    T t = x - f;
    bool exact = t == 0;
    const T* a = A.Pointer();
    T* out = r.Pointer();
    long mn = m * n;
    auto at = [&](long s, long u, long v) -> long {  // s along dim, (u, v) the others
        if (dim == 0) return s + u * m + v * mn;
        if (dim == 1) return u + s * m + v * mn;
        return u + v * m + s * mn;
    };
    for (long v = 0; v < d2; ++v)
        for (long u = 0; u < d1; ++u) {
            T lo = a[at(fi, u, v)];
            out[u + v * d1] = exact ? lo : lo * (1 - t) + a[at(fi + 1, u, v)] * t;
        }
    return r;
}

// ---- Sorting ------------------------------------------------------------------

// Ascending; NaNs (which < leaves unordered) are moved behind every number first.
template <class T>
void SortValues(T* p, long len) {
    if (len <= 1) return;
    T* end = p + len;
    if constexpr (std::is_floating_point_v<T>) {
        end = std::partition(p, end, [](T v) { return !std::isnan(v); });
        // Large arrays sort by digits of their bit patterns: several times
        // faster than comparisons; small ones (or without memory) by std::sort.
        if (end - p >= 4096 && VQRadixSort(p, end - p)) return;
    }
    std::sort(p, end);
}

// The first element of every run of equal neighbours (by !=, so each NaN stays).
template <class Mut, class T>
Mut UniqueRuns(const T* p, long len) {
    long count = 1;
    T last = p[0];
    for (long i = 1; i < len; ++i)
        if (p[i] != last) {
            last = p[i];
            ++count;
        }
    Mut r(count, 1, 1);
    if (r.IsEmpty()) return r;
    T* out = r.Pointer();
    out[0] = last = p[0];
    long k = 1;
    for (long i = 1; i < len; ++i)
        if (p[i] != last) last = out[k++] = p[i];
    return r;
}

// ---- Extraction by index lists ------------------------------------------------

// The index lists are IntArrays; they are a template parameter only so that
// this header, which every element type includes, needs none of them.
template <class Index>
bool allBelow(const Index& idx, long limit) {
    const int32_t* p = idx.Pointer();
    for (long i = 0, len = idx.Length(); i < len; ++i)
        if (p[i] < 0 || p[i] >= limit) return false;
    return true;
}

template <class Mut, class Read, class Index>
Mut ExtractRowsTemplate(const Read& A, const Index& rows) {
    if (A.o() > 1) {
        VQErrorMessage("ExtractRows", "o>1");
        return Mut();
    }
    if (!allBelow(rows, A.m())) {
        VQErrorMessage("ExtractRows", "out of bounds");
        return Mut();
    }
    long R = rows.Length(), m = A.m(), n = A.n();
    Mut r(R, n, 1);
    if (r.IsEmpty()) return r;
    auto* out = r.Pointer();
    const auto* a = A.Pointer();
    const int32_t* ri = rows.Pointer();
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < R; ++i) out[i + j * R] = a[ri[i] + j * m];
    return r;
}

template <class Mut, class Read, class Index>
Mut ExtractColumnsTemplate(const Read& A, const Index& columns) {
    if (A.o() > 1) {
        VQErrorMessage("ExtractColumns", "o>1");
        return Mut();
    }
    if (!allBelow(columns, A.n())) {
        VQErrorMessage("ExtractColumns", "out of bounds");
        return Mut();
    }
    long C = columns.Length(), m = A.m();
    Mut r(m, C, 1);
    if (r.IsEmpty()) return r;
    const int32_t* ci = columns.Pointer();
    for (long j = 0; j < C; ++j) copyBlock(r.Pointer() + j * m, A.Pointer() + ci[j] * m, m);
    return r;
}

template <class Mut, class Read, class Index>
Mut ExtractRowsAndColumnsTemplate(const Read& A, const Index& rows, const Index& columns) {
    if (A.o() > 1) {
        VQErrorMessage("ExtractRowsAndColumns", "o>1");
        return Mut();
    }
    if (!allBelow(rows, A.m()) || !allBelow(columns, A.n())) {
        VQErrorMessage("ExtractRowsAndColumns", "out of bounds");
        return Mut();
    }
    long R = rows.Length(), C = columns.Length(), m = A.m();
    Mut r(R, C, 1);
    if (r.IsEmpty()) return r;
    auto* out = r.Pointer();
    const auto* a = A.Pointer();
    const int32_t* ri = rows.Pointer();
    const int32_t* ci = columns.Pointer();
    for (long j = 0; j < C; ++j)
        for (long i = 0; i < R; ++i) out[i + j * R] = a[ri[i] + ci[j] * m];
    return r;
}

template <class Mut, class Read, class Index>
Mut ExtractRowsColumnsSlicesTemplate(const Read& A, const Index& rows, const Index& columns, const Index& slices) {
    long m = A.m(), n = A.n(), o = A.o();
    if (!allBelow(rows, m) || !allBelow(columns, n) || !allBelow(slices, o)) {
        VQErrorMessage("ExtractRowsColumnsSlices", "out of bounds");
        return Mut();
    }
    bool allRows = rows.IsEmpty();
    long R = allRows ? m : rows.Length();
    long C = columns.IsEmpty() ? n : columns.Length();
    long S = slices.IsEmpty() ? o : slices.Length();
    Mut r(R, C, S);
    if (r.IsEmpty()) return r;
    auto* out = r.Pointer();
    const auto* a = A.Pointer();
    for (long c = 0; c < S; ++c) {
        long k = slices.IsEmpty() ? c : slices.Pointer()[c];
        for (long b = 0; b < C; ++b) {
            long j = columns.IsEmpty() ? b : columns.Pointer()[b];
            const auto* column = a + j * m + k * m * n;
            auto* target = out + b * R + c * R * C;
            if (allRows) {
                copyBlock(target, column, m);
            } else {
                for (long i = 0; i < R; ++i) target[i] = column[rows.Pointer()[i]];
            }
        }
    }
    return r;
}

// ---- Debugging prints ---------------------------------------------------------

// Like "%g", whatever the locale.
inline void printNumber(double v) {
    char text[32];
    auto res = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6);
    std::fwrite(text, 1, static_cast<size_t>(res.ptr - text), stderr);
}

template <class T>
void printValue(T v) {
    if constexpr (std::is_floating_point_v<T>)
        printNumber(static_cast<double>(v));
    else if constexpr (std::is_signed_v<T>)
        std::fprintf(stderr, "%ld", static_cast<long>(v));
    else
        std::fprintf(stderr, "%lu", static_cast<unsigned long>(v));
}

template <class Read>
void PrintColumns(const Read& A, long first, long last) {
    for (long j = first; j <= last; ++j) {
        for (long i = 0; i < A.m(); ++i) {
            if (i) std::fputs(", ", stderr);
            printValue(A.Pointer()[i + j * A.m()]);
        }
        std::fputc('\n', stderr);
    }
    std::fflush(stderr);
}

template <class Read>
void PrintAll(const Read& A) {
    if (A.IsEmpty()) {
        std::fputs("Empty\n", stderr);
        std::fflush(stderr);
        return;
    }
    PrintColumns(A, 0, A.n() - 1);
}

}  // namespace vqarray

namespace vqarray {

// Grows the array behind this handle (only) by len zero elements, keeping the
// old elements first in flat order.
template <class Mut>
void IncreaseSizeByTemplate(Mut& A, long len) {
    if (!A.Pointer()) {
        A = Mut(len, 1, 1);
        return;
    }
    long m = A.m(), n = A.n(), o = A.o();
    long nm = m, nn = 1, no = 1;
    if (len < 0 || (o >= 2 && len % (m * n) != 0) || (o < 2 && n >= 2 && len % m != 0)) {
        VQPutErrorMessage("Can't increase the size, mismatch.");
        return;
    }
    if (o >= 2) {
        nn = n;
        no = o + len / (m * n);
    } else if (n >= 2) {
        nn = n + len / m;
    } else {
        nm = m + len;
    }
    Mut r(nm, nn, no);
    if (r.IsEmpty()) return;
    std::memset(static_cast<void*>(r.Pointer()), 0, static_cast<size_t>(r.Length()) * sizeof(*r.Pointer()));
    copyBlock(r.Pointer(), A.Pointer(), A.Length());
    A = r;
}

// Reshape of the shared record; `text` reports a size that does not fit.
template <class Mut>
void ReshapeInPlace(const Mut& A, long m, long n, long o, const char* text) {
    if (m < 0 || n < 0 || o < 0 || m * n * o != A.Length()) {
        VQPutErrorMessage(text);
        return;
    }
    if (A.Length() == 0) return;
    VQArrayInternals::SetShape(A, m, n, o);
}

}  // namespace vqarray
