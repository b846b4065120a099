#pragma once
// Plain, non-overloaded functions through which code that cannot hold array
// handles by value works on float arrays kept on the heap. A nil pointer is
// reported (or ignored where noted); indices and sizes cross as 32-bit ints.
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"

// A handle sharing *p's storage; for nil, a report and the empty array.
FloatArray ExtractFloatArray(FloatArray* p);
MutableFloatArray ExtractMutableFloatArray(MutableFloatArray* p);

MutableFloatArray* CreateMutableFloatArrayPointer(int m, int n, int o);
void DeleteFloatArrayPointer(FloatArray* p);  // nil is ignored

float* DataFromFloatArrayPointer(FloatArray* p);
float* DataFromMutableFloatArrayPointer(MutableFloatArray* p);
float MaximumValueOfFloatArray(FloatArray* p);
float MaximumValueOfMutableFloatArray(MutableFloatArray* p);
// m*n*o*4 + 24 bytes, in 32-bit arithmetic.
int MemoryUsedFloatArray(FloatArray* p);
int MemoryUsedMutableFloatArray(MutableFloatArray* p);

int FloatArray_M(FloatArray* p);
int MutableFloatArray_M(MutableFloatArray* p);
int FloatArray_N(FloatArray* p);
int MutableFloatArray_N(MutableFloatArray* p);
int FloatArray_O(FloatArray* p);
int MutableFloatArray_O(MutableFloatArray* p);
int FloatArray_Length(FloatArray* p);
int MutableFloatArray_Length(MutableFloatArray* p);

void MutableFloatArray_SetAllValues(MutableFloatArray* p, float v);
void MutableFloatArray_SetValueI(MutableFloatArray* p, int i, float v);
void MutableFloatArray_SetValueIJ(MutableFloatArray* p, int i, int j, float v);
void MutableFloatArray_SetValueIJK(MutableFloatArray* p, int i, int j, int k, float v);
float FloatArray_ValueI(FloatArray* p, int i);
float MutableFloatArray_ValueI(MutableFloatArray* p, int i);
float FloatArray_ValueIJ(FloatArray* p, int i, int j);
float MutableFloatArray_ValueIJ(MutableFloatArray* p, int i, int j);

void FloatArray_SortEntries(MutableFloatArray* p);  // nil is ignored
void FloatArray_RemoveIdenticalEntriesFromSortedList(MutableFloatArray* p);  // nil is ignored

// New heap handles, owned by the caller.
MutableFloatArray* FloatArray_ExtractColumns(FloatArray* p, int count);
MutableFloatArray* MutableFloatArray_ExtractColumns(MutableFloatArray* p, int count);
// Column of entries start ... end-1; none (silently) for a nil pointer or a bad range.
MutableFloatArray* FloatArray_ExtractRange(FloatArray* p, int start, int end);
MutableFloatArray* MutableFloatArray_ExtractRange(MutableFloatArray* p, int start, int end);
// Copies the source into destination entries start ... end-1 when it fits exactly; else nothing.
void MutableFloatArray_CopyIntoArray(MutableFloatArray* destination, FloatArray* source, int start, int end);
DoubleArray* FloatArray_ConvertToDouble(FloatArray* p);
DoubleArray* MutableFloatArray_ConvertToDouble(MutableFloatArray* p);
