/*
 * Answers questions about an integer array, such as its range, a count or its sum, prints it for
 * debugging, and shifts or extracts its values. Totals and searches walk the flat storage, while
 * indexed access and the row and sign printouts find element (i, j) at i + j * m, so a column lies
 * together in memory. Text goes to stderr and is flushed by the helpers here, so it shows up at
 * once. Extraction, copying and growth are left to the shared templates.
 */
#include "shared/Arrays/IntArray/IntArray.h"

#include <cstdio>

#include "shared/Arrays/Storage/VQArrayKernels.h"
#include "shared/Arrays/Storage/VQArrayTemplates.h"

using namespace vqarray;

MutableIntArray IntArray::Copy() const { return CopyOf<MutableIntArray>(*this); }

bool IntArray::calculateMinMax(int& min, int& max) const { return AllMinMax(Pointer(), Length(), min, max); }

int IntArray::Minimum() const {
    // The zeros are the answer when AllMinMax sets nothing.
    int min = 0, max = 0;
    AllMinMax(Pointer(), Length(), min, max);
    return min;
}

int IntArray::Maximum() const {
    int min = 0, max = 0;
    AllMinMax(Pointer(), Length(), min, max);
    return max;
}

void IntArray::Range(int& min, int& max) const {
    // Both outputs are set before the scan, so the caller never reads a variable left unset.
    min = max = 0;
    AllMinMax(Pointer(), Length(), min, max);
}

bool IntArray::Contains(int v) const {
    const int* p = Pointer();
    for (long i = 0, len = Length(); i < len; ++i)
        if (p[i] == v) return true;
    return false;
}

long IntArray::Count(int v) const {
    const int* p = Pointer();
    long count = 0;
    // The comparison adds 1 for a match and 0 otherwise, without a branch.
    for (long i = 0, len = Length(); i < len; ++i) count += p[i] == v;
    return count;
}

// A total beyond the int range wraps: 2147483647 and 1 give -2147483648.
int IntArray::Sum() const {
    const int* p = Pointer();
    uint32_t sum = 0;  // unsigned, so that the wrap-around is defined
    for (long i = 0, len = Length(); i < len; ++i) sum += static_cast<uint32_t>(p[i]);
    return static_cast<int>(sum);
}

namespace {
// Reports and then supplies the spare element's value, so a wrong index in e() does not stop the
// program.
int outOfBounds() {
    std::fputs("Out of bounds\n", stderr);
    std::fflush(stderr);
    return VQArraySpareElement<int32_t>();
}
void line(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}
}  // namespace

// Takes a flat index over all dimensions, so e(7) in a 3 x 4 array is the same element as e(1, 2).
int IntArray::e(int i) const {
    if (i < 0 || i >= Length()) return outOfBounds();
    return Pointer()[i];
}

int IntArray::e(int i, int j) const {
    // Each index is checked by itself. A check of the flat position alone would let i = 3 in a
    // 3-row array slip into the next column.
    if (i < 0 || i >= m() || j < 0 || j >= n()) return outOfBounds();
    return Pointer()[i + j * m()];
}

int IntArray::e(int i, int j, int k) const {
    if (i < 0 || i >= m() || j < 0 || j >= n() || k < 0 || k >= o()) return outOfBounds();
    // One slice takes m * n entries. In a 3 x 4 x 2 array, (1, 2, 1) lies at 1 + 6 + 12 = 19.
    return Pointer()[i + j * m() + k * m() * n()];
}

void IntArray::pall() const { PrintAll(*this); }

// The order of the tests matters: empty first, then 3D, then the single column. A 5 x 1 array
// prints as "5 entries", a 1 x 5 array as "1 x 5 array".
void IntArray::pinfo() const {
    if (o() == 0)
        std::fputs("Empty\n", stderr);
    else if (o() > 1)
        std::fprintf(stderr, "%ld x %ld x %ld array\n", m(), n(), o());
    else if (n() == 1)
        std::fprintf(stderr, "%ld entries\n", m());
    else
        std::fprintf(stderr, "%ld x %ld array\n", m(), n());
    std::fflush(stderr);
}

// Prints row i of the first slice by stepping m entries from one column to the next.
void IntArray::pi(int i) const {
    if (i < 0 || i >= m()) return line("Out of bounds.");
    for (long j = 0; j < n(); ++j) std::fprintf(stderr, j ? ", %d" : "%d", Pointer()[i + j * m()]);
    line("");
}

void IntArray::pj(int j) const {
    if (j < 0 || j >= n()) return line("Out of bounds.");
    PrintColumns(*this, j, j);
}

// Both ends are included, so 2 and 4 print three entries. The bounds are tested before the order,
// so a reversed range is silent only when neither test fails.
void IntArray::prange(int first, int last) const {
    if (first < 0) return line("start out of bounds");
    if (last >= Length()) return line("end out of bounds");
    if (last < first) return;
    for (long i = first; i <= last; ++i) std::fprintf(stderr, i > first ? ", %d" : "%d", Pointer()[i]);
    line("");
}

// Like prange, with both ends included, but first and last are column numbers and are checked
// against n.
void IntArray::pcrange(int first, int last) const {
    if (first < 0) return line("start out of bounds");
    if (last >= n()) return line("end out of bounds");
    if (last < first) return;
    PrintColumns(*this, first, last);
}

// Each column of the array becomes one line of text, so the picture is transposed. A 2 x 2 array
// stored as -1, 0, 5, 7 prints "-0" and then "++".
void IntArray::psigns() const {
    if (m() == 0) return line("Empty");
    if (o() >= 2) return line("only works for 2D arrays");
    for (long j = 0; j < n(); ++j) {
        for (long i = 0; i < m(); ++i) {
            int v = Pointer()[i + j * m()];
            std::fputc(v < 0 ? '-' : v == 0 ? '0' : '+', stderr);
        }
        std::fputc('\n', stderr);
    }
    std::fflush(stderr);
}

bool operator==(const IntArray& a, const IntArray& b) { return VQArraysEqual<int32_t>(a, b); }

IntArray ExtractRows(const IntArray& A, const IntArray& rows) {
    return ExtractRowsTemplate<MutableIntArray>(A, rows);
}
IntArray ExtractColumns(const IntArray& A, const IntArray& columns) {
    return ExtractColumnsTemplate<MutableIntArray>(A, columns);
}
IntArray ExtractRowsAndColumns(const IntArray& A, const IntArray& rows, const IntArray& columns) {
    return ExtractRowsAndColumnsTemplate<MutableIntArray>(A, rows, columns);
}
IntArray ExtractRowsColumnsSlices(const IntArray& A, const IntArray& rows, const IntArray& columns,
                                  const IntArray& slices) {
    return ExtractRowsColumnsSlicesTemplate<MutableIntArray>(A, rows, columns, slices);
}

// Adds in unsigned arithmetic, where overflow wraps instead of being undefined. A negative v works
// too: -1 becomes 4294967295, and 5 plus that wraps to 4. For v = 0 the pass over the array is
// saved.
void operator+=(MutableIntArray& A, int v) {
    if (v == 0) return;
    auto u = static_cast<uint32_t>(v);
    Map(A.Pointer(), A.Pointer(), A.Length(),
        [u](int x) { return static_cast<int>(static_cast<uint32_t>(x) + u); });
}

// Subtracts directly instead of adding -v, because negating the smallest int would overflow.
void operator-=(MutableIntArray& A, int v) {
    if (v == 0) return;
    auto u = static_cast<uint32_t>(v);
    Map(A.Pointer(), A.Pointer(), A.Length(),
        [u](int x) { return static_cast<int>(static_cast<uint32_t>(x) - u); });
}

void MutableIntArray::IncreaseSizeBy(long len) { IncreaseSizeByTemplate(*this, len); }
