/*
 * Unpacks heap pointers to float arrays, runs the array's own operation and hands back plain
 * numbers, data pointers or new heap handles. Functions on a whole array mostly pass through
 * ExtractFloatArray or ExtractMutableFloatArray, so after the report for nil they carry on with an
 * empty array. Element access tests for nil itself, as an empty array has no element to offer, and
 * sorting, ranges and copying skip nil silently. Handles made here share the caller's storage or
 * own new storage, and heap results are released through DeleteFloatArrayPointer or its
 * DoubleArray counterpart.
 */
#include "shared/Arrays/FloatArrayBridge.h"

#include <cstring>

#include "shared/Arrays/ArrayTypeConversions.h"
#include "shared/Arrays/FloatArray/FloatArrayFunctions.h"
#include "shared/Support/Errors/VQErrorEntry.h"

namespace {
const char* const kNilFloat = "Internal error: Trying to access a nil float array.";
const char* const kNilMutable = "Internal error: Trying to access a nil mutable float array.";

// Unsigned factors make the wrap-around defined. A 100 x 50 x 1 array gives 5000 * 4 + 24 = 20024;
// at 1024 x 1024 x 1024 the product wraps to 0 and 24 is left.
int memoryUsed(const FloatArray& A) {
    return static_cast<int>(static_cast<uint32_t>(A.m()) * static_cast<uint32_t>(A.n()) *
                                static_cast<uint32_t>(A.o()) * 4u +
                            24u);
}

// Multiplies the sizes in 32 bits in the same way, so the result equals Length() only while that
// fits into an int.
int length32(const FloatArray& A) {
    return static_cast<int>(static_cast<uint32_t>(A.m()) * static_cast<uint32_t>(A.n()) * static_cast<uint32_t>(A.o()));
}

// end is exclusive: start 2 and end 5 copy entries 2, 3 and 4 into a 3 x 1 x 1 array. With start
// equal to end the caller gets a handle without values, not nullptr.
MutableFloatArray* extractRange(const FloatArray& A, int start, int end) {
    if (start < 0 || end < start || end > A.Length()) return nullptr;
    auto* r = new MutableFloatArray(end - start, 1, 1);
    if (r->NotEmpty()) std::memcpy(r->Pointer(), A.Pointer() + start, static_cast<size_t>(end - start) * sizeof(float));
    return r;
}
}  // namespace

FloatArray ExtractFloatArray(FloatArray* p) {
    if (!p) {
        VQPutErrorMessage(kNilFloat);
        return FloatArray();
    }
    // Copies the handle and not the numbers, so writing through the mutable variant below changes
    // the caller's array.
    return *p;
}

MutableFloatArray ExtractMutableFloatArray(MutableFloatArray* p) {
    if (!p) {
        VQPutErrorMessage(kNilMutable);
        return MutableFloatArray();
    }
    return *p;
}

MutableFloatArray* CreateMutableFloatArrayPointer(int m, int n, int o) { return new MutableFloatArray(m, n, o); }
// Also takes a MutableFloatArray, which works because FloatArray's destructor is virtual. Storage
// still held by another handle survives.
void DeleteFloatArrayPointer(FloatArray* p) { delete p; }

float* DataFromFloatArrayPointer(FloatArray* p) {
    // The temporary handle is gone after this line, but the pointer stays usable because *p still
    // holds the storage. It must not outlive that storage.
    return const_cast<float*>(ExtractFloatArray(p).Pointer());  // the caller's own heap array
}
float* DataFromMutableFloatArrayPointer(MutableFloatArray* p) { return ExtractMutableFloatArray(p).Pointer(); }
float MaximumValueOfFloatArray(FloatArray* p) { return ExtractFloatArray(p).maxValue(); }
float MaximumValueOfMutableFloatArray(MutableFloatArray* p) { return ExtractMutableFloatArray(p).maxValue(); }
int MemoryUsedFloatArray(FloatArray* p) { return memoryUsed(ExtractFloatArray(p)); }
int MemoryUsedMutableFloatArray(MutableFloatArray* p) { return memoryUsed(ExtractMutableFloatArray(p)); }

int FloatArray_M(FloatArray* p) { return static_cast<int>(ExtractFloatArray(p).m()); }
int MutableFloatArray_M(MutableFloatArray* p) { return static_cast<int>(ExtractMutableFloatArray(p).m()); }
int FloatArray_N(FloatArray* p) { return static_cast<int>(ExtractFloatArray(p).n()); }
int MutableFloatArray_N(MutableFloatArray* p) { return static_cast<int>(ExtractMutableFloatArray(p).n()); }
int FloatArray_O(FloatArray* p) { return static_cast<int>(ExtractFloatArray(p).o()); }
int MutableFloatArray_O(MutableFloatArray* p) { return static_cast<int>(ExtractMutableFloatArray(p).o()); }
int FloatArray_Length(FloatArray* p) { return length32(ExtractFloatArray(p)); }
int MutableFloatArray_Length(MutableFloatArray* p) { return length32(ExtractMutableFloatArray(p)); }

void MutableFloatArray_SetAllValues(MutableFloatArray* p, float v) {
    MutableFloatArray A = ExtractMutableFloatArray(p);
    // Assigning a float fills the storage instead of rebinding the handle, so the values of *p
    // change although A is a local.
    A = v;
}

void MutableFloatArray_SetValueI(MutableFloatArray* p, int i, float v) {
    // Returns at once after the report, since the line below dereferences p.
    if (!p) return VQPutErrorMessage(kNilMutable);
    (*p)(i) = v;
}

void MutableFloatArray_SetValueIJ(MutableFloatArray* p, int i, int j, float v) {
    if (!p) return VQPutErrorMessage(kNilMutable);
    (*p)(i, j) = v;
}

void MutableFloatArray_SetValueIJK(MutableFloatArray* p, int i, int j, int k, float v) {
    if (!p) return VQPutErrorMessage(kNilMutable);
    (*p)(i, j, k) = v;
}

// For nil the result is 0 after the report, which the caller cannot tell from a stored 0.
float FloatArray_ValueI(FloatArray* p, int i) {
    if (!p) {
        VQPutErrorMessage(kNilFloat);
        return 0;
    }
    return (*p)(i);
}

float MutableFloatArray_ValueI(MutableFloatArray* p, int i) {
    if (!p) {
        VQPutErrorMessage(kNilMutable);
        return 0;
    }
    return (*p)(i);
}

float FloatArray_ValueIJ(FloatArray* p, int i, int j) {
    if (!p) {
        VQPutErrorMessage(kNilFloat);
        return 0;
    }
    return (*p)(i, j);
}

float MutableFloatArray_ValueIJ(MutableFloatArray* p, int i, int j) {
    if (!p) {
        VQPutErrorMessage(kNilMutable);
        return 0;
    }
    return (*p)(i, j);
}

void FloatArray_SortEntries(MutableFloatArray* p) {
    if (p) p->SortEntries();
}

// The handle at p receives a new array, so a data pointer or length fetched earlier must be
// fetched again.
void FloatArray_RemoveIdenticalEntriesFromSortedList(MutableFloatArray* p) {
    if (p) p->RemoveIdenticalEntriesFromSortedList();
}

// The result is a heap handle even for nil, in contrast to the ExtractRange functions, which then
// return nullptr.
MutableFloatArray* FloatArray_ExtractColumns(FloatArray* p, int count) {
    return new MutableFloatArray(ExtractColumns(ExtractFloatArray(p), count));
}
MutableFloatArray* MutableFloatArray_ExtractColumns(MutableFloatArray* p, int count) {
    return new MutableFloatArray(ExtractColumns(ExtractMutableFloatArray(p), count));
}

MutableFloatArray* FloatArray_ExtractRange(FloatArray* p, int start, int end) {
    return p ? extractRange(*p, start, end) : nullptr;
}
MutableFloatArray* MutableFloatArray_ExtractRange(MutableFloatArray* p, int start, int end) {
    return p ? extractRange(*p, start, end) : nullptr;
}

void MutableFloatArray_CopyIntoArray(MutableFloatArray* destination, FloatArray* source, int start, int end) {
    if (!destination || !source || start < 0 || end <= start) return;
    // The range has to match the whole source and end inside the destination. With a source of 3
    // and a destination of 10 values, start 4 and end 7 overwrite entries 4, 5 and 6; end 8 would
    // copy nothing.
    if (end - start != source->Length() || end > destination->Length()) return;
    std::memcpy(destination->Pointer() + start, source->Pointer(), static_cast<size_t>(end - start) * sizeof(float));
}

DoubleArray* FloatArray_ConvertToDouble(FloatArray* p) {
    return new DoubleArray(ConvertToDoubleArray(ExtractFloatArray(p)));
}
DoubleArray* MutableFloatArray_ConvertToDouble(MutableFloatArray* p) {
    return new DoubleArray(ConvertToDoubleArray(ExtractMutableFloatArray(p)));
}
