#pragma once
// The array of floats (images, meshes, fields). Shares storage like every
// array handle; MutableFloatArray writes in place. An outside buffer made
// with new float[] may be adopted: the storage then owns and frees it.
#include "shared/Arrays/Storage/VQArrayHandle.h"

class IntArray;
class MutableFloatArray;

class FloatArray : public VQArrayHandle<float> {
public:
    using VQArrayHandle<float>::VQArrayHandle;
    FloatArray(float* buffer, long m, long n, long o) : VQArrayHandle<float>(buffer, m, n, o, VQAdoptBuffer{}) {}
    FloatArray(const FloatArray&) = default;
    FloatArray& operator=(const FloatArray&) = default;
    // Virtual, so that a mutable handle may be deleted through this type.
    virtual ~FloatArray() = default;

    float e(int i) const { return (*this)(i); }

    bool calculateMinMax(float& min, float& max) const;
    bool calculateMinMax(float& min, float& max, bool& nonFinite) const;
    float Minimum() const;
    float Maximum() const;
    // Starts from the first element and takes every later greater one.
    float maxValue() const;
    bool ContainsNonFiniteNumbers() const;
    long IndexOfMaximumValue() const;
    long IndexOfMinimumValue() const;

    MutableFloatArray SliceFixX(float x) const;
    MutableFloatArray SliceFixY(float y) const;
    MutableFloatArray SliceFixZ(float z) const;

    MutableFloatArray Copy() const;
    void pall() const;
};

class MutableFloatArray : public VQMutableArrayHandle<float, FloatArray> {
public:
    using VQMutableArrayHandle<float, FloatArray>::VQMutableArrayHandle;
    MutableFloatArray(float* buffer, long m, long n, long o) : VQMutableArrayHandle(buffer, m, n, o, VQAdoptBuffer{}) {}

    MutableFloatArray& operator=(float v) {
        Fill(v);
        return *this;
    }
    void operator*=(float v) const;
    void ReshapeAsVector() const;
    void Reshape(long m, long n, long o) const;
    void SortEntries() const;
    void RemoveIdenticalEntriesFromSortedList();
};

bool operator==(const FloatArray& a, const FloatArray& b);

FloatArray ExtractRows(const FloatArray& A, const IntArray& rows);
FloatArray ExtractColumns(const FloatArray& A, const IntArray& columns);
FloatArray ExtractRowsAndColumns(const FloatArray& A, const IntArray& rows, const IntArray& columns);
FloatArray ExtractRowsColumnsSlices(const FloatArray& A, const IntArray& rows, const IntArray& columns,
                                    const IntArray& slices);

MutableFloatArray operator*(const FloatArray& A, float s);

int64_t FloatArrayAllocation();
