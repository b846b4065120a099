// Cutting blocks, columns, rows and single values out of arrays, and joining
// arrays side by side.
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/Arrays/QXArrayFunctions.h"

namespace {

bool inside(const QXRange& r, int64_t limit) {
    // The end may equal the limit, so an empty range just past the last entry is accepted: start
    // 3, length 0 fits a limit of 3.
    return r.start >= 0 && r.length >= 0 && r.start + r.length <= limit;
}

// What a bad index gives in the extracting functions.
template <class T>
T badIndexValue() {
    // The types are told apart at compile time. Floating types have NaN and int32_t uses its
    // largest value as a marker; the remaining types get 0, which can also be an ordinary value,
    // so there the error message is what reveals a bad index.
    if constexpr (std::is_floating_point_v<T>)
        return std::numeric_limits<T>::quiet_NaN();
    else if constexpr (std::is_same_v<T, int32_t>)
        return INT32_MAX;
    else
        return T(0);
}

// "Double array is empty", "Float array is empty", ...
template <class T>
std::string emptyText() {
    std::string name = QXArrayTraits<T>::shortName;
    if (name == "ShortInt") name = "Short";
    return name + " array is empty";
}

// Copies a box of mc rows, nc columns and oc layers starting at (i, j, k) into a new array.
// SubArray and Region both end up here, so they share its checks and its error label.
template <class T>
QXMutableArray<T> block(const QXArray<T>& A, int64_t i, int64_t mc, int64_t j, int64_t nc, int64_t k, int64_t oc) {
    // The count itself is not tested for being negative; such counts fall through to the empty
    // result below. For size 5, start 5 with count 0 passes and quietly gives an empty array,
    // while start 6 with count 0 is reported.
    auto bad = [](int64_t start, int64_t count, int64_t size) { return start < 0 || start + count > size; };
    if (bad(i, mc, A.m()) || bad(j, nc, A.n()) || bad(k, oc, A.o())) {
        QXErrorMessage("SubArray(A,....)", "Index out of range");
        return QXMutableArray<T>();
    }
    if (mc <= 0 || nc <= 0 || oc <= 0) return QXMutableArray<T>();
    QXMutableArray<T> R(mc, nc, oc);
    if (R.Length() != mc * nc * oc) return R;  // could not allocate (reported)
    T* r = R.MutableData();
    const T* a = A.Data();
    const int64_t m = A.m(), mn = A.m() * A.n();
    // Rows within a column are contiguous, so a column part is copied in one go. For a 4x3 array
    // with i = 1, mc = 2, j = 1, nc = 2, the second column (jj = 1) is read from flat index 1 + 2
    // * 4 = 9 and written to index 2.
    for (int64_t kk = 0; kk < oc; ++kk)
        for (int64_t jj = 0; jj < nc; ++jj)
            std::memcpy(r + (jj + kk * nc) * mc, a + i + (j + jj) * m + (k + kk) * mn, sizeof(T) * mc);
    return R;
}

}  // namespace

QXMutableDoubleArray SubArray(const QXDoubleArray& A, int64_t i, int64_t mc, int64_t j, int64_t nc, int64_t k,
                              int64_t oc) {
    return block(A, i, mc, j, nc, k, oc);
}

template <class T>
    requires QXIsOneOf<T, double, float, uint16_t, unsigned char>
QXMutableArray<T> Region(const QXArray<T>& A, const QXRange& I, const QXRange& J, const QXRange& K) {
    return block(A, I.start, I.length, J.start, J.length, K.start, K.length);
}

// The result has one column per index, in the order given, so an index may repeat and columns can
// be reordered. A bad index does not stop the work: its column is filled with the marker value and
// the others are still copied.
template <QXElementDFI T>
QXMutableArray<T> ExtractColumns(const QXArray<T>& A, const QXIntArray& indices) {
    const std::string label = std::string("ExtractColumns(") + QXArrayTraits<T>::shortName + "Array,IntArray)";
    if (A.IsEmpty()) {
        // Asking for no columns of an empty array is fine; asking for some is an error.
        if (indices.NotEmpty()) QXErrorMessage(label, emptyText<T>());
        return QXMutableArray<T>();
    }
    if (A.o() >= 2) {
        QXErrorMessage(label, "Does not work for 3D arrays");
        return QXMutableArray<T>();
    }
    const int64_t m = A.m(), count = indices.Length();
    QXMutableArray<T> R(m, count);
    // A shorter length than requested means there is no room for the columns, so the loop must not
    // run.
    if (R.Length() != m * count) return R;
    bool anyBad = false;
    for (int64_t c = 0; c < count; ++c) {
        // The index is widened to 64 bits, so the offset j * m below is not computed in 32 bits.
        const int64_t j = indices.Data()[c];
        T* column = R.MutableData() + c * m;
        if (j < 0 || j >= A.n()) {
            anyBad = true;
            for (int64_t i = 0; i < m; ++i) column[i] = badIndexValue<T>();
        } else {
            std::memcpy(column, A.Data() + j * m, sizeof(T) * m);
        }
    }
    // Reported once after the loop, however many indices were bad.
    if (anyBad) QXErrorMessage(label, "Index out of bounds");
    return R;
}

// Unlike the index list form, a range that sticks out gives an empty array rather than marked
// columns, because the range is checked as a whole.
template <QXElementDFI T>
QXMutableArray<T> ExtractColumns(const QXArray<T>& A, const QXRange& range) {
    const std::string label = std::string("ExtractColumns(") + QXArrayTraits<T>::shortName + "Array,Range)";
    if (!inside(range, A.n())) {
        QXErrorMessage(label, "Range is out of bounds");
        return QXMutableArray<T>();
    }
    if (A.o() >= 2) {
        QXErrorMessage(label, "Does not work for 3D arrays");
        return QXMutableArray<T>();
    }
    QXMutableArray<T> R(A.m(), range.length);
    // The columns of a range are contiguous, so a single copy is enough. The test skips the copy
    // for a range of length 0 and for a result that holds no data.
    if (R.NotEmpty()) std::memcpy(R.MutableData(), A.Data() + range.start * A.m(), sizeof(T) * R.Length());
    return R;
}

QXMutableDoubleArray ExtractRows(const QXDoubleArray& A, const QXRange& range) {
    const char* label = "ExtractRows(DoubleArray,Range)";
    if (!inside(range, A.m())) {
        QXErrorMessage(label, "Range is out of bounds");
        return QXMutableDoubleArray();
    }
    if (A.o() >= 2) {
        QXErrorMessage(label, "Does not work for 3D arrays");
        return QXMutableDoubleArray();
    }
    QXMutableDoubleArray R(range.length, A.n());
    // Rows are not contiguous, so each column contributes its own piece. With 4 rows in A and a
    // range of start 1, length 2, column 2 is read from flat index 1 + 2 * 4 = 9 and written to
    // index 4.
    for (int64_t j = 0; j < R.n(); ++j)
        std::memcpy(R.MutableData() + j * range.length, A.Data() + range.start + j * A.m(),
                    sizeof(double) * range.length);
    return R;
}

// Indices address the flat storage, column after column: in a 3x2 array, index 4 is row 1 of
// column 1. Arrays of any dimension are accepted for that reason.
template <class T>
    requires QXIsOneOf<T, double, float, int32_t, int16_t, char>
QXMutableArray<T> ExtractIndices(const QXArray<T>& A, const QXIntArray& indices) {
    const std::string label = std::string("ExtractIndices(") + QXArrayTraits<T>::shortName + "Array,IntArray)";
    // If both arrays are empty this test passes and the code below gives an empty result without a
    // message.
    if (A.IsEmpty() && indices.NotEmpty()) {
        QXErrorMessage(label, emptyText<T>());
        return QXMutableArray<T>();
    }
    const int64_t count = indices.Length(), length = A.Length();
    QXMutableArray<T> R(count);
    if (R.Length() != count) return R;
    bool anyBad = false;
    for (int64_t c = 0; c < count; ++c) {
        const int64_t i = indices.Data()[c];
        if (i < 0 || i >= length) {
            anyBad = true;
            // The marker keeps the result aligned with the index list, so entry c still belongs to
            // index c.
            R.MutableData()[c] = badIndexValue<T>();
        } else {
            R.MutableData()[c] = A.Data()[i];
        }
    }
    if (anyBad) QXErrorMessage(label, "Index out of bounds");
    return R;
}

template <class T>
    requires QXIsOneOf<T, double, float, int32_t, int16_t, uint16_t, char>
QXMutableArray<T> ExtractIndices(const QXArray<T>& A, const QXRange& range) {
    // The wider types name themselves without the library prefix.
    const std::string name = QXIsOneOf<T, double, float, int32_t>
                                 ? std::string(QXArrayTraits<T>::shortName) + "Array"
                                 : std::string(QXArrayTraits<T>::typeName);
    // The range is checked against the total length, so it may run across column and layer
    // borders.
    if (!inside(range, A.Length())) {
        QXErrorMessage("ExtractIndices(" + name + ",Range)", "Range is out of bounds");
        return QXMutableArray<T>();
    }
    QXMutableArray<T> R(range.length);
    if (R.NotEmpty()) std::memcpy(R.MutableData(), A.Data() + range.start, sizeof(T) * range.length);
    return R;
}

namespace {

// A's columns followed by the first `fromSecond` columns of B; the checks are
// the caller's.
template <class T>
QXMutableArray<T> joinColumns(const QXArray<T>& A, const QXArray<T>& B, int64_t fromSecond) {
    // B's values can follow A's directly because both have the same row count. For a 3x2 A and
    // fromSecond = 2, B's 6 values go to flat index 6 onwards.
    QXMutableArray<T> R(A.m(), A.n() + fromSecond);
    if (R.Length() != A.m() * (A.n() + fromSecond)) return R;
    std::memcpy(R.MutableData(), A.Data(), sizeof(T) * A.Length());
    if (fromSecond > 0) std::memcpy(R.MutableData() + A.Length(), B.Data(), sizeof(T) * B.m() * fromSecond);
    return R;
}

// False means the caller should return an empty array. That happens with a message for mismatched
// rows or 3D input, but without one when A is empty.
template <class T>
bool combineChecks(const QXArray<T>& A, const QXArray<T>& B) {
    const char* label = "CombineColumns(A,B)";
    if (A.m() != B.m()) return QXErrorMessage(label, "A and B have to have the same number of rows."), false;
    if (A.IsEmpty()) return false;
    if (A.o() != 1 || B.o() != 1) return QXErrorMessage(label, "A and B have to be two dimensional."), false;
    return true;
}

}  // namespace

template <QXElementDFI T>
QXMutableArray<T> CombineColumns(const QXArray<T>& A, const QXArray<T>& B) {
    if constexpr (std::is_same_v<T, float>) {
        // The float form goes through the overload with a column count, asking for all of B, and
        // so passes that overload's checks too.
        return CombineColumns(A, B, B.n());
    } else {
        if constexpr (std::is_same_v<T, int32_t>) {
            // Integer arrays treat an empty operand as nothing to add and return a copy of the
            // other. This has to come before combineChecks, which would compare the row counts and
            // refuse.
            if (A.IsEmpty()) return B.Copy();
            if (B.IsEmpty()) return A.Copy();
        }
        if (!combineChecks(A, B)) return QXMutableArray<T>();
        return joinColumns(A, B, B.n());
    }
}

QXMutableFloatArray CombineColumns(const QXFloatArray& A, const QXFloatArray& B, int64_t fromSecond) {
    // These checks come first, so an empty A returns an empty array before fromSecond is looked
    // at. A fromSecond of 0 is valid and gives A's columns alone.
    if (!combineChecks(A, B)) return QXMutableFloatArray();
    if (fromSecond > B.n()) {
        QXErrorMessage("CombineColumns(A,B,fromSecond)", "Too many columns specified.");
        return QXMutableFloatArray();
    }
    if (fromSecond < 0) {
        QXErrorMessage("CombineColumns(A,B,fromSecond)", "Negative number of columns specified.");
        return QXMutableFloatArray();
    }
    return joinColumns(A, B, fromSecond);
}

QXMutableIntArray CombineRows(const QXIntArray& A, const QXIntArray& B) {
    const char* label = "CombineRows(A,B)";
    // An empty operand is skipped before the column counts are compared, so it need not match the
    // other in width.
    if (A.IsEmpty()) return B.Copy();
    if (B.IsEmpty()) return A.Copy();
    if (A.n() != B.n()) {
        QXErrorMessage(label, "A and B have to have the same number of columns.");
        return QXMutableIntArray();
    }
    if (A.o() != 1 || B.o() != 1) {
        QXErrorMessage(label, "A and B have to be one or two dimensional.");
        return QXMutableIntArray();
    }
    const int64_t mA = A.m(), mB = B.m(), m = mA + mB;
    QXMutableIntArray R(m, A.n());
    if (R.Length() != m * A.n()) return R;
    // Each result column is A's column followed by B's, so the columns are interleaved one by one.
    // With 2 rows in A and 1 in B, result column 1 starts at index 3: A supplies entries 3 and 4,
    // B supplies entry 5.
    for (int64_t j = 0; j < A.n(); ++j) {
        std::memcpy(R.MutableData() + j * m, A.Data() + j * mA, sizeof(int32_t) * mA);
        std::memcpy(R.MutableData() + j * m + mA, B.Data() + j * mB, sizeof(int32_t) * mB);
    }
    return R;
}

// These lists fix which element types can be linked from other source files. They differ from
// function to function, so a new type has to be added to each list it needs.
#define QX_REGION(T)                                                                                           \
    template QXMutableArray<T> Region<T>(const QXArray<T>&, const QXRange&, const QXRange&, const QXRange&);
QX_REGION(double)
QX_REGION(float)
QX_REGION(uint16_t)
QX_REGION(unsigned char)
#define QX_DFI(T)                                                                      \
    template QXMutableArray<T> ExtractColumns<T>(const QXArray<T>&, const QXIntArray&); \
    template QXMutableArray<T> ExtractColumns<T>(const QXArray<T>&, const QXRange&);    \
    template QXMutableArray<T> CombineColumns<T>(const QXArray<T>&, const QXArray<T>&);
QX_DFI(double)
QX_DFI(float)
QX_DFI(int32_t)
#define QX_INDICES(T) template QXMutableArray<T> ExtractIndices<T>(const QXArray<T>&, const QXIntArray&);
QX_INDICES(double)
QX_INDICES(float)
QX_INDICES(int32_t)
QX_INDICES(int16_t)
QX_INDICES(char)
#define QX_INDEX_RANGE(T) template QXMutableArray<T> ExtractIndices<T>(const QXArray<T>&, const QXRange&);
QX_INDEX_RANGE(double)
QX_INDEX_RANGE(float)
QX_INDEX_RANGE(int32_t)
QX_INDEX_RANGE(int16_t)
QX_INDEX_RANGE(uint16_t)
QX_INDEX_RANGE(char)
