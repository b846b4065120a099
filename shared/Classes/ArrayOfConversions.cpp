/*
 * Converts between lists of records and numeric arrays in which column j holds the fields of
 * record j. Where record fields and array elements have the same type, the two helper templates
 * copy the whole block of memory at once; where float meets double, loops convert field by field.
 * ConvertToVector2DArray also uses a loop, though its types agree.
 */
#include "shared/Classes/ArrayOfConversions.h"

#include <cstring>

#include "shared/Support/Errors/VQErrorEntry.h"

namespace {

// Records whose fields have the array's element type move as one block.
template <class Mut, class Record>
Mut recordsToArray(const ArrayOf<Record>& A, long rows) {
    // rows must be the number of fields in Record: the byte count below comes from the array, not
    // from the record size. Four _Point2D records with rows = 2 give 8 doubles, which is 64 bytes.
    Mut r(rows, A.Length(), 1);
    if (r.NotEmpty()) std::memcpy(r.Pointer(), A.Pointer(), static_cast<size_t>(r.Length()) * sizeof(*r.Pointer()));
    return r;
}

// The reverse block copy; as above, rows must equal the number of fields in Record.
template <class Record, class Read>
ArrayOf<Record> arrayToRecords(const Read& A, long rows, const char* text) {
    // An empty input gives an empty list without a message, whatever its shape, so this test has
    // to come before the shape check.
    if (!A.Pointer() || A.IsEmpty()) return ArrayOf<Record>();
    if (A.m() != rows || A.o() != 1) {
        VQPutErrorMessage(text);
        return ArrayOf<Record>();
    }
    ArrayOf<Record> r(A.n());
    if (r.Pointer()) std::memcpy(static_cast<void*>(r.Pointer()), A.Pointer(), static_cast<size_t>(A.Length()) * sizeof(*A.Pointer()));
    return r;
}

}  // namespace

DoubleArray ConvertToDoubleArray(const ArrayOf<_Vector2D>& A) { return recordsToArray<MutableDoubleArray>(A, 2); }
DoubleArray ConvertToDoubleArray(const ArrayOf<_Point2D>& A) { return recordsToArray<MutableDoubleArray>(A, 2); }
DoubleArray ConvertToDoubleArray(const ArrayOf<_DoublePoint3D>& A) { return recordsToArray<MutableDoubleArray>(A, 3); }

// _Point3D holds floats, so a block copy into doubles would give garbage; each field is widened
// instead.
DoubleArray ConvertToDoubleArray(const ArrayOf<_Point3D>& A) {
    MutableDoubleArray r(3, A.Length(), 1);
    double* out = r.Pointer();
    const _Point3D* p = A.Pointer();
    // Testing out ends the loop at once when the result has no buffer. Record 2 fills elements 6,
    // 7 and 8.
    for (long j = 0; j < A.Length() && out; ++j) {
        out[3 * j] = p[j].x;
        out[3 * j + 1] = p[j].y;
        out[3 * j + 2] = p[j].z;
    }
    return r;
}

MutableFloatArray ConvertToFloatArray(const ArrayOf<_Vector3D>& A) { return recordsToArray<MutableFloatArray>(A, 3); }
MutableFloatArray ConvertToFloatArray(const ArrayOf<_Point3D>& A) { return recordsToArray<MutableFloatArray>(A, 3); }

ArrayOf<_Vector2D> ConvertToVector2DArray(const DoubleArray& A) {
    if (!A.Pointer() || A.IsEmpty()) return ArrayOf<_Vector2D>();
    if (A.m() != 2 || A.o() != 1) {
        VQPutErrorMessage("When converting a double array to a Vector2D array: Array had incompatible size.");
        return ArrayOf<_Vector2D>();
    }
    ArrayOf<_Vector2D> r(A.n());
    _Vector2D* out = r.Pointer();
    // Row index first, column second. The bound is the result's length, so nothing is written to
    // an empty list.
    for (long j = 0; j < r.Length(); ++j) out[j] = {A(0, j), A(1, j)};
    return r;
}

ArrayOf<_Point2D> ConvertToPoint2DArray(const DoubleArray& A) {
    return arrayToRecords<_Point2D>(A, 2, "ConvertToArrayOfPoint2D: Needs to have a two dimensional array with 2 rows.");
}

ArrayOf<_Vector3D> ConvertToVector3DArray(const FloatArray& A) {
    return arrayToRecords<_Vector3D>(A, 3, "When converting a float array to a Vector3D array: Array had incompatible size.");
}

ArrayOf<_Point3D> ConvertToPoint3DArray(const FloatArray& A) {
    return arrayToRecords<_Point3D>(A, 3, "ConvertToArrayOfPoint3D: Needs to have a two dimensional array with 3 rows.");
}

// Shares its name with the FloatArray overload: the argument's element type decides whether float
// or double points come back.
ArrayOf<_DoublePoint3D> ConvertToPoint3DArray(const DoubleArray& A) {
    return arrayToRecords<_DoublePoint3D>(A, 3,
                                          "ConvertToArrayOfPoint3D: Needs to have a two dimensional array with 3 rows.");
}

// Float to double is exact, so converting back with ConvertFromDoublePoint3DArray restores finite
// values.
ArrayOf<_DoublePoint3D> ConvertToDoublePoint3DArray(const ArrayOf<_Point3D>& A) {
    ArrayOf<_DoublePoint3D> r(A.Length());
    for (long j = 0; j < r.Length(); ++j) {
        const _Point3D& p = A.Pointer()[j];
        r.Pointer()[j] = {p.x, p.y, p.z};
    }
    return r;
}

ArrayOf<_Point3D> ConvertFromDoublePoint3DArray(const ArrayOf<_DoublePoint3D>& A) {
    ArrayOf<_Point3D> r(A.Length());
    for (long j = 0; j < r.Length(); ++j) {
        const _DoublePoint3D& p = A.Pointer()[j];
        // The casts are required, since braces reject an implicit narrowing from double to float.
        r.Pointer()[j] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    }
    return r;
}
