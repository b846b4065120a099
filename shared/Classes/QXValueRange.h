#pragma once
// The smallest and largest finite value of a float or double array, and
// whether a non-finite value was skipped.
#include "shared/Classes/VQBoundingRange.h"

class DoubleArray;
class FloatArray;

struct QXValueRange {
    double minimum, maximum;
    float minimumFloat, maximumFloat;
    bool hadNonFiniteValue;
    bool isDouble;
    bool isEmpty;

    // Empty when the array had no entries or no finite value.
    VQBoundingRange BoundingRange() const;
};

QXValueRange ComputeValueRange(const FloatArray& values);
QXValueRange ComputeValueRange(const DoubleArray& values);
