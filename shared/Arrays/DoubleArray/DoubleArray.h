#pragma once
// The array of doubles that all computing code passes around: a handle to a
// shared, reference-counted storage record of up to three dimensions (first
// index fastest). Copies share the record; Copy() copies the elements;
// MutableDoubleArray writes in place, seen by every sharer.
#include "shared/Arrays/Storage/VQArrayHandle.h"

class IntArray;
class MutableDoubleArray;

class DoubleArray : public VQArrayHandle<double> {
public:
    using VQArrayHandle<double>::VQArrayHandle;

    // Kept for use from a debugger.
    double e(int i) const { return (*this)(i); }

    // Finite elements only; false (min = max = 0) when there is none.
    bool calculateMinMax(double& min, double& max) const;
    bool calculateMinMax(double& min, double& max, bool& nonFinite) const;
    double Minimum() const;
    double Maximum() const;
    bool ContainsNonFiniteNumbers() const;
    long IndexOfMaximumValue() const;
    long IndexOfMinimumValue() const;

    // The 2D slice at a fractional index, interpolated between neighbours.
    MutableDoubleArray SliceFixX(double x) const;
    MutableDoubleArray SliceFixY(double y) const;
    MutableDoubleArray SliceFixZ(double z) const;

    MutableDoubleArray Copy() const;

    void pall() const;
    void pinfo() const;
};

class MutableDoubleArray : public VQMutableArrayHandle<double, DoubleArray> {
public:
    using VQMutableArrayHandle<double, DoubleArray>::VQMutableArrayHandle;

    MutableDoubleArray& operator=(double v) {
        Fill(v);
        return *this;
    }
    void operator*=(double v) const;
    void operator/=(double v) const;
    void operator+=(double v) const;
    // a(i) = B(i) + a(i); the lengths must agree (not the shapes).
    void operator+=(const DoubleArray& B) const;
    // a(i) = B(i)*s + a(i).
    void AddArrayTimesNumber(const DoubleArray& B, double s) const;

    // Shape changes of the shared record: every sharer sees them.
    void ReshapeAsVector() const;
    void Reshape(long m, long n, long o) const;

    void SortEntries() const;
    void SortEntriesUpTo(long k) const;
    // Moves this handle (only) to a new column holding one element per run.
    void RemoveIdenticalEntriesFromSortedList();
};

bool operator==(const DoubleArray& a, const DoubleArray& b);

// Rows (first index), columns (second) and slices (third) picked by index lists.
DoubleArray ExtractRows(const DoubleArray& A, const IntArray& rows);
DoubleArray ExtractColumns(const DoubleArray& A, const IntArray& columns);
DoubleArray ExtractRowsAndColumns(const DoubleArray& A, const IntArray& rows, const IntArray& columns);
DoubleArray ExtractRowsColumnsSlices(const DoubleArray& A, const IntArray& rows, const IntArray& columns,
                                     const IntArray& slices);

// Element-wise arithmetic. Two arrays must agree in m, n and o; a mismatch is
// reported and gives the empty array. A temporary operand that holds its
// storage alone lends it to the result, so a*b+c makes a single new array.
DoubleArray operator+(const DoubleArray& a, const DoubleArray& b);
DoubleArray operator-(const DoubleArray& a, const DoubleArray& b);
DoubleArray operator*(const DoubleArray& a, const DoubleArray& b);
DoubleArray operator/(const DoubleArray& a, const DoubleArray& b);
DoubleArray operator+(DoubleArray&& a, const DoubleArray& b);
DoubleArray operator-(DoubleArray&& a, const DoubleArray& b);
DoubleArray operator*(DoubleArray&& a, const DoubleArray& b);
DoubleArray operator/(DoubleArray&& a, const DoubleArray& b);
DoubleArray operator+(const DoubleArray& a, DoubleArray&& b);
DoubleArray operator-(const DoubleArray& a, DoubleArray&& b);
DoubleArray operator*(const DoubleArray& a, DoubleArray&& b);
DoubleArray operator/(const DoubleArray& a, DoubleArray&& b);
DoubleArray operator+(DoubleArray&& a, DoubleArray&& b);
DoubleArray operator-(DoubleArray&& a, DoubleArray&& b);
DoubleArray operator*(DoubleArray&& a, DoubleArray&& b);
DoubleArray operator/(DoubleArray&& a, DoubleArray&& b);

DoubleArray operator+(double s, const DoubleArray& A);
DoubleArray operator-(double s, const DoubleArray& A);
DoubleArray operator*(double s, const DoubleArray& A);
DoubleArray operator/(double s, const DoubleArray& A);
DoubleArray operator+(const DoubleArray& A, double s);
DoubleArray operator-(const DoubleArray& A, double s);
DoubleArray operator*(const DoubleArray& A, double s);
DoubleArray operator/(const DoubleArray& A, double s);
DoubleArray operator+(double s, DoubleArray&& A);
DoubleArray operator-(double s, DoubleArray&& A);
DoubleArray operator*(double s, DoubleArray&& A);
DoubleArray operator/(double s, DoubleArray&& A);
DoubleArray operator+(DoubleArray&& A, double s);
DoubleArray operator-(DoubleArray&& A, double s);
DoubleArray operator*(DoubleArray&& A, double s);
DoubleArray operator/(DoubleArray&& A, double s);

int64_t DoubleArrayAllocation();
