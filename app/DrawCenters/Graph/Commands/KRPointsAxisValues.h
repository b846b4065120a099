#pragma once
// The x or y values of the rows a points command reads: a column's numbers
// with its include flags, or one constant for every row (NaN when the
// setting gives no number; every row valid). Reads past the arrays count as
// invalid rows rather than going through the arrays' bad-index report.
#include <cmath>
#include <cstdint>
#include <limits>

#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"

struct KRPointsAxisValues {
    bool constant = true;
    double value = std::numeric_limits<double>::quiet_NaN();
    DoubleArray numbers;
    CharacterArray included;

    bool valid(int64_t i) const {
        if (constant) return true;
        return i >= 0 && i < included.Length() && i < numbers.Length() && included.Pointer()[i] != 0;
    }
    double at(int64_t i) const {
        if (constant) return value;
        return i >= 0 && i < numbers.Length() ? numbers.Pointer()[i] : std::numeric_limits<double>::quiet_NaN();
    }
};
