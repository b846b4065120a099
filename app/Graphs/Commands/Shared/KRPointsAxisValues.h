#pragma once
// The x or y values of the rows a points command reads: a column's numbers
// with its include flags (views into the column's arrays), or one constant
// for every row (NaN when the setting gives no number; every row valid).
// Reads past the arrays count as invalid rows.
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

struct KRPointsAxisValues {
    bool constant = true;
    double value = std::numeric_limits<double>::quiet_NaN();
    KRColumnNumbers numbers;
    KRColumnFlags included;

    bool valid(int64_t i) const {
        if (constant) return true;
        return i >= 0 && i < included.size() && i < numbers.size() && included[i] != 0;
    }
    double at(int64_t i) const {
        if (constant) return value;
        return i >= 0 && i < numbers.size() ? numbers[i] : std::numeric_limits<double>::quiet_NaN();
    }
};
