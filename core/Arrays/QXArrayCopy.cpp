// Writing values into a target array: whole arrays, columns, slices and flat
// runs. Ranges are checked on both ends so that nothing is read or written
// outside a block; copies use an overlap-safe move.
#include <cstring>
#include <string>

#include "core/Arrays/QXArrayFunctions.h"

namespace {

// Compares dimension by dimension, because equal totals are not enough: a 2x3 and a 3x2 array both
// hold 6 values, yet their columns start at different places.
bool sameSize(int64_t m1, int64_t n1, int64_t o1, int64_t m2, int64_t n2, int64_t o2) {
    return m1 == m2 && n1 == n2 && o1 == o2;
}

// A range that lies inside [0, limit].
bool inside(const QXRange& r, int64_t limit) {
    // An empty range may sit right at the end: with limit 5, start 5 and length 0 passes, while
    // start 4 and length 2 is refused because 6 > 5. Callers rely on the negative tests here
    // before they turn a range into a pointer offset.
    return r.start >= 0 && r.length >= 0 && r.start + r.length <= limit;
}

template <class T>
void move(T* to, const T* from, int64_t count) {
    // The count is in elements and is scaled to bytes here. Skipping counts of 0 or less keeps a
    // negative count from becoming a huge unsigned size. memmove rather than memcpy is needed
    // because the MemoryMove functions pass source and target from the same block.
    if (count > 0) std::memmove(to, from, sizeof(T) * count);
}

}  // namespace

// The target is never resized: its shape has to match the source in all three dimensions, and
// after a mismatch it keeps its old contents.
template <QXElement T>
void CopyValues(QXMutableArray<T>& into, const QXArray<T>& from) {
    if (!sameSize(into.m(), into.n(), into.o(), from.m(), from.n(), from.o())) {
        const std::string name = QXArrayTraits<T>::shortName;
        QXErrorMessage("CopyValues(Mutable" + name + "Array," + name + "Array)", "Incompatible sizes");
        return;
    }
    // The shapes are equal at this point, so the source length is also the exact length of the
    // target.
    move(into.MutableData(), from.Data(), from.Length());
}

// Values lie column after column, so column j begins at j * m: with 3 rows, column 2 starts at
// flat index 6. The list is compared by its total length, not its shape, so a row works as well as
// a column.
template <class T>
    requires QXIsOneOf<T, double, int32_t>
void CopyIntoColumn(QXMutableArray<T>& into, const QXArray<T>& list, int64_t j) {
    const char* label = "CopyIntoColumn(into,list,j)";
    if (into.m() != list.Length()) return QXErrorMessage(label, "Need into.m()==list.Length()");
    if (into.o() != 1) return QXErrorMessage(label, "into is a 3D array (into.o()>1)");
    if (j < 0 || j >= into.n()) return QXErrorMessage(label, "j out of bounds");
    move(into.MutableData() + j * into.m(), list.Data(), list.Length());
}

// Copies a run of neighbouring columns in one move, which works because neighbouring columns are
// contiguous. With 4 rows, toRange starting at 1 and a length of 2, the move writes 8 values from
// flat index 4 onwards.
template <QXElementDFI T>
void CopyIntoColumns(QXMutableArray<T>& into, const QXRange& toRange, const QXArray<T>& from,
                     const QXRange& fromRange) {
    const char* label = "CopyIntoColumns(into,range,from,range)";
    if (into.o() != 1 || from.o() != 1)
        return QXErrorMessage(label, "into is a 3D array (into.o()>1 or from.o()>1)");
    // Each range is tested against its own array. This also rules out negative lengths before the
    // lengths are compared and multiplied by the row count.
    if (!inside(toRange, into.n()) || !inside(fromRange, from.n())) return QXErrorMessage(label, "Out of bounds");
    if (toRange.length != fromRange.length) return QXErrorMessage(label, "fromRange.length!=toRange.length");
    // Both offsets and the number of values are multiples of a row count, so differing row counts
    // would shift the values across column borders.
    if (into.m() != from.m()) return QXErrorMessage(label, "from.m()!=to.m()");
    move(into.MutableData() + toRange.start * into.m(), from.Data() + fromRange.start * from.m(),
         fromRange.length * from.m());
}

template <QXElementDF T>
void CopyIntoSlice(QXMutableArray<T>& into, const QXArray<T>& slice, int64_t k) {
    // The double and float forms run the same checks and differ just in the wording of their error
    // messages.
    constexpr bool isDouble = std::is_same_v<T, double>;
    const char* label = isDouble ? "CopyIntoSlice(into,slice,k)" : "CopyIntoSlice(into,array,index)";
    // The slice is compared with one layer of the target, hence the 1 as third dimension. A 3D
    // source is refused here even if its first layer would fit.
    if (!sameSize(slice.m(), slice.n(), slice.o(), into.m(), into.n(), 1))
        return QXErrorMessage(label, isDouble ? "slice does not have valid dimensions" : "Invalid size");
    if (k < 0 || k >= into.o()) return QXErrorMessage(label, isDouble ? "k is out of bounds" : "index out of bounds");
    // One layer holds m * n values. In a 2x3x4 target, k = 2 starts at flat index 12 and the move
    // fills 6 values.
    move(into.MutableData() + k * into.m() * into.n(), slice.Data(), slice.Length());
}

// Positions and ranges count single values in storage order, so a run may start in the middle of a
// column and continue into the next. The shapes of the two arrays play no part.
template <QXElementDFS T>
void MemoryCopy(QXMutableArray<T>& into, int64_t position, const QXArray<T>& from, const QXRange& range) {
    // A negative length can get through this test, but the source check that follows refuses it,
    // so both checks have to come before the move.
    if (position < 0 || position + range.length > into.Length())
        return QXErrorMessage("MemoryCopy", "Invalid destination range");
    if (!inside(range, from.Length())) return QXErrorMessage("MemoryCopy", "Invalid source range");
    move(into.MutableData() + position, from.Data() + range.start, range.length);
}

// Writes the whole of the source over the target's columns from j onwards; the target needs at
// least j + from.n() columns already.
void MemoryCopyColumns(QXMutableDoubleArray& into, int64_t j, const QXDoubleArray& from) {
    const char* label = "MemoryCopyColumns";
    if (into.o() > 1 || from.o() > 1) return QXErrorMessage(label, "Need to be the same number of columns");
    // An empty source is accepted before the row counts are compared, so it does nothing and gives
    // no message even if its row count differs.
    if (from.IsEmpty()) return;
    if (into.m() != from.m()) return QXErrorMessage(label, "Need to be the same number of columns");
    if (j < 0 || j + from.n() > into.n()) return QXErrorMessage(label, "Goes out of bounds");
    move(into.MutableData() + j * into.m(), from.Data(), from.Length());
}

// Here j and the range count columns. They are checked against n and scaled by the row count only
// in the final move, which is why equal row counts are required first.
template <QXElementDFS T>
void MemoryCopyColumns(QXMutableArray<T>& into, int64_t j, const QXArray<T>& from, const QXRange& range) {
    const char* label = "MemoryCopyColumns";
    if (into.m() != from.m()) return QXErrorMessage(label, "Need to be the same number of columns");
    if (j < 0 || j + range.length > into.n()) return QXErrorMessage(label, "Invalid destination range");
    if (!inside(range, from.n())) return QXErrorMessage(label, "Invalid source range");
    move(into.MutableData() + j * into.m(), from.Data() + range.start * from.m(), range.length * from.m());
}

template <QXElementDFS T>
void MemoryMove(QXMutableArray<T>& into, int64_t position, const QXRange& range) {
    if (position < 0 || position + range.length > into.Length())
        return QXErrorMessage("MemoryMove", "Invalid destination range");
    if (!inside(range, into.Length())) return QXErrorMessage("MemoryMove", "Invalid source range");
    // Source and destination may overlap. Moving start 0, length 3 of {1,2,3,4,5} to position 1
    // gives {1,1,2,3,5}; a plain forward loop would read values it had just overwritten and give
    // {1,1,1,1,5}. Source entries outside the destination keep their values.
    move(into.MutableData() + position, into.Data() + range.start, range.length);
}

template <QXElementDFS T>
void MemoryMoveColumns(QXMutableArray<T>& into, int64_t j, const QXRange& range) {
    // Start, target and length are all in columns and are multiplied by m to get flat positions.
    // The array's own row count serves both sides, so there is no row check.
    const int64_t m = into.m();
    if (j < 0 || j + range.length > into.n()) return QXErrorMessage("MemoryMoveColumns", "Invalid destination range");
    if (!inside(range, into.n())) return QXErrorMessage("MemoryMoveColumns", "Invalid source range");
    move(into.MutableData() + j * m, into.Data() + range.start * m, range.length * m);
}

// The integer forms: a count of 0 does nothing, a negative count or start is
// refused before the range checks of the general forms.
namespace {
// Tests just the lower bounds. The upper bound stays with the callers, since the limit is Length()
// for entries but n() for columns. The comma expression reports the error and then yields false.
bool countAndStartValid(const char* label, int64_t start, int64_t count) {
    if (count < 0) return QXErrorMessage(label, "Invalid number of entries to copy"), false;
    if (start < 0) return QXErrorMessage(label, "Invalid source range"), false;
    return true;
}
}  // namespace

void MemoryCopy(QXMutableIntArray& into, int64_t position, const QXIntArray& from, int64_t start, int64_t count) {
    // A count of 0 leaves before any other test, so even a position or start outside the array is
    // then accepted without a message.
    if (count == 0 || !countAndStartValid("MemoryCopy", start, count)) return;
    if (position < 0 || position + count > into.Length())
        return QXErrorMessage("MemoryCopy", "Invalid destination range");
    if (start + count > from.Length()) return QXErrorMessage("MemoryCopy", "Invalid source range");
    move(into.MutableData() + position, from.Data() + start, count);
}

void MemoryCopyColumns(QXMutableIntArray& into, int64_t j, const QXIntArray& from, int64_t start, int64_t count) {
    const char* label = "MemoryCopyColumns";
    if (count == 0) return;
    // The row counts are compared before the sign of count and start, so when several things are
    // wrong the row message is the one reported.
    if (into.m() != from.m()) return QXErrorMessage(label, "Need to be the same number of columns");
    if (!countAndStartValid(label, start, count)) return;
    if (j < 0 || j + count > into.n()) return QXErrorMessage(label, "Invalid destination range");
    if (start + count > from.n()) return QXErrorMessage(label, "Invalid source range");
    move(into.MutableData() + j * into.m(), from.Data() + start * from.m(), count * from.m());
}

// Same overlap rule as the range form: the values arrive as they were before the call, even where
// source and destination share entries.
void MemoryMove(QXMutableIntArray& into, int64_t position, int64_t start, int64_t count) {
    if (count == 0 || !countAndStartValid("MemoryMove", start, count)) return;
    if (position < 0 || position + count > into.Length())
        return QXErrorMessage("MemoryMove", "Invalid destination range");
    if (start + count > into.Length()) return QXErrorMessage("MemoryMove", "Invalid source range");
    move(into.MutableData() + position, into.Data() + start, count);
}

void MemoryMoveColumns(QXMutableIntArray& into, int64_t j, int64_t start, int64_t count) {
    const int64_t m = into.m();
    if (count == 0 || !countAndStartValid("MemoryMoveColumns", start, count)) return;
    if (j < 0 || j + count > into.n()) return QXErrorMessage("MemoryMoveColumns", "Invalid destination range");
    if (start + count > into.n()) return QXErrorMessage("MemoryMoveColumns", "Invalid source range");
    // With 3 rows, j = 0, start = 2 and count = 2, this moves 6 values from flat index 6 to flat
    // index 0.
    move(into.MutableData() + j * m, into.Data() + start * m, count * m);
}

// Adds in place, so the previous values of the target columns matter. The range must be exactly as
// wide as the source, which makes from.Length() the right number of additions. A mismatch leaves
// the target unchanged.
void AddToColumnRange(QXMutableDoubleArray& into, const QXRange& range, const QXDoubleArray& from) {
    if (into.m() != from.m() || into.o() != 1 || from.o() != 1 || !inside(range, into.n()) ||
        range.length != from.n())
        return QXErrorMessage("AddToColumnRange(MutableDoubleArray,Range,DoubleArray)", "Incompatible sizes");
    double* to = into.MutableData() + range.start * into.m();
    const double* add = from.Data();
    const int64_t count = from.Length();
    for (int64_t i = 0; i < count; ++i) to[i] += add[i];
}

void AddToColumnRange(QXMutableDoubleArray& into, const QXRange& range, const QXDoubleArray& from,
                      const QXRange& fromRange, double scale) {
    if (into.m() != from.m() || into.o() != 1 || from.o() != 1 || !inside(range, into.n()) ||
        fromRange.length != range.length || !inside(fromRange, from.n()))
        return QXErrorMessage("AddToColumnRange(MutableDoubleArray,Range,DoubleArray,Range,double)",
                              "Incompatible sizes");
    // Both pointers start at the first row of their first column, so one flat loop covers all the
    // columns. With 4 rows and range.start = 2, the target begins at flat index 8.
    double* to = into.MutableData() + range.start * into.m();
    const double* add = from.Data() + fromRange.start * from.m();
    const int64_t count = range.length * into.m();
    // The scale applies to the added values, not to the existing ones: 10 in the target, 3 in the
    // source and a scale of -2 give 4.
    for (int64_t i = 0; i < count; ++i) to[i] += scale * add[i];
}

void CopyValuesIntoAndAdd(QXMutableIntArray& into, int64_t offset, const QXIntArray& from, int32_t add) {
    if (offset < 0 || offset + from.Length() > into.Length())
        return QXErrorMessage("CopyValuesInto(array,offset,array)", "Copying outside the valid range.");
    int32_t* to = into.MutableData() + offset;
    const int32_t* values = from.Data();
    const int64_t count = from.Length();
    // The sum is formed in unsigned arithmetic because overflow of a signed int is undefined
    // behaviour. It wraps instead: 2147483647 plus 1 becomes -2147483648. The target is
    // overwritten, not added to.
    for (int64_t i = 0; i < count; ++i) to[i] = int32_t(uint32_t(values[i]) + uint32_t(add));
}

// The template bodies live in this source file, so other source files can link only against the
// element types instantiated here. Supporting another type needs a line in the matching list, as
// well as a constraint that admits it.
#define QX_ALL(T) template void CopyValues<T>(QXMutableArray<T>&, const QXArray<T>&);
QX_ALL(double)
QX_ALL(float)
QX_ALL(int32_t)
QX_ALL(int16_t)
QX_ALL(uint16_t)
QX_ALL(unsigned char)
QX_ALL(char)
template void CopyIntoColumn<double>(QXMutableArray<double>&, const QXArray<double>&, int64_t);
template void CopyIntoColumn<int32_t>(QXMutableArray<int32_t>&, const QXArray<int32_t>&, int64_t);
#define QX_DFI(T) \
    template void CopyIntoColumns<T>(QXMutableArray<T>&, const QXRange&, const QXArray<T>&, const QXRange&);
QX_DFI(double)
QX_DFI(float)
QX_DFI(int32_t)
template void CopyIntoSlice<double>(QXMutableArray<double>&, const QXArray<double>&, int64_t);
template void CopyIntoSlice<float>(QXMutableArray<float>&, const QXArray<float>&, int64_t);
// int32_t is not in this list; the integer arrays have their own functions above, which take a
// start and a count.
#define QX_DFS(T)                                                                                        \
    template void MemoryCopy<T>(QXMutableArray<T>&, int64_t, const QXArray<T>&, const QXRange&);          \
    template void MemoryCopyColumns<T>(QXMutableArray<T>&, int64_t, const QXArray<T>&, const QXRange&);   \
    template void MemoryMove<T>(QXMutableArray<T>&, int64_t, const QXRange&);                             \
    template void MemoryMoveColumns<T>(QXMutableArray<T>&, int64_t, const QXRange&);
QX_DFS(double)
QX_DFS(float)
QX_DFS(int16_t)
