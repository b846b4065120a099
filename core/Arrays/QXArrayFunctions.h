#pragma once
// Free functions on the base library's arrays: reshaping, copying parts,
// cutting out, combining and searching for extremes. Functions that make an
// array return a new write handle that only the caller holds; functions with a
// target ("into") write into the target's shared storage. A bad argument is
// reported through QXErrorMessage and answered with the empty array, or with
// the target unchanged.
#include <cstdint>

#include "core/Arrays/QXCharArray.h"
#include "core/Arrays/QXDoubleArray.h"
#include "core/Arrays/QXFloatArray.h"
#include "core/Arrays/QXIntArray.h"
#include "core/Arrays/QXShortIntArray.h"
#include "core/Arrays/QXUCharArray.h"
#include "core/Arrays/QXUShortIntArray.h"
#include "core/Support/QXError.h"

template <class T>
concept QXElement = QXIsOneOf<T, double, float, int32_t, int16_t, uint16_t, unsigned char, char>;
template <class T>
concept QXElementDFI = QXIsOneOf<T, double, float, int32_t>;
template <class T>
concept QXElementDF = QXIsOneOf<T, double, float>;

// The record SortedOrder sorts: a value and its flat index.
struct QXArraySortingPair {
    double value;
    int64_t index;
};

// ---- shape and size (every element type unless said) ------------------------

template <QXElement T>
QXMutableArray<T> TruncateSize(const QXArray<T>& A, int64_t length);
template <QXElement T>
QXMutableArray<T> IncreaseSize(const QXArray<T>& A, int64_t extra);
template <QXElementDFI T>
QXMutableArray<T> IncreaseSize(const QXArray<T>& A);
template <QXElement T>
QXMutableArray<T> Transpose(const QXArray<T>& A);
template <QXElement T>
QXMutableArray<T> FlipJ(const QXArray<T>& A);
template <QXElementDFI T>
QXMutableArray<T> Reshape(const QXArray<T>& A, int64_t m, int64_t n, int64_t o);
// Ascending, NaN last; a Length x 1 x 1 array.
template <QXElementDFI T>
QXMutableArray<T> Sort(const QXArray<T>& A);
// Entry p is the flat index of the p-th smallest value (NaN last).
QXMutableIntArray SortedOrder(const QXDoubleArray& A);

// ---- cutting out and combining ---------------------------------------------

QXMutableDoubleArray SubArray(const QXDoubleArray& A, int64_t i, int64_t mc, int64_t j, int64_t nc, int64_t k,
                              int64_t oc);
template <class T>
    requires QXIsOneOf<T, double, float, uint16_t, unsigned char>
QXMutableArray<T> Region(const QXArray<T>& A, const QXRange& I, const QXRange& J, const QXRange& K);
template <class T>
    requires QXIsOneOf<T, double, float, uint16_t, unsigned char>
QXMutableArray<T> Region(const QXArray<T>& A, const QXRange& I, const QXRange& J) {
    return Region(A, I, J, QXRange(0, 1));
}
template <QXElementDFI T>
QXMutableArray<T> ExtractColumns(const QXArray<T>& A, const QXIntArray& indices);
template <QXElementDFI T>
QXMutableArray<T> ExtractColumns(const QXArray<T>& A, const QXRange& range);
QXMutableDoubleArray ExtractRows(const QXDoubleArray& A, const QXRange& range);
template <class T>
    requires QXIsOneOf<T, double, float, int32_t, int16_t, char>
QXMutableArray<T> ExtractIndices(const QXArray<T>& A, const QXIntArray& indices);
template <class T>
    requires QXIsOneOf<T, double, float, int32_t, int16_t, uint16_t, char>
QXMutableArray<T> ExtractIndices(const QXArray<T>& A, const QXRange& range);
template <QXElementDFI T>
QXMutableArray<T> CombineColumns(const QXArray<T>& A, const QXArray<T>& B);
// A's columns followed by the first fromSecond columns of B.
QXMutableFloatArray CombineColumns(const QXFloatArray& A, const QXFloatArray& B, int64_t fromSecond);
QXMutableIntArray CombineRows(const QXIntArray& A, const QXIntArray& B);

// Element-wise extremes.
template <QXElementDF T>
QXMutableArray<T> Minimum(const QXArray<T>& A, const QXArray<T>& B);
template <QXElementDF T>
QXMutableArray<T> Maximum(const QXArray<T>& A, const QXArray<T>& B);
QXMutableDoubleArray Minimum(const QXDoubleArray& A, double v);
QXMutableDoubleArray Maximum(const QXDoubleArray& A, double v);

// ---- writing into a target -------------------------------------------------

template <QXElement T>
void CopyValues(QXMutableArray<T>& into, const QXArray<T>& from);
template <class T>
    requires QXIsOneOf<T, double, int32_t>
void CopyIntoColumn(QXMutableArray<T>& into, const QXArray<T>& list, int64_t j);
template <QXElementDFI T>
void CopyIntoColumns(QXMutableArray<T>& into, const QXRange& toRange, const QXArray<T>& from,
                     const QXRange& fromRange);
template <QXElementDF T>
void CopyIntoSlice(QXMutableArray<T>& into, const QXArray<T>& slice, int64_t k);

template <class T>
concept QXElementDFS = QXIsOneOf<T, double, float, int16_t>;
template <QXElementDFS T>
void MemoryCopy(QXMutableArray<T>& into, int64_t position, const QXArray<T>& from, const QXRange& range);
template <QXElementDFS T>
void MemoryCopy(QXMutableArray<T>& into, int64_t position, const QXArray<T>& from) {
    MemoryCopy(into, position, from, QXRange(0, from.Length()));
}
void MemoryCopyColumns(QXMutableDoubleArray& into, int64_t j, const QXDoubleArray& from);
template <QXElementDFS T>
void MemoryCopyColumns(QXMutableArray<T>& into, int64_t j, const QXArray<T>& from, const QXRange& range);
template <QXElementDFS T>
void MemoryMove(QXMutableArray<T>& into, int64_t position, const QXRange& range);
template <QXElementDFS T>
void MemoryMoveColumns(QXMutableArray<T>& into, int64_t j, const QXRange& range);

// The integer array's forms take a start and a count.
void MemoryCopy(QXMutableIntArray& into, int64_t position, const QXIntArray& from, int64_t start, int64_t count);
void MemoryCopyColumns(QXMutableIntArray& into, int64_t j, const QXIntArray& from, int64_t start, int64_t count);
void MemoryMove(QXMutableIntArray& into, int64_t position, int64_t start, int64_t count);
void MemoryMoveColumns(QXMutableIntArray& into, int64_t j, int64_t start, int64_t count);

void AddToColumnRange(QXMutableDoubleArray& into, const QXRange& range, const QXDoubleArray& from);
void AddToColumnRange(QXMutableDoubleArray& into, const QXRange& range, const QXDoubleArray& from,
                      const QXRange& fromRange, double scale);
// Copies from to flat positions offset... of into, adding `add` to each value.
void CopyValuesIntoAndAdd(QXMutableIntArray& into, int64_t offset, const QXIntArray& from, int32_t add);

// ---- numbers from an array -------------------------------------------------

// Smallest and largest value, NaN skipped. Empty: +inf/-inf (D, F),
// 2147483647/-2147483648 (I), 32767/0 (S, U), 255/0 (UC).
template <class T>
    requires QXIsOneOf<T, double, float, int32_t, int16_t, uint16_t, unsigned char>
T Minimum(const QXArray<T>& A);
template <class T>
    requires QXIsOneOf<T, double, float, int32_t, int16_t, uint16_t, unsigned char>
T Maximum(const QXArray<T>& A);
// index: the flat index of the first smallest value, -1 when there is none.
double Minimum(const QXDoubleArray& A, int64_t& index);
int64_t FindIndexOfMaximum(const QXDoubleArray& A);
double InfinityNorm(const QXDoubleArray& A);
bool ContainsNonFinite(const QXDoubleArray& A);
template <QXElementDF T>
T Mean(const QXArray<T>& A);

int64_t FindEntry(const QXIntArray& A, int32_t value);
// A ascending; the last of equal entries, -1 when absent.
int64_t FindEntryInSorted(const QXIntArray& A, int32_t value);
int32_t Range(const QXIntArray& A, int32_t& min, int32_t& max);
